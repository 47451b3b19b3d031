// KOVStepXMLAlternateProductRepresentation: reads the four kinds of alternate and substitution relationships.
#include "KOVStepXMLAlternateProductRepresentation.h"

#include "KOVExchangeErr.h"
#include "KOVMsgCatalog.h"
#include "KOVReport.h"
#include "KOVStepXMLServices.h"
#include "KOVStepXMLUniqueNodeId.h"

namespace {

// Reads alternates and substitutions into one record per base part version. Each reader checks the
// nodes a relationship leads to, reports and skips what it cannot use, and passes the rest to
// AddAlternate, which gives no context, or to AddSubstitution, which gives the assembly and the
// occurrence. Both find the record by the unique id of the base, so the results of different
// readers meet in the same record. The order in which the readers are called therefore sets the
// order of records and of the alternates inside them.
bool Named(const KOVStepXMLNode* node, const char* name) { return KOVStepXMLServices::Equals(node->GetName(), name); }

// A null start and a failed path both give null, so callers can chain steps and test the result
// once. Two missing nodes would compare equal, which is why callers rule out null before they
// compare two paths.
KOVStepXMLNode* Path(KOVStepXMLNode* start, std::initializer_list<std::string_view> path) {
  KOVStepXMLNode* node = nullptr;
  if (!start || FAILED(KOVStepXMLServices::GetNodeByPath(start, path, node))) return nullptr;
  return node;
}

// A referenced occurrence is linked through the container that pairs with it: the child is found either way.
KOVStepXMLNode* ThroughContainer(KOVStepXMLNode* node, const char* tag, const char* container) {
  if (KOVStepXMLNode* child = node->GetFirstChild(tag)) return child;
  KOVStepXMLNode* group = node->GetFirstChild(container);
  return group ? group->GetFirstChild(tag) : nullptr;
}

// A part without a "Versions" child gives an empty list. Null children are taken out, so the
// readers can use each entry without a test.
std::vector<KOVStepXMLNode*> Versions(KOVStepXMLNode* part) {
  std::vector<KOVStepXMLNode*> versions;
  if (KOVStepXMLNode* holder = part->GetFirstChild("Versions")) holder->GetChildren("PartVersion", versions);
  std::erase(versions, nullptr);
  return versions;
}

std::string Uid(const KOVStepXMLNode* node) { return node->uid.str(); }

// The parameters sent with these keys start with the label and the uid of the relationship. Some
// add a type name, and the transformation message adds the uids of both occurrences.
constexpr const char* kInvalid = "KOVStepMsg.Imp.InvalidObject";
constexpr const char* kDegenerated = "KOVStepMsg.Imp.DegeneratedObject";
constexpr const char* kRead = "KOVStepMsg.Imp.ReadObject";
constexpr const char* kTransformation = "KOVStepMsg.Imp.AORS_NS_Transfo";
constexpr const char* kBidirectional = "KOVStepMsg.Imp.AORS_NS_Birectional";

}  // namespace

// Severity 1 goes to the message channel alone, as information. Severity 2 becomes a warning, and
// 0 and 3 both become errors; these also add a line to the report when the label is not empty.
// Either target may be absent, and the other is still served.
void KOVStepXMLAlternateProductRepresentation::Report(const std::string& label, int severity, const char* key,
                                                      const std::vector<std::string>& parameters) {
  if (KOVReport* report = StaticReport(); report && !label.empty() && severity != 1)
    report->PutReport("AlternateProduct", severity, 1);
  if (KOVExchangeErr* channel = GetExchangeErr()) {
    const int level = severity == 1   ? KOVExchangeErr::kInformation
                      : severity == 2 ? KOVExchangeErr::kWarning
                                      : KOVExchangeErr::kError;
    std::vector<KOVUnicodeString> texts(parameters.begin(), parameters.end());
    channel->PutMsg(key, "KOVStepMsg", level, texts);
  }
}

KOVStepXMLAlternateProduct* KOVStepXMLAlternateProductRepresentation::GetOrCreateAlternateProduct(
    KOVStepXMLNode* base) {
  if (!base) return nullptr;
  const std::string key = GetUniqueNodeId(base).str();
  // The size before the push is the slot the new record will take: with two records held, a new
  // base gets index 2. For a known id try_emplace leaves the stored index alone. Indexes stay
  // valid because records are added at the end and not removed.
  auto [it, added] = _recordIndex.try_emplace(key, _records.size());
  if (added) {
    KOVVar<KOVStepXMLAlternateProduct> record;
    record.Attach(new KOVStepXMLAlternateProduct(base));
    _records.push_back(record);
  }
  // The pointer is lent, as the list holds the record. It outlives a growth of the vector, which
  // moves the holders and not the record itself.
  return _records[it->second].get();
}

// The class is looked up on the alternate's "PartView", not on the part version, while it is the
// part version that gets listed.
void KOVStepXMLAlternateProductRepresentation::NoteSpecifiedReference(KOVStepXMLNode* alternate) {
  if (KOVStepXMLServices::IsClassifiedAs(alternate->GetFirstChild("PartView"), "specified reference"))
    _specifiedReferences.push_back(alternate);
}

HRESULT KOVStepXMLAlternateProductRepresentation::AddAlternate(KOVStepXMLNode* relationship, KOVStepXMLNode* base,
                                                               KOVStepXMLNode* alternate) {
  // The relationship is tested for null but not used further: the record keeps no link to it.
  if (!relationship || !base || !alternate) return E_FAIL;
  KOVStepXMLAlternateProduct* record = GetOrCreateAlternateProduct(base);
  if (!record) return E_FAIL;
  const HRESULT hr = record->AppendAlternate(alternate, {});
  // Noted after the append has succeeded, so an alternate without a product does not appear among
  // the specified references.
  if (SUCCEEDED(hr)) NoteSpecifiedReference(alternate);
  return hr;
}

void KOVStepXMLAlternateProductRepresentation::AddSubstitution(KOVStepXMLNode* replaced, KOVStepXMLNode* substitute,
                                                               KOVStepXMLNode* assembly, KOVStepXMLNode* occurrence) {
  KOVStepXMLAlternateProduct* record = GetOrCreateAlternateProduct(replaced);
  // The order matters to whoever reads the context: the assembly comes first, then the occurrence
  // being replaced.
  if (record && SUCCEEDED(record->AppendAlternate(substitute, {assembly, occurrence})))
    NoteSpecifiedReference(substitute);
}

HRESULT KOVStepXMLAlternateProductRepresentation::ReadAlternatePartRelationships(
    const std::vector<KOVStepXMLNode*>& relationships) {
  const std::string label = "AlternatePartRelationship";
  for (KOVStepXMLNode* node : relationships) {
    // Nodes of another type are passed over without a message. An error is reported for a node of
    // the right type whose parts are missing.
    if (!node || !KOVStepXMLServices::Equals(node->GetType(), "AlternatePartRelationship")) continue;
    KOVStepXMLNode* part = node->GetFirstChild("Part");
    KOVStepXMLNode* related = node->GetFirstChild("Related");
    if (!part || !related) {
      Report(label, 0, kInvalid, {label, Uid(node)});
      continue;
    }
    const std::vector<KOVStepXMLNode*> bases = Versions(part), alternates = Versions(related);
    if (bases.empty() || alternates.empty()) {
      Report(label, 0, kInvalid, {label, Uid(node)});
      continue;
    }
    // Sent once per relationship, before the pairs, because a relation between parts is recorded
    // here as relations between their versions.
    Report(label, 2, kDegenerated, {label, Uid(node), "AlternatePartVersionRelationship"});
    // Every pair is recorded: two base versions and three alternate versions give six calls, three
    // alternates for each base, and six read messages.
    for (KOVStepXMLNode* base : bases)
      for (KOVStepXMLNode* alternate : alternates) {
        AddAlternate(node, base, alternate);
        Report(label, 1, kRead, {label, Uid(node), "AlternateProduct"});
      }
  }
  return S_OK;
}

HRESULT KOVStepXMLAlternateProductRepresentation::ReadAlternatePartVersionRelationships(
    const std::vector<KOVStepXMLNode*>& relationships) {
  const std::string label = "AlternatePartVersionRelationship";
  for (KOVStepXMLNode* node : relationships) {
    if (!node || !Named(node, "PartVersionRelationship") ||
        !KOVStepXMLServices::Equals(node->GetAttribute("RelationType"), "alternative"))
      continue;
    // The relationship names the two versions directly, so one node gives one pair and no
    // degeneration warning is needed.
    KOVStepXMLNode* base = node->GetFirstChild("PartVersion");
    KOVStepXMLNode* alternate = node->GetFirstChild("Related");
    if (!base || !alternate) {
      Report(label, 0, kInvalid, {label, Uid(node)});
      continue;
    }
    AddAlternate(node, base, alternate);
    Report(label, 1, kRead, {label, Uid(node), "AlternateProduct"});
  }
  return S_OK;
}

HRESULT KOVStepXMLAlternateProductRepresentation::ReadOccurrenceSubstitutions(
    const std::vector<KOVStepXMLNode*>& substitutions) {
  const std::string label = "AssemblyOccurrenceRelationshipSubstitution";
  for (KOVStepXMLNode* node : substitutions) {
    if (!node || !Named(node, label.c_str())) continue;
    KOVStepXMLNode* base = ThroughContainer(node, "ViewOccurrenceRelationship", "NAOUContainer");
    KOVStepXMLNode* substitute = node->GetFirstChild("Related");
    if (!base || !substitute) {
      Report(label, 0, kInvalid, {label, Uid(node)});
      continue;
    }
    // This path climbs from an occurrence to the part version of the assembly that contains it.
    // Both occurrences must reach the same node, compared by address, with null excluded first so
    // that two broken paths do not pass as one assembly.
    KOVStepXMLNode* assembly = Path(base, {"NAOUContainer", "PartView", "PartVersion"});
    if (!assembly || assembly != Path(substitute, {"NAOUContainer", "PartView", "PartVersion"})) {
      Report(label, 0, kInvalid, {label, Uid(node)});
      continue;
    }
    // Refused before anything is recorded, so a base occurrence that is itself classified as an
    // alternative leaves no record behind.
    if (KOVStepXMLServices::IsClassifiedAs(base, "alternative")) {
      Report(label, 3, kBidirectional, {label, Uid(node), "NextAssemblyOccurrenceUsage"});
      continue;
    }
    // The placements are compared as the file writes them: the same numbers written otherwise differ.
    bool samePlacement = true;
    // The test runs one way: an attribute the substitute lacks agrees with whatever the base has.
    // A substitute with no "RotationMatrix" and the base's own "TranslationVector" text passes.
    for (const char* attribute : {"RotationMatrix", "TranslationVector"}) {
      const KOVUnicodeString own = substitute->GetAttribute(attribute);
      if (!own.IsNull() && own != base->GetAttribute(attribute)) samePlacement = false;
    }
    if (!samePlacement) {
      Report(label, 3, kTransformation, {label, Uid(node), Uid(base), Uid(substitute)});
      continue;
    }
    // These paths go down from each occurrence to the part version it places, unlike the path
    // above, which leads up to the assembly.
    KOVStepXMLNode* replaced = Path(base, {"Related", "OccurrenceContainer", "PartView", "PartVersion"});
    KOVStepXMLNode* substituting = Path(substitute, {"Related", "OccurrenceContainer", "PartView", "PartVersion"});
    if (!replaced || !substituting) {
      Report(label, 0, kInvalid, {label, Uid(node)});
      continue;
    }
    // The base occurrence goes in as context, so the record tells at which place in the assembly
    // the substitute applies.
    AddSubstitution(replaced, substituting, assembly, base);
    Report(label, 1, kRead, {label, Uid(node), "AlternateProduct"});
  }
  return S_OK;
}

HRESULT KOVStepXMLAlternateProductRepresentation::ReadViewSubstitutions(
    const std::vector<KOVStepXMLNode*>& substitutions) {
  const std::string label = "AssemblyViewRelationshipSubstitution";
  for (KOVStepXMLNode* node : substitutions) {
    if (!node || !Named(node, label.c_str())) continue;
    // "PartViewRelationship" leads to the usage being replaced and the first "Related" to the
    // substitute usage. From either, "Related" goes on to the part version used and "PartView" to
    // the view that uses it.
    KOVStepXMLNode* replaced = Path(node, {"PartViewRelationship", "Related", "PartVersion"});
    KOVStepXMLNode* substituting = Path(node, {"Related", "Related", "PartVersion"});
    KOVStepXMLNode* view = Path(node, {"PartViewRelationship", "PartView"});
    KOVStepXMLNode* substituteView = Path(node, {"Related", "PartView"});
    // The substitute's view needs no null test of its own: once the other view is known to exist,
    // a missing one differs from it.
    if (!replaced || !substituting || !view || view != substituteView) {
      Report(label, 0, kInvalid, {label, Uid(node)});
      continue;
    }
    if (KOVStepXMLServices::IsClassifiedAs(node->GetFirstChild("PartViewRelationship"), "alternative")) {
      Report(label, 3, kBidirectional, {label, Uid(node), "PartViewRelationship"});
      continue;
    }
    KOVStepXMLNode* assembly = view->GetFirstChild("PartVersion");
    // Without an assembly version or a container the occurrences stay empty, and the node ends in
    // the invalid report below.
    std::vector<KOVStepXMLNode*> occurrences, matches;
    if (assembly)
      if (KOVStepXMLNode* holder = view->GetFirstChild("NAOUContainer"))
        holder->GetChildren("ViewOccurrenceRelationship", occurrences);
    // Matches are gathered before anything is recorded, so the warning is sent when there is at
    // least one. If three of four occurrences place the replaced version, three substitutions
    // follow, each with its own occurrence as context.
    for (KOVStepXMLNode* occurrence : occurrences)
      if (occurrence && Path(occurrence, {"Related", "OccurrenceContainer", "PartView", "PartVersion"}) == replaced)
        matches.push_back(occurrence);
    if (matches.empty()) {
      Report(label, 0, kInvalid, {label, Uid(node)});
      continue;
    }
    Report(label, 2, kDegenerated, {label, Uid(node), "AssemblyOccurrenceRelationshipSubstitution"});
    for (KOVStepXMLNode* occurrence : matches) {
      AddSubstitution(replaced, substituting, assembly, occurrence);
      Report(label, 1, kRead, {label, Uid(node), "AlternateProduct"});
    }
  }
  return S_OK;
}

HRESULT KOVStepXMLAlternateProductRepresentation::GetSpecifiedReferenceAlternates(
    std::vector<KOVStepXMLNode*>& alternates) const {
  // The nodes are handed out as plain pointers, so they are usable as long as their tree lives.
  alternates = _specifiedReferences;
  return S_OK;
}

HRESULT KOVStepXMLAlternateProductRepresentation::GetRepresentationType(KOVUnicodeString& type) {
  type = "AlternateProductRepresentation";
  return S_OK;
}

HRESULT KOVStepXMLAlternateProductRepresentation::GetRepresentationName(KOVUnicodeString&) { return E_NOTIMPL; }

// The creation function the library registers under the class's name: an empty representation.
KOVBaseUnknown* CreateStepXMLAlternateProductRepresentation() {
  // The class has two interface bases, so the cast names the one through which the KOVBaseUnknown
  // pointer is taken.
  return static_cast<KOVIExchangeRepresentation*>(new KOVStepXMLAlternateProductRepresentation());
}

HRESULT KOVStepXMLAlternateProductRepresentation::GetAlternateProducts(
    std::vector<KOVIExchangeAlternateProduct_var>& products) {
  // Tested before the clear, so a caller that gets E_FAIL keeps the list it passed.
  if (_records.empty()) return E_FAIL;
  products.clear();
  for (const auto& record : _records)
    products.push_back(KOVIExchangeAlternateProduct_var(static_cast<KOVIExchangeAlternateProduct*>(record.get())));
  return S_OK;
}
