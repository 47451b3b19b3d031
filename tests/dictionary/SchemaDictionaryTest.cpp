// Tests of the schema dictionary: schema choice, supertypes, Part 21 attribute order, kinds and supplements.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DXSdaiSchemaDictionary.h"
#include "DXSdaiSchemaTable.h"
#include "DXSdaiSupplementEntities.h"

namespace {

using Id = DXSdaiSchemaId;
// Checks the five schema dictionaries in two ways: rows of expected answers for chosen entities,
// and sweeps over whole dictionaries that hold one answer against another. Get or ForFileSchema
// gives a dictionary, FindEntity turns a name into an index, and most other calls take that index.
// Entries of the schema's own table come first and the supplement entries that apply follow from
// entityCount on, a split several sweeps rely on through TableOf. Names and Supertypes flatten an
// entity into one string, so a list is compared whole, order included.
constexpr Id kAllIds[] = {Id::AP203e1, Id::AP203e2, Id::AP214, Id::AP242e1, Id::AP242e2};

const DXSdaiSchemaDictionary& Dict(Id id) { return DXSdaiSchemaDictionary::Get(id); }

// Joins the attribute names in dictionary order, with `*` after a derived one, as in
// "NAME,BOUNDS*,FACE_ELEMENT,ORIENTATION". An unknown entity gives "<unknown>", which differs from
// the empty string of an entity without attributes.
std::string Names(const DXSdaiSchemaDictionary& dict, const char* entity) {
  const int e = dict.FindEntity(entity);
  if (e < 0) return "<unknown>";
  std::string out;
  for (int k = 0; k < static_cast<int>(dict.Entity(e).attributeCount); ++k) {
    const DXSdaiAttributeInfo& attribute = dict.Attribute(e, k);
    if (!out.empty()) out += ",";
    out += attribute.name;
    if (attribute.derivedInSubtype) out += "*";
  }
  return out;
}

// Lists the direct supertypes only, in the dictionary's order. A root entity gives the empty
// string; a supertype index below 0 shows as "<unresolved>" instead of being passed on to Entity.
std::string Supertypes(const DXSdaiSchemaDictionary& dict, const char* entity) {
  const int e = dict.FindEntity(entity);
  if (e < 0) return "<unknown>";
  std::string out;
  for (int k = 0; k < dict.SupertypeCount(e); ++k) {
    if (!out.empty()) out += ",";
    const int s = dict.Supertype(e, k);
    out += s < 0 ? "<unresolved>" : dict.Entity(s).name;
  }
  return out;
}

// The raw table of a schema, before supplements are added. The default branch serves AP242e2, so a
// new schema id needs its own case here or it would be checked against the wrong table.
const DXSdaiSchemaTable& TableOf(Id id) {
  switch (id) {
    case Id::AP203e1: return kDXSdaiSchemaTableAP203e1;
    case Id::AP203e2: return kDXSdaiSchemaTableAP203e2;
    case Id::AP214: return kDXSdaiSchemaTableAP214;
    case Id::AP242e1: return kDXSdaiSchemaTableAP242e1;
    default: return kDXSdaiSchemaTableAP242e2;
  }
}

// Searches the raw table by exact name. FindEntity could not stand in for it, since that also
// finds supplement entries and the caller needs to know whether the schema itself has the name.
bool TableHas(Id id, const char* name) {
  const DXSdaiSchemaTable& table = TableOf(id);
  for (std::uint32_t i = 0; i < table.entityCount; ++i) {
    if (std::string(table.entities[i].name) == name) return true;
  }
  return false;
}

// Inherited attributes rebuilt from each supertype's own ones: depth-first, each supertype once.
void CollectInherited(const DXSdaiSchemaDictionary& dict, int e, std::vector<const DXSdaiAttributeInfo*>& out) {
  // One set of marks serves the whole walk, so an ancestor reached along two paths gives its
  // attributes once, at the first place it is met. The starting entity adds none of its own.
  std::vector<bool> seen(dict.EntityCount(), false);
  // The lambda receives itself as a parameter in order to recurse. The return type has to be
  // written out, as the body calls itself and ASSERT_GE needs a function returning void.
  auto visit = [&](auto&& self, int current) -> void {
    for (int k = 0; k < dict.SupertypeCount(current); ++k) {
      const int s = dict.Supertype(current, k);
      // Stops before a negative index reaches seen. It leaves only this level of the walk, so the
      // levels above carry on with the failure recorded.
      ASSERT_GE(s, 0);
      if (seen[s]) continue;
      seen[s] = true;
      // Going up first puts the attributes of the farthest ancestor ahead: for a child of FACE,
      // NAME comes before BOUNDS.
      self(self, s);
      const DXSdaiEntityInfo& info = dict.Entity(s);
      // The entries before ownAttributeBegin are the inherited ones, which the recursion has
      // already collected.
      for (int j = static_cast<int>(info.ownAttributeBegin); j < static_cast<int>(info.attributeCount); ++j) {
        out.push_back(&dict.Attribute(s, j));
      }
    }
  };
  visit(visit, e);
}

// Letter case and surrounding blanks are ignored in the name. The identifier in braces decides
// only between the two AP242 editions: a fifth number of 1, as in { 1 0 10303 442 1 1 4 }, chooses
// AP242e1, while another number, an unreadable identifier or none chooses AP242e2. The rows with
// 11 make sure that the whole number is read and not just its first digit.
TEST(SchemaDictionary, FileSchemaChoosesTheTable) {
  struct Case {
    const char* fileSchema;
    bool known;
    // Compared only when known is true; in the rows expecting no dictionary it is a filler.
    Id id;
  } cases[] = {
      {"CONFIG_CONTROL_DESIGN", true, Id::AP203e1},
      {"config_control_design", true, Id::AP203e1},
      {"  CONFIG_CONTROL_DESIGN  ", true, Id::AP203e1},
      {"AP203_CONFIGURATION_CONTROLLED_3D_DESIGN_OF_MECHANICAL_PARTS_AND_ASSEMBLIES_MIM_LF { 1 0 10303 403 2 1 2}", true,
       Id::AP203e2},
      {"Ap203_configuration_controlled_3d_design_of_mechanical_parts_and_assemblies_mim_lf", true, Id::AP203e2},
      {"AUTOMOTIVE_DESIGN { 1 0 10303 214 1 1 1 1 }", true, Id::AP214},
      {"AUTOMOTIVE_DESIGN_CC1", true, Id::AP214},
      {"AUTOMOTIVE_DESIGN_CC2 { 1 2 10303 214 -1 1 5 4 }", true, Id::AP214},
      {"automotive_design_cc6", true, Id::AP214},
      {"AP242_MANAGED_MODEL_BASED_3D_ENGINEERING_MIM_LF { 1 0 10303 442 1 1 4 }", true, Id::AP242e1},
      {"AP242_MANAGED_MODEL_BASED_3D_ENGINEERING_MIM_LF {1 0 10303 442 1 1 4}", true, Id::AP242e1},
      {"AP242_MANAGED_MODEL_BASED_3D_ENGINEERING_MIM_LF { 1 0 10303 442 2 1 4 }", true, Id::AP242e2},
      {"AP242_MANAGED_MODEL_BASED_3D_ENGINEERING_MIM_LF { 1 0 10303 442 3 1 4 }", true, Id::AP242e2},
      {"AP242_MANAGED_MODEL_BASED_3D_ENGINEERING_MIM_LF", true, Id::AP242e2},
      {"ap242_managed_model_based_3d_engineering_mim_lf { garbage", true, Id::AP242e2},
      {"AP242_MANAGED_MODEL_BASED_3D_ENGINEERING_MIM_LF { 1 0 10303 442 11 1 4 }", true, Id::AP242e2},
      // Published long and short names, with or without their suffixes and trailing identifiers.
      {"CONFIGURATION_CONTROL_3D_DESIGN_ED2_MIM_LF", true, Id::AP203e2},
      {"configuration_control_3d_design_ed2_mim_lf { 1 0 10303 403 1 1 4 }", true, Id::AP203e2},
      {"CONFIGURATION_CONTROL_3D_DESIGN_ED2", true, Id::AP203e2},
      {"AP203_CONFIGURATION_CONTROLLED_3D_DESIGN_OF_MECHANICAL_PARTS_AND_ASSEMBLIES_MIM { 1 0 10303 403 3 1 4}", true,
       Id::AP203e2},
      {"AP203_CONFIGURATION_CONTROLLED_3D_DESIGN_OF_MECHANICAL_PARTS_AND_ASSEMBLIES", true, Id::AP203e2},
      {"AUTOMOTIVE_DESIGN { 1 0 10303 214 3 1 1 }", true, Id::AP214},
      {"AP242_MANAGED_MODEL_BASED_3D_ENGINEERING", true, Id::AP242e2},
      {"AP242_MANAGED_MODEL_BASED_3D_ENGINEERING { 1 0 10303 442 1 1 4 }", true, Id::AP242e1},
      {"ap242_managed_model_based_3d_engineering_mim { 1 0 10303 442 1 1 4 }", true, Id::AP242e1},
      {"AP242_MANAGED_MODEL_BASED_3D_ENGINEERING_MIM_LF { 1 0 10303 442 4 1 4 }", true, Id::AP242e2},
      {"AP242_MANAGED_MODEL_BASED_3D_ENGINEERING_MIM_LF { 1 0 10303 442 5 1 4 }", true, Id::AP242e2},
      {"AP242_MANAGED_MODEL_BASED_3D_ENGINEERING_MIM_LF { 1 0 10303 442 7 1 4 }", true, Id::AP242e2},
      {"AP242_MANAGED_MODEL_BASED_3D_ENGINEERING_MIM_LF { 1 0 10303 442 11 1 4 }", true, Id::AP242e2},
      {"AP242_MANAGED_MODEL_BASED_3D_ENGINEERING_LF", false, Id::AP242e2},
      {"AP242_MANAGED_MODEL_BASED_3D_ENGINEERING_MIM_LF_X", false, Id::AP242e2},
      {"CONFIGURATION_CONTROL_3D_DESIGN", false, Id::AP203e2},
      {"AP242", false, Id::AP242e2},
      {"AUTOMOTIVE_DESIGN_CC3", false, Id::AP214},
      {"AUTOMOTIVE", false, Id::AP214},
      {"CONFIG_CONTROL_DESIGN_X", false, Id::AP203e1},
      {"IFC2X3", false, Id::AP214},
      {"", false, Id::AP214},
      {"{ 1 0 10303 442 1 1 4 }", false, Id::AP242e1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fileSchema);
    const DXSdaiSchemaDictionary* dict = DXSdaiSchemaDictionary::ForFileSchema(c.fileSchema);
    // Null is the answer for an unknown schema. A mismatch ends the whole test, not just this row,
    // and the trace names the string at fault.
    ASSERT_EQ(dict != nullptr, c.known);
    if (dict) {
      EXPECT_EQ(dict->Id(), c.id);
    }
  }
}

TEST(SchemaDictionary, SchemaNames) {
  EXPECT_STREQ(Dict(Id::AP203e1).SchemaName(), "CONFIG_CONTROL_DESIGN");
  EXPECT_STREQ(Dict(Id::AP214).SchemaName(), "AUTOMOTIVE_DESIGN");
  EXPECT_STREQ(Dict(Id::AP242e1).SchemaName(), "AP242_MANAGED_MODEL_BASED_3D_ENGINEERING_MIM_LF");
  for (Id id : kAllIds) EXPECT_EQ(Dict(id).Id(), id);
  // Get returns a reference and so has no way to say "none": a value that names no schema, whether
  // the Count marker or an arbitrary 200, falls back to AP242e2.
  EXPECT_EQ(DXSdaiSchemaDictionary::Get(Id::Count).Id(), Id::AP242e2);
  EXPECT_EQ(DXSdaiSchemaDictionary::Get(static_cast<Id>(200)).Id(), Id::AP242e2);
}

TEST(SchemaDictionary, FindEntityIgnoresCaseAndAnswersMinusOneWhenUnknown) {
  for (Id id : kAllIds) {
    const DXSdaiSchemaDictionary& dict = Dict(id);
    const int e = dict.FindEntity("cartesian_point");
    ASSERT_GE(e, 0);
    EXPECT_STREQ(dict.Entity(e).name, "CARTESIAN_POINT");
    EXPECT_EQ(dict.FindEntity("Cartesian_Point"), e);
    // Near misses on both sides: a prefix, a longer name and a trailing blank, which is not
    // trimmed here as it is in a file schema name. "A" and "ZZZZ" try the two ends of the
    // alphabet.
    for (const char* name : {"", "CARTESIAN", "CARTESIAN_POINTS", "CARTESIAN_POINT ", "NO_SUCH_ENTITY", "ZZZZ", "A"}) {
      EXPECT_EQ(dict.FindEntity(name), -1) << name;
    }
  }
}

TEST(SchemaDictionary, EveryTableIsSortedAndEveryNameFindsItself) {
  for (Id id : kAllIds) {
    const DXSdaiSchemaDictionary& dict = Dict(id);
    // Keeps the loop below from passing on an empty or truncated table.
    ASSERT_GT(dict.EntityCount(), 200);
    for (int e = 0; e < dict.EntityCount(); ++e) {
      // Getting the same index back also rules out duplicates: of two entries with one name, a
      // lookup could find only one.
      ASSERT_EQ(dict.FindEntity(dict.Entity(e).name), e) << dict.Entity(e).name;
      // The order is required inside the schema's own table only. Supplements start at
      // entityCount, and neither they nor the step from the last table entry to the first of them
      // are compared here.
      if (e > 0 && e < static_cast<int>(TableOf(id).entityCount)) {
        ASSERT_LT(std::string(dict.Entity(e - 1).name), std::string(dict.Entity(e).name));
      }
    }
  }
}

// The same name can have different parents in different schemas: AREA_UNIT is a NAMED_UNIT in
// AP203e1 and a DERIVED_UNIT in the other schemas listed. Where there are two supertypes their
// order counts, because the order of inherited attributes follows from it. An empty string stands
// for a root entity.
TEST(SchemaDictionary, DirectSupertypesInSubtypeOfOrder) {
  struct Case {
    Id id;
    const char* entity;
    const char* supertypes;
  } cases[] = {
      {Id::AP203e1, "AREA_UNIT", "NAMED_UNIT"},
      {Id::AP203e2, "AREA_UNIT", "DERIVED_UNIT"},
      {Id::AP214, "AREA_UNIT", "DERIVED_UNIT"},
      {Id::AP242e2, "AREA_UNIT", "DERIVED_UNIT"},
      {Id::AP242e2, "FACE_SURFACE", "FACE,GEOMETRIC_REPRESENTATION_ITEM"},
      {Id::AP203e1, "ADVANCED_FACE", "FACE_SURFACE"},
      {Id::AP242e1, "MEASURE_REPRESENTATION_ITEM", "REPRESENTATION_ITEM,MEASURE_WITH_UNIT"},
      {Id::AP214, "REPRESENTATION_ITEM", ""},
      {Id::AP242e2, "TESSELLATED_FACE_SURFACE", "FACE"},
      {Id::AP214, "TESSELLATED_CLOSED_SHELL", "CLOSED_SHELL"},
      {Id::AP203e1, "CURVE_11", "GEOMETRIC_REPRESENTATION_ITEM"},
      {Id::AP242e2, "CURVE_11", "GEOMETRIC_REPRESENTATION_ITEM"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(Dict(c.id).SchemaName()) + " " + c.entity);
    EXPECT_EQ(Supertypes(Dict(c.id), c.entity), c.supertypes);
  }
}

// A Part 21 record gives its values by position, without names, so a wrong order would silently
// put a value into another attribute. DATED_EFFECTIVITY shows the risk: position 1 is the start
// date in AP203e1 but the end date in AP214.
TEST(SchemaDictionary, ExplicitAttributesInPart21Order) {
  // Inherited attributes first, depth-first through the supertype list, each supertype once; `*` marks
  // attributes redeclared as derived, which the file writes as `*`.
  struct Case {
    Id id;
    const char* entity;
    const char* attributes;
  } cases[] = {
      {Id::AP214, "CARTESIAN_POINT", "NAME,COORDINATES"},
      {Id::AP203e1, "ADVANCED_FACE", "NAME,BOUNDS,FACE_GEOMETRY,SAME_SENSE"},
      {Id::AP242e2, "B_SPLINE_CURVE_WITH_KNOTS",
       "NAME,DEGREE,CONTROL_POINTS_LIST,CURVE_FORM,CLOSED_CURVE,SELF_INTERSECT,KNOT_MULTIPLICITIES,KNOTS,KNOT_SPEC"},
      {Id::AP242e1, "MEASURE_REPRESENTATION_ITEM", "NAME,VALUE_COMPONENT,UNIT_COMPONENT"},
      {Id::AP203e1, "DATED_EFFECTIVITY", "ID,EFFECTIVITY_START_DATE,EFFECTIVITY_END_DATE"},
      {Id::AP214, "DATED_EFFECTIVITY", "ID,EFFECTIVITY_END_DATE,EFFECTIVITY_START_DATE"},
      {Id::AP242e2, "DATED_EFFECTIVITY", "ID,EFFECTIVITY_END_DATE,EFFECTIVITY_START_DATE"},
      {Id::AP242e2, "ORIENTED_FACE", "NAME,BOUNDS*,FACE_ELEMENT,ORIENTATION"},
      {Id::AP203e1, "ORIENTED_EDGE", "NAME,EDGE_START*,EDGE_END*,EDGE_ELEMENT,ORIENTATION"},
      // A subtype keeps the derivation of its supertype.
      {Id::AP242e2, "ORIENTED_JOINT", "NAME,EDGE_START*,EDGE_END*,EDGE_ELEMENT,ORIENTATION"},
      {Id::AP214, "SI_UNIT", "DIMENSIONS*,PREFIX,NAME"},
      {Id::AP242e1, "FACE_SURFACE", "NAME,BOUNDS,FACE_GEOMETRY,SAME_SENSE"},
      {Id::AP242e2, "DERIVED_UNIT", "ELEMENTS"},
      {Id::AP242e2, "TESSELLATED_FACE_SURFACE", "NAME,BOUNDS,TESSELLATED_FACE_GEOMETRY,SAME_SENSE"},
      {Id::AP214, "Z5_UUID_ATTRIBUTE", "IDENTIFIER,IDENTIFIED_ITEM"},
      // Two supertypes may each declare a NAME: both keep their place.
      {Id::AP242e2, "CHARACTERIZED_REPRESENTATION", "NAME,ITEMS,CONTEXT_OF_ITEMS,NAME*,DESCRIPTION*"},
      {Id::AP242e2, "CHANGE_ELEMENT", "NAME,DESCRIPTION,NAME,DESCRIPTION"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(Dict(c.id).SchemaName()) + " " + c.entity);
    EXPECT_EQ(Names(Dict(c.id), c.entity), c.attributes);
  }
}

// The type is the base kind, while typeName keeps the name the schema uses: LABEL reads as String,
// POSITIVE_LENGTH_MEASURE as Real. For an aggregate typeName is that of the elements, so
// COORDINATES names LENGTH_MEASURE, and for a plain built-in type such as Integer it is empty.
TEST(SchemaDictionary, AttributeBaseTypes) {
  struct Case {
    Id id;
    const char* entity;
    const char* attribute;
    DXSdaiAttrType type;
    const char* typeName;
    bool optional;
  } cases[] = {
      {Id::AP214, "CARTESIAN_POINT", "NAME", DXSdaiAttrType::String, "LABEL", false},
      {Id::AP214, "CARTESIAN_POINT", "COORDINATES", DXSdaiAttrType::Aggregate, "LENGTH_MEASURE", false},
      {Id::AP242e2, "AXIS2_PLACEMENT_3D", "AXIS", DXSdaiAttrType::Entity, "DIRECTION", true},
      {Id::AP242e2, "SI_UNIT", "PREFIX", DXSdaiAttrType::Enumeration, "SI_PREFIX", true},
      {Id::AP242e2, "MEASURE_WITH_UNIT", "VALUE_COMPONENT", DXSdaiAttrType::Select, "MEASURE_VALUE", false},
      {Id::AP203e1, "B_SPLINE_CURVE", "CLOSED_CURVE", DXSdaiAttrType::Logical, "", false},
      {Id::AP203e1, "B_SPLINE_CURVE", "DEGREE", DXSdaiAttrType::Integer, "", false},
      {Id::AP242e1, "CIRCLE", "RADIUS", DXSdaiAttrType::Real, "POSITIVE_LENGTH_MEASURE", false},
      {Id::AP242e2, "ADVANCED_FACE", "SAME_SENSE", DXSdaiAttrType::Boolean, "", false},
      {Id::AP242e2, "COMPOSITE_CURVE_SEGMENT", "TRANSITION", DXSdaiAttrType::Enumeration, "TRANSITION_CODE", false},
      {Id::AP242e2, "B_SPLINE_SURFACE", "CONTROL_POINTS_LIST", DXSdaiAttrType::Aggregate, "CARTESIAN_POINT", false},
      {Id::AP242e2, "TRIMMED_CURVE", "TRIM_1", DXSdaiAttrType::Aggregate, "TRIMMING_SELECT", false},
      {Id::AP242e2, "ITEM_IDENTIFIED_REPRESENTATION_USAGE", "IDENTIFIED_ITEM", DXSdaiAttrType::Select,
       "ITEM_IDENTIFIED_REPRESENTATION_USAGE_SELECT", false},
      {Id::AP242e2, "SHAPE_ASPECT", "PRODUCT_DEFINITIONAL", DXSdaiAttrType::Logical, "", false},
      {Id::AP214, "SHAPE_REPRESENTATION", "ITEMS", DXSdaiAttrType::Aggregate, "REPRESENTATION_ITEM", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(Dict(c.id).SchemaName()) + " " + c.entity + "." + c.attribute);
    const DXSdaiSchemaDictionary& dict = Dict(c.id);
    const int e = dict.FindEntity(c.entity);
    ASSERT_GE(e, 0);
    const int k = dict.FindAttribute(e, c.attribute);
    // FindAttribute answers -1 for a name it lacks; stopping here keeps the checks below from
    // judging the empty entry that Attribute gives for such an index.
    ASSERT_GE(k, 0);
    const DXSdaiAttributeInfo& attribute = dict.Attribute(e, k);
    EXPECT_EQ(attribute.type, c.type);
    EXPECT_STREQ(attribute.typeName, c.typeName);
    EXPECT_EQ(attribute.optional, c.optional);
  }
}

// Ordinals count from 0 in the order of the type's items, and both names ignore case. An item that
// is only a prefix (NEG), an empty one, an unknown type and a type that is no enumeration (LABEL)
// are told apart from the first item by -1.
TEST(SchemaDictionary, EnumerationOrdinals) {
  struct Case {
    Id id;
    const char* type;
    const char* item;
    int ordinal;
  } cases[] = {
      {Id::AP214, "SURFACE_SIDE", "POSITIVE", 0},
      {Id::AP214, "SURFACE_SIDE", "NEGATIVE", 1},
      {Id::AP214, "surface_side", "both", 2},
      {Id::AP242e2, "SI_PREFIX", "MILLI", 10},
      {Id::AP203e1, "SI_PREFIX", "KILO", 5},
      {Id::AP203e1, "TRANSITION_CODE", "DISCONTINUOUS", 0},
      // A type the schema lacks, used by a supplement entity, comes from the newest schema.
      {Id::AP203e1, "SURFACE_SIDE", "NEGATIVE", 1},
      {Id::AP214, "SURFACE_SIDE", "NEG", -1},
      {Id::AP214, "SURFACE_SIDE", "", -1},
      {Id::AP214, "NO_SUCH_TYPE", "POSITIVE", -1},
      {Id::AP214, "LABEL", "POSITIVE", -1},
      {Id::AP242e2, "", "", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(Dict(c.id).SchemaName()) + " " + c.type + "." + c.item);
    EXPECT_EQ(Dict(c.id).EnumerationOrdinal(c.type, c.item), c.ordinal);
  }
  // Three items match the ordinals 0 to 2 above. A name that exists, but as an entity, has no
  // items.
  EXPECT_EQ(Dict(Id::AP242e2).EnumerationItems("SURFACE_SIDE").size(), 3u);
  EXPECT_TRUE(Dict(Id::AP242e2).EnumerationItems("CARTESIAN_POINT").empty());
}

// Sweeps inherited attributes and supplement entries as well as the schema's own. An attribute
// whose type name led to no items would leave each of its values without an ordinal.
TEST(SchemaDictionary, EveryEnumerationAttributeNamesAKnownEnumeration) {
  for (Id id : kAllIds) {
    const DXSdaiSchemaDictionary& dict = Dict(id);
    for (int e = 0; e < dict.EntityCount(); ++e) {
      for (int k = 0; k < static_cast<int>(dict.Entity(e).attributeCount); ++k) {
        const DXSdaiAttributeInfo& attribute = dict.Attribute(e, k);
        if (attribute.type != DXSdaiAttrType::Enumeration) continue;
        ASSERT_FALSE(dict.EnumerationItems(attribute.typeName).empty())
            << dict.SchemaName() << " " << dict.Entity(e).name << "." << attribute.name << " " << attribute.typeName;
      }
    }
  }
}

// The flag belongs to the entity itself and is not handed down: COMPLEX or plain subtypes of an
// abstract entity need their own value, so rows of both kinds are listed over several schemas.
TEST(SchemaDictionary, AbstractFlags) {
  struct Case {
    Id id;
    const char* entity;
    bool isAbstract;
  } cases[] = {
      {Id::AP203e1, "CURVE", false},          {Id::AP203e1, "BOUNDED_CURVE", false},
      {Id::AP242e2, "B_SPLINE_CURVE", false}, {Id::AP242e2, "CARTESIAN_POINT", false},
      {Id::AP242e2, "TESSELLATED_ITEM", true}, {Id::AP214, "DATED_EFFECTIVITY", false},
      {Id::AP203e1, "ADVANCED_FACE", false},  {Id::AP242e2, "CURVE_11", false},
      {Id::AP203e1, "ACTION_ASSIGNMENT", true}, {Id::AP214, "BINARY_BOOLEAN_EXPRESSION", true},
      {Id::AP242e1, "ASSEMBLY_GEOMETRIC_CONSTRAINT", true}, {Id::AP214, "TESSELLATED_VERTEX_POINT", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(Dict(c.id).SchemaName()) + " " + c.entity);
    const int e = Dict(c.id).FindEntity(c.entity);
    // An unknown name has to stop here, because Entity answers an empty entry for a bad index and
    // its flag would say nothing about the name.
    ASSERT_GE(e, 0);
    EXPECT_EQ(Dict(c.id).Entity(e).isAbstract, c.isAbstract);
  }
}

// The relation includes the entity itself, reaches over several levels and along more than one
// supertype, and does not hold the other way round. ADVANCED_FACE reaches REPRESENTATION_ITEM
// through FACE_SURFACE, but FACE_SURFACE is no ADVANCED_FACE. The AREA_UNIT rows follow its change
// of parent between AP203e1 and AP214.
TEST(SchemaDictionary, SubtypeTests) {
  struct Case {
    Id id;
    const char* entity;
    const char* ancestor;
    bool expected;
  } cases[] = {
      {Id::AP214, "ADVANCED_FACE", "ADVANCED_FACE", true},
      {Id::AP214, "ADVANCED_FACE", "FACE_SURFACE", true},
      {Id::AP214, "ADVANCED_FACE", "FACE", true},
      {Id::AP214, "ADVANCED_FACE", "TOPOLOGICAL_REPRESENTATION_ITEM", true},
      {Id::AP214, "ADVANCED_FACE", "GEOMETRIC_REPRESENTATION_ITEM", true},
      {Id::AP214, "ADVANCED_FACE", "REPRESENTATION_ITEM", true},
      {Id::AP214, "FACE_SURFACE", "ADVANCED_FACE", false},
      {Id::AP214, "ADVANCED_FACE", "EDGE", false},
      {Id::AP242e2, "SEAM_CURVE", "SURFACE_CURVE", true},
      {Id::AP242e2, "FACETED_BREP", "MANIFOLD_SOLID_BREP", true},
      {Id::AP242e2, "OUTER_BOUNDARY_CURVE", "COMPOSITE_CURVE", true},
      {Id::AP242e2, "ORIENTED_CLOSED_SHELL", "CLOSED_SHELL", true},
      {Id::AP242e2, "COMPLEX_TRIANGULATED_FACE", "TESSELLATED_FACE", true},
      {Id::AP242e2, "TESSELLATED_CONNECTING_EDGE", "TESSELLATED_EDGE", true},
      {Id::AP242e2, "GEOMETRIC_ITEM_SPECIFIC_USAGE", "ITEM_IDENTIFIED_REPRESENTATION_USAGE", true},
      {Id::AP242e2, "ADVANCED_BREP_SHAPE_REPRESENTATION", "REPRESENTATION", true},
      {Id::AP242e2, "DRAUGHTING_MODEL", "REPRESENTATION", true},
      {Id::AP242e2, "RATIONAL_B_SPLINE_SURFACE", "B_SPLINE_SURFACE", true},
      {Id::AP203e1, "LENGTH_UNIT", "NAMED_UNIT", true},
      {Id::AP203e1, "AREA_UNIT", "NAMED_UNIT", true},
      {Id::AP214, "AREA_UNIT", "NAMED_UNIT", false},
      {Id::AP214, "AREA_UNIT", "DERIVED_UNIT", true},
      // Supplement entries: they derive from the schema's own entities, never the other way round.
      {Id::AP214, "TESSELLATED_VERTEX_POINT", "VERTEX", true},
      {Id::AP214, "TESSELLATED_VERTEX_POINT", "REPRESENTATION_ITEM", true},
      {Id::AP214, "TESSELLATED_VERTEX_POINT", "VERTEX_POINT", false},
      {Id::AP242e2, "TESSELLATED_CLOSED_SHELL", "CONNECTED_FACE_SET", true},
      {Id::AP242e2, "TESSELLATED_BREP_SHAPE_REPRESENTATION", "SHAPE_REPRESENTATION", true},
      {Id::AP242e2, "VERTEX", "TESSELLATED_VERTEX_POINT", false},
      {Id::AP242e2, "Z5_UUID_ATTRIBUTE", "REPRESENTATION_ITEM", false},
      {Id::AP242e2, "Z5_UUID_ATTRIBUTE", "Z5_UUID_ATTRIBUTE", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(Dict(c.id).SchemaName()) + " " + c.entity + " < " + c.ancestor);
    const DXSdaiSchemaDictionary& dict = Dict(c.id);
    const int e = dict.FindEntity(c.entity), a = dict.FindEntity(c.ancestor);
    // Both indices are checked first: IsSubtypeOf answers false for one out of range, so a
    // misspelt name would let the rows expecting false pass.
    ASSERT_GE(e, 0);
    ASSERT_GE(a, 0);
    EXPECT_EQ(dict.IsSubtypeOf(e, a), c.expected);
  }
}

TEST(SchemaDictionary, SubtypeSetsAgreeWithSupertypeLists) {
  // The precomputed sets must be the closure of the direct supertypes.
  for (Id id : kAllIds) {
    const DXSdaiSchemaDictionary& dict = Dict(id);
    const int count = dict.EntityCount();
    for (int e = 0; e < count; ++e) {
      std::vector<bool> closure(count, false);
      // Starting from the entity itself puts it into its own closure, in line with IsSubtypeOf
      // being true for equal indices.
      std::vector<int> stack{e};
      while (!stack.empty()) {
        const int current = stack.back();
        stack.pop_back();
        // An ancestor reached by two paths is expanded once; the same check would end the walk if
        // the supertypes formed a loop.
        if (closure[current]) continue;
        closure[current] = true;
        for (int k = 0; k < dict.SupertypeCount(current); ++k) {
          const int s = dict.Supertype(current, k);
          // Has to come before the push, since the index is used on closure as soon as it is
          // popped.
          ASSERT_GE(s, 0) << dict.Entity(current).name;
          stack.push_back(s);
        }
      }
      // Compares with each entity and not just the ancestors found, so a surplus member of a set
      // is caught as well as a missing one.
      for (int a = 0; a < count; ++a) {
        ASSERT_EQ(dict.IsSubtypeOf(e, a), closure[a]) << dict.SchemaName() << " " << dict.Entity(e).name << " < "
                                                      << dict.Entity(a).name;
      }
    }
  }
}

TEST(SchemaDictionary, InheritedAttributesComeFromTheSupertypes) {
  // For single inheritance the attribute list starts with the supertype's (a subtype may retype them).
  for (Id id : kAllIds) {
    const DXSdaiSchemaDictionary& dict = Dict(id);
    for (int e = 0; e < dict.EntityCount(); ++e) {
      const DXSdaiEntityInfo& entity = dict.Entity(e);
      // Checked before entities are skipped, so it holds for roots and for several supertypes too.
      ASSERT_LE(entity.ownAttributeBegin, entity.attributeCount);
      // With several supertypes the lists are merged and shared ancestors counted once, so the
      // simple prefix rule does not apply; a root has nothing to compare.
      if (dict.SupertypeCount(e) != 1) continue;
      const int s = dict.Supertype(e, 0);
      ASSERT_EQ(entity.ownAttributeBegin, dict.Entity(s).attributeCount) << entity.name;
      for (int k = 0; k < static_cast<int>(entity.ownAttributeBegin); ++k) {
        const DXSdaiAttributeInfo &mine = dict.Attribute(e, k), &theirs = dict.Attribute(s, k);
        ASSERT_STREQ(mine.name, theirs.name) << entity.name;
        // A derivation may be added on the way down but not lost. ORIENTED_EDGE marks EDGE_START
        // as derived, and an entity below it that dropped the mark would expect a value where the
        // file writes `*`.
        ASSERT_TRUE(mine.derivedInSubtype || !theirs.derivedInSubtype) << entity.name << "." << mine.name;
      }
    }
  }
}

// Positions count from 0 and include the inherited attributes: for EDGE_CURVE, NAME is 0, the two
// edge ends are 1 and 2, edge_geometry is 3 and SAME_SENSE is 4.
TEST(SchemaDictionary, AttributeByNameAnswersMinusOneWhenAbsent) {
  const DXSdaiSchemaDictionary& dict = Dict(Id::AP242e2);
  const int e = dict.FindEntity("EDGE_CURVE");
  ASSERT_GE(e, 0);
  EXPECT_EQ(dict.FindAttribute(e, "NAME"), 0);
  EXPECT_EQ(dict.FindAttribute(e, "edge_geometry"), 3);
  EXPECT_EQ(dict.FindAttribute(e, "SAME_SENSE"), 4);
  for (const char* name : {"TESSELLATED_EDGE_GEOMETRY", "", "EDGE", "SAME_SENSEX"}) {
    EXPECT_EQ(dict.FindAttribute(e, name), -1) << name;
  }
  // -1 is also what FindEntity gives for an unknown name, so its result can be passed on
  // unchecked.
  EXPECT_EQ(dict.FindAttribute(-1, "NAME"), -1);
  EXPECT_EQ(dict.FindAttribute(dict.EntityCount(), "NAME"), -1);
}

// An entity may carry two attributes called NAME, and a plain lookup cannot tell them apart.
// NAME_CO asks for the one that comes from CHARACTERIZED_OBJECT: CHARACTERIZED_REPRESENTATION
// lists NAME, ITEMS, CONTEXT_OF_ITEMS, NAME, so the answer is 3, and CHANGE_ELEMENT lists NAME,
// DESCRIPTION, NAME, so it is 2. CARTESIAN_POINT has a NAME, but not from there, and gives -1.
TEST(SchemaDictionary, NameCoIsTheNameInheritedFromCharacterizedObject) {
  struct Case {
    Id id;
    const char* entity;
    int position;
  } cases[] = {
      {Id::AP242e2, "MODEL_GEOMETRIC_VIEW", 0},
      {Id::AP242e2, "CHARACTERIZED_OBJECT", 0},
      {Id::AP242e2, "CHARACTERIZED_REPRESENTATION", 3},
      {Id::AP242e2, "CHANGE_ELEMENT", 2},
      {Id::AP203e1, "MODEL_GEOMETRIC_VIEW", 0},
      {Id::AP214, "CHARACTERIZED_OBJECT", 0},
      {Id::AP242e2, "CARTESIAN_POINT", -1},
      {Id::AP242e2, "REPRESENTATION", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(Dict(c.id).SchemaName()) + " " + c.entity);
    const DXSdaiSchemaDictionary& dict = Dict(c.id);
    const int e = dict.FindEntity(c.entity);
    ASSERT_GE(e, 0);
    EXPECT_EQ(dict.FindAttribute(e, "NAME_CO"), c.position);
    EXPECT_EQ(dict.FindAttribute(e, "name_co"), c.position);
    if (c.position >= 0) {
      // NAME_CO exists for lookup only; the entry it leads to is still called NAME.
      EXPECT_STREQ(dict.Attribute(e, c.position).name, "NAME");
    }
  }
  EXPECT_EQ(Dict(Id::AP242e2).FindAttribute(-1, "NAME_CO"), -1);
  // A shortened NAME_C must not be taken for the special name.
  EXPECT_EQ(Dict(Id::AP242e2).FindAttribute(Dict(Id::AP242e2).FindEntity("MODEL_GEOMETRIC_VIEW"), "NAME_C"), -1);
}

TEST(SchemaDictionary, OutOfRangeIndicesReadAsEmpty) {
  const DXSdaiSchemaDictionary& dict = Dict(Id::AP214);
  // One below the range, the first index past it and one far beyond; the count includes the
  // supplements.
  for (int bad : {-1, dict.EntityCount(), dict.EntityCount() + 100}) {
    EXPECT_STREQ(dict.Entity(bad).name, "");
    EXPECT_EQ(dict.SupertypeCount(bad), 0);
    EXPECT_EQ(dict.Supertype(bad, 0), -1);
    EXPECT_FALSE(dict.IsSubtypeOf(bad, 0));
    // The ancestor's index is checked for range as well as the entity's.
    EXPECT_FALSE(dict.IsSubtypeOf(0, bad));
    EXPECT_STREQ(dict.Attribute(bad, 0).name, "");
  }
  const int e = dict.FindEntity("CARTESIAN_POINT");
  // CARTESIAN_POINT has NAME at 0 and COORDINATES at 1, so 2 is the first position past its end.
  EXPECT_STREQ(dict.Attribute(e, 2).name, "");
  EXPECT_STREQ(dict.Attribute(e, -1).name, "");
  EXPECT_EQ(dict.Supertype(e, 1), -1);
}

// A supplement must fill a gap and not shadow an entity the schema defines. Whether a row applies
// is therefore held against the raw table, and the place of the entry in the dictionary against
// the same answer.
TEST(SchemaDictionary, SupplementsApplyExactlyWhereTheSchemaLacksTheName) {
  for (Id id : kAllIds) {
    const DXSdaiSchemaDictionary& dict = Dict(id);
    int applied = 0;
    for (int row = 0; row < DXSdaiSupplementEntities::Count(); ++row) {
      const DXSdaiSupplementEntity& entry = DXSdaiSupplementEntities::Entry(row);
      SCOPED_TRACE(std::string(dict.SchemaName()) + " " + entry.name);
      EXPECT_EQ(DXSdaiSupplementEntities::AppliesTo(row, id), !TableHas(id, entry.name));
      if (row > 0) {
        // Strictly rising names also mean that no supplement is listed twice.
        EXPECT_LT(std::string(DXSdaiSupplementEntities::Entry(row - 1).name), entry.name);
      }
      EXPECT_EQ(DXSdaiSupplementEntities::Find(entry.name), row);
      if (DXSdaiSupplementEntities::AppliesTo(row, id)) ++applied;
      const int e = dict.FindEntity(entry.name);
      // Required whether or not the row applies: the name comes either from the schema or from the
      // supplement.
      ASSERT_GE(e, 0);
      // An index from entityCount on marks a supplement entry, a lower one the schema's own.
      EXPECT_EQ(e >= static_cast<int>(TableOf(id).entityCount), DXSdaiSupplementEntities::AppliesTo(row, id));
    }
    // Rules out entries added from elsewhere: if a table had 300 entities and 5 rows applied, the
    // dictionary would have to hold 305.
    EXPECT_EQ(dict.EntityCount(), static_cast<int>(TableOf(id).entityCount) + applied);
  }
}

TEST(SchemaDictionary, SupplementsInheritWhatTheirSupertypeHas) {
  // A supplement's inherited attributes must be its supertypes', in every schema it applies to.
  for (Id id : kAllIds) {
    const DXSdaiSchemaDictionary& dict = Dict(id);
    // Begins where the schema's own table ends, so only supplement entries are visited.
    for (int e = static_cast<int>(TableOf(id).entityCount); e < dict.EntityCount(); ++e) {
      const DXSdaiEntityInfo& entity = dict.Entity(e);
      SCOPED_TRACE(std::string(dict.SchemaName()) + " " + entity.name);
      // Null marks an entity borrowed from the newest schema. Entry takes the row that Find gives
      // for the name, a round trip the test above checks for each row.
      const bool own = DXSdaiSupplementEntities::Entry(DXSdaiSupplementEntities::Find(entity.name)).own != nullptr;
      std::vector<const DXSdaiAttributeInfo*> inherited;
      CollectInherited(dict, e, inherited);
      // Has to stop on a mismatch, since the loop uses the same k on both lists.
      ASSERT_EQ(entity.ownAttributeBegin, inherited.size());
      for (size_t k = 0; k < inherited.size(); ++k) {
        const DXSdaiAttributeInfo& mine = dict.Attribute(e, static_cast<int>(k));
        EXPECT_STREQ(mine.name, inherited[k]->name);
        // Holds for both kinds of supplement: a derivation made higher up stays in force. The
        // equalities further down are for the entries with their own description.
        EXPECT_TRUE(mine.derivedInSubtype || !inherited[k]->derivedInSubtype) << mine.name;
        if (!own) continue;   // a borrowed entity may retype or derive what it inherits
        EXPECT_EQ(mine.derivedInSubtype, inherited[k]->derivedInSubtype);
        EXPECT_EQ(mine.type, inherited[k]->type);
        EXPECT_STREQ(mine.typeName, inherited[k]->typeName);
        EXPECT_EQ(mine.optional, inherited[k]->optional);
      }
    }
  }
}

TEST(SchemaDictionary, BorrowedSupplementsReadAsTheNewestSchemaHasThem) {
  const DXSdaiSchemaDictionary& donor = Dict(Id::AP242e2);
  // AP242e2 is left out because it is the donor the others are compared with.
  for (Id id : {Id::AP203e1, Id::AP203e2, Id::AP214, Id::AP242e1}) {
    const DXSdaiSchemaDictionary& dict = Dict(id);
    for (int row = 0; row < DXSdaiSupplementEntities::Count(); ++row) {
      const DXSdaiSupplementEntity& entry = DXSdaiSupplementEntities::Entry(row);
      // Skips the supplements that have their own description and those whose name this schema
      // defines itself, perhaps differently from the donor.
      if (entry.own || !DXSdaiSupplementEntities::AppliesTo(row, id)) continue;
      SCOPED_TRACE(std::string(dict.SchemaName()) + " " + entry.name);
      EXPECT_EQ(Names(dict, entry.name), Names(donor, entry.name));
      // Compared by name, since the same entity has its own index in each dictionary.
      EXPECT_EQ(Supertypes(dict, entry.name), Supertypes(donor, entry.name));
      EXPECT_EQ(dict.Entity(dict.FindEntity(entry.name)).isAbstract, donor.Entity(donor.FindEntity(entry.name)).isAbstract);
    }
  }
  // The tessellated family reads in a schema that predates it, kind tests included.
  const DXSdaiSchemaDictionary& ap214 = Dict(Id::AP214);
  EXPECT_EQ(Names(ap214, "TRIANGULATED_FACE"), Names(donor, "TRIANGULATED_FACE"));
  EXPECT_TRUE(ap214.IsSubtypeOf(ap214.FindEntity("TRIANGULATED_FACE"), ap214.FindEntity("TESSELLATED_FACE")));
  EXPECT_TRUE(ap214.IsSubtypeOf(ap214.FindEntity("TRIANGULATED_FACE"), ap214.FindEntity("REPRESENTATION_ITEM")));
  // Despite its name it belongs to the tessellated items and not to the topological faces, unlike
  // TESSELLATED_FACE_SURFACE, whose supertype is FACE.
  EXPECT_FALSE(ap214.IsSubtypeOf(ap214.FindEntity("TRIANGULATED_FACE"), ap214.FindEntity("FACE")));
  const DXSdaiSchemaDictionary& ap203 = Dict(Id::AP203e1);
  // Written out in full, as comparing two dictionaries alone would also pass if both answered
  // "<unknown>".
  EXPECT_EQ(Names(ap203, "MEASURE_REPRESENTATION_ITEM"), "NAME,VALUE_COMPONENT,UNIT_COMPONENT");
  EXPECT_EQ(Supertypes(ap203, "GEOMETRIC_ITEM_SPECIFIC_USAGE"), "ITEM_IDENTIFIED_REPRESENTATION_USAGE");
}

// Code that looks these names up can count on an index whichever schema the file declares; it does
// not matter whether the schema's table or a supplement provides the entity. Removing a supplement
// row that a schema depends on would show here.
TEST(SchemaDictionary, NamesTheReadersUseAreKnownInEverySchema) {
  for (Id id : kAllIds) {
    const DXSdaiSchemaDictionary& dict = Dict(id);
    for (const char* name : {"Z5_UUID_ATTRIBUTE", "CURVE_11", "TESSELLATED_VERTEX_POINT", "TESSELLATED_EDGE_CURVE",
                             "TESSELLATED_FACE_SURFACE", "TESSELLATED_CLOSED_SHELL", "TESSELLATED_OPEN_SHELL",
                             "TESSELLATED_BREP_SHAPE_REPRESENTATION", "SHAPE_REPRESENTATION", "ADVANCED_FACE",
                             "B_SPLINE_SURFACE_WITH_KNOTS", "CONVERSION_BASED_UNIT", "SHAPE_DEFINITION_REPRESENTATION",
                             "TESSELLATED_SOLID", "TESSELLATED_SHELL", "TESSELLATED_WIRE", "TESSELLATED_VERTEX",
                             "TESSELLATED_POINT_SET", "TESSELLATED_GEOMETRIC_SET", "COORDINATES_LIST",
                             "COMPLEX_TRIANGULATED_SURFACE_SET", "TESSELLATED_CONNECTING_EDGE",
                             "REPOSITIONED_TESSELLATED_ITEM", "TESSELLATED_SHAPE_REPRESENTATION_WITH_ACCURACY_PARAMETERS",
                             "MEASURE_REPRESENTATION_ITEM", "GEOMETRIC_ITEM_SPECIFIC_USAGE", "DRAUGHTING_MODEL",
                             "CONSTRUCTIVE_GEOMETRY_REPRESENTATION", "SHELL_BASED_WIREFRAME_SHAPE_REPRESENTATION"}) {
      EXPECT_GE(dict.FindEntity(name), 0) << dict.SchemaName() << " " << name;
    }
  }
}

}  // namespace
