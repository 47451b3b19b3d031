// KOVStepXMLLifeCycle: owners, typed attributes, identifiers, version ranks and the import mode of XML objects.
#include "KOVStepXMLLifeCycle.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "KOVDXAssemblyDataMapping.h"
#include "KOVEnvironment.h"
#include "KOVStepXMLServices.h"
#include "KOVStepXMLUniqueNodeId.h"

namespace {

const KOVUnicodeString kOrdinaryRole("identification information");

// The import-as-new suffix, when the variable is set.
bool ImportAsNew(std::string& suffix) { return KOVDXEnvironmentVariable::GetValue("STEPPDM_IMPORT_ASNEW", suffix); }

// The group of the assignments without a name.
const std::set<KOVDXProperty>* UnnamedGroup(const KOVStepXMLPropertyGroups& groups) {
  auto it = groups.find(KOVDXUnicodeString());
  // An empty group counts as none, so ReadAttributes clears the caller's lists only when it has
  // something to put in them.
  return it == groups.end() || it->second.empty() ? nullptr : &it->second;
}

// Each record adds one entry to each list, so equal positions in the three lists describe the same
// identifier. Code that appends by hand has to keep this.
void Append(const std::vector<KOVStepXMLIdentifierRecord>& records, KOVListValKOVUnicodeString& values,
            KOVListValKOVUnicodeString& roles, KOVListValKOVUnicodeString& contexts) {
  for (const KOVStepXMLIdentifierRecord& record : records) {
    values.Append(record.id);
    roles.Append(record.role);
    contexts.Append(record.context);
  }
}

}  // namespace

const char* KOVStepXMLLifeCycle::MappingContext() { return "ravelin.invalid"; }

// The two lists are parallel and names repeat, so they cannot be read as a map: two owners and a
// project add seven entries, with each owner's three side by side.
void KOVStepXMLLifeCycle::AppendOwners(KOVStepXMLNode* version, KOVStepXMLNode* projectHolder,
                                       KOVListValKOVUnicodeString& names, KOVListValKOVUnicodeString& values) {
  std::vector<KOVStepXMLOwnerRecord> owners;
  if (SUCCEEDED(KOVStepXMLServices::ReadOwners(version, owners)))
    for (const KOVStepXMLOwnerRecord& owner : owners) {
      names.Append("Role");
      values.Append(owner.personRole);
      names.Append("Person");
      values.Append(owner.person);
      names.Append("Organization");
      values.Append(owner.organization);
    }
  KOVUnicodeString project;
  if (projectHolder && SUCCEEDED(KOVStepXMLServices::ReadProject(projectHolder, project))) {
    names.Append("Project");
    values.Append(project);
  }
}

// A successful read without unnamed properties leaves the lists as the caller passed them. The
// entries follow the order of the set, not that of the file.
HRESULT KOVStepXMLLifeCycle::ReadAttributes(KOVStepXMLNode* holder, const char* category,
                                            KOVListValKOVUnicodeString& names, KOVListValKOVUnicodeString& values,
                                            KOVListValKOVUnicodeString& types) {
  KOVStepXMLPropertyGroups groups;
  const HRESULT hr = KOVStepXMLServices::ReadPropertyValueAssignments(holder, category, groups);
  if (FAILED(hr)) return hr;
  if (const std::set<KOVDXProperty>* group = UnnamedGroup(groups)) {
    names.RemoveAll();
    values.RemoveAll();
    types.RemoveAll();
    for (const KOVDXProperty& p : *group) {
      names.Append(p.GetName());
      values.Append(p.GetValue());
      types.Append(p.GetValueType());
    }
  }
  return hr;
}

HRESULT KOVStepXMLLifeCycle::ReadAttributes(KOVStepXMLNode* holder, const char* category,
                                            KOVListValKOVUnicodeString& names, KOVListValKOVUnicodeString& values,
                                            KOVListValKOVUnicodeString& types,
                                            KOVListValKOVUnicodeString& valuesWithUnit,
                                            KOVListValKOVUnicodeString& unitNames) {
  KOVStepXMLPropertyGroups groups;
  const HRESULT hr = KOVStepXMLServices::ReadPropertyValueAssignments(holder, category, groups);
  if (FAILED(hr)) return hr;
  if (const std::set<KOVDXProperty>* group = UnnamedGroup(groups)) {
    for (KOVListValKOVUnicodeString* list : {&names, &values, &types, &valuesWithUnit, &unitNames}) list->RemoveAll();
    for (const KOVDXProperty& p : *group) {
      names.Append(p.GetName());
      values.Append(p.GetValue());
      types.Append(p.GetValueType());
      valuesWithUnit.Append(p.GetValueWithUnit());
      unitNames.Append(p.GetUnitName());
    }
  }
  return hr;
}

HRESULT KOVStepXMLLifeCycle::VersionIdentifiers(KOVStepXMLNode* version, KOVStepXMLNode* master, bool withMapping,
                                                KOVListValKOVUnicodeString& values, KOVListValKOVUnicodeString& roles,
                                                KOVListValKOVUnicodeString& contexts) {
  if (!version || !master) return E_FAIL;
  KOVUnicodeString defaultRole, defaultContext;
  // The defaults fill in for the version's identifiers: the master's own identification if it can
  // be read, else the ordinary role with the master's identifier as context.
  if (FAILED(KOVStepXMLServices::ReadIdentification(master, defaultRole, defaultContext))) {
    defaultRole = kOrdinaryRole;
    defaultContext = master->GetIdentifier();
  }
  std::vector<KOVStepXMLIdentifierRecord> records;
  HRESULT pending = S_OK;
  // Only S_OK counts. Any other answer, even a successful S_FALSE, leads to the single fallback
  // entry, so the version ends up with an identifier either way.
  if (KOVStepXMLServices::ReadIdentifiers(version, records, defaultRole, defaultContext) == S_OK) {
    Append(records, values, roles, contexts);
  } else {
    values.Append(version->GetIdentifier());
    roles.Append(defaultRole);
    contexts.Append(defaultContext);
    pending = S_FALSE;
  }
  std::string suffix;
  if (ImportAsNew(suffix)) {
    // A context that names one of the master's ids is the master's identifier: it is the one made new.
    std::multiset<KOVUnicodeString> masterIds;
    KOVStepXMLServices::ReadIdentifierIds(master, masterIds);
    // The lists count from 1. With suffix "_new" and master id "P1", the pair ("A", "P1") becomes
    // ("A", "P1_new"), while ("A", "X") becomes ("A_new", "X").
    const int n = std::min(values.Size(), contexts.Size());
    for (int i = 1; i <= n; ++i) {
      if (masterIds.count(contexts[i]))
        contexts[i] += KOVUnicodeString(suffix);
      else
        values[i] += KOVUnicodeString(suffix);
    }
  }
  // Comes after the suffix step, so the internal id is appended without the suffix. When there is
  // no id or no mapping instance the entry is left out and the result does not change.
  if (withMapping) {
    const KOVUnicodeString id = GetUniqueNodeId(master);
    if (!id.IsNull() && KOVDXAssemblyDataMapping::Instance()) {
      values.Append(id);
      roles.Append("InternalMapping");
      contexts.Append(MappingContext());
    }
  }
  return pending;
}

HRESULT KOVStepXMLLifeCycle::ProductIdentifiers(KOVStepXMLNode* master, KOVStepXMLNode* root,
                                                KOVListValKOVUnicodeString& values, KOVListValKOVUnicodeString& roles,
                                                KOVListValKOVUnicodeString& contexts) {
  if (!master) return E_FAIL;
  KOVUnicodeString defaultContext;
  // The root may be null; the master's identifier then serves as context.
  if (!root || FAILED(KOVStepXMLServices::ReadExchangeContextId(root, defaultContext)))
    defaultContext = master->GetIdentifier();
  std::vector<KOVStepXMLIdentifierRecord> records;
  HRESULT pending = S_OK;
  if (KOVStepXMLServices::ReadIdentifiers(master, records, kOrdinaryRole, defaultContext) == S_OK) {
    Append(records, values, roles, contexts);
  } else {
    values.Append(master->GetIdentifier());
    roles.Append(kOrdinaryRole);
    contexts.Append(defaultContext);
    pending = S_FALSE;
  }
  std::string suffix;
  // Version contexts that name a master id get the same suffix in VersionIdentifiers, so the two
  // still agree: "P1" becomes "P1_new" in both. Changing only one would break the link.
  if (ImportAsNew(suffix))
    for (KOVUnicodeString& value : values) value += KOVUnicodeString(suffix);
  return pending;
}

HRESULT KOVStepXMLLifeCycle::VersionRank(const KOVUnicodeString& id, int& rank) {
  rank = 1;
  const std::string& text = id.str();
  // Without a "." the whole id is used, since find then gives npos. "12.3" leaves "12" and ranks
  // 12; ".1" leaves nothing and fails with rank 1.
  const KOVUnicodeString token(text.substr(0, text.find('.')));
  if (token.IsNull()) return E_FAIL;
  // If the token is not a number, its capitals are counted: "AB" gives 1, then 1 * 26 + 2 = 28.
  // Other characters are skipped, so "a" counts 0 and ranks 1. The 64-bit sum has room for one
  // more step above INT_MAX before the limit is applied.
  int number = 0;
  std::int64_t counted = 0;
  if (token.ConvertToNum(number)) {
    counted = number;
  } else {
    // Long ids would overflow: the rank stops at the largest integer.
    for (unsigned char c : token.str())
      if (c >= 'A' && c <= 'Z') counted = std::min<std::int64_t>(counted * 26 + (c - 64), INT_MAX);
  }
  rank = counted == 0 ? 1 : static_cast<int>(counted);
  return S_OK;
}

HRESULT KOVStepXMLLifeCycle::AppendImportMode(KOVStepXMLNode* holder, KOVListValKOVUnicodeString& names,
                                              KOVListValKOVUnicodeString& values) {
  KOVUnicodeString mode;
  const HRESULT hr = KOVStepXMLServices::ReadImportMode(holder, mode);
  // Appended even when the read failed, so the lists stay parallel; the result tells whether the
  // mode was read.
  names.Append("ImportMode");
  values.Append(mode);
  return hr;
}
