// DXSdaiSupplementEntities: entities of our own for names the system reads that a schema lacks.
#include "DXSdaiSupplementEntities.h"

#include <algorithm>
#include <iterator>

#include "DXSdaiNameCompare.h"

namespace {

// Supplies entities to schemas that lack them, from one constant table whose rows each carry a
// mask of the schemas that receive them. MakeLayout numbers the rows of each schema at compile
// time. A name goes through Find to a row, then through PositionOf to its place in one schema; the
// way back is RowAt, then Entry. Rows count the whole table and positions only what one schema
// receives, so the two must not be mixed. The data is constant, so calls need no order and no
// lock.
constexpr std::uint8_t Bit(DXSdaiSchemaId id) { return static_cast<std::uint8_t>(1u << static_cast<unsigned>(id)); }
// The bits follow the enumerator values: 1, 2, 4, 8 and 16, together 31. A schema added to the
// enumeration must be added here too, or it receives none of the rows marked for all schemas. The
// masks are eight bits wide, so a ninth schema would need a wider type.
constexpr std::uint8_t kAllSchemas = Bit(DXSdaiSchemaId::AP203e1) | Bit(DXSdaiSchemaId::AP203e2) |
                                     Bit(DXSdaiSchemaId::AP214) | Bit(DXSdaiSchemaId::AP242e1) |
                                     Bit(DXSdaiSchemaId::AP242e2);
// 1 + 2 + 4 = 7: rows with this mask go to the three older schemas and to neither edition of
// AP242.
constexpr std::uint8_t kBeforeAP242 = Bit(DXSdaiSchemaId::AP203e1) | Bit(DXSdaiSchemaId::AP203e2) |
                                      Bit(DXSdaiSchemaId::AP214);
// 7 + 8 = 15, for names that only the second edition of AP242 has: its first edition receives them
// like the older schemas.
constexpr std::uint8_t kBeforeAP242e2 = kBeforeAP242 | Bit(DXSdaiSchemaId::AP242e1);
// The single-schema masks can be joined in a row: kAP203e1 | kAP214 is 1 + 4 = 5, which leaves out
// AP203e2 and both editions of AP242.
constexpr std::uint8_t kAP203e1 = Bit(DXSdaiSchemaId::AP203e1);
constexpr std::uint8_t kAP214 = Bit(DXSdaiSchemaId::AP214);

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

// Sorted by name. Rows without a definition of our own are the AP242 ed2 entities of the names the
// readers use (and their supertypes), for the older schemas that lack them.
constexpr DXSdaiSupplementEntity kEntities[] = {
    {"ANNOTATION_CURVE_OCCURRENCE", kAP203e1, nullptr, nullptr},
    {"ANNOTATION_FILL_AREA", kAP203e1, nullptr, nullptr},
    {"ANNOTATION_OCCURRENCE", kAP203e1, nullptr, nullptr},
    {"ANNOTATION_PLACEHOLDER_OCCURRENCE", kBeforeAP242e2, nullptr, nullptr},
    {"ANNOTATION_PLANE", kAP203e1, nullptr, nullptr},
    {"APPLIED_APPROVAL_ASSIGNMENT", kAP203e1, nullptr, nullptr},
    {"APPLIED_DATE_AND_TIME_ASSIGNMENT", kAP203e1, nullptr, nullptr},
    {"APPLIED_DOCUMENT_REFERENCE", kAP203e1, nullptr, nullptr},
    {"APPLIED_EXTERNAL_IDENTIFICATION_ASSIGNMENT", kAP203e1, nullptr, nullptr},
    {"APPLIED_GROUP_ASSIGNMENT", kAP203e1, nullptr, nullptr},
    {"APPLIED_PERSON_AND_ORGANIZATION_ASSIGNMENT", kAP203e1, nullptr, nullptr},
    {"ATTRIBUTE_VALUE_ASSIGNMENT", kAP203e1, nullptr, nullptr},
    {"BOOLEAN_EXPRESSION", kAP203e1, nullptr, nullptr},
    {"BOOLEAN_LITERAL", kAP203e1, nullptr, nullptr},
    {"BOOLEAN_REPRESENTATION_ITEM", kAP203e1 | kAP214, nullptr, nullptr},
    {"CAMERA_MODEL", kAP203e1, nullptr, nullptr},
    {"CAMERA_MODEL_D3", kAP203e1, nullptr, nullptr},
    {"CAMERA_MODEL_D3_MULTI_CLIPPING", kAP203e1 | kAP214, nullptr, nullptr},
    {"CHARACTERIZED_ITEM_WITHIN_REPRESENTATION", kBeforeAP242, nullptr, nullptr},
    {"CHARACTERIZED_OBJECT", kAP203e1, nullptr, nullptr},
    {"COLOUR", kAP203e1, nullptr, nullptr},
    {"COLOUR_RGB", kAP203e1, nullptr, nullptr},
    {"COLOUR_SPECIFICATION", kAP203e1, nullptr, nullptr},
    {"COMPLEX_TRIANGULATED_FACE", kBeforeAP242, nullptr, nullptr},
    {"COMPLEX_TRIANGULATED_SURFACE_SET", kBeforeAP242, nullptr, nullptr},
    {"COMPOSITE_ASSEMBLY_SEQUENCE_DEFINITION", kAP203e1 | kAP214, nullptr, nullptr},
    {"COMPOSITE_ASSEMBLY_TABLE", kAP203e1 | kAP214, nullptr, nullptr},
    {"COMPOSITE_GROUP_SHAPE_ASPECT", kBeforeAP242, nullptr, nullptr},
    {"COMPOSITE_SHAPE_ASPECT", kAP203e1, nullptr, nullptr},
    {"CONSTRUCTIVE_GEOMETRY_REPRESENTATION", kAP203e1, nullptr, nullptr},
    {"CONSTRUCTIVE_GEOMETRY_REPRESENTATION_RELATIONSHIP", kAP203e1, nullptr, nullptr},
    {"COORDINATES_LIST", kBeforeAP242, nullptr, nullptr},
    {"CURVE_11", kBeforeAP242e2, nullptr, nullptr},
    {"CURVE_STYLE", kAP203e1, nullptr, nullptr},
    {"DATUM", kAP203e1, nullptr, nullptr},
    {"DATUM_FEATURE", kAP203e1, nullptr, nullptr},
    {"DEFAULT_MODEL_GEOMETRIC_VIEW", kBeforeAP242e2, nullptr, nullptr},
    {"DERIVED_UNIT", kAP203e1, nullptr, nullptr},
    {"DERIVED_UNIT_ELEMENT", kAP203e1, nullptr, nullptr},
    {"DESCRIPTIVE_REPRESENTATION_ITEM", kAP203e1, nullptr, nullptr},
    {"DOCUMENT_FILE", kAP203e1, nullptr, nullptr},
    {"DOCUMENT_PRODUCT_ASSOCIATION", kAP203e1, nullptr, nullptr},
    {"DOCUMENT_PRODUCT_EQUIVALENCE", kAP203e1, nullptr, nullptr},
    {"DRAUGHTING_CALLOUT", kAP203e1, nullptr, nullptr},
    {"DRAUGHTING_CALLOUT_RELATIONSHIP", kAP203e1, nullptr, nullptr},
    {"DRAUGHTING_MODEL", kAP203e1, nullptr, nullptr},
    {"DRAUGHTING_MODEL_ITEM_ASSOCIATION", kAP203e1, nullptr, nullptr},
    {"DRAUGHTING_PRE_DEFINED_COLOUR", kAP203e1, nullptr, nullptr},
    {"DRAUGHTING_PRE_DEFINED_CURVE_FONT", kAP203e1, nullptr, nullptr},
    {"ENVIRONMENT", kAP203e1, nullptr, nullptr},
    {"EXPRESSION", kAP203e1, nullptr, nullptr},
    {"EXTERNAL_IDENTIFICATION_ASSIGNMENT", kAP203e1, nullptr, nullptr},
    {"EXTERNAL_SOURCE", kAP203e1, nullptr, nullptr},
    {"FILL_AREA_STYLE", kAP203e1, nullptr, nullptr},
    {"FILL_AREA_STYLE_COLOUR", kAP203e1, nullptr, nullptr},
    {"FLATNESS_TOLERANCE", kAP203e1, nullptr, nullptr},
    {"GENERAL_PROPERTY", kAP203e1, nullptr, nullptr},
    {"GENERAL_PROPERTY_ASSOCIATION", kAP203e1, nullptr, nullptr},
    {"GENERIC_EXPRESSION", kAP203e1, nullptr, nullptr},
    {"GENERIC_LITERAL", kAP203e1, nullptr, nullptr},
    {"GEOMETRIC_ITEM_SPECIFIC_USAGE", kAP203e1, nullptr, nullptr},
    {"GEOMETRIC_TOLERANCE", kAP203e1, nullptr, nullptr},
    {"GROUP", kAP203e1, nullptr, nullptr},
    {"GROUP_ASSIGNMENT", kAP203e1, nullptr, nullptr},
    {"IDENTIFICATION_ASSIGNMENT", kAP203e1, nullptr, nullptr},
    {"INTEGER_REPRESENTATION_ITEM", kAP203e1 | kAP214, nullptr, nullptr},
    {"INT_LITERAL", kAP203e1, nullptr, nullptr},
    {"INVISIBILITY", kAP203e1, nullptr, nullptr},
    {"ITEM_IDENTIFIED_REPRESENTATION_USAGE", kAP203e1, nullptr, nullptr},
    {"LAMINATE_TABLE", kAP203e1 | kAP214, nullptr, nullptr},
    {"LITERAL_NUMBER", kAP203e1, nullptr, nullptr},
    {"MEASURE_REPRESENTATION_ITEM", kAP203e1, nullptr, nullptr},
    {"MECHANICAL_DESIGN_GEOMETRIC_PRESENTATION_REPRESENTATION", kAP203e1, nullptr, nullptr},
    {"MODEL_GEOMETRIC_VIEW", kBeforeAP242e2, nullptr, nullptr},
    {"MULTI_LANGUAGE_ATTRIBUTE_ASSIGNMENT", kAP203e1, nullptr, nullptr},
    {"NUMERIC_EXPRESSION", kAP203e1, nullptr, nullptr},
    {"OBJECT_ROLE", kAP203e1, nullptr, nullptr},
    {"OVER_RIDING_STYLED_ITEM", kAP203e1, nullptr, nullptr},
    {"PART_LAMINATE_TABLE", kAP203e1 | kAP214, nullptr, nullptr},
    {"PLANAR_BOX", kAP203e1, nullptr, nullptr},
    {"PLANAR_EXTENT", kAP203e1, nullptr, nullptr},
    {"POINT_STYLE", kAP203e1, nullptr, nullptr},
    {"PRESENTATION_LAYER_ASSIGNMENT", kAP203e1, nullptr, nullptr},
    {"PRESENTATION_REPRESENTATION", kAP203e1, nullptr, nullptr},
    {"PRESENTATION_STYLE_ASSIGNMENT", kAP203e1, nullptr, nullptr},
    {"PRESENTATION_STYLE_BY_CONTEXT", kAP203e1, nullptr, nullptr},
    {"PRE_DEFINED_COLOUR", kAP203e1, nullptr, nullptr},
    {"PRE_DEFINED_CURVE_FONT", kAP203e1, nullptr, nullptr},
    {"PRE_DEFINED_ITEM", kAP203e1, nullptr, nullptr},
    {"PRE_DEFINED_MARKER", kAP203e1, nullptr, nullptr},
    {"REAL_LITERAL", kAP203e1, nullptr, nullptr},
    {"REAL_REPRESENTATION_ITEM", kAP203e1 | kAP214, nullptr, nullptr},
    {"REPOSITIONED_TESSELLATED_ITEM", kBeforeAP242, nullptr, nullptr},
    {"SHELL_BASED_WIREFRAME_MODEL", kAP214, nullptr, nullptr},
    {"SHELL_BASED_WIREFRAME_SHAPE_REPRESENTATION", kAP214, nullptr, nullptr},
    {"SIMPLE_BOOLEAN_EXPRESSION", kAP203e1, nullptr, nullptr},
    {"SIMPLE_GENERIC_EXPRESSION", kAP203e1, nullptr, nullptr},
    {"SIMPLE_NUMERIC_EXPRESSION", kAP203e1, nullptr, nullptr},
    {"STYLED_ITEM", kAP203e1, nullptr, nullptr},
    {"SURFACE_SIDE_STYLE", kAP203e1, nullptr, nullptr},
    {"SURFACE_STYLE_FILL_AREA", kAP203e1, nullptr, nullptr},
    {"SURFACE_STYLE_RENDERING", kAP203e1, nullptr, nullptr},
    {"SURFACE_STYLE_RENDERING_WITH_PROPERTIES", kAP203e1, nullptr, nullptr},
    {"SURFACE_STYLE_TRANSPARENT", kAP203e1, nullptr, nullptr},
    {"SURFACE_STYLE_USAGE", kAP203e1, nullptr, nullptr},
    {"TESSELLATED_ANNOTATION_OCCURRENCE", kBeforeAP242, nullptr, nullptr},
    {"TESSELLATED_BREP_SHAPE_REPRESENTATION", kAllSchemas, &kOwn[0], "SHAPE_REPRESENTATION"},
    {"TESSELLATED_CLOSED_SHELL", kAllSchemas, &kOwn[1], "CLOSED_SHELL"},
    {"TESSELLATED_CONNECTING_EDGE", kBeforeAP242, nullptr, nullptr},
    {"TESSELLATED_CURVE_SET", kBeforeAP242, nullptr, nullptr},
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
    {"VALUE_REPRESENTATION_ITEM", kAP203e1, nullptr, nullptr},
    {"VIEW_VOLUME", kAP203e1, nullptr, nullptr},
    {"Z5_UUID_ATTRIBUTE", kAllSchemas, &kOwn[6], nullptr},
};

constexpr int kRows = static_cast<int>(std::size(kEntities));
// Count is the last enumerator and the ids run from 0 without gaps, so it equals the number of
// schemas, and an id can index the arrays below directly.
constexpr int kSchemas = static_cast<int>(DXSdaiSchemaId::Count);

// Where each row sits among the rows a schema receives, computed at compile time so that a dictionary
// index maps to its row in constant time.
struct Layout {
  // Indexed by position: the table row at that place in the schema. Entries from count onwards
  // stay -1.
  std::int16_t rowAt[kSchemas][kRows];
  // The inverse, indexed by row: its place in the schema, or -1 when the schema does not receive
  // the row.
  std::int16_t positionOf[kSchemas][kRows];
  // How many rows the schema receives: 7 for AP242e2, which takes only the rows marked for all
  // schemas, and 12 for AP242e1, which also takes the five marked kBeforeAP242e2.
  std::int16_t count[kSchemas];
};

// Walks the table once per schema and gives the rows whose mask has its bit the positions 0, 1, 2
// and so on, in table order. For AP214 the first such row is 3 (ANNOTATION_PLACEHOLDER_OCCURRENCE)
// and the next is 14 (BOOLEAN_REPRESENTATION_ITEM), so rowAt starts 3, 14 and positionOf holds 0
// at row 3 and 1 at row 14. Adding a row therefore shifts the later rows and positions; neither
// number should be stored outside the process.
constexpr Layout MakeLayout() {
  Layout layout{};
  for (int schema = 0; schema < kSchemas; ++schema) {
    std::int16_t position = 0;
    for (int row = 0; row < kRows; ++row) {
      // 0 is a valid row and a valid position, so the zeros from the initialisation cannot stand
      // for "none"; -1 does.
      layout.rowAt[schema][row] = -1;
      layout.positionOf[schema][row] = -1;
    }
    for (int row = 0; row < kRows; ++row) {
      // Bit `schema` of the mask is the one Bit() sets for that id: AP214 is id 2 and tests the
      // value 4.
      if ((kEntities[row].schemas & (1u << schema)) == 0) continue;
      // Written before the next line, which advances position: both arrays must use the same
      // value, or they would no longer be inverses.
      layout.rowAt[schema][position] = static_cast<std::int16_t>(row);
      layout.positionOf[schema][row] = position++;
    }
    // After the last row, position has gone one past the last one given out, which is the count.
    layout.count[schema] = position;
  }
  return layout;
}

// Being constexpr, the layout is ready before any code runs, so static initialisers elsewhere can
// use it, and an index out of bounds in MakeLayout would stop the build.
constexpr Layout kLayout = MakeLayout();

// Turns an id into an array index. Count or any value beyond it reads as the last schema, AP242e2
// (slot 4), the same answer DXSdaiSchemaDictionary::Get is declared to give. This relies on
// AP242e2 staying the last enumerator before Count.
int SchemaSlot(DXSdaiSchemaId schema) {
  const int slot = static_cast<int>(schema);
  return slot >= 0 && slot < kSchemas ? slot : kSchemas - 1;
}

}  // namespace

int DXSdaiSupplementEntities::CountFor(DXSdaiSchemaId schema) { return kLayout.count[SchemaSlot(schema)]; }

int DXSdaiSupplementEntities::RowAt(DXSdaiSchemaId schema, int position) {
  // Tested against the whole table, not the schema's own count: positions between the two find the
  // -1 put there by MakeLayout. For AP242e2, position 6 is its last row and position 7 answers -1.
  if (position < 0 || position >= kRows) return -1;
  return kLayout.rowAt[SchemaSlot(schema)][position];
}

int DXSdaiSupplementEntities::PositionOf(DXSdaiSchemaId schema, int row) {
  // Lets the -1 of a failed Find pass straight through, so PositionOf(schema, Find(name)) gives -1
  // both for an unknown name and for a row the schema does not receive.
  if (row < 0 || row >= kRows) return -1;
  return kLayout.positionOf[SchemaSlot(schema)][row];
}

// All rows, whatever their schema: the bound for walking Entry, where CountFor is the bound for
// RowAt.
int DXSdaiSupplementEntities::Count() { return static_cast<int>(std::size(kEntities)); }

// Takes a row, not a position, and does not check it: rule out the -1 that Find or RowAt may
// answer before calling.
const DXSdaiSupplementEntity& DXSdaiSupplementEntities::Entry(int index) { return kEntities[index]; }

// Takes an index into the shared attribute table, unchecked: an entity's attributeBegin plus k,
// with k below its attributeCount. TESSELLATED_FACE_SURFACE begins at 10 and has 4, so k = 2 reads
// record 12, TESSELLATED_FACE_GEOMETRY, its first own attribute. This holds only for rows that
// point to a definition in kOwn.
const DXSdaiAttributeInfo& DXSdaiSupplementEntities::Attribute(int attributeIndex) {
  return kAttributes[attributeIndex];
}

// Looks through the rows of all schemas, so a hit does not mean that a given schema receives the
// entity: CAMERA_MODEL is found at row 15, yet PositionOf answers -1 for it in AP214.
int DXSdaiSupplementEntities::Find(std::string_view name) {
  // The binary search needs the table in the order of DXSdaiCompareName; a row out of place can
  // make itself or others impossible to find. An underscore sorts after the letters here, which is
  // why INTEGER_REPRESENTATION_ITEM stands before INT_LITERAL.
  const auto* found = std::lower_bound(std::begin(kEntities), std::end(kEntities), name,
                                       [](const DXSdaiSupplementEntity& entry, std::string_view key) {
                                         // The key is the first argument, so a result above 0
                                         // means that the entry comes before the key, as
                                         // lower_bound requires.
                                         return DXSdaiCompareName(key, entry.name) > 0;
                                       });
  // The search stops at the first entry not before the name, which may be a different one: "CURVE"
  // stops at CURVE_11 and must answer -1. The end test comes first because there is no entry to
  // compare there.
  if (found == std::end(kEntities) || DXSdaiCompareName(name, found->name) != 0) return -1;
  return static_cast<int>(found - std::begin(kEntities));
}
