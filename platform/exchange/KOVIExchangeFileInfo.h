// KOVIExchangeFileInfo: the file an exchanged product comes from.
#pragma once
#include <cstdint>

#include "KOVExport.h"
#include "KOVUnicodeString.h"
#include "KOVVar.h"

class KOV_EXPORT KOVIExchangeFileInfo : public virtual KOVBaseUnknown {
  KOV_DECLARE_INTERFACE(KOVIExchangeFileInfo)
 public:
  virtual HRESULT GetFileName(KOVUnicodeString& name) = 0;
  virtual HRESULT GetFileExtension(KOVUnicodeString& extension) = 0;
  // The copy that was read (e.g. an unpacked file).
  virtual HRESULT GetCurrentFilePath(KOVUnicodeString& path) = 0;
  // The file name the file itself records.
  virtual HRESULT GetOriginalFilePath(KOVUnicodeString& path) = 0;
  // 1 when the product is a component of another product of the file.
  virtual HRESULT GetIsInternalComponent(std::uint8_t& internal) = 0;
};

KOV_DEFINE_IID(KOVIExchangeFileInfo)
KOV_DECLARE_VAR(KOVIExchangeFileInfo)
