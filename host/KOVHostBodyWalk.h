// KOVHostBodyWalk: what the stand-in host reads of the bodies of a boundary representation, trees of geometrical sets.
#pragma once
#include <string>
#include <vector>

#include "KOVTypes.h"

class KOVIExchangeBoundaryRepresentation;

class KOVHostBodyWalk {
 public:
  // One geometrical set with what its property interface answered, the ids of its own elements in order and its
  // sub-sets; elementCount is its GetNumberOfGeometricalElements, sub-sets included.
  struct Set {
    int id = 0;
    std::string name;
    std::string type;
    HRESULT typeResult = S_OK;
    short shown = 1;
    short meshKind = 0;
    int elementCount = 0;
    std::vector<int> elements;
    std::vector<Set> sets;
  };
  struct Counts {
    size_t bodies = 0;
    size_t sets = 0;
  };

  // The bodies the representation hands over; a body that is not a geometrical set comes back as a set of id 0
  // with no children. A set met again below itself is not walked a second time.
  static std::vector<Set> Walk(KOVIExchangeBoundaryRepresentation* representation);
  // Bodies, and the sets at every depth below them.
  static Counts Count(const std::vector<Set>& bodies);
};
