// KOVStepImpShell: an OPEN_SHELL, CLOSED_SHELL, ORIENTED_CLOSED_SHELL or tessellated shell.
#pragma once
#include <memory>

#include "KOVIExchangeShell.h"
#include "KOVStepImpElement.h"

// Keeps the two parallel lists built on demand from a shell, along with the instances they come
// from; closedness and mesh kind are answered from the element's instance without building them.
class KOVStepImpShell : public KOVStepImpElement, public KOVIExchangeShell {
  KOV_EXTENDS(KOVStepImpShell, KOVStepImpElement, KOVIExchangeShell)
 public:
  explicit KOVStepImpShell(DXSdaiAppInstance* instance);

  KOVListValKOVIExchangeFace_var* EnumFaces() override;
  HRESULT GetFaceOrientations(KOVRawCollint** orientations) override;
  int GetOrientation() override;
  HRESULT IsClosed() override;
  // Centroid (0, 0, 0) and area -1.0 when the file gives none.
  HRESULT GetGVP(double centroid[3], double* area) override;
  HRESULT IsMeshGeometry(short& mesh) override;

 protected:
  ~KOVStepImpShell() override;

 private:
  void BuildFaces();

  // Owned here: the pointer EnumFaces returns is valid only while the shell lives.
  std::unique_ptr<KOVListValKOVIExchangeFace_var> _faces;
  std::unique_ptr<KOVRawCollint> _orientations;
  // Null unless the element is an ORIENTED_CLOSED_SHELL, which is how GetOrientation knows to
  // fail.
  DXSdaiAppInstance* _orientedShell = nullptr;
  // The instance whose CFS_FACES are read; for other shells, the element's own.
  DXSdaiAppInstance* _faceSource = nullptr;
};
