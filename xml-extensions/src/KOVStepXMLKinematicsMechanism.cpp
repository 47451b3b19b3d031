// Kinematics mechanisms: identity, base-link path, product, joints and validation properties of one association.
#include "KOVStepXMLKinematicsMechanism.h"

#include "KOVStepOptions.h"
#include "KOVStepTools.h"
#include "KOVStepXMLKinematicTexts.h"
#include "KOVStepXMLKinematicsJoint.h"
#include "KOVStepXMLServices.h"
#include "KOVStepXMLUniqueNodeId.h"

// Presents one mechanism association of the XML tree through the kinematics mechanism interface.
// The constructor looks up the nodes once, and the getters then work from those pointers and fail
// when the one they need is null. Joints are made anew at each request, as objects over the pair
// nodes. Validation properties are read from the mechanism node at the first successful request
// and kept; AnswerFrom then turns the stored text into an integer, a step the representation class
// shares.
KOVStepXMLKinematicsMechanism::KOVStepXMLKinematicsMechanism(KOVStepXMLNode* association) {
  if (!association) return;
  _tree = association->GetContainer();
  _mechanism = association->GetFirstChild("AssociatedMechanism");
  _baseLink = association->GetFirstChild("BaseLink");
  _partView = association->GetFirstChild("PartView");
  // Set back to null on failure, so that GetProductId can rely on a null test alone.
  if (_partView && FAILED(KOVStepXMLServices::GetNodeByPath(_partView, {"PartVersion", "Versions", "Part"}, _part)))
    _part = nullptr;
}

bool KOVStepXMLKinematicsMechanism::PropertiesRequested() {
  KOVStepOptions* options = KOVStepTools::GetStepOptions();
  return options && options->KinematicsValidationPropertiesRequested() != 0;
}

// With a map of {33: "4"}, property 33 gives 4 and S_OK, while property 34 gives 0 and S_FALSE.
HRESULT KOVStepXMLKinematicsMechanism::AnswerFrom(const std::map<int, KOVUnicodeString>& properties, int property,
                                                  int& value) {
  auto it = properties.find(property);
  if (it == properties.end()) {
    value = 0;
    return S_FALSE;
  }
  return KOVStepXMLKinematicTexts::ConvertInteger(it->second, value) ? S_OK : E_FAIL;
}

HRESULT KOVStepXMLKinematicsMechanism::GetKinematicsMechanismUid(KOVUnicodeString& uid) {
  if (!_mechanism) return E_FAIL;
  uid = _mechanism->uid;
  return S_OK;
}

HRESULT KOVStepXMLKinematicsMechanism::GetKinematicsMechanismName(KOVUnicodeString& name) {
  if (!_mechanism) return E_FAIL;
  name = _mechanism->GetAttribute("Name");
  return S_OK;
}

// The occurrences of the base link's associations run together into one path. Pass an empty
// vector: it is not cleared here, and the result depends on whether it holds entries at the end.
HRESULT KOVStepXMLKinematicsMechanism::GetBaseLinkPath(std::vector<KOVUnicodeString>& path) {
  if (!_baseLink) return E_FAIL;
  std::vector<KOVStepXMLNode*> associations;
  _baseLink->GetChildren("KinematicLinkToOccurrenceAssociation", associations);
  for (KOVStepXMLNode* association : associations)
    if (KOVStepXMLNode* occurrence = KOVStepXMLKinematicTexts::AssociatedOccurrence(association))
      KOVStepXMLServices::ReadOccurrencePath(occurrence, path);
  return path.empty() ? E_FAIL : S_OK;
}

HRESULT KOVStepXMLKinematicsMechanism::GetProductIds(std::vector<KOVUnicodeString>& ids) {
  KOVUnicodeString id;
  if (FAILED(GetProductId(id))) return E_FAIL;
  ids.push_back(id);
  return S_OK;
}

HRESULT KOVStepXMLKinematicsMechanism::GetProductId(KOVUnicodeString& id) {
  if (!_part) return E_FAIL;
  id = GetUniqueNodeId(_part);
  return S_OK;
}

HRESULT KOVStepXMLKinematicsMechanism::GetKinematicsJoints(std::vector<KOVIExchangeKinematicsJoint_var>& joints) {
  KOVStepXMLNode* items = _mechanism ? _mechanism->GetFirstChild("Items") : nullptr;
  if (!items) return E_FAIL;
  std::vector<KOVStepXMLNode*> pairs;
  items->GetChildren("RepresentationItem", pairs);
  for (KOVStepXMLNode* pair : pairs) {
    KOVVar<KOVStepXMLKinematicsJoint> joint;
    joint.Attach(new KOVStepXMLKinematicsJoint(pair));
    KOVIExchangeKinematicsJoint_var handle;
    // The local joint reference ends with each pass of the loop; the list keeps the interface
    // handle obtained here.
    if (joint->QueryInterface(KOVIExchangeKinematicsJoint::ClassIID(), handle.Out()) == S_OK && handle)
      joints.push_back(handle);
  }
  return joints.empty() ? S_FALSE : S_OK;
}

HRESULT KOVStepXMLKinematicsMechanism::GetVPFromNode(void*, NameProperty property, int& value) {
  if (!PropertiesRequested()) return E_NOTIMPL;
  // A flag rather than a test for an empty map, because a mechanism without properties is a valid
  // answer that need not be read again.
  if (!_propertiesLoaded) {
    // Read into a local map and moved over after success, so a failed read leaves the cache unset
    // and the next call tries again.
    std::map<int, KOVUnicodeString> read;
    const HRESULT result = KOVStepXMLServices::ReadValidationProperties(_mechanism, read);
    if (FAILED(result)) return result;
    _properties = std::move(read);
    _propertiesLoaded = true;
  }
  return AnswerFrom(_properties, static_cast<int>(property), value);
}
