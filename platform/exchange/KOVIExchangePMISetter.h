// KOVIExchangePMISetter: the XML node a semantic PMI object reads, handed over by the object that made it.
#pragma once
#include <array>
#include <vector>

#include "KOVExchangePMIRecords.h"
#include "KOVExport.h"
#include "KOVUnicodeString.h"
#include "KOVVar.h"

class KOVStepXMLNode;

class KOV_EXPORT KOVIExchangePMISetter : public virtual KOVBaseUnknown {
  KOV_DECLARE_INTERFACE(KOVIExchangePMISetter)
 public:
  // E_FAIL for a null node, nothing stored.
  virtual HRESULT SetNode(KOVStepXMLNode* node) = 0;
  virtual KOVStepXMLNode* GetNode() = 0;
};

KOV_DEFINE_IID(KOVIExchangePMISetter)
KOV_DECLARE_VAR(KOVIExchangePMISetter)
