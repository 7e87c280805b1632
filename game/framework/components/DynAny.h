// DynAny: a type-erased value carried by component events (a target index, a frame index, a percentage,
// a touch point or movement). The value lives in a heap holder; copying a DynAny clones it.
#pragma once

#include <memory>
#include <typeinfo>
#include <utility>

class DynAny {
 public:
  DynAny() = default;
  template <typename T>
  DynAny(const T& value) : holder_(std::make_unique<Holder<T>>(value)) {}  // NOLINT: implicit on purpose
  DynAny(const DynAny& other) : holder_(other.holder_ ? other.holder_->clone() : nullptr) {}
  DynAny(DynAny&& other) noexcept = default;
  DynAny& operator=(const DynAny& other) {
    if (this != &other) holder_.reset(other.holder_ ? other.holder_->clone() : nullptr);
    return *this;
  }
  DynAny& operator=(DynAny&& other) noexcept = default;

  bool empty() const { return !holder_; }
  const std::type_info& type() const { return holder_ ? holder_->type() : typeid(void); }
  template <typename T>
  bool is() const {
    return holder_ && holder_->type() == typeid(T);
  }
  // The value, or null when it holds nothing or another type.
  template <typename T>
  const T* get() const {
    return is<T>() ? &static_cast<const Holder<T>*>(holder_.get())->value : nullptr;
  }
  // The value, or `fallback` when it holds nothing or another type.
  template <typename T>
  T value(const T& fallback = T()) const {
    const T* held = get<T>();
    return held ? *held : fallback;
  }

 private:
  struct HolderBase {
    virtual ~HolderBase() = default;
    virtual const std::type_info& type() const = 0;
    virtual HolderBase* clone() const = 0;
  };
  template <typename T>
  struct Holder final : HolderBase {
    explicit Holder(const T& v) : value(v) {}
    const std::type_info& type() const override { return typeid(T); }
    HolderBase* clone() const override { return new Holder(value); }
    T value;
  };

  std::unique_ptr<HolderBase> holder_;
};
