// KOVIExchangeAnimation: items moved along timed paths, with their occurrence paths and placements over time.
#pragma once
#include "KOVExport.h"
#include "KOVListVal.h"
#include "KOVListValKOVUnicodeString.h"
#include "KOVUnicodeString.h"
#include "KOVVar.h"

class KOV_EXPORT KOVIExchangeAnimation : public virtual KOVBaseUnknown {
  KOV_DECLARE_INTERFACE(KOVIExchangeAnimation)
 public:
  // Appends the occurrence path of every item, item after item.
  virtual HRESULT GetItemPaths(KOVListValKOVUnicodeString& paths) = 0;
  virtual HRESULT GetAnimationIdentifier(KOVUnicodeString& identifier) = 0;
  // The earliest start, the latest end and a step that divides every time offset from the start.
  virtual HRESULT GetTimeRange(double& start, double& end, double& step) = 0;
  virtual HRESULT GetNbItems(int& count) = 0;
  // index from 1; the item is a handle for the per-item operations, opaque to the caller.
  virtual HRESULT GetItem(int index, void*& item) = 0;
  // Occurrence ids from the top occurrence down to the moved one.
  virtual HRESULT GetItemPath(void* item, KOVListValKOVUnicodeString& path) = 0;
  virtual HRESULT GetNbPositions(void* item, int& count) = 0;
  // k from 1: the time, the rotation's nine coefficients row by row and the position of the k-th placement.
  virtual HRESULT GetPosition(void* item, int k, double& time, double rotation[9], double position[3]) = 0;
};

KOV_DEFINE_IID(KOVIExchangeAnimation)
KOV_DECLARE_VAR(KOVIExchangeAnimation)
KOV_DECLARE_LISTVAL(KOVIExchangeAnimation_var)
