// Interface identifiers: a name compared by content, so ids declared in two libraries agree.
#pragma once
#include <cstring>

#include "KOVExport.h"

struct KOV_EXPORT KOVIID {
  const char* name;
  bool operator==(const KOVIID& other) const {
    return name == other.name || std::strcmp(name, other.name) == 0;
  }
};

// Declares the id of interface I as I::ClassIID() and the global IID_I.
#define KOV_DECLARE_INTERFACE(I)                                   \
 public:                                                           \
  static const KOVIID& ClassIID() {                                \
    static const KOVIID iid{#I};                                   \
    return iid;                                                    \
  }

#define KOV_DEFINE_IID(I) inline const KOVIID IID_##I{#I};
