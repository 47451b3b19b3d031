// KOVStepProductInstance: one occurrence of a product in its parent; every answer is read from the record again.
#include "KOVStepProductInstance.h"

#include "DXSdaiAppInstance.h"
#include "KOVMathTransformation.h"
#include "KOVStepProduct.h"
#include "KOVStepReadAssignment.h"
#include "KOVStepSdaiLink.h"
#include "KOVStpAsmNode.h"

// Answers the host's questions about one placed occurrence by looking its node up in the link at
// every call, so nothing read from the file is cached here. The node index and the borrowed link
// are the whole state, and the lookup helper turns a bad pair into a null node that each reading
// method tests first. From the node the path leads to the child product, the placement, or the
// NAUO instance whose NAME is read. The remaining interface methods give fixed answers.
KOVStepProductInstance::KOVStepProductInstance(int nodeIndex, KOVStepSdaiLink* link)
    : _NodeIndex(nodeIndex), _SdaiLink(link) {}

KOVStepProductInstance::~KOVStepProductInstance() {
  // Only resets the fields; the link is not deleted, because the occurrence does not own it.
  _NodeIndex = -1;
  _SdaiLink = nullptr;
}

namespace {
KOVStpAsmNode* Record(KOVStepSdaiLink* link, int index) {
  // An index of -1 means no node. Other values go to the link as they are, and its result may be
  // null, so callers test it.
  if (!link || index == -1) return nullptr;
  return link->GetNode(index);
}
}  // namespace

HRESULT KOVStepProductInstance::GetReferenceProduct(KOVIExchangeProduct_var& product) {
  // Cleared before the lookup, so a failed call leaves a null handle and not the caller's earlier
  // product.
  product = nullptr;
  KOVStpAsmNode* node = Record(_SdaiLink, _NodeIndex);
  if (!node) return E_FAIL;
  // Each call makes a new product on the same link: a node with Rang_fils 7 gives a product of
  // rank 7, and a second call gives another object of rank 7.
  product.Attach(new KOVStepProduct(node->Rang_fils, _SdaiLink));
  return S_OK;
}

HRESULT KOVStepProductInstance::GetNameAndDescription(KOVUnicodeString& name, KOVUnicodeString& description) {
  KOVStpAsmNode* node = Record(_SdaiLink, _NodeIndex);
  if (!node) return E_FAIL;
  name = node->name;
  // The record's own name wins; the NAUO label is used only when that name is null. With neither,
  // the call still returns S_OK with a null name.
  if (name.IsNull() && node->NAUO) name = KOVUnicodeString(node->NAUO->GetLabel());
  description = node->description;
  return S_OK;
}

HRESULT KOVStepProductInstance::GetPlacement(double (&matrix)[9], double (&translation)[3]) {
  KOVStpAsmNode* node = Record(_SdaiLink, _NodeIndex);
  // Tested before any output is written, so on E_FAIL both arrays keep the caller's values.
  if (!node || !node->transformation) return E_FAIL;
  const KOVMathVector& t = node->transformation->GetDataVector();
  translation[0] = t.GetX();
  translation[1] = t.GetY();
  translation[2] = t.GetZ();
  node->transformation->GetDataMatrix().GetCoef(matrix);
  return S_OK;
}

HRESULT KOVStepProductInstance::GetOccurrenceName(KOVUnicodeString& name) {
  KOVStpAsmNode* node = Record(_SdaiLink, _NodeIndex);
  if (!node || !node->NAUO) return E_FAIL;
  // The result of Text is not tested: when NAME is unset, the caller's string stays as it was and
  // S_OK is returned.
  KOVStepReadAssignment::Text(node->NAUO, "NAME", name);
  return S_OK;
}

HRESULT KOVStepProductInstance::GetObjectInformation(KOVListValKOVUnicodeString& names,
                                                     KOVListValKOVUnicodeString& values) {
  KOVStpAsmNode* node = Record(_SdaiLink, _NodeIndex);
  if (node && node->NAUO) {
    KOVUnicodeString name;
    // Reads into a fresh local, so an unset NAME still yields a value and both lists grow by one
    // entry together.
    KOVStepReadAssignment::Text(node->NAUO, "NAME", name);
    names.Append(KOVUnicodeString("VNAME"));
    values.Append(name);
  }
  // A missing node or NAUO is not an error here; the lists are simply left as they came. Entries
  // are appended, never cleared first.
  return S_OK;
}

HRESULT KOVStepProductInstance::GetName(KOVUnicodeString&) { return E_FAIL; }
HRESULT KOVStepProductInstance::GetColor(double&, double&, double&) { return E_FAIL; }
short KOVStepProductInstance::IsShow() { return 1; }
HRESULT KOVStepProductInstance::GetType(KOVUnicodeString&) { return E_FAIL; }
HRESULT KOVStepProductInstance::GetType(short&) { return E_FAIL; }
KOVUnicodeString KOVStepProductInstance::GetInfo() { return {}; }
HRESULT KOVStepProductInstance::GetId(int&) { return E_FAIL; }
int KOVStepProductInstance::GetLayerValue() { return 10000; }
HRESULT KOVStepProductInstance::GetElemTypeValue(int&) { return E_FAIL; }
HRESULT KOVStepProductInstance::GetElemWidthValue(double&) { return E_FAIL; }

HRESULT KOVStepProductInstance::GetOwnerInformation(KOVListValKOVUnicodeString&, KOVListValKOVUnicodeString&) {
  // Differs from the E_FAIL above, so a caller can tell an unsupported question from one without
  // an answer; the lists stay untouched.
  return E_NOTIMPL;
}
HRESULT KOVStepProductInstance::GetApprovalInformation(KOVUnicodeString&, KOVUnicodeString&, KOVUnicodeString&) {
  return E_NOTIMPL;
}
HRESULT KOVStepProductInstance::GetApprovalInformation(KOVUnicodeString&, KOVUnicodeString&) { return E_NOTIMPL; }
HRESULT KOVStepProductInstance::GetApproverInformation(KOVListValKOVUnicodeString&, KOVListValKOVUnicodeString&) {
  return E_NOTIMPL;
}
HRESULT KOVStepProductInstance::GetRevisionInformation(KOVUnicodeString&) { return E_NOTIMPL; }
