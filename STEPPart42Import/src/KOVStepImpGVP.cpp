// The validation-property reader of a file: queries over its tables, defaults when the file gave none.
#include "KOVStepImpGVP.h"

#include <algorithm>

#include "DXSdaiAggrInstance.h"
#include "DXSdaiAppInstance.h"
#include "DXSdaiString.h"

KOVStepImpGVP::~KOVStepImpGVP() { ClosureGVP(); }

void KOVStepImpGVP::InitializeGVP(DXSdaiModel*) {}

void KOVStepImpGVP::ClosureGVP() {
  _solids.clear();
  _shells.clear();
  _wires.clear();
  _facePoints.clear();
  _tessellated.clear();
}

void KOVStepImpGVP::GetGVPVol(int id, double centroid[3], double& volume, double& area) const {
  if (_solids.empty()) return;
  centroid[0] = centroid[1] = centroid[2] = 0.0;
  volume = area = -1.0;
  for (const Solid& solid : _solids)
    if (solid.id == id) {
      std::copy(solid.centroid, solid.centroid + 3, centroid);
      volume = solid.volume;
      area = solid.area;
      return;
    }
}

void KOVStepImpGVP::GetGVPShell(int id, double centroid[3], double& area) const {
  if (_shells.empty()) return;
  centroid[0] = centroid[1] = centroid[2] = 0.0;
  area = -1.0;
  for (const Shell& shell : _shells)
    if (shell.id == id) {
      std::copy(shell.centroid, shell.centroid + 3, centroid);
      area = shell.area;
      return;
    }
}

void KOVStepImpGVP::GetGVPWire(int id, double centroid[3], double& length) const {
  if (_wires.empty()) return;
  length = -1.0;
  for (const Wire& wire : _wires)
    if (wire.id == id) {
      length = wire.length;
      std::copy(wire.centroid, wire.centroid + 3, centroid);
      return;
    }
}

void KOVStepImpGVP::GetGVPFace(int faceId, DXSdaiAppInstance*& set, int& count, int kind) const {
  const char* wanted = kind == 0 ? "smooth sampling points" : "sharp sampling points";
  for (const FacePoints& entry : _facePoints) {
    if (entry.faceId != faceId || !entry.set) continue;
    DXSdaiString name;
    if (!entry.set->GetAttribute("NAME").GetString(name) || name.ConvertToUnicode() != KOVUnicodeString(wanted))
      continue;
    set = entry.set;
    if (DXSdaiAggrInstance* items = entry.set->GetAttribute("ITEMS").GetAggregate()) count = items->GetMemberCount();
    return;
  }
}

void KOVStepImpGVP::GetGVPBoundingBox(double box[6]) const { std::copy(_box, _box + 6, box); }

void KOVStepImpGVP::GetTVP(int id, KOVDXTvp& tvp) const {
  for (const Tessellated& entry : _tessellated)
    if (entry.id == id) {
      tvp = entry.tvp;
      return;
    }
}
