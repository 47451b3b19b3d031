// The value records that the semantic PMI interfaces hand to the host, fields in the host's order.
#pragma once
#include <vector>

#include "KOVExport.h"
#include "KOVUnicodeString.h"

// A value with its unit text and the number of decimals it was written with.
struct KOV_EXPORT name2_ {
  double value = 0.0;
  KOVUnicodeString unit;
  int decimals = 0;
};

// One value of a dimension with its formats and qualifiers; the first text and the last list are the host's.
struct KOV_EXPORT KOVExchangePMIValueDescriptor {
  KOVUnicodeString text;
  name2_ value;
  std::vector<KOVUnicodeString> formats;
  std::vector<KOVUnicodeString> qualifiers;
  std::vector<KOVUnicodeString> others;
};

// The lower and upper limit of a toleranced value.
struct KOV_EXPORT KOVExchangePMIToleranceLimits {
  name2_ lower;
  name2_ upper;
};

// A limits-and-fits value: deviation letters, fitting type, deviation grade and a text of the host's.
struct KOV_EXPORT KOVExchangePMILimitsAndFits {
  KOVUnicodeString deviation;
  KOVUnicodeString fittingType;
  KOVUnicodeString grade;
  KOVUnicodeString other;
};

// One simple modifier of a datum reference with its value.
struct KOV_EXPORT KOVExchangePMIDatumModifier {
  KOVUnicodeString modifier;
  name2_ value;
};

// What a shape aspect says of itself; kind 1 for a datum feature, else 0.
struct KOV_EXPORT KOVExchangePMIShapeAspectDescription {
  KOVUnicodeString name;
  KOVUnicodeString description;
  KOVUnicodeString type;
  KOVUnicodeString id;
  int kind = 0;
};

// One piece of geometry a shape aspect stands for: a reference into a document.
struct KOV_EXPORT KOVExchangePMIRepresentedGeometry {
  std::vector<KOVUnicodeString> texts;
  KOVUnicodeString text;
  KOVUnicodeString reference;
  KOVUnicodeString document;
};
