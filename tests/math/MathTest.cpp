// Math foundation: matrix conventions, products, inverses, transformations and planes.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "KOVMath3x3Matrix.h"
#include "KOVMathConstants.h"
#include "KOVMathPlane.h"
#include "KOVMathTransformation.h"

namespace {
// Checks matrices, transformations and planes on small inputs whose results can be worked out by
// hand. Results made of whole numbers are compared exactly, while points go through this helper
// with a tolerance of 1e-12 per coordinate. Inverses and planes are also given degenerate input,
// which must be refused.
void ExpectNear(const KOVMathPoint& p, double x, double y, double z) {
  EXPECT_NEAR(p.GetX(), x, 1e-12);
  EXPECT_NEAR(p.GetY(), y, 1e-12);
  EXPECT_NEAR(p.GetZ(), z, 1e-12);
}
}  // namespace

TEST(Math, ColumnsConstructorAndRowMajorCoefficients) {
  // Each braced triple is a column, while GetCoef and SetCoef go row by row, so the first row
  // reads 1, 4, 7.
  KOVMath3x3Matrix m({1, 2, 3}, {4, 5, 6}, {7, 8, 10});
  double c[9];
  m.GetCoef(c);
  const double expected[9] = {1, 4, 7, 2, 5, 8, 3, 6, 10};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(c[i], expected[i]) << i;
  KOVMath3x3Matrix s;
  s.SetCoef(1, 4, 7, 2, 5, 8, 3, 6, 10);
  EXPECT_EQ(s, m);
  // The matrix maps the unit X axis onto its first column.
  KOVMathVector x = m * KOVMathVector(1, 0, 0);
  EXPECT_EQ(x, KOVMathVector(1, 2, 3));
}

TEST(Math, ProductIsCompositionOfMaps) {
  KOVMath3x3Matrix rotZ({0, 1, 0}, {-1, 0, 0}, {0, 0, 1});  // +90 degrees about Z
  KOVMath3x3Matrix scaleX({2, 0, 0}, {0, 1, 0}, {0, 0, 1});
  KOVMathVector v(1, 0, 0);
  EXPECT_EQ((rotZ * scaleX) * v, rotZ * (scaleX * v));
  // The right factor acts first: scaling makes (2,0,0), and the turn takes it to (0,2,0). In the
  // other order the turn gives (0,1,0), which a scale along X leaves as it is.
  EXPECT_EQ((rotZ * scaleX) * v, KOVMathVector(0, 2, 0));
  EXPECT_EQ((scaleX * rotZ) * v, KOVMathVector(0, 1, 0));
}

TEST(Math, InverseOfRegularAndSingularMatrices) {
  struct Case {
    const char* what;
    KOVMath3x3Matrix m;
    bool invertible;
  } cases[] = {
      {"identity", KOVMath3x3Matrix(), true},
      {"rotation", KOVMath3x3Matrix({0, 1, 0}, {-1, 0, 0}, {0, 0, 1}), true},
      {"general", KOVMath3x3Matrix({1, 2, 3}, {4, 5, 6}, {7, 8, 10}), true},
      {"tiny but regular (micrometre axes)", KOVMath3x3Matrix({1e-6, 0, 0}, {0, 1e-6, 0}, {0, 0, 1e-6}), true},
      {"zero axis", KOVMath3x3Matrix({1, 0, 0}, {0, 0, 0}, {0, 0, 1}), false},
      {"parallel axes", KOVMath3x3Matrix({1, 0, 0}, {2, 0, 0}, {0, 0, 1}), false},
      {"coplanar axes", KOVMath3x3Matrix({1, 2, 3}, {4, 5, 6}, {7, 8, 9}), false},
      {"not finite", KOVMath3x3Matrix({NAN, 0, 0}, {0, 1, 0}, {0, 0, 1}), false},
  };
  for (const auto& c : cases) {
    // Filled with 9 so that a refused inversion can be shown to leave its output alone.
    KOVMath3x3Matrix inv({9, 9, 9}, {9, 9, 9}, {9, 9, 9});
    KOVMath3x3Matrix before = inv;
    // The tiny matrix has determinant 1e-18 and must still invert, so singularity cannot be judged
    // by a fixed limit on the determinant. The general one has -3; changing its 10 to 9 makes it
    // 0.
    EXPECT_EQ(c.m.Inverse(inv), c.invertible) << c.what;
    EXPECT_EQ(c.m.IsSingular(), !c.invertible) << c.what;
    if (c.invertible) {
      // Both orders are tried, since an inverse has to work from either side.
      EXPECT_TRUE((c.m * inv).IsIdentity(1e-9)) << c.what;
      EXPECT_TRUE((inv * c.m).IsIdentity(1e-9)) << c.what;
    } else {
      EXPECT_EQ(inv, before) << c.what;
    }
  }
}

TEST(Math, TransformationAppliesRotationThenTranslation) {
  KOVMathTransformation t(KOVMath3x3Matrix({0, 1, 0}, {-1, 0, 0}, {0, 0, 1}), {10, 0, 0});
  // (1,0,0) turns to (0,1,0) and then moves by 10 along X. The vector in the next check turns but
  // does not move.
  ExpectNear(t * KOVMathPoint(1, 0, 0), 10, 1, 0);
  EXPECT_EQ(t.Apply(KOVMathVector(1, 0, 0)), KOVMathVector(0, 1, 0));
  KOVMathTransformation u(KOVMath3x3Matrix(), {0, 0, 5});
  // The two orders agree here because u shifts along Z, the axis t turns about.
  ExpectNear((t * u) * KOVMathPoint(1, 0, 0), 10, 1, 5);
  ExpectNear((u * t) * KOVMathPoint(1, 0, 0), 10, 1, 5);
  KOVMathTransformation inv;
  ASSERT_TRUE(t.Inverse(inv));
  ExpectNear(inv * (t * KOVMathPoint(3, -2, 7)), 3, -2, 7);
  EXPECT_TRUE(KOVMathTransformation().IsIdentity());
  // The first two columns are equal, so the rotation part has no inverse and neither has the
  // whole.
  KOVMathTransformation flat(KOVMath3x3Matrix({1, 0, 0}, {1, 0, 0}, {0, 0, 1}), {});
  EXPECT_FALSE(flat.Inverse(inv));
}

TEST(Math, PlaneFromPointsAndIntersection) {
  KOVMathPlane p;
  EXPECT_EQ(p.Set({0, 0, 1}, {2, 0, 1}, {5, 3, 1}), S_OK);
  EXPECT_EQ(p.GetFirstDirection(), KOVMathVector(1, 0, 0));
  // The result is the origin (0,0,1) plus 1 and 2 times the directions. The second direction must
  // thus be (0,1,0), made square to the first although the third point lies at (5,3,1).
  ExpectNear(p.Evaluate(1, 2), 1, 2, 1);
  EXPECT_NEAR(p.GetNormal().GetZ(), 1.0, 1e-15);
  // Two equal points, then three on one line: neither set fixes a plane.
  for (auto bad : {std::array<KOVMathPoint, 3>{{{0, 0, 0}, {0, 0, 0}, {1, 1, 0}}},
                   std::array<KOVMathPoint, 3>{{{0, 0, 0}, {1, 1, 1}, {2, 2, 2}}}}) {
    KOVMathPlane q;
    EXPECT_EQ(q.Set(bad[0], bad[1], bad[2]), E_FAIL);
    EXPECT_EQ(q.GetOrigin(), KOVMathPoint());
  }
  KOVMathPlane xy;
  struct Case {
    KOVMathPlane other;
    // 0 for parallel planes apart, 1 for planes that cross in a line, 2 for the same plane, even
    // with another origin and other directions.
    int expected;
  } cases[] = {{KOVMathPlane({0, 0, 1}, {1, 0, 0}, {0, 1, 0}), 0},
               {KOVMathPlane({4, 5, 0}, {0, 1, 0}, {1, 1, 0}), 2},
               {KOVMathPlane({0, 0, 0}, {1, 0, 0}, {0, 0, 1}), 1}};
  for (const auto& c : cases) EXPECT_EQ(xy.Intersect(c.other), c.expected);
}

TEST(Math, AngleConstants) {
  EXPECT_DOUBLE_EQ(KOV2PI, 2 * std::acos(-1.0));
  EXPECT_DOUBLE_EQ(180.0 * KOVDegreeToRadian, KOVPI);
  EXPECT_DOUBLE_EQ(KOVMathPoint(1, 2, 2).DistanceTo({0, 0, 0}), 3.0);
}
