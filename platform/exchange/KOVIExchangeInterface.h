// KOVIExchangeInterface: the host's import machinery: a source of exchange elements.
#pragma once
#include "KOVExport.h"
#include "KOVIExchangeBoundaryRepresentation.h"
#include "KOVIExchangeElement.h"
#include "KOVUnicodeString.h"
#include "KOVVar.h"

// Declares one contract for both directions of an exchange: an Initialize call names the source or
// the target, elements are then listed or created, and Close and Clean are separate calls.
// KOVExchangeMapping needs no definition here because it is only passed by pointer.
class KOVExchangeMapping;

class KOV_EXPORT KOVIExchangeInterface : public virtual KOVBaseUnknown {
  KOV_DECLARE_INTERFACE(KOVIExchangeInterface)
 public:
  virtual HRESULT InitializeAsInput(KOVBaseUnknown* source) = 0;
  // The argument count picks the overload: two texts are a name and its extension, a single text
  // is a whole path.
  virtual HRESULT InitializeAsInput(KOVUnicodeString name, KOVUnicodeString extension) = 0;
  virtual HRESULT InitializeAsInput(KOVUnicodeString path) = 0;
  virtual HRESULT InitializeAsOutput(KOVUnicodeString path) = 0;
  virtual HRESULT InitializeMapping(KOVExchangeMapping* mapping) = 0;
  virtual HRESULT Close() = 0;
  virtual HRESULT Clean() = 0;
  // The list stays owned by the interface.
  virtual KOVListValKOVBaseUnknown_var* GetListOfElements() = 0;
  virtual HRESULT GetNbOfAllElements(int& count) = 0;
  virtual const char* GetInfo() = 0;
  virtual KOVUnicodeString GetDocName() = 0;
  virtual KOVIExchangeElement_var CreateOutputElement(const KOVIID& type) = 0;
  // The handle is taken by non-const reference, so standard C++ needs a named variable here, and
  // an implementation is able to change it.
  virtual KOVIExchangeElement_var CreateOutputElement(KOVBaseUnknown_var& source) = 0;
  virtual HRESULT GetProductName(KOVUnicodeString& name) = 0;
  // Also a non-const reference: a literal or temporary text does not bind to it.
  virtual HRESULT SetProductName(KOVUnicodeString& name) = 0;
};

KOV_DEFINE_IID(KOVIExchangeInterface)
KOV_DECLARE_VAR(KOVIExchangeInterface)
