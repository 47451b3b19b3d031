// KOVStepXMLServices: node paths, identifiers, classifications and the import mode.
#include "KOVStepXMLServices.h"

#include <algorithm>

#include "KOVEnvironment.h"

namespace {
// Reads identifiers, classifications and the import mode out of the children and attributes of
// tree nodes. ReadIdentifiers gathers a node's identifier records and settles their roles;
// ReadIdentification and ReadIdentifierWithIdentifierContext let PickIdentifier choose one of
// them, and ReadIdentifierValue falls back on the node's own attributes. In the same way
// ReadClassifications fills the records that IsClassifiedAs, ReadCustomizedType and ReadImportMode
// search. Nothing is kept between calls: results go to the caller's arguments, and the HRESULT
// tells how the reading went.
const KOVUnicodeString kExchangeRole("exchange identification information");
const KOVUnicodeString kOrdinaryRole("identification information");
const KOVUnicodeString kUniqueRole("unique object identification information");

bool IsAbsentValue(const KOVUnicodeString& text) {
  return text == KOVUnicodeString("/NULL") || text == KOVUnicodeString("/ANY");
}

// Accepts a null node, so that lookups can be nested: a missing link gives null at the end of the
// chain.
KOVStepXMLNode* Child(const KOVStepXMLNode* node, const char* tag) {
  return node ? node->GetFirstChild(tag) : nullptr;
}

std::vector<KOVStepXMLNode*> Children(const KOVStepXMLNode* node, const char* tag) {
  std::vector<KOVStepXMLNode*> out;
  if (node) node->GetChildren(tag, out);
  return out;
}
}  // namespace

bool KOVStepXMLServices::Equals(const KOVUnicodeString& a, const KOVUnicodeString& b) { return a.Compare(b) > 0; }

// Walks down one tag at a time, taking the first child of each name. There is no backtracking: if
// the first child lacks the next tag, a sibling that has it is not tried. A null start or a
// missing step gives E_FAIL with a null node; an empty path gives E_INVALIDARG and leaves node as
// it was.
HRESULT KOVStepXMLServices::GetNodeByPath(KOVStepXMLNode* start, const std::vector<KOVDXUnicodeString>& path,
                                          KOVStepXMLNode*& node) {
  if (path.empty()) return E_INVALIDARG;
  node = start;
  for (const KOVDXUnicodeString& tag : path) {
    if (!node) break;
    node = node->GetFirstChild(tag);
  }
  return node ? S_OK : E_FAIL;
}

HRESULT KOVStepXMLServices::GetNodeByPath(KOVStepXMLNode* start, std::initializer_list<std::string_view> path,
                                          KOVStepXMLNode*& node) {
  if (path.size() == 0) return E_INVALIDARG;
  node = start;
  for (std::string_view tag : path) {
    if (!node) break;
    node = node->GetFirstChildNamed(tag);
  }
  return node ? S_OK : E_FAIL;
}

// Fills one record for each identifier that has an id. S_OK means that at least one of the three
// known roles was met, S_FALSE that records exist but none has such a role; both pass a FAILED
// test. A missing container or no usable identifier gives E_FAIL.
HRESULT KOVStepXMLServices::ReadIdentifiers(KOVStepXMLNode* node, std::vector<KOVStepXMLIdentifierRecord>& records,
                                            const KOVUnicodeString& defaultRole,
                                            const KOVUnicodeString& defaultContext) {
  records.clear();
  if (!node) return E_INVALIDARG;
  HRESULT pending = S_FALSE;
  KOVStepXMLNode* container = node->GetFirstChild("IdentifierContainer");
  if (!container) return E_FAIL;
  bool uniqueSeen = false;
  for (KOVStepXMLNode* identifier : Children(container, "Identifier")) {
    KOVStepXMLIdentifierRecord record;
    record.id = identifier->GetAttribute("id");
    // Skipped before its role is read, so an identifier without an id cannot clash with another of
    // the same role.
    if (record.id.IsNull()) continue;
    if (KOVStepXMLNode* role = identifier->GetFirstChild("idRoleRef")) record.role = role->GetIdentifier();
    if (record.role.IsNull()) {
      record.role = defaultRole;
      record.context = defaultContext;
    } else {
      if (KOVStepXMLNode* context = identifier->GetFirstChild("idContextRef")) {
        record.context = context->GetIdentifier();
        // The context node's name is kept as its kind; ReadIdentifierWithIdentifierContext selects
        // on it.
        record.contextKind = context->GetName();
        if (record.context.IsNull()) record.context = context->GetAttribute("id");
        // An organization given with an absent value as id says nothing about the context, so the
        // default replaces what was just read. The record itself stays, with that id.
        if (Equals(record.contextKind, "Organization") && IsAbsentValue(record.id)) record.context = defaultContext;
      }
      if (record.context.IsNull()) record.context = defaultContext;
    }
    // A role may occur once per node. On a repeat the reading stops with E_UNEXPECTED, and records
    // holds only the identifiers before it.
    for (const KOVStepXMLIdentifierRecord& earlier : records)
      if (Equals(earlier.role, record.role)) return E_UNEXPECTED;
    if (Equals(record.role, kUniqueRole)) {
      uniqueSeen = true;
      pending = S_OK;
    } else if (Equals(record.role, kOrdinaryRole) || Equals(record.role, kExchangeRole)) {
      pending = S_OK;
    }
    records.push_back(std::move(record));
  }
  // A unique identifier takes over the exchange role, and the former exchange one becomes
  // ordinary. With A ordinary, B exchange and C unique, the roles end as A ordinary, B ordinary, C
  // exchange, so PickIdentifier returns C; without C it would return B. Both records are found
  // before either is renamed, since otherwise the search could hit a role just assigned. This
  // comes after the repeat check, so two ordinary records can stand side by side here.
  if (uniqueSeen) {
    KOVStepXMLIdentifierRecord* exchange = nullptr;
    KOVStepXMLIdentifierRecord* unique = nullptr;
    for (KOVStepXMLIdentifierRecord& record : records) {
      if (!exchange && Equals(record.role, kExchangeRole)) exchange = &record;
      if (!unique && Equals(record.role, kUniqueRole)) unique = &record;
    }
    if (exchange) exchange->role = kOrdinaryRole;
    if (unique) unique->role = kExchangeRole;
  }
  return records.empty() ? E_FAIL : pending;
}

namespace {
// The first record of the exchange role, else the last of the ordinary role, among those the filter keeps.
template <class Keep>
const KOVStepXMLIdentifierRecord* PickIdentifier(const std::vector<KOVStepXMLIdentifierRecord>& records, Keep keep) {
  const KOVStepXMLIdentifierRecord* ordinary = nullptr;
  for (const KOVStepXMLIdentifierRecord& record : records) {
    if (!keep(record)) continue;
    if (KOVStepXMLServices::Equals(record.role, kExchangeRole)) return &record;
    // Overwritten at each match, so the last ordinary record wins, while an exchange record ends
    // the search at once.
    if (KOVStepXMLServices::Equals(record.role, kOrdinaryRole)) ordinary = &record;
  }
  return ordinary;
}
}  // namespace

HRESULT KOVStepXMLServices::ReadIdentification(KOVStepXMLNode* node, KOVUnicodeString& role, KOVUnicodeString& id) {
  std::vector<KOVStepXMLIdentifierRecord> records;
  HRESULT hr = ReadIdentifiers(node, records, {}, {});
  if (FAILED(hr)) return hr;
  if (const KOVStepXMLIdentifierRecord* picked = PickIdentifier(records, [](const auto&) { return true; })) {
    role = picked->role;
    id = picked->id;
  }
  return !role.IsNull() && !id.IsNull() ? S_OK : E_FAIL;
}

HRESULT KOVStepXMLServices::ReadIdentifierWithIdentifierContext(KOVStepXMLNode* node, KOVUnicodeString& id) {
  id = KOVUnicodeString();
  std::vector<KOVStepXMLIdentifierRecord> records;
  HRESULT hr = ReadIdentifiers(node, records, kOrdinaryRole, {});
  if (FAILED(hr)) return hr;
  const KOVStepXMLIdentifierRecord* picked =
      PickIdentifier(records, [](const KOVStepXMLIdentifierRecord& r) { return Equals(r.contextKind, "Identifier"); });
  if (picked) id = picked->id;
  return id.IsNull() ? E_FAIL : S_OK;
}

HRESULT KOVStepXMLServices::ReadIdentifierValue(KOVStepXMLNode* node, const KOVUnicodeString& attributeName,
                                                KOVUnicodeString& value) {
  if (!node) return E_INVALIDARG;
  // Any failure, a repeated role included, leads to the fallback: "Id" asks for the node's
  // identifier, another name for the attribute so called. The absent-value test below applies to
  // both sources, so an id of "/NULL" ends as an empty value and E_FAIL.
  if (FAILED(ReadIdentifierWithIdentifierContext(node, value)))
    value = Equals(attributeName, "Id") ? node->GetIdentifier() : node->GetAttribute(attributeName);
  if (IsAbsentValue(value)) value = KOVUnicodeString();
  return value.IsNull() ? E_FAIL : S_OK;
}

HRESULT KOVStepXMLServices::ReadIdentifierIds(KOVStepXMLNode* node, std::multiset<KOVUnicodeString>& ids) {
  // The set is added to and not cleared, and equal ids are kept as separate entries. The result
  // therefore also counts what the caller had put in before.
  for (KOVStepXMLNode* identifier : Children(Child(node, "IdentifierContainer"), "Identifier"))
    ids.insert(identifier->GetAttribute("id"));
  return ids.empty() ? E_FAIL : S_OK;
}

HRESULT KOVStepXMLServices::ReadExchangeContextId(KOVStepXMLNode* node, KOVUnicodeString& id) {
  id = KOVUnicodeString();
  KOVStepXMLNode* context = Child(Child(node, "ExchangeContext"), "IdentificationContext");
  if (!context) return E_FAIL;
  id = context->GetIdentifier();
  return id.IsNull() ? E_FAIL : S_OK;
}

HRESULT KOVStepXMLServices::ReadClassifications(KOVStepXMLNode* node,
                                                std::vector<KOVStepXMLClassificationRecord>& records) {
  records.clear();
  if (!node) return E_INVALIDARG;
  KOVStepXMLNode* holder = node->GetFirstChild("ClassifiedAs");
  // Classifications may hang under a "ClassifiedAs" child or directly under the node; the second
  // place is read only when the first does not exist.
  if (!holder) holder = node;
  for (KOVStepXMLNode* classification : Children(holder, "Classification")) {
    KOVStepXMLNode* classNode = classification->GetFirstChild("Class");
    if (!classNode) continue;
    KOVStepXMLClassificationRecord record;
    record.classification = classification->GetAttribute("Classification");
    record.classText = classNode->GetAttribute("Class");
    // The attribute comes first, then the identifier of a nested "Class" node. A classification
    // that yields neither is dropped, so each record kept has a class text.
    if (record.classText.IsNull())
      if (KOVStepXMLNode* inner = classNode->GetFirstChild("Class")) record.classText = inner->GetIdentifier();
    if (!record.classText.IsNull()) records.push_back(std::move(record));
  }
  return records.empty() ? E_FAIL : S_OK;
}

bool KOVStepXMLServices::IsClassifiedAs(KOVStepXMLNode* node, const KOVUnicodeString& classText) {
  std::vector<KOVStepXMLClassificationRecord> records;
  // The result can be ignored, since a failed reading leaves records empty and the search then
  // finds nothing.
  ReadClassifications(node, records);
  return std::any_of(records.begin(), records.end(), [&](const auto& r) { return Equals(r.classText, classText); });
}

HRESULT KOVStepXMLServices::ReadCustomizedType(KOVStepXMLNode* node, KOVUnicodeString& type) {
  std::vector<KOVStepXMLClassificationRecord> records;
  ReadClassifications(node, records);
  const KOVUnicodeString* found = nullptr;
  size_t count = 0;
  for (const KOVStepXMLClassificationRecord& record : records) {
    if (!Equals(record.classification, "customized type")) continue;
    found = &record.classText;
    ++count;
  }
  // The type has to be unambiguous: none or two matches give E_FAIL and leave type untouched. The
  // test also guards the pointer, which is set only when count is at least 1.
  if (count != 1) return E_FAIL;
  type = *found;
  return S_OK;
}

HRESULT KOVStepXMLServices::ReadImportMode(KOVStepXMLNode* node, KOVUnicodeString& mode) {
  // Set first, so that mode reads "full" on the S_FALSE and E_UNEXPECTED returns too.
  mode = "full";
  std::vector<KOVStepXMLClassificationRecord> records;
  ReadClassifications(node, records);
  for (const KOVStepXMLClassificationRecord& record : records) {
    const bool reference = Equals(record.classText, "reference");
    // Other classes are passed over and the first of these two decides: "partial structure"
    // followed by "reference" gives "partial_structure".
    if (!reference && !Equals(record.classText, "partial structure")) continue;
    // Both modes need this variable; without it the file's request is answered with an error
    // instead of a silent full import.
    if (!KOVDXEnvironmentVariable::HasBeenSet("STEPPDM_IncrementalImport")) return E_UNEXPECTED;
    mode = reference ? "reference" : "partial_structure";
    return S_OK;
  }
  return S_FALSE;
}
