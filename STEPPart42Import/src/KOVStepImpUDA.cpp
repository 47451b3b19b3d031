// The user-defined-attribute reader of a file: attributes of products, geometric items and geometric sets.
//
// The reader walks lists of its own, copied from the model's populations, and finds what refers to an
// instance through the model's cached reverse index: the model's extents are never emptied or filtered, so
// every later reader of the same file sees them whole.
#include "KOVStepImpUDA.h"

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "DXSdaiAppInstance.h"
#include "DXSdaiModel.h"
#include "KOVEnvironment.h"
#include "KOVMsgCatalog.h"
#include "KOVReport.h"
#include "KOVSTEPToolsUnit.h"
#include "KOVStepNumberFormatting.h"
#include "KOVStepSdaiReaders.h"
#include "KOVStepTools.h"
#include "KOVTrace.h"

// Collects the user-defined attributes of a model into one flat list keyed by owner id, and checks
// the number delivered against the numbers the file declares. InitializeImportUDA chooses between
// the current and the older reading, fills the list and then publishes the reader as the current
// one; GetUDA copies out the entries of one owner. StoreUDA_VPcomputed counts delivered attributes
// under the product definition in _CurrentStepPD, so that pointer must be right before it is
// called. Check_VP finally compares those counters with the declared ones and writes the outcome
// to the report.
KOVStepImpUDA* KOVStepImpUDA::_CurrentStepImpUDA = nullptr;
// Key of the record that StoreUDA_VPcomputed adds to; a count made under the wrong key would be
// compared with another product's declarations.
DXSdaiAppInstance* KOVStepImpUDA::_CurrentStepPD = nullptr;

namespace {

constexpr int kTraceLevel = 2;

// One attribute value, already formatted as text, with the name of its type. The flag is 0 only
// for a measure of unknown unit, which is delivered as a string.
struct Value {
  KOVUnicodeString value;
  KOVUnicodeString type;
  int flag = 1;
};

// Asks the schema, not the population: an entity can be defined and have no instances.
// InitializeImportUDA and the declaration readers test this before they search by entity name.
bool Defines(DXSdaiModel* model, const char* entity) { return model->GetEntityDefinition(entity) != nullptr; }

std::vector<DXSdaiAppInstance*> Population(DXSdaiModel* model, const char* entity) {
  std::vector<DXSdaiAppInstance*> instances;
  CreateListWithNameEntity(model, entity, instances);
  return instances;
}

// Stays null when the reader finds no instance, so callers test the result instead of a status.
DXSdaiAppInstance* Reference(const DXSdaiAppInstance* instance, const char* attribute) {
  DXSdaiAppInstance* value = nullptr;
  ReadAttrSdaiInstanceOfSdaiInstance(instance, attribute, value);
  return value;
}

KOVUnicodeString Text(const DXSdaiAppInstance* instance, const char* attribute) {
  KOVUnicodeString value;
  ReadAttrStringOfSdaiInstance(instance, attribute, value);
  return value;
}

// 0 stands for no instance, which is why the readers treat an owner id of 0 as no owner.
int IdOf(const DXSdaiAppInstance* instance) { return instance ? static_cast<int>(instance->GetId()) : 0; }

// The real of a value, inside a typed value too; none for a value that is no finite number.
std::optional<double> Real(const DXSdaiPrimitiveH& value) {
  double real = 0.0;
  if (!value.CrossPrimitive().GetReal(real) || !std::isfinite(real)) return std::nullopt;
  return real;
}

// An integer as the file writes it, or a real truncated toward zero (COUNT_MEASURE(7.)), when it fits an int.
std::optional<int> Integer(const DXSdaiPrimitiveH& value) {
  const DXSdaiPrimitiveH inner = value.CrossPrimitive();
  int integer = 0;
  // When AP242 is requested, an integer skips this branch and goes through the real conversion
  // below.
  if (inner.Kind() == DXSdaiValueKind::Integer && !KOVStepTools::IsAP242Requested() && inner.GetInteger(integer))
    return integer;
  const std::optional<double> real = Real(inner);
  if (!real) return std::nullopt;
  const double truncated = std::trunc(*real);
  // Tested before the cast, because converting a double outside the range of int is undefined. So
  // -7.9 gives -7, while 3e9 gives no value.
  if (truncated < std::numeric_limits<int>::min() || truncated > std::numeric_limits<int>::max()) return std::nullopt;
  return static_cast<int>(truncated);
}

// A VALUE_COMPONENT: a count as an integer, any other measure as a real.
std::optional<Value> ValueComponent(const DXSdaiAppInstance* item) {
  const DXSdaiPrimitiveH component = item->GetAttribute("VALUE_COMPONENT");
  DXSdaiSelectH select;
  // The type name of the select decides: COUNT_MEASURE(7.) becomes "7" of type integer, whereas 7.
  // under another measure type becomes a real.
  if (component.GetSelect(select) && select.GetTypeName() == "COUNT_MEASURE") {
    const std::optional<int> count = Integer(component);
    if (!count) return std::nullopt;
    return Value{IntegerToUnicodeString(*count), KOVUnicodeString("integer")};
  }
  const std::optional<double> real = Real(component);
  if (!real) return std::nullopt;
  return Value{RealToUnicodeString(*real, 3, 16), KOVUnicodeString("real")};
}

// Value, type and flag of one item of the current reading; none for an item of another kind or without a value.
std::optional<Value> CurrentItem(DXSdaiAppInstance* item) {
  // The tests run in order and the first match decides. A matching item whose value cannot be read
  // gives none at once, without trying the later kinds.
  if (item->IsKindOf("DESCRIPTIVE_REPRESENTATION_ITEM")) {
    DXSdaiString raw;
    if (!item->GetAttribute("DESCRIPTION").CrossPrimitive().GetString(raw)) return std::nullopt;
    KOVUnicodeString text = raw.ConvertToUnicode();
    // Only the exact upper-case words count as boolean; "True" stays a string.
    const bool boolean = text == KOVUnicodeString("TRUE") || text == KOVUnicodeString("FALSE");
    return Value{text, KOVUnicodeString(boolean ? "boolean" : "string")};
  }
  if (item->IsKindOf("INTEGER_REPRESENTATION_ITEM")) {
    const std::optional<int> integer = Integer(item->GetAttribute("THE_VALUE"));
    if (!integer) return std::nullopt;
    return Value{IntegerToUnicodeString(*integer), KOVUnicodeString("integer")};
  }
  if (item->IsKindOf("REAL_REPRESENTATION_ITEM")) {
    const std::optional<double> real = Real(item->GetAttribute("THE_VALUE"));
    if (!real) return std::nullopt;
    return Value{RealToUnicodeString(*real, 3, 16), KOVUnicodeString("real")};
  }
  if (item->IsKindOf("BOOLEAN_REPRESENTATION_ITEM")) {
    DXSdaiBoolean boolean = DXSdaiFALSE;
    item->GetAttribute("THE_VALUE").CrossPrimitive().GetBoolean(boolean);
    // Anything other than a true value is delivered as FALSE, so this branch always yields a
    // value.
    return Value{KOVUnicodeString(boolean == DXSdaiTRUE ? "TRUE" : "FALSE"), KOVUnicodeString("boolean")};
  }
  if (item->IsKindOf("VALUE_REPRESENTATION_ITEM")) return ValueComponent(item);
  if (item->IsKindOf("MEASURE_REPRESENTATION_ITEM")) {
    double value = 0.0;
    KOVUnicodeString kind;
    // The value and the name of its magnitude come from the unit conversion to MKS; an item whose
    // conversion fails is left unread.
    if (FAILED(KOVSTEPToolsUnit::ReadSdaiMeasureWithUnit(item, "MKS", value, kind))) return std::nullopt;
    const bool unknown = kind == KOVUnicodeString("UNKNOWN");
    // An unknown unit does not lose the value: it goes out as a string with flag 0.
    // StoreUDA_VPcomputed counts that flag as unsupported, and Check_VP allows for it in the
    // comparison.
    return Value{RealToUnicodeString(value, 2, 20), unknown ? KOVUnicodeString("string") : kind, unknown ? 0 : 1};
  }
  return std::nullopt;
}

// The same for the older reading, whose measures are lengths in metres written in millimetres.
std::optional<Value> OlderItem(DXSdaiAppInstance* item) {
  if (item->IsKindOf("DESCRIPTIVE_REPRESENTATION_ITEM")) {
    DXSdaiString raw;
    if (!item->GetAttribute("DESCRIPTION").CrossPrimitive().GetString(raw)) return std::nullopt;
    // Here TRUE and FALSE stay strings, unlike in the current reading.
    return Value{raw.ConvertToUnicode(), KOVUnicodeString("string")};
  }
  if (item->IsKindOf("VALUE_REPRESENTATION_ITEM")) return ValueComponent(item);
  if (item->IsKindOf("MEASURE_REPRESENTATION_ITEM")) {
    const std::optional<double> real = Real(item->GetAttribute("VALUE_COMPONENT"));
    if (!real) return std::nullopt;
    // A stored 2500 is delivered as 2.5 of type length; the item's unit is not consulted.
    return Value{RealToUnicodeString(*real / 1000.0, 3, 16), KOVUnicodeString("length")};
  }
  return std::nullopt;
}

// The owner of a product definition's attributes is the definition itself, once it belongs to a product.
int ProductOwner(DXSdaiAppInstance* productDefinition) {
  DXSdaiAppInstance* formation = Reference(productDefinition, "FORMATION");
  // Without a formation, or with one that names no product, the answer is 0 and both readings then
  // skip the whole property.
  if (!formation || !Reference(formation, "OF_PRODUCT")) return 0;
  const int id = IdOf(productDefinition);
  GetStepTrace()->TraPut(kTraceLevel, "<I> UDA sur Produit #%d\n", id);
  return id;
}

// The geometric item that a shape aspect designates through the shape representations defining `definition`:
// the last geometric or topological item of the first such representation that has one; a trimmed curve hands
// over to its basis curve.
int ShapeAspectOwner(DXSdaiModel* model, DXSdaiAppInstance* shapeAspect, DXSdaiAppInstance* definition) {
  // 0 until an item qualifies, which also serves as the signal to go on to the next
  // representation.
  int owner = 0;
  for (DXSdaiAppInstance* sdr :
       model->GetReferencingInstances(definition, "SHAPE_DEFINITION_REPRESENTATION", "DEFINITION")) {
    DXSdaiAppInstance* representation = Reference(sdr, "USED_REPRESENTATION");
    std::vector<DXSdaiAppInstance*> items;
    // A representation that is missing or whose items cannot be read ends the search; later ones
    // are not tried.
    if (!representation || !ReadAttrVectorOfSdaiInstance(representation, "ITEMS", items)) break;
    for (DXSdaiAppInstance* item : items) {
      if (!item) continue;
      if (item->IsKindOf("GEOMETRIC_REPRESENTATION_ITEM") || item->IsKindOf("TOPOLOGICAL_REPRESENTATION_ITEM")) {
        // Overwritten by each later match: with geometric items #10 and #12 in that order, the
        // owner is 12.
        owner = IdOf(item);
        // A trimmed curve without a basis curve puts the owner back to 0, even after an earlier
        // match.
        if (item->IsKindOf("TRIMMED_CURVE")) owner = IdOf(Reference(item, "BASIS_CURVE"));
      }
      GetStepTrace()->TraPut(kTraceLevel, "<I> UDA sur SHAPE_ASPECT #%d sur entite #%d de type %s\n",
                             IdOf(shapeAspect), owner, item->GetTypeName().c_str());
    }
    if (owner != 0) break;
  }
  return owner;
}

// The representation of the first property-definition representation (shape ones aside) of the definition.
DXSdaiAppInstance* ValueRepresentation(DXSdaiModel* model, DXSdaiAppInstance* propertyDefinition) {
  for (DXSdaiAppInstance* pdr :
       model->GetReferencingInstances(propertyDefinition, "PROPERTY_DEFINITION_REPRESENTATION", "DEFINITION")) {
    // SHAPE_DEFINITION_REPRESENTATION is a subtype of the entity searched for, so it can turn up
    // among the results; it leads to geometry, not to attribute values.
    if (pdr->GetTypeName() == "SHAPE_DEFINITION_REPRESENTATION") continue;
    // The first match decides even when its representation is null; callers treat null as a
    // property without values.
    return Reference(pdr, "USED_REPRESENTATION");
  }
  return nullptr;
}

void TraceValue(int representation, const KOVUnicodeString& name, const KOVUnicodeString& value) {
  GetStepTrace()->TraPut(kTraceLevel, "<I> UDA de Rep=#%d - Name=%s - Value=%s\n", representation, name.c_str(),
                         value.c_str());
}

// An item the tables do not read is traced and kept out of the attributes.
void TraceUnread(int representation, const KOVUnicodeString& name, const DXSdaiAppInstance* item) {
  GetStepTrace()->TraPut(kTraceLevel, "<W> UDA de Rep=#%d - Name=%s - entite #%d de type %s non lue\n",
                         representation, name.c_str(), IdOf(item), item->GetTypeName().c_str());
}

// The counters in check order: the declared name of each, and the label key of its report line.
struct CounterRow {
  KOVStpUDA::Counter counter;
  const char* declaredName;
  const char* labelKey;
};

// Unsupported has neither name nor label, so no declaration can set it, and Check_VP reports it in
// a warning of its own.
const CounterRow kCounterRows[] = {
    {KOVStpUDA::Part, "part user attributes", "KOVStepMsg.Imp.UDA_Part"},
    {KOVStpUDA::Point, "vertex user attributes", "KOVStepMsg.Imp.UDA_Point"},
    {KOVStpUDA::Wire, "edge user attributes", "KOVStepMsg.Imp.UDA_Wire"},
    {KOVStpUDA::Shell, "face user attributes", "KOVStepMsg.Imp.UDA_Shell"},
    {KOVStpUDA::Solid, "solid user attributes", "KOVStepMsg.Imp.UDA_Solid"},
    {KOVStpUDA::String, "text user attributes", "KOVStepMsg.Imp.UDA_String"},
    {KOVStpUDA::Integer, "integer user attributes", "KOVStepMsg.Imp.UDA_Integer"},
    {KOVStpUDA::Real, "real user attributes", "KOVStepMsg.Imp.UDA_Real"},
    {KOVStpUDA::Boolean, "boolean user attributes", "KOVStepMsg.Imp.UDA_Boolean"},
    {KOVStpUDA::Measure, "measure value user attributes", "KOVStepMsg.Imp.UDA_Measure"},
    {KOVStpUDA::Unsupported, nullptr, nullptr},
    {KOVStpUDA::GeoSet, "geometric set user attributes", "KOVStepMsg.Imp.UDA_GeoSet"},
};

// The counter a declaration names; a name the table does not know declares part attributes.
KOVStpUDA::Counter DeclaredCounter(const KOVUnicodeString& name) {
  // A second accepted spelling for geometric sets, tested apart because the table holds one name
  // per counter.
  if (name == KOVUnicodeString("Halvane Geometric Set user attributes")) return KOVStpUDA::GeoSet;
  for (const CounterRow& row : kCounterRows)
    if (row.declaredName && name == KOVUnicodeString(row.declaredName)) return row.counter;
  return KOVStpUDA::Part;
}

// The counter of an owner kind; geometric sets aside, every kind not named here counts as the part's.
KOVStpUDA::Counter OwnerCounter(const KOVUnicodeString& kind) {
  // Compares exact entity names, not kinds: a CIRCLE or a CLOSED_SHELL is not in the list and
  // counts as the part's.
  const std::string& k = kind.str();
  if (k == "PRODUCT_DEFINITION") return KOVStpUDA::Part;
  if (k == "CARTESIAN_POINT") return KOVStpUDA::Point;
  if (k == "COMPOSITE_CURVE" || k == "LINE" || k == "POLYLINE") return KOVStpUDA::Wire;
  if (k == "OPEN_SHELL" || k == "PLANE") return KOVStpUDA::Shell;
  if (k == "SHAPE_ASPECT") return KOVStpUDA::GeoSet;
  if (k == "MANIFOLD_SOLID_BREP") return KOVStpUDA::Solid;
  return KOVStpUDA::Part;
}

std::string Message(const char* key, const std::vector<std::string>& parameters = {}) {
  return KOVMsgCatalog::BuildMessage("KOVStepMsg", key, parameters);
}

std::string Decimal(int value) { return IntegerToUnicodeString(value).str(); }

// Accepts a null report, so Check_VP can run its comparison without testing before every line.
void Put(KOVReport* report, const std::string& text) {
  if (report) report->PutCharMsg(KOVUnicodeString(text));
}

}  // namespace

KOVStepImpUDA::KOVStepImpUDA() = default;

KOVStepImpUDA::~KOVStepImpUDA() {
  // The static pointers are reset first, so they no longer name this reader while its lists are
  // emptied.
  _CurrentStepImpUDA = nullptr;
  _CurrentStepPD = nullptr;
  CloseImportUDA();
}

// Records go together with attributes, so counts from one file cannot be compared with the
// declarations of the next.
void KOVStepImpUDA::CloseImportUDA() {
  _attributes.clear();
  _records.clear();
}

void KOVStepImpUDA::InitializeImportUDA(DXSdaiModel* model) {
  // Withdrawn here and set again only after a complete reading. Each early return below therefore
  // leaves no current reader, and the lists empty.
  _CurrentStepImpUDA = nullptr;
  CloseImportUDA();
  if (!model) return;
  const bool older = KOVDXEnvironmentVariable::HasBeenSet("KOVDXSTEPUDA_OLD");
  // Both readings search by these entity names, through ValueRepresentation and ShapeAspectOwner,
  // so a schema without either of them holds nothing to read.
  if (!Defines(model, "PROPERTY_DEFINITION_REPRESENTATION") || !Defines(model, "SHAPE_DEFINITION_REPRESENTATION"))
    return;
  // The environment variable alone chooses the reading; neither falls back to the other when it
  // finds nothing.
  if (older) {
    if (!Defines(model, "PROPERTY_DEFINITION")) return;
    ReadOlder(model);
  } else {
    if (!Defines(model, "GENERAL_PROPERTY_ASSOCIATION")) return;
    ReadCurrent(model);
  }
  _CurrentStepImpUDA = this;
}

// Goes from each association to its derived property definition, which supplies the name, the
// owner and, through its representation, the values. All items of one property share its name:
// three readable items give three attributes called the same.
void KOVStepImpUDA::ReadCurrent(DXSdaiModel* model) {
  for (DXSdaiAppInstance* association : Population(model, "GENERAL_PROPERTY_ASSOCIATION")) {
    DXSdaiAppInstance* propertyDefinition = Reference(association, "DERIVED_DEFINITION");
    if (!propertyDefinition) continue;
    const KOVUnicodeString name = Text(propertyDefinition, "NAME");
    DXSdaiAppInstance* owner = Reference(propertyDefinition, "DEFINITION");
    // Stays 0 for an owner that is missing, of another kind or without a resolved item; the values
    // are then traced but not kept.
    int ownerId = 0;
    if (owner && owner->IsKindOf("NEXT_ASSEMBLY_USAGE_OCCURRENCE")) {
      GetStepTrace()->TraPut(kTraceLevel, "<I> UDA sur NAUO non traite\n");
      continue;
    }
    if (owner && owner->IsKindOf("PRODUCT_DEFINITION")) {
      // A definition that belongs to no product drops the property altogether, before its values
      // are traced.
      if ((ownerId = ProductOwner(owner)) == 0) continue;
    } else if (owner && owner->IsKindOf("SHAPE_ASPECT")) {
      const KOVUnicodeString description = Text(owner, "DESCRIPTION");
      // A geometric set is its own owner; any other shape aspect only points at geometry, and the
      // item found through it becomes the owner.
      if (description == KOVUnicodeString("Halvane Geometric Set") ||
          description == KOVUnicodeString("Halvane Ordered Geometric Set"))
        ownerId = IdOf(owner);
      else
        ownerId = ShapeAspectOwner(model, owner, owner);
    }

    DXSdaiAppInstance* representation = ValueRepresentation(model, propertyDefinition);
    std::vector<DXSdaiAppInstance*> items;
    // Items are read only once an owner has been looked for, so a property without a
    // representation costs no more than that search.
    if (!representation || !ReadAttrVectorOfSdaiInstance(representation, "ITEMS", items)) continue;
    for (DXSdaiAppInstance* item : items) {
      if (!item) continue;
      std::optional<Value> value = CurrentItem(item);
      if (!value) {
        // One unreadable item does not stop the others of the same property.
        TraceUnread(IdOf(representation), name, item);
        continue;
      }
      TraceValue(IdOf(representation), name, value->value);
      // Kept in file order, and not merged: a name used twice for one owner gives two entries,
      // which GetUDA returns both.
      if (ownerId != 0) _attributes.push_back({ownerId, name, value->value, value->type, value->flag});
    }
  }
}

// Here a property definition is only a container, recognised by a fixed name, and each item
// carries the name of its own attribute. One container with items "colour" and "batch" gives two
// attributes, where the current reading would give both the property's name.
void KOVStepImpUDA::ReadOlder(DXSdaiModel* model) {
  for (DXSdaiAppInstance* propertyDefinition : Population(model, "PROPERTY_DEFINITION")) {
    if (Text(propertyDefinition, "NAME") != KOVUnicodeString("user defined attribute")) continue;
    DXSdaiAppInstance* owner = Reference(propertyDefinition, "DEFINITION");
    int ownerId = 0;
    if (owner && owner->IsKindOf("NEXT_ASSEMBLY_USAGE_OCCURRENCE")) {
      GetStepTrace()->TraPut(kTraceLevel, "<W> UDA sur NAUO non traite\n");
      continue;
    }
    if (owner && owner->IsKindOf("PRODUCT_DEFINITION")) {
      // As in the current reading, a definition without a product is skipped with all its values.
      if ((ownerId = ProductOwner(owner)) == 0) continue;
    } else if (owner && owner->IsKindOf("SHAPE_ASPECT")) {
      // The older files define the item's shape representation by the property definition itself.
      ownerId = ShapeAspectOwner(model, owner, propertyDefinition);
    }

    DXSdaiAppInstance* representation = ValueRepresentation(model, propertyDefinition);
    std::vector<DXSdaiAppInstance*> items;
    if (!representation || !ReadAttrVectorOfSdaiInstance(representation, "ITEMS", items)) continue;
    for (DXSdaiAppInstance* item : items) {
      if (!item) continue;
      // Read before the value, so that an unread item can still be traced by name.
      const KOVUnicodeString name = Text(item, "NAME");
      std::optional<Value> value = OlderItem(item);
      if (!value) {
        TraceUnread(IdOf(representation), name, item);
        continue;
      }
      TraceValue(IdOf(representation), name, value->value);
      // The flag is fixed at 1: this reading never marks a measure as unsupported.
      if (ownerId != 0) _attributes.push_back({ownerId, name, value->value, value->type, 1});
    }
  }
}

// Appends to four parallel lists, where index i describes one attribute. The lists are not cleared
// first, so a caller can gather several owners into them; an unknown owner adds nothing.
void KOVStepImpUDA::GetUDA(int ownerId, KOVListValKOVUnicodeString& names, KOVListValKOVUnicodeString& values,
                           KOVListValKOVUnicodeString& types, KOVRawCollint& flags) const {
  for (const Attribute& attribute : _attributes) {
    if (attribute.ownerId != ownerId) continue;
    names.Append(attribute.name);
    values.Append(attribute.value);
    types.Append(attribute.type);
    flags.Append(attribute.flag);
  }
}

HRESULT KOVStepImpUDA::CheckSdaiUnitandGetUDAType(DXSdaiAppInstance*& unit, KOVUnicodeString& type) const {
  type = KOVUnicodeString();
  // Plane angles are named directly; other units, and a null one, go to the conversion table,
  // whose factor is dropped because only the type name is wanted.
  if (unit && unit->IsKindOf("PLANE_ANGLE_UNIT")) {
    type = KOVUnicodeString("angle");
  } else {
    double factor = 1.0;
    type = KOVSTEPToolsUnit::GetFactorConversion(unit, "MKS", factor);
  }
  // An empty type name is the sign that the unit was not recognised.
  return type.IsNull() ? E_FAIL : S_OK;
}

// Counts one delivered attribute under its owner kind and then under its value type. A length on
// an OPEN_SHELL raises Shell, Real and Measure by one each.
void KOVStepImpUDA::StoreUDA_VPcomputed(KOVUnicodeString& ownerKind, KOVUnicodeString& type, int flag) {
  // The first attribute counted for a product definition creates its record; later ones add to the
  // same one.
  KOVStpUDA* record = Get_Current_VP_Computed(_CurrentStepPD);
  if (!record) {
    if (_records.empty()) _records.reserve(10);
    // Each record lives in its own allocation, so a pointer from Get_Current_VP_Computed stays
    // valid when the vector grows.
    _records.push_back(std::make_unique<KOVStpUDA>(_CurrentStepPD));
    record = _records.back().get();
  }
  std::int32_t* counters = record->_Counters;
  const KOVStpUDA::Counter owner = OwnerCounter(ownerKind);
  ++counters[owner];
  // The types of geometric-set attributes are not counted.
  if (owner == KOVStpUDA::GeoSet) return;
  const std::string& t = type.str();
  if (t == "string")
    ++counters[KOVStpUDA::String];
  else if (t == "integer")
    ++counters[KOVStpUDA::Integer];
  else if (t == "real")
    ++counters[KOVStpUDA::Real];
  else if (t == "boolean")
    ++counters[KOVStpUDA::Boolean];
  else if (KOVSTEPToolsUnit::IsAMagnitude(type)) {
    // A magnitude counts twice, as a real and as a measure, and Check_VP compares both counters.
    ++counters[KOVStpUDA::Real];
    ++counters[KOVStpUDA::Measure];
  }
  // A measure of unknown unit arrives as type string with flag 0, so it raises both String and
  // Unsupported. Check_VP uses the second to correct the first.
  if (flag == 0) ++counters[KOVStpUDA::Unsupported];
}

KOVStpUDA* KOVStepImpUDA::Get_Current_VP_Computed(DXSdaiAppInstance* productDefinition) {
  // A null key is matched too: it finds the record of what was counted while no product definition
  // was set.
  for (const std::unique_ptr<KOVStpUDA>& record : _records)
    if (record->_ProductDefinition == productDefinition) return record.get();
  return nullptr;
}

void KOVStepImpUDA::GetUDA_VP(DXSdaiModel* model, DXSdaiAppInstance* productDefinition,
                              int declared[KOVStpUDA::CounterCount]) {
  // -1 means not declared, which has to differ from a declared 0: a 0 is compared with the
  // computed count and can fail the check. The early return below leaves every entry at -1.
  for (int i = 0; i < KOVStpUDA::CounterCount; ++i) declared[i] = -1;
  if (!model || !productDefinition || !Defines(model, "PROPERTY_DEFINITION")) return;
  for (DXSdaiAppInstance* propertyDefinition :
       model->GetReferencingInstances(productDefinition, "PROPERTY_DEFINITION", "DEFINITION"))
    if (Text(propertyDefinition, "NAME") == KOVUnicodeString("attribute validation property"))
      GetUDA_VP_PropDef(model, propertyDefinition, declared);
}

void KOVStepImpUDA::GetUDA_VP_PropDef(DXSdaiModel* model, DXSdaiAppInstance* propertyDefinition,
                                      int declared[KOVStpUDA::CounterCount]) {
  if (!Defines(model, "PROPERTY_DEFINITION_REPRESENTATION")) return;
  for (DXSdaiAppInstance* pdr :
       model->GetReferencingInstances(propertyDefinition, "PROPERTY_DEFINITION_REPRESENTATION", "DEFINITION")) {
    DXSdaiAppInstance* representation = Reference(pdr, "USED_REPRESENTATION");
    // A missing representation ends the reading of this property, while unreadable items only skip
    // to the next one. Counts already stored are kept in both cases.
    if (!representation) return;
    std::vector<DXSdaiAppInstance*> items;
    if (!ReadAttrVectorOfSdaiInstance(representation, "ITEMS", items)) continue;
    for (DXSdaiAppInstance* item : items) {
      if (!item || !item->IsKindOf("VALUE_REPRESENTATION_ITEM")) continue;
      const DXSdaiPrimitiveH component = item->GetAttribute("VALUE_COMPONENT");
      DXSdaiSelectH select;
      // Only counts declare a number of attributes; other measures are passed over.
      if (!component.GetSelect(select) || select.GetTypeName() != "COUNT_MEASURE") continue;
      // A count that is not finite or does not fit an int leaves the entry as it was, so it may
      // stay undeclared.
      if (const std::optional<int> count = Integer(component))
        declared[DeclaredCounter(Text(item, "NAME"))] = *count;
    }
  }
}

void KOVStepImpUDA::Check_VP(DXSdaiModel* model, DXSdaiAppInstance* productDefinition,
                             KOVUnicodeString& productName) {
  // What was delivered before any product counts against no product: it is never checked.
  if (!productDefinition) return;
  const KOVStpUDA* record = Get_Current_VP_Computed(productDefinition);
  // A product for which nothing was counted gets neither a report section nor a status, even if
  // the file declares attributes for it.
  if (!record) return;
  const std::string name = productName.str();
  int declared[KOVStpUDA::CounterCount];
  GetUDA_VP(model, productDefinition, declared);
  KOVReport* report = StaticReport();
  Put(report, Message("KOVStepMsg.Imp.UDA_ValidationProperties", {name}) +
                  "\n-------------------------------------------------");

  const int unsupported = record->_Counters[KOVStpUDA::Unsupported];
  bool passed = true;
  for (const CounterRow& row : kCounterRows) {
    const int computed = record->_Counters[row.counter];
    int read = declared[row.counter];
    // An undeclared counter is shown as 0 but cannot fail the check, whatever was computed.
    if (read == -1) {
      read = 0;
    } else if (read != computed) {
      // Measures of an unknown unit were delivered as text: the file counts them as measures.
      const bool asText = row.counter == KOVStpUDA::String && read == computed - unsupported;
      // With 4 strings computed, 1 of them unsupported, and no measures, a file declaring 3 texts
      // and 1 measure passes: 3 = 4 - 1 and 1 = 0 + 1.
      const bool asMeasure =
          (row.counter == KOVStpUDA::Real || row.counter == KOVStpUDA::Measure) && read == computed + unsupported;
      // One mismatch fails the whole product, but the loop goes on so that the report still lists
      // the remaining counters.
      if (!asText && !asMeasure) passed = false;
    }
    // Unsupported is left to the warning after the loop, and a line of two zeros would say
    // nothing.
    if (row.counter == KOVStpUDA::Unsupported || (read == 0 && computed == 0)) continue;
    Put(report, Message("KOVStepMsg.Imp.UDA_ComputedReadProperties",
                        {Message(row.labelKey), Decimal(computed), Decimal(read)}));
  }
  // Printed even when the check passes, since the tolerance above can accept counts that include
  // unsupported measures.
  if (unsupported != 0) Put(report, Message("KOVStepMsg.Imp.Warning_UDA_unsupported", {Decimal(unsupported)}));
  if (report) report->UpdatePropertiesStatus(KOVUnicodeString("UDA"), passed ? 1 : 0);
  Put(report, Message(passed ? "KOVStepMsg.Imp.UDA_StatusOK" : "KOVStepMsg.Imp.UDA_StatusKO", {name}));
}
