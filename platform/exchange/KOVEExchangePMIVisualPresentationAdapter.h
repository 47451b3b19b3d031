// KOVEExchangePMIVisualPresentationAdapter: KOVIExchangePMIVisualPresentation answering E_NOTIMPL, outputs untouched,
// where the implementation adds nothing.
#pragma once
#include "KOVExport.h"
#include "KOVIExchangePMIVisualPresentation.h"

// Provides default answers for a visual presentation, where one query hands out nodes by number
// and others describe a node passed as an untyped pointer. A class that overrides the node query
// has to override the data queries too if its nodes are to be readable.
class KOV_EXPORT KOVEExchangePMIVisualPresentationAdapter : public KOVIExchangePMIVisualPresentation {
 public:
  HRESULT GetPlane(std::array<double, 12>&) override { return E_NOTIMPL; }
  HRESULT Get2DGPNode(int, KOVBaseUnknown_var&) override { return E_NOTIMPL; }
  // The pointer is not read here, so even null gives E_NOTIMPL; with no type to check, an override
  // must settle for itself what it accepts.
  HRESULT Get2DGPType(void*, int&) override { return E_NOTIMPL; }
  HRESULT Get2DPolylineData(void*, std::vector<double>&) override { return E_NOTIMPL; }
  HRESULT Get2DPolygonData(void*, std::vector<double>&) override { return E_NOTIMPL; }
  HRESULT Get2DFaceData(void*, std::vector<double>&) override { return E_NOTIMPL; }
  HRESULT Get2DArcCircleData(void*, std::vector<double>&) override { return E_NOTIMPL; }
  HRESULT GetNodeColor(void*, std::array<double, 4>&) override { return E_NOTIMPL; }
  HRESULT GetNodeProperties(void*, std::vector<KOVUnicodeString>&) override { return E_NOTIMPL; }
  HRESULT Get3DLeaderList(std::vector<KOVBaseUnknown_var>&) override { return E_NOTIMPL; }
  // The int and the double share one result, so neither is set on E_NOTIMPL.
  HRESULT GetNodeLineStyle(void*, int&, double&) override { return E_NOTIMPL; }

 protected:
  KOVEExchangePMIVisualPresentationAdapter() = default;
};
