// Trimmed curves and rectangular trimmed surfaces: their basis element relimited, trims in model units.
#include "KOVStepCreateTrimmed.h"

#include <cmath>
#include <sstream>
#include <string>
#include <utility>

#include "DXSdaiAggrInstance.h"
#include "DXSdaiAppInstance.h"
#include "KOVEnvironment.h"
#include "KOVError.h"
#include "KOVExchangeErr.h"
#include "KOVMathConstants.h"
#include "KOVReport.h"
#include "KOVSdaiRead.h"
#include "KOVStepImpCurve.h"
#include "KOVStepImpSurface.h"
#include "KOVStepMapping.h"
#include "KOVStepReadGeometry.h"

namespace {

// Builds the element of a trimmed curve or surface by constructing its basis element through the
// mapping and setting a relimitation on that same element. BasisElement hands both creators an
// owned reference, which they either return or release on failure. ReadTrim collects raw curve
// trims, and the creators scale parameters only once the class of the basis is known. A refused
// curve trim is reported and gives null, while a refused surface rectangle lets the exception
// through.
const bool kCircleInDegrees = KOVGetEnv("KOVDXImpCIRCLEWithIncoheranteValue") != nullptr;

void ReportFailure(DXSdaiAppInstance* instance) {
  if (KOVReport* report = StaticReport()) report->PutReport(KOVUnicodeString(instance->GetTypeName()), 0, 1);
}

// An empty why selects the message form that carries the instance label alone. Without an exchange
// channel the message is dropped.
void Message(DXSdaiAppInstance* instance, const char* key, const std::string& why = {}) {
  KOVExchangeErr* channel = GetExchangeErr();
  if (!channel) return;
  if (why.empty()) channel->PutMsgPars(KOVUnicodeString(instance->GetLabel()), key, "KOVStepSettingDlg");
  else
    channel->PutMsg(key, "KOVStepSettingDlg", KOVExchangeErr::kError,
                    {KOVUnicodeString(instance->GetLabel()), KOVUnicodeString(why)});
}

// The default stream format keeps six significant digits, so 123.45678 is shown as 123.457; use
// the result for messages, not for computing.
std::string Number(double value) {
  std::ostringstream text;
  text << value;
  return text.str();
}

// The basis element of the instance with one reference for the caller, or null.
template <class Basis>
Basis* BasisElement(DXSdaiAppInstance* instance, const char* attribute, double angle, double length,
                    DXSdaiAppInstance*& basis) {
  // Set before any check, because the callers later ask this instance for its class to choose the
  // scaling.
  basis = KOVSdaiRead::Instance(instance, attribute);
  if (!basis) return nullptr;
  KOVBaseUnknown_var handle = InternalMapping()->Construct(basis, angle, length);
  if (!handle) return nullptr;
  auto* element = dynamic_cast<Basis*>(handle->GetImpl());
  if (!element) {
    // A basis of another class (a composite curve, a mesh) cannot be relimited.
    ReportFailure(instance);
    return nullptr;
  }
  // The local handle drops its reference on return, so the caller's reference must be added first.
  element->AddRef();
  return element;
}

// What the members of one trim set offer: the first parameter and the first readable point.
struct Trim {
  bool hasParameter = false;
  double parameter = 0.0;
  bool hasPoint = false;
  double point[3] = {0.0, 0.0, 0.0};
};

// The parameter is returned unscaled, since its unit depends on the basis curve; the point is read
// with the factors already applied.
Trim ReadTrim(DXSdaiAppInstance* instance, const char* attribute, double angle, double length) {
  Trim trim;
  DXSdaiAggrInstance* members = instance->GetAttribute(attribute).GetAggregate();
  if (!members) return trim;
  for (const DXSdaiPrimitiveH& member : members->Members()) {
    DXSdaiSelectH select;
    if (!trim.hasParameter && member.GetSelect(select) && select.GetTypeName() == "PARAMETER_VALUE" &&
        select.GetReal(trim.parameter)) {
      trim.hasParameter = true;
      continue;
    }
    DXSdaiAppInstance* point = member.CrossPrimitive().GetInstance();
    if (!trim.hasPoint && point && KOVStepReadCartesianPoint(point, trim.point, angle, length)) trim.hasPoint = true;
  }
  return trim;
}

}  // namespace

KOVStepImpElement* CreateTrimmedCurve(DXSdaiAppInstance* instance, double angle, double length) {
  if (!instance) return nullptr;
  KOVStepImpCurve* curve = nullptr;
  std::string trims;  // the parameters given to the curve, for the message when they are refused
  try {
    DXSdaiBoolean agreement = DXSdaiFALSE;
    // Only a readable TRUE gives 1; FALSE and an unreadable attribute both give -1.
    const int sense = instance->GetAttribute("SENSE_AGREEMENT").GetBoolean(agreement) && agreement == DXSdaiTRUE ? 1 : -1;
    DXSdaiAppInstance* basis = nullptr;
    curve = BasisElement<KOVStepImpCurve>(instance, "BASIS_CURVE", angle, length, basis);
    if (!curve) return nullptr;
    DXSdaiAggrInstance* trim1 = instance->GetAttribute("TRIM_1").GetAggregate();
    // With no first trim the basis is returned whole, and nothing is reported.
    if (!trim1 || trim1->GetMemberCount() == 0) return curve;
    Trim first = ReadTrim(instance, "TRIM_1", angle, length);
    Trim second = ReadTrim(instance, "TRIM_2", angle, length);
    // Both trims must be given the same way: parameters when both have one, else points.
    if (first.hasParameter && second.hasParameter) {
      double u1 = first.parameter, u2 = second.parameter;
      if (basis->IsKindOf("CIRCLE") || basis->IsKindOf("ELLIPSE")) {
        double factor = angle;
        // With a factor of 1.0, a span above one turn cannot be a plain arc in radians, so the
        // setting lets it be read as degrees: 0 and 90 become 0 and pi/2. A span of 5 stays in
        // radians.
        if (angle == 1.0 && std::fabs(u2 - u1) > KOV2PI && kCircleInDegrees) {
          factor = KOVDegreeToRadian;
          Message(instance, "KOVStepImpTrimmedCurve.InvalidParamDeg");
        }
        u1 *= factor;
        u2 *= factor;
        // The end must lie after the start in the direction of travel, so one turn is added when
        // it does not. With sense 1, 3pi/2 to pi/2 becomes 3pi/2 to 5pi/2, and equal parameters
        // give a full turn.
        if (sense == 1 && !(u1 < u2)) u2 += KOV2PI;
        if (sense == -1 && !(u2 < u1)) u1 += KOV2PI;
      }
      // Filled before the relimitation so that the catch block can quote the values as the file
      // gives them, unscaled.
      trims = "parameters " + Number(first.parameter) + " and " + Number(second.parameter) +
              (sense == 1 ? "" : " against the curve's sense") + " bound no piece of its basis";
      curve->SetParameterRelimitation(u1, u2, sense);
    } else if (first.hasPoint && second.hasPoint) {
      curve->SetPointRelimitation(first.point, second.point, sense);
    } else {
      // Mixed or unreadable trims are reported, but the curve is still returned without
      // relimitation.
      ReportFailure(instance);
    }
    return curve;
  } catch (const KOVError& error) {
    ReportFailure(instance);
    Message(instance, "KOVStepImpTrimmedCurve.Param", trims.empty() ? error.GetMessage() : trims);
    // The reference from BasisElement is still owned here, as no caller receives the curve.
    if (curve) curve->Release();
    return nullptr;
  }
}

KOVStepImpElement* CreateRectangularTrimmedSurface(DXSdaiAppInstance* instance, double angle, double length) {
  if (!instance) return nullptr;
  DXSdaiAppInstance* basis = nullptr;
  KOVStepImpSurface* surface = BasisElement<KOVStepImpSurface>(instance, "BASIS_SURFACE", angle, length, basis);
  if (!surface) return nullptr;
  // A bound that cannot be read stays 0.
  double u1 = 0, u2 = 0, v1 = 0, v2 = 0;
  instance->GetAttribute("U1").GetReal(u1);
  instance->GetAttribute("U2").GetReal(u2);
  instance->GetAttribute("V1").GetReal(v1);
  instance->GetAttribute("V2").GetReal(v2);
  auto kind = [basis](std::initializer_list<const char*> names) {
    for (const char* name : names)
      if (basis->IsKindOf(name)) return true;
    return false;
  };
  // On these surfaces u is an angle; on other bases it is passed on unscaled.
  if (kind({"CONICAL_SURFACE", "CYLINDRICAL_SURFACE", "SPHERICAL_SURFACE", "TOROIDAL_SURFACE",
            "SURFACE_OF_REVOLUTION"})) {
    u1 *= angle;
    u2 *= angle;
  }
  // The meaning of v differs by class: an angle on spheres and tori, a length on cylinders and
  // cones, unscaled elsewhere.
  if (kind({"SPHERICAL_SURFACE", "TOROIDAL_SURFACE"})) {
    v1 *= angle;
    v2 *= angle;
  }
  if (kind({"CYLINDRICAL_SURFACE", "CONICAL_SURFACE"})) {
    v1 *= length;
    v2 *= length;
  }
  DXSdaiBoolean usense = DXSdaiTRUE, vsense = DXSdaiTRUE;
  // A reversed direction is expressed by the order of the bounds: 0 and 1 with USENSE false are
  // passed as 1 and 0.
  if (instance->GetAttribute("USENSE").GetBoolean(usense) && usense == DXSdaiFALSE) std::swap(u1, u2);
  if (instance->GetAttribute("VSENSE").GetBoolean(vsense) && vsense == DXSdaiFALSE) std::swap(v1, v2);
  try {
    surface->SetParameterRelimitation(u1, u2, v1, v2);
  } catch (...) {
    // Releases the owned reference before the exception goes on, otherwise the surface would leak.
    surface->Release();
    throw;
  }
  return surface;
}
