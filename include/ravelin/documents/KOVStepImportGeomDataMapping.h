// KOVStepImportGeomDataMapping: the process-wide registry tying geometry identifiers, grouped under names, to the
// exchange objects the host's applicative data mapping locates for them.
#pragma once
#include <map>

#include "KOVBaseUnknown.h"
#include "KOVExport.h"
#include "KOVRawColl.h"
#include "KOVUnicodeString.h"
#include "KOVVar.h"

class KOV_EXPORT KOVStepImportGeomDataMapping : public KOVBaseUnknown {
 public:
  // The single instance, made on the first call.
  static KOVStepImportGeomDataMapping* CreateInstance();
  // The single instance, or null.
  static KOVStepImportGeomDataMapping* GetInstance();
  static void DeleteInstance();

  // Registers the identifiers under name (each once; those already held keep their object). E_FAIL without a
  // collection.
  HRESULT InsertGeom(KOVUnicodeString name, KOVRawCollint* identifiers);
  // Stores every identifier of name, in ascending order, as an input identifier of the applicative data mapping.
  HRESULT TriggerApplicativeDataMapping(KOVUnicodeString name);
  // Takes for every identifier of name the object the applicative data mapping located, when it located one.
  HRESULT UpdateApplicativeDataMapping(KOVUnicodeString name);
  // The object of one identifier; E_FAIL, object untouched, when it has none.
  HRESULT GetGeom(KOVUnicodeString name, int identifier, KOVBaseUnknown_var& object);

  static KOVStepImportGeomDataMapping* _Instance;

 protected:
  KOVStepImportGeomDataMapping() = default;
  ~KOVStepImportGeomDataMapping() override;

 private:
  std::map<KOVUnicodeString, std::map<int, KOVBaseUnknown_var>> _registry;
};
