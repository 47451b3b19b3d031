// KOVStepImpGVP: per-file reader of geometric and tessellated validation properties.
#pragma once
#include <vector>

#include "KOVDXTvp.h"

class DXSdaiAppInstance;
class DXSdaiModel;

class KOVStepImpGVP {
 public:
  KOVStepImpGVP() = default;
  virtual ~KOVStepImpGVP();

  void InitializeGVP(DXSdaiModel* model);
  void ClosureGVP();
  void GetGVPVol(int id, double centroid[3], double& volume, double& area) const;
  void GetGVPShell(int id, double centroid[3], double& area) const;
  void GetGVPWire(int id, double centroid[3], double& length) const;
  void GetGVPFace(int faceId, DXSdaiAppInstance*& set, int& count, int kind) const;
  void GetGVPBoundingBox(double box[6]) const;
  void GetTVP(int id, KOVDXTvp& tvp) const;

 private:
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
  // A table exists once something was read into it: an empty vector is no table.
  std::vector<Solid> _solids;
  std::vector<Shell> _shells;
  std::vector<Wire> _wires;
  std::vector<FacePoints> _facePoints;
  std::vector<Tessellated> _tessellated;
  double _box[6] = {0, 0, 0, 0, 0, 0};
};
