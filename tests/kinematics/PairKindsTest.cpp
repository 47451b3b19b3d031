// The two numberings of kinematic pair kinds.
#include <gtest/gtest.h>

#include <optional>

#include "KOVStepXMLKinematicPairKinds.h"

namespace {

struct Row {
  const char* kind;
  int jointKind;
  std::optional<int> jointType;
};

TEST(PairKindsTest, EveryKindHasItsJointKindAndJointType) {
  const Row rows[] = {
      {"cylindrical_pair", 0, 0},
      {"fully_constrained_pair", 1, 1},
      {"planar_pair", 2, 3},
      {"prismatic_pair", 3, 4},
      {"revolute_pair", 4, 5},
      {"spherical_pair", 5, 6},
      {"spherical_pair_with_pin", 6, 7},
      {"unconstrained_pair", 7, 8},
      {"universal_pair", 8, 9},
      {"gear_pair", 9, 10},
      {"linear_flexible_and_pinion_pair", 10, 11},
      {"rack_and_pinion_pair", 11, 12},
      {"screw_pair", 12, 13},
      {"linear_flexible_and_planar_curve_pair", 13, 14},
      {"point_on_surface_pair", 14, 15},
      {"point_on_planar_curve_pair", 15, 16},
      {"planar_curve_pair", 16, 17},
      {"rolling_curve_pair", 17, 18},
      {"sliding_curve_pair", 18, 19},
      {"sliding_surface_pair", 20, 21},
      // Counted by the validation properties, but neither table knows it.
      {"homokinetic_pair", 21, std::nullopt},
      {"", 21, std::nullopt},
      // The joint kind ignores letter case, the joint type does not.
      {"Revolute_Pair", 4, std::nullopt},
      {"revolute_pair ", 21, std::nullopt},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(KOVStepXMLKinematicPairKinds::GetJointKindCode(row.kind), row.jointKind) << row.kind;
    EXPECT_EQ(KOVStepXMLKinematicPairKinds::KinematicPairTypes(row.kind), row.jointType) << row.kind;
  }
}

}  // namespace
