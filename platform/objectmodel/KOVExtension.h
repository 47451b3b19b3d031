// Data extensions: behaviour attached to an object by the interfaces it answers beyond its own class.
#pragma once
#include <memory>

#include "KOVBaseUnknown.h"
#include "KOVExport.h"

// An extension answers one interface for the object it extends, holds data of its own and lives as long as that
// object. It is a tear-off: its count and its queries are the extended object's, so a handle to the extension
// keeps the object alive and a query on the extension reaches every interface of the object.
template <class Interface>
class KOV_EXPORT KOVExtension : public Interface {
 public:
  using ExtendedInterface = Interface;
  explicit KOVExtension(KOVBaseUnknown* extended) : _extended(extended) {}
  ~KOVExtension() override = default;

  ULONG AddRef() override { return _extended->AddRef(); }
  ULONG Release() override { return _extended->Release(); }
  HRESULT QueryInterface(const KOVIID& iid, void** out) override { return _extended->QueryInterface(iid, out); }
  KOVBaseUnknown* GetImpl(int level = 1) override { return _extended->GetImpl(level); }

  // The object the extension belongs to.
  KOVBaseUnknown* GetExtended() const { return _extended; }

 private:
  KOVBaseUnknown* _extended;
};

// The place of one extension in the extended object: made on the first query of its interface, once.
template <class Ext>
class KOV_EXPORT KOVExtensionSlot {
 public:
  // True, with an added reference in *out, when iid is the extension's interface.
  bool Answer(KOVBaseUnknown* extended, const KOVIID& iid, void** out) {
    using I = typename Ext::ExtendedInterface;
    if (!out || !(iid == I::ClassIID())) return false;
    if (!_extension) _extension = std::make_unique<Ext>(extended);
    *out = static_cast<I*>(_extension.get());
    _extension->AddRef();
    return true;
  }

 private:
  std::unique_ptr<Ext> _extension;
};
