// KOVDXAnnotationSetVP: the process-wide collector of PMI validation properties, computed and read,
// compared record by record when the input document closes.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "KOVExport.h"
#include "KOVTypes.h"
#include "KOVUnicodeString.h"

class KOVReport;

class KOV_EXPORT KOVDXAnnotationSetVP {
 public:
  // Kinds of records.
  enum KOVPVNKind { kTessellated = 0, kPolyline = 1, kCapture = 3 };

  struct Record {
    int id = 0;
    std::string name, secondName;
    int kind = kTessellated;
    std::map<std::string, double> computed;
    std::map<std::string, double> read;
  };

  // Makes the current collector when there is none; answers it.
  static KOVDXAnnotationSetVP* CreateInstance();
  // Null while validation properties are not collected.
  static KOVDXAnnotationSetVP* GetCurrentInstance();
  static void DeleteCurrentInstance();

  // Starts the record of id (a second call for the same id renames it and keeps its values).
  HRESULT CreateNewPVNVP(int id, const KOVUnicodeString& name, const KOVUnicodeString& secondName, int kind);
  // As above; handle receives the record's rank by id among the records made so far (1 for the smallest id).
  HRESULT CreateNewPVNVP(int id, int& handle, const KOVUnicodeString& name, const KOVUnicodeString& secondName,
                         int kind);
  // One named value of a record; E_INVALIDARG when the record was not created.
  HRESULT AddComputedValue(int id, const std::string& what, double value);
  HRESULT AddReadValue(int id, const std::string& what, double value);

  // Typed entries of the records. Values the caller does not have are passed as absent and not kept:
  // a negative count or measure, a centre whose coordinates are DBL_MAX, a null centre.
  HRESULT AddComputed_Capture_VP(int id, int annotationCount);
  HRESULT AddRead_Capture_VP(int id, int annotationCount, int linkCount, const int* linkIds, double affectedArea,
                             double affectedCurveLength, bool hasMappedGeometry, bool defaultView);
  HRESULT AddComputed_PVNTess_VP(int id, int facets, int segments, const double* curveCentre, double surfaceArea,
                                 double curveLength, const double* surfaceCentre);
  HRESULT AddComputed_PVNPolyline_VP(int id, const double* curveCentre, double curveLength);
  HRESULT AddRead_PVNTess_VP(int id, int linkCount, const int* linkIds, int facets, int segments,
                             const double* curveCentre, double surfaceArea, double curveLength,
                             const double* surfaceCentre, double affectedArea, double affectedCurveLength);
  HRESULT AddRead_PVNPolyline_VP(int id, int linkCount, const int* linkIds, const double* curveCentre,
                                 double curveLength, double affectedArea, double affectedCurveLength);
  // Whole-product counts; compared by CompareAllPVNVP when both sides gave them.
  HRESULT AddRead_GlobalPVNGraphic_VP(int annotationCount, int viewCount);
  HRESULT AddComputed_GlobalPVNGraphic_VP(int annotationCount, int viewCount);

  // Compares, for every record in id order, each value read with the value computed under the same name
  // (counts exactly, measures within KOVDXGvp's relative tolerance, coordinates within its absolute
  // tolerance), then the whole-product counts; writes one line per record compared, one for the
  // whole product, and the status key "PVN" to report when it is not null.
  // 1 when all agree (or nothing was read), 0 otherwise.
  int CompareAllPVNVP(KOVReport* report) const;

  const Record* GetRecord(int id) const;
  int GetRecordCount() const { return static_cast<int>(_records.size()); }

 private:
  HRESULT Count(int id, bool computed, const char* what, int value);
  HRESULT Measure(int id, bool computed, const char* what, double value);
  HRESULT Centre(int id, bool computed, const char* what, const double* centre);
  std::map<int, Record> _records;
  int _readAnnotations = -1, _readViews = -1, _computedAnnotations = -1, _computedViews = -1;
};
