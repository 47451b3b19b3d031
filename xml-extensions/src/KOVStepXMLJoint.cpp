// Mechanism joints: identity, kind, frames, links, limits, actuations and pair parameters of one kinematic pair.
#include "KOVStepXMLJoint.h"

#include <cmath>
#include <limits>

#include "KOVStepXMLKinematicPairKinds.h"
#include "KOVStepXMLKinematicTexts.h"
#include "KOVToken.h"

namespace {
using Texts = KOVStepXMLKinematicTexts;
// Reads one kinematic pair from its node at each call, with no cached results. Number, Limits and
// Actuation do the attribute reading for most getters, while frames, links and curves are found
// through child nodes. GetCurveOrSurface first asks GetJointKind and compares the code with these
// constants, so they must equal the joint kind column of the pair table, not its joint type
// column, which numbers the same four pairs 15, 16, 18 and 19.
constexpr int kPointOnSurfacePair = 14;
constexpr int kPointOnPlanarCurvePair = 15;
// The joint kind 16, "planar_curve_pair", has no constant here, so GetCurveOrSurface returns
// E_FAIL for it.
constexpr int kRollingCurvePair = 17;
constexpr int kSlidingCurvePair = 18;
}  // namespace

HRESULT KOVStepXMLJoint::Number(const char* attribute, double& value) const {
  return _node && Texts::ConvertReal(_node->GetAttribute(attribute), value) ? S_OK : E_FAIL;
}

HRESULT KOVStepXMLJoint::Limits(const char* lowerAttribute, const char* upperAttribute, double& lower,
                                double& upper) const {
  if (!_node) return E_FAIL;
  // The defaults go in first because Number leaves its output alone on failure. With only a lower
  // bound of -1.5 the result is -1.5, the highest double and S_OK; with neither bound both
  // defaults are written but the result is E_FAIL. It has to be lowest(), since min() is the
  // smallest positive normal double.
  lower = std::numeric_limits<double>::lowest();
  upper = std::numeric_limits<double>::max();
  const bool lowerRead = Number(lowerAttribute, lower) == S_OK;
  const bool upperRead = Number(upperAttribute, upper) == S_OK;
  return lowerRead || upperRead ? S_OK : E_FAIL;
}

// A missing node, a missing "Actuation" child and an unrecognised text all give 0, so callers
// cannot tell them apart.
int KOVStepXMLJoint::Actuation(const char* attribute) const {
  KOVStepXMLNode* actuation = _node ? _node->GetFirstChild("Actuation") : nullptr;
  return actuation ? Texts::ActuationCode(actuation->GetAttribute(attribute)) : 0;
}

HRESULT KOVStepXMLJoint::GetJointUid(KOVUnicodeString& uid) {
  if (!_node) return E_FAIL;
  uid = _node->uid;
  return S_OK;
}

HRESULT KOVStepXMLJoint::GetJointName(KOVUnicodeString& name) {
  if (!_node) return E_FAIL;
  name = _node->GetAttribute("Name");
  return S_OK;
}

HRESULT KOVStepXMLJoint::GetJointKind(int& kind) {
  if (!_node) return E_FAIL;
  kind = KOVStepXMLKinematicPairKinds::GetJointKindCode(_node->GetAttribute("Kind"));
  return S_OK;
}

// Only the position is required: the axis falls back to X and the reference direction to one
// derived from the axis. Every failure is found before the first write, so after E_FAIL the three
// arrays are as the caller left them.
HRESULT KOVStepXMLJoint::GetPairFrame(int frame, double position[3], double axis[3], double refDirection[3]) {
  if (!_node || !position || !axis || !refDirection) return E_FAIL;
  if (frame != 1 && frame != 2) return E_FAIL;
  KOVStepXMLNode* node = _node->GetFirstChild(frame == 1 ? "PairFrame1" : "PairFrame2");
  if (!node) return E_FAIL;
  double p[3];
  if (!Texts::ReadThree(node->GetAttribute("Position"), p)) return E_FAIL;
  for (int i = 0; i < 3; ++i) position[i] = p[i];
  double a[3] = {1, 0, 0};
  // The result can be ignored because ReadThree writes nothing unless it finds three tokens, which
  // keeps X as the axis.
  Texts::ReadThree(node->GetAttribute("Axis"), a);
  for (int i = 0; i < 3; ++i) axis[i] = a[i];
  double r[3];
  if (!Texts::ReadThree(node->GetAttribute("RefDirection"), r)) {
    // A direction across the axis: the axis turned a quarter about X.
    const double l = std::sqrt(a[1] * a[1] + a[2] * a[2]);
    // Swapping Y and Z with one sign changed and dividing by l gives a unit vector at right angles
    // to the axis: (0, 3, 4) has l = 5 and gives (0, 0.8, -0.6). An axis along X has l = 0, where
    // the division is impossible, and gets Y.
    r[0] = 0.0;
    r[1] = l == 0.0 ? 1.0 : a[2] / l;
    r[2] = l == 0.0 ? 0.0 : -a[1] / l;
  }
  for (int i = 0; i < 3; ++i) refDirection[i] = r[i];
  return S_OK;
}

HRESULT KOVStepXMLJoint::GetLinkOccurrence(int link, KOVListValKOVUnicodeString& occurrence) {
  if (!_node || (link != 1 && link != 2)) return E_FAIL;
  // Cleared after the argument check, so a bad link number leaves the list alone. A missing link
  // or association passes on as null and ends in E_FAIL with an empty list.
  occurrence.RemoveAll();
  KOVStepXMLNode* node = _node->GetFirstChild(link == 1 ? "Link1" : "Link2");
  KOVStepXMLNode* association = node ? node->GetFirstChild("KinematicLinkToOccurrenceAssociation") : nullptr;
  return Texts::AppendOccurrenceAndPart(Texts::AssociatedOccurrence(association), occurrence);
}

// Unlike the getters that go through Limits, the fixed failures leave both bounds unwritten.
HRESULT KOVStepXMLJoint::GetRotationXLimits(double&, double&) { return E_FAIL; }
HRESULT KOVStepXMLJoint::GetRotationYLimits(double&, double&) { return E_FAIL; }
HRESULT KOVStepXMLJoint::GetRotationZLimits(double& lower, double& upper) {
  return Limits("LowerLimitActualRotationZ", "UpperLimitActualRotationZ", lower, upper);
}
HRESULT KOVStepXMLJoint::GetTranslationXLimits(double&, double&) { return E_FAIL; }
HRESULT KOVStepXMLJoint::GetTranslationYLimits(double& lower, double& upper) {
  return Limits("LowerLimitActualTranslationY", "UpperLimitActualTranslationY", lower, upper);
}
HRESULT KOVStepXMLJoint::GetTranslationZLimits(double& lower, double& upper) {
  return Limits("LowerLimitActualTranslationZ", "UpperLimitActualTranslationZ", lower, upper);
}

int KOVStepXMLJoint::GetRotationXActuation() { return 0; }
int KOVStepXMLJoint::GetRotationYActuation() { return 0; }
int KOVStepXMLJoint::GetRotationZActuation() { return Actuation("Rz"); }
int KOVStepXMLJoint::GetTranslationXActuation() { return 0; }
int KOVStepXMLJoint::GetTranslationYActuation() { return Actuation("Ty"); }
int KOVStepXMLJoint::GetTranslationZActuation() { return Actuation("Tz"); }

HRESULT KOVStepXMLJoint::GetGearRatio(double& ratio) { return Number("GearRatio", ratio); }

HRESULT KOVStepXMLJoint::GetActualRotationLimits(double& lower, double& upper) {
  return Limits("LowerLimitActualRotation", "UpperLimitActualRotation", lower, upper);
}

HRESULT KOVStepXMLJoint::GetRackDisplacementLimits(double& lower, double& upper) {
  return Limits("LowerLimitRackDisplacement", "UpperLimitRackDisplacement", lower, upper);
}

HRESULT KOVStepXMLJoint::GetPitch(double& pitch) { return Number("Pitch", pitch); }
HRESULT KOVStepXMLJoint::GetRadius(double& radius) { return Number("Radius1", radius); }

HRESULT KOVStepXMLJoint::GetCurveOrSurface(int element, std::uint8_t& isCurve, KOVRawCollint& ids) {
  int kind = 0;
  // This is also the null check for _node, which is used directly below.
  if (FAILED(GetJointKind(kind))) return E_FAIL;
  const char* tag = nullptr;
  // A point-on pair has its single curve or surface on element 2, yet the file stores it under the
  // first tag; element 1 of such a pair gets no tag and fails.
  if ((kind == kPointOnSurfacePair || kind == kPointOnPlanarCurvePair) && element == 2) tag = "CurveOrSurface1";
  if (kind == kRollingCurvePair || kind == kSlidingCurvePair) {
    if (element == 1) tag = "CurveOrSurface1";
    if (element == 2) tag = "CurveOrSurface2";
  }
  KOVStepXMLNode* node = tag ? _node->GetFirstChild(tag) : nullptr;
  if (!node) return E_FAIL;
  HRESULT result = E_FAIL;
  KOVToken tokens(node->GetIdentifier().str());
  constexpr std::string_view kSeparators = " \t\r\n";
  while (tokens.HasMore(kSeparators)) {
    int id = 0;
    // Tokens that are not integers are skipped: "12 x 7" appends 12 and 7. One number is enough
    // for success, and ids is appended to, never cleared.
    if (!Texts::ConvertInteger(KOVUnicodeString(tokens.GetNextToken(kSeparators)), id)) continue;
    ids.Append(id);
    result = S_OK;
  }
  // Any type other than these two turns the result into E_FAIL even when numbers were read, and
  // leaves isCurve as it was.
  const KOVUnicodeString& type = node->GetType();
  if (type == KOVUnicodeString("Curve")) isCurve = 1;
  else if (type == KOVUnicodeString("Surface")) isCurve = 0;
  else result = E_FAIL;
  return result;
}
