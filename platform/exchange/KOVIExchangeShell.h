// KOVIExchangeShell: a shell: its faces with their orientations, its own orientation and closedness.
#pragma once
#include "KOVExport.h"
#include "KOVIExchangeFace.h"
#include "KOVListVal.h"
#include "KOVRawColl.h"
#include "KOVVar.h"

class KOV_EXPORT KOVIExchangeShell : public virtual KOVBaseUnknown {
  KOV_DECLARE_INTERFACE(KOVIExchangeShell)
 public:
  // Owned by the shell; null when it has no faces to give.
  virtual KOVListValKOVIExchangeFace_var* EnumFaces() = 0;
  // +1 or -1 per face, at the face's index; owned by the shell.
  virtual HRESULT GetFaceOrientations(KOVRawCollint** orientations) = 0;
  // E_FAIL for a shell that is not oriented; otherwise 1 or 0.
  virtual int GetOrientation() = 0;
  // S_OK for a closed shell, E_FAIL otherwise.
  virtual HRESULT IsClosed() = 0;
  virtual HRESULT GetGVP(double centroid[3], double* area) = 0;
};

KOV_DEFINE_IID(KOVIExchangeShell)
KOV_DECLARE_VAR(KOVIExchangeShell)
KOV_DECLARE_LISTVAL(KOVIExchangeShell_var)
