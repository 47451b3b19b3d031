// KOVStepXMLObject: lazily read extension groups and the tree kept alive by every object.
#include "KOVStepXMLObject.h"

#include <iterator>

#include "KOVIExchangeUserProperties.h"

namespace {

// A copy of one group's properties, handed to the host as user properties.
class KOVStepXMLPropertyList : public KOVIExchangeUserProperties {
  KOV_IMPLEMENTS(KOVStepXMLPropertyList, KOVIExchangeUserProperties)
 public:
  // The set is copied, so the list stays valid when the object later clears or refills its groups.
  explicit KOVStepXMLPropertyList(const std::set<KOVDXProperty>& properties) : _properties(properties) {}
  HRESULT GetUserProperties(KOVListValKOVUnicodeString& names, KOVListValKOVUnicodeString& values,
                            KOVListValKOVUnicodeString& types, KOVListValKOVUnicodeString& valuesWithUnit,
                            KOVListValKOVUnicodeString& unitNames) override {
    // The five lists grow in step: the same offset in each describes one property. Entries the
    // caller already had are kept.
    for (const KOVDXProperty& p : _properties) {
      names.Append(p.GetName());
      values.Append(p.GetValue());
      types.Append(p.GetValueType());
      valuesWithUnit.Append(p.GetValueWithUnit());
      unitNames.Append(p.GetUnitName());
    }
    return S_OK;
  }

 protected:
  ~KOVStepXMLPropertyList() override = default;

 private:
  std::set<KOVDXProperty> _properties;
};

}  // namespace

KOVStepXMLObject::KOVStepXMLObject(KOVStepXMLNode* node) { SetNode(node, node ? node->root : nullptr); }

KOVStepXMLObject::~KOVStepXMLObject() {
  _groups.clear();
  _node = nullptr;
  _root = nullptr;
  // Released last, since dropping the tree may destroy the nodes the other members point to.
  _tree = nullptr;
}

void KOVStepXMLObject::SetNode(KOVStepXMLNode* node, KOVStepXMLNode* root) {
  _node = node;
  _root = node ? root : nullptr;
  _tree = node ? node->GetContainer() : nullptr;
}

void KOVStepXMLObject::CacheOnNode(KOVStepXMLNode* node, KOVBaseUnknown* object) {
  // A cached object holds the tree and the tree's node holds the object, a cycle that
  // ReleaseCachedObjects breaks. Storing nothing once caching has ended keeps a late object from
  // closing it again.
  if (node && node->GetContainer() && node->GetContainer()->CachesObjects()) node->cachedObject = object;
}

void KOVStepXMLObject::FillExtensions(KOVStepXMLNode* node) {
  _groups.clear();
  if (!node) return;
  KOVStepXMLServices::ReadPropertyValueAssignments(node, KOVUnicodeString(), _groups);
  // Properties read under the empty name belong to no named group, so they must not count as an
  // extension.
  _groups.erase(KOVDXUnicodeString());
}

void KOVStepXMLObject::FillExtensions() {
  if (_node) FillExtensions(_node);
}

HRESULT KOVStepXMLObject::GetNbExtensions(int& count) {
  // Empty also means not read yet, so a node without named groups is read again on the next call.
  // The call is virtual: a derived class may read from another node.
  if (_groups.empty()) FillExtensions();
  count = static_cast<int>(_groups.size());
  return S_OK;
}

const std::set<KOVDXProperty>* KOVStepXMLObject::Group(int index) {
  // Indexes start at 1: with three groups 1 to 3 are accepted, 0 and 4 give null.
  if (index < 1) return nullptr;
  if (_groups.empty()) FillExtensions();
  if (static_cast<size_t>(index) > _groups.size()) return nullptr;
  return &std::next(_groups.begin(), index - 1)->second;
}

HRESULT KOVStepXMLObject::GetExtensionName(int index, KOVUnicodeString& name) {
  // Group also fills the groups on first use, so it has to run before _groups is walked here.
  if (!Group(index)) return E_INVALIDARG;
  name = std::next(_groups.begin(), index - 1)->first;
  return S_OK;
}

HRESULT KOVStepXMLObject::GetExtension(int index, KOVIExchangeUserProperties_var& properties) {
  const std::set<KOVDXProperty>* group = Group(index);
  if (!group) return E_INVALIDARG;
  properties = nullptr;
  properties.Attach(new KOVStepXMLPropertyList(*group));
  return properties ? S_OK : E_NOTIMPL;
}
