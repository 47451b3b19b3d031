// The stand-in host's walk of kinematic motions and mechanisms: every answer kept, the file's counts checked.
#include "KOVHostKinematicsWalk.h"

#include <cfloat>
#include <cmath>

#include "KOVIExchangeKinematicMotion.h"
#include "KOVIExchangeKinematicsRepresentation.h"
#include "KOVIExchangeMechanism.h"
#include "KOVIExchangeValidationProperties.h"

namespace {
using Walk = KOVHostKinematicsWalk;
using VP = KOVIExchangeValidationProperties;

// The kinematics validation properties: 33 mechanisms, 34 to 37 pairs, links and actuations, 38 to 51 pairs by kind.
constexpr int kFirstProperty = 33;
constexpr int kLastProperty = 51;
// Asked by product in WalkKinematics, with the product's id as the node; ReadProperties also meets
// this code, as the first of its range, when it asks a mechanism.
constexpr int kMechanismCount = 33;
// A sampled animation stops here: a file may give any number of segments.
constexpr int kMaximumPositions = 100000;

std::vector<std::string> Strings(const KOVListValKOVUnicodeString& list) {
  std::vector<std::string> out;
  for (const auto& s : list) out.push_back(s.str());
  return out;
}

std::vector<std::string> Strings(const std::vector<KOVUnicodeString>& list) {
  std::vector<std::string> out;
  for (const auto& s : list) out.push_back(s.str());
  return out;
}

// A bound the mechanism joint gives as the extreme finite value when the file states none.
std::optional<double> Bound(double value) {
  // Either extreme is dropped on either side, and so is an infinity or a NaN. Limits of -DBL_MAX
  // and 90 thus leave no lower bound and an upper bound of 90.
  if (!std::isfinite(value) || value == DBL_MAX || value == -DBL_MAX) return std::nullopt;
  return value;
}

// Stores a degree only when it says something. The bounds are tested for presence, not value, so a
// lower bound of 0 is kept, while a degree without bounds, with actuation 0 and no actuation name,
// gets no entry.
void KeepDegree(Walk::Joint& joint, const char* name, const Walk::Degree& degree) {
  if (degree.lower || degree.upper || degree.actuation || !degree.actuationName.empty()) joint.degrees[name] = degree;
}

Walk::Frame FrameOf(const double position[3], const double axis[3], const double ref[3]) {
  Walk::Frame f;
  for (int i = 0; i < 3; ++i) {
    f.position[static_cast<size_t>(i)] = position[i];
    f.axis[static_cast<size_t>(i)] = axis[i];
    f.refDirection[static_cast<size_t>(i)] = ref[i];
  }
  return f;
}

// Reads a joint of a product's mechanism. Each answer is kept only on S_OK, so a field left empty
// means the joint did not answer, not that it answered zero.
Walk::Joint ReadJoint(KOVIExchangeJoint* j) {
  Walk::Joint joint;
  KOVUnicodeString text;
  if (j->GetJointUid(text) == S_OK) joint.id = text.str();
  // The same text served the uid just before: without the S_OK test a joint without a name could
  // take its uid as name.
  if (j->GetJointName(text) == S_OK) joint.name = text.str();
  int kind = 0;
  if (j->GetJointKind(kind) == S_OK) joint.kind = kind;
  // The interface numbers the two sides of the pair 1 and 2, the arrays 0 and 1.
  for (int i = 1; i <= 2; ++i) {
    double p[3], a[3], r[3];
    // The three arrays are not initialised, so they may be read only after S_OK; otherwise the
    // frame stays unset.
    if (j->GetPairFrame(i, p, a, r) == S_OK) joint.frames[static_cast<size_t>(i - 1)] = FrameOf(p, a, r);
    KOVListValKOVUnicodeString link;
    // The result is not tested. The list is made anew for each side, so the second link cannot
    // inherit ids from the first.
    j->GetLinkOccurrence(i, link);
    joint.links[static_cast<size_t>(i - 1)] = Strings(link);
  }
  using Limits = HRESULT (KOVIExchangeJoint::*)(double&, double&);
  // One degree of freedom as a name and the member functions that answer for it. A null actuation
  // marks a range that has limits only.
  struct Row {
    const char* name;
    Limits limits;
    int (KOVIExchangeJoint::*actuation)();
  };
  const Row rows[] = {
      {"rx", &KOVIExchangeJoint::GetRotationXLimits, &KOVIExchangeJoint::GetRotationXActuation},
      {"ry", &KOVIExchangeJoint::GetRotationYLimits, &KOVIExchangeJoint::GetRotationYActuation},
      {"rz", &KOVIExchangeJoint::GetRotationZLimits, &KOVIExchangeJoint::GetRotationZActuation},
      {"tx", &KOVIExchangeJoint::GetTranslationXLimits, &KOVIExchangeJoint::GetTranslationXActuation},
      {"ty", &KOVIExchangeJoint::GetTranslationYLimits, &KOVIExchangeJoint::GetTranslationYActuation},
      {"tz", &KOVIExchangeJoint::GetTranslationZLimits, &KOVIExchangeJoint::GetTranslationZActuation},
      {"actual_rotation", &KOVIExchangeJoint::GetActualRotationLimits, nullptr},
      {"rack_displacement", &KOVIExchangeJoint::GetRackDisplacementLimits, nullptr},
  };
  for (const Row& row : rows) {
    Walk::Degree degree;
    double lower = 0, upper = 0;
    // Limits and actuation are independent: a degree whose limits do not answer is still kept when
    // its actuation code is not 0.
    if ((j->*row.limits)(lower, upper) == S_OK) {
      degree.lower = Bound(lower);
      degree.upper = Bound(upper);
    }
    if (row.actuation) degree.actuation = (j->*row.actuation)();
    KeepDegree(joint, row.name, degree);
  }
  // Shared by the three calls below; the S_OK tests keep a gear ratio from turning up as pitch or
  // radius.
  double value = 0;
  if (j->GetGearRatio(value) == S_OK) joint.gearRatio = value;
  if (j->GetPitch(value) == S_OK) joint.pitch = value;
  if (j->GetRadius(value) == S_OK) joint.radius = value;
  for (int i = 1; i <= 2; ++i) {
    std::uint8_t isCurve = 0;
    KOVRawCollint ids;
    // Only elements that answer are appended, so a place in this list is not the element's number:
    // when only element 2 answers, its ids stand at index 0.
    if (j->GetCurveOrSurface(i, isCurve, ids) == S_OK) joint.curvesOrSurfaces.emplace_back(ids.begin(), ids.end());
  }
  return joint;
}

// These limits carry their own flag, so no extreme value has to be recognised as in Bound; an
// unset limit leaves the bound empty.
void KeepLimit(std::optional<double>& out, const KinematicsJoint::LIMIT& limit) {
  if (limit.isSet) out = limit.value;
}

// Fills the same Joint as ReadJoint from the kinematics interface, under the same degree names, so
// that both sources can be compared. Gear ratio, radius and curves are not read here and stay
// empty.
Walk::Joint ReadKinematicsJoint(KOVIExchangeKinematicsJoint* j) {
  Walk::Joint joint;
  KOVUnicodeString text;
  if (j->GetKinematicsJointId(text) == S_OK) joint.id = text.str();
  if (j->GetJointName(text) == S_OK) joint.name = text.str();
  int type = 0;
  if (j->GetKinematicsJointType(type) == S_OK) joint.kind = type;
  KinematicsJoint::JOINT_OCCURRENCE_AND_AXIS records[2];
  // Each part is read into its record whatever the others answer: the record shows what the joint wrote.
  j->GetOccurrencesAndAxes(records);
  // Both frames are set here even when the call failed, whereas ReadJoint leaves a frame unset
  // without S_OK.
  for (size_t i = 0; i < 2; ++i) {
    joint.frames[i] = FrameOf(records[i].position, records[i].axis, records[i].refDirection);
    joint.links[i] = Strings(records[i].occurrencePath);
  }
  KinematicsJoint::JOINT_DOF_AND_ACTUATIONS dof;
  if (j->GetDofAndActuations(dof) == S_OK) {
    joint.actuationName = dof.actuationName.str();
    const std::pair<const char*, const KinematicsJoint::AXIS_DOF*> axes[] = {
        {"x", &dof.x}, {"y", &dof.y}, {"z", &dof.z}};
    // Each axis gives two degrees: "x" becomes "rx" for its rotation and "tx" for its translation,
    // the keys ReadJoint uses.
    for (const auto& [axisName, axis] : axes) {
      Walk::Degree rotation, translation;
      KeepLimit(rotation.lower, axis->rotationLower);
      KeepLimit(rotation.upper, axis->rotationUpper);
      rotation.actuation = axis->rotationActuation;
      rotation.actuationName = axis->rotationActuationName.str();
      KeepLimit(translation.lower, axis->translationLower);
      KeepLimit(translation.upper, axis->translationUpper);
      translation.actuation = axis->translationActuation;
      translation.actuationName = axis->translationActuationName.str();
      KeepDegree(joint, (std::string("r") + axisName).c_str(), rotation);
      KeepDegree(joint, (std::string("t") + axisName).c_str(), translation);
    }
  }
  KinematicsJoint::LIMIT_RANGE range;
  if (j->GetActualRotationRange(range) == S_OK) {
    Walk::Degree degree;
    KeepLimit(degree.lower, range.lower);
    KeepLimit(degree.upper, range.upper);
    KeepDegree(joint, "actual_rotation", degree);
  }
  // Cleared so that limits of the actual rotation cannot pass for those of the rack displacement.
  range = {};
  if (j->GetRackDisplacementRange(range) == S_OK) {
    Walk::Degree degree;
    KeepLimit(degree.lower, range.lower);
    KeepLimit(degree.upper, range.upper);
    KeepDegree(joint, "rack_displacement", degree);
  }
  double pitch = 0;
  if (j->GetScrewPitch(pitch) == S_OK) joint.pitch = pitch;
  return joint;
}

// Tries every code of the range on the node and keeps those that answer S_OK. A code missing from
// the map was not stated, which differs from a stated 0. Null properties give an empty map.
std::map<int, int> ReadProperties(KOVIExchangeValidationProperties* properties, void* node) {
  std::map<int, int> out;
  if (!properties) return out;
  for (int code = kFirstProperty; code <= kLastProperty; ++code) {
    int value = 0;
    if (properties->GetVPFromNode(node, static_cast<VP::NameProperty>(code), value) == S_OK) out[code] = value;
  }
  return out;
}

}  // namespace

size_t KOVHostKinematicsWalk::Record::JointCount() const {
  size_t n = 0;
  for (const Mechanism& m : mechanisms) n += m.joints.size();
  return n;
}

// The table cannot be replaced by one subtraction: 38 and 39 lie 38 above their type, 40 to 46 lie
// 37 above, and 48 to 51 lie 38 above again. Type 2 has no code, and code 47 has no type.
std::optional<int> KOVHostKinematicsWalk::CountedJointType(int property) {
  static const std::map<int, int> types = {{38, 0}, {39, 1}, {40, 3},  {41, 4},  {42, 5},  {43, 6}, {44, 7},
                                           {45, 8}, {46, 9}, {48, 10}, {49, 11}, {50, 12}, {51, 13}};
  auto it = types.find(property);
  if (it == types.end()) return std::nullopt;
  return it->second;
}

// Appends to the record, so several motions can be gathered in one. Animations, items and
// positions are numbered or listed in the interface's order, and what fails at one level leaves
// out only that part.
void KOVHostKinematicsWalk::WalkMotion(KOVIExchangeKinematicMotion* motion, Record& out) {
  if (!motion) return;
  KOVListValKOVIExchangeAnimation_var animations;
  if (FAILED(motion->GetAnimations(animations))) return;
  for (const auto& a : animations) {
    if (!a) continue;
    Animation animation;
    KOVUnicodeString id;
    if (a->GetAnimationIdentifier(id) == S_OK) animation.identifier = id.str();
    // Not tested: start, end and step keep their 0 unless the call writes them.
    a->GetTimeRange(animation.start, animation.end, animation.step);
    int items = 0;
    if (FAILED(a->GetNbItems(items))) items = 0;
    for (int i = 1; i <= items; ++i) {
      void* handle = nullptr;
      // Without a handle neither path nor positions can be asked, so the item is left out.
      if (a->GetItem(i, handle) != S_OK) continue;
      AnimatedItem item;
      KOVListValKOVUnicodeString path;
      // The result is kept beside the path, which tells an empty path from one that could not be
      // read; the positions are read either way.
      item.pathResult = a->GetItemPath(handle, path);
      item.path = Strings(path);
      int positions = 0;
      if (a->GetNbPositions(handle, positions) != S_OK) positions = 0;
      // With 250000 positions stated, 1 to 100000 are read and the rest left out.
      for (int k = 1; k <= positions && k <= kMaximumPositions; ++k) {
        Position p;
        if (a->GetPosition(handle, k, p.time, p.rotation.data(), p.position.data()) == S_OK)
          item.positions.push_back(p);
      }
      animation.items.push_back(std::move(item));
    }
    out.animations.push_back(std::move(animation));
  }
}

// Works in two passes: each mechanism is read and its stated counts compared with its joints, then
// each product's stated count of mechanisms is compared with the tally made on the way.
void KOVHostKinematicsWalk::WalkKinematics(KOVIExchangeKinematicsRepresentation* representation, Record& out) {
  if (!representation) return;
  std::vector<KOVIExchangeKinematicsMechanism_var> mechanisms;
  if (FAILED(representation->GetKinematicsMechanisms(mechanisms))) return;
  std::map<std::string, int> mechanismsOfProduct;
  for (const auto& m : mechanisms) {
    if (!m) continue;
    Mechanism mechanism;
    mechanism.source = "kinematics";
    KOVUnicodeString text;
    if (m->GetKinematicsMechanismUid(text) == S_OK) mechanism.uid = text.str();
    if (m->GetKinematicsMechanismName(text) == S_OK) mechanism.name = text.str();
    if (m->GetProductId(text) == S_OK) mechanism.product = text.str();
    std::vector<KOVUnicodeString> base;
    m->GetBaseLinkPath(base);
    mechanism.baseLink = Strings(base);
    std::vector<KOVIExchangeKinematicsJoint_var> joints;
    if (SUCCEEDED(m->GetKinematicsJoints(joints)))
      for (const auto& j : joints)
        if (j) mechanism.joints.push_back(ReadKinematicsJoint(j.get()));
    KOVIExchangeValidationProperties_var properties(m);
    // A null node asks for the properties of the mechanism itself.
    mechanism.validationProperties = ReadProperties(properties.get(), nullptr);
    for (const auto& [code, value] : mechanism.validationProperties) {
      const std::optional<int> type = CountedJointType(code);
      // Codes 33 to 37 stay in the mechanism's map but make no check here, since they count no
      // single joint type.
      if (!type) continue;
      int counted = 0;
      // A joint whose type was not read equals no type and is not counted. With a stated 2 for
      // code 39 and joints of types 1, 1 and 0, the count is 2 and the check agrees.
      for (const Joint& joint : mechanism.joints) counted += joint.kind == type ? 1 : 0;
      out.checks.push_back({mechanism.uid, code, value, counted});
    }
    // Must come before the move below, which empties the mechanism. Mechanisms without a product
    // id are tallied together under the empty string.
    ++mechanismsOfProduct[mechanism.product];
    out.mechanisms.push_back(std::move(mechanism));
  }
  // The product's own count of mechanisms, from the view the mechanisms belong to.
  KOVIExchangeValidationProperties_var properties(KOVIExchangeKinematicsRepresentation_var{representation});
  if (!properties) return;
  for (const auto& [product, count] : mechanismsOfProduct) {
    // Here the node is the address of the product's id, so the id needs a variable that outlives
    // the call.
    const KOVUnicodeString id(product);
    int value = 0;
    if (properties->GetVPFromNode(const_cast<KOVUnicodeString*>(&id), static_cast<VP::NameProperty>(kMechanismCount),
                                  value) == S_OK)
      out.checks.push_back({"product " + product, kMechanismCount, value, count});
  }
}

// The product key comes from the caller and is not asked of the mechanism. No validation
// properties are read and no checks made on this path.
void KOVHostKinematicsWalk::WalkProductMechanisms(const KOVListValKOVIExchangeRepresentation_var& mechanisms,
                                                  const std::string& product, Record& out) {
  for (const auto& rep : mechanisms) {
    // A representation that does not offer the mechanism interface converts to null and is
    // skipped.
    KOVIExchangeMechanism_var m(rep);
    if (!m) continue;
    Mechanism mechanism;
    mechanism.source = "product";
    mechanism.product = product;
    KOVUnicodeString text;
    if (m->GetMechanismUid(text) == S_OK) mechanism.uid = text.str();
    if (m->GetMechanismName(text) == S_OK) mechanism.name = text.str();
    KOVListValKOVUnicodeString base;
    m->GetBaseLink(base);
    mechanism.baseLink = Strings(base);
    KOVListValKOVIExchangeJoint_var joints;
    if (SUCCEEDED(m->GetMechanismJoints(joints)))
      for (const auto& j : joints)
        if (j) mechanism.joints.push_back(ReadJoint(j.get()));
    int related = 0;
    if (m->GetNbRelatedRepresentations(related) != S_OK) related = 0;
    for (int i = 1; i <= related; ++i) {
      KOVListValKOVUnicodeString list;
      m->GetRelatedRepresentation(i, list);
      // Added whatever the call answered, so that entry i - 1 stays the related representation
      // number i.
      mechanism.related.push_back(Strings(list));
    }
    out.mechanisms.push_back(std::move(mechanism));
  }
}
