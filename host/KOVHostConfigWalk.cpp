// KOVHostConfigWalk: walks a configuration model down to its variants, reads each advanced filter and each set of
// alternates.
#include "KOVHostConfigWalk.h"

#include "KOVHostPdmWalk.h"
#include "KOVIExchangeAdvancedFilterRepresentation.h"
#include "KOVIExchangeAlternateProductRepresentation.h"
#include "KOVIExchangeConfigRepresentation.h"
#include "KOVIExchangePLMObject.h"
#include "KOVIExchangeProductLifeCycle.h"
#include "KOVIExchangeRepresentation.h"

namespace {

using Property = KOVHostRecord::Property;

// Reads the configuration side of a document into plain records. Read asks for the representations
// by name and passes what it gets to ReadConfiguration, ReadFilters or ReadAlternates, according
// to the interfaces it answers. These descend through the objects below, skipping null entries in
// the lists of versions, classes, filters and alternates, and keep what was read when a later
// getter fails. Text, Attributes and Pairs turn getter answers into record fields, so that a
// refused getter stays distinguishable from an empty text in the optional fields.
std::vector<Property> Pairs(const KOVListValKOVUnicodeString& names, const KOVListValKOVUnicodeString& values) {
  std::vector<Property> out;
  for (int i = 1; i <= names.Size(); ++i)
    out.push_back({names[i].str(), i <= values.Size() ? values[i].str() : "", ""});
  return out;
}

// Runs a getter that fills one text. A result other than S_OK gives no value, whereas S_OK with an
// empty text gives an empty string; callers that need a plain string add value_or("").
template <class F>
std::optional<std::string> Text(F getter) {
  KOVUnicodeString s;
  if (getter(s) == S_OK) return s.str();
  return std::nullopt;
}

// Attributes of the four-text kind; the getter is given the outputs to fill.
template <class F>
KOVHostRecord::ConfigAttributes Attributes(F getter) {
  KOVUnicodeString id, version, description, name;
  KOVHostRecord::ConfigAttributes out;
  // All four texts are taken or none: after a failure the outputs are not read, and ReadClass
  // relies on this when it tests the id.
  if (getter(id, version, description, name) != S_OK) return out;
  out.id = id.str();
  out.versionId = version.str();
  out.description = description.str();
  out.name = name.str();
  return out;
}

// An object without the PLM interface and one whose getter fails both give an empty list.
std::vector<Property> Owner(KOVBaseUnknown* object) {
  KOVIExchangePLMObject_var plm{KOVBaseUnknown_var(object)};
  KOVListValKOVUnicodeString names, values;
  if (!plm || plm->GetOwnerInformation(names, values) != S_OK) return {};
  return Pairs(names, values);
}

// The optional flag, owner and dates belong to the relationship and are read first, so they are
// kept even when the relationship yields no variant class.
KOVHostRecord::ConfigVariantClass ReadClass(KOVIExchangeConfigVariantClassRelationship* relationship) {
  KOVHostRecord::ConfigVariantClass out;
  int optional = 0;
  if (relationship->IsOptional(nullptr, optional) == S_OK) out.optional = optional;
  out.owner = Owner(relationship);
  if (KOVIExchangeProductLifeCycle_var life{KOVBaseUnknown_var(relationship)}) {
    out.creationDate = Text([&](KOVUnicodeString& s) { return life->GetCreationDate(s); });
    out.modificationDate = Text([&](KOVUnicodeString& s) { return life->GetModificationDate(s); });
  }
  KOVIExchangeConfigVariantClass_var variantClass;
  if (relationship->GetVariantClass(variantClass) != S_OK || !variantClass) return out;
  out.id = Text([&](KOVUnicodeString& s) { return variantClass->GetIdentifier(s); });
  bool exclusive = true;
  out.attributes = Attributes([&](auto& id, auto& version, auto& description, auto& name) {
    KOVUnicodeString unused;
    return variantClass->GetAttributes(id, version, description, name, unused, exclusive);
  });
  // A present id shows that GetAttributes succeeded. Without this test the initial value true
  // would be recorded as if the class had answered it.
  if (out.attributes.id) out.exclusive = exclusive;
  KOVListValKOVIExchangeConfigVariantRelationship_var links;
  if (variantClass->GetVariantRelationships(links) != S_OK) return out;
  for (const auto& link : links) {
    if (!link) continue;
    KOVHostRecord::ConfigVariant variant;
    // The link is recorded even when its variant cannot be reached; the record then holds the
    // relationship's identifier and no variant id.
    variant.relationship = Text([&](KOVUnicodeString& s) { return link->GetIdentifier(s); }).value_or("");
    KOVIExchangeConfigVariant_var target;
    if (link->GetVariant(target) == S_OK && target) {
      variant.id = Text([&](KOVUnicodeString& s) { return target->GetIdentifier(s); });
      variant.attributes = Attributes([&](auto& id, auto& version, auto& description, auto& name) {
        KOVUnicodeString unused;
        return target->GetAttributes(id, version, description, name, unused);
      });
    }
    out.variants.push_back(std::move(variant));
  }
  return out;
}

KOVHostRecord::Configuration ReadConfiguration(KOVIExchangeConfigRepresentation* representation) {
  KOVHostRecord::Configuration out;
  KOVIExchangeConfigModel_var model;
  // The result is kept in the record so that a refusal can be told from a model that is merely
  // empty. A failure code is stored as it came, while S_OK with a null model becomes E_POINTER.
  out.modelResult = representation->GetConfigModel(model);
  if (out.modelResult != S_OK || !model) {
    if (out.modelResult == S_OK) out.modelResult = E_POINTER;  // a success without a model is none
    return out;
  }
  out.attributes = Attributes([&](auto& id, auto& v, auto& d, auto& n) { return model->GetAttributes(id, v, d, n); });
  out.owner = Owner(model.get());
  if (KOVIExchangePLMObject_var plm{KOVBaseUnknown_var(model.get())})
    out.revision = Text([&](KOVUnicodeString& s) { return plm->GetRevisionInformation(s); });
  out.lifeCycle = KOVHostPdmWalk::ReadLifeCycle(model.get());
  KOVListValKOVIExchangeConfigModelVersion_var versions;
  if (model->GetVersions(versions) != S_OK) return out;
  for (const auto& version : versions) {
    if (!version) continue;
    KOVHostRecord::ConfigVersion v;
    v.attributes =
        Attributes([&](auto& id, auto& ver, auto& d, auto& n) { return version->GetAttributes(id, ver, d, n); });
    v.lifeCycle = KOVHostPdmWalk::ReadLifeCycle(version.get());
    KOVListValKOVIExchangeConfigVariantClassRelationship_var relationships;
    // A version whose relationships cannot be read is still recorded, with an empty list of
    // classes.
    if (version->GetVariantClassRelationships(relationships) == S_OK)
      for (const auto& relationship : relationships)
        if (relationship) v.classes.push_back(ReadClass(relationship.get()));
    out.versions.push_back(std::move(v));
  }
  return out;
}

// Identifier, name and description become empty strings when refused, so the filter itself is not
// lost.
std::vector<KOVHostRecord::Filter> ReadFilters(KOVIExchangeAdvancedFilterRepresentation* representation) {
  std::vector<KOVHostRecord::Filter> out;
  std::vector<KOVIExchangeAdvancedFilter_var> filters;
  if (representation->GetAdvancedFilters(filters) != S_OK) return out;
  for (const auto& filter : filters) {
    if (!filter) continue;
    KOVHostRecord::Filter f;
    f.id = Text([&](KOVUnicodeString& s) { return filter->GetIdentifier(s); }).value_or("");
    f.name = Text([&](KOVUnicodeString& s) { return filter->GetName(s); }).value_or("");
    f.description = Text([&](KOVUnicodeString& s) { return filter->GetDescription(s); }).value_or("");
    std::vector<KOVIExchangeAdvancedFilter::ReferencedObject> objects;
    // A referenced object without a product adds an empty key, which keeps one entry per object;
    // null criteria, by contrast, are left out.
    if (filter->GetReferencedObjects(objects) == S_OK)
      for (const auto& object : objects) f.products.push_back(KOVHostConfigWalk::ProductKey(object.product.get()));
    std::vector<KOVIExchangeEffectivityElement_var> criteria;
    if (filter->GetConfigurationCriteria(criteria) == S_OK)
      for (const auto& criterion : criteria)
        if (criterion) f.criteria.push_back(KOVHostPdmWalk::ReadEffectivity(criterion.get()));
    out.push_back(std::move(f));
  }
  return out;
}

// Gives an empty string for a null product or a refused getter, so it cannot be told from a
// version that is itself empty.
std::string VersionOf(KOVIExchangeProduct* product) {
  KOVUnicodeString name, version, productName, description, externalName;
  KOVIExchangeProduct::SourceTypes source = KOVIExchangeProduct::SourceNotKnown;
  if (!product || product->GetProductAttributes(name, version, productName, description, externalName, source) != S_OK)
    return "";
  return version.str();
}

std::vector<KOVHostRecord::AlternateSet> ReadAlternates(KOVIExchangeAlternateProductRepresentation* representation) {
  std::vector<KOVHostRecord::AlternateSet> out;
  std::vector<KOVIExchangeAlternateProduct_var> records;
  if (representation->GetAlternateProducts(records) != S_OK) return out;
  for (const auto& record : records) {
    if (!record) continue;
    KOVHostRecord::AlternateSet set;
    KOVIExchangeProduct_var base;
    if (record->GetBaseProduct(base) == S_OK) {
      set.base = KOVHostConfigWalk::ProductKey(base.get());
      set.baseVersion = VersionOf(base.get());
    }
    std::vector<KOVIExchangeProduct_var> alternates;
    std::vector<std::vector<KOVBaseUnknown_var>> contexts;
    if (record->GetAlternates(alternates, contexts) == S_OK)
      for (size_t i = 0; i < alternates.size(); ++i) {
        KOVHostRecord::Alternate alternate;
        alternate.product = KOVHostConfigWalk::ProductKey(alternates[i].get());
        alternate.version = VersionOf(alternates[i].get());
        // Contexts are matched to alternates by index, and the list may be shorter: with three
        // alternates and two contexts the third gets no assembly and no occurrence.
        if (i < contexts.size())
          for (const KOVBaseUnknown_var& object : contexts[i]) {
            if (KOVIExchangeProduct_var assembly = object)
              alternate.assembly = KOVHostConfigWalk::ProductKey(assembly.get());
            // A context object is tried as a product and as an instance, whatever the order in the
            // list. If several of one kind occur, the last one is recorded.
            if (KOVIExchangeProductInstance_var instance = object) {
              KOVUnicodeString name, description;
              instance->GetNameAndDescription(name, description);
              alternate.occurrence = name.str();
            }
          }
        set.alternates.push_back(std::move(alternate));
      }
    out.push_back(std::move(set));
  }
  return out;
}

}  // namespace

const std::vector<std::string>& KOVHostConfigWalk::RepresentationNames() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid.
  static const std::vector<std::string> names = {"ConfigurationRepresentation", "AdvFilterRepresentation",
                                                 "AlternateProductRepresentation"};
  return names;
}

std::string KOVHostConfigWalk::ProductKey(KOVIExchangeProduct* product) {
  if (!product) return "";
  KOVUnicodeString name, version, productName, description, externalName;
  KOVIExchangeProduct::SourceTypes source = KOVIExchangeProduct::SourceNotKnown;
  // The result is not tested, since a key is made in either case; VersionOf does test it. A name
  // "Bolt" with UID 12 gives "Bolt#12", and without a UID "Bolt#0".
  product->GetProductAttributes(name, version, productName, description, externalName, source);
  int uid = 0;
  if (product->GetUID(uid) != S_OK) uid = 0;
  return name.str() + "#" + std::to_string(uid);
}

void KOVHostConfigWalk::Read(KOVIExchangeInputDocument* document, KOVHostRecord::Document& out) {
  for (const std::string& name : RepresentationNames()) {
    KOVIExchangeRepresentation_var rep;
    // Presence is decided by the representation and not by the result code: a non-null one is
    // recorded and walked together with whatever code came with it.
    const HRESULT hr = document->GetRepresentation(KOVUnicodeString(name), rep);
    if (!rep) continue;
    out.representations.push_back({name, hr, true, {}, {}, {}, {}});
    // The three tests are independent, so one representation that answers several interfaces fills
    // several parts of the record.
    if (KOVIExchangeConfigRepresentation_var configuration = rep)
      out.configuration = ReadConfiguration(configuration.get());
    if (KOVIExchangeAdvancedFilterRepresentation_var filters = rep) out.filters = ReadFilters(filters.get());
    if (KOVIExchangeAlternateProductRepresentation_var alternates = rep)
      out.alternates = ReadAlternates(alternates.get());
  }
}
