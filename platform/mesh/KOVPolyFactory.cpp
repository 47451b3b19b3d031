// KOVPolyFactoryRetriever: the one factory of the process.
#include "KOVPolyFactory.h"

KOVPolyFactory* KOVPolyFactoryRetriever::GetPolyFactory() {
  static KOVPolyFactory factory;
  return &factory;
}
