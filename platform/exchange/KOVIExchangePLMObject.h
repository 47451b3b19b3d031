// KOVIExchangePLMObject: PDM information of an exchanged object (owner, approval, revision).
#pragma once
#include "KOVExport.h"
#include "KOVListValKOVUnicodeString.h"
#include "KOVUnicodeString.h"
#include "KOVVar.h"

// Answers PDM questions in two forms: single texts for approval status and revision, and parallel
// name and value lists for owner, approver and object data. In the list form a value is found by
// the position of its name, so both lists must be kept in step.
class KOV_EXPORT KOVIExchangePLMObject : public virtual KOVBaseUnknown {
  KOV_DECLARE_INTERFACE(KOVIExchangePLMObject)
 public:
  // Appends parallel (name, value) pairs such as ("PERSON", ...), ("ROLE", ...), ("ORGANIZATION", ...).
  virtual HRESULT GetOwnerInformation(KOVListValKOVUnicodeString& names, KOVListValKOVUnicodeString& values) = 0;
  // Two overloads share this name and the number of texts selects one. Both are pure, so a
  // concrete class must override both; overriding only one also hides the other from calls made
  // through that class.
  virtual HRESULT GetApprovalInformation(KOVUnicodeString& status, KOVUnicodeString& level,
                                         KOVUnicodeString& third) = 0;
  // The second text is not declared as the level, so do not treat this as the longer form with its
  // last output dropped.
  virtual HRESULT GetApprovalInformation(KOVUnicodeString& status, KOVUnicodeString& second) = 0;
  virtual HRESULT GetApproverInformation(KOVListValKOVUnicodeString& names, KOVListValKOVUnicodeString& values) = 0;
  virtual HRESULT GetRevisionInformation(KOVUnicodeString& revision) = 0;
  virtual HRESULT GetObjectInformation(KOVListValKOVUnicodeString& names, KOVListValKOVUnicodeString& values) = 0;
};

KOV_DEFINE_IID(KOVIExchangePLMObject)
KOV_DECLARE_VAR(KOVIExchangePLMObject)
