#pragma once

#include <unknwn.h>

#include <utility>

namespace orvexa::host::win {

// Owns one reference to a COM object and releases it when it goes.
template <class Interface>
class ComPtr {
 public:
  ComPtr() = default;
  ComPtr(std::nullptr_t) {}
  // Adds a reference of its own to `raw`.
  explicit ComPtr(Interface* raw) : raw_(raw) {
    if (raw_ != nullptr) raw_->AddRef();
  }
  ComPtr(const ComPtr& other) : ComPtr(other.raw_) {}
  ComPtr(ComPtr&& other) noexcept : raw_(std::exchange(other.raw_, nullptr)) {}
  ComPtr& operator=(ComPtr other) noexcept {
    std::swap(raw_, other.raw_);
    return *this;
  }
  ~ComPtr() { reset(); }

  void reset() {
    if (raw_ != nullptr) std::exchange(raw_, nullptr)->Release();
  }
  Interface* get() const { return raw_; }
  Interface* operator->() const { return raw_; }
  explicit operator bool() const { return raw_ != nullptr; }
  // For out-parameters that hand over a reference: the old one is released first.
  Interface** put() {
    reset();
    return &raw_;
  }

  // The same object under another of its interfaces, or empty when it has none.
  template <class Other>
  ComPtr<Other> query(const IID& iid) const {
    ComPtr<Other> other;
    if (raw_ != nullptr) raw_->QueryInterface(iid, reinterpret_cast<void**>(other.put()));
    return other;
  }

 private:
  Interface* raw_ = nullptr;
};

}  // namespace orvexa::host::win
