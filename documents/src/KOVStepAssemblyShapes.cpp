// KOVStepAssemblyShapes: related, sibling and external representations, and the shape assignment of each occurrence.
#include "KOVStepAssemblyShapes.h"

#include <unordered_set>

#include "DXSdaiAggrInstance.h"
#include "DXSdaiAppInstance.h"
#include "DXSdaiModel.h"
#include "KOVEnvironment.h"
#include "KOVStepImportServices.h"
#include "KOVStepOptionsFromVURN.h"
#include "KOVStepReadReferences.h"
#include "KOVStepSdaiAssembly.h"

namespace {

// A plain SHAPE_REPRESENTATION that holds one of these is taken as a shape of its own, besides
// those linked to it.
const char* const kGeometryKinds[] = {"GEOMETRIC_SET",         "GEOMETRIC_CURVE_SET",
                                      "MANIFOLD_SOLID_BREP",   "SHELL_BASED_SURFACE_MODEL",
                                      "SHELL_BASED_WIREFRAME_MODEL", "EDGE_BASED_WIREFRAME_MODEL",
                                      "BREP_WITH_VOIDS",       "FACETED_BREP"};

// IsKindOf accepts subtypes as well. The item must not be null; the caller checks it.
bool IsGeometryItem(DXSdaiAppInstance* item) {
  for (const char* kind : kGeometryKinds)
    if (item->IsKindOf(kind)) return true;
  return false;
}

}  // namespace

void KOVStepAssemblyShapes::InitRelatedRepresentationMap() {
  if (_relatedRepresentationsBuilt) return;
  // Set before the work, so a model without any relationship is not searched again at the next
  // call.
  _relatedRepresentationsBuilt = true;
  DXSdaiModel* model = _builder.model;
  std::vector<DXSdaiAppInstance*> shapeRelations = KOVSdaiRead::Extent(model, "SHAPE_REPRESENTATION_RELATIONSHIP");
  if (shapeRelations.empty()) return;
  _hasRelatedRepresentations = true;
  // Each relationship can add two labels, one for each end.
  _relatedRepresentations.reserve(2 * shapeRelations.size());
  auto add = [this](DXSdaiAppInstance* relation) {
    if (!relation) return;
    DXSdaiAppInstance* rep1 = KOVSdaiRead::Instance(relation, "REP_1");
    DXSdaiAppInstance* rep2 = KOVSdaiRead::Instance(relation, "REP_2");
    if (!rep1 || !rep2) return;
    // Both directions are stored, so the lookup works whichever end of the relationship the caller
    // holds.
    _relatedRepresentations[rep1->GetLabel()].push_back(rep2);
    _relatedRepresentations[rep2->GetLabel()].push_back(rep1);
  };
  // The exact type name is required: the extent can also hold more specific relationships, and
  // those are not taken as a link between two forms of one shape.
  for (DXSdaiAppInstance* relation : shapeRelations)
    if (relation && relation->GetTypeName() == "SHAPE_REPRESENTATION_RELATIONSHIP") add(relation);
  for (DXSdaiAppInstance* relation : KOVSdaiRead::Extent(model, "CONSTRUCTIVE_GEOMETRY_REPRESENTATION_RELATIONSHIP"))
    add(relation);
}

void KOVStepAssemblyShapes::InitExternalDocumentMap() {
  if (_externalDocumentsBuilt) return;
  _externalDocumentsBuilt = true;
  DXSdaiModel* model = _builder.model;
  // Must run before the loop, which reads the identification map and its built flag from the
  // builder.
  KOVStepReadReferences::InitExternalIdMapping(_builder, model);
  std::vector<DXSdaiAppInstance*> pdrs = KOVSdaiRead::Extent(model, "PROPERTY_DEFINITION_REPRESENTATION");
  if (pdrs.empty()) return;
  _hasExternalDocuments = true;
  KOVStepOptionsFromVURN* options = KOVStepOptionsFromVURN::GetInstance();
  bool pdmMode = options && options->GetBooleanOption("STP_to_PDM_Mode");
  for (DXSdaiAppInstance* pdr : pdrs) {
    if (!pdr || pdr->GetTypeName() != "PROPERTY_DEFINITION_REPRESENTATION") continue;
    DXSdaiAppInstance* used = KOVSdaiRead::Instance(pdr, "USED_REPRESENTATION");
    DXSdaiAppInstance* property = KOVSdaiRead::Instance(pdr, "DEFINITION");
    DXSdaiAppInstance* target = property ? KOVSdaiRead::Instance(property, "DEFINITION") : nullptr;
    if (!used || !target) continue;
    // Three outcomes: in PDM mode the target itself; with the identifications built, the one
    // mapped to the target or else the target; otherwise null. A null is stored too, and
    // GetExternalDocument treats it as no document.
    DXSdaiAppInstance* document = nullptr;
    if (pdmMode) {
      document = target;
    } else if (_builder.externalIdentificationsBuilt) {
      auto it = _builder.externalIdentifications.find(target->GetLabel());
      document = it != _builder.externalIdentifications.end() ? it->second : target;
    }
    // Assignment lets a later property replace an earlier one for the same representation, unlike
    // the emplace calls of the other maps, which keep the first.
    _externalDocuments[used->GetLabel()] = document;
  }
}

// The key is the id of the shape property the link points to, not of the product definition behind
// it. Siblings are therefore representations that share one such property.
void KOVStepAssemblyShapes::InitRepresentationMaps() {
  if (_representationMapsBuilt) return;
  _representationMapsBuilt = true;
  for (DXSdaiAppInstance* sdr : KOVSdaiRead::Extent(_builder.model, "SHAPE_DEFINITION_REPRESENTATION")) {
    if (!sdr) continue;
    DXSdaiAppInstance* definition = KOVSdaiRead::Instance(sdr, "DEFINITION");
    DXSdaiAppInstance* used = KOVSdaiRead::Instance(sdr, "USED_REPRESENTATION");
    if (!definition || !used) continue;
    _definitionToRepresentations[definition->GetId()].push_back(used);
    // A representation used by several properties keeps the first, so its siblings come from that
    // one alone.
    _representationToDefinition.emplace(used->GetId(), definition->GetId());
  }
}

// More than a lookup: for a document whose name starts with _QRT_ it also writes that name into
// the product record at rank. The document is returned whether or not the rank is valid.
DXSdaiAppInstance* KOVStepAssemblyShapes::GetExternalDocument(DXSdaiAppInstance* representation, int rank) {
  if (!_builder.model) return nullptr;
  InitExternalDocumentMap();
  if (!_hasExternalDocuments || !representation) return nullptr;
  auto it = _externalDocuments.find(representation->GetLabel());
  if (it == _externalDocuments.end() || !it->second) return nullptr;
  DXSdaiAppInstance* document = it->second;
  KOVUnicodeString name = KOVSdaiRead::Text(document, "NAME");
  if (name.StartsWith("_QRT_") && rank >= 0 && rank < _builder.productCount)
    _builder.products[rank].externalName = name;
  return document;
}

// Appends to out without clearing it, so that addRelatedAndSiblings can collect related and
// sibling representations in one list.
void KOVStepAssemblyShapes::GetSiblingRepresentations(DXSdaiAppInstance* representation,
                                                      std::vector<DXSdaiAppInstance*>& out) {
  if (!_builder.model || !representation) return;
  InitRepresentationMaps();
  auto definition = _representationToDefinition.find(representation->GetId());
  if (definition == _representationToDefinition.end()) return;
  auto list = _definitionToRepresentations.find(definition->second);
  if (list == _definitionToRepresentations.end()) return;
  for (DXSdaiAppInstance* sibling : list->second)
    if (sibling && sibling != representation) out.push_back(sibling);
}

int KOVStepAssemblyShapes::HasOwnGeometry(DXSdaiAppInstance* representation, int force) {
  if (!representation) return 1;
  // Outside assembly kind 2 the items are not looked at unless force is set, and the answer is
  // yes. A null representation answers yes as well.
  if (_builder.assemblyKind != 2 && force == 0) return 1;
  DXSdaiAggrInstance* items = KOVSdaiRead::Aggregate(representation, "ITEMS");
  if (!items) return 0;
  // Placements and mapped items only position other shapes; the first item of another kind proves
  // own geometry.
  for (DXSdaiAppInstance* item : KOVSdaiRead::Members(items))
    if (item && !item->IsKindOf("MAPPED_ITEM") && !item->IsKindOf("AXIS2_PLACEMENT_3D")) return 1;
  return 0;
}

void KOVStepAssemblyShapes::GetUsedRepresentation(int rank, DXSdaiAppInstance*& representation) {
  representation = nullptr;
  KOVStpAsmProd* product = _builder.GetProd(rank);
  // A record that merged several definitions has no single productDefinition and gets null here.
  if (!product || !product->productDefinition) return;
  // One walk of the extent for all products: a synthetic root asks once for each of its children.
  if (!_usedRepresentationsBuilt) {
    _usedRepresentationsBuilt = true;
    for (DXSdaiAppInstance* sdr : KOVSdaiRead::Extent(_builder.model, "SHAPE_DEFINITION_REPRESENTATION")) {
      DXSdaiAppInstance* definition = sdr ? KOVSdaiRead::Instance(sdr, "DEFINITION") : nullptr;
      DXSdaiAppInstance* shaped = definition ? KOVSdaiRead::Instance(definition, "DEFINITION") : nullptr;
      // The first link of a definition wins, even when its USED_REPRESENTATION is missing and null
      // is stored.
      if (shaped) _usedRepresentations.emplace(shaped, KOVSdaiRead::Instance(sdr, "USED_REPRESENTATION"));
    }
  }
  auto it = _usedRepresentations.find(product->productDefinition);
  if (it != _usedRepresentations.end()) representation = it->second;
}

// For each occurrence the child is served first, then the parent. isAPart steers this: -1 means
// not assigned yet, 1 shapes found as a child, 2 shapes found as a parent. A return of 1 stops at
// the occurrence at fault and keeps the assignments already made.
int KOVStepAssemblyShapes::AssignShapeRepresentations() {
  std::vector<KOVStpAsmProd>& products = _builder.products;
  const int productCount = _builder.productCount;
  auto addRelatedAndSiblings = [this](DXSdaiAppInstance* representation, std::vector<DXSdaiAppInstance*>& list) {
    InitRelatedRepresentationMap();
    if (_hasRelatedRepresentations) {
      auto it = _relatedRepresentations.find(representation->GetLabel());
      if (it != _relatedRepresentations.end()) list.insert(list.end(), it->second.begin(), it->second.end());
    }
    GetSiblingRepresentations(representation, list);
  };
  // What the parent side finds depends on its representation alone: one that gave nothing is not searched again
  // for each further occurrence (a flat assembly's representation often holds a placement per occurrence).
  std::unordered_set<const DXSdaiAppInstance*> emptyParentSides;

  for (int k = 0; k < _builder.nodeCount; ++k) {
    KOVStpAsmNode& node = _builder.nodes[k];
    if (node.Rang_pere < 0 || node.Rang_pere >= productCount || node.Rang_fils < 0 || node.Rang_fils >= productCount)
      return 1;
    KOVStpAsmProd* parent = &products[node.Rang_pere];
    KOVStpAsmProd* child = &products[node.Rang_fils];
    DXSdaiAppInstance* parentRep = nullptr;
    DXSdaiAppInstance* childRep = nullptr;
    bool parentSide = true;
    if (_builder.assemblyKind == 2) {
      parentRep = parent->shapeRepresentations.empty() ? nullptr : parent->shapeRepresentations.front();
      childRep = child->shapeRepresentations.empty() ? nullptr : child->shapeRepresentations.front();
    } else if (node.RR) {
      parentRep = KOVSdaiRead::Instance(node.RR, "REP_2");
      childRep = KOVSdaiRead::Instance(node.RR, "REP_1");
      // REP_1 is the child's side by default. The flag comes from ComputeCDSRPlacement, so
      // placements have to be computed before this runs for the swap to take effect.
      if (node.repsInverted == 1) std::swap(parentRep, childRep);
    } else {
      GetUsedRepresentation(node.Rang_fils, childRep);
      // Without a relationship there is no parent representation to search, so the parent branch
      // is skipped.
      parentSide = false;
      // A further root without shape (a raw material, a document) stays a product of the tree, without shape.
      if (!childRep) continue;
    }
    if (!childRep || (parentSide && !parentRep)) return 1;

    // A product placed several times is resolved at its first occurrence. If nothing was found it
    // stays at -1 and is tried again at the next one.
    if (child->isAPart == -1) {
      std::vector<DXSdaiAppInstance*> list;
      // A plain SHAPE_REPRESENTATION often holds just placements, with the geometry in a linked
      // representation; a more specific type is itself the shape.
      if (childRep->GetTypeName() == "SHAPE_REPRESENTATION") {
        addRelatedAndSiblings(childRep, list);
        for (DXSdaiAppInstance* item : KOVSdaiRead::Members(KOVSdaiRead::Aggregate(childRep, "ITEMS"))) {
          if (item && IsGeometryItem(item)) {
            list.push_back(childRep);
            KOVStepPutSimpleMsg(KOVUnicodeString("<W> SHAPE REPRESENTATION pointing directly to geometry : ") +
                                childRep->GetLabel());
            // One geometry item is enough; going on would add childRep once for each such item.
            break;
          }
        }
      } else {
        list.push_back(childRep);
      }
      // For a child, an external document replaces everything collected: a list of two related
      // representations becomes the document alone.
      if (DXSdaiAppInstance* document = GetExternalDocument(childRep, node.Rang_fils)) {
        child->isExternal = 1;
        list.assign(1, document);
      }
      child->shapeRepresentations = list;
      if (!list.empty()) child->isAPart = 1;
    }

    // A product in the middle of the tree can get 1 as a child and then 2 here, where its
    // parent-side list replaces the earlier one. Once at 2 neither branch touches it again, so the
    // result does not change with further occurrences.
    if (parentSide && parent->isAPart != 2 && !emptyParentSides.count(parentRep)) {
      std::vector<DXSdaiAppInstance*> list;
      if (parentRep->GetTypeName() == "SHAPE_REPRESENTATION") {
        addRelatedAndSiblings(parentRep, list);
        // force = 1 makes the test look at the items whatever the assembly kind; otherwise a
        // representation of mere placements would pass as geometry.
        if (HasOwnGeometry(parentRep, 1) == 1) {
          list.push_back(parentRep);
        } else if (list.empty() && KOVSdaiRead::Knows(_builder.model, "DRAUGHTING_MODEL")) {
          DXSdaiAppInstance* context = KOVSdaiRead::Instance(parentRep, "CONTEXT_OF_ITEMS");
          for (DXSdaiAppInstance* draughting : KOVSdaiRead::Extent(_builder.model, "DRAUGHTING_MODEL")) {
            if (draughting && context && KOVSdaiRead::Instance(draughting, "CONTEXT_OF_ITEMS") == context) {
              list.push_back(parentRep);
              break;
            }
          }
        }
      } else if (HasOwnGeometry(parentRep, 0) == 1) {
        list.push_back(parentRep);
      }
      // For the parent the document is a last resort, used when no representation was found,
      // whereas for the child it takes precedence.
      if (list.empty()) {
        if (DXSdaiAppInstance* document = GetExternalDocument(parentRep, node.Rang_pere)) {
          list.push_back(document);
          parent->isExternal = 1;
        }
      }
      if (!list.empty()) {
        parent->shapeRepresentations = list;
        parent->isAPart = 2;
      } else {
        // The parent keeps its isAPart value. The memory is per representation, so the same
        // product is still searched through another one.
        emptyParentSides.insert(parentRep);
      }
    }
  }

  // A single root without occurrences never enters the loop above, so its external document is
  // handled here, and only with this environment variable set.
  if (_builder.CountRoots() == 1 && _builder.nodeCount == 0 &&
      KOVDXEnvironmentVariable::HasBeenSet("KOVDX_WBH_BOOST_NuKa_PROCESS")) {
    DXSdaiAppInstance* representation = nullptr;
    GetUsedRepresentation(0, representation);
    // Needed before _hasExternalDocuments is read, since the flag is set while the map is built.
    InitExternalDocumentMap();
    if (representation && _hasExternalDocuments) {
      auto it = _externalDocuments.find(representation->GetLabel());
      if (it != _externalDocuments.end() && it->second) {
        // The document is already known from the map; the call is made because it also records the
        // external name in product 0.
        DXSdaiAppInstance* document = GetExternalDocument(representation, 0);
        products[0].shapeRepresentations.assign(1, document);
        products[0].isExternal = 1;
        products[0].isAPart = 0;
      }
    }
  }
  return 0;
}
