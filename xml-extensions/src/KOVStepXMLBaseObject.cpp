// KOVStepXMLBaseObject: owners, identifiers, name, version, rank, dates and approval read from the object's node.
#include "KOVStepXMLBaseObject.h"

#include <vector>

#include "KOVStepXMLLifeCycle.h"
#include "KOVStepXMLServices.h"

namespace {

// The role given to an identifier when the file offers no better one. Both identifier methods use
// it.
const KOVUnicodeString kOrdinaryRole("identification information");

// The part a node's versions belong to; configuration nodes have none.
KOVStepXMLNode* PartOf(KOVStepXMLNode* node) {
  // A null node and a path that leads nowhere both give null, so a caller needs only one test.
  KOVStepXMLNode* part = nullptr;
  if (!node || FAILED(KOVStepXMLServices::GetNodeByPath(node, {"Versions", "Part"}, part))) return nullptr;
  return part;
}

// "/NULL" and "/ANY" stand for an absent value.
bool IsAbsent(const KOVUnicodeString& text) { return text.str() == "/NULL" || text.str() == "/ANY"; }

// Adds one entry to each list per record, which keeps the three in step: the same position in each
// describes the same identifier. What the caller had in the lists stays.
void Append(const std::vector<KOVStepXMLIdentifierRecord>& records, KOVListValKOVUnicodeString& values,
            KOVListValKOVUnicodeString& roles, KOVListValKOVUnicodeString& contexts) {
  for (const KOVStepXMLIdentifierRecord& record : records) {
    values.Append(record.id);
    roles.Append(record.role);
    contexts.Append(record.context);
  }
}

}  // namespace

// With a null node the root and the tree stay null as well. Otherwise the tree is held, because
// the node and root are plain pointers into it.
KOVStepXMLBaseObject::KOVStepXMLBaseObject(KOVStepXMLNode* node) : _node(node) {
  if (!node) return;
  _root = node->root;
  _tree = node->GetContainer();
}

KOVStepXMLBaseObject::~KOVStepXMLBaseObject() = default;

// Unlike the identifier methods this one empties the lists first, so the emptiness test at the end
// speaks of this call's owners only.
HRESULT KOVStepXMLBaseObject::GetOwnerInformation(KOVListValKOVUnicodeString& names,
                                                  KOVListValKOVUnicodeString& values) {
  if (!_node) return E_FAIL;
  names.RemoveAll();
  values.RemoveAll();
  KOVStepXMLLifeCycle::AppendOwners(_node, _node, names, values);
  return values.IsEmpty() ? E_FAIL : S_OK;
}

HRESULT KOVStepXMLBaseObject::GetApprovalInformation(KOVUnicodeString&, KOVUnicodeString&, KOVUnicodeString&) {
  return E_NOTIMPL;
}

HRESULT KOVStepXMLBaseObject::GetApprovalInformation(KOVUnicodeString&, KOVUnicodeString&) { return E_NOTIMPL; }

HRESULT KOVStepXMLBaseObject::GetApproverInformation(KOVListValKOVUnicodeString&, KOVListValKOVUnicodeString&) {
  return E_NOTIMPL;
}

// Goes through the virtual GetVersionId, so a subclass that overrides it changes the revision too.
HRESULT KOVStepXMLBaseObject::GetRevisionInformation(KOVUnicodeString& revision) { return GetVersionId(revision); }

HRESULT KOVStepXMLBaseObject::GetObjectInformation(KOVListValKOVUnicodeString&, KOVListValKOVUnicodeString&) {
  return E_NOTIMPL;
}

// Works in two steps: first the role and context to assume where none is stated, taken from the
// part, then the identifiers of the version itself. S_OK means they were read as identifiers,
// S_FALSE that one entry was made up from the plain attribute.
HRESULT KOVStepXMLBaseObject::GetVersionIdentifiers(KOVListValKOVUnicodeString& values,
                                                    KOVListValKOVUnicodeString& roles,
                                                    KOVListValKOVUnicodeString& contexts) {
  KOVStepXMLNode* part = PartOf(_node);
  // Covers a null node as well, so the node can be used below without another test.
  if (!part) return E_FAIL;
  KOVUnicodeString defaultRole, defaultContext;
  if (FAILED(KOVStepXMLServices::ReadIdentification(part, defaultRole, defaultContext))) {
    // Both defaults are replaced together, so a failed reading cannot leave one half of a pair
    // behind.
    defaultRole = kOrdinaryRole;
    defaultContext = part->GetIdentifier();
  }
  std::vector<KOVStepXMLIdentifierRecord> records;
  // Compared with S_OK and not tested with SUCCEEDED: an S_FALSE must also lead to the fallback
  // entry below.
  if (KOVStepXMLServices::ReadIdentifiers(_node, records, defaultRole, defaultContext) == S_OK) {
    Append(records, values, roles, contexts);
    return S_OK;
  }
  values.Append(_node->GetAttribute("VersionId"));
  roles.Append(defaultRole);
  contexts.Append(defaultContext);
  return S_FALSE;
}

// Same scheme as GetVersionIdentifiers, but read from the part, with a fixed default role. The
// default context is that of the whole exchange, and the part's own identifier only when there is
// none.
HRESULT KOVStepXMLBaseObject::GetProductIdentifiers(KOVListValKOVUnicodeString& values,
                                                    KOVListValKOVUnicodeString& roles,
                                                    KOVListValKOVUnicodeString& contexts) {
  KOVStepXMLNode* part = PartOf(_node);
  if (!part) return E_FAIL;
  KOVUnicodeString defaultContext;
  // The null test has to come first, as an object built without a node has no root to read from.
  if (!_root || FAILED(KOVStepXMLServices::ReadExchangeContextId(_root, defaultContext)))
    defaultContext = part->GetIdentifier();
  std::vector<KOVStepXMLIdentifierRecord> records;
  if (KOVStepXMLServices::ReadIdentifiers(part, records, kOrdinaryRole, defaultContext) == S_OK) {
    Append(records, values, roles, contexts);
    return S_OK;
  }
  values.Append(part->GetIdentifier());
  roles.Append(kOrdinaryRole);
  contexts.Append(defaultContext);
  return S_FALSE;
}

HRESULT KOVStepXMLBaseObject::GetProductName(KOVUnicodeString& name) {
  if (!_node) return E_FAIL;
  name = _node->GetAttribute("Name");
  return S_OK;
}

HRESULT KOVStepXMLBaseObject::GetVersionId(KOVUnicodeString& version) {
  if (!_node) return E_FAIL;
  return KOVStepXMLServices::ReadIdentifierValue(_node, "VersionId", version);
}

HRESULT KOVStepXMLBaseObject::GetVersionRank(int& rank) {
  // Set before anything can fail, so the caller has a usable rank whatever the result.
  rank = 1;
  KOVUnicodeString version;
  // The result is ignored: without a version the text stays as it is and VersionRank decides what
  // to answer.
  GetVersionId(version);
  return KOVStepXMLLifeCycle::VersionRank(version, rank);
}

HRESULT KOVStepXMLBaseObject::GetCreationDate(KOVUnicodeString& date) { return ReadDateOf(_node, "creation", date); }

HRESULT KOVStepXMLBaseObject::GetModificationDate(KOVUnicodeString& date) { return ReadDateOf(_node, "update", date); }

HRESULT KOVStepXMLBaseObject::GetApprovalStatus(KOVUnicodeString& status) {
  if (!_node) return E_FAIL;
  return KOVStepXMLServices::ReadApproval(_node, status);
}

HRESULT KOVStepXMLBaseObject::GetLifeCycleAttributes(KOVListValKOVUnicodeString&, KOVListValKOVUnicodeString&) {
  return E_NOTIMPL;
}

// All four values are read from the node directly and not through the virtual getters, so
// overriding GetProductName or GetVersionId does not change them.
HRESULT KOVStepXMLBaseObject::ReadAttributes(KOVUnicodeString& id, KOVUnicodeString& versionId,
                                             KOVUnicodeString& description, KOVUnicodeString& name) const {
  if (!_node) return E_FAIL;
  id = _node->GetIdentifier();
  versionId = _node->GetAttribute("VersionId");
  // Only the version id is treated this way: "/NULL" becomes an empty text, while the same text in
  // the description or name is passed on as written.
  if (IsAbsent(versionId)) versionId = KOVUnicodeString();
  description = _node->GetAttribute("Description");
  name = _node->GetAttribute("Name");
  return S_OK;
}

// The null test here serves GetCreationDate and GetModificationDate, which pass the node on
// unchecked. A holder without a "DTAContainer" child fails before any date is looked for.
HRESULT KOVStepXMLBaseObject::ReadDateOf(KOVStepXMLNode* holder, const char* role, KOVUnicodeString& date) {
  if (!holder || !holder->GetFirstChild("DTAContainer")) return E_FAIL;
  return KOVStepXMLServices::ReadDate(holder, role, date);
}
