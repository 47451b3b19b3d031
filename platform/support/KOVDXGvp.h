// KOVDXGvp: geometric validation properties (measures, centroids, box), their comparison and the
// process-wide records the host and the import share (last computed properties, part table, errors).
#pragma once
#include <string>

#include "KOVExport.h"
#include "KOVUnicodeString.h"

class KOV_EXPORT KOVDXGvp {
 public:
  KOVDXGvp();
  KOVDXGvp(double volume, double area, const double centroid[3]);

  double GetVolume() const { return _volume; }
  double GetArea() const { return _area; }
  double GetShellArea() const { return _shellArea; }
  double GetLength() const { return _length; }
  void GetCentroid(double c[3]) const;
  void GetShellCentroid(double c[3]) const;
  void GetWireCentroid(double c[3]) const;
  // Writes the box (minimum x, y, z, then maximum); false when unset, the first value being DBL_MAX.
  bool GetBoundingBox(double box[6]) const;

  void SetVolume(double v);
  void SetArea(double a);
  void SetShellArea(double a);
  void SetLength(double l);
  void SetCentroid(const double c[3]);
  void SetShellCentroid(const double c[3]);
  void SetWireCentroid(const double c[3]);
  void SetBoundingBox(const double box[6]);
  // Grows the box to hold box (minimum then maximum corner).
  void AddBoundingBox(const double box[6]);

  bool HasVolume() const { return _set & kVolume; }
  bool HasArea() const { return _set & kArea; }
  bool HasShellArea() const { return _set & kShellArea; }
  bool HasLength() const { return _set & kLength; }
  bool HasCentroid() const { return _set & kCentroid; }
  bool HasShellCentroid() const { return _set & kShellCentroid; }
  bool HasWireCentroid() const { return _set & kWireCentroid; }
  // True once any value was set.
  bool IsInitialized() const { return _set != 0; }

  // Sums the measures; each centroid becomes the mean of both weighted by its measure (volume,
  // shell area, length), the box their union.
  KOVDXGvp& operator+=(const KOVDXGvp& other);

  // Compares this (computed) with reference (read), on the values both hold: volume, area, shell area
  // and length within the relative tolerance (percent), centroids within the absolute tolerance in mm,
  // replaced by tolerance when that is above 0. difference receives |this - reference| of the measures;
  // errors receives: [0] centroid distance, [1] wire centroid distance, [2] relative area error (%, the
  // larger of area and shell area), [3] relative length error (%), [4] shell centroid distance,
  // [5] relative volume error (%). Non-zero when equivalent.
  int Equivalent(const KOVDXGvp& reference, double tolerance, KOVDXGvp& difference, double errors[6]) const;
  // Distance of two points against the absolute tolerance: non-zero when within it.
  int Equivalent(const KOVDXGvp& reference, const double filePoint[3], const double computedPoint[3],
                 double& error) const;

  // Relative tolerance in percent on measures, absolute tolerance in mm on centroids.
  static void SetTolerances(double relativePercent, double absoluteMm);
  static void GetTolerances(double& relativePercent, double& absoluteMm);
  // The host's last computed properties and the tolerance it compared them with; 0 when none.
  static int GetLastGeometricProperties(KOVDXGvp& gvp, double& tolerance);
  static int GetLastGeometricProperties(KOVDXGvp& gvp);
  static void SetLastGeometricProperties(const KOVDXGvp& gvp, double tolerance = 0.0);
  static void InitLastGeometricProperties();
  // Adds a box (minimum then maximum corner) to the last properties being gathered.
  static void ComposeLastGeometricProperties(const double box[6]);
  // 1 agree, 0 disagree, any other value no status (-1 at start).
  static int LastPropertiesStatus();
  static void SetLastPropertiesStatus(int status);
  static void SetPartGVP(const KOVUnicodeString& name, const KOVDXGvp& gvp);
  // 0 and gvp filled when the host computed properties for the part name, -1 otherwise.
  static int GetPartGVP(const KOVUnicodeString& name, KOVDXGvp& gvp);
  // Keeps, per code, the largest error and its owner.
  static void SetLastMaxError(int code, const KOVUnicodeString& owner, double value);
  static bool GetLastMaxError(int code, std::string& owner, double& value);
  static bool GVPforIndependentSurfaceUsed();
  static void SetGVPforIndependentSurfaceUsed(bool used);
  // Test hook: forgets every process-wide record and restores the default tolerances.
  static void ResetStatics();

 private:
  enum : unsigned {
    kVolume = 1,
    kArea = 2,
    kShellArea = 4,
    kLength = 8,
    kCentroid = 16,
    kShellCentroid = 32,
    kWireCentroid = 64,
    kBox = 128
  };
  double _volume = 0, _area = 0, _shellArea = 0, _length = 0;
  double _centroid[3] = {0, 0, 0};
  double _shellCentroid[3] = {0, 0, 0};
  double _wireCentroid[3] = {0, 0, 0};
  double _box[6];
  unsigned _set = 0;
};
