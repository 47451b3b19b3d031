// KOVStepXMLPMIRegistry: the nine tables of annotated sets, the set counter, and the value reader.
#include "KOVStepXMLPMIRegistry.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <unordered_set>

#include "KOVStepXMLServices.h"
#include "KOVStepXMLUniqueNodeId.h"

namespace KOVStepXMLPMIRegistry {
namespace {

// What RegisterItem takes from a node; ResolveItem answers from this record without going back to
// the tree.
struct ItemRecord {
  KOVUnicodeString name, description, identifier, key;
};
// The text grows with each AppendText under the same key, while name and owner are those of the
// last call.
struct TextRecord {
  KOVDXUnicodeString name, text, owner;
};

template <class V>
using SetTable = std::unordered_map<KOVDXUnicodeString, OrderedTable<V>, std::hash<KOVUnicodeString>>;

// The tables live with the library; a set lives from NewSet to ClearSet, the aliases as long as the library.
struct Tables {
  // Two levels: the set id leads to a table, and the item key leads to the entry in it. This is
  // the table HasSet asks.
  SetTable<ItemRecord> items;
  // From alias key to target key, shared by the sets.
  std::unordered_map<KOVDXUnicodeString, KOVDXUnicodeString, std::hash<KOVUnicodeString>> aliases;
  SetTable<KOVIExchangePMI_var> pmi;
  SetTable<KOVIExchangePMIDerivedShapeAspect_var> derived;
  SetTable<KOVIExchangePMIShapeAspect_var> shapeAspects;
  // The last place GetShapeAspect looks, and the table in which it creates entries for ids it does
  // not find elsewhere.
  SetTable<KOVIExchangePMIShapeAspect_var> others;
  SetTable<std::vector<KOVDXUnicodeString>> shapeAspectIds;
  SetTable<TextRecord> texts;
  // Plain pointers that do not keep the tree alive; it must outlive any use of them.
  SetTable<std::vector<KOVStepXMLNode*>> zones;
  // Goes up with each NewSet and is not lowered by ClearSet, so the id of a cleared set is not
  // handed out again until the 32 bits wrap.
  std::uint32_t counter = 0;
};

// Built at the first call. Nothing here locks the tables, so callers must not change them from
// several threads at once.
Tables& GetTables() {
  static Tables tables;
  return tables;
}

// Does not create a set, unlike operator[]. This is how the functions that add entries can refuse
// an unknown set id.
template <class V>
OrderedTable<V>* FindSet(SetTable<V>& table, const KOVDXUnicodeString& setId) {
  auto it = table.find(setId);
  return it == table.end() ? nullptr : &it->second;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

HRESULT NewSet(KOVDXUnicodeString& setId) {
  Tables& t = GetTables();
  setId = KOVDXUnicodeString("AnnotedSet_" + std::to_string(t.counter));
  ++t.counter;
  // Naming a missing key creates an empty table. The set must be opened in each of these eight
  // tables because FindSet does not create one; a new table needs a line here and in ClearSet.
  t.items[setId];
  t.pmi[setId];
  t.derived[setId];
  t.shapeAspects[setId];
  t.others[setId];
  t.shapeAspectIds[setId];
  t.texts[setId];
  t.zones[setId];
  return S_OK;
}

// An unknown set id also gives S_OK. References taken from the table getters for this set are
// invalid afterwards.
HRESULT ClearSet(const KOVDXUnicodeString& setId) {
  Tables& t = GetTables();
  t.items.erase(setId);
  t.pmi.erase(setId);
  t.derived.erase(setId);
  t.shapeAspects.erase(setId);
  t.others.erase(setId);
  t.shapeAspectIds.erase(setId);
  t.texts.erase(setId);
  t.zones.erase(setId);
  return S_OK;
}

bool HasSet(const KOVDXUnicodeString& setId) { return FindSet(GetTables().items, setId) != nullptr; }

HRESULT RegisterItem(const KOVDXUnicodeString& setId, const KOVStepXMLNode* node, KOVDXUnicodeString& key) {
  OrderedTable<ItemRecord>* items = FindSet(GetTables().items, setId);
  if (!node || !items) return E_FAIL;
  const KOVDXUnicodeString identifier(node->GetIdentifier());
  // The key is the identifier's hash as decimal text, so a hash of 12345 gives "12345".
  // Registering the same identifier again finds the same key and updates the record in place.
  key = KOVDXUnicodeString(std::to_string(identifier.GetHash32()));
  ItemRecord& record = (*items)[key];
  record.description = node->GetAttribute("Description");
  record.identifier = identifier;
  record.name = node->GetAttribute("Name");
  record.key = key;
  return S_OK;
}

HRESULT AddAlias(const KOVDXUnicodeString& targetKey, const KOVDXUnicodeString& aliasKey) {
  // An alias has one target; a later call for the same alias replaces it.
  GetTables().aliases[aliasKey] = targetKey;
  return S_OK;
}

HRESULT ResolveItem(const KOVDXUnicodeString& setId, const KOVDXUnicodeString& key, KOVUnicodeString& name,
                    KOVUnicodeString& description, KOVUnicodeString& identifier, KOVUnicodeString& itemKey) {
  Tables& t = GetTables();
  // A chain of aliases that comes back to a key it passed ends there, without an item.
  std::unordered_set<KOVDXUnicodeString, std::hash<KOVUnicodeString>> visited;
  KOVDXUnicodeString current = key;
  for (;;) {
    auto alias = t.aliases.find(current);
    // The chain is followed to its end before the items are searched: with C to B and B to A,
    // asking for C looks up A. A key that is an alias is therefore not looked up as an item
    // itself.
    if (alias == t.aliases.end()) break;
    if (!visited.insert(current).second) return E_FAIL;
    current = alias->second;
  }
  OrderedTable<ItemRecord>* items = FindSet(t.items, setId);
  ItemRecord* record = items ? items->Find(current) : nullptr;
  if (!record) return E_FAIL;
  name = record->name;
  description = record->description;
  identifier = record->identifier;
  // The key of the item found, which differs from the requested key when an alias was followed.
  itemKey = record->key;
  return S_OK;
}

HRESULT AddShapeAspectId(const KOVDXUnicodeString& setId, const KOVDXUnicodeString& itemKey,
                         const KOVDXUnicodeString& shapeAspectId) {
  OrderedTable<std::vector<KOVDXUnicodeString>>* ids = FindSet(GetTables().shapeAspectIds, setId);
  if (!ids) return E_FAIL;
  (*ids)[itemKey].push_back(shapeAspectId);
  return S_OK;
}

HRESULT GetShapeAspectIds(const KOVDXUnicodeString& setId, const KOVDXUnicodeString& itemKey,
                          std::vector<KOVIExchangePMIShapeAspect_var>& list) {
  OrderedTable<std::vector<KOVDXUnicodeString>>* ids = FindSet(GetTables().shapeAspectIds, setId);
  std::vector<KOVDXUnicodeString>* found = ids ? ids->Find(itemKey) : nullptr;
  // S_FALSE stands for both an unknown set and an item without ids; list is then untouched.
  if (!found) return S_FALSE;
  // A copy: looking a shape aspect up may add entries to the tables.
  const std::vector<KOVDXUnicodeString> copy = *found;
  for (const KOVDXUnicodeString& id : copy) {
    // Appended before the lookup, so the list gains one entry per id, in the order the ids were
    // added, even where the handle stays empty.
    list.emplace_back();
    GetShapeAspect(setId, id, list.back());
  }
  return S_OK;
}

// Looks among the shape aspects, then the derived ones, then the others; the first table that has
// the id wins.
HRESULT GetShapeAspect(const KOVDXUnicodeString& setId, const KOVDXUnicodeString& id,
                       KOVIExchangePMIShapeAspect_var& shapeAspect) {
  Tables& t = GetTables();
  if (ShapeAspectTable* table = FindSet(t.shapeAspects, setId))
    if (KOVIExchangePMIShapeAspect_var* found = table->Find(id)) {
      shapeAspect = *found;
      return S_OK;
    }
  if (DerivedShapeAspectTable* table = FindSet(t.derived, setId))
    if (KOVIExchangePMIDerivedShapeAspect_var* found = table->Find(id)) {
      shapeAspect = *found;
      return S_OK;
    }
  // Creates what is missing, so an unknown id yields a default handle with S_OK. Test the handle,
  // not the result, to see whether a shape aspect was found.
  shapeAspect = t.others[setId][id];
  return S_OK;
}

// This getter and the three after it create the table for an unknown set id. An unordered_map
// keeps references to its values valid when it grows, so the returned table can be held until
// ClearSet.
ShapeAspectTable& GetShapeAspectTable(const KOVDXUnicodeString& setId) { return GetTables().shapeAspects[setId]; }
ShapeAspectTable& GetOtherShapeElementTable(const KOVDXUnicodeString& setId) { return GetTables().others[setId]; }
DerivedShapeAspectTable& GetDerivedShapeAspectTable(const KOVDXUnicodeString& setId) {
  return GetTables().derived[setId];
}
PMITable& GetPMITable(const KOVDXUnicodeString& setId) { return GetTables().pmi[setId]; }

HRESULT AppendText(const KOVDXUnicodeString& setId, const KOVDXUnicodeString& textKey, const KOVDXUnicodeString& text,
                   const KOVDXUnicodeString& name, const KOVDXUnicodeString& ownerId) {
  OrderedTable<TextRecord>* texts = FindSet(GetTables().texts, setId);
  if (!texts) return E_FAIL;
  // Must be asked before operator[] below creates the record. S_FALSE later tells the caller that
  // the text joined an existing one.
  const bool added = texts->Find(textKey) == nullptr;
  TextRecord& record = (*texts)[textKey];
  // Puts a line break between texts but none before the first: "a" and then "b" become "a\nb".
  if (!record.text.IsNull()) record.text += "\n";
  record.text += text;
  record.owner = ownerId;
  record.name = name;
  return added ? S_OK : S_FALSE;
}

HRESULT GetItemTexts(const KOVDXUnicodeString& setId, const KOVDXUnicodeString& textKey, KOVDXUnicodeString& name,
                     KOVDXUnicodeString& text, KOVDXUnicodeString& ownerId) {
  OrderedTable<TextRecord>* texts = FindSet(GetTables().texts, setId);
  TextRecord* record = texts ? texts->Find(textKey) : nullptr;
  if (!record) return E_FAIL;
  name = record->name;
  text = record->text;
  ownerId = record->owner;
  return S_OK;
}

HRESULT AddObject(const KOVDXUnicodeString& setId, const KOVDXUnicodeString& toleranceId, KOVStepXMLNode* node) {
  OrderedTable<std::vector<KOVStepXMLNode*>>* zones = FindSet(GetTables().zones, setId);
  if (!node || !zones) return E_FAIL;
  (*zones)[toleranceId].push_back(node);
  return S_OK;
}

HRESULT GetObjects(const KOVDXUnicodeString& setId, const KOVDXUnicodeString& toleranceId,
                   std::vector<KOVStepXMLNode*>& nodes) {
  OrderedTable<std::vector<KOVStepXMLNode*>>* zones = FindSet(GetTables().zones, setId);
  std::vector<KOVStepXMLNode*>* found = zones ? zones->Find(toleranceId) : nullptr;
  if (!found) return E_FAIL;
  // Replaces the caller's list, whereas GetShapeAspectIds appends to its own.
  nodes = *found;
  return S_OK;
}

// Lengths come out in millimetres, other quantities through ConvertLinear. Both failures return
// before value is written.
HRESULT ReadValueWithUnit(const KOVStepXMLNode* unit, const KOVUnicodeString& text, name2_& value) {
  if (!unit) return E_FAIL;
  const KOVUnicodeString prefix = unit->GetAttribute("Prefix");
  KOVUnicodeString name = unit->GetAttribute("Name");
  const KOVUnicodeString quantity = unit->GetAttribute("Quantity");
  if (KOVStepXMLServices::Equals(name, "imperial")) name = "inch";
  char separator = 0;
  if (FAILED(FindDecimalSeparator(text, separator))) return E_FAIL;
  // A decimal comma is read as the point it stands for, so that 1,5 is one and a half.
  const double read = StringToDouble(
      separator == ',' ? KOVUnicodeString(std::string(text.str()).replace(text.str().find(','), 1, ".")) : text);
  if (KOVStepXMLServices::Equals(quantity, "length")) {
    // A metric length is scaled by its prefix (milli metre is 1e-3 metre); inches by their own factor.
    const bool inch = KOVStepXMLServices::Equals(name, "inch");
    const double factor =
        KOVStepXMLServices::GetPrefixFactor(inch ? name : (prefix.IsNull() ? "SI system" : prefix), "SI system");
    // The factor leads to metres and 1000 from there to millimetres: 25 with the prefix milli is
    // 25 * 1e-3 * 1000 = 25.
    value.value = read * factor * 1000.0;
    value.unit = "millimetre";
  } else {
    value.value = KOVStepXMLServices::ConvertLinear(name, read);
    // Outside lengths the prefix does not scale the number here; it is put in front of the unit
    // name instead.
    value.unit = prefix + name;
  }
  // Counted in the text as written, not in the converted value, so trailing zeros count: "12.70"
  // has two decimals.
  CountDecimals(value.decimals, text, separator);
  return S_OK;
}

HRESULT FindDecimalSeparator(const KOVUnicodeString& text, char& separator) {
  separator = 0;
  const std::string& s = text.str();
  for (size_t i = 0; i < s.size(); ++i) {
    if (IsDigit(s[i]) || (i == 0 && s[i] == '-')) continue;
    // One character besides digits and a leading minus is accepted: "-1,5" gives a comma and "12"
    // gives 0, while "1,234.5" fails at the point.
    if (separator != 0) return E_FAIL;
    separator = s[i];
  }
  return S_OK;
}

void CountDecimals(int& count, const KOVUnicodeString& text, char separator) {
  count = 0;
  if (separator == 0) return;
  const size_t at = text.str().find(separator);
  // For "12,50" the size is 5 and the comma is at 2, so 5 - 2 - 1 = 2 decimals; "3." has none.
  if (at != std::string::npos) count = static_cast<int>(text.str().size() - at - 1);
}

double StringToDouble(const KOVUnicodeString& text) {
  const std::string& s = text.str();
  double v = 0.0;
  // from_chars ignores the locale and knows only the point, which is why a comma is replaced
  // beforehand. It reads a leading number and stops there; a text without one, or a number out of
  // range, gives 0.0.
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  (void)end;
  return ec == std::errc() ? v : 0.0;
}

bool IsCompositeShapeElement(const KOVUnicodeString& type) {
  static const char* const kComposites[] = {"CompositeGroupShapeElement", "CompositeUnitShapeElement",
                                            "AllAroundShapeElement", "AllAroundShapeElementAlongCollectionPlane",
                                            "BetweenShapeElement"};
  for (const char* composite : kComposites)
    if (type.str() == composite) return true;
  return false;
}

}  // namespace KOVStepXMLPMIRegistry
