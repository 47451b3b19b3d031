// Mechanisms through their products: the mechanism reader and its joints.
#include <cfloat>
#include <map>
#include <vector>

#include "KOVIExchangeMechanism.h"
#include "KOVIExchangeProductRepresentation.h"
#include "KOVIExchangeProductTmp.h"
#include "KOVStepXMLMechanism.h"
#include "KOVStepXMLUniqueNodeId.h"
#include "KinematicsSupport.h"

namespace {
using kintest::KinematicsTest;

// The mechanisms of every product reached from the roots, by product name.
std::map<std::string, KOVListValKOVIExchangeRepresentation_var> Mechanisms(const KOVIExchangeInputDocument_var& doc) {
  std::map<std::string, KOVListValKOVIExchangeRepresentation_var> out;
  auto structure = kintest::Representation<KOVIExchangeProductRepresentation>(doc, "ProductStructureRepresentation");
  if (!structure) return out;
  KOVListValKOVIExchangeProduct_var pending;
  structure->GetRootProducts(pending);
  for (int i = 1; i <= pending.Size(); ++i) {
    KOVIExchangeProduct_var product = pending[i];
    KOVUnicodeString name, version, productName, description, externalName;
    KOVIExchangeProduct::SourceTypes source;
    product->GetProductAttributes(name, version, productName, description, externalName, source);
    KOVIExchangeProductTmp_var tmp(product);
    if (tmp) tmp->GetMechanismRepresentations(out[name.str()]);
    KOVListValKOVIExchangeProductInstance_var instances;
    product->GetInstanceList(instances);
    for (const auto& instance : instances) {
      KOVIExchangeProduct_var child;
      if (instance && instance->GetReferenceProduct(child) == S_OK) pending.Append(child);
    }
  }
  return out;
}

TEST_F(KinematicsTest, FourBarLinkageDump) {
  auto doc = kintest::Open("four-bar-linkage.stpx", KinematicMechanismRequested);
  ASSERT_TRUE(doc);
  auto all = Mechanisms(doc);
  for (auto& [name, list] : all) {
    std::printf("product %s: %d\n", name.c_str(), list.Size());
    for (auto& rep : list) {
      KOVIExchangeMechanism_var m(rep);
      KOVUnicodeString uid, mname;
      m->GetMechanismUid(uid);
      m->GetMechanismName(mname);
      KOVListValKOVUnicodeString base;
      HRESULT hr = m->GetBaseLink(base);
      std::printf(" mech %s %s base %x:", uid.c_str(), mname.c_str(), (unsigned)hr);
      for (auto& s : base) std::printf(" %s", s.c_str());
      std::printf("\n");
      KOVListValKOVIExchangeJoint_var joints;
      m->GetMechanismJoints(joints);
      for (auto& j : joints) {
        KOVUnicodeString ju;
        j->GetJointUid(ju);
        KOVListValKOVUnicodeString l1;
        hr = j->GetLinkOccurrence(1, l1);
        std::printf("  joint %s link1 %x:", ju.c_str(), (unsigned)hr);
        for (auto& s : l1) std::printf(" %s", s.c_str());
        std::printf("\n");
      }
    }
  }
}

}  // namespace
