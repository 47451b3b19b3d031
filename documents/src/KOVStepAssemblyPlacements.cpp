// KOVStepAssemblyPlacements: inversion test, units of each side, and the transformation of an occurrence.
#include "KOVStepAssemblyPlacements.h"

#include <cstdio>

#include "DXSdaiAggrInstance.h"
#include "DXSdaiAppInstance.h"
#include "KOVMathTransformation.h"
#include "KOVStepAxisPlacement.h"
#include "KOVStepImportServices.h"
#include "KOVStepSdaiAssembly.h"
#include "KOVTrace.h"

// Length factor of a representation's context, traced as the unit step of a placement does. A context's units and
// their trace are made once: files share one context among all their occurrences.
double KOVStepAssemblyPlacements::LengthFactorOf(DXSdaiAppInstance* representation) {
  // A null representation, or one without a context, counts as already being in the target unit:
  // factor 1.0 and no trace.
  DXSdaiAppInstance* context = representation ? KOVSdaiRead::Instance(representation, "CONTEXT_OF_ITEMS") : nullptr;
  if (!context) return 1.0;
  auto known = _unitsOfContext.find(context);
  if (known == _unitsOfContext.end()) {
    Units units;
    double angle = 1.0;
    char text[160];
    // An answer of 0 is the failure case. The function still goes on, with whatever values angle
    // and units.length hold after the call. The angle serves the trace alone; the length is what
    // callers receive.
    if (KOVStepGetUnitOfContext(context, angle, units.length) == 0) {
      units.trace.emplace_back("<E> GetUnitOfContext a retourne 0\n");
      std::snprintf(text, sizeof text, " Facteurs de conversion par defaut : Angle = %lf ; Length = %lf\n", angle,
                    units.length);
    } else {
      std::snprintf(text, sizeof text, " Facteurs de conversion recuperes : Angle = %lf ; Length = %lf\n", angle,
                    units.length);
    }
    units.trace.emplace_back(text);
    // The iterator is set to the new entry, so the replay below serves a first use and a repeated
    // use alike. The text must be in units.trace before this move.
    known = _unitsOfContext.emplace(context, std::move(units)).first;
  }
  for (const std::string& line : known->second.trace) GetStepTrace()->TraPutText(2, line);
  return known->second.length;
}

// Two DEFINITION hops lead from the representation link through the shape property to the product
// definition, whose id is the key. A null member stops the walk and leaves the entries made so far
// in the map.
HRESULT KOVStepAssemblyPlacements::InitDefinitionShapeMap() {
  _definitionToShape.clear();
  for (DXSdaiAppInstance* sdr : KOVSdaiRead::Extent(_builder.model, "SHAPE_DEFINITION_REPRESENTATION")) {
    if (!sdr) {
      GetStepTrace()->TraPut(4, "<E> KOVStepSdaiAssembly initialization of the IPD ISDR map failed.\n");
      return E_UNEXPECTED;
    }
    if (KOVUnicodeString(sdr->GetTypeName()).Compare("SHAPE_DEFINITION_REPRESENTATION") != 2) continue;
    DXSdaiAppInstance* shape = KOVSdaiRead::Instance(sdr, "DEFINITION");
    DXSdaiAppInstance* definition = shape ? KOVSdaiRead::Instance(shape, "DEFINITION") : nullptr;
    if (!definition) continue;
    // emplace keeps the first link of a definition that has several shape definition
    // representations; TestInversion then compares against that one alone.
    _definitionToShape.emplace(definition->GetId(), sdr);
  }
  return _definitionToShape.empty() ? E_FAIL : S_OK;
}

// Works in two steps: first which side of the relationship is the child's representation, then
// which operator item lies in that representation. A failure in step two leaves the result of step
// one in place.
void KOVStepAssemblyPlacements::TestInversion(int rank, int& representationInversion, int& itemInversion) {
  std::vector<KOVStpAsmNode>& nodes = _builder.nodes;
  KOVStpAsmNode* node = (rank >= 0 && rank < static_cast<int>(nodes.size())) ? &nodes[rank] : nullptr;
  // The rank and Rang_fils are both checked before they index their vectors.
  if (!_builder.model || !node || !node->RR || node->Rang_fils < 0 || node->Rang_fils >= _builder.productCount) return;
  DXSdaiAppInstance* definition = _builder.products[node->Rang_fils].productDefinition;
  DXSdaiAppInstance* rep1 = KOVSdaiRead::Instance(node->RR, "REP_1");
  DXSdaiAppInstance* rep2 = KOVSdaiRead::Instance(node->RR, "REP_2");
  if (!definition || !rep1 || !rep2) return;
  // Built at the first request. The result is not tested because an empty map simply fails the
  // lookup below, which ends in the step one message. While the map stays empty, each call tries
  // to build it again.
  if (_definitionToShape.empty()) InitDefinitionShapeMap();
  auto sdr = _definitionToShape.find(definition->GetId());
  DXSdaiAppInstance* used =
      sdr != _definitionToShape.end() ? KOVSdaiRead::Instance(sdr->second, "USED_REPRESENTATION") : nullptr;
  // REP_2 is tested first, so a relationship that names the same representation on both sides
  // counts as inverted.
  if (used && used == rep2) {
    representationInversion = 1;
    GetStepTrace()->TraPut(4, "Inversion REP_1 <-> REP_2 into RRs\n");
  } else if (used && used == rep1) {
    representationInversion = 0;
  } else {
    GetStepTrace()->TraPut(4, "<E> KOVStepSdaiAssembly::TestInversion step one failed.\n");
    return;
  }
  if (!node->transformationOperator) return;
  DXSdaiAppInstance* item1 = KOVSdaiRead::Instance(node->transformationOperator, "TRANSFORM_ITEM_1");
  DXSdaiAppInstance* item2 = KOVSdaiRead::Instance(node->transformationOperator, "TRANSFORM_ITEM_2");
  DXSdaiAggrInstance* items = KOVSdaiRead::Aggregate(used, "ITEMS");
  if (!items) return;
  bool metItem2 = false;
  // Item 1 wins over item 2 wherever it stands. With ITEMS = (item 2, item 1), the first pass sets
  // itemInversion to 1 and the second sets it back to 0 and returns. Hence the loop does not stop
  // at item 2.
  for (DXSdaiAppInstance* item : KOVSdaiRead::Members(items)) {
    if (item && item == item1) {
      itemInversion = 0;
      return;
    }
    if (item && item == item2) {
      itemInversion = 1;
      metItem2 = true;
    }
  }
  if (!metItem2)
    GetStepTrace()->TraPut(4, "<E> KOVStepSdaiAssembly::TestInversion step two failed.\n");
  else if (itemInversion == 1)
    GetStepTrace()->TraPut(4, "Inversion ITEM_1 <-> ITEM_2 into IDTs\n");
}

// t = Lp·Op − R·(Lc·Oc) with R = Mp·Mc⁻¹: the child-side placement lands on the parent-side one, each origin
// in the unit of its own representation. A singular child-side matrix leaves R = Mp. Both frames are read unscaled
// by the shape import's own placement reader, so that a placement gives the same axes here as on the shape road.
void KOVStepAssemblyPlacements::PlaceFromAxes(DXSdaiAppInstance* parentSide, double parentLength,
                                              DXSdaiAppInstance* childSide, double childLength, KOVStpAsmNode& node,
                                              bool reportSingular, int& singular) {
  singular = 0;
  KOVMathPoint op, oc;
  KOVMath3x3Matrix mp, mc;
  if (!KOVStepAxisPlacement::Read(parentSide, 1.0, 1.0, op, mp) ||
      !KOVStepAxisPlacement::Read(childSide, 1.0, 1.0, oc, mc)) {
    GetStepTrace()->TraPut(3, "<E> KOVStepSdaiAssembly: axis placement without location, identity used for %s\n",
                           node.name.c_str());
    // An unreadable placement still leaves the node with a transformation, and singular stays 0,
    // so callers treat this as done.
    node.transformation = std::make_unique<KOVMathTransformation>();
    return;
  }
  KOVMath3x3Matrix r = mp, inverse;
  if (mc.Inverse(inverse)) {
    r = mp * inverse;
  } else {
    // The rotation keeps the parent-side axes, and the translation below is still computed with
    // them.
    singular = 1;
    if (reportSingular) _builder.ReportMatrixInvalid(node.Rang_fils);
  }
  // Each origin is scaled by its own factor before the subtraction. With R the identity, a parent
  // origin of (10,0,0) at factor 25.4 and a child origin of (1,0,0) at factor 1 give t = (254 - 1,
  // 0, 0) = (253,0,0).
  const KOVMathVector t = op.AsVector() * parentLength - (r * oc.AsVector()) * childLength;
  node.transformation = std::make_unique<KOVMathTransformation>(r, t);
}

// The node must be an element of _builder.nodes itself, since its rank comes from its address; a
// copy would give a meaningless rank.
bool KOVStepAssemblyPlacements::ComputeCDSRPlacement(KOVStpAsmNode& node) {
  int rank = static_cast<int>(&node - _builder.nodes.data());
  // -1 marks an answer TestInversion could not give. An unknown v becomes 0, and an unknown w then
  // follows v, so this order of defaults matters.
  int v = -1, w = -1;
  TestInversion(rank, v, w);
  if (v == -1) v = 0;
  // AssignShapeRepresentations reads this flag to swap REP_1 and REP_2 in the same way.
  if (v == 1) node.repsInverted = 1;
  if (w == -1) w = v;
  DXSdaiAppInstance* item1 = KOVSdaiRead::Instance(node.transformationOperator, "TRANSFORM_ITEM_1");
  DXSdaiAppInstance* item2 = KOVSdaiRead::Instance(node.transformationOperator, "TRANSFORM_ITEM_2");
  // Combined with the choice by v below, w alone picks the items: w = 0 makes item 1 the child's,
  // w = 1 makes item 2 the child's. For v = 1, w = 0: a = item 2, b = item 1, so the parent takes
  // item 2 and the child item 1. v itself decides the representations, and so the units.
  DXSdaiAppInstance* a = (w == v) ? item1 : item2;
  DXSdaiAppInstance* b = (w == v) ? item2 : item1;
  // The two missing items are not equal: without a the occurrence gets the identity and succeeds,
  // without b it fails and its transformation is left as it was.
  if (!a) {
    node.transformation = std::make_unique<KOVMathTransformation>();
    return true;
  }
  if (!b) return false;
  DXSdaiAppInstance* rep1 = KOVSdaiRead::Instance(node.RR, "REP_1");
  DXSdaiAppInstance* rep2 = KOVSdaiRead::Instance(node.RR, "REP_2");
  // With v = 0, A sits in the child's representation REP_1; with v = 1 the roles of the two sides swap.
  DXSdaiAppInstance* parentRep = v == 0 ? rep2 : rep1;
  DXSdaiAppInstance* childRep = v == 0 ? rep1 : rep2;
  DXSdaiAppInstance* parentItem = v == 0 ? b : a;
  DXSdaiAppInstance* childItem = v == 0 ? a : b;
  double parentLength = LengthFactorOf(parentRep);
  // A shared representation is looked up once, which also keeps its unit lines from being traced
  // twice for one occurrence.
  double childLength = childRep == parentRep ? parentLength : LengthFactorOf(childRep);
  int singular = 0;
  PlaceFromAxes(parentItem, parentLength, childItem, childLength, node, true, singular);
  return true;
}

int KOVStepAssemblyPlacements::ComputeMappedItemPlacement(DXSdaiAppInstance* mappedItem,
                                                          DXSdaiAppInstance* parentRepresentation,
                                                          std::unique_ptr<KOVMathTransformation>& out) {
  DXSdaiAppInstance* source = mappedItem ? KOVSdaiRead::Instance(mappedItem, "MAPPING_SOURCE") : nullptr;
  DXSdaiAppInstance* origin = source ? KOVSdaiRead::Instance(source, "MAPPING_ORIGIN") : nullptr;
  DXSdaiAppInstance* target = mappedItem ? KOVSdaiRead::Instance(mappedItem, "MAPPING_TARGET") : nullptr;
  // The origin plays the child side and the target the parent side, so both are needed. The mapped
  // representation may be missing; its factor is then 1.0.
  if (!origin || !target) return 1;
  DXSdaiAppInstance* mapped = KOVSdaiRead::Instance(source, "MAPPED_REPRESENTATION");
  double childLength = LengthFactorOf(mapped);
  // Without a parent representation, both origins use the child's factor.
  double parentLength = (parentRepresentation && parentRepresentation != mapped) ? LengthFactorOf(parentRepresentation)
                                                                                  : childLength;
  // PlaceFromAxes writes into a node, so a temporary one carries the result. It belongs to no
  // product, hence rank -1 and no singular report.
  KOVStpAsmNode scratch;
  scratch.Rang_fils = -1;
  int singular = 0;
  PlaceFromAxes(target, parentLength, origin, childLength, scratch, false, singular);
  // out is replaced for answer 2 as well; it then holds the target's axes as rotation.
  out = std::move(scratch.transformation);
  return singular ? 2 : 0;
}
