// Mechanisms through their products: the mechanism reader, its base link, related representations and joints.
#include <cfloat>
#include <filesystem>
#include <fstream>
#include <map>
#include <vector>

#include "KOVIExchangeMechanism.h"
#include "KOVIExchangeProductRepresentation.h"
#include "KOVIExchangeProductTmp.h"
#include "KOVStepXMLMechanism.h"
#include "KinematicsSupport.h"
#include "TestSupport.h"

namespace {
using kintest::KinematicsTest;
using Texts = std::vector<std::string>;

// Opens fixtures under the kinematic option and checks what their mechanisms and joints answer
// against values written into the tests. Control runs from the document to its product structure,
// down the instances to each product's mechanisms, and from the one expected mechanism to its
// joints, kept in a map by uid. The document has to outlive the mechanisms and joints taken from
// it. Output arguments often start with a filler, so a check can tell an argument that was
// overwritten from one the call left alone.
Texts Strings(const KOVListValKOVUnicodeString& list) {
  Texts out;
  for (const auto& s : list) out.push_back(s.str());
  return out;
}

// The mechanisms of every product reached from the roots, by product name.
std::map<std::string, KOVListValKOVIExchangeRepresentation_var> Mechanisms(const KOVIExchangeInputDocument_var& doc) {
  // The list grows while it is walked: children are appended behind the current product and Size()
  // is read again on each pass. A product placed twice is visited twice, and since no visited set
  // is kept, the walk relies on a structure without cycles.
  std::map<std::string, KOVListValKOVIExchangeRepresentation_var> out;
  auto structure = kintest::Representation<KOVIExchangeProductRepresentation>(doc, "ProductStructureRepresentation");
  if (!structure) return out;
  KOVListValKOVIExchangeProduct_var pending;
  structure->GetRootProducts(pending);
  for (int i = 1; i <= pending.Size(); ++i) {
    KOVIExchangeProduct_var product = pending[i];
    KOVUnicodeString name, version, productName, description, externalName;
    KOVIExchangeProduct::SourceTypes source;
    product->GetProductAttributes(name, version, productName, description, externalName, source);
    KOVIExchangeProductTmp_var tmp(product);
    EXPECT_TRUE(tmp);
    if (tmp) {
      // Indexing by name makes an entry even for a product without mechanisms, which lets
      // OnlyMechanism see that the others are empty. Products of equal name share one list.
      EXPECT_EQ(tmp->GetMechanismRepresentations(out[name.str()]), S_OK);
    }
    KOVListValKOVIExchangeProductInstance_var instances;
    product->GetInstanceList(instances);
    for (const auto& instance : instances) {
      KOVIExchangeProduct_var child;
      if (instance && instance->GetReferenceProduct(child) == S_OK) pending.Append(child);
    }
  }
  return out;
}

// Gives null unless the named product holds exactly one mechanism, so callers assert the result
// before using it. A mechanism on any other product is reported as a failure but does not stop the
// search.
KOVIExchangeMechanism_var OnlyMechanism(const KOVIExchangeInputDocument_var& doc, const std::string& product) {
  auto all = Mechanisms(doc);
  for (const auto& [name, list] : all)
    if (name != product) {
      EXPECT_EQ(list.Size(), 0) << name;
    }
  // An unknown product name gets a new empty list here and so ends as null too. The lists count
  // from 1.
  if (all[product].Size() != 1) return nullptr;
  KOVUnicodeString type;
  EXPECT_EQ(all[product][1]->GetRepresentationType(type), S_OK);
  EXPECT_EQ(type.str(), "VURN_MECHANISM_REPRESENTATION");
  return KOVIExchangeMechanism_var(all[product][1]);
}

// Lookups in the returned map use operator[], which adds a null joint for an unknown uid, so tests
// must ask only for uids the fixture holds. Two joints with one uid would collapse into one entry;
// the size check in the four-bar test would show that.
std::map<std::string, KOVIExchangeJoint_var> Joints(const KOVIExchangeMechanism_var& mechanism) {
  std::map<std::string, KOVIExchangeJoint_var> out;
  KOVListValKOVIExchangeJoint_var joints;
  EXPECT_EQ(mechanism->GetMechanismJoints(joints), S_OK);
  for (const auto& joint : joints) {
    KOVUnicodeString uid;
    EXPECT_EQ(joint->GetJointUid(uid), S_OK);
    out[uid.str()] = joint;
  }
  return out;
}

TEST_F(KinematicsTest, FourBarLinkageThroughItsProduct) {
  auto doc = kintest::Open("four-bar-linkage.stpx", KinematicMechanismRequested);
  ASSERT_TRUE(doc);
  // Mechanisms come with the products; the document lists no kinematic representation of its own.
  EXPECT_FALSE(kintest::Representation<KOVIExchangeRepresentation>(doc, "KinematicsRepresentation"));
  auto mechanism = OnlyMechanism(doc, "Four-bar linkage");
  ASSERT_TRUE(mechanism);
  KOVUnicodeString uid, name;
  EXPECT_EQ(mechanism->GetMechanismUid(uid), S_OK);
  EXPECT_EQ(mechanism->GetMechanismName(name), S_OK);
  EXPECT_EQ(uid.str(), "mech_4bar");
  EXPECT_EQ(name.str(), "Four-bar");
  // The filler entry must be gone afterwards: a size of 2 holds only if the call empties the list
  // before adding the path.
  KOVListValKOVUnicodeString base{"left over"};
  EXPECT_EQ(mechanism->GetBaseLink(base), S_OK);
  ASSERT_EQ(base.Size(), 2);
  EXPECT_EQ(base[2].str(), "GROUND");

  auto joints = Joints(mechanism);
  ASSERT_EQ(joints.size(), 4u);
  // All four joints share kind 4, the code that the pair kind table gives to revolute_pair.
  for (const auto& [uid2, joint] : joints) {
    int kind = -1;
    EXPECT_EQ(joint->GetJointKind(kind), S_OK);
    EXPECT_EQ(kind, 4) << uid2;
  }
  struct LinkCase {
    const char* joint;
    int link;
    const char* part;
  };
  // Both links of j_gc are asked, then the second link of the other joints. The second entry of an
  // occurrence path names the part, and j_rg leads back to GROUND, which closes the loop.
  for (const LinkCase& c : {LinkCase{"j_gc", 1, "GROUND"}, LinkCase{"j_gc", 2, "CRANK"}, LinkCase{"j_ck", 2, "COUPLER"},
                            LinkCase{"j_kr", 2, "ROCKER"}, LinkCase{"j_rg", 2, "GROUND"}}) {
    KOVListValKOVUnicodeString occurrence{"left over"};
    EXPECT_EQ(joints[c.joint]->GetLinkOccurrence(c.link, occurrence), S_OK) << c.joint;
    ASSERT_EQ(occurrence.Size(), 2) << c.joint;
    EXPECT_EQ(occurrence[2].str(), c.part) << c.joint;
  }
  // The base link and the first link of the first joint are the same occurrence.
  KOVListValKOVUnicodeString first;
  joints["j_gc"]->GetLinkOccurrence(1, first);
  EXPECT_EQ(first[1], base[1]);
  // A pair has links 1 and 2. Asking for a third fails before the list is touched, unlike the
  // successful calls above, which replace its content.
  KOVListValKOVUnicodeString none{"kept"};
  EXPECT_EQ(joints["j_gc"]->GetLinkOccurrence(3, none), E_FAIL);
  EXPECT_EQ(Strings(none), Texts{"kept"});

  // Limits: one side given leaves the other at the extreme finite value; none given answers E_FAIL.
  struct LimitCase {
    const char* joint;
    // A pointer to member lets one loop run the actual limits and the Z limits through the same
    // checks.
    HRESULT (KOVIExchangeJoint::*get)(double&, double&);
    HRESULT result;
    double lower, upper;
  };
  const LimitCase limits[] = {
      {"j_gc", &KOVIExchangeJoint::GetActualRotationLimits, S_OK, -3.14159, 3.14159},
      {"j_kr", &KOVIExchangeJoint::GetActualRotationLimits, S_OK, -0.5, DBL_MAX},
      {"j_ck", &KOVIExchangeJoint::GetActualRotationLimits, E_FAIL, -DBL_MAX, DBL_MAX},
      {"j_rg", &KOVIExchangeJoint::GetRotationZLimits, S_OK, -1.2, 1.2},
      {"j_gc", &KOVIExchangeJoint::GetRotationZLimits, E_FAIL, -DBL_MAX, DBL_MAX},
  };
  for (const LimitCase& c : limits) {
    // Starting at 0 shows that the extremes are written even on failure: j_ck answers E_FAIL, yet
    // the bounds become -DBL_MAX and DBL_MAX.
    double lower = 0, upper = 0;
    EXPECT_EQ(((*joints[c.joint]).*c.get)(lower, upper), c.result) << c.joint;
    EXPECT_EQ(lower, c.lower) << c.joint;
    EXPECT_EQ(upper, c.upper) << c.joint;
  }
  // Limits about an axis that this kind of joint does not have behave differently from absent
  // limits: the call fails and the lower bound keeps its 7.
  double lower = 7, upper = 7;
  EXPECT_EQ(joints["j_gc"]->GetRotationXLimits(lower, upper), E_FAIL);
  EXPECT_EQ(joints["j_gc"]->GetTranslationXLimits(lower, upper), E_FAIL);
  EXPECT_EQ(lower, 7);

  EXPECT_EQ(joints["j_gc"]->GetRotationZActuation(), 3);
  EXPECT_EQ(joints["j_gc"]->GetRotationXActuation(), 0);
  EXPECT_EQ(joints["j_gc"]->GetTranslationZActuation(), 0);
  EXPECT_EQ(joints["j_ck"]->GetRotationZActuation(), 0);

  // Frames: a missing reference direction is made across the axis.
  struct FrameCase {
    const char* joint;
    int frame;
    double position[3], axis[3], ref[3];
  };
  // In the last three rows the reference equals the axis crossed with unit X: (0,0,1) gives
  // (0,1,0), and (0,1,0) gives (0,0,-1). The first row has (1,0,0), which that product could not
  // yield.
  const FrameCase frames[] = {
      {"j_gc", 1, {0, 0, 0}, {0, 0, 1}, {1, 0, 0}},
      {"j_ck", 1, {40, 0, 0}, {0, 0, 1}, {0, 1, 0}},
      {"j_kr", 1, {120, 0, 0}, {0, 1, 0}, {0, 0, -1}},
      {"j_kr", 2, {0, 80, 0}, {0, 0, 1}, {0, 1, 0}},
  };
  for (const FrameCase& c : frames) {
    // No expected component is 9, so a component the call forgets to write fails its comparison.
    double p[3] = {9, 9, 9}, a[3] = {9, 9, 9}, r[3] = {9, 9, 9};
    EXPECT_EQ(joints[c.joint]->GetPairFrame(c.frame, p, a, r), S_OK) << c.joint;
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(p[i], c.position[i]) << c.joint << " " << i;
      EXPECT_EQ(a[i], c.axis[i]) << c.joint << " " << i;
      EXPECT_EQ(r[i], c.ref[i]) << c.joint << " " << i;
    }
  }
  double p[3], a[3], r[3];
  // Frames count from 1, so 0 is refused.
  EXPECT_EQ(joints["j_gc"]->GetPairFrame(0, p, a, r), E_FAIL);
  // One variable serves both getters; finding 5 at the end shows that neither wrote to it when the
  // joint had no such parameter.
  double value = 5;
  EXPECT_EQ(joints["j_gc"]->GetGearRatio(value), E_FAIL);
  EXPECT_EQ(joints["j_gc"]->GetPitch(value), E_FAIL);
  EXPECT_EQ(value, 5);
  std::uint8_t isCurve = 9;
  KOVRawCollint ids;
  EXPECT_EQ(joints["j_gc"]->GetCurveOrSurface(1, isCurve, ids), E_FAIL);

  int count = -1;
  // Having no related representations is a success with count 0; only asking for one of them by
  // index fails.
  EXPECT_EQ(mechanism->GetNbRelatedRepresentations(count), S_OK);
  EXPECT_EQ(count, 0);
  KOVListValKOVUnicodeString related;
  EXPECT_EQ(mechanism->GetRelatedRepresentation(1, related), E_FAIL);
}

TEST_F(KinematicsTest, GearsScrewsAndCurvePairsGiveTheirParameters) {
  // Mechanisms read their document's tree: the documents stay open while they are asked.
  auto gearDoc = kintest::Open("gear-and-rack.stpx", KinematicMechanismRequested);
  auto gears = OnlyMechanism(gearDoc, "Gear train");
  ASSERT_TRUE(gears);
  auto joints = Joints(gears);
  int kind = -1;
  joints["j_mesh"]->GetJointKind(kind);
  EXPECT_EQ(kind, 9);
  double ratio = 0, radius = 0, lower = 0, upper = 0;
  EXPECT_EQ(joints["j_mesh"]->GetGearRatio(ratio), S_OK);
  EXPECT_EQ(ratio, 2.5);
  EXPECT_EQ(joints["j_mesh"]->GetRadius(radius), S_OK);
  EXPECT_EQ(radius, 20);
  joints["j_rack"]->GetJointKind(kind);
  EXPECT_EQ(kind, 11);
  EXPECT_EQ(joints["j_rack"]->GetRackDisplacementLimits(lower, upper), S_OK);
  EXPECT_EQ(lower, -50);
  EXPECT_EQ(upper, 50);
  EXPECT_EQ(joints["j_rack"]->GetTranslationZActuation(), 3);
  EXPECT_EQ(joints["j_guide"]->GetTranslationZLimits(lower, upper), S_OK);
  EXPECT_EQ(upper, 50);
  EXPECT_EQ(joints["j_b1"]->GetRotationZActuation(), 1);

  auto screwDoc = kintest::Open("screw-pair.stpx", KinematicMechanismRequested);
  auto screw = OnlyMechanism(screwDoc, "Lead screw");
  ASSERT_TRUE(screw);
  // The map is a temporary that ends with this statement; the copied variable holds the joint from
  // then on.
  auto thread = Joints(screw)["j_screw"];
  ASSERT_TRUE(thread);
  double pitch = 0;
  EXPECT_EQ(thread->GetPitch(pitch), S_OK);
  EXPECT_EQ(pitch, 1.5);
  // "15mm" is no number: the upper bound stays the extreme value.
  EXPECT_EQ(thread->GetTranslationZLimits(lower, upper), S_OK);
  EXPECT_EQ(lower, 0);
  EXPECT_EQ(upper, DBL_MAX);

  auto allDoc = kintest::Open("all-pair-kinds.stpx", KinematicMechanismRequested);
  auto all = OnlyMechanism(allDoc, "All pairs");
  ASSERT_TRUE(all);
  // A mechanism whose base link names no occurrence.
  KOVListValKOVUnicodeString base;
  EXPECT_EQ(all->GetBaseLink(base), E_FAIL);
  EXPECT_EQ(base.Size(), 0);
  auto pairs = Joints(all);
  struct CurveCase {
    const char* joint;
    int element;
    HRESULT result;
    int isCurve;
    std::vector<int> ids;
  };
  // Success sets the flag to 1 for a curve and 0 for a surface. Failure leaves it at 9, but the
  // ids may already be filled: pk19 fails and still returns 22.
  const CurveCase curves[] = {
      {"pk15", 2, S_OK, 0, {7}},  // point on surface: its one element answers as the second
      {"pk15", 1, E_FAIL, 9, {}},   {"pk16", 2, S_OK, 1, {8, 9}},
      {"pk18", 1, S_OK, 1, {11}},   {"pk18", 2, S_OK, 1, {12, 15}},  // a token that is no number is skipped
      {"pk19", 2, E_FAIL, 9, {22}},                                  // neither a curve nor a surface
      {"pk17", 1, E_FAIL, 9, {}},                                    // planar curve pair: no element is read
  };
  for (const CurveCase& c : curves) {
    std::uint8_t isCurve = 9;
    // Made anew for each row, so ids from an earlier pair cannot pass for those of the next one.
    KOVRawCollint ids;
    EXPECT_EQ(pairs[c.joint]->GetCurveOrSurface(c.element, isCurve, ids), c.result) << c.joint << c.element;
    EXPECT_EQ(isCurve, c.isCurve) << c.joint << c.element;
    EXPECT_EQ(std::vector<int>(ids.begin(), ids.end()), c.ids) << c.joint << c.element;
  }
  int homokinetic = -1;
  // 21 is also the code for kind names the table does not know, so such a pair still answers S_OK
  // rather than failing.
  EXPECT_EQ(pairs["pk21"]->GetJointKind(homokinetic), S_OK);
  EXPECT_EQ(homokinetic, 21);
}

TEST_F(KinematicsTest, RelatedRepresentationsNameTheirOccurrences) {
  auto doc = kintest::Open("slider-crank.stpx", KinematicMechanismRequested);
  auto mechanism = OnlyMechanism(doc, "Slider-crank");
  ASSERT_TRUE(mechanism);
  int count = 0;
  EXPECT_EQ(mechanism->GetNbRelatedRepresentations(count), S_OK);
  EXPECT_EQ(count, 2);
  KOVListValKOVUnicodeString rod;
  EXPECT_EQ(mechanism->GetRelatedRepresentation(1, rod), S_OK);
  // The entries are the uid of the representation, the upper occurrence and the occurrence itself.
  ASSERT_EQ(rod.Size(), 3);
  EXPECT_EQ(rod[1].str(), "rep_rod");
  // The upper occurrence first, the occurrence the context names last.
  KOVListValKOVUnicodeString base;
  mechanism->GetBaseLink(base);
  auto joints = Joints(mechanism);
  KOVListValKOVUnicodeString rodLink;
  // The second link of j_pin is the rod, reached here by another route. Its path starts with the
  // same occurrence that ends the related path, which ties the two answers together.
  joints["j_pin"]->GetLinkOccurrence(2, rodLink);
  EXPECT_EQ(rod[3], rodLink[1]);
  EXPECT_NE(rod[2], rod[3]);
  // A context of another kind: the related uid, then nothing, and a failure.
  KOVListValKOVUnicodeString frame;
  EXPECT_EQ(mechanism->GetRelatedRepresentation(2, frame), E_FAIL);
  // This failure comes after the uid was stored, so the list holds a partial answer. Callers must
  // go by the result code and not by the size.
  EXPECT_EQ(Strings(frame), Texts{"rep_frame"});
  // These are the neighbours of the valid range 1 to 2. A bad index is refused before the list is
  // cleared, so the filler survives.
  for (int index : {0, 3}) {
    KOVListValKOVUnicodeString kept{"kept"};
    EXPECT_EQ(mechanism->GetRelatedRepresentation(index, kept), E_FAIL);
    EXPECT_EQ(Strings(kept), Texts{"kept"});
  }
}

TEST_F(KinematicsTest, ReaderMadeByNameWantsAMechanismAssociation) {
  KOVIExchangeRepresentationInit_var reader;
  ASSERT_EQ(KOVInstantiateComponent("KOVXMLMechanismReader", KOVIExchangeRepresentationInit::ClassIID(), reader.Out()),
            S_OK);
  EXPECT_EQ(reader->InitRepresentation(nullptr), E_FAIL);
  // Asks the same object for its mechanism interface. The refused null node leaves it without an
  // association, and its getters must then fail cleanly.
  KOVIExchangeMechanism_var mechanism(reader);
  ASSERT_TRUE(mechanism);
  KOVUnicodeString uid;
  KOVListValKOVUnicodeString list{"kept"};
  EXPECT_EQ(mechanism->GetMechanismUid(uid), E_FAIL);
  EXPECT_EQ(mechanism->GetBaseLink(list), E_FAIL);
  EXPECT_EQ(Strings(list), Texts{"kept"});
}

// Context paths whose usages come back on themselves end with a failure.
TEST_F(KinematicsTest, ContextPathCyclesEnd) {
  const std::filesystem::path dir = MakeTempDir("ravelin-kinematics");
  std::string text = kintest::ReadText(kintest::Fixture("slider-crank.stpx"));
  // Pointing the upper usage at so_rod turns the chain of usages into a loop, which the reader has
  // to notice to come to an end.
  kintest::Replace(text, "<UpperUsage uidRef=\"o_sc\"/>", "<UpperUsage uidRef=\"so_rod\"/>");
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before
  // the document is opened.
  std::ofstream(dir / "cycle.stpx") << text;
  // Joining a folder with an absolute path yields that absolute path, so Open reaches the
  // temporary file although it goes through Fixture.
  auto doc = kintest::Open((dir / "cycle.stpx").string(), KinematicMechanismRequested);
  auto mechanism = OnlyMechanism(doc, "Slider-crank");
  ASSERT_TRUE(mechanism);
  KOVListValKOVUnicodeString rod;
  EXPECT_EQ(mechanism->GetRelatedRepresentation(1, rod), E_FAIL);
  // The uid is stored before the path is followed, so it is there even though the call failed.
  EXPECT_EQ(rod[1].str(), "rep_rod");
  // The mechanism reads the document's tree: both go before the file.
  mechanism = nullptr;
  doc = nullptr;
  std::filesystem::remove_all(dir);
}

}  // namespace
