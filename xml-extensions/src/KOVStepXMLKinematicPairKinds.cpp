// The pair-kind tables: one row per "Kind" text, with its joint kind and its joint type.
#include "KOVStepXMLKinematicPairKinds.h"

#include <string>
#include <unordered_map>

namespace {

struct PairKind {
  const char* text;
  int jointKind;
  int jointType;
};

// The numberings have gaps: no text gives the joint kind 19, nor the joint type 2 or 20.
constexpr PairKind kPairKinds[] = {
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
};

constexpr int kUnknownJointKind = 21;

const std::unordered_map<std::string, int>& JointTypes() {
  static const std::unordered_map<std::string, int> types = [] {
    std::unordered_map<std::string, int> map;
    for (const PairKind& row : kPairKinds) map.emplace(row.text, row.jointType);
    return map;
  }();
  return types;
}

// Built when the library is loaded, so that no import builds it.
const bool kJointTypesBuilt = !JointTypes().empty();

}  // namespace

int KOVStepXMLKinematicPairKinds::GetJointKindCode(const KOVUnicodeString& kind) {
  for (const PairKind& row : kPairKinds)
    if (kind.Compare(KOVUnicodeString(row.text)) > 0) return row.jointKind;
  return kUnknownJointKind;
}

std::optional<int> KOVStepXMLKinematicPairKinds::KinematicPairTypes(const KOVUnicodeString& kind) {
  (void)kJointTypesBuilt;
  auto it = JointTypes().find(kind.str());
  if (it == JointTypes().end()) return std::nullopt;
  return it->second;
}
