// KOVHostBodyWalk: the walk of the trees of geometrical sets of a boundary representation.
#include "KOVHostBodyWalk.h"

#include <algorithm>

#include "KOVIExchangeBody.h"
#include "KOVIExchangeBodyStructure.h"
#include "KOVIExchangeBoundaryRepresentation.h"
#include "KOVIExchangeProperty.h"
#include "KOVIExchangePropertyOnGeometricalElement.h"

namespace {

// Copies the bodies of a representation into plain nested Set records that hold no interface
// pointers. Walk makes one record per non-null body and ReadSet fills it depth first, reading
// properties, then direct elements, then sub-sets. The path vector, shared by the recursion, holds
// the sets now open above the current one.
void ReadSet(KOVIExchangeBodyStructure* structure, KOVHostBodyWalk::Set& out,
             std::vector<const KOVBaseUnknown*>& path) {
  if (KOVIExchangeProperty_var property = KOVIExchangeProperty_var(KOVIExchangeBodyStructure_var(structure))) {
    KOVUnicodeString name, type;
    property->GetName(name);
    out.name = name.str();
    out.typeResult = property->GetType(type);
    out.type = type.str();
    out.shown = property->IsShow();
    property->GetId(out.id);
  }
  if (KOVIExchangePropertyOnGeometricalElement_var flags =
          KOVIExchangePropertyOnGeometricalElement_var(KOVIExchangeBodyStructure_var(structure)))
    flags->IsMeshGeometry(out.meshKind);
  out.elementCount = structure->GetNumberOfGeometricalElements();
  if (const KOVListValKOVBaseUnknown_var* elements = structure->EnumDirectGeometricalElements())
    for (const KOVBaseUnknown_var& element : *elements) {
      // An element without a property interface is recorded as 0, so positions in the list still
      // match the elements.
      int id = 0;
      if (KOVIExchangeProperty_var property = element) property->GetId(id);
      out.elements.push_back(id);
    }
  const KOVListValKOVIExchangeBodyStructure_var* subSets = structure->EnumDirectBodies();
  if (!subSets) return;
  path.push_back(structure);
  for (const KOVIExchangeBodyStructure_var& subSet : *subSets) {
    // Only ancestors are compared, so a set shared by two siblings is recorded under both, while
    // one that contains itself is dropped at the inner occurrence and the recursion ends.
    if (!subSet || std::find(path.begin(), path.end(), subSet.get()) != path.end()) continue;
    out.sets.emplace_back();
    ReadSet(subSet.get(), out.sets.back(), path);
  }
  path.pop_back();
}

void CountSets(const KOVHostBodyWalk::Set& set, size_t& n) {
  ++n;
  for (const KOVHostBodyWalk::Set& child : set.sets) CountSets(child, n);
}

}  // namespace

std::vector<KOVHostBodyWalk::Set> KOVHostBodyWalk::Walk(KOVIExchangeBoundaryRepresentation* representation) {
  std::vector<Set> out;
  KOVListValKOVIExchangeBody_var* bodies = representation ? representation->GetBodies() : nullptr;
  if (!bodies) return out;
  for (const KOVIExchangeBody_var& body : *bodies) {
    if (!body) continue;
    out.emplace_back();
    KOVIExchangeBodyStructure_var structure = body;
    std::vector<const KOVBaseUnknown*> path;
    if (structure) ReadSet(structure.get(), out.back(), path);
  }
  return out;
}

// The body's own record is not counted as a set: one body with two sets, one of which holds a
// third, gives 1 body and 3 sets.
KOVHostBodyWalk::Counts KOVHostBodyWalk::Count(const std::vector<Set>& bodies) {
  Counts counts;
  counts.bodies = bodies.size();
  for (const Set& body : bodies)
    for (const Set& set : body.sets) CountSets(set, counts.sets);
  return counts;
}
