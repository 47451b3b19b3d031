// DXSdaiSupplementEntities: entities of our own for names the system reads that a schema lacks.
#include "DXSdaiSupplementEntities.h"

#include <algorithm>
#include <iterator>

#include "DXSdaiNameCompare.h"

namespace {

constexpr std::uint8_t Bit(DXSdaiSchemaId id) { return static_cast<std::uint8_t>(1u << static_cast<unsigned>(id)); }
constexpr std::uint8_t kAllSchemas = Bit(DXSdaiSchemaId::AP203e1) | Bit(DXSdaiSchemaId::AP203e2) |
                                     Bit(DXSdaiSchemaId::AP214) | Bit(DXSdaiSchemaId::AP242e1) |
                                     Bit(DXSdaiSchemaId::AP242e2);
constexpr std::uint8_t kBeforeAP242 = Bit(DXSdaiSchemaId::AP203e1) | Bit(DXSdaiSchemaId::AP203e2) |
                                      Bit(DXSdaiSchemaId::AP214);
constexpr std::uint8_t kBeforeAP242e2 = kBeforeAP242 | Bit(DXSdaiSchemaId::AP242e1);
constexpr std::uint8_t kAP203e1 = Bit(DXSdaiSchemaId::AP203e1);

// Each entity's attributes in Part 21 order: the inherited ones, as its supertype has them, then its own.
constexpr DXSdaiAttributeInfo kAttributes[] = {
    // 0 TESSELLATED_BREP_SHAPE_REPRESENTATION (shape_representation)
    {"NAME", DXSdaiAttrType::String, "LABEL", false, false},
    {"ITEMS", DXSdaiAttrType::Aggregate, "REPRESENTATION_ITEM", false, false},
    {"CONTEXT_OF_ITEMS", DXSdaiAttrType::Entity, "REPRESENTATION_CONTEXT", false, false},
    // 3 TESSELLATED_CLOSED_SHELL (closed_shell)
    {"NAME", DXSdaiAttrType::String, "LABEL", false, false},
    {"CFS_FACES", DXSdaiAttrType::Aggregate, "FACE", false, false},
    // 5 TESSELLATED_EDGE_CURVE (edge)
    {"NAME", DXSdaiAttrType::String, "LABEL", false, false},
    {"EDGE_START", DXSdaiAttrType::Entity, "VERTEX", false, false},
    {"EDGE_END", DXSdaiAttrType::Entity, "VERTEX", false, false},
    {"TESSELLATED_EDGE_GEOMETRY", DXSdaiAttrType::Entity, "TESSELLATED_EDGE", false, false},
    {"SAME_SENSE", DXSdaiAttrType::Boolean, "", false, false},
    // 10 TESSELLATED_FACE_SURFACE (face)
    {"NAME", DXSdaiAttrType::String, "LABEL", false, false},
    {"BOUNDS", DXSdaiAttrType::Aggregate, "FACE_BOUND", false, false},
    {"TESSELLATED_FACE_GEOMETRY", DXSdaiAttrType::Entity, "TESSELLATED_FACE", false, false},
    {"SAME_SENSE", DXSdaiAttrType::Boolean, "", false, false},
    // 14 TESSELLATED_OPEN_SHELL (open_shell)
    {"NAME", DXSdaiAttrType::String, "LABEL", false, false},
    {"CFS_FACES", DXSdaiAttrType::Aggregate, "FACE", false, false},
    // 16 TESSELLATED_VERTEX_POINT (vertex)
    {"NAME", DXSdaiAttrType::String, "LABEL", false, false},
    {"TESSELLATED_VERTEX_GEOMETRY", DXSdaiAttrType::Entity, "TESSELLATED_VERTEX", false, false},
    // 18 Z5_UUID_ATTRIBUTE: an identifier given to the items it lists
    {"IDENTIFIER", DXSdaiAttrType::String, "", false, false},
    {"IDENTIFIED_ITEM", DXSdaiAttrType::Aggregate, "", false, false},
};

// name, abstract, (supertypes unused), attributes (begin, count), first own attribute, (ancestors unused)
constexpr DXSdaiEntityInfo kOwn[] = {
    {"TESSELLATED_BREP_SHAPE_REPRESENTATION", false, 0, 1, 0, 3, 3, 0, 0},
    {"TESSELLATED_CLOSED_SHELL", false, 0, 1, 3, 2, 2, 0, 0},
    {"TESSELLATED_EDGE_CURVE", false, 0, 1, 5, 5, 3, 0, 0},
    {"TESSELLATED_FACE_SURFACE", false, 0, 1, 10, 4, 2, 0, 0},
    {"TESSELLATED_OPEN_SHELL", false, 0, 1, 14, 2, 2, 0, 0},
    {"TESSELLATED_VERTEX_POINT", false, 0, 1, 16, 2, 1, 0, 0},
    {"Z5_UUID_ATTRIBUTE", false, 0, 0, 18, 2, 0, 0, 0},
};

// Sorted by name.
constexpr DXSdaiSupplementEntity kEntities[] = {
    {"COMPLEX_TRIANGULATED_FACE", kBeforeAP242, nullptr, nullptr},
    {"COMPLEX_TRIANGULATED_SURFACE_SET", kBeforeAP242, nullptr, nullptr},
    {"CONSTRUCTIVE_GEOMETRY_REPRESENTATION", kAP203e1, nullptr, nullptr},
    {"COORDINATES_LIST", kBeforeAP242, nullptr, nullptr},
    {"CURVE_11", kBeforeAP242e2, nullptr, nullptr},
    {"DRAUGHTING_MODEL", kAP203e1, nullptr, nullptr},
    {"GEOMETRIC_ITEM_SPECIFIC_USAGE", kAP203e1, nullptr, nullptr},
    {"ITEM_IDENTIFIED_REPRESENTATION_USAGE", kAP203e1, nullptr, nullptr},
    {"MEASURE_REPRESENTATION_ITEM", kAP203e1, nullptr, nullptr},
    {"REPOSITIONED_TESSELLATED_ITEM", kBeforeAP242, nullptr, nullptr},
    {"SHELL_BASED_WIREFRAME_MODEL", Bit(DXSdaiSchemaId::AP214), nullptr, nullptr},
    {"SHELL_BASED_WIREFRAME_SHAPE_REPRESENTATION", Bit(DXSdaiSchemaId::AP214), nullptr, nullptr},
    {"TESSELLATED_BREP_SHAPE_REPRESENTATION", kAllSchemas, &kOwn[0], "SHAPE_REPRESENTATION"},
    {"TESSELLATED_CLOSED_SHELL", kAllSchemas, &kOwn[1], "CLOSED_SHELL"},
    {"TESSELLATED_CONNECTING_EDGE", kBeforeAP242, nullptr, nullptr},
    {"TESSELLATED_EDGE", kBeforeAP242, nullptr, nullptr},
    {"TESSELLATED_EDGE_CURVE", kAllSchemas, &kOwn[2], "EDGE"},
    {"TESSELLATED_FACE", kBeforeAP242, nullptr, nullptr},
    {"TESSELLATED_FACE_SURFACE", kAllSchemas, &kOwn[3], "FACE"},
    {"TESSELLATED_GEOMETRIC_SET", kBeforeAP242, nullptr, nullptr},
    {"TESSELLATED_ITEM", kBeforeAP242, nullptr, nullptr},
    {"TESSELLATED_OPEN_SHELL", kAllSchemas, &kOwn[4], "OPEN_SHELL"},
    {"TESSELLATED_POINT_SET", kBeforeAP242, nullptr, nullptr},
    {"TESSELLATED_SHAPE_REPRESENTATION", kBeforeAP242, nullptr, nullptr},
    {"TESSELLATED_SHAPE_REPRESENTATION_WITH_ACCURACY_PARAMETERS", kBeforeAP242e2, nullptr, nullptr},
    {"TESSELLATED_SHELL", kBeforeAP242, nullptr, nullptr},
    {"TESSELLATED_SOLID", kBeforeAP242, nullptr, nullptr},
    {"TESSELLATED_STRUCTURED_ITEM", kBeforeAP242, nullptr, nullptr},
    {"TESSELLATED_SURFACE_SET", kBeforeAP242, nullptr, nullptr},
    {"TESSELLATED_VERTEX", kBeforeAP242, nullptr, nullptr},
    {"TESSELLATED_VERTEX_POINT", kAllSchemas, &kOwn[5], "VERTEX"},
    {"TESSELLATED_WIRE", kBeforeAP242, nullptr, nullptr},
    {"TRIANGULATED_FACE", kBeforeAP242, nullptr, nullptr},
    {"TRIANGULATED_SURFACE_SET", kBeforeAP242, nullptr, nullptr},
    {"Z5_UUID_ATTRIBUTE", kAllSchemas, &kOwn[6], nullptr},
};

}  // namespace

int DXSdaiSupplementEntities::Count() { return static_cast<int>(std::size(kEntities)); }

const DXSdaiSupplementEntity& DXSdaiSupplementEntities::Entry(int index) { return kEntities[index]; }

const DXSdaiAttributeInfo& DXSdaiSupplementEntities::Attribute(int attributeIndex) {
  return kAttributes[attributeIndex];
}

int DXSdaiSupplementEntities::Find(std::string_view name) {
  const auto* found = std::lower_bound(std::begin(kEntities), std::end(kEntities), name,
                                       [](const DXSdaiSupplementEntity& entry, std::string_view key) {
                                         return DXSdaiCompareName(key, entry.name) > 0;
                                       });
  if (found == std::end(kEntities) || DXSdaiCompareName(name, found->name) != 0) return -1;
  return static_cast<int>(found - std::begin(kEntities));
}
