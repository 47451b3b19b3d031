// KOVStepXMLMechanism: the mechanism reader: one kinematic mechanism of a part as "VURN_MECHANISM_REPRESENTATION".
#pragma once
#include <vector>

#include "KOVExport.h"
#include "KOVIExchangeMechanism.h"
#include "KOVIExchangeRepresentation.h"
#include "KOVIExchangeRepresentationInit.h"
#include "KOVStepXMLNode.h"
#include "KOVStepXMLNodeContainer.h"

// Made by name with no node; its initialisation names the "KinematicMechanismAssociation" it reads. Nothing is kept.
class KOV_EXPORT KOVStepXMLMechanism : public KOVIExchangeMechanism,
                                       public KOVIExchangeRepresentation,
                                       public KOVIExchangeRepresentationInit {
  KOV_IMPLEMENTS(KOVStepXMLMechanism, KOVIExchangeMechanism, KOVIExchangeRepresentation, KOVIExchangeRepresentationInit)
 public:
  KOVStepXMLMechanism() = default;

  // KOVIExchangeMechanism
  HRESULT GetMechanismUid(KOVUnicodeString& uid) override;
  HRESULT GetMechanismName(KOVUnicodeString& name) override;
  HRESULT GetBaseLink(KOVListValKOVUnicodeString& link) override;
  HRESULT GetMechanismJoints(KOVListValKOVIExchangeJoint_var& joints) override;
  HRESULT GetNbRelatedRepresentations(int& count) override;
  HRESULT GetRelatedRepresentation(int index, KOVListValKOVUnicodeString& representation) override;

  // KOVIExchangeRepresentation
  HRESULT GetRepresentationType(KOVUnicodeString& type) override;
  HRESULT GetRepresentationName(KOVUnicodeString& name) override;

  // KOVIExchangeRepresentationInit: source is a KOVStepXMLNode*, kept (also when it is not an association).
  HRESULT InitRepresentation(void* source) override;

  // The occurrences a context names, top occurrence first, inserted at the front of the list; E_FAIL for a node
  // of another kind or a usage chain that comes back on itself.
  static HRESULT ReadContextPath(KOVStepXMLNode* node, KOVListValKOVUnicodeString& list);

 protected:
  ~KOVStepXMLMechanism() override = default;

 private:
  KOVStepXMLNode* Mechanism() const;
  std::vector<KOVStepXMLNode*> Relationships() const;
  static HRESULT ReadContextPath(KOVStepXMLNode* node, KOVListValKOVUnicodeString& list,
                                 std::vector<const KOVStepXMLNode*>& visiting);

  KOVStepXMLNode* _node = nullptr;
  // The tree the nodes live in, kept while the object is held.
  KOVVar<KOVStepXMLNodeContainer> _tree;
};
