// The link's validation properties of products and occurrences: the file's values read into the records, the
// parts' computed values carried up the assembly, both compared and written to the conversion report.
//
// A property that cannot be read is skipped with a warning and the walk goes on, so that one broken property
// never hides the others. The computed values go up in one pass over the builder's order, children before parents:
// an occurrence whose child never completes stays uncompared, and so does everything above it.
#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_map>

#include "DXSdaiAggrInstance.h"
#include "DXSdaiAppInstance.h"
#include "DXSdaiModel.h"
#include "KOVDXGvp.h"
#include "KOVDXStats.h"
#include "KOVMathPoint.h"
#include "KOVReport.h"
#include "KOVSTEPToolsUnit.h"
#include "KOVSettingRepository.h"
#include "KOVStepImportServices.h"
#include "KOVStepOptions.h"
#include "KOVStepReadGeometry.h"
#include "KOVStepSdaiAssembly.h"
#include "KOVStepSdaiLink.h"
#include "KOVStepSdaiReaders.h"
#include "KOVStepTools.h"
#include "KOVStpAsmNode.h"
#include "KOVStpAsmProd.h"
#include "KOVTrace.h"

namespace {

// A null instance is traced as an empty label, so callers can pass whatever they hold. The string
// from GetLabel is a temporary that lives to the end of the call expression, which is long enough
// for the %s that reads it.
void Skip(const char* why, const DXSdaiAppInstance* instance) {
  GetStepTrace()->TraPut(2, "<W> KOVStepSdaiLink: %s %s skipped\n", why, instance ? instance->GetLabel().c_str() : "");
}

// Without step options the mode is 0. The readers and the checks in this file treat anything below
// 2 as no comparison with the file's geometric values.
int CheckMode() {
  int mode = 0;
  if (KOVStepOptions* options = KOVStepTools::GetStepOptions()) options->GetGVPCheckMode(mode);
  return mode;
}

// The child placed by an occurrence; a missing placement counts as the identity.
KOVMathPoint Placed(const KOVStpAsmNode& node, const double p[3]) {
  const KOVMathPoint point(p);
  return node.transformation ? node.transformation->Apply(point) : point;
}

// Callers may pass the same array as source and result, as Carry does: Placed returns its point by
// value, so the old coordinates are read before the new ones are written.
void Coordinates(const KOVMathPoint& p, double out[3]) { p.GetCoord(out); }

// The box is two opposite corners in a row, x, y, z of the first in 0 to 2 and of the second in 3
// to 5. Only the distance between them counts here, not which one is the lower.
double Diagonal(const double box[6]) {
  return KOVMathPoint(box).DistanceTo(KOVMathPoint(box + 3));
}

// A count: an integer, or a real truncated toward zero where AP242 files write counts as reals.
std::optional<int> Count(const DXSdaiPrimitiveH& raw) {
  const DXSdaiPrimitiveH value = raw.CrossPrimitive();
  int integer = 0;
  double real = 0.0;
  // Outside AP242 an integer wins at once. With AP242 the real is tried first and the integer read
  // at the end is the fallback.
  if (!KOVStepTools::IsAP242Requested() && value.GetInteger(integer)) return integer;
  // The range test comes before the cast because converting a double that does not fit an int is
  // undefined. So 3.7 gives 3 and -3.7 gives -3, while 3e9, an infinity or a NaN falls through to
  // the integer reading.
  if (value.GetReal(real) && std::isfinite(real) && std::fabs(real) < 2147483647.0)
    return static_cast<int>(std::trunc(real));
  if (value.GetInteger(integer)) return integer;
  return std::nullopt;
}

// The records by the instances they stand for, the lowest rank first: a property finds its product or occurrence
// in one look-up, not a scan of every record.
struct RecordIndex {
  std::unordered_map<const DXSdaiAppInstance*, int> products;        // by any of their product definitions
  std::unordered_map<const DXSdaiAppInstance*, int> ownDefinitions;  // by their own product definition
  std::unordered_map<const DXSdaiAppInstance*, int> occurrences;     // by their NAUO

  // The maps hold ranks taken once, at construction. An index is therefore good for one reading
  // pass and must be built again if products or occurrences are added or renumbered.
  explicit RecordIndex(KOVStepSdaiLink& link) {
    for (int rank = 0; rank < link.GetProdSize(); ++rank) {
      const KOVStpAsmProd* product = link.GetProd(rank);
      if (!product) continue;
      if (product->productDefinition) {
        // emplace leaves an existing key alone, and the ranks are visited upwards, so a definition
        // shared by two products stays with the first. The same rule holds for the merged
        // definitions and the occurrences.
        products.emplace(product->productDefinition, rank);
        ownDefinitions.emplace(product->productDefinition, rank);
      }
      for (const DXSdaiAppInstance* merged : product->productDefinitions) products.emplace(merged, rank);
    }
    for (int i = 0; i < link.GetNodeSize(); ++i)
      if (const KOVStpAsmNode* node = link.GetNode(i); node && node->NAUO) occurrences.emplace(node->NAUO, i);
  }
  // Null and unknown instances both answer -1. The callers hand that straight to GetProd or
  // GetNode and test the pointer they get back.
  static int Find(const std::unordered_map<const DXSdaiAppInstance*, int>& map, const DXSdaiAppInstance* instance) {
    const auto found = instance ? map.find(instance) : map.end();
    return found == map.end() ? -1 : found->second;
  }
};

// The child's computed values, placed by the occurrence, added to the parent's.
void Carry(KOVStpAsmNode& node, const KOVStpAsmProd& child, KOVStpAsmProd& parent) {
  // The occurrence is settled before the values are looked at. A child without computed values
  // adds nothing to the sums, but it must still lower the parent's count, or the parent would
  // never complete and everything above it would stay uncompared.
  node.computedGvpDone = 1;
  --parent.pendingInstances;
  if (!child.computedGvp.IsInitialized()) return;
  node.computedGvp = child.computedGvp;
  double c[3];
  // One routine moves the three kinds of centroid, told apart by their getter and setter. Only
  // points depend on the placement; the volume, areas and length copied from the child stay as
  // they are.
  auto place = [&](bool has, void (KOVDXGvp::*get)(double[3]) const, void (KOVDXGvp::*set)(const double[3])) {
    if (!has) return;
    (node.computedGvp.*get)(c);
    Coordinates(Placed(node, c), c);
    (node.computedGvp.*set)(c);
  };
  place(node.computedGvp.HasCentroid(), &KOVDXGvp::GetCentroid, &KOVDXGvp::SetCentroid);
  place(node.computedGvp.HasShellCentroid(), &KOVDXGvp::GetShellCentroid, &KOVDXGvp::SetShellCentroid);
  place(node.computedGvp.HasWireCentroid(), &KOVDXGvp::GetWireCentroid, &KOVDXGvp::SetWireCentroid);
  // The addition has to follow the placing, since the parent needs the child's centroids in its
  // own coordinates.
  parent.computedGvp += node.computedGvp;
}

// One pass over the products, children before parents. A product is complete when no occurrence of it waits; it
// completes at the moment (round, occurrence rank) of its last occurrence carried, round 0 for one that waits for
// none. The rounds are those of a sweep over the occurrences in rank order repeated until nothing moves: an
// occurrence is carried in the round its child completed when it comes after the child's last one, else in the
// next. Each parent adds its occurrences in that order, so that its sums are those of the sweeps to the last bit.
// A child not complete when its parent comes (a count set before, a cycle) never completes.
void CarryUp(KOVStepSdaiLink& link, const std::vector<int>& order) {
  struct Moment {
    int round = -1;  // -1 never complete
    int rank = -1;
    // Rounds are compared first and occurrence ranks only within a round, which makes the sort
    // below follow the order of the sweeps.
    bool operator<(const Moment& other) const { return round != other.round ? round < other.round : rank < other.rank; }
  };
  std::vector<Moment> completed(std::max(link.GetProdSize(), 0));
  std::vector<Moment> carried;
  for (const int rank : order) {
    KOVStpAsmProd* parent = link.GetProd(rank);
    if (!parent) continue;
    carried.clear();
    for (const int occurrence : parent->children) {
      const KOVStpAsmNode* node = link.GetNode(occurrence);
      // Left out are occurrences already carried, those whose recorded parent is another product,
      // and those without a child record. The last test also comes before the child's rank is used
      // as an index into completed.
      if (!node || node->computedGvpDone || node->Rang_pere != rank || !link.GetProd(node->Rang_fils)) continue;
      const Moment child = completed[node->Rang_fils];
      if (child.round < 0) continue;
      // Example: a child completed in round 1 by occurrence 7 is carried in round 1 by occurrence
      // 9, but in round 2 by occurrence 3, which that sweep had already passed. Round 0 needs its
      // own case: its rank of -1 lies below every occurrence, so the general rule would answer 0
      // instead of 1.
      carried.push_back({child.round == 0 ? 1 : (child.rank < occurrence ? child.round : child.round + 1), occurrence});
    }
    // Floating-point addition depends on the order of its terms, so sorting by anything else could
    // change the last digits of the parent's sums.
    std::sort(carried.begin(), carried.end());
    for (const Moment& moment : carried) {
      KOVStpAsmNode& node = *link.GetNode(moment.rank);
      Carry(node, *link.GetProd(node.Rang_fils), *parent);
    }
    // The count reaches zero only if each occurrence counted beforehand was carried. A product
    // with no occurrences gets round 0 and is ready for its parents at once; otherwise its moment
    // is that of the last occurrence added.
    if (parent->pendingInstances == 0) completed[rank] = carried.empty() ? Moment{0, -1} : carried.back();
  }
}

}  // namespace

// Answers 0 when there is nothing to do: no options, a check mode below 2, or no model. Answers 1
// once the walk has run, even if it skipped properties. The values land in fileGvp of the products
// and occurrences, where ComputeAndCheckGvpAssembly later picks them up.
int KOVStepSdaiLink::InitializeGvpProd() {
  KOVStepOptions* options = KOVStepTools::GetStepOptions();
  if (!options || CheckMode() < 2 || !_model) return 0;
  const RecordIndex index(*this);
  for (DXSdaiAppInstance* pdr : KOVSdaiRead::Extent(_model, "PROPERTY_DEFINITION_REPRESENTATION")) {
    DXSdaiAppInstance* property = KOVSdaiRead::Instance(pdr, "DEFINITION");
    if (!property) {
      Skip("property without definition", pdr);
      continue;
    }
    const KOVUnicodeString name = KOVSdaiRead::Text(property, "NAME");
    if (name != KOVUnicodeString("geometric validation property") &&
        name != KOVUnicodeString("geometric_validation_property"))
      continue;
    DXSdaiAppInstance* shape = KOVSdaiRead::Instance(property, "DEFINITION");
    if (!shape) {
      Skip("geometric validation property defined on nothing", pdr);
      continue;
    }
    // Geometric properties may also be attached to other things than a product shape. Those are
    // passed over without a warning, unlike a shape whose product or occurrence has no record.
    if (!shape->IsKindOf("PRODUCT_DEFINITION_SHAPE")) continue;
    DXSdaiAppInstance* definition = KOVSdaiRead::Instance(shape, "DEFINITION");
    KOVDXGvp* target = nullptr;
    int* targetRead = nullptr;
    bool occurrence = false;
    if (definition && definition->IsKindOf("PRODUCT_DEFINITION")) {
      // The wider map is used here, so a property written on any of the merged definitions reaches
      // the same product record.
      if (KOVStpAsmProd* product = GetProd(RecordIndex::Find(index.products, definition))) {
        target = &product->fileGvp;
        targetRead = &product->fileGvpRead;
      }
    } else if (definition && definition->IsKindOf("NEXT_ASSEMBLY_USAGE_OCCURRENCE")) {
      if (KOVStpAsmNode* node = GetNode(RecordIndex::Find(index.occurrences, definition))) {
        target = &node->fileGvp;
        targetRead = &node->fileGvpRead;
        occurrence = true;
      }
    }
    if (!target) {
      Skip("geometric validation property of no recorded product or occurrence", pdr);
      continue;
    }
    DXSdaiAppInstance* representation = KOVSdaiRead::Instance(pdr, "USED_REPRESENTATION");
    DXSdaiAggrInstance* items = representation ? KOVSdaiRead::Aggregate(representation, "ITEMS") : nullptr;
    if (!items) {
      Skip("geometric validation property without items", pdr);
      continue;
    }
    double angle = 1.0, length = 1.0;
    // An unknown unit rules out the points only, as their coordinates take their scale from the
    // context. Measures bring their own unit and are still read.
    const bool unitKnown =
        KOVStepGetUnitOfContext(KOVSdaiRead::Instance(representation, "CONTEXT_OF_ITEMS"), angle, length);
    // The corner is remembered within one representation, so two corner points spread over two
    // properties do not make a box.
    bool haveCorner = false;
    double corner[3] = {0, 0, 0};
    for (DXSdaiAppInstance* item : KOVSdaiRead::Members(items)) {
      if (!item) {
        Skip("missing item of", pdr);
        continue;
      }
      const KOVUnicodeString itemName = KOVSdaiRead::Text(item, "NAME");
      if (item->IsKindOf("CARTESIAN_POINT")) {
        double p[3] = {0, 0, 0};
        if (!unitKnown || !KOVStepReadCartesianPoint(item, p, angle, length)) {
          Skip(unitKnown ? "unreadable point" : "point without a length unit", item);
          continue;
        }
        if (itemName == KOVUnicodeString("centre point") || itemName == KOVUnicodeString("centroid")) {
          target->SetCentroid(p);
          // An occurrence gets a volume, shell area or length of 1 beside its point. The size
          // means nothing in itself; the check of occurrences asks for a value above 0 to know
          // which of the three centroids the file gave.
          if (occurrence) target->SetVolume(1.0);
        } else if (itemName == KOVUnicodeString("surface centre point")) {
          target->SetShellCentroid(p);
          if (occurrence) target->SetShellArea(1.0);
        } else if (itemName == KOVUnicodeString("curve centre point")) {
          target->SetWireCentroid(p);
          if (occurrence) target->SetLength(1.0);
        } else if (itemName == KOVUnicodeString("bounding box corner point") && !occurrence) {
          if (haveCorner) {
            double box[6];
            for (int i = 0; i < 3; ++i) {
              // The two corners may come in any order and along any diagonal: (10, 0, 5) and (0,
              // 20, 1) give the box (0, 0, 1) to (10, 20, 5).
              box[i] = std::min(corner[i], p[i]);
              box[i + 3] = std::max(corner[i], p[i]);
            }
            target->SetBoundingBox(box);
          } else {
            std::copy(p, p + 3, corner);
            haveCorner = true;
          }
        }
        *targetRead = 1;
      } else if (item->IsKindOf("MEASURE_REPRESENTATION_ITEM")) {
        double value = 0.0;
        KOVUnicodeString kind;
        // Sizes are asked for with the MILLI prefix. The kind that comes back, not the item's
        // name, then decides where the value goes; the name only separates the independent surface
        // area from the ordinary area.
        if (KOVSTEPToolsUnit::ReadSdaiMeasureWithUnit(item, "MILLI", value, kind) != S_OK || !std::isfinite(value)) {
          Skip("measure without readable value or unit", item);
          continue;
        }
        if (kind == KOVUnicodeString("area")) {
          if (itemName == KOVUnicodeString("independent surface area measure")) target->SetShellArea(value);
          else target->SetArea(value);
        } else if (kind == KOVUnicodeString("volume")) {
          target->SetVolume(value);
        } else if (kind == KOVUnicodeString("length")) {
          target->SetLength(value);
        }
      }
    }
  }
  return 1;
}

int KOVStepSdaiLink::InitializeAvpProd() {
  if (!_model) return 0;
  const RecordIndex index(*this);
  for (DXSdaiAppInstance* pdr : KOVSdaiRead::Extent(_model, "PROPERTY_DEFINITION_REPRESENTATION")) {
    DXSdaiAppInstance* property = KOVSdaiRead::Instance(pdr, "DEFINITION");
    if (!property) {
      Skip("property without definition", pdr);
      continue;
    }
    if (KOVSdaiRead::Text(property, "NAME") != KOVUnicodeString("assembly validation property")) continue;
    DXSdaiAppInstance* definition = KOVSdaiRead::Instance(property, "DEFINITION");
    // The property may point at the product definition directly or through its shape; both paths
    // end at the same definition.
    if (definition && definition->IsKindOf("PRODUCT_DEFINITION_SHAPE"))
      definition = KOVSdaiRead::Instance(definition, "DEFINITION");
    if (!definition) {
      Skip("assembly validation property defined on nothing", pdr);
      continue;
    }
    // Only a product's own definition counts here, not the merged ones that the geometric
    // properties accept. A definition without such a product is passed over silently.
    KOVStpAsmProd* target = GetProd(RecordIndex::Find(index.ownDefinitions, definition));
    if (!target) continue;
    DXSdaiAppInstance* representation = KOVSdaiRead::Instance(pdr, "USED_REPRESENTATION");
    DXSdaiAggrInstance* items = representation ? KOVSdaiRead::Aggregate(representation, "ITEMS") : nullptr;
    // SDAI aggregates count from 1, so member 1 is the first. Exactly one item is required,
    // because a representation holds either the centroid or the child count.
    DXSdaiAppInstance* item = items && items->GetMemberCount() == 1 ? items->GetInstanceMember(1) : nullptr;
    if (!item) {
      Skip("assembly validation property without its single item", pdr);
      continue;
    }
    if (item->IsKindOf("CARTESIAN_POINT")) {
      double angle = 1.0, length = 1.0;
      if (DXSdaiAppInstance* context = KOVSdaiRead::Instance(representation, "CONTEXT_OF_ITEMS")) {
        KOVStepGetUnitOfContext(context, angle, length);
        // The representation is kept so that ComputeAndCheckAvp can build its reference point in
        // the same length unit. Without a context the factors stay 1 and nothing is kept, and the
        // check uses 1 as well.
        target->avpRepresentation = representation;
      }
      double p[3] = {0, 0, 0};
      if (!KOVStepReadCartesianPoint(item, p, angle, length)) {
        Skip("unreadable point", item);
        continue;
      }
      target->fileGvp.SetCentroid(p);
      target->fileGvpRead = 1;
    } else if (item->IsKindOf("VALUE_REPRESENTATION_ITEM") || item->IsKindOf("INTEGER_REPRESENTATION_ITEM")) {
      const bool value = item->IsKindOf("VALUE_REPRESENTATION_ITEM");
      const std::optional<int> count = Count(item->GetAttribute(value ? "VALUE_COMPONENT" : "THE_VALUE"));
      if (!count) {
        Skip("unreadable child count", item);
        continue;
      }
      // A count of 0 leaves the product looking as if the file had given none, and
      // ComputeAndCheckAvp does not compare it.
      target->avpChildCount = *count;
    }
  }
  return 1;
}

// Nothing compared answers -1, as the geometric check does: no check is no agreement.
int KOVStepSdaiLink::ComputeAndCheckAvp() {
  int result = 1;
  bool compared = false;
  for (int rank = 0; rank < GetProdSize(); ++rank) {
    KOVStpAsmProd* product = GetProd(rank);
    if (!product) continue;
    // pendingInstances serves as the occurrence counter below and has to start from zero. The
    // counts are left in place afterwards, so a second call on an assembly with occurrences ends
    // here with -1, as does a call after counts that were never used up.
    if (product->pendingInstances != 0) return -1;
    if (product->isAPart != 0 && product->computedGvpStatus == 0) result = 0, compared = true;
  }
  for (int i = 0; i < GetNodeSize(); ++i) {
    KOVStpAsmNode* node = GetNode(i);
    KOVStpAsmProd* parent = node ? GetProd(node->Rang_pere) : nullptr;
    if (!parent) continue;
    ++parent->pendingInstances;
    double angle = 1.0, length = 1.0;
    if (parent->avpRepresentation)
      KOVStepGetUnitOfContext(KOVSdaiRead::Instance(parent->avpRepresentation, "CONTEXT_OF_ITEMS"), angle, length);
    // Each occurrence is represented by one reference point, (10, 10, 10) in the file's length
    // unit, moved by its placement. With a length factor of 25.4 that is (254, 254, 254) before
    // placing. The volume of 1 gives all occurrences the same size whatever their children are.
    const double p[3] = {10 * length, 10 * length, 10 * length};
    double placed[3];
    Coordinates(Placed(*node, p), placed);
    KOVDXGvp child;
    child.SetCentroid(placed);
    child.SetVolume(1.0);
    parent->computedGvp += child;
  }
  KOVReport* report = StaticReport();
  for (int rank = 0; rank < GetProdSize(); ++rank) {
    KOVStpAsmProd* product = GetProd(rank);
    if (!product || product->avpChildCount == 0) continue;
    double scale = 1.0;
    if (KOVSettingRepository* settings = KOVSettingRepository::GetRepository("GeometricModeler"))
      settings->ReadSetting("GeometricScale", scale);
    // The tolerance follows the modeler's scale: 0.0001 at scale 1, 0.1 at scale 1000. It is
    // compared squared with the squared distance, which saves the square root.
    const double tolerance = scale * 0.0001;
    double computed[3], file[3];
    product->computedGvp.GetCentroid(computed);
    product->fileGvp.GetCentroid(file);
    double squared = 0.0;
    for (int i = 0; i < 3; ++i) squared += (computed[i] - file[i]) * (computed[i] - file[i]);
    // Both must hold: the number of occurrences matches the file's count exactly, and the
    // centroids lie within the tolerance. One disagreement makes the product of all agreements 0
    // for good.
    const int agreement = product->pendingInstances == product->avpChildCount && squared <= tolerance * tolerance;
    if (report)
      report->PutMsgCheckProperties(agreement, product->name, product->pendingInstances, product->avpChildCount,
                                    computed, file);
    result *= agreement;
    compared = true;
  }
  return compared ? result : -1;
}

int KOVStepSdaiLink::ComputeAndCheckGvpAssembly() {
  KOVStepOptions* options = KOVStepTools::GetStepOptions();
  if (options && options->AssemblyPropertiesRequested()) return ComputeAndCheckAvp();
  // The result starts at -1 for nothing compared, rises to 1 at the first agreement and drops to 0
  // at any disagreement. From 0 it never rises again, which is why each place that sets 1 first
  // tests for -1.
  int result = -1;
  const int nodes = GetNodeSize();
  for (int i = 0; i < nodes; ++i)
    if (KOVStpAsmNode* node = GetNode(i); node && GetProd(node->Rang_pere)) ++GetProd(node->Rang_pere)->pendingInstances;

  // CarryUp relies on the counts just made, one for each occurrence of a parent. Without an
  // assembly nothing is carried, and only products that already have computed values are looked at
  // below.
  if (_assembly) CarryUp(*this, _assembly->ChildrenFirstOrder());
  const int level = CheckMode();
  KOVReport* report = StaticReport();

  for (int rank = 0; rank < GetProdSize(); ++rank) {
    KOVStpAsmProd* product = GetProd(rank);
    if (!product || !product->computedGvp.IsInitialized()) continue;
    if (product->isAPart != 0) {
      if (product->computedGvpStatus == 1 && result == -1) result = 1;
      if (product->computedGvpStatus == 0) result = 0;
    }
    double computedBox[6];
    const bool hasComputedBox = product->computedGvp.GetBoundingBox(computedBox);
    if (level >= 2 && report)
      report->PutMsgGeometricProperties(product->name, product->computedGvp, static_cast<int>(product->formationNumber),
                                        product->isAPart != 0 && hasComputedBox ? computedBox : nullptr);
    // Below level 2 a part still contributes its own computed status to the result, but the
    // comparison with the file needs the level, the values read and a report to write to.
    if (!product->fileGvpRead || level < 2 || !report) continue;
    report->PutMsgGeometricProperties(0, product->fileGvp);
    KOVDXGvp d;
    double e[6] = {0, 0, 0, 0, 0, 0};
    int agreement = product->computedGvp.Equivalent(product->fileGvp, 0.0, d, e);
    // A percentage of -1 stands for no box compared. That is the case for assemblies, for a box
    // missing on either side, and for a computed diagonal of 0, which could not be divided by.
    double percent = -1.0;
    double fileBox[6];
    if (product->isAPart != 0 && hasComputedBox && product->fileGvp.GetBoundingBox(fileBox) &&
        Diagonal(computedBox) != 0.0) {
      // The deviation is relative to the computed box. Diagonals of 200 computed and 201 in the
      // file differ by 0.5 percent, above the default limit of 0.1, and this alone turns an
      // agreement into a disagreement.
      percent = std::fabs((Diagonal(fileBox) - Diagonal(computedBox)) * 100.0 / Diagonal(computedBox));
      double tolerances[4] = {0.1, 0, 0, 0};
      if (options) options->GetGVPTolerances(tolerances);
      if (percent > tolerances[0]) agreement = 0;
    }
    if (agreement == 0) result = 0;
    else if (result == -1) result = 1;
    report->PutMsgCheckProperties(agreement, e[0], e[4], e[1], d.GetArea(), d.GetShellArea(), d.GetVolume(),
                                  d.GetLength(), e[2], e[5], e[3], percent, -1.0);
    // Slots 0, 5 and 6 are shared with the check of occurrences below, which uses them for the
    // centroid, the shell centroid and the wire centroid.
    KOVDXGvp::SetLastMaxError(0, product->name, e[0]);
    KOVDXGvp::SetLastMaxError(5, product->name, e[4]);
    KOVDXGvp::SetLastMaxError(6, product->name, e[1]);
    KOVDXGvp::SetLastMaxError(1, product->name, d.GetVolume());
    KOVDXGvp::SetLastMaxError(2, product->name, d.GetArea());
    KOVDXGvp::SetLastMaxError(4, product->name, d.GetLength());
    KOVDXGvp::SetLastMaxError(7, product->name, d.GetShellArea());
  }

  if (KOVStpAsmProd* root = GetProd(GetRootRank()))
    if (KOVDXStats* stats = KOVDXStats::KOVDXStatsCurrent()) {
      double c[3];
      root->computedGvp.GetCentroid(c);
      const double far[3] = {-100000, -100000, -100000};
      stats->UpdateGeometricProperties(root->computedGvp.GetVolume(), root->computedGvp.GetArea(),
                                       root->computedGvp.GetLength(), c, far);
    }

  if (level < 2) return result;
  const bool independent = KOVDXGvp::GVPforIndependentSurfaceUsed();
  for (int i = 0; i < nodes; ++i) {
    KOVStpAsmNode* node = GetNode(i);
    if (!node || !node->computedGvpDone || !node->computedGvp.IsInitialized() || !node->fileGvpRead) continue;
    KOVStpAsmProd* child = GetProd(node->Rang_fils);
    KOVStpAsmProd* parent = GetProd(node->Rang_pere);
    if (!child || !parent) continue;
    const KOVDXGvp& reference = child->fileGvp;
    const KOVDXGvp& file = node->fileGvp;
    const KOVDXGvp& computed = node->computedGvp;
    const KOVUnicodeString label(parent->name.str() + "." + node->name.str());
    double computedPoint[3], filePoint[3];
    int code;
    const bool refVolume = reference.HasVolume() && reference.GetVolume() > 0;
    const bool refArea = reference.HasArea() && reference.GetArea() > 0;
    const bool refShell = reference.HasShellArea() && reference.GetShellArea() > 0;
    const bool refLength = reference.HasLength() && reference.GetLength() > 0;
    // Volume goes first, then area, then length. A child with only an area of 50 is compared by
    // its ordinary centroid, or by its shell centroid when independent surfaces are in use.
    if (refVolume || (refArea && !independent)) {
      computed.GetCentroid(computedPoint);
      file.GetCentroid(filePoint);
      code = 0;
    } else if (independent && (refShell || refArea)) {
      computed.GetShellCentroid(computedPoint);
      // The shell centroid is taken if the file gave the occurrence a surface centre point, which
      // set its shell area to 1. Otherwise its ordinary centroid is compared; curves are handled
      // the same way below.
      if (file.HasShellArea() && file.GetShellArea() > 0) file.GetShellCentroid(filePoint);
      else file.GetCentroid(filePoint);
      code = 5;
    } else if (refLength) {
      computed.GetWireCentroid(computedPoint);
      if (file.HasLength() && file.GetLength() > 0) file.GetWireCentroid(filePoint);
      else file.GetCentroid(filePoint);
      code = 6;
    } else if (file.HasVolume() && file.GetVolume() > 0) {
      computed.GetCentroid(computedPoint);
      file.GetCentroid(filePoint);
      code = 0;
    } else {
      // Neither the child nor the occurrence says what to compare, so the occurrence leaves the
      // result untouched.
      continue;
    }
    double error = 0.0;
    const int agreement = computed.Equivalent(file, filePoint, computedPoint, error);
    KOVDXGvp::SetLastMaxError(code, node->name, error);
    if (report) report->PutMsgCheckProperties(agreement, error, label, computedPoint, filePoint);
    if (agreement == 0) result = 0;
    else if (result == -1) result = 1;
  }
  return result;
}
