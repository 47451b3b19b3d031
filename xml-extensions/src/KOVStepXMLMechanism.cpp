// The mechanism reader: uid, name, base link, joints and related representations of one mechanism association.
#include "KOVStepXMLMechanism.h"

#include <algorithm>

#include "KOVStepXMLJoint.h"
#include "KOVStepXMLKinematicTexts.h"
#include "KOVStepXMLUniqueNodeId.h"

namespace {
using Texts = KOVStepXMLKinematicTexts;
}

// Looked up anew at each call. Null covers both a reader without a node and an association without
// a mechanism, so the getters need one test.
KOVStepXMLNode* KOVStepXMLMechanism::Mechanism() const {
  return _node ? _node->GetFirstChild("AssociatedMechanism") : nullptr;
}

// Counting and indexed access both go through this list, so an index stays in step with the count
// while the tree is unchanged.
std::vector<KOVStepXMLNode*> KOVStepXMLMechanism::Relationships() const {
  std::vector<KOVStepXMLNode*> relationships;
  if (KOVStepXMLNode* mechanism = Mechanism()) mechanism->GetChildren("RepresentationRelationship", relationships);
  return relationships;
}

HRESULT KOVStepXMLMechanism::GetMechanismUid(KOVUnicodeString& uid) {
  KOVStepXMLNode* mechanism = Mechanism();
  if (!mechanism) return E_FAIL;
  uid = mechanism->uid;
  return S_OK;
}

HRESULT KOVStepXMLMechanism::GetMechanismName(KOVUnicodeString& name) {
  KOVStepXMLNode* mechanism = Mechanism();
  if (!mechanism) return E_FAIL;
  name = mechanism->GetAttribute("Name");
  return S_OK;
}

HRESULT KOVStepXMLMechanism::GetBaseLink(KOVListValKOVUnicodeString& link) {
  if (!_node) return E_FAIL;
  // Cleared before the base link is looked up, so a missing one leaves an empty list rather than
  // old entries.
  link.RemoveAll();
  KOVStepXMLNode* base = _node->GetFirstChild("BaseLink");
  if (!base) return E_FAIL;
  std::vector<KOVStepXMLNode*> associations;
  base->GetChildren("KinematicLinkToOccurrenceAssociation", associations);
  HRESULT result = E_FAIL;
  for (KOVStepXMLNode* association : associations) {
    KOVStepXMLNode* occurrence = Texts::AssociatedOccurrence(association);
    if (!occurrence) continue;
    // One association that can be read is enough for S_OK; the others do not turn the result back.
    if (Texts::AppendOccurrenceAndPart(occurrence, link) == S_OK) result = S_OK;
  }
  return result;
}

HRESULT KOVStepXMLMechanism::GetMechanismJoints(KOVListValKOVIExchangeJoint_var& joints) {
  KOVStepXMLNode* mechanism = Mechanism();
  KOVStepXMLNode* items = mechanism ? mechanism->GetFirstChild("Items") : nullptr;
  if (!items) return E_FAIL;
  std::vector<KOVStepXMLNode*> pairs;
  items->GetChildren("RepresentationItem", pairs);
  for (KOVStepXMLNode* pair : pairs) {
    KOVVar<KOVStepXMLJoint> joint;
    joint.Attach(new KOVStepXMLJoint(pair));
    // The cast selects the joint's KOVIExchangeJoint base. An Items element without pairs adds
    // nothing and still gives S_OK.
    joints.Append(KOVIExchangeJoint_var(static_cast<KOVIExchangeJoint*>(joint.get())));
  }
  return S_OK;
}

HRESULT KOVStepXMLMechanism::GetNbRelatedRepresentations(int& count) {
  if (!Mechanism()) return E_FAIL;
  count = static_cast<int>(Relationships().size());
  return S_OK;
}

HRESULT KOVStepXMLMechanism::GetRelatedRepresentation(int index, KOVListValKOVUnicodeString& representation) {
  if (!Mechanism()) return E_FAIL;
  const std::vector<KOVStepXMLNode*> relationships = Relationships();
  // The index counts from 1: with three relationships, 1 is element 0 and 3 is element 2, while 0
  // and 4 fail.
  if (index < 1 || static_cast<size_t>(index) > relationships.size()) return E_FAIL;
  KOVStepXMLNode* relationship = relationships[static_cast<size_t>(index - 1)];
  if (!relationship) return E_FAIL;
  HRESULT result = E_FAIL;
  if (KOVStepXMLNode* related = relationship->GetFirstChild("Related")) {
    representation.Append(related->uid);
    result = S_OK;
  }
  if (KOVStepXMLNode* context = relationship->GetFirstChild("IdentificationContext")) {
    KOVListValKOVUnicodeString path;
    // When a context is present, its result is the one returned, whatever the Related lookup gave.
    result = ReadContextPath(context, path);
    representation.Append(path);
  }
  return result;
}

HRESULT KOVStepXMLMechanism::ReadContextPath(KOVStepXMLNode* node, KOVListValKOVUnicodeString& list) {
  std::vector<const KOVStepXMLNode*> visiting;
  return ReadContextPath(node, list, visiting);
}

// Collects the path from the used occurrence upwards. If a specified occurrence holds c, its upper
// usage holds b, and the usage above that is occurrence a, the ids are inserted as c, b, a.
HRESULT KOVStepXMLMechanism::ReadContextPath(KOVStepXMLNode* node, KOVListValKOVUnicodeString& list,
                                             std::vector<const KOVStepXMLNode*>& visiting) {
  if (!node) return E_FAIL;
  if (node->GetName() == KOVUnicodeString("Occurrence")) {
    // Inserting at the front turns the upward walk into a path from the top down: c, then b, then
    // a gives a, b, c.
    list.InsertAt(1, GetUniqueNodeId(node));
    return S_OK;
  }
  if (node->GetName() != KOVUnicodeString("SpecifiedOccurrence")) return E_FAIL;
  // A usage that leads back to a specified occurrence being read would never end.
  if (std::find(visiting.begin(), visiting.end(), node) != visiting.end()) return E_FAIL;
  visiting.push_back(node);
  ReadContextPath(Texts::ChildThroughContainer(node, "Occurrence"), list, visiting);
  // The upper usage decides the result: S_OK needs a chain that ends in an Occurrence, and a chain
  // that breaks off gives E_FAIL.
  const HRESULT result = ReadContextPath(node->GetFirstChild("UpperUsage"), list, visiting);
  // Taken off again so that visiting holds just the current chain; a node reached along two
  // separate branches is then not mistaken for a loop.
  visiting.pop_back();
  return result;
}

HRESULT KOVStepXMLMechanism::GetRepresentationType(KOVUnicodeString& type) {
  type = "VURN_MECHANISM_REPRESENTATION";
  return S_OK;
}

HRESULT KOVStepXMLMechanism::GetRepresentationName(KOVUnicodeString&) { return E_NOTIMPL; }

HRESULT KOVStepXMLMechanism::InitRepresentation(void* source) {
  if (!source) return E_FAIL;
  // source must point to a KOVStepXMLNode: the cast cannot check it, and the lines below read
  // through it.
  _node = static_cast<KOVStepXMLNode*>(source);
  _tree = _node->GetContainer();
  return _node->GetName() == KOVUnicodeString("KinematicMechanismAssociation") ? S_OK : E_FAIL;
}
