// Animations along kinematic paths: items, occurrence paths, timed placements and the common time step.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "KOVIExchangeKinematicMotion.h"
#include "KOVStepXMLAnimation.h"
#include "KinematicsSupport.h"
#include "TestSupport.h"

namespace {
using kintest::KinematicsTest;
using Texts = std::vector<std::string>;

// Copies the list into plain strings, so that whole lists can be compared at once and printed on
// failure.
Texts Strings(const KOVListValKOVUnicodeString& list) {
  Texts out;
  for (const auto& s : list) out.push_back(s.str());
  return out;
}

TEST(CommonStepTest, DecimalGreatestCommonDivisor) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    double a, b, step;
  };
  // A zero is neutral and a negative value counts by its size: -1 and 3.5 give 0.5. Rounding noise
  // is absorbed, as 0.1 + 0.2 still shares 0.1 with 0.2. In units of 1e-7, 0.3333333 and 1 are
  // 3333333 and 10000000, which share no divisor but 1, hence the step 0.0000001.
  const Case cases[] = {
      {0.5, 0.75, 0.25},
      {2, 3, 1},
      {0, 1.5, 1.5},
      {1.5, 0, 1.5},
      {1, 3.5, 0.5},
      {0.5, 1.25, 0.25},
      {0.1, 0.3, 0.1},
      {0.1 + 0.2, 0.2, 0.1},
      {-1, 3.5, 0.5},
      {0.3333333, 1, 0.0000001},
      // What stays fractional past nine decimals gives the smaller value; what is not finite counts as 0.
      {1.0 / 3.0, 1, 1.0 / 3.0},
      {nan, 2, 2},
      {2, inf, 2},
      {-inf, nan, 0},
      {1e300, 3, 3},
  };
  // The tolerance is absolute and lies far below the smallest step expected, 1e-7.
  for (const Case& c : cases)
    EXPECT_NEAR(KOVStepXMLAnimation::CommonStep(c.a, c.b), c.step, 1e-12) << c.a << " " << c.b;
}

// Keeps the document's handle beside the animations for as long as a test works with them.
struct Animation {
  KOVIExchangeInputDocument_var document;
  KOVListValKOVIExchangeAnimation_var animations;
};

// Without a motion representation the list stays empty, so callers assert its size before they
// take an element. These lists count from 1: the single animation is animations[1].
Animation OpenMotion(const std::string& path) {
  Animation out;
  out.document = kintest::Open(path, KinematicMotionRequested);
  auto motion = kintest::Representation<KOVIExchangeKinematicMotion>(out.document, "VURN_KINEMATIC_REPRESENTATION");
  if (motion) {
    EXPECT_EQ(motion->GetAnimations(out.animations), S_OK);
  }
  return out;
}

TEST_F(KinematicsTest, MotionAlongAPathOfSeveralSegments) {
  Animation a = OpenMotion("motion-along-path.stpx");
  // The representation the rig's view refers to again is one animation.
  ASSERT_EQ(a.animations.Size(), 1);
  KOVIExchangeAnimation_var animation = a.animations[1];
  KOVUnicodeString id;
  EXPECT_EQ(animation->GetAnimationIdentifier(id), S_OK);
  EXPECT_EQ(id.str(), "MOTION-1");
  double start = 0, end = 0, step = 0;
  EXPECT_EQ(animation->GetTimeRange(start, end, step), S_OK);
  EXPECT_EQ(start, 0);
  EXPECT_EQ(end, 3.5);
  // The step divides all the times of both items: 1 and 1.25 already bring it down to 0.25, and 2,
  // 2.25 and 3.5 are multiples of that.
  EXPECT_EQ(step, 0.25);
  int items = 0;
  EXPECT_EQ(animation->GetNbItems(items), S_OK);
  ASSERT_EQ(items, 2);
  // Items are handed out as untyped handles, which the calls below pass back to the animation.
  // Valid indexes run from 1 to the number of items, so 0 and 3 both fail.
  void* first = nullptr;
  void* second = nullptr;
  EXPECT_EQ(animation->GetItem(1, first), S_OK);
  EXPECT_EQ(animation->GetItem(2, second), S_OK);
  void* none = nullptr;
  EXPECT_EQ(animation->GetItem(0, none), E_FAIL);
  EXPECT_EQ(animation->GetItem(3, none), E_FAIL);

  // Paths reach the occurrences through their containers, the top occurrence first.
  KOVListValKOVUnicodeString path1, path2, paths{"before"};
  EXPECT_EQ(animation->GetItemPath(first, path1), S_OK);
  EXPECT_EQ(animation->GetItemPath(second, path2), S_OK);
  ASSERT_EQ(path1.Size(), 2);
  ASSERT_EQ(path2.Size(), 1);
  EXPECT_FALSE(path1[1].IsNull());
  EXPECT_FALSE(path1[2].IsNull());
  EXPECT_NE(path1[1], path1[2]);
  EXPECT_EQ(animation->GetItemPaths(paths), S_OK);
  // GetItemPaths appends: the entry put in beforehand stays first, followed by the first item's
  // path from the top down and then the second's.
  EXPECT_EQ(Strings(paths), (Texts{"before", path1[1].str(), path1[2].str(), path2[1].str()}));

  int positions = -1;
  EXPECT_EQ(animation->GetNbPositions(first, positions), S_OK);
  // One placement more than the path has segments, for the start comes first: three segments give
  // four placements, and the second item's one segment gives two.
  EXPECT_EQ(positions, 4);
  EXPECT_EQ(animation->GetNbPositions(second, positions), S_OK);
  EXPECT_EQ(positions, 2);
  // One question for placement k with the expected answer. On failure the time must keep its
  // preset -1, and the two vectors are left empty because they are not compared.
  struct PositionCase {
    int k;
    HRESULT result;
    double time;
    // The nine numbers are stored row by row, so the first column is at indexes 0, 3 and 6. For k
    // = 1 the columns read (0,0,1), (1,0,0) and (0,1,0): the axis Z, the reference X and their
    // product Y. For k = 3 the reference is Y, and Z x Y gives (-1,0,0).
    std::vector<double> rotation, position;
  };
  // Columns: the axis, the reference direction and their cross product, unnormalised.
  const PositionCase cases[] = {
      {1, S_OK, 0, {0, 1, 0, 0, 0, 1, 1, 0, 0}, {0, 0, 0}},
      {3, S_OK, 2, {0, 0, -1, 0, 1, 0, 1, 0, 0}, {20, 0, 0}},
      // An axis of two numbers is no axis: a zero first column and a zero cross product.
      {4, S_OK, 3.5, {0, 1, 0, 0, 0, 0, 0, 0, 0}, {35, 0, 0}},
      {0, E_FAIL, -1, {}, {}},
      {5, E_FAIL, -1, {}, {}},
  };
  for (const PositionCase& c : cases) {
    double time = -1, rotation[9], position[3];
    // Fills the arrays with a number no case expects, so an element left unwritten shows up in the
    // comparison.
    std::fill(rotation, rotation + 9, -7.0);
    std::fill(position, position + 3, -7.0);
    EXPECT_EQ(animation->GetPosition(first, c.k, time, rotation, position), c.result) << c.k;
    EXPECT_EQ(time, c.time) << c.k;
    if (c.result != S_OK) continue;
    EXPECT_EQ(std::vector<double>(rotation, rotation + 9), c.rotation) << c.k;
    EXPECT_EQ(std::vector<double>(position, position + 3), c.position) << c.k;
  }

  // A handle that is not one of the items is never read as one.
  int stranger = 0;
  positions = -1;
  // The two calls differ on failure: GetNbPositions resets its count to 0, while GetPosition
  // leaves the time as it was.
  EXPECT_EQ(animation->GetNbPositions(&stranger, positions), E_FAIL);
  EXPECT_EQ(positions, 0);
  EXPECT_EQ(animation->GetNbPositions(nullptr, positions), E_FAIL);
  double time = -1, rotation[9], position[3];
  EXPECT_EQ(animation->GetPosition(nullptr, 1, time, rotation, position), E_FAIL);
  EXPECT_EQ(time, -1);
  KOVListValKOVUnicodeString nothing;
  EXPECT_EQ(animation->GetItemPath(&stranger, nothing), E_FAIL);
}

// Variants of the motion, each written into a folder of the test's own.
class MotionVariantsTest : public KinematicsTest {
 protected:
  // The base class sets up first, then the folder is made; each variant of the test goes into it.
  void SetUp() override {
    KinematicsTest::SetUp();
    _dir = MakeTempDir("ravelin-motion");
  }
  void TearDown() override {
    KinematicsTest::TearDown();
    std::error_code ec;
    // The overload with an error code does not throw, so a folder that cannot be removed does not
    // fail the test.
    std::filesystem::remove_all(_dir, ec);
  }
  // Applies the edits in order to the text of the original motion file, so a later edit sees the
  // result of an earlier one. The counter gives each call a file of its own, and one test can open
  // several variants.
  std::string Variant(const std::vector<std::pair<std::string, std::string>>& edits) {
    std::string text = kintest::ReadText(kintest::Fixture("motion-along-path.stpx"));
    for (const auto& [from, to] : edits) kintest::Replace(text, from, to);
    const std::filesystem::path path = _dir / ("variant" + std::to_string(++_count) + ".stpx");
    // The stream is a temporary: it is flushed and closed at the end of this statement, before the
    // caller opens the path.
    std::ofstream(path) << text;
    return path.string();
  }
  std::filesystem::path _dir;
  int _count = 0;
};

TEST_F(MotionVariantsTest, TimeStepsEndWithoutUndefinedValues) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> edits;
    double start, end, step;
  };
  // Each row edits a time and shows which values survive. An end of 0.1 brings the step to 0.05,
  // the largest that divides both 0.1 and 1.25. With the end 3.5 made infinite, the latest end
  // left is 2.25. With the start 0 moved to 4, the other item's 1.25 becomes the earliest start.
  const Case cases[] = {
      {"thirds", {{"<TEnd>1</TEnd>", "<TEnd>0.3333333</TEnd>"}}, 0, 3.5, 0.0000001},
      {"a third past nine decimals", {{"<TEnd>1</TEnd>", "<TEnd>0.33333333333333</TEnd>"}}, 0, 3.5, 0.33333333333333},
      {"tenths", {{"<TEnd>1</TEnd>", "<TEnd>0.1</TEnd>"}, {"<TEnd>2</TEnd>", "<TEnd>0.3</TEnd>"}}, 0, 3.5, 0.05},
      {"a start that is no number", {{"<TStart>1.25</TStart>", "<TStart>nan</TStart>"}}, 0, 3.5, 0.25},
      {"an infinite end", {{"<TEnd>3.5</TEnd>", "<TEnd>inf</TEnd>"}}, 0, 2.25, 0.25},
      {"an end before the start", {{"<TEnd>2.25</TEnd>", "<TEnd>-0.75</TEnd>"}}, 0, 3.5, 0.25},
      {"an end before every start", {{"<TStart>0</TStart>", "<TStart>4</TStart>"}}, 1.25, 3.5, 0.25},
  };
  for (const Case& c : cases) {
    Animation a = OpenMotion(Variant(c.edits));
    ASSERT_EQ(a.animations.Size(), 1) << c.what;
    // Presets that no row expects, so an output left unwritten cannot pass.
    double start = -1, end = -1, step = -1;
    EXPECT_EQ(a.animations[1]->GetTimeRange(start, end, step), S_OK) << c.what;
    EXPECT_EQ(start, c.start) << c.what;
    EXPECT_EQ(end, c.end) << c.what;
    EXPECT_NEAR(step, c.step, 1e-12) << c.what;
  }
}

TEST_F(MotionVariantsTest, PathsAndItemsThatAreIncomplete) {
  {
    // A usage chain that ends without a single occurrence keeps what it found and fails.
    Animation a = OpenMotion(Variant({{"<UpperUsage uidRef=\"top\"/>", "<UpperUsage uidRef=\"ss1\"/>"}}));
    ASSERT_EQ(a.animations.Size(), 1);
    void* item = nullptr;
    a.animations[1]->GetItem(1, item);
    KOVListValKOVUnicodeString path;
    EXPECT_EQ(a.animations[1]->GetItemPath(item, path), E_FAIL);
    // The unedited file gives this item two entries. The one that remains comes with E_FAIL, so a
    // caller has to look at the result and not just at whether the list holds something.
    EXPECT_EQ(path.Size(), 1);
  }
  {
    // Without segments an item has its start placement alone.
    Animation a = OpenMotion(Variant({{"<Segments><PathSegment uid=\"g4\">", "<PathSegment uid=\"g4\">"},
                                      {"</PathSegment></Segments>", "</PathSegment>"}}));
    ASSERT_EQ(a.animations.Size(), 1);
    void* item = nullptr;
    a.animations[1]->GetItem(2, item);
    int positions = -1;
    EXPECT_EQ(a.animations[1]->GetNbPositions(item, positions), S_OK);
    EXPECT_EQ(positions, 1);
  }
  {
    // Without items: the defaults of an empty range.
    Animation a = OpenMotion(Variant({{"<Items>", "<Other>"}, {"</Items>", "</Other>"}}));
    ASSERT_EQ(a.animations.Size(), 1);
    // The presets differ from all three defaults, which proves that the call writes them. The
    // start of 1.0e9 lies beyond the end of 0, and that is how an empty range can be told from a
    // real one.
    double start = 0, end = -1, step = 0;
    a.animations[1]->GetTimeRange(start, end, step);
    EXPECT_EQ(start, 1.0e9);
    EXPECT_EQ(end, 0.0);
    EXPECT_EQ(step, 1.0e9);
    int items = -1;
    EXPECT_EQ(a.animations[1]->GetNbItems(items), S_OK);
    EXPECT_EQ(items, 0);
    KOVListValKOVUnicodeString paths{"kept"};
    EXPECT_EQ(a.animations[1]->GetItemPaths(paths), S_OK);
    EXPECT_EQ(Strings(paths), Texts{"kept"});
  }
}

TEST_F(KinematicsTest, OptionsDecideWhichKinematicRepresentationIsListed) {
  struct Case {
    const char* file;
    int option;
    bool motion, kinematics;
  };
  // Motion and kinematics exclude each other here: a row lists one of the two or neither. Asking
  // for motion in a file that has none does not fall back to the kinematics.
  const Case cases[] = {
      {"motion-along-path.stpx", KinematicMotionRequested, true, false},
      {"motion-along-path.stpx", KinematicsRequested, false, true},  // listed without mechanisms
      {"motion-along-path.stpx", KinematicMechanismRequested, false, false},
      {"motion-along-path.stpx", KinematicNoneRequested, false, false},
      {"four-bar-linkage.stpx", KinematicMotionRequested, false, false},  // no motion in the file
      {"four-bar-linkage.stpx", KinematicsRequested, false, true},
  };
  for (const Case& c : cases) {
    // Options outlive a document, so each case starts from the defaults and not from what the
    // previous one asked for.
    kintest::ResetOptions();
    auto doc = kintest::Open(c.file, c.option);
    ASSERT_TRUE(doc) << c.file;
    EXPECT_EQ(
        static_cast<bool>(kintest::Representation<KOVIExchangeRepresentation>(doc, "VURN_KINEMATIC_REPRESENTATION")),
        c.motion)
        << c.file << " " << c.option;
    EXPECT_EQ(static_cast<bool>(kintest::Representation<KOVIExchangeRepresentation>(doc, "KinematicsRepresentation")),
              c.kinematics)
        << c.file << " " << c.option;
    // The product structure is listed whatever the option.
    EXPECT_TRUE(kintest::Representation<KOVIExchangeRepresentation>(doc, "ProductStructureRepresentation")) << c.file;
  }
}

}  // namespace
