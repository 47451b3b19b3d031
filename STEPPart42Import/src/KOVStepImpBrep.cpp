// KOVStepImpBrep: the shells of a solid, outer shell first, and its validation properties.
#include "KOVStepImpBrep.h"

#include "DXSdaiAggrInstance.h"
#include "DXSdaiAppInstance.h"
#include "KOVSdaiRead.h"
#include "KOVStepImpFileManagers.h"
#include "KOVStepImpGVP.h"
#include "KOVStepMapping.h"
#include "KOVStepTools.h"

// Presents a solid as a list of shell elements and answers its validation properties. EnumShells
// reads the OUTER instance, has the mapping build an element from it with the element's angle and
// length factors, and does the same for the voids. The list stays in this object, which hands out
// a plain pointer and remains its owner. GetGVP looks the solid up by id in the current file's
// property table, while IsMeshGeometry looks only at the type of OUTER.
KOVStepImpBrep::KOVStepImpBrep(DXSdaiAppInstance* instance) : KOVStepImpElement(instance) {}

KOVListValKOVIExchangeShell_var* KOVStepImpBrep::EnumShells() {
  if (_shells) return _shells.get();
  _shells = std::make_unique<KOVListValKOVIExchangeShell_var>();
  DXSdaiAppInstance* instance = GetSdaiInstance();
  DXSdaiAppInstance* outer = instance ? KOVSdaiRead::Instance(instance, "OUTER") : nullptr;
  if (!outer) return nullptr;
  double angle = 1.0, length = 1.0;
  GetConversionFactors(&angle, &length);
  KOVIExchangeShell_var shell = InternalMapping()->Construct(outer, angle, length);
  if (shell) {
    KOVUnicodeString type;
    GetType(type);
    // The shell must learn that it is faceted before it is handed out, because only the solid's
    // type tells.
    if (type.str() == "FACETED_BREP")
      if (auto* impl = dynamic_cast<KOVStepImpElement*>(shell->GetImpl())) impl->SetFaceted(1);
    _shells->Append(shell);
  }
  if (instance->IsKindOf("BREP_WITH_VOIDS"))
    if (DXSdaiAggrInstance* voids = instance->GetAttribute("VOIDS").GetAggregate())
      for (const DXSdaiPrimitiveH& value : voids->Members())
        if (KOVIExchangeShell_var inner = InternalMapping()->Construct(value.GetInstance(), angle, length))
          _shells->Append(inner);
  return _shells.get();
}

HRESULT KOVStepImpBrep::GetGVP(double centroid[3], double* volume, double* area) {
  int id = 0;
  // Both refusals come before any output is written, so the caller's values survive E_FAIL.
  if (!KOVStepTools::IsImportGVP() || FAILED(GetId(id))) return E_FAIL;
  centroid[0] = centroid[1] = centroid[2] = 0.0;
  *volume = -1.0;
  *area = -1.0;
  KOVStepImpFileManagers* managers = KOVStepImpFileManagers::Current();
  // S_OK only means that property import is on and the id is known. Without a manager or a
  // recorded property the preset values go back to the caller.
  if (managers && managers->StepImpGVP()) managers->StepImpGVP()->GetGVPVol(id, centroid, *volume, *area);
  return S_OK;
}

HRESULT KOVStepImpBrep::IsMeshGeometry(short& mesh) {
  DXSdaiAppInstance* instance = GetSdaiInstance();
  DXSdaiAppInstance* outer = instance ? KOVSdaiRead::Instance(instance, "OUTER") : nullptr;
  if (!outer) return E_FAIL;
  mesh = outer->IsKindOf("TESSELLATED_CLOSED_SHELL") || outer->IsKindOf("TESSELLATED_OPEN_SHELL") ? 1 : 0;
  return S_OK;
}
