// Creation functions of TRIMMED_CURVE and RECTANGULAR_TRIMMED_SURFACE: the basis element, relimited.
#pragma once

class DXSdaiAppInstance;
class KOVStepImpElement;

// The element of the basis curve relimited by the trims (one reference for the caller), or null when the
// basis has no element, is not a relimitable curve, or the trims are rejected.
KOVStepImpElement* CreateTrimmedCurve(DXSdaiAppInstance* instance, double angle, double length);
// The element of the basis surface relimited to the rectangle; a rejected rectangle throws KOVStepError.
KOVStepImpElement* CreateRectangularTrimmedSurface(DXSdaiAppInstance* instance, double angle, double length);
