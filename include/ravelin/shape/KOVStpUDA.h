// KOVStpUDA: counters of the user-defined attributes delivered for one product definition.
#pragma once
#include <cstdint>

#include "KOVExport.h"

class DXSdaiAppInstance;

class KOV_EXPORT KOVStpUDA {
 public:
  // The counters in the order of the check and its report.
  enum Counter {
    Part,
    Point,
    Wire,
    Shell,
    Solid,
    String,
    Integer,
    Real,
    Boolean,
    Measure,
    Unsupported,  // measures of an unknown unit, delivered as text
    GeoSet,
    CounterCount
  };

  explicit KOVStpUDA(DXSdaiAppInstance* productDefinition = nullptr) : _ProductDefinition(productDefinition) {}

  DXSdaiAppInstance* _ProductDefinition;  // not owned
  std::int32_t _Counters[CounterCount] = {};
};
