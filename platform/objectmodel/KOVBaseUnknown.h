// Root of the object model: intrusive reference count and interface query by id.
#pragma once
#include <atomic>

#include "KOVExport.h"
#include "KOVIID.h"
#include "KOVTypes.h"

// Interfaces derive virtually from KOVBaseUnknown so that an implementation answering
// several of them still has one count. Objects start with a count of 1, held by their creator.
class KOV_EXPORT KOVBaseUnknown {
  KOV_DECLARE_INTERFACE(KOVBaseUnknown)
 public:
  KOVBaseUnknown() = default;
  KOVBaseUnknown(const KOVBaseUnknown&) = delete;
  KOVBaseUnknown& operator=(const KOVBaseUnknown&) = delete;

  virtual ULONG AddRef();
  virtual ULONG Release();
  // Answers S_OK with an added reference in *out, or E_NOINTERFACE with *out null.
  virtual HRESULT QueryInterface(const KOVIID& iid, void** out);
  // The implementation object behind an interface (a checked downcast): null when none.
  virtual KOVBaseUnknown* GetImpl(int level = 1);

  ULONG RefCount() const { return _refCount.load(std::memory_order_relaxed); }

 protected:
  virtual ~KOVBaseUnknown() = default;

 private:
  std::atomic<ULONG> _refCount{1};
};

KOV_DEFINE_IID(KOVBaseUnknown)

// Helper for QueryInterface overrides: answers the first interface of Is... whose id matches.
template <class Self, class... Is>
HRESULT KOVQueryInterfaceOf(Self* self, const KOVIID& iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  bool found = ((iid == Is::ClassIID() ? (*out = static_cast<Is*>(self), true) : false) || ...);
  if (!found && iid == KOVBaseUnknown::ClassIID()) {
    *out = static_cast<KOVBaseUnknown*>(self);
    found = true;
  }
  if (!found) return E_NOINTERFACE;
  self->AddRef();
  return S_OK;
}

// Helper for QueryInterface overrides of a class that extends an implementation class Base: answers the first
// interface of Is... whose id matches, and asks Base for any other.
template <class Base, class Self, class... Is>
HRESULT KOVQueryInterfaceOn(Self* self, const KOVIID& iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  const bool found = ((iid == Is::ClassIID() ? (*out = static_cast<Is*>(self), true) : false) || ...);
  if (!found) return self->Base::QueryInterface(iid, out);
  self->AddRef();
  return S_OK;
}

// Declares QueryInterface and GetImpl for an implementation class answering Is...
#define KOV_IMPLEMENTS(Self, ...)                                          \
 public:                                                                   \
  HRESULT QueryInterface(const KOVIID& iid, void** out) override {         \
    return KOVQueryInterfaceOf<Self, __VA_ARGS__>(this, iid, out);         \
  }                                                                        \
  KOVBaseUnknown* GetImpl(int = 1) override { return this; }

// Declares QueryInterface for an implementation class that extends Base with the interfaces Is...; Base's
// GetImpl and interfaces stay.
#define KOV_EXTENDS(Self, Base, ...)                                     \
 public:                                                                 \
  HRESULT QueryInterface(const KOVIID& iid, void** out) override {       \
    return KOVQueryInterfaceOn<Base, Self, __VA_ARGS__>(this, iid, out); \
  }
