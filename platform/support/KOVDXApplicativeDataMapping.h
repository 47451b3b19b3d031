// KOVDXApplicativeDataMapping: the host's mapping from input identifiers to the exchange objects it made.
#pragma once
#include <map>

#include "KOVExport.h"
#include "KOVVar.h"

// What the mapping located for one identifier.
struct KOV_EXPORT LocateElembyHLMID {
  int id = 0;
  KOVBaseUnknown_var exchangeObject;
};

class KOV_EXPORT KOVDXApplicativeDataMapping {
 public:
  // Makes the mapping when there is none; answers it.
  static KOVDXApplicativeDataMapping* CreateInstance();
  // Null when the host keeps no mapping.
  static KOVDXApplicativeDataMapping* GetInstance();
  static void DeleteInstance();

  // Records id as an input identifier; the handle is emptied (nothing is located yet).
  HRESULT StoreInputID(int id, KOVBaseUnknown_var& handle);
  // The record located for id, or null when it was not stored or nothing was located for it.
  HRESULT LocateInputID(int id, LocateElembyHLMID*& record);
  // The host ties an object to a stored identifier; E_INVALIDARG when id was never stored.
  HRESULT SetLocatedObject(int id, const KOVBaseUnknown_var& object);
  bool IsStored(int id) const { return _records.count(id) != 0; }

 private:
  std::map<int, LocateElembyHLMID> _records;
};
