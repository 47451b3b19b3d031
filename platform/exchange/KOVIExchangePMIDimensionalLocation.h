// KOVIExchangePMIDimensionalLocation: a location dimension: a distance or angle between shape elements.
#pragma once
#include <array>
#include <vector>

#include "KOVExchangePMIRecords.h"
#include "KOVExport.h"
#include "KOVIExchangePMIDimensionalLocationElement.h"
#include "KOVUnicodeString.h"
#include "KOVVar.h"

// Describes a location dimension as a list of elements, each holding its own origin and target,
// with the group, path and angle information kept on the dimension itself.
class KOV_EXPORT KOVIExchangePMIDimensionalLocation : public virtual KOVBaseUnknown {
  KOV_DECLARE_INTERFACE(KOVIExchangePMIDimensionalLocation)
 public:
  // The answer is in the parameter, not in the return value: S_OK is 0, so testing the HRESULT as
  // a yes or no would read a successful call as false.
  virtual HRESULT IsGroup(bool& group) = 0;
  virtual HRESULT GetElementList(std::vector<KOVIExchangePMIDimensionalLocationElement_var>& elements) = 0;
  virtual HRESULT GetGroupDescription(KOVUnicodeString& description) = 0;
  virtual HRESULT GetPath(KOVBaseUnknown_var& path) = 0;
  virtual HRESULT IsAngular(bool& angular) = 0;
  virtual HRESULT GetAngleSelection(KOVUnicodeString& selection) = 0;
};

KOV_DEFINE_IID(KOVIExchangePMIDimensionalLocation)
KOV_DECLARE_VAR(KOVIExchangePMIDimensionalLocation)
