// KOVStepReadApproval: the approval assigned to a product's formation, and who approved it.
#pragma once
#include "KOVUnicodeString.h"

class DXSdaiAppInstance;
class DXSdaiModel;

class KOVStepReadApproval {
 public:
  // 1 and the approval when an APPLIED_APPROVAL_ASSIGNMENT holds the formation of the product definition, else 0.
  static int FindApproval(DXSdaiModel* model, DXSdaiAppInstance* productDefinition, DXSdaiAppInstance*& approval);
  // 1 when the approval was found and its status read (role and approver when its person link gives them);
  // outputs not reached keep their value.
  static int GetApprovalInformation(DXSdaiModel* model, DXSdaiAppInstance* productDefinition, KOVUnicodeString& status,
                                    KOVUnicodeString& role, KOVUnicodeString& level, KOVUnicodeString& approver);
};
