// KOVStepImpUDA: per-file reader of user-defined attributes and their validation counters.
#pragma once
#include <memory>
#include <vector>

#include "KOVExport.h"
#include "KOVListValKOVUnicodeString.h"
#include "KOVRawColl.h"
#include "KOVStpUDA.h"
#include "KOVTypes.h"
#include "KOVUnicodeString.h"

class DXSdaiAppInstance;
class DXSdaiModel;

class KOV_EXPORT KOVStepImpUDA {
 public:
  KOVStepImpUDA();
  ~KOVStepImpUDA();
  KOVStepImpUDA(const KOVStepImpUDA&) = delete;
  KOVStepImpUDA& operator=(const KOVStepImpUDA&) = delete;

  // Reads the attributes of products, geometric items and geometric sets; a second call starts over.
  void InitializeImportUDA(DXSdaiModel* model);
  // Forgets the attributes and the counters.
  void CloseImportUDA();
  // Appends, in reading order, the name, value, type and flag (1 supported, 0 a measure of an unknown unit
  // delivered as text) of every attribute owned by the instance of that id; the outputs are not cleared.
  void GetUDA(int ownerId, KOVListValKOVUnicodeString& names, KOVListValKOVUnicodeString& values,
              KOVListValKOVUnicodeString& types, KOVRawCollint& flags) const;
  // "angle" for a plane-angle unit, else the unit's kind in the unit system "MKS"; S_OK when type is not empty.
  HRESULT CheckSdaiUnitandGetUDAType(DXSdaiAppInstance*& unit, KOVUnicodeString& type) const;

  // Counts one delivered attribute in the record of _CurrentStepPD (a null one counts against no product).
  void StoreUDA_VPcomputed(KOVUnicodeString& ownerKind, KOVUnicodeString& type, int flag);
  // The counters of that product definition, or null when nothing was counted for it.
  KOVStpUDA* Get_Current_VP_Computed(DXSdaiAppInstance* productDefinition);
  // The counts the file declares for the product definition, in counter order; -1 where it declares none.
  void GetUDA_VP(DXSdaiModel* model, DXSdaiAppInstance* productDefinition, int declared[KOVStpUDA::CounterCount]);
  // Compares the declared counts with the delivered ones and writes the result to the conversion report.
  void Check_VP(DXSdaiModel* model, DXSdaiAppInstance* productDefinition, KOVUnicodeString& productName);

  // The reader of the import in progress, set once a reading has run to its end.
  static KOVStepImpUDA* _CurrentStepImpUDA;
  // The product definition whose attributes are being delivered.
  static DXSdaiAppInstance* _CurrentStepPD;

 private:
  struct Attribute {
    int ownerId;
    KOVUnicodeString name, value, type;
    int flag;
  };

  void ReadCurrent(DXSdaiModel* model);
  void ReadOlder(DXSdaiModel* model);
  void GetUDA_VP_PropDef(DXSdaiModel* model, DXSdaiAppInstance* propertyDefinition,
                         int declared[KOVStpUDA::CounterCount]);

  std::vector<std::unique_ptr<KOVStpUDA>> _records;  // pointer-stable: callers hold a record between calls
  std::vector<Attribute> _attributes;
};
