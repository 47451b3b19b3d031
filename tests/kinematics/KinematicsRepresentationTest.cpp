// The kinematics representation: mechanisms, their joints' records and the kinematics validation properties.
#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "KOVIExchangeKinematicsRepresentation.h"
#include "KOVIExchangeValidationProperties.h"
#include "KOVStepXMLKinematicsJoint.h"
#include "KOVStepXMLKinematicsRepresentation.h"
#include "KinematicsSupport.h"

namespace {
using kintest::KinematicsTest;
using namespace KinematicsJoint;
using VP = KOVIExchangeValidationProperties;

// Put into outputs before a call: finding it afterwards means that the call did not write there,
// which a 0 could not show.
constexpr double kUnset = -12345.0;

// An opened file with what the tests ask of it; mechanisms stays empty if the representation is
// not found.
struct Opened {
  KOVIExchangeInputDocument_var document;
  KOVIExchangeKinematicsRepresentation_var representation;
  std::vector<KOVIExchangeKinematicsMechanism_var> mechanisms;
};

// Passing 0 for properties opens the file without validation properties, and asking for one then
// gives E_NOTIMPL. Callers assert the number of mechanisms before they index them.
Opened OpenKinematics(const std::string& file, int properties = 1) {
  Opened out;
  out.document = kintest::Open(file, KinematicsRequested, properties);
  out.representation =
      kintest::Representation<KOVIExchangeKinematicsRepresentation>(out.document, "KinematicsRepresentation");
  if (out.representation) {
    EXPECT_EQ(out.representation->GetKinematicsMechanisms(out.mechanisms), S_OK);
  }
  return out;
}

// Indexes the joints by name. Joints of the same name would overwrite one another, so a check of
// the map's size also shows that the names differ. Looking up a name with [] adds an empty handle
// if it is absent, so the names used in the tests must match the fixture's exactly.
std::map<std::string, KOVIExchangeKinematicsJoint_var> Joints(const KOVIExchangeKinematicsMechanism_var& mechanism) {
  std::map<std::string, KOVIExchangeKinematicsJoint_var> out;
  std::vector<KOVIExchangeKinematicsJoint_var> joints;
  EXPECT_EQ(mechanism->GetKinematicsJoints(joints), S_OK);
  for (const auto& joint : joints) {
    KOVUnicodeString name;
    EXPECT_EQ(joint->GetJointName(name), S_OK);
    out[name.str()] = joint;
  }
  return out;
}

LIMIT Preset() { return LIMIT{false, kUnset}; }

// Limits start as not set with the sentinel as value, and actuations start at -1. A 0 found
// afterwards was therefore written by the call, as the answer for a direction that is not
// actuated.
JOINT_DOF_AND_ACTUATIONS PresetDof() {
  JOINT_DOF_AND_ACTUATIONS record;
  for (AXIS_DOF* axis : {&record.x, &record.y, &record.z}) {
    axis->translationLower = axis->translationUpper = axis->rotationLower = axis->rotationUpper = Preset();
    axis->translationActuation = axis->rotationActuation = -1;
  }
  return record;
}

// Compares the value exactly and also where the limit is not set: the sentinel there proves that
// the call left it alone.
void ExpectLimit(const LIMIT& limit, bool isSet, double value, const std::string& what) {
  EXPECT_EQ(limit.isSet, isSet) << what;
  EXPECT_EQ(limit.value, value) << what;
}

TEST_F(KinematicsTest, FourBarLinkageAsKinematics) {
  Opened k = OpenKinematics("four-bar-linkage.stpx");
  ASSERT_TRUE(k.representation);
  KOVIExchangeRepresentation_var rep(k.representation);
  KOVUnicodeString type;
  EXPECT_EQ(rep->GetRepresentationType(type), S_OK);
  EXPECT_EQ(type.str(), "KinematicsRepresentation");
  ASSERT_EQ(k.mechanisms.size(), 1u);
  // A caller passing the representation's own answer gets it unchanged.
  EXPECT_EQ(k.representation->GetKinematicsMechanisms(k.mechanisms), S_OK);
  EXPECT_EQ(k.mechanisms.size(), 1u);
  const KOVIExchangeKinematicsMechanism_var& mechanism = k.mechanisms[0];
  KOVUnicodeString uid, name, product;
  EXPECT_EQ(mechanism->GetKinematicsMechanismUid(uid), S_OK);
  EXPECT_EQ(mechanism->GetKinematicsMechanismName(name), S_OK);
  EXPECT_EQ(mechanism->GetProductId(product), S_OK);
  EXPECT_EQ(uid.str(), "mech_4bar");
  EXPECT_EQ(name.str(), "Four-bar");
  EXPECT_EQ(product.GetLengthInByte(), 8u);
  // The entry put in beforehand shows that GetProductIds appends to the caller's list and does not
  // replace it.
  std::vector<KOVUnicodeString> ids{"before"}, base;
  EXPECT_EQ(mechanism->GetProductIds(ids), S_OK);
  EXPECT_EQ(ids, (std::vector<KOVUnicodeString>{"before", product}));
  EXPECT_EQ(mechanism->GetBaseLinkPath(base), S_OK);
  ASSERT_EQ(base.size(), 1u);
  std::vector<KOVIExchangeKinematicsMechanism_var> assembled;
  EXPECT_EQ(mechanism->GetAssembledMechanismsList(assembled), E_NOTIMPL);

  auto joints = Joints(mechanism);
  ASSERT_EQ(joints.size(), 4u);
  int jointType = -1;
  EXPECT_EQ(joints["ground-crank"]->GetKinematicsJointType(jointType), S_OK);
  EXPECT_EQ(jointType, 5);

  // One record for each of the joint's two links. The first link of this joint is the mechanism's
  // base, so its path equals the base link's, while the second names another occurrence.
  JOINT_OCCURRENCE_AND_AXIS records[2];
  EXPECT_EQ(joints["ground-crank"]->GetOccurrencesAndAxes(records), S_OK);
  EXPECT_EQ(records[0].occurrencePath, base);
  ASSERT_EQ(records[1].occurrencePath.size(), 1u);
  EXPECT_NE(records[1].occurrencePath, base);
  EXPECT_EQ(records[0].axis[2], 1);
  EXPECT_EQ(records[0].refDirection[0], 1);
  // A frame without a reference direction is written as far as it goes, and the answer is a failure.
  JOINT_OCCURRENCE_AND_AXIS partial[2];
  partial[0].refDirection[1] = kUnset;
  // The failure concerns the first record's frame, yet its position is written and so is the path
  // of the second record. A caller must not take a failed answer for an untouched one.
  EXPECT_TRUE(FAILED(joints["crank-coupler"]->GetOccurrencesAndAxes(partial)));
  EXPECT_EQ(partial[0].position[0], 40);
  EXPECT_EQ(partial[0].refDirection[1], kUnset);
  EXPECT_EQ(partial[1].occurrencePath.size(), 1u);

  JOINT_DOF_AND_ACTUATIONS dof = PresetDof();
  // Limits the file does not give keep their presets, while the actuations of directions that are
  // not driven are set to 0. The two kinds of absence are thus reported differently.
  EXPECT_EQ(joints["ground-crank"]->GetDofAndActuations(dof), S_OK);
  ExpectLimit(dof.z.rotationLower, true, -3.14159, "z rotation lower");
  ExpectLimit(dof.z.rotationUpper, true, 3.14159, "z rotation upper");
  ExpectLimit(dof.x.rotationLower, false, kUnset, "x rotation lower");
  ExpectLimit(dof.z.translationLower, false, kUnset, "z translation lower");
  EXPECT_EQ(dof.actuationName.str(), "motor");
  EXPECT_EQ(dof.z.rotationActuation, 3);
  EXPECT_EQ(dof.x.rotationActuation, 0);
  EXPECT_EQ(dof.z.translationActuation, 0);

  // A range may be open at one end: the lower limit is set here and the upper keeps both its flag
  // and its value.
  LIMIT_RANGE range{Preset(), Preset()};
  EXPECT_EQ(joints["coupler-rocker"]->GetActualRotationRange(range), S_OK);
  ExpectLimit(range.lower, true, -0.5, "range lower");
  ExpectLimit(range.upper, false, kUnset, "range upper");
  double pitch = kUnset;
  // S_FALSE counts as success for the SUCCEEDED macro though no pitch was written. Callers have to
  // compare with S_OK before they use the number.
  EXPECT_EQ(joints["ground-crank"]->GetScrewPitch(pitch), S_FALSE);
  EXPECT_EQ(pitch, kUnset);
  EXPECT_EQ(joints["ground-crank"]->GetKinematicsJointSlot6(), E_NOTIMPL);
}

TEST_F(KinematicsTest, ActuatedDirectionsAndRackDisplacements) {
  Opened slider = OpenKinematics("slider-crank.stpx");
  ASSERT_EQ(slider.mechanisms.size(), 1u);
  auto joints = Joints(slider.mechanisms[0]);
  JOINT_DOF_AND_ACTUATIONS slide = PresetDof();
  EXPECT_EQ(joints["slide"]->GetDofAndActuations(slide), S_OK);
  // The second direction along Z replaces the first; a direction along no known axis is skipped.
  EXPECT_EQ(slide.z.translationActuation, 2);
  // The name belongs to the one actuated direction; the joint's own actuationName stays empty
  // here, unlike the "motor" of the four-bar linkage.
  EXPECT_EQ(slide.z.translationActuationName.str(), "pull");
  EXPECT_EQ(slide.actuationName.str(), "");
  ExpectLimit(slide.z.translationUpper, true, 150, "slide upper");
  ExpectLimit(slide.y.translationLower, true, -2, "slide y lower");
  JOINT_DOF_AND_ACTUATIONS crank = PresetDof();
  joints["crank"]->GetDofAndActuations(crank);
  EXPECT_EQ(crank.z.rotationActuation, 3);
  // Here too the name is found on the axis, this time on its rotation.
  EXPECT_EQ(crank.z.rotationActuationName.str(), "drive");
  // The crank's links lie one level below the rig's occurrence of the slider-crank: paths of one occurrence.
  JOINT_OCCURRENCE_AND_AXIS records[2];
  EXPECT_EQ(joints["crank"]->GetOccurrencesAndAxes(records), S_OK);

  Opened gears = OpenKinematics("gear-and-rack.stpx");
  ASSERT_EQ(gears.mechanisms.size(), 1u);
  auto train = Joints(gears.mechanisms[0]);
  JOINT_DOF_AND_ACTUATIONS rack = PresetDof();
  train["rack and pinion"]->GetDofAndActuations(rack);
  // The rack's displacement stands for translation along Z.
  ExpectLimit(rack.z.translationLower, true, -50, "rack lower");
  ExpectLimit(rack.z.translationUpper, true, 50, "rack upper");
  EXPECT_EQ(rack.z.translationActuation, 3);
  LIMIT_RANGE range{Preset(), Preset()};
  // The same displacement can be asked for directly: 50 is the upper limit here as it is for the
  // translation along Z above.
  EXPECT_EQ(train["rack and pinion"]->GetRackDisplacementRange(range), S_OK);
  ExpectLimit(range.upper, true, 50, "rack range upper");

  Opened screw = OpenKinematics("screw-pair.stpx");
  ASSERT_EQ(screw.mechanisms.size(), 1u);
  auto lead = Joints(screw.mechanisms[0]);
  double pitch = 0;
  EXPECT_EQ(lead["thread"]->GetScrewPitch(pitch), S_OK);
  EXPECT_EQ(pitch, 1.5);
  JOINT_DOF_AND_ACTUATIONS thread = PresetDof();
  lead["thread"]->GetDofAndActuations(thread);
  // "15mm" reads as 15, not set.
  ExpectLimit(thread.z.translationUpper, false, 15, "thread upper");
  // The limit with trailing text does not spoil its neighbour: the rotation's plain number is read
  // as set.
  ExpectLimit(thread.z.rotationUpper, true, 62.83, "thread rotation upper");
}

TEST_F(KinematicsTest, EveryPairKindAsAJointType) {
  Opened all = OpenKinematics("all-pair-kinds.stpx");
  ASSERT_EQ(all.mechanisms.size(), 1u);
  std::vector<KOVIExchangeKinematicsJoint_var> joints;
  EXPECT_EQ(all.mechanisms[0]->GetKinematicsJoints(joints), S_OK);
  ASSERT_EQ(joints.size(), 22u);
  // The types expected of the first 20 joints, in file order; 2 and 20 do not occur. The last two
  // joints are of kinds without a type: the call fails and leaves the caller's -1 in place.
  const int types[] = {0, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 21};
  for (size_t i = 0; i < joints.size(); ++i) {
    int type = -1;
    const HRESULT hr = joints[i]->GetKinematicsJointType(type);
    if (i < 20) {
      EXPECT_EQ(hr, S_OK) << i;
      EXPECT_EQ(type, types[i]) << i;
    } else {
      EXPECT_EQ(hr, E_FAIL) << i;
      EXPECT_EQ(type, -1) << i;
    }
  }
  JOINT_DOF_AND_ACTUATIONS cylindrical = PresetDof();
  joints[0]->GetDofAndActuations(cylindrical);
  EXPECT_EQ(cylindrical.z.rotationActuation, 3);
  EXPECT_EQ(cylindrical.x.translationActuation, 2);
  EXPECT_EQ(cylindrical.y.translationActuation, 0);
  // Text after the number leaves the limit not set but still stores the number, the rule ReadLimit
  // is tested for further down.
  ExpectLimit(cylindrical.x.translationLower, false, 10, "10mm");
  // A base link that names no occurrence; links and frames the pair does not have.
  std::vector<KOVUnicodeString> base;
  EXPECT_EQ(all.mechanisms[0]->GetBaseLinkPath(base), E_FAIL);
  JOINT_OCCURRENCE_AND_AXIS records[2];
  // The macro takes any failure code, so the test does not fix which one is returned when links or
  // frames are absent.
  EXPECT_TRUE(FAILED(joints[0]->GetOccurrencesAndAxes(records)));
}

TEST_F(KinematicsTest, ValidationPropertiesOfMechanismsAndProducts) {
  Opened k = OpenKinematics("four-bar-linkage.stpx");
  ASSERT_EQ(k.mechanisms.size(), 1u);
  // Asks the mechanism for its second interface; the handle is empty if it has none, which the
  // assertion below catches.
  KOVIExchangeValidationProperties_var mechanism(k.mechanisms[0]);
  KOVIExchangeValidationProperties_var representation(k.representation);
  ASSERT_TRUE(mechanism);
  ASSERT_TRUE(representation);
  KOVUnicodeString product;
  k.mechanisms[0]->GetProductId(product);
  const KOVUnicodeString stranger("no such product");
  // One question with its expected answer. The object is a borrowed pointer, so the handles above
  // must outlive the table.
  struct Case {
    KOVIExchangeValidationProperties* object;
    const KOVUnicodeString* node;
    int property;
    HRESULT result;
    int value;
  };
  // A mechanism answers for itself and takes no node, while the representation needs the id of a
  // product it knows. A property without a value gives S_FALSE and writes 0; an unknown or absent
  // product gives E_INVALIDARG and leaves the -1.
  const Case cases[] = {
      {mechanism.get(), nullptr, 42, S_OK, 4},
      {mechanism.get(), nullptr, 41, S_OK, 0},
      {mechanism.get(), nullptr, 43, S_FALSE, 0},
      {representation.get(), &product, 33, S_OK, 1},
      {representation.get(), &product, 42, S_OK, 4},  // from the cache the first question filled
      {representation.get(), &product, 51, S_FALSE, 0},
      {representation.get(), &stranger, 33, E_INVALIDARG, -1},
      {representation.get(), nullptr, 33, E_INVALIDARG, -1},
  };
  for (const Case& c : cases) {
    int value = -1;
    // The parameter is not const, hence the cast. One of the strings is a const object, so the
    // call must not write through the pointer.
    EXPECT_EQ(c.object->GetVPFromNode(const_cast<KOVUnicodeString*>(c.node), static_cast<VP::NameProperty>(c.property),
                                      value),
              c.result)
        << c.property;
    EXPECT_EQ(value, c.value) << c.property;
  }

  // The first document was opened with properties on; the reset keeps that option from reaching
  // the second one.
  kintest::ResetOptions();
  Opened off = OpenKinematics("four-bar-linkage.stpx", 0);
  ASSERT_EQ(off.mechanisms.size(), 1u);
  KOVIExchangeValidationProperties_var quiet(off.mechanisms[0]);
  KOVIExchangeValidationProperties_var quietRepresentation(off.representation);
  int value = -1;
  EXPECT_EQ(quiet->GetVPFromNode(nullptr, static_cast<VP::NameProperty>(42), value), E_NOTIMPL);
  EXPECT_EQ(quietRepresentation->GetVPFromNode(nullptr, static_cast<VP::NameProperty>(33), value), E_NOTIMPL);
  // Neither of the two calls may touch the value when properties are off, so one check after both
  // is enough.
  EXPECT_EQ(value, -1);
}

TEST(KinematicsRepresentationInitTest, ListsAndReaders) {
  KOVVar<KOVStepXMLKinematicsRepresentation> rep;
  rep.Attach(new KOVStepXMLKinematicsRepresentation());
  // A null argument is refused, whereas an empty list of nodes is valid and leads to a
  // representation without mechanisms.
  EXPECT_EQ(rep->Init(nullptr), E_INVALIDARG);
  const std::vector<KOVStepXMLNode*> empty;
  EXPECT_EQ(rep->InitRepresentation(const_cast<std::vector<KOVStepXMLNode*>*>(&empty)), S_OK);
  std::vector<KOVIExchangeKinematicsMechanism_var> mechanisms;
  EXPECT_EQ(rep->GetKinematicsMechanisms(mechanisms), S_OK);
  EXPECT_TRUE(mechanisms.empty());

  struct LimitCase {
    const char* text;
    bool isSet;
    double value;
  };
  // A limit is set when the whole text is a number. With "10mm" the leading 10 is stored and the
  // flag stays false, "abc" stores 0, and an empty text leaves the value as it was.
  for (const LimitCase& c : {LimitCase{"-0.5", true, -0.5}, LimitCase{"10mm", false, 10}, LimitCase{"abc", false, 0},
                             LimitCase{"", false, kUnset}, LimitCase{"1e3", true, 1000}}) {
    LIMIT limit = Preset();
    KOVStepXMLKinematicsJoint::ReadLimit(c.text, limit);
    EXPECT_EQ(limit.isSet, c.isSet) << c.text;
    EXPECT_EQ(limit.value, c.value) << c.text;
  }
  struct TripleCase {
    const char* text;
    HRESULT result;
    double xyz[3];
  };
  // The text has to split into three parts before anything is written, so "1 2" leaves all three
  // numbers alone. Repeated blanks count as one separator. A part that is no number is skipped: "1
  // x 3" succeeds with the middle value untouched, where ReadLimit would have stored 0.
  for (const TripleCase& c :
       {TripleCase{"1 2 3", S_OK, {1, 2, 3}}, TripleCase{"1  x 3", S_OK, {1, kUnset, 3}},
        TripleCase{"1 2", E_FAIL, {kUnset, kUnset, kUnset}}, TripleCase{"", E_FAIL, {kUnset, kUnset, kUnset}}}) {
    // Fresh sentinels for each text, so that a number from the previous case cannot stand in for
    // one that was not written.
    double xyz[3] = {kUnset, kUnset, kUnset};
    EXPECT_EQ(KOVStepXMLKinematicsJoint::ReadTriple(c.text, xyz), c.result) << c.text;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(xyz[i], c.xyz[i]) << c.text << " " << i;
  }
}

}  // namespace
