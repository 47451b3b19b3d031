// KOVStepXMLAssemblyCycles: the relationships that close a cycle of an XML assembly, and the parts only cycles reach.
#pragma once
#include <vector>

#include "KOVStepXMLNode.h"
#include "KOVUnicodeString.h"

// The walk goes from the roots, children before siblings, as the host walks the structure: a relationship that
// places a part version already on the walk closes a cycle and is dropped (the tree's container keeps the list
// the products read). Part versions that lie on a cycle no root reaches would arrive nowhere: the first of each
// such group (in file order, upstream groups first) is taken as a root, and the walk goes on from it.
class KOVStepXMLAssemblyCycles {
 public:
  // partVersions: every part version of the file as met (repeats allowed); roots: those the file leaves as roots,
  // to which the part versions taken as roots are appended. Answers the warnings, one per fault.
  static std::vector<KOVUnicodeString> Resolve(const std::vector<KOVStepXMLNode*>& partVersions,
                                               std::vector<KOVStepXMLNode*>& roots);
};
