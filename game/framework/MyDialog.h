// MyDialog: the modal question dialog (yes/no, or ok) on the editor files "popLayer/pop_yesno.csb" and
// "popLayer/pop_ok.csb". It pops in, waits for a button or the back key, pops out, removes itself and
// then tells its result: 0 for yes/ok, 1 for no/close/back.
#pragma once

#include <functional>
#include <string>

#include "game/framework/StudioLayer.h"

class MyDialog : public StudioLayer {
 public:
  static std::string oneBtnPath;
  static std::string twoBtnPath;
  static std::string yesName;
  static std::string noName;
  static std::string okName;
  static std::string lableName;
  static std::string bgName;
  static std::string closeName;
  static constexpr int kZOrder = 600;

  static MyDialog* create(const std::string& message, const std::string& file);

  void show();
  void dismiss();
  void actionEnd(float);
  void clickBtn(whisk::ui::Widget* widget) override;
  virtual bool onBack();

  int getIndex() const { return index_; }
  const std::string& getMessage() const { return message_; }
  // Called after the dialog has closed, with the dialog and its index.
  std::function<void(MyDialog*, int)> resultCallback;

  void onEnterTransitionDidFinish() override;

 private:
  template <typename T, typename... Args>
  friend T* whisk::createAutoreleased(Args&&... args);
  template <typename T, typename Ready>
  friend T* whisk::createAutoreleasedBy(Ready&& ready);
  using StudioLayer::init;  // the base's init() stays visible beside this one
  bool init(const std::string& message, const std::string& file);

  int index_ = -1;
  std::string message_;
  whisk::ui::Widget* background_ = nullptr;
};
