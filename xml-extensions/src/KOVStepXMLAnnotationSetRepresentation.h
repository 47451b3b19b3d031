// KOVStepXMLAnnotationSetRepresentation: the semantic PMI of an AP242 XML file, as one annotation set.
#pragma once
#include <utility>
#include <vector>

#include "KOVDXUnicodeString.h"
#include "KOVEExchangeAnnotationSetRepresentationAdapter.h"
#include "KOVIExchangeRepresentation.h"
#include "KOVIExchangeRepresentationInit.h"
#include "KOVStepXMLNode.h"
#include "KOVVar.h"

class KOVStepXMLNodeContainer;

class KOVStepXMLAnnotationSetRepresentation : public KOVEExchangeAnnotationSetRepresentationAdapter,
                                              public KOVIExchangeRepresentation,
                                              public KOVIExchangeRepresentationInit {
  KOV_IMPLEMENTS(KOVStepXMLAnnotationSetRepresentation, KOVIExchangeAnnotationSetRepresentation,
                 KOVIExchangeRepresentation, KOVIExchangeRepresentationInit)
 public:
  // The nodes to read by element name ("Part", "GeometricDimension", "GeometricTolerance"), read in this order.
  using TypeTable = std::vector<std::pair<KOVDXUnicodeString, std::vector<KOVStepXMLNode*>>>;

  KOVStepXMLAnnotationSetRepresentation() = default;

  // Opens a new annotated set and reads the parts, then the other entries. A part or element that cannot be read
  // is skipped with a trace line, the rest kept: S_FALSE then; E_FAIL only for a null table.
  HRESULT Init(const TypeTable* table);
  // The source is a TypeTable.
  HRESULT InitRepresentation(void* source) override;

  HRESULT GetRepresentationType(KOVUnicodeString& type) override;
  HRESULT GetRepresentationName(KOVUnicodeString& name) override;

  // Appends each PMI item of the set that answers the interface.
  HRESULT GetPMIList(std::vector<KOVIExchangePMI_var>& list, const KOVIID& iid) override;
  // Appends the datum features of the set.
  HRESULT GetFeatureShapeAspectList(std::vector<KOVIExchangePMIShapeAspect_var>& list) override;
  HRESULT GetDerivedShapeAspectList(std::vector<KOVIExchangePMIDerivedShapeAspect_var>& list) override;

  const KOVDXUnicodeString& GetSetId() const { return _setId; }

 protected:
  ~KOVStepXMLAnnotationSetRepresentation() override;

 private:
  HRESULT ReadPart(KOVStepXMLNode* part);
  HRESULT ReadAnnotation(KOVStepXMLNode* node);
  HRESULT ReadShapeElement(KOVStepXMLNode* node, const KOVDXUnicodeString& contextId);
  HRESULT ReadSemanticTexts(KOVStepXMLNode* node, KOVStepXMLNode* owner);
  HRESULT ReadSemanticText(KOVStepXMLNode* value, KOVStepXMLNode* owner);
  // Stores a new object under the unique id in the PMI table, when the set is open there.
  KOVBaseUnknown* StorePMI(const KOVDXUnicodeString& id, KOVBaseUnknown* object);

  KOVDXUnicodeString _setId;
  // The tree the set's objects point into lives as long as the representation.
  KOVVar<KOVStepXMLNodeContainer> _tree;
};

// An empty representation, for the registration under the class name.
KOVBaseUnknown* CreateKOVStepXMLAnnotationSetRepresentation();
