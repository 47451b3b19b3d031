// KOVStepImpUDA: per-file reader of user-defined attributes and their validation counters.
#pragma once
#include <map>
#include <vector>

#include "KOVListValKOVUnicodeString.h"
#include "KOVRawColl.h"
#include "KOVStpUDA.h"
#include "KOVUnicodeString.h"

class DXSdaiAppInstance;
class DXSdaiModel;

class KOVStepImpUDA {
 public:
  KOVStepImpUDA();
  virtual ~KOVStepImpUDA();
  KOVStepImpUDA(const KOVStepImpUDA&) = delete;
  KOVStepImpUDA& operator=(const KOVStepImpUDA&) = delete;

  void InitializeImportUDA(DXSdaiModel* model);
  void GetUDA(int ownerId, KOVListValKOVUnicodeString& names, KOVListValKOVUnicodeString& values,
              KOVListValKOVUnicodeString& types, KOVRawCollint& kinds) const;
  void StoreUDA_VPcomputed(KOVUnicodeString& ownerType, KOVUnicodeString& attributeType, int kind);
  KOVStpUDA* Get_Current_VP_Computed(DXSdaiAppInstance* productDefinition);
  void Check_VP(DXSdaiModel* model, DXSdaiAppInstance* productDefinition, KOVUnicodeString& name);

  static KOVStepImpUDA* _CurrentStepImpUDA;
  static DXSdaiAppInstance* _CurrentStepPD;

 private:
  struct Attribute {
    int ownerId;
    KOVUnicodeString name, value, type;
    int kind;
  };
  std::vector<Attribute> _attributes;
  std::map<DXSdaiAppInstance*, KOVStpUDA> _computed;
};
