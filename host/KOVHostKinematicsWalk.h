// KOVHostKinematicsWalk: what the stand-in host reads of kinematic motions, mechanisms and their joints.
#pragma once
#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "KOVIExchangeRepresentation.h"
#include "KOVTypes.h"

class KOVIExchangeKinematicMotion;
class KOVIExchangeKinematicsRepresentation;

class KOVHostKinematicsWalk {
 public:
  struct Position {
    double time = 0;
    std::array<double, 9> rotation{};  // row by row
    std::array<double, 3> position{};
  };
  struct AnimatedItem {
    std::vector<std::string> path;  // occurrence ids, top first
    HRESULT pathResult = E_FAIL;
    std::vector<Position> positions;
  };
  struct Animation {
    std::string identifier;
    double start = 0, end = 0, step = 0;
    std::vector<AnimatedItem> items;
  };

  // One degree of freedom ("rx" ... "tz", or the "actual_rotation" and "rack_displacement" ranges): the bounds the
  // joint states, its actuation code (1 positive only, 2 negative only, 3 both ways) and the actuation's name.
  struct Degree {
    std::optional<double> lower, upper;
    int actuation = 0;
    std::string actuationName;
  };
  struct Frame {
    std::array<double, 3> position{}, axis{}, refDirection{};
  };
  struct Joint {
    std::string id;  // the pair's uid (a product's mechanism) or unique id (the kinematics representation)
    std::string name;
    std::optional<int> kind;  // joint kind (a product's mechanism) or joint type (the kinematics representation)
    std::array<std::optional<Frame>, 2> frames;
    std::array<std::vector<std::string>, 2> links;  // occurrence ids (and part identifier) of each link
    std::map<std::string, Degree> degrees;          // only degrees with a bound or an actuation
    std::string actuationName;
    std::optional<double> gearRatio, pitch, radius;
    std::vector<std::vector<int>> curvesOrSurfaces;  // ids of each curve or surface element read
  };
  struct Mechanism {
    std::string source;   // "product" (through the product's mechanisms) or "kinematics"
    std::string product;  // the host's key of the product, or the kinematics product id
    std::string uid, name;
    std::vector<std::string> baseLink;
    std::vector<Joint> joints;
    std::vector<std::vector<std::string>> related;  // related representation uid, then its occurrences
    std::map<int, int> validationProperties;        // kinematics validation property code -> value the file states
  };
  // A kinematics validation property of the file against what the host counted.
  struct Check {
    std::string owner;  // mechanism uid, or "product " + product id
    int property = 0;
    int file = 0;
    int counted = 0;
    bool agree() const { return file == counted; }
  };
  struct Record {
    std::vector<Animation> animations;
    std::vector<Mechanism> mechanisms;
    std::vector<Check> checks;
    size_t JointCount() const;
  };

  // The motions of a "VURN_KINEMATIC_REPRESENTATION".
  static void WalkMotion(KOVIExchangeKinematicMotion* motion, Record& out);
  // The mechanisms of a "KinematicsRepresentation", their validation properties checked against their joints.
  static void WalkKinematics(KOVIExchangeKinematicsRepresentation* representation, Record& out);
  // The mechanisms a product hands out ("VURN_MECHANISM_REPRESENTATION").
  static void WalkProductMechanisms(const KOVListValKOVIExchangeRepresentation_var& mechanisms,
                                    const std::string& product, Record& out);

  // The joint type a kinematics validation property counts, or none (codes 38 to 51 but 47).
  static std::optional<int> CountedJointType(int property);
};
