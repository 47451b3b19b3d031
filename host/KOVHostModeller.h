// KOVHostModeller: builds the elements of a boundary representation with the host's geometric modeller and computes
// the properties of its solids.
#pragma once
#include <array>
#include <map>
#include <string>
#include <vector>

#include "KOVDXGvp.h"

class KOVIExchangeBoundaryRepresentation;
class KOVIExchangeTessellatedRepresentation;

class KOVHostModeller {
 public:
  // An element the modeller could not build: its id, its kind ("face", "shell", "curve", ...) and the reason.
  struct Failure {
    int id = 0;
    std::string kind;
    std::string reason;
  };
  struct Properties {
    double volume = 0, area = 0;
    std::array<double, 3> centroid{0, 0, 0};
    std::array<double, 3> surfaceCentroid{0, 0, 0};  // of the area, as tessellated validation gives it
    bool hasBox = false;
    std::array<double, 6> box{0, 0, 0, 0, 0, 0};  // minimum x, y, z, then maximum
  };
  struct Solid {
    int id = 0;
    std::string name;
    Properties properties;
    size_t faces = 0;               // faces built
    std::vector<Failure> failures;  // faces (and shells) that could not be built; the rest of the solid is built
    std::vector<int> openShells;    // ids of the shells that do not close (a tessellated solid's own id)
    bool tessellated = false;       // built from triangles: of the tessellated representation or mesh faces
  };
  // A face, shell or bounded surface built outside the solids, measured by its area.
  struct Sheet {
    int id = 0;
    std::string kind;
    Properties properties;  // no volume
  };
  // What one representation built into: its solids, and the failures of the elements outside them.
  struct Part {
    std::vector<Solid> solids;
    std::vector<Sheet> sheets;
    // Over the solids: volumes and areas summed, centroids weighted, boxes joined. A part received in both forms
    // is measured on its exact solids; its tessellated solids count only when it has no other.
    Properties properties;
    std::vector<Failure> failures;
    std::map<std::string, size_t> built;  // elements built by kind, solids and their faces included

    size_t FailedFaces() const;
    // The properties as the platform keeps them; empty when there is no solid.
    KOVDXGvp Gvp() const;
  };

  static Part Build(KOVIExchangeBoundaryRepresentation* representation);
  // The tessellated solids, shells and faces of a tessellated representation, built as triangulations.
  static Part Build(KOVIExchangeTessellatedRepresentation* representation);
  // Adds what another representation of the same part built, and measures the part again.
  static void Merge(Part& part, Part&& other);
};
