// KOVStepSdaiPVN: the Part 21 PMI reader of one representation context.
#pragma once
#include <unordered_map>

#include "KOVBaseUnknown.h"
#include "KOVTypes.h"
#include "KOVVar.h"

class DXSdaiAppInstance;
class DXSdaiModel;

class KOVStepSdaiPVN {
 public:
  KOVStepSdaiPVN() = default;
  virtual ~KOVStepSdaiPVN() = default;

  // 0 when no annotation was read, else the number of annotation records.
  int CreateTableAnno(DXSdaiModel* model, DXSdaiAppInstance* context);
  // One synthetic geometrical set per group of annotation geometry; E_FAIL without records.
  HRESULT BuildFakeGeometricalSetMapping(std::unordered_map<int, KOVBaseUnknown_var>& mapping);
  int GetNbAnnotations() const { return _count; }

 private:
  int _count = 0;
};
