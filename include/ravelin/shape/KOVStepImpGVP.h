// KOVStepImpGVP: per-file reader of geometric and tessellated validation properties.
#pragma once
#include <unordered_map>
#include <vector>

#include "KOVDXTvp.h"
#include "KOVExport.h"

class DXSdaiAppInstance;
class DXSdaiModel;

class KOV_EXPORT KOVStepImpGVP {
 public:
  KOVStepImpGVP() = default;
  virtual ~KOVStepImpGVP();

  // Reads the model's validation properties into the tables; starts from ClosureGVP.
  void InitializeGVP(DXSdaiModel* model);
  // Drops the tables (queries then leave their outputs alone); the bounding box keeps its values.
  void ClosureGVP();

  // Stores; each does nothing while the tables are absent, but for the bounding box.
  void SetGVPVol(int id, const double centroid[3], double volume, double area);
  void SetGVPShell(int id, const double centroid[3], double area);
  void SetGVPWire(int id, const double centroid[3], double length);
  void SetGVPFace(int id, DXSdaiAppInstance* representation);
  void SetGVPBoundingBox(const double box[6]);
  // A null pointer is a value the file does not give; a second store for an id updates its record.
  void SetTVP(int id, int nbFacets, int nbSegments, const double* centroid, const double* centroidWire, double area,
              double length, const double* box);

  // Id 0 is the part as a whole. The first entry of an id answers.
  void GetGVPVol(int id, double centroid[3], double& volume, double& area) const;
  void GetGVPShell(int id, double centroid[3], double& area) const;
  // An id without entry sets the length to -1 and leaves the centroid as the caller set it.
  void GetGVPWire(int id, double centroid[3], double& length) const;
  // kind 0: the "smooth sampling points" representation, else the "sharp sampling points" one.
  void GetGVPFace(int faceId, DXSdaiAppInstance*& set, int& count, int kind) const;
  void GetGVPBoundingBox(double box[6]) const;
  void GetTVP(int id, KOVDXTvp& tvp) const;

 private:
  // What the readings of one item or of the part gather, in place, property after property.
  struct Reading {
    double centroid[3] = {0, 0, 0};
    double surfaceCentre[3] = {-9999, -9999, -9999};
    double curveCentre[3] = {-9999, -9999, -9999};
    double box[6] = {0, 0, 0, 0, 0, 0};
    double area = -1, independentArea = -1, volume = -1, length = -1;
    // 1 while the value is still missing.
    int centroidMissing = 1, areaMissing = 1, volumeMissing = 1, lengthMissing = 1;
  };
  static void InitializeGVPItem(DXSdaiAppInstance* pdr, DXSdaiAppInstance* owner, Reading& reading);
  void InitializeTVPItem(DXSdaiAppInstance* pdr, DXSdaiAppInstance* owner, int id);
  static DXSdaiAppInstance* InitializeCOPSItem(DXSdaiAppInstance* pdr, DXSdaiAppInstance* owner);
  void ManageElement(DXSdaiAppInstance* shapeAspect, DXSdaiAppInstance* element);
  void ReadPart(DXSdaiModel* model, const std::vector<DXSdaiAppInstance*>& pdrs);

  struct Solid {
    int id;
    double centroid[3];
    double volume, area;
  };
  struct Shell {
    int id;
    double centroid[3];
    double area;
  };
  struct Wire {
    int id;
    double centroid[3];
    double length;
  };
  struct FacePoints {
    int faceId;
    DXSdaiAppInstance* set;
  };
  struct Tessellated {
    int id;
    KOVDXTvp tvp;
  };
  // The tables exist between a reading that found validation properties and the next closure.
  bool _tables = false;
  std::vector<Solid> _solids;
  std::vector<Shell> _shells;
  std::vector<Wire> _wires;
  std::vector<FacePoints> _facePoints;
  std::vector<Tessellated> _tessellated;
  double _box[6] = {0, 0, 0, 0, 0, 0};
  // Shape aspect id -> the property-definition representations whose property is defined on it.
  std::unordered_map<int, std::vector<DXSdaiAppInstance*>> _shapeAspectIndex;
};
