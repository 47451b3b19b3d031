// KOVStepXMLPMIRegistry: the process-wide tables of annotated sets of semantic PMI, and the reader of values with
// units.
#pragma once
#include <unordered_map>
#include <utility>
#include <vector>

#include "KOVDXUnicodeString.h"
#include "KOVExchangePMIRecords.h"
#include "KOVIExchangePMI.h"
#include "KOVIExchangePMIDerivedShapeAspect.h"
#include "KOVIExchangePMIShapeAspect.h"
#include "KOVStepXMLNode.h"
#include "KOVTypes.h"

// The annotation set representation fills an annotated set when it reads a file; the PMI objects read it later, when
// the host first asks them. One import at a time: the tables are not guarded.
namespace KOVStepXMLPMIRegistry {

// An inner table in the order of its first entries, so that the lists the host walks come out the same each run.
template <class V>
class OrderedTable {
 public:
  // The entry of the key, made empty when absent.
  V& operator[](const KOVDXUnicodeString& key) {
    auto [it, added] = _index.try_emplace(key, _entries.size());
    if (added) _entries.emplace_back(key, V{});
    return _entries[it->second].second;
  }
  V* Find(const KOVDXUnicodeString& key) {
    auto it = _index.find(key);
    return it == _index.end() ? nullptr : &_entries[it->second].second;
  }
  auto begin() const { return _entries.begin(); }
  auto end() const { return _entries.end(); }
  size_t size() const { return _entries.size(); }

 private:
  std::vector<std::pair<KOVDXUnicodeString, V>> _entries;
  std::unordered_map<KOVDXUnicodeString, size_t, std::hash<KOVUnicodeString>> _index;
};

using PMITable = OrderedTable<KOVIExchangePMI_var>;
using ShapeAspectTable = OrderedTable<KOVIExchangePMIShapeAspect_var>;
using DerivedShapeAspectTable = OrderedTable<KOVIExchangePMIDerivedShapeAspect_var>;

// --- sets: "AnnotedSet_" and a number that no later set reuses ----------------------------------------------------
HRESULT NewSet(KOVDXUnicodeString& setId);
HRESULT ClearSet(const KOVDXUnicodeString& setId);

// --- items and the aliases that lead to them ----------------------------------------------------------------------
// The key is the decimal text of a 32-bit hash of the node's identifier.
HRESULT RegisterItem(const KOVDXUnicodeString& setId, const KOVStepXMLNode* node, KOVDXUnicodeString& key);
HRESULT AddAlias(const KOVDXUnicodeString& targetKey, const KOVDXUnicodeString& aliasKey);
// Follows aliases to the item; E_FAIL, outputs untouched, when none is reached (a cycle of aliases included).
HRESULT ResolveItem(const KOVDXUnicodeString& setId, const KOVDXUnicodeString& key, KOVUnicodeString& name,
                    KOVUnicodeString& description, KOVUnicodeString& identifier, KOVUnicodeString& itemKey);

// --- shape aspects ------------------------------------------------------------------------------------------------
HRESULT AddShapeAspectId(const KOVDXUnicodeString& setId, const KOVDXUnicodeString& itemKey,
                         const KOVDXUnicodeString& shapeAspectId);
// Appends one handle per recorded id, in order (a handle may stay null); S_FALSE, list untouched, when none.
HRESULT GetShapeAspectIds(const KOVDXUnicodeString& setId, const KOVDXUnicodeString& itemKey,
                          std::vector<KOVIExchangePMIShapeAspect_var>& list);
HRESULT GetShapeAspect(const KOVDXUnicodeString& setId, const KOVDXUnicodeString& id,
                       KOVIExchangePMIShapeAspect_var& shapeAspect);
ShapeAspectTable& GetShapeAspectTable(const KOVDXUnicodeString& setId);
ShapeAspectTable& GetOtherShapeElementTable(const KOVDXUnicodeString& setId);
DerivedShapeAspectTable& GetDerivedShapeAspectTable(const KOVDXUnicodeString& setId);
PMITable& GetPMITable(const KOVDXUnicodeString& setId);
// Whether the set is open in every table (between NewSet and ClearSet).
bool HasSet(const KOVDXUnicodeString& setId);

// --- texts and tolerance zones ------------------------------------------------------------------------------------
// S_OK for a new key, S_FALSE when the text was appended to an earlier one (after a line feed).
HRESULT AppendText(const KOVDXUnicodeString& setId, const KOVDXUnicodeString& textKey, const KOVDXUnicodeString& text,
                   const KOVDXUnicodeString& name, const KOVDXUnicodeString& ownerId);
HRESULT GetItemTexts(const KOVDXUnicodeString& setId, const KOVDXUnicodeString& textKey, KOVDXUnicodeString& name,
                     KOVDXUnicodeString& text, KOVDXUnicodeString& ownerId);
HRESULT AddObject(const KOVDXUnicodeString& setId, const KOVDXUnicodeString& toleranceId, KOVStepXMLNode* node);
HRESULT GetObjects(const KOVDXUnicodeString& setId, const KOVDXUnicodeString& toleranceId,
                   std::vector<KOVStepXMLNode*>& nodes);

// --- values -------------------------------------------------------------------------------------------------------
// A length in millimetres (scaled by the unit's prefix, or from inches); another quantity as written, with the
// prefix and name as unit. E_FAIL, record untouched, for a null unit or a text that is no plain decimal number.
HRESULT ReadValueWithUnit(const KOVStepXMLNode* unit, const KOVUnicodeString& text, name2_& value);
// The one character of the text that is neither a digit nor a leading minus (NUL when none); E_FAIL at a second.
HRESULT FindDecimalSeparator(const KOVUnicodeString& text, char& separator);
// Characters after the first separator; 0 when it does not occur.
void CountDecimals(int& count, const KOVUnicodeString& text, char separator);
// A number at the start of the text, read whatever the locale; 0 when none starts it or it is out of range.
double StringToDouble(const KOVUnicodeString& text);
bool IsCompositeShapeElement(const KOVUnicodeString& type);

}  // namespace KOVStepXMLPMIRegistry
