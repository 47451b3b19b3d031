// KOVStepSdaiPVN: the Part 21 PMI reader of one representation context, and its table of PMI records.
#pragma once
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "KOVBaseUnknown.h"
#include "KOVExport.h"
#include "KOVIExchangeInputDocument.h"
#include "KOVMathPlane.h"
#include "KOVStepSdaiReaders.h"
#include "KOVStpPVN.h"
#include "KOVTypes.h"
#include "KOVUnicodeString.h"
#include "KOVVar.h"

class DXSdaiAppInstance;
class DXSdaiModel;
class KOVStepSdaiPmiModel;

// The table: record 0 is the global record; PMI records 1..GetPmiCount(); then GetPlaneCount() View records
// (one per annotation plane); then GetGroupCount() Group records (one per saved view) from GetFirstGroupIndex().
// Leader records live in their PMI record's Leaders.
class KOV_EXPORT KOVStepSdaiPVN {
 public:
  // The triangles of one triangulated surface set. Every index is the offset of its vertex's first float in
  // vertices ((file index - 1) * 3) and lies inside it: triangles, strips and fans with an index outside the
  // coordinate list are left out (a strip or fan that holds one gives its good triangles as plain triangles).
  struct FaceData {
    int vertexCount = 0;
    std::vector<float> vertices;  // x, y, z per vertex, in the model's length unit
    std::vector<int> triangles;   // three offsets per triangle
    std::vector<int> stripIndices, stripSizes;
    std::vector<int> fanIndices, fanSizes;
    int TriangleCount() const { return static_cast<int>(triangles.size() / 3); }
  };

  KOVStepSdaiPVN() = default;
  virtual ~KOVStepSdaiPVN();
  KOVStepSdaiPVN(const KOVStepSdaiPVN&) = delete;
  KOVStepSdaiPVN& operator=(const KOVStepSdaiPVN&) = delete;

  // Reads every PMI of the context (any context when null) into the table, replacing the previous one.
  // The record count (record 0 included) when at least one PMI record was made, else 0.
  int CreateTableAnno(DXSdaiModel* model, DXSdaiAppInstance* context);
  // The same, with the model-wide maps that the readings of all the products of the model share: kept by the
  // caller in shared between readings, read here when it is empty or of another model. The caller empties it
  // before the model goes (a later model may live at its address).
  int CreateTableAnno(DXSdaiModel* model, DXSdaiAppInstance* context, std::shared_ptr<KOVStepSdaiPmiModel>& shared);
  // The record at 0 <= index < GetRecordCount(), else null.
  KOVStpPVN* GetAnno(int index);
  const KOVStpPVN* GetAnno(int index) const;
  // GetRecordCount() - 1, or 0 without a table.
  int GetAnnoSize() const { return RecordCount > 0 ? RecordCount - 1 : 0; }
  // Groups the saved views' geometry into one geometrical set per combination of views: for each geometry id the
  // set that holds it (ids already in the map keep their object). E_FAIL without a table.
  HRESULT BuildFakeGeometricalSetMapping(std::unordered_map<int, KOVBaseUnknown_var>& mapping);
  // Converts the document's tessellated annotations through the host's light annotation component.
  HRESULT ConvertTessellatedAnnotationToZ5(const KOVIExchangeInputDocument_var& document, KOVBaseUnknown*& target);

  DXSdaiModel* GetModel() const { return Model; }
  // The model-wide maps of the last reading, null when it found no annotation occurrence.
  const KOVStepSdaiPmiModel* GetSharedModel() const { return _shared.get(); }
  int GetRecordCount() const { return RecordCount; }
  int GetPmiCount() const { return PmiCount; }
  int GetRejectedCount() const { return RejectedCount; }
  int GetPlaneCount() const { return PlaneCount; }
  int GetFirstGroupIndex() const { return FirstGroupIndex; }
  int GetGroupCount() const { return GroupCount; }
  const std::set<std::uint64_t>& GetViewSolidIds() const { return ViewSolidIds; }
  // Annotation instance to its semantic definitions, and the other maps of the links to geometry: those of the
  // last reading's model, empty when it holds no annotation occurrence.
  const KOVAppInstanceMultiMap& GetAOToSAMapping() const;
  const KOVAppInstanceMultiMap& GetSAToGISUMapping() const;
  const KOVAppInstanceMultiMap& GetSARelationshipMapping() const;
  const KOVAppInstanceMultiMap& GetElemToVPRepMapping() const;

  // Type and subtype texts of a presentation set's name (letter case ignored); the class code: 0 non-semantic,
  // 1 dimension, 2 datum, 3 geometric tolerance, or -1 (outputs untouched) when the name is not recognised.
  static int ComputeAnnoType(const KOVUnicodeString& name, KOVUnicodeString& type, KOVUnicodeString& subType);
  // Triangles, strips and fans of a COMPLEX_TRIANGULATED_SURFACE_SET; its PNINDEX, when not empty, is applied.
  void GetFaceData(DXSdaiAppInstance* faceSet, FaceData& data);
  // The coordinates of a tessellated item's COORDINATES, three floats per vertex; answers the vertex count.
  int GetVertices(DXSdaiAppInstance* instance, std::vector<float>& xyz);
  // The sweep of an arc from start to end, radians, brought into [0, 2 pi + 0.001]; 0 for a value not finite.
  static double ArcSweep(double start, double end);

 private:
  friend struct KOVStepSdaiPVNProbe;

  // Colours and line styles of the members of every presented PMI set, into the current file's colour table.
  void InitTabColorForPOLYLINE(DXSdaiModel* model);
  // The ITEM of the first annotation plane whose ELEMENTS hold the instance, or null.
  DXSdaiAppInstance* GetAnnotationPlane(DXSdaiAppInstance* instance);
  // The LOCATION of the instance's positioned presentation set, or null.
  DXSdaiAppInstance* GetAxis2Plament3DRepositionItemOfAO(DXSdaiAppInstance* instance);
  // The plane through the record's polyline points (the first three not in a line); a failure code otherwise.
  static HRESULT ComputeAnnotationPlane(const KOVStpPVN& record, KOVMathPlane& plane);
  // The geometry of a presentation set's elements into the record's arrays. Always 0.
  int SetGSTableAnno(KOVStpPVN* record, const std::vector<DXSdaiAppInstance*>& elements, double angleFactor,
                     double lengthFactor);
  void GetTessellatedLineInfo(DXSdaiAppInstance* instance, int& points, int& lines);
  // The lines of a TESSELLATED_EDGE or TESSELLATED_CURVE_SET: three floats per point, line after line, and the
  // points of each line. A line stops at its first index outside the coordinate list.
  void GetTessellatedLineData(DXSdaiAppInstance* instance, std::vector<float>& xyz, std::vector<int>& lineSizes);
  // Colour, dash pattern and width of the instance's curve styles (the last curve style wins).
  static void GetColorAndLineType(DXSdaiAppInstance* instance, double colour[3], std::uint16_t& pattern, double& width);
  // The model-wide maps of Model, read on first use when the reading was given none.
  KOVStepSdaiPmiModel& Shared();

  // The reading's phases.
  void ResetTable();
  KOVStpPVN& NextRecord();
  // The PMI of the context's unnamed draughting models, each once.
  std::vector<DXSdaiAppInstance*> CollectPmi(DXSdaiAppInstance* context);
  // Datums after every other PMI, in reverse order, when some PMI is a datum target.
  static void OrderDatumsLast(std::vector<DXSdaiAppInstance*>& list);
  // One PMI record at RecordCount; false when the PMI is skipped or dropped.
  bool ReadPmiRecord(DXSdaiAppInstance* member, double angleFactor, double lengthFactor, bool defaultView,
                     const std::unordered_set<DXSdaiAppInstance*>& visible);
  // Datums and their targets: the targets' records, their inherited links, untied targets made non-semantic.
  void LinkDatumTargets();
  // The PMI record (1..PmiCount) of an instance, 0 when it has none.
  int FindPmiRecord(DXSdaiAppInstance* instance) const;
  void ReadViews(DXSdaiAppInstance* context, double angleFactor, double lengthFactor);
  void ReadSavedViews(DXSdaiAppInstance* context, double angleFactor, double lengthFactor);
  void ReadCamera(KOVStpPVN& record, DXSdaiAppInstance* camera, double angleFactor, double lengthFactor);
  void ReadViewGeometry(KOVStpPVN& record, DXSdaiAppInstance* mapped);
  void ReadSavedViewValues(KOVStpPVN& record, DXSdaiAppInstance* view);
  void Manage3DLeader(KOVStpPVN* record, int index, DXSdaiAppInstance* set, double angleFactor, double lengthFactor);

  // Links to geometry.
  HRESULT GetGeometricalLinks(DXSdaiAppInstance* instance, std::vector<std::uint64_t>& ids);
  int GetGeometricalLinks(DXSdaiAppInstance* instance, std::vector<int>& ids);
  HRESULT GetShapeAspectInstanceIds(DXSdaiAppInstance* aspect, std::vector<std::uint64_t>& ids);
  HRESULT GetGeometricItemInstanceIds(DXSdaiAppInstance* usage, std::vector<std::uint64_t>& ids);
  static bool IsCompositeShapeAspect(DXSdaiAppInstance* instance);

  // Validation values and the report.
  // Computes the record's validation values and, when the report wants it, writes its block.
  void WritePVNinReport(int index);
  void ComputeFaceValues(DXSdaiAppInstance* faceSet, double& area, KOVMathPoint& centre, int& facets);
  // The items of the context's default view; E_FAIL when it has none.
  HRESULT GetVisiblePMIList(DXSdaiAppInstance* context, std::vector<DXSdaiAppInstance*>& items);
  void HandOverValidationProperties();
  void ReadDeclaredValidationProperties(DXSdaiAppInstance* context);
  void HandOverGlobalValidationProperties();

  DXSdaiModel* Model = nullptr;
  std::vector<KOVStpPVN> Records;
  int RecordCount = 0;
  int PmiCount = 0;
  int RejectedCount = 0;
  int PlaneCount = 0;
  int FirstGroupIndex = 0;
  int GroupCount = 0;
  std::set<std::uint64_t> ViewSolidIds;

  std::shared_ptr<KOVStepSdaiPmiModel> _shared;
  const DXSdaiModel* _lastCoordinatesModel = nullptr;
  const DXSdaiAppInstance* _lastCoordinates = nullptr;
  std::vector<float> _lastVertices;
  std::unordered_map<const DXSdaiAppInstance*, int> _recordOfInstance;
  std::unordered_map<const DXSdaiAppInstance*, int> _calloutOfContent;
  std::set<int> _declaredViewCounts;
  int _readAnnotationCount = -1;
  int _readViewCount = -1;
};
