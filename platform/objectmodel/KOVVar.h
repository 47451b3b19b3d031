// `_var` handles: smart pointers over the object model's reference count.
#pragma once
#include <utility>

#include "KOVBaseUnknown.h"
#include "KOVError.h"
#include "KOVExport.h"

// Rules: a handle made from a raw pointer adds a reference (use Attach to adopt one);
// a handle releases on reassignment and destruction; assigning a handle of another
// interface queries this interface and leaves the handle empty when it is not answered;
// reaching through an empty handle throws a KOVError instead of dereferencing null.
template <class I>
class KOV_EXPORT KOVVar {
 public:
  KOVVar() = default;
  KOVVar(std::nullptr_t) {}
  KOVVar(I* p) : _p(p) {
    if (_p) _p->AddRef();
  }
  KOVVar(const KOVVar& o) : KOVVar(o._p) {}
  KOVVar(KOVVar&& o) noexcept : _p(std::exchange(o._p, nullptr)) {}
  template <class J>
  KOVVar(const KOVVar<J>& o) {
    QueryFrom(o.get());
  }
  ~KOVVar() { Reset(); }

  KOVVar& operator=(const KOVVar& o) {
    if (this != &o) {
      I* p = o._p;
      if (p) p->AddRef();
      Reset();
      _p = p;
    }
    return *this;
  }
  KOVVar& operator=(KOVVar&& o) noexcept {
    if (this != &o) {
      Reset();
      _p = std::exchange(o._p, nullptr);
    }
    return *this;
  }
  KOVVar& operator=(I* p) {
    if (p) p->AddRef();
    Reset();
    _p = p;
    return *this;
  }
  KOVVar& operator=(std::nullptr_t) {
    Reset();
    return *this;
  }
  template <class J>
  KOVVar& operator=(const KOVVar<J>& o) {
    KOVBaseUnknown* src = o.get();
    if (src) src->AddRef();  // keep the source alive if it is what we held
    Reset();
    QueryFrom(src);
    if (src) src->Release();
    return *this;
  }

  // Adopts a reference the caller already owns.
  void Attach(I* p) {
    Reset();
    _p = p;
  }
  // Gives up ownership without releasing.
  I* Detach() { return std::exchange(_p, nullptr); }
  void Reset() {
    if (I* p = std::exchange(_p, nullptr)) p->Release();
  }
  // For out-parameters of QueryInterface and KOVInstantiateComponent: empties the handle first.
  void** Out() {
    Reset();
    return reinterpret_cast<void**>(&_p);
  }

  I* get() const { return _p; }
  I* operator->() const { return Checked(); }
  I& operator*() const { return *Checked(); }
  explicit operator bool() const { return _p != nullptr; }
  bool operator!() const { return _p == nullptr; }
  bool operator==(const KOVVar& o) const { return _p == o._p; }
  bool operator==(std::nullptr_t) const { return _p == nullptr; }

 private:
  void QueryFrom(KOVBaseUnknown* src) {
    _p = nullptr;
    if (!src) return;
    void* out = nullptr;
    if (SUCCEEDED(src->QueryInterface(I::ClassIID(), &out))) _p = static_cast<I*>(out);
  }
  I* Checked() const {
    if (!_p) KOVError("empty handle", "KOVNullHandle").Throw(__FILE__, __LINE__);
    return _p;
  }
  I* _p = nullptr;
};

using KOVBaseUnknown_var = KOVVar<KOVBaseUnknown>;

// Declares I_var for an interface.
#define KOV_DECLARE_VAR(I) using I##_var = KOVVar<I>;
