#pragma once

// COM plumbing of the simulated runtime: reference counting, QueryInterface over an interface
// chain, owned pointers and the text conversions the SDK's string arguments need.

#include <objbase.h>

#include <atomic>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orvexa::runtime_sim {

// A COM object answering QueryInterface for IUnknown and every id in `chain`, all of them
// interfaces that `Top` derives from in one line, so one vtable serves them all.
template <class Top>
class ComObject : public Top {
 public:
  explicit ComObject(std::initializer_list<IID> chain) : chain_(chain) {}
  ComObject(const ComObject&) = delete;
  ComObject& operator=(const ComObject&) = delete;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override {
    if (object == nullptr) return E_POINTER;
    bool known = IsEqualIID(riid, IID_IUnknown);
    for (const IID& iid : chain_) known = known || IsEqualIID(riid, iid);
    if (!known) {
      *object = nullptr;
      return E_NOINTERFACE;
    }
    *object = static_cast<Top*>(this);
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }

 protected:
  virtual ~ComObject() = default;

 private:
  std::vector<IID> chain_;
  std::atomic<ULONG> references_{1};
};

// Owns one reference.
template <class Interface>
class Ref {
 public:
  Ref() = default;
  explicit Ref(Interface* raw) : raw_(raw) {
    if (raw_ != nullptr) raw_->AddRef();
  }
  Ref(const Ref& other) : Ref(other.raw_) {}
  Ref(Ref&& other) noexcept : raw_(std::exchange(other.raw_, nullptr)) {}
  Ref& operator=(Ref other) noexcept {
    std::swap(raw_, other.raw_);
    return *this;
  }
  ~Ref() { reset(); }

  // Takes over the reference a `new` object starts with.
  static Ref adopt(Interface* raw) {
    Ref owned;
    owned.raw_ = raw;
    return owned;
  }
  void reset() {
    if (raw_ != nullptr) std::exchange(raw_, nullptr)->Release();
  }
  Interface* get() const { return raw_; }
  Interface* operator->() const { return raw_; }
  explicit operator bool() const { return raw_ != nullptr; }
  // For SDK out-parameters that hand over a reference: the old one is released first.
  Interface** put() {
    reset();
    return &raw_;
  }
  // Hands a new reference out through an SDK out-parameter.
  HRESULT hand_out(Interface** out) const {
    if (out == nullptr) return E_POINTER;
    *out = raw_;
    if (raw_ != nullptr) raw_->AddRef();
    return S_OK;
  }

 private:
  Interface* raw_ = nullptr;
};

// A new object whose only reference is the one returned.
template <class Object, class... Arguments>
Ref<Object> make(Arguments&&... arguments) {
  return Ref<Object>::adopt(new Object(std::forward<Arguments>(arguments)...));
}

std::wstring wide(std::string_view utf8_text);
std::string utf8(std::wstring_view wide_text);
inline std::string utf8(const wchar_t* text) { return text ? utf8(std::wstring_view(text)) : ""; }

// A copy of `text` in CoTaskMemAlloc memory, which the caller frees, as the SDK hands out text.
HRESULT hand_out_text(std::wstring_view text, LPWSTR* out);

}  // namespace orvexa::runtime_sim
