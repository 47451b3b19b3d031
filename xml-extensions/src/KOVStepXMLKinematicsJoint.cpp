// Kinematics joints: the pair's type, frames and link paths, and the limits and actuations of its six degrees.
#include "KOVStepXMLKinematicsJoint.h"

#include "KOVStepXMLKinematicPairKinds.h"
#include "KOVStepXMLKinematicTexts.h"
#include "KOVStepXMLServices.h"
#include "KOVStepXMLUniqueNodeId.h"

namespace {
using Texts = KOVStepXMLKinematicTexts;
using KinematicsJoint::AXIS_DOF;
using KinematicsJoint::JOINT_DOF_AND_ACTUATIONS;

// The degree of freedom an actuated direction names, exactly as written; null for another text.
struct Degree {
  const char* name;
  // A pointer to member, so one constant table can pick x, y or z in whichever record is being
  // filled.
  AXIS_DOF JOINT_DOF_AND_ACTUATIONS::*axis;
  bool rotation;
};
// "Ry" leads to the rotation fields of record.y, "Tz" to the translation fields of record.z.
// GetDofAndActuations uses the names in two ways: as attribute names on the actuation, and as
// texts to compare a direction's axis with.
constexpr Degree kDegrees[] = {
    {"Rx", &JOINT_DOF_AND_ACTUATIONS::x, true},  {"Ry", &JOINT_DOF_AND_ACTUATIONS::y, true},
    {"Rz", &JOINT_DOF_AND_ACTUATIONS::z, true},  {"Tx", &JOINT_DOF_AND_ACTUATIONS::x, false},
    {"Ty", &JOINT_DOF_AND_ACTUATIONS::y, false}, {"Tz", &JOINT_DOF_AND_ACTUATIONS::z, false},
};
}  // namespace

void KOVStepXMLKinematicsJoint::ReadLimit(const KOVUnicodeString& text, KinematicsJoint::LIMIT& limit) {
  // Leaving the limit alone lets GetDofAndActuations read a second attribute over the first and
  // keep the first when the second is empty.
  if (text.IsNull()) return;
  bool whole = false;
  limit.value = Texts::StringToDouble(text, &whole);
  limit.isSet = whole;
}

HRESULT KOVStepXMLKinematicsJoint::ReadTriple(const KOVUnicodeString& text, double xyz[3]) {
  if (text.IsNull()) return E_FAIL;
  const std::vector<std::string> tokens = Texts::Tokens(text);
  // Checked before the first write, so a text of two or four tokens leaves xyz as it was.
  if (tokens.size() != 3) return E_FAIL;
  for (size_t i = 0; i < 3; ++i) Texts::ConvertReal(KOVUnicodeString(tokens[i]), xyz[i]);
  return S_OK;
}

// Uses _node without a test, as ReadFrame and ReadLink do; the public getters that call them must
// reject a null _node first.
void KOVStepXMLKinematicsJoint::Limit(const char* attribute, KinematicsJoint::LIMIT& limit) const {
  ReadLimit(_node->GetAttribute(attribute), limit);
}

HRESULT KOVStepXMLKinematicsJoint::GetKinematicsJointId(KOVUnicodeString& id) {
  if (!_node) return E_FAIL;
  id = GetUniqueNodeId(_node);
  return S_OK;
}

HRESULT KOVStepXMLKinematicsJoint::GetJointName(KOVUnicodeString& name) {
  if (!_node) return E_FAIL;
  name = _node->GetAttribute("Name");
  return S_OK;
}

HRESULT KOVStepXMLKinematicsJoint::GetKinematicsJointType(int& type) {
  if (!_node) return E_FAIL;
  const std::optional<int> found = KOVStepXMLKinematicPairKinds::KinematicPairTypes(_node->GetAttribute("Kind"));
  if (!found) return E_FAIL;
  type = *found;
  return S_OK;
}

HRESULT KOVStepXMLKinematicsJoint::ReadFrame(const char* tag,
                                             KinematicsJoint::JOINT_OCCURRENCE_AND_AXIS& record) const {
  KOVStepXMLNode* frame = _node->GetFirstChild(tag);
  if (!frame) return E_INVALIDARG;
  // The bitwise OR does not short-circuit, so one bad triple does not stop the others from being
  // read. Mixed failures merge into a code of their own: with the usual values, E_FAIL |
  // E_INVALIDARG is 0x80074057. Test the result with FAILED or against S_OK, not against one error
  // code.
  return ReadTriple(frame->GetAttribute("Position"), record.position) |
         ReadTriple(frame->GetAttribute("Axis"), record.axis) |
         ReadTriple(frame->GetAttribute("RefDirection"), record.refDirection);
}

HRESULT KOVStepXMLKinematicsJoint::ReadLink(const char* tag, KinematicsJoint::JOINT_OCCURRENCE_AND_AXIS& record) const {
  KOVStepXMLNode* link = _node->GetFirstChild(tag);
  if (!link) return E_INVALIDARG;
  // Cleared once the link is found: without a link element the record keeps its former path,
  // without an association it ends up empty.
  record.occurrencePath.clear();
  KOVStepXMLNode* association = link->GetFirstChild("KinematicLinkToOccurrenceAssociation");
  if (!association) return E_FAIL;
  return KOVStepXMLServices::ReadOccurrencePath(Texts::AssociatedOccurrence(association), record.occurrencePath);
}

HRESULT KOVStepXMLKinematicsJoint::GetOccurrencesAndAxes(KinematicsJoint::JOINT_OCCURRENCE_AND_AXIS records[2]) {
  if (!_node || !records) return E_FAIL;
  // C++ leaves the order of these four calls open. That does not matter as long as frames fill
  // position, axis and refDirection, and links fill occurrencePath.
  return ReadFrame("PairFrame1", records[0]) | ReadFrame("PairFrame2", records[1]) | ReadLink("Link1", records[0]) |
         ReadLink("Link2", records[1]);
}

HRESULT KOVStepXMLKinematicsJoint::GetDofAndActuations(KinematicsJoint::JOINT_DOF_AND_ACTUATIONS& record) {
  if (!_node) return E_FAIL;
  AXIS_DOF* axes[] = {&record.x, &record.y, &record.z};
  const char* names[] = {"X", "Y", "Z"};
  for (int i = 0; i < 3; ++i) {
    const std::string n = names[i];
    // For i = 1 this reads "LowerLimitActualRotationY" into y. The joined string lives until the
    // call returns, so its c_str() stays valid.
    Limit(("LowerLimitActualRotation" + n).c_str(), axes[i]->rotationLower);
    Limit(("UpperLimitActualRotation" + n).c_str(), axes[i]->rotationUpper);
  }
  for (int i = 0; i < 3; ++i) {
    const std::string n = names[i];
    Limit(("LowerLimitActualTranslation" + n).c_str(), axes[i]->translationLower);
    Limit(("UpperLimitActualTranslation" + n).c_str(), axes[i]->translationUpper);
  }
  // The limits named without an axis letter go to z. They are read after the lettered ones, so
  // with -10 in the Z attribute and -20 here, z.rotationLower ends as -20.
  Limit("LowerLimitActualRotation", record.z.rotationLower);
  Limit("UpperLimitActualRotation", record.z.rotationUpper);
  Limit("LowerLimitRackDisplacement", record.z.translationLower);
  Limit("UpperLimitRackDisplacement", record.z.translationUpper);
  // Reset before the early return below, so a joint without an Actuation reports code 0 for its
  // six degrees.
  for (AXIS_DOF* axis : axes) axis->translationActuation = axis->rotationActuation = 0;

  KOVStepXMLNode* actuation = _node->GetFirstChild("Actuation");
  if (!actuation) return S_OK;
  std::vector<KOVStepXMLNode*> directions;
  actuation->GetChildren("ActuatedDirection", directions);
  // Without direction children the actuation itself carries the codes as attributes Rx to Tz,
  // under one common name; otherwise names and codes come per direction.
  if (directions.empty()) {
    record.actuationName = actuation->GetAttribute("Name");
    for (const Degree& degree : kDegrees) {
      AXIS_DOF& axis = record.*degree.axis;
      (degree.rotation ? axis.rotationActuation : axis.translationActuation) =
          Texts::ActuationCode(actuation->GetAttribute(degree.name));
    }
    return S_OK;
  }
  for (KOVStepXMLNode* direction : directions) {
    const KOVUnicodeString along = direction->GetAttribute("ActuationAlongOrAroundAxis");
    for (const Degree& degree : kDegrees) {
      // A text that matches no degree leaves the record unchanged; if two directions name the same
      // degree, the later one stays.
      if (along != KOVUnicodeString(degree.name)) continue;
      AXIS_DOF& axis = record.*degree.axis;
      (degree.rotation ? axis.rotationActuationName : axis.translationActuationName) = direction->GetAttribute("Name");
      (degree.rotation ? axis.rotationActuation : axis.translationActuation) =
          Texts::ActuationCode(direction->GetAttribute("Direction"));
    }
  }
  return S_OK;
}

// S_OK does not mean that a bound was stated: an empty attribute leaves its bound as the caller
// passed it, so look at isSet.
HRESULT KOVStepXMLKinematicsJoint::GetActualRotationRange(KinematicsJoint::LIMIT_RANGE& range) {
  if (!_node) return E_FAIL;
  Limit("LowerLimitActualRotation", range.lower);
  Limit("UpperLimitActualRotation", range.upper);
  return S_OK;
}

HRESULT KOVStepXMLKinematicsJoint::GetRackDisplacementRange(KinematicsJoint::LIMIT_RANGE& range) {
  if (!_node) return E_FAIL;
  Limit("LowerLimitRackDisplacement", range.lower);
  Limit("UpperLimitRackDisplacement", range.upper);
  return S_OK;
}

HRESULT KOVStepXMLKinematicsJoint::GetScrewPitch(double& pitch) {
  if (!_node) return E_FAIL;
  return Texts::ConvertReal(_node->GetAttribute("Pitch"), pitch) ? S_OK : S_FALSE;
}
