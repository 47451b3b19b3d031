// KOVDXTvp: tessellated validation properties (counts, centroids, area, length, box) and their check.
#pragma once
#include "KOVExport.h"
#include "KOVTypes.h"
#include "KOVUnicodeString.h"

class KOV_EXPORT KOVDXTvp {
 public:
  // No value given: counts and measures -1, no centroid, no box.
  KOVDXTvp() = default;
  // Null pointers are values the file does not give.
  KOVDXTvp(int facets, int segments, const double* centroid, const double* wireCentroid, double area, double length,
           const double* box);

  int GetNbFacets() const { return _facets; }
  int GetNbSegments() const { return _segments; }
  double GetArea() const { return _area; }
  double GetLength() const { return _length; }
  // E_FAIL (output untouched) when the record has no such value.
  HRESULT GetCentroid(double c[3]) const;
  HRESULT GetWireCentroid(double c[3]) const;
  HRESULT GetBBox(double box[6]) const;
  const double* CentroidOrNull() const { return _hasCentroid ? _centroid : nullptr; }
  const double* WireCentroidOrNull() const { return _hasWireCentroid ? _wireCentroid : nullptr; }
  const double* BBoxOrNull() const { return _hasBox ? _box : nullptr; }

  void SetNbFacets(int n) { _facets = n; }
  void SetNbSegments(int n) { _segments = n; }
  void SetArea(double a) { _area = a; }
  void SetLength(double l) { _length = l; }
  // Null clears the value.
  void SetCentroid(const double* c);
  void SetWireCentroid(const double* c);
  // flag 1 sets the box from box (minimum then maximum corner); 0 or a null box clears it.
  void SetBBox(const double* box, int flag);
  // True when no value was given at all.
  bool IsEmpty() const;

  // The host's last computed tessellated properties (an empty record when none).
  static KOVDXTvp GetLastTessellatedProperties();
  static void SetLastTessellatedProperties(const KOVDXTvp& tvp);
  // Compares computed with read on the values read gives (counts exactly, area and length within the
  // relative tolerance of KOVDXGvp, centroids within its absolute tolerance); writes the outcome to the
  // report, when there is one, under name and the status key "TVP". 1 agree, 0 disagree.
  static int Compare(const KOVDXTvp& computed, const KOVDXTvp& read, const KOVUnicodeString& name);
  // Test hook.
  static void ResetStatics();

 private:
  int _facets = -1, _segments = -1;
  double _area = -1, _length = -1;
  double _centroid[3] = {0, 0, 0};
  double _wireCentroid[3] = {0, 0, 0};
  double _box[6] = {0, 0, 0, 0, 0, 0};
  bool _hasCentroid = false, _hasWireCentroid = false, _hasBox = false;
};
