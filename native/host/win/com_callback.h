#pragma once

#include <unknwn.h>

#include <atomic>
#include <functional>
#include <utility>

#include "host/win/com_ptr.h"

namespace orvexa::host::win {

// A COM object implementing one of the SDK's handler interfaces (an interface whose only method
// is Invoke) by calling a function. The SDK's headers carry the interface ids as constants
// (IID_...), which mingw-w64's __uuidof cannot see, so the id is passed in.
template <class Interface, class... Arguments>
class ComCallback final : public Interface {
 public:
  using Function = std::function<HRESULT(Arguments...)>;

  static ComPtr<Interface> make(const IID& iid, Function function) {
    auto* callback = new ComCallback(iid, std::move(function));
    ComPtr<Interface> owned(callback);
    callback->Release();  // the ComPtr holds the only reference
    return owned;
  }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override {
    if (object == nullptr) return E_POINTER;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, iid_)) {
      *object = static_cast<Interface*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }
  // No exception crosses into the engine that called.
  HRESULT STDMETHODCALLTYPE Invoke(Arguments... arguments) override {
    try {
      return function_ ? function_(arguments...) : S_OK;
    } catch (...) {
      return E_FAIL;
    }
  }

 private:
  ComCallback(const IID& iid, Function function) : iid_(iid), function_(std::move(function)) {}

  IID iid_;
  Function function_;
  std::atomic<ULONG> references_{1};
};

}  // namespace orvexa::host::win
