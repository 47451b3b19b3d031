// KOVPolyFactory: makes the platform's polyhedral objects; KOVPolyFactoryRetriever hands out the factory.
#pragma once
#include "KOVPolyEditableMesh.h"

class KOVPolyFactory {
 public:
  // A new empty mesh with a count of 1, which the caller releases.
  KOVPolyEditableMesh* CreateEditableMesh() const { return new KOVPolyEditableMesh(); }
};

class KOVPolyFactoryRetriever {
 public:
  // The process's factory; never null.
  static KOVPolyFactory* GetPolyFactory();
};
