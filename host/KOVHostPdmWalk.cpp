// KOVHostPdmWalk: reads life cycles, owners, properties, effectivities and assembly validation properties.
#include "KOVHostPdmWalk.h"

#include "KOVIExchangeDocumentHeaderInfo.h"
#include "KOVIExchangeEffectivity.h"
#include "KOVIExchangePLMObject.h"
#include "KOVIExchangePLMProperties.h"
#include "KOVIExchangeProductLifeCycle.h"
#include "KOVIExchangeProductWithExtension.h"
#include "KOVIExchangeUserProperties.h"
#include "KOVIExchangeValidationProperties.h"

namespace {

using Property = KOVHostRecord::Property;

// Pairs up parallel lists by their 1-based position, with the names setting the length. A value or
// type list that ends early leaves that field at its default, and surplus values are dropped: 3
// names with 2 values give 3 properties, the third with only its name set.
std::vector<Property> Pairs(const KOVListValKOVUnicodeString& names, const KOVListValKOVUnicodeString& values,
                            const KOVListValKOVUnicodeString* types = nullptr) {
  std::vector<Property> out;
  for (int i = 1; i <= names.Size(); ++i) {
    Property p;
    p.name = names[i].str();
    if (i <= values.Size()) p.value = values[i].str();
    if (types && i <= types->Size()) p.type = (*types)[i].str();
    out.push_back(std::move(p));
  }
  return out;
}

// Turns a failed getter into nullopt. A call that succeeds with an empty string still counts as an
// answer, so IsEmpty treats that field as present.
template <class F>
std::optional<std::string> Text(F getter) {
  KOVUnicodeString s;
  if (SUCCEEDED(getter(s))) return s.str();
  return std::nullopt;
}

// The values decide how many identifiers come out; a missing role or context becomes an empty
// string. A failed call gives the same empty list as an object without identifiers.
template <class F>
std::vector<KOVHostRecord::Identifier> Identifiers(F getter) {
  KOVListValKOVUnicodeString values, roles, contexts;
  std::vector<KOVHostRecord::Identifier> out;
  if (FAILED(getter(values, roles, contexts))) return out;
  for (int i = 1; i <= values.Size(); ++i)
    out.push_back({values[i].str(), i <= roles.Size() ? roles[i].str() : std::string(),
                   i <= contexts.Size() ? contexts[i].str() : std::string()});
  return out;
}

// Shared by products, instances and documents. An object that doesn't offer the life cycle
// interface gives a null handle here and so no life cycle, which is a normal outcome and not an
// error.
std::optional<KOVHostRecord::LifeCycle> LifeCycleOf(KOVBaseUnknown* object) {
  KOVIExchangeProductLifeCycle_var life{KOVBaseUnknown_var(object)};
  if (!life) return std::nullopt;
  KOVHostRecord::LifeCycle out;
  out.versionIdentifiers = Identifiers([&](auto& v, auto& r, auto& c) { return life->GetVersionIdentifiers(v, r, c); });
  out.productIdentifiers = Identifiers([&](auto& v, auto& r, auto& c) { return life->GetProductIdentifiers(v, r, c); });
  out.productName = Text([&](KOVUnicodeString& s) { return life->GetProductName(s); });
  out.versionId = Text([&](KOVUnicodeString& s) { return life->GetVersionId(s); });
  // Read through a local so that a failed call leaves versionRank unset; an answered rank of 0 is
  // kept and counts as an answer.
  int rank = 0;
  if (SUCCEEDED(life->GetVersionRank(rank))) out.versionRank = rank;
  out.creationDate = Text([&](KOVUnicodeString& s) { return life->GetCreationDate(s); });
  out.modificationDate = Text([&](KOVUnicodeString& s) { return life->GetModificationDate(s); });
  out.approvalStatus = Text([&](KOVUnicodeString& s) { return life->GetApprovalStatus(s); });
  KOVListValKOVUnicodeString names, values;
  if (SUCCEEDED(life->GetLifeCycleAttributes(names, values))) out.attributes = Pairs(names, values);
  // An object can offer the interface and still answer nothing. Dropping the blank record lets
  // callers take a set lifeCycle as proof that at least one field was answered.
  if (KOVHostPdmWalk::IsEmpty(out)) return std::nullopt;
  return out;
}

// Conditions nest: the walk stops at a depth no real file reaches, so that a faulty one cannot run away.
constexpr int kMaxEffectivityDepth = 64;

// Calls itself for each condition parameter, one level deeper each time, and returns the whole
// tree by value. The element must not be null: it is used at once, and the loops that call this
// filter out null entries first.
KOVHostRecord::Effectivity EffectivityOf(KOVIExchangeEffectivityElement* element, int depth) {
  KOVHostRecord::Effectivity out;
  KOVIExchangeEffectivityElement::Kind kind{};
  if (SUCCEEDED(element->GetKind(kind))) out.kind = static_cast<int>(kind);
  element->GetIndication(out.indication);
  KOVUnicodeString context;
  if (SUCCEEDED(element->GetContext(context))) out.context = context.str();
  out.start = Text([&](KOVUnicodeString& s) { return element->GetStart(s); });
  out.end = Text([&](KOVUnicodeString& s) { return element->GetEnd(s); });
  int op = 0;
  if (SUCCEEDED(element->GetConditionOperator(op))) out.conditionOperator = op;
  KOVListValKOVIExchangeEffectivityElement_var parameters;
  // The top element has depth 0, so an element at depth 64 is still recorded but its parameters
  // are no longer asked for. Testing the depth first also spares the call at that level.
  if (depth < kMaxEffectivityDepth && SUCCEEDED(element->GetConditionParameters(parameters)))
    for (const auto& parameter : parameters)
      if (parameter) out.parameters.push_back(EffectivityOf(parameter.get(), depth + 1));
  KOVExchangeVariabilityEffectivityInfos infos;
  // Mode, variants and category come from one answer, so they are filled together or all left at
  // their defaults.
  if (SUCCEEDED(element->GetVariabilityEffectivityInfos(infos))) {
    out.variabilityMode = infos.mode;
    for (const KOVUnicodeString& id : infos.variantIds) out.variants.push_back(id.str());
    out.category = infos.categoryId.str();
  }
  return out;
}

// Shared by instances and documents. The two interfaces are asked independently, so an object with
// only one of them still gives its part. Each output is assigned only on S_OK; any other result,
// even another success code, leaves what the caller passed in.
void ReadOwnerAndPlm(KOVBaseUnknown* object, std::vector<Property>& owner, std::vector<Property>& attributes,
                     std::optional<std::string>& type) {
  KOVBaseUnknown_var handle(object);
  if (KOVIExchangePLMObject_var plm = handle) {
    KOVListValKOVUnicodeString n, v;
    if (plm->GetOwnerInformation(n, v) == S_OK) owner = Pairs(n, v);
  }
  if (KOVIExchangePLMProperties_var plm = handle) {
    KOVListValKOVUnicodeString n, v, t;
    if (plm->GetPLMObjectAttributes(n, v, t) == S_OK) attributes = Pairs(n, v, &t);
    KOVUnicodeString text;
    // The call needs this list, but only the type text is recorded.
    KOVListValKOVUnicodeString list;
    if (plm->GetPLMObjectType(text, list) == S_OK) type = text.str();
  }
}

}  // namespace

std::optional<KOVHostRecord::LifeCycle> KOVHostPdmWalk::ReadLifeCycle(KOVBaseUnknown* object) {
  return LifeCycleOf(object);
}

KOVHostRecord::Effectivity KOVHostPdmWalk::ReadEffectivity(KOVIExchangeEffectivityElement* element) {
  return EffectivityOf(element, 0);
}

// Tests whether the optional fields are set, not what they hold: a rank of 0 or an empty product
// name makes the record non-empty. A field added to LifeCycle needs a test here too, or
// LifeCycleOf would discard a record that holds nothing else.
bool KOVHostPdmWalk::IsEmpty(const KOVHostRecord::LifeCycle& l) {
  return l.versionIdentifiers.empty() && l.productIdentifiers.empty() && !l.productName && !l.versionId &&
         !l.versionRank && !l.creationDate && !l.modificationDate && !l.approvalStatus && l.attributes.empty();
}

// Fills out in place, asking the product for each optional interface through one handle. A product
// without extensions or validation properties leaves those fields untouched.
void KOVHostPdmWalk::ReadProduct(KOVIExchangeProduct* product, KOVHostRecord::Product& out) {
  out.lifeCycle = LifeCycleOf(product);
  KOVBaseUnknown_var handle(product);
  if (KOVIExchangeProductWithExtension_var extensions = handle) {
    int count = 0;
    if (SUCCEEDED(extensions->GetNbExtensions(count)))
      for (int i = 1; i <= count; ++i) {
        KOVHostRecord::Extension extension;
        KOVUnicodeString name;
        KOVIExchangeUserProperties_var properties;
        // Extensions are numbered from 1. One whose name or properties fail is skipped whole and
        // the loop goes on, so the recorded list can be shorter than count and its indices need
        // not match the reader's numbers.
        if (FAILED(extensions->GetExtensionName(i, name)) || FAILED(extensions->GetExtension(i, properties))) continue;
        extension.name = name.str();
        KOVHostShapeWalk::ReadAttributes(properties.get(), extension.properties);
        out.extensions.push_back(std::move(extension));
      }
  }
  using VP = KOVIExchangeValidationProperties;
  if (KOVIExchangeValidationProperties_var vp = handle) {
    int children = 0;
    if (vp->GetVPFromNode(nullptr, VP::ChildCount, children) == S_OK) out.childCount = children;
    // The three coordinates are recorded together or not at all, so an unanswered centroid can't
    // be mistaken for one at the origin.
    double x = 0, y = 0, z = 0;
    if (vp->GetVPFromNode(nullptr, VP::NotionalSolidsCentroid, x, y, z) == S_OK)
      out.notionalSolidsCentroid = std::array<double, 3>{x, y, z};
  }
}

void KOVHostPdmWalk::ReadInstance(KOVIExchangeProductInstance* instance, KOVHostRecord::Instance& out) {
  ReadOwnerAndPlm(instance, out.owner, out.plmAttributes, out.plmType);
  KOVHostShapeWalk::ReadAttributes(instance, out.userProperties);
  out.lifeCycle = LifeCycleOf(instance);
  KOVIExchangeEffectivity_var effectivity{KOVBaseUnknown_var(instance)};
  KOVListValKOVIExchangeEffectivityElement_var elements;
  if (effectivity && effectivity->GetEffectivities(elements) == S_OK) {
    // Set before the loop so that an S_OK answer without elements gives an empty list. That stays
    // distinct from the unset field of an instance that lacks the interface or did not answer.
    out.effectivities.emplace();
    for (const auto& element : elements)
      if (element) out.effectivities->push_back(EffectivityOf(element.get(), 0));
  }
}

// The header interface is optional: without it the type and user attributes stay as they were,
// while owners, PLM attributes and life cycle are still read from the document itself.
void KOVHostPdmWalk::ReadDocument(KOVIExchangeInputDocument* document, KOVHostRecord::Document& out) {
  KOVBaseUnknown_var handle(document);
  if (KOVIExchangeDocumentHeaderInfo_var header = handle) {
    int type = 0;
    if (header->GetDocumentType(type) == S_OK) out.documentType = type;
    KOVListValKOVUnicodeString names, values;
    if (header->GetDocumentUserAttributes(names, values) == S_OK) out.userAttributes = Pairs(names, values);
  }
  ReadOwnerAndPlm(document, out.owner, out.plmAttributes, out.plmType);
  out.lifeCycle = LifeCycleOf(document);
}
