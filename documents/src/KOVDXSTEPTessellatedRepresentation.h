// KOVDXSTEPTessellatedRepresentation: the "TessellatedRepresentation" of a Part 21 document, a walk over its nodes.
#pragma once
#include <set>
#include <vector>

#include "KOVIExchangeImplementationEscapeRepresentation.h"
#include "KOVIExchangeRepresentation.h"
#include "KOVIExchangeRepresentationInit.h"
#include "KOVIExchangeTessellatedRepresentation.h"
#include "KOVIExchangeValidationProperties.h"
#include "KOVUnicodeString.h"

class DXSdaiAppInstance;
class KOVDXTvp;
class KOVStepSdaiLink;

class KOVDXSTEPTessellatedRepresentation : public KOVIExchangeRepresentation,
                                           public KOVIExchangeRepresentationInit,
                                           public KOVIExchangeTessellatedRepresentation,
                                           public KOVIExchangeValidationProperties,
                                           public KOVIExchangeImplementationEscapeRepresentation {
  KOV_IMPLEMENTS(KOVDXSTEPTessellatedRepresentation, KOVIExchangeRepresentation, KOVIExchangeRepresentationInit,
                 KOVIExchangeTessellatedRepresentation, KOVIExchangeValidationProperties,
                 KOVIExchangeImplementationEscapeRepresentation)

 public:
  explicit KOVDXSTEPTessellatedRepresentation(KOVUnicodeString name);

  HRESULT GetRepresentationType(KOVUnicodeString& type) override;
  HRESULT GetRepresentationName(KOVUnicodeString& name) override;
  // The source is a KOVStepSdaiLink*; answers E_FAIL, as its caller ignores the answer.
  HRESULT InitRepresentation(void* source) override;

  HRESULT GetNbRepresentations(int& count) override;
  HRESULT GetRepresentationNode(int index, const void*& node) override;
  HRESULT GetNbChildren(const void* node, int& count) override;
  HRESULT GetChild(const void* node, int index, const void*& child) override;
  HRESULT GetNodeKind(const void* node, int& kind) override;
  HRESULT GetNodeType(const void* node, int& type) override;
  HRESULT GetNodeTypeName(const void* node, KOVUnicodeString& name) override;
  HRESULT GetNodeEntityName(const void* node, KOVUnicodeString& name) override;
  HRESULT GetNodeId(const void* node, KOVUnicodeString& id) override;
  HRESULT GetNodePlacement(const void* node, float (&axes)[9], float (&origin)[3]) override;
  HRESULT GetNodeColor(const void* node, unsigned int& red, unsigned int& green, unsigned int& blue,
                       unsigned int& alpha) override;
  HRESULT GetNodeFace(const void* node, Face& face) override;
  HRESULT GetNodePlane(const void* node, double (&origin)[3], double (&normal)[3]) override;
  HRESULT GetNodeCylinder(const void* node, double (&origin)[3], double (&axis)[3], double& radius) override;
  HRESULT GetNodeCone(const void* node, double (&origin)[3], double (&axis)[3], double& semiAngle) override;
  HRESULT GetNodeSphere(const void* node, double (&centre)[3], double& radius) override;
  HRESULT GetNodeConnectingEdge(const void* node, const void*& face1, const void*& face2, const float*& points,
                                int& count, const int*& indices) override;
  HRESULT GetNodeLineStrip(const void* node, const float*& points, int& count, int& nStrips) override;
  HRESULT GetNodePoints(const void* node, std::vector<float>& points, int& count) override;

  // The file's tessellated validation properties of a solid, shell or wire node: 11 centroid, 14 wire centroid;
  // 8 area, 10 length; 7 facets, 9 segments (S_FALSE when there are none).
  HRESULT GetVPFromNode(void* node, NameProperty property, double& x, double& y, double& z) override;
  HRESULT GetVPFromNode(void* node, NameProperty property, double& value) override;
  HRESULT GetVPFromNode(void* node, NameProperty property, int& value) override;

  // "GetNodeCurveStyle" and "GetNodePointStyle".
  HRESULT ListEscapeMethods(KOVListValKOVUnicodeString& names, KOVListValKOVUnicodeString& signatures) override;
  // Curve style: appends new unsigned int pattern, unsigned int ratio and float thickness; point style: appends a
  // new unsigned int point type. The caller deletes them.
  HRESULT CallEscapeMethod(KOVUnicodeString method, KOVRawCollPV arguments, KOVRawCollPV& results) override;
  // Dash pattern, its ratio and the thickness of an edge node's curve style; a polyline without style takes its
  // parent's.
  HRESULT GetNodeCurveStyle(const void* node, unsigned int& pattern, unsigned int& ratio, float& thickness);

  double GetLengthFactor() const { return _lengthFactor; }
  // Whether the walk records which exact item each tessellated node stands for.
  bool RecordsAssociations() const { return _associations; }

 protected:
  ~KOVDXSTEPTessellatedRepresentation() override;

 private:
  void FreeBuffers();
  void BuildChildren(DXSdaiAppInstance* node, int kind);
  // The node's points, 3 floats each, scaled by the length factor; empty when it has none or they are unsound.
  std::vector<float> ReadNodeCoordinates(DXSdaiAppInstance* node) const;
  void ReadNodeCoordinates(DXSdaiAppInstance* node, std::vector<float>& out) const;
  HRESULT FacetedFace(DXSdaiAppInstance* node, Face& face);
  DXSdaiAppInstance* SurfaceLink(const void* node, const char* entity) const;
  int ColourEntry(DXSdaiAppInstance* node, double rgba[4]) const;
  // False for a node that has no tessellated validation properties.
  bool ReadTvp(const void* node, KOVDXTvp& tvp) const;
  // Records the exact item the node's link attribute names as the node's counterpart.
  void RecordAssociation(DXSdaiAppInstance* node, const char* linkAttribute) const;

  KOVStepSdaiLink* _link = nullptr;
  KOVUnicodeString _type{"TessellatedRepresentation"};
  std::vector<DXSdaiAppInstance*> _representations;
  std::vector<DXSdaiAppInstance*> _children;
  DXSdaiAppInstance* _childrenOf = nullptr;  // the node whose children _children holds
  // The items of the container last asked for: a host asks for them one by one, and a representation holds
  // thousands of them.
  const std::vector<DXSdaiAppInstance*>& Items(DXSdaiAppInstance* container);
  std::vector<DXSdaiAppInstance*> _items;
  DXSdaiAppInstance* _itemsOf = nullptr;
  DXSdaiAppInstance* _currentParent = nullptr;
  std::vector<float> _points, _normals;
  std::vector<int> _indices, _stripLengths, _strips, _fanLengths, _fans;
  mutable std::vector<double> _rows;  // the numbers of one list as read, before they become floats
  double _angleFactor = 1.0, _lengthFactor = 1.0;
  double _edgeLengths[3] = {0.0, 0.0, 0.0};
  std::set<unsigned long long> _measuredEdges;
  KOVUnicodeString _name;
  bool _facetedAsTess = false;
  bool _associations = false;
};
