// KOVHostSemanticPMIWalk: what the stand-in host reads from an annotation set representation (semantic PMI).
#pragma once
#include <array>
#include <optional>
#include <string>
#include <vector>

class KOVIExchangeAnnotationSetRepresentation;

class KOVHostSemanticPMIWalk {
 public:
  struct Value {
    double value = 0;
    std::string unit;
    int decimals = 0;
  };
  struct DimensionValue {
    Value value;
    std::vector<std::string> formats, qualifiers;
  };
  struct Fit {
    std::string deviation, fittingType, grade;
  };
  struct Zone {
    std::string id, formType;
    struct Projection {
      std::string id;
      Value length;
      std::string end;  // shape aspect id, empty when none
    };
    std::vector<Projection> projections;
  };
  struct ToleranceElement {
    std::optional<Value> value;
    std::vector<Zone> zones;
    std::vector<std::string> modifiers;
    std::optional<Value> displacement;
    std::optional<std::string> areaUnitType;
    std::optional<Value> firstSize, secondSize;
    std::vector<std::string> datumSystems;  // PMI ids
  };
  struct Compartment {
    std::string id, datum;  // the datum's identification
    std::vector<std::string> modifiers;
    struct Element {
      std::string id, datum;
      std::vector<std::string> modifiers;
    };
    std::vector<Element> elements;
  };
  // One PMI item with what its interfaces answered; an answer that failed leaves its part empty.
  struct Item {
    std::string kind;  // "dimension", "tolerance", "datum", "datum_target", "datum_system", "text"
    std::string id, name, description, type;
    std::vector<std::string> shapeAspects;              // ids
    std::optional<std::array<std::string, 4>> context;  // name, description, identifier, key of the part
    // a dimension
    std::string dimensionType;  // size type or location type
    bool angular = false, directed = false;
    std::string angleSelection, origin, target;
    std::vector<DimensionValue> values;
    std::vector<std::pair<Value, Value>> limits;
    std::vector<Fit> fits;
    // a tolerance
    std::string toleranceType, qualifyingNote, appliedTo;
    std::vector<ToleranceElement> elements;
    // a datum and a datum target
    std::string identification, datumFeature, targetType, targetId;
    std::vector<std::string> targets;  // ids
    // a datum system
    std::vector<Compartment> compartments;
    // a text
    std::string text;
    bool failed = false;  // its own interface answered a failure
  };
  struct ShapeAspect {
    std::string id, name, type;
    int kind = 0;
    bool composite = false, datumFeature = false;
    std::vector<std::string> related, components;               // ids
    std::vector<std::pair<std::string, std::string>> geometry;  // reference, document
    std::optional<std::array<std::string, 4>> context;
  };
  struct AnnotationSet {
    std::vector<Item> items;
    std::vector<ShapeAspect> features, derived;
    std::vector<ShapeAspect> reached;  // the other shape aspects the items and lists lead to, by id
  };
  struct Counts {
    size_t sets = 0, dimensions = 0, tolerances = 0, datums = 0, datumSystems = 0, shapeAspects = 0;
  };

  static AnnotationSet Walk(KOVIExchangeAnnotationSetRepresentation* representation);
  static void Add(const AnnotationSet& set, Counts& counts);
};
