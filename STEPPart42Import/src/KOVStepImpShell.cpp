// KOVStepImpShell: the faces of a shell with their orientations, its own orientation, closedness and GVP.
#include "KOVStepImpShell.h"

#include "DXSdaiAggrInstance.h"
#include "DXSdaiAppInstance.h"
#include "KOVDXSdaiHelper.h"
#include "KOVSdaiRead.h"
#include "KOVStepImpFileManagers.h"
#include "KOVStepImpGVP.h"
#include "KOVStepImpOrientedEdge.h"
#include "KOVStepMapping.h"
#include "KOVStepTools.h"

// Presents a shell as a list of faces with a parallel list of orientations. The constructor
// settles where the faces are read: an oriented closed shell keeps its own instance for the
// orientation and takes the faces from the shell it refers to. The lists are built once, by the
// first EnumFaces or GetFaceOrientations, and stay owned by the object, so callers receive
// borrowed pointers. The poly-loop edges kept by KOVStepImpOrientedEdge are shared between shells,
// and are cleared when a shell is created and again when it is destroyed.
KOVStepImpShell::KOVStepImpShell(DXSdaiAppInstance* instance) : KOVStepImpElement(instance) {
  if (instance && instance->IsKindOf("ORIENTED_CLOSED_SHELL")) {
    _orientedShell = instance;
    _faceSource = KOVSdaiRead::Instance(instance, "CLOSED_SHELL_ELEMENT");
  } else {
    _faceSource = instance;
  }
  KOVStepImpOrientedEdge::ClearPolyLoopEdges();
}

// The explicit resets release the faces before the shared edges are cleared; left to the members'
// own destruction, they would go only after this body.
KOVStepImpShell::~KOVStepImpShell() {
  _faces.reset();
  _orientations.reset();
  KOVStepImpOrientedEdge::ClearPolyLoopEdges();
}

void KOVStepImpShell::BuildFaces() {
  // The lists are created before the members are looked at, so an empty shell gives empty lists
  // and is not read again. They stay null only without a face source.
  if (_faces || !_faceSource) return;
  _faces = std::make_unique<KOVListValKOVIExchangeFace_var>();
  _orientations = std::make_unique<KOVRawCollint>();
  DXSdaiAggrInstance* members = _faceSource->GetAttribute("CFS_FACES").GetAggregate();
  if (!members || members->GetMemberCount() == 0) return;
  double angle = 1.0, length = 1.0;
  GetConversionFactors(&angle, &length);
  _faces->Reserve(members->GetMemberCount());
  _orientations->Reserve(members->GetMemberCount());
  for (const DXSdaiPrimitiveH& value : members->Members()) {
    DXSdaiAppInstance* face = value.GetInstance();
    // A member that is skipped, here or below, adds to neither list, so index i means the same
    // face in both.
    if (!face) continue;
    int orientation = 1;
    if (face->IsKindOf("ORIENTED_FACE")) {
      DXSdaiAppInstance* element = KOVSdaiRead::Instance(face, "FACE_ELEMENT");
      if (!element) continue;
      DXSdaiBoolean sense = DXSdaiTRUE;
      // Only a sense read as false gives -1; a true or unreadable one keeps 1.
      if (face->GetAttribute("ORIENTATION").GetBoolean(sense) && sense == DXSdaiFALSE) orientation = -1;
      face = element;
    }
    KOVIExchangeFace_var handle = InternalMapping()->Construct(face, angle, length);
    if (!handle) continue;
    _faces->Append(handle);
    _orientations->Append(orientation);
  }
}

KOVListValKOVIExchangeFace_var* KOVStepImpShell::EnumFaces() {
  BuildFaces();
  return _faces.get();
}

HRESULT KOVStepImpShell::GetFaceOrientations(KOVRawCollint** orientations) {
  BuildFaces();
  if (orientations) *orientations = _orientations.get();
  return S_OK;
}

int KOVStepImpShell::GetOrientation() {
  // E_FAIL is negative as an int, so it cannot be mistaken for the answers 1 and 0.
  if (!_orientedShell) return static_cast<int>(E_FAIL);
  return KOVDXSdaiHelper::Instance::GetBoolean(_orientedShell, "ORIENTATION") ? 1 : 0;
}

HRESULT KOVStepImpShell::IsClosed() {
  DXSdaiAppInstance* instance = GetSdaiInstance();
  return instance && (instance->IsKindOf("ORIENTED_CLOSED_SHELL") || instance->IsKindOf("CLOSED_SHELL")) ? S_OK
                                                                                                       : E_FAIL;
}

HRESULT KOVStepImpShell::GetGVP(double centroid[3], double* area) {
  int id = 0;
  if (!KOVStepTools::IsImportGVP() || FAILED(GetId(id))) return E_FAIL;
  centroid[0] = centroid[1] = centroid[2] = 0.0;
  *area = -1.0;
  KOVStepImpFileManagers* managers = KOVStepImpFileManagers::Current();
  // Without a manager or a GVP reader the defaults set above stand and the call still succeeds.
  if (managers && managers->StepImpGVP()) managers->StepImpGVP()->GetGVPShell(id, centroid, *area);
  return S_OK;
}

HRESULT KOVStepImpShell::IsMeshGeometry(short& mesh) {
  DXSdaiAppInstance* instance = GetSdaiInstance();
  if (!instance) return E_FAIL;
  mesh = instance->IsKindOf("TESSELLATED_CLOSED_SHELL") || instance->IsKindOf("TESSELLATED_OPEN_SHELL") ? 1 : 0;
  return S_OK;
}
