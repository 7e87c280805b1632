// OperateListner: one call-back a screen registers on a component for one event name. A call-back
// usually switches its own record off (setEnable(false)) to fire once. `data` holds the payload of the
// event being delivered: replaced before each delivery that carries data, left as it was otherwise.
#pragma once

#include <functional>
#include <string>

#include "engine/base/Ref.h"
#include "game/framework/components/DynAny.h"

class LQComponent;

class OperateListner : public whisk::Ref {
 public:
  using CallBack = std::function<void(LQComponent* sender, OperateListner* self)>;

  static OperateListner* create();

  virtual const CallBack& getCallBack() const { return callBack_; }
  virtual void setCallBack(CallBack callBack) { callBack_ = std::move(callBack); }
  virtual const std::string& getKey() const { return key_; }
  virtual void setKey(const std::string& key) { key_ = key; }
  virtual bool getEnable() const { return enable_; }
  virtual void setEnable(bool enable) { enable_ = enable; }
  virtual bool init() { return true; }

  const DynAny& getData() const { return data_; }
  void setData(const DynAny& data) { data_ = data; }

 private:
  CallBack callBack_;
  std::string key_;
  bool enable_ = true;
  DynAny data_;
};
