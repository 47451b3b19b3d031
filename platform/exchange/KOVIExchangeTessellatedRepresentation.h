// KOVIExchangeTessellatedRepresentation: a tree of tessellated nodes (solids, shells, faces, wires, edges, points).
#pragma once
#include <vector>

#include "KOVExport.h"
#include "KOVUnicodeString.h"
#include "KOVVar.h"

// Nodes are opaque handles of the representation. Arrays handed out by pointer belong to the representation and
// stay valid until its next geometry call (GetNodeFace, GetNodeConnectingEdge, GetNodeLineStrip, GetNodePoints).
// Every index answered is an offset into the answered float array: the file's point k is at (k - 1) * 3.
class KOV_EXPORT KOVIExchangeTessellatedRepresentation : public virtual KOVBaseUnknown {
  KOV_DECLARE_INTERFACE(KOVIExchangeTessellatedRepresentation)
 public:
  // Kinds: 1 container of items, 2 solid or wire, 3 shell or point set, 4 surface set, 6 leaf.
  // Types: 1 face, 2 planar face, 6 connecting edge, 7 polyline, 9 vertex or point set, 11 unknown.
  struct Face {
    int nPoints = 0;
    const float* points = nullptr;
    int nNormals = 0;
    const float* normals = nullptr;
    int nTriangles = 0;
    const int* triangles = nullptr;
    int nStrips = 0;
    const int* strips = nullptr;  // all strips, concatenated
    const int* stripLengths = nullptr;
    int nFans = 0;
    const int* fans = nullptr;
    const int* fanLengths = nullptr;
  };

  // S_OK when there is at least one representation.
  virtual HRESULT GetNbRepresentations(int& count) = 0;
  // Numbered from 0.
  virtual HRESULT GetRepresentationNode(int index, const void*& node) = 0;
  // Call before GetChild on the same node.
  virtual HRESULT GetNbChildren(const void* node, int& count) = 0;
  // Numbered from 0.
  virtual HRESULT GetChild(const void* node, int index, const void*& child) = 0;
  virtual HRESULT GetNodeKind(const void* node, int& kind) = 0;
  virtual HRESULT GetNodeType(const void* node, int& type) = 0;
  // The entity name the host knows the node by; S_OK for containers, S_FALSE for leaves, E_FAIL otherwise.
  virtual HRESULT GetNodeTypeName(const void* node, KOVUnicodeString& name) = 0;
  virtual HRESULT GetNodeEntityName(const void* node, KOVUnicodeString& name) = 0;
  virtual HRESULT GetNodeId(const void* node, KOVUnicodeString& id) = 0;
  // Axes x, y, z then origin, of a repositioned tessellated set.
  virtual HRESULT GetNodePlacement(const void* node, float (&axes)[9], float (&origin)[3]) = 0;
  // Components 0..255; S_FALSE for a container without colour.
  virtual HRESULT GetNodeColor(const void* node, unsigned int& red, unsigned int& green, unsigned int& blue,
                               unsigned int& alpha) = 0;

  virtual HRESULT GetNodeFace(const void* node, Face& face) = 0;
  virtual HRESULT GetNodePlane(const void* node, double (&origin)[3], double (&normal)[3]) = 0;
  virtual HRESULT GetNodeCylinder(const void* node, double (&origin)[3], double (&axis)[3], double& radius) = 0;
  virtual HRESULT GetNodeCone(const void* node, double (&origin)[3], double (&axis)[3], double& semiAngle) = 0;
  virtual HRESULT GetNodeSphere(const void* node, double (&centre)[3], double& radius) = 0;
  // The edge's indices are offsets into its first face's points.
  virtual HRESULT GetNodeConnectingEdge(const void* node, const void*& face1, const void*& face2, const float*& points,
                                        int& count, const int*& indices) = 0;
  virtual HRESULT GetNodeLineStrip(const void* node, const float*& points, int& count, int& nStrips) = 0;
  // Points are copied into the caller's vector, 3 floats each.
  virtual HRESULT GetNodePoints(const void* node, std::vector<float>& points, int& count) = 0;
};

KOV_DEFINE_IID(KOVIExchangeTessellatedRepresentation)
KOV_DECLARE_VAR(KOVIExchangeTessellatedRepresentation)
