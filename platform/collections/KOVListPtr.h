// KOVListPtr<T>: 1-based list of plain pointers the list does not own.
#pragma once
#include "KOVExport.h"
#include "KOVListVal.h"

template <class T>
class KOV_EXPORT KOVListPtr : public KOVListVal<T*> {
 public:
  using KOVListVal<T*>::KOVListVal;
};

// Declares KOVListPtr<T> under the platform's typedef name, e.g. KOV_DECLARE_LISTPTR(DXSdaiAppInstance)
// gives KOVListPtrDXSdaiAppInstance.
#define KOV_DECLARE_LISTPTR(T) using KOVListPtr##T = KOVListPtr<T>;
