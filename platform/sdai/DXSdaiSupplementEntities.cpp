// DXSdaiSupplementEntities: entities of our own for names the system reads that a schema lacks.
#include "DXSdaiSupplementEntities.h"

#include <iterator>

namespace {

constexpr std::uint8_t Bit(DXSdaiSchemaId id) { return static_cast<std::uint8_t>(1u << static_cast<unsigned>(id)); }
constexpr std::uint8_t kAllSchemas = Bit(DXSdaiSchemaId::AP203e1) | Bit(DXSdaiSchemaId::AP203e2) |
                                     Bit(DXSdaiSchemaId::AP214) | Bit(DXSdaiSchemaId::AP242e1) |
                                     Bit(DXSdaiSchemaId::AP242e2);

// Each entity's attributes in Part 21 order: the inherited ones, as its supertype has them, then its own.
constexpr DXSdaiAttributeInfo kAttributes[] = {
    // 0 CURVE_11 (geometric_representation_item)
    {"NAME", DXSdaiAttrType::String, "LABEL", false, false},
    // 1 TESSELLATED_BREP_SHAPE_REPRESENTATION (shape_representation)
    {"NAME", DXSdaiAttrType::String, "LABEL", false, false},
    {"ITEMS", DXSdaiAttrType::Aggregate, "REPRESENTATION_ITEM", false, false},
    {"CONTEXT_OF_ITEMS", DXSdaiAttrType::Entity, "REPRESENTATION_CONTEXT", false, false},
    // 4 TESSELLATED_CLOSED_SHELL (closed_shell)
    {"NAME", DXSdaiAttrType::String, "LABEL", false, false},
    {"CFS_FACES", DXSdaiAttrType::Aggregate, "FACE", false, false},
    // 6 TESSELLATED_EDGE_CURVE (edge)
    {"NAME", DXSdaiAttrType::String, "LABEL", false, false},
    {"EDGE_START", DXSdaiAttrType::Entity, "VERTEX", false, false},
    {"EDGE_END", DXSdaiAttrType::Entity, "VERTEX", false, false},
    {"TESSELLATED_EDGE_GEOMETRY", DXSdaiAttrType::Entity, "TESSELLATED_EDGE", false, false},
    {"SAME_SENSE", DXSdaiAttrType::Boolean, "", false, false},
    // 11 TESSELLATED_FACE_SURFACE (face)
    {"NAME", DXSdaiAttrType::String, "LABEL", false, false},
    {"BOUNDS", DXSdaiAttrType::Aggregate, "FACE_BOUND", false, false},
    {"TESSELLATED_FACE_GEOMETRY", DXSdaiAttrType::Entity, "TESSELLATED_FACE", false, false},
    {"SAME_SENSE", DXSdaiAttrType::Boolean, "", false, false},
    // 15 TESSELLATED_OPEN_SHELL (open_shell)
    {"NAME", DXSdaiAttrType::String, "LABEL", false, false},
    {"CFS_FACES", DXSdaiAttrType::Aggregate, "FACE", false, false},
    // 17 TESSELLATED_VERTEX_POINT (vertex)
    {"NAME", DXSdaiAttrType::String, "LABEL", false, false},
    {"TESSELLATED_VERTEX_GEOMETRY", DXSdaiAttrType::Entity, "TESSELLATED_VERTEX", false, false},
    // 19 Z5_UUID_ATTRIBUTE: an identifier given to the items it lists
    {"IDENTIFIER", DXSdaiAttrType::String, "", false, false},
    {"IDENTIFIED_ITEM", DXSdaiAttrType::Aggregate, "", false, false},
};

// Indexed after the schema's own table, in this order, counting only the rows that apply to it.
constexpr DXSdaiSupplementEntity kEntities[] = {
    {{"CURVE_11", false, 0, 1, 0, 1, 1, 0, 0},
     {"GEOMETRIC_REPRESENTATION_ITEM", nullptr},
     static_cast<std::uint8_t>(kAllSchemas & ~Bit(DXSdaiSchemaId::AP242e2))},
    {{"TESSELLATED_BREP_SHAPE_REPRESENTATION", false, 0, 1, 1, 3, 3, 0, 0}, {"SHAPE_REPRESENTATION", nullptr},
     kAllSchemas},
    {{"TESSELLATED_CLOSED_SHELL", false, 0, 1, 4, 2, 2, 0, 0}, {"CLOSED_SHELL", nullptr}, kAllSchemas},
    {{"TESSELLATED_EDGE_CURVE", false, 0, 1, 6, 5, 3, 0, 0}, {"EDGE", nullptr}, kAllSchemas},
    {{"TESSELLATED_FACE_SURFACE", false, 0, 1, 11, 4, 2, 0, 0}, {"FACE", nullptr}, kAllSchemas},
    {{"TESSELLATED_OPEN_SHELL", false, 0, 1, 15, 2, 2, 0, 0}, {"OPEN_SHELL", nullptr}, kAllSchemas},
    {{"TESSELLATED_VERTEX_POINT", false, 0, 1, 17, 2, 1, 0, 0}, {"VERTEX", nullptr}, kAllSchemas},
    {{"Z5_UUID_ATTRIBUTE", false, 0, 0, 19, 2, 0, 0, 0}, {nullptr, nullptr}, kAllSchemas},
};

}  // namespace

int DXSdaiSupplementEntities::Count() { return static_cast<int>(std::size(kEntities)); }

const DXSdaiSupplementEntity& DXSdaiSupplementEntities::Entry(int index) { return kEntities[index]; }

const DXSdaiAttributeInfo& DXSdaiSupplementEntities::Attribute(int attributeIndex) {
  return kAttributes[attributeIndex];
}
