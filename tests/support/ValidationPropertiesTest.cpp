// Validation properties: equivalence with tolerances, accumulation, process-wide records, tessellated
// records and the PMI collector.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>

#include "KOVDXAnnotationSetVP.h"
#include "KOVDXGvp.h"
#include "KOVDXTvp.h"
#include "KOVReport.h"

namespace {
// Sets volume, area and centroid only. Length, wire centroid and box stay absent, which several
// checks below depend on.
KOVDXGvp Solid(double volume, double area, double x, double y, double z) {
  double c[3] = {x, y, z};
  return KOVDXGvp(volume, area, c);
}
}  // namespace

TEST(Gvp, EquivalentUsesRelativeMeasuresAndAbsoluteCentroids) {
  KOVDXGvp::ResetStatics();
  // The first value is a percentage for measures, the second a distance for centroids.
  KOVDXGvp::SetTolerances(1.0, 0.5);
  KOVDXGvp computed = Solid(1000, 600, 0, 0, 0);
  // A tolerance of 0 selects the process-wide values, while the caller's 1.0 lets a centroid pass
  // that is 0.6 away. Volume 1009 against 1000 is 9 / 1009, about 0.89%, and passes; 1020 gives
  // 1.96% and fails. An empty record shares no value with the computed one, so nothing can
  // disagree.
  struct Case {
    const char* what;
    KOVDXGvp read;
    double tolerance;
    int expected;
  } cases[] = {
      {"identical", Solid(1000, 600, 0, 0, 0), 0, 1},
      {"volume 0.9% off", Solid(1009, 600, 0, 0, 0), 0, 1},
      {"volume 2% off", Solid(1020, 600, 0, 0, 0), 0, 0},
      {"area 1.5% off", Solid(1000, 609, 0, 0, 0), 0, 0},
      {"centroid 0.4 mm off", Solid(1000, 600, 0.4, 0, 0), 0, 1},
      {"centroid 0.6 mm off", Solid(1000, 600, 0, 0.6, 0), 0, 0},
      {"centroid 0.6 mm off, caller's tolerance 1", Solid(1000, 600, 0, 0.6, 0), 1.0, 1},
      {"nothing in common", KOVDXGvp(), 0, 1},
  };
  for (const auto& c : cases) {
    KOVDXGvp d;
    double e[6];
    EXPECT_EQ(computed.Equivalent(c.read, c.tolerance, d, e), c.expected) << c.what;
  }
  KOVDXGvp read = Solid(1020, 594, 0, 3, 4);
  read.SetLength(50);  // the computed record has no length: not compared
  KOVDXGvp d;
  double e[6];
  EXPECT_EQ(computed.Equivalent(read, 0, d, e), 0);
  // The distance between the centroids (0, 0, 0) and (0, 3, 4) is the root of 9 + 16.
  EXPECT_DOUBLE_EQ(e[0], 5.0);
  // Relative errors are in percent of the larger value: the volume differs by 20 of 1020, the area
  // by 6 of 600, though the larger one is the read value in the first case and the computed one in
  // the second.
  EXPECT_NEAR(e[5], 20.0 * 100 / 1020, 1e-12);
  EXPECT_NEAR(e[2], 1.0, 1e-12);
  EXPECT_EQ(e[3], 0.0);
  EXPECT_DOUBLE_EQ(d.GetVolume(), 20);
  // Differences carry no sign: the read area is 6 smaller, yet 6 is reported.
  EXPECT_DOUBLE_EQ(d.GetArea(), 6);
  EXPECT_FALSE(d.HasLength());
  double file[3] = {0, 0, 0}, near[3] = {0.3, 0.4, 0}, far[3] = {0.3, 0.5, 0};
  double err = 0;
  // This overload compares just the two points, since the volumes of the same records are too far
  // apart. The distance is the root of 0.09 + 0.16, exactly the tolerance of 0.5, and that still
  // passes; the far point is about 0.58 away.
  EXPECT_EQ(computed.Equivalent(read, file, near, err), 1);
  EXPECT_DOUBLE_EQ(err, 0.5);
  EXPECT_EQ(computed.Equivalent(read, file, far, err), 0);
  // A measure that is not a number agrees with nothing, on either side.
  for (bool nanComputed : {true, false}) {
    KOVDXGvp withNan = Solid(std::nan(""), 600, 0, 0, 0);
    const KOVDXGvp& a = nanComputed ? withNan : computed;
    const KOVDXGvp& b = nanComputed ? computed : withNan;
    // Every ordinary comparison with NaN is false, so a check that merely asks whether the error
    // exceeds the tolerance would accept it.
    EXPECT_EQ(a.Equivalent(b, 0, d, e), 0) << (nanComputed ? "computed" : "read") << " volume NaN";
  }
  KOVDXGvp::ResetStatics();
}

TEST(Gvp, AccumulationWeightsCentroidsAndJoinsBoxes) {
  KOVDXGvp empty;
  double box[6];
  EXPECT_FALSE(empty.IsInitialized());
  EXPECT_FALSE(empty.GetBoundingBox(box));
  // The box is filled even when the answer is false, so callers have to go by the return value and
  // not by the numbers.
  EXPECT_EQ(box[0], DBL_MAX);
  KOVDXGvp sum = Solid(1, 0, 11, 10, 10);
  sum += Solid(1, 0, 12, 10, 10);
  sum += Solid(2, 0, 13, 10, 10);
  EXPECT_DOUBLE_EQ(sum.GetVolume(), 4);
  double c[3];
  sum.GetCentroid(c);
  // The volumes 1, 1 and 2 are the weights: (11 + 12 + 26) / 4 = 12.25.
  EXPECT_DOUBLE_EQ(c[0], (11 + 12 + 2 * 13) / 4.0);
  EXPECT_DOUBLE_EQ(c[1], 10);
  KOVDXGvp boxed;
  // Three minima are followed by three maxima. Joining takes the smaller of each minimum and the
  // larger of each maximum, so x runs from -1 to 1 and y from 0 to 2.
  const double a[6] = {0, 0, 0, 1, 1, 1}, b[6] = {-1, 0.5, 0, 0.5, 2, 1};
  boxed.SetBoundingBox(a);
  KOVDXGvp other;
  other.SetBoundingBox(b);
  boxed += other;
  ASSERT_TRUE(boxed.GetBoundingBox(box));
  const double joined[6] = {-1, 0, 0, 1, 2, 1};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(box[i], joined[i]) << i;
  KOVDXGvp wire;
  double w[3] = {5, 0, 0};
  wire.SetLength(10);
  wire.SetWireCentroid(w);
  KOVDXGvp solid = Solid(1, 1, 0, 0, 0);
  solid += wire;
  solid.GetWireCentroid(c);
  EXPECT_EQ(c[0], 5);  // a centroid only one side holds is taken as it is
}

TEST(Gvp, ProcessWideRecords) {
  KOVDXGvp::ResetStatics();
  KOVDXGvp gvp;
  double tolerance = 9;
  // The result 0 means that no last properties are recorded. GetPartGVP below works the other way
  // round, with 0 for found and -1 for not found.
  EXPECT_EQ(KOVDXGvp::GetLastGeometricProperties(gvp, tolerance), 0);
  EXPECT_EQ(KOVDXGvp::LastPropertiesStatus(), -1);
  KOVDXGvp::SetLastGeometricProperties(Solid(8, 24, 1, 1, 1), 0.01);
  const double box1[6] = {0, 0, 0, 2, 2, 2}, box2[6] = {-1, 0, 0, 1, 3, 1};
  // Boxes are joined into the last record that was set: the smallest x, -1, and the largest y, 3,
  // both come from the second box.
  KOVDXGvp::ComposeLastGeometricProperties(box1);
  KOVDXGvp::ComposeLastGeometricProperties(box2);
  EXPECT_EQ(KOVDXGvp::GetLastGeometricProperties(gvp, tolerance), 1);
  EXPECT_EQ(tolerance, 0.01);
  double box[6];
  ASSERT_TRUE(gvp.GetBoundingBox(box));
  EXPECT_EQ(box[0], -1);
  EXPECT_EQ(box[4], 3);
  KOVDXGvp::InitLastGeometricProperties();
  EXPECT_EQ(KOVDXGvp::GetLastGeometricProperties(gvp), 0);
  KOVDXGvp::SetPartGVP("bolt", Solid(5, 1, 0, 0, 0));
  KOVDXGvp part;
  EXPECT_EQ(KOVDXGvp::GetPartGVP("bolt", part), 0);
  EXPECT_EQ(part.GetVolume(), 5);
  EXPECT_EQ(KOVDXGvp::GetPartGVP("nut", part), -1);
  KOVDXGvp::SetLastMaxError(0, "bolt", 0.2);
  KOVDXGvp::SetLastMaxError(0, "nut", 0.5);
  // Only the largest error of a kind is kept together with its owner, so this later but smaller
  // value must not replace the 0.5 of the nut.
  KOVDXGvp::SetLastMaxError(0, "Part", 0.1);
  std::string owner;
  double value = 0;
  ASSERT_TRUE(KOVDXGvp::GetLastMaxError(0, owner, value));
  EXPECT_EQ(owner, "nut");
  EXPECT_EQ(value, 0.5);
  EXPECT_FALSE(KOVDXGvp::GetLastMaxError(5, owner, value));
  // Moves the status away from -1, otherwise the check after the reset would prove nothing.
  KOVDXGvp::SetLastPropertiesStatus(1);
  KOVDXGvp::SetTolerances(-1, 0);  // not usable: defaults kept
  double relative, absolute;
  KOVDXGvp::GetTolerances(relative, absolute);
  EXPECT_GT(relative, 0);
  EXPECT_GT(absolute, 0);
  KOVDXGvp::ResetStatics();
  EXPECT_EQ(KOVDXGvp::LastPropertiesStatus(), -1);
  EXPECT_EQ(KOVDXGvp::GetPartGVP("bolt", part), -1);
  EXPECT_FALSE(KOVDXGvp::GetLastMaxError(0, owner, value));
}

TEST(Tvp, AbsentValuesAndComparison) {
  KOVDXTvp empty;
  double c[3] = {7, 7, 7}, box[6];
  EXPECT_TRUE(empty.IsEmpty());
  EXPECT_EQ(empty.GetCentroid(c), E_FAIL);
  // A getter that fails leaves the caller's array as it was.
  EXPECT_EQ(c[0], 7);
  EXPECT_EQ(empty.GetBBox(box), E_FAIL);
  const double centre[3] = {0.25, 0.25, 0};
  // In the constructor, -1 and null stand for values that are absent, so this record has no wire
  // centroid and no length.
  KOVDXTvp computed(1, 4, centre, nullptr, 0.5, -1, nullptr);
  EXPECT_EQ(computed.GetCentroid(c), S_OK);
  EXPECT_EQ(c[0], 0.25);
  EXPECT_EQ(computed.GetWireCentroid(c), E_FAIL);
  const double far[3] = {3, 0.25, 0};
  // A value missing from the read record is not compared, but one that was read and is missing
  // from the computed record counts as a difference. Here 0.5025 against 0.5 is about 0.5% off and
  // passes, while 0.55 is about 9% off and fails.
  struct Case {
    const char* what;
    KOVDXTvp read;
    int expected;
  } cases[] = {
      {"nothing read", KOVDXTvp(), 1},
      {"same values", KOVDXTvp(1, 4, centre, nullptr, 0.5, -1, nullptr), 1},
      {"facets differ", KOVDXTvp(2, -1, nullptr, nullptr, -1, -1, nullptr), 0},
      {"area 0.5% off", KOVDXTvp(-1, -1, nullptr, nullptr, 0.5025, -1, nullptr), 1},
      {"area 10% off", KOVDXTvp(-1, -1, nullptr, nullptr, 0.55, -1, nullptr), 0},
      {"centroid far", KOVDXTvp(-1, -1, far, nullptr, -1, -1, nullptr), 0},
      {"wire centroid the host has not", KOVDXTvp(-1, -1, nullptr, centre, -1, -1, nullptr), 0},
      {"length the host has not", KOVDXTvp(-1, -1, nullptr, nullptr, -1, 3, nullptr), 0},
      {"area not a number", KOVDXTvp(-1, -1, nullptr, nullptr, std::nan(""), -1, nullptr), 0},
  };
  KOVDXGvp::ResetStatics();
  // Empties the report, so that its lines and status come from the comparisons below.
  KOVResetStaticReport();
  for (const auto& c : cases) EXPECT_EQ(KOVDXTvp::Compare(computed, c.read, c.what), c.expected) << c.what;
  // The table has NaN on the read side; this covers the computed side.
  KOVDXTvp nanArea(1, 4, centre, nullptr, std::nan(""), -1, nullptr);
  EXPECT_EQ(KOVDXTvp::Compare(nanArea, KOVDXTvp(-1, -1, nullptr, nullptr, 0.5, -1, nullptr), "computed area NaN"), 0);
  // The third argument of Compare becomes the label of the report line, followed by the name of
  // the value that differs.
  EXPECT_TRUE(StaticReport()->Contains("TVP KO : facets differ : facets"));
  EXPECT_EQ(StaticReport()->GetPropertiesStatus("TVP"), 0);
  KOVDXTvp boxed;
  const double b[6] = {0, 0, 0, 1, 1, 1};
  boxed.SetBBox(b, 1);
  EXPECT_EQ(boxed.GetBBox(box), S_OK);
  // The flag decides, not the array: with 0 the box counts as absent although numbers are passed.
  boxed.SetBBox(b, 0);
  EXPECT_EQ(boxed.GetBBox(box), E_FAIL);
  KOVDXTvp::SetLastTessellatedProperties(computed);
  EXPECT_EQ(KOVDXTvp::GetLastTessellatedProperties().GetNbSegments(), 4);
  KOVDXTvp::ResetStatics();
  EXPECT_TRUE(KOVDXTvp::GetLastTessellatedProperties().IsEmpty());
  KOVResetStaticReport();
}

TEST(AnnotationSetVP, CurrentCollectorAndComparison) {
  KOVDXAnnotationSetVP::DeleteCurrentInstance();
  EXPECT_EQ(KOVDXAnnotationSetVP::GetCurrentInstance(), nullptr);
  KOVDXAnnotationSetVP* vp = KOVDXAnnotationSetVP::CreateInstance();
  // Creating again returns the collector that exists, so values gathered so far are not lost.
  EXPECT_EQ(KOVDXAnnotationSetVP::CreateInstance(), vp);
  EXPECT_EQ(KOVDXAnnotationSetVP::GetCurrentInstance(), vp);
  // An id needs its record first; values for an unknown id are refused.
  EXPECT_EQ(vp->AddComputedValue(9, "curve length", 1), E_INVALIDARG);
  vp->CreateNewPVNVP(3, "Dimension 1", "DRAUGHTING_CALLOUT", KOVDXAnnotationSetVP::kPolyline);
  vp->AddComputedValue(3, "curve length", 34.1421);
  // Off by 0.0079 in length and, below, by 0.2 in the centre: both are within the tolerances, so
  // this record has to come out as OK.
  vp->AddReadValue(3, "curve length", 34.15);
  vp->AddComputedValue(3, "curve centre.x", 5);
  vp->AddReadValue(3, "curve centre.x", 5.2);
  vp->CreateNewPVNVP(4, "View 1", "", KOVDXAnnotationSetVP::kCapture);
  vp->AddComputedValue(4, "annotation count", 2);
  vp->AddReadValue(4, "annotation count", 3);
  // Has a computed value but no read one, so there is nothing to compare and the report gets no
  // line for it.
  vp->CreateNewPVNVP(5, "Nothing read", "", KOVDXAnnotationSetVP::kTessellated);
  vp->AddComputedValue(5, "facet count", 2);
  KOVResetStaticReport();
  // One record that disagrees makes the whole comparison 0, even though another one passes.
  EXPECT_EQ(vp->CompareAllPVNVP(StaticReport()), 0);
  auto lines = StaticReport()->GetLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].text, "PVN OK : #3 Dimension 1");
  EXPECT_EQ(lines[1].text, "PVN KO : #4 View 1 : annotation count");
  EXPECT_EQ(StaticReport()->GetPropertiesStatus("PVN"), 0);
  // The report is optional; without it the result is the same.
  EXPECT_EQ(vp->CompareAllPVNVP(nullptr), 0);
  ASSERT_NE(vp->GetRecord(3), nullptr);
  EXPECT_EQ(vp->GetRecord(3)->secondName, "DRAUGHTING_CALLOUT");
  KOVDXAnnotationSetVP::DeleteCurrentInstance();
  EXPECT_EQ(KOVDXAnnotationSetVP::GetCurrentInstance(), nullptr);
  KOVResetStaticReport();
}

TEST(AnnotationSetVP, TypedEntriesSkipAbsentValues) {
  KOVDXAnnotationSetVP::DeleteCurrentInstance();
  KOVDXAnnotationSetVP* vp = KOVDXAnnotationSetVP::CreateInstance();
  // DBL_MAX in the coordinates marks a centroid as absent, as -1 does for single measures. The
  // point off differs from c only in y, by 4.
  const double c[3] = {5, 5, 0}, none[3] = {DBL_MAX, DBL_MAX, DBL_MAX}, off[3] = {5, 9, 0};
  const int links[2] = {35, 36};
  int handle = 0;
  vp->CreateNewPVNVP(600, handle, "Front", "", KOVDXAnnotationSetVP::kCapture);
  EXPECT_EQ(handle, 1);
  vp->AddComputed_Capture_VP(600, 2);
  vp->AddRead_Capture_VP(600, 2, 2, links, -1, -1, true, false);
  vp->CreateNewPVNVP(510, handle, "flatness1", "flatness", KOVDXAnnotationSetVP::kTessellated);
  EXPECT_EQ(handle, 1);  // ranks follow ids
  vp->AddComputed_PVNTess_VP(510, 2, 3, c, 100, 34.1421356, c);
  // The surface centroid and the last two measures are passed as absent and must not become
  // entries, as the counts of 0 below confirm.
  vp->AddRead_PVNTess_VP(510, 1, links, 2, 3, c, 100, 34.1421, none, -1, -1);
  vp->CreateNewPVNVP(550, "note1", "note", KOVDXAnnotationSetVP::kPolyline);
  vp->AddComputed_PVNPolyline_VP(550, c, 20);
  vp->AddRead_PVNPolyline_VP(550, 0, nullptr, off, 20, -1, -1);
  EXPECT_EQ(vp->AddRead_PVNPolyline_VP(999, 0, nullptr, c, 1, -1, -1), E_INVALIDARG);
  // The totals for the product belong to no id. Here the read side comes before the computed one,
  // so a comparison can't rely on the order of the calls.
  vp->AddRead_GlobalPVNGraphic_VP(4, 1);
  vp->AddComputed_GlobalPVNGraphic_VP(4, 1);
  const auto* flatness = vp->GetRecord(510);
  ASSERT_NE(flatness, nullptr);
  EXPECT_EQ(flatness->read.count("surface centre.x"), 0u);
  EXPECT_EQ(flatness->read.count("affected area"), 0u);
  EXPECT_EQ(flatness->read.at("facet count"), 2);
  KOVResetStaticReport();
  EXPECT_EQ(vp->CompareAllPVNVP(StaticReport()), 0);
  auto lines = StaticReport()->GetLines();
  ASSERT_EQ(lines.size(), 4u);
  // Lines follow the ids, 510, 550, 600, and not the order of creation, which began with 600. The
  // product comes last.
  EXPECT_EQ(lines[0].text, "PVN OK : #510 flatness1");
  EXPECT_EQ(lines[1].text, "PVN KO : #550 note1 : curve centre.y");
  EXPECT_EQ(lines[2].text, "PVN OK : #600 Front");
  EXPECT_EQ(lines[3].text, "PVN OK : product");
  KOVDXAnnotationSetVP::DeleteCurrentInstance();
  KOVResetStaticReport();
}
