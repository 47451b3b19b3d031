// KOVIExchangePMIVisualPresentation: the graphical presentation of a PMI item.
#pragma once
#include <array>
#include <vector>

#include "KOVExchangePMIRecords.h"
#include "KOVExport.h"
#include "KOVUnicodeString.h"
#include "KOVVar.h"

// Exposes a PMI item's drawing as a plane, 2D nodes picked by index and a list of 3D leaders. A
// caller fetches a node, asks for its type, and then calls the data query that fits, with colour,
// properties and line style as extra queries on the same node.
class KOV_EXPORT KOVIExchangePMIVisualPresentation : public virtual KOVBaseUnknown {
  KOV_DECLARE_INTERFACE(KOVIExchangePMIVisualPresentation)
 public:
  virtual HRESULT GetPlane(std::array<double, 12>& plane) = 0;
  virtual HRESULT Get2DGPNode(int index, KOVBaseUnknown_var& node) = 0;
  // The node goes in as void*, so the compiler checks neither its type nor its origin, and the raw
  // pointer does not keep the object alive during the call.
  virtual HRESULT Get2DGPType(void* node, int& type) = 0;
  virtual HRESULT Get2DPolylineData(void* node, std::vector<double>& points) = 0;
  virtual HRESULT Get2DPolygonData(void* node, std::vector<double>& points) = 0;
  virtual HRESULT Get2DFaceData(void* node, std::vector<double>& points) = 0;
  virtual HRESULT Get2DArcCircleData(void* node, std::vector<double>& values) = 0;
  virtual HRESULT GetNodeColor(void* node, std::array<double, 4>& colour) = 0;
  virtual HRESULT GetNodeProperties(void* node, std::vector<KOVUnicodeString>& properties) = 0;
  virtual HRESULT Get3DLeaderList(std::vector<KOVBaseUnknown_var>& leaders) = 0;
  virtual HRESULT GetNodeLineStyle(void* node, int& type, double& width) = 0;
};

KOV_DEFINE_IID(KOVIExchangePMIVisualPresentation)
KOV_DECLARE_VAR(KOVIExchangePMIVisualPresentation)
