// Animations along kinematic paths: items, their occurrence paths, their timed placements and the common time step.
#include "KOVStepXMLAnimation.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>

#include "KOVMath3x3Matrix.h"
#include "KOVStepXMLKinematicTexts.h"
#include "KOVStepXMLUniqueNodeId.h"

namespace {
using Texts = KOVStepXMLKinematicTexts;

// Decimals tried before two values count as having no common decimal step.
constexpr int kMaximumDecimals = 9;
// A scaled value this near to a whole number is that number: written decimals seldom scale exactly.
constexpr double kWholeTolerance = 1e-6;
// Whole doubles up to 2^53 are exact, so their rounding to 64-bit integers loses nothing.
constexpr double kLargestExactWhole = 9007199254740992.0;

// The negated comparison also refuses NaN, and it stands before the cast because converting a
// value out of range is undefined. The value must not be negative, which CommonStep ensures by
// taking absolute values.
bool Whole(double scaled, std::uint64_t& whole) {
  if (!(scaled <= kLargestExactWhole)) return false;
  const double rounded = std::round(scaled);
  if (std::fabs(scaled - rounded) > kWholeTolerance) return false;
  whole = static_cast<std::uint64_t>(rounded);
  return true;
}

// A text that does not read as three numbers gives the zero vector, even if some numbers were
// already filled in.
KOVMathVector Vector(const KOVUnicodeString& text) {
  double xyz[3] = {0, 0, 0};
  if (!Texts::ReadThree(text, xyz)) return KOVMathVector(0, 0, 0);
  return KOVMathVector(xyz);
}
}  // namespace

// Finds the largest step that fits both values: they are scaled by ten until both are whole, then
// their greatest common divisor is scaled back. For 0.75 and 0.5 the scale reaches 100, 75 and 50
// share 25, and the step is 0.25. A zero or non-finite value counts as absent and the other is
// returned. Without a common decimal step the smaller value is the answer.
double KOVStepXMLAnimation::CommonStep(double a, double b) {
  a = std::isfinite(a) ? std::fabs(a) : 0.0;
  b = std::isfinite(b) ? std::fabs(b) : 0.0;
  if (a == 0.0) return b;
  if (b == 0.0) return a;
  double scale = 1.0;
  for (int decimals = 0; decimals <= kMaximumDecimals; ++decimals, scale *= 10.0) {
    std::uint64_t x = 0, y = 0;
    if (!Whole(a * scale, x) || !Whole(b * scale, y)) continue;
    // A value such as 0.0000001 rounds to 0 at scale 1, and a divisor taken with 0 would just be
    // the other value. The smaller value is returned instead.
    if (x == 0 || y == 0) break;
    return static_cast<double>(std::gcd(x, y)) / scale;
  }
  return std::min(a, b);
}

// Non-finite times become 0, so the comparisons and differences made with them stay meaningful.
double KOVStepXMLAnimation::Time(const KOVUnicodeString& text) {
  const double t = Texts::StringToDouble(text);
  return std::isfinite(t) ? t : 0.0;
}

// The list is read from the node on each call and not cached, so indexes and handles refer to the
// tree as it is now.
std::vector<KOVStepXMLNode*> KOVStepXMLAnimation::Items() const {
  std::vector<KOVStepXMLNode*> items;
  if (!_node) return items;
  if (KOVStepXMLNode* list = _node->GetFirstChild("Items")) list->GetChildren("RepresentationItem", items);
  return items;
}

// The handle is compared with the current items and not dereferenced before it is found, so a
// foreign pointer gives null.
KOVStepXMLNode* KOVStepXMLAnimation::ItemOf(void* item) const {
  if (!item) return nullptr;
  const std::vector<KOVStepXMLNode*> items = Items();
  auto it = std::find(items.begin(), items.end(), static_cast<KOVStepXMLNode*>(item));
  return it == items.end() ? nullptr : *it;
}

std::vector<KOVStepXMLNode*> KOVStepXMLAnimation::Segments(const KOVStepXMLNode* item) {
  std::vector<KOVStepXMLNode*> segments;
  if (KOVStepXMLNode* list = item ? item->GetFirstChild("Segments") : nullptr)
    list->GetChildren("PathSegment", segments);
  return segments;
}

HRESULT KOVStepXMLAnimation::GetItemPaths(KOVListValKOVUnicodeString& paths) {
  for (KOVStepXMLNode* item : Items()) {
    KOVListValKOVUnicodeString path;
    GetItemPath(item, path);
    paths.Append(path);
  }
  return S_OK;
}

HRESULT KOVStepXMLAnimation::GetAnimationIdentifier(KOVUnicodeString& identifier) {
  if (!_node) return E_FAIL;
  identifier = _node->GetIdentifier();
  return S_OK;
}

HRESULT KOVStepXMLAnimation::GetTimeRange(double& start, double& end, double& step) {
  // Without items these values come back with S_OK, start then lying above end.
  start = 1.0e9;
  end = 0.0;
  step = 1.0e9;
  const std::vector<KOVStepXMLNode*> items = Items();
  for (KOVStepXMLNode* item : items) {
    const double ts = Time(item->GetAttribute("TStart"));
    if (ts < start) start = ts;
    const std::vector<KOVStepXMLNode*> segments = Segments(item);
    if (segments.empty()) continue;
    // The end of an item is taken from its last segment, so the segments are expected in time
    // order.
    const double te = Time(segments.back()->GetAttribute("TEnd"));
    if (te > end) end = te;
  }
  // A second pass is needed because offsets count from the earliest start. Items running 1 to 2
  // and 3 to 5.5 give offsets 0, 1, 2 and 4.5, hence a step of 0.5. The first offset replaces the
  // starting 1.0e9, which would otherwise enter the divisor.
  bool first = true;
  for (KOVStepXMLNode* item : items) {
    const double offset = Time(item->GetAttribute("TStart")) - start;
    step = first ? offset : CommonStep(step, offset);
    first = false;
    for (KOVStepXMLNode* segment : Segments(item)) step = CommonStep(step, Time(segment->GetAttribute("TEnd")) - start);
  }
  return S_OK;
}

HRESULT KOVStepXMLAnimation::GetNbItems(int& count) {
  count = static_cast<int>(Items().size());
  return S_OK;
}

HRESULT KOVStepXMLAnimation::GetItem(int index, void*& item) {
  const std::vector<KOVStepXMLNode*> items = Items();
  // Indexes count from 1, so the last valid one equals the number of items.
  if (index < 1 || static_cast<size_t>(index) > items.size()) return E_FAIL;
  item = items[static_cast<size_t>(index - 1)];
  return S_OK;
}

// Without a "subStructure" the path is the id of the one related occurrence. Otherwise the walk
// climbs through "UpperUsage" and puts each id at place 1, so levels o3, then o2, below a single
// occurrence s come out as s, o2, o3. The list is not cleared first, so callers should pass an
// empty one, and after a failure it may hold part of a path.
HRESULT KOVStepXMLAnimation::GetItemPath(void* handle, KOVListValKOVUnicodeString& path) {
  KOVStepXMLNode* item = ItemOf(handle);
  if (!item) return E_FAIL;
  KOVStepXMLNode* association = item->GetFirstChild("ProductStructureKinematicPathAssociation");
  if (!association) return E_FAIL;
  KOVStepXMLNode* level = association->GetFirstChild("subStructure");
  if (!level) {
    KOVStepXMLNode* relationship = Texts::ChildThroughContainer(association, "ViewOccurrenceRelationship");
    if (!relationship) return E_FAIL;
    if (KOVStepXMLNode* related = relationship->GetFirstChild("Related")) path.Append(GetUniqueNodeId(related));
    return S_OK;
  }
  std::vector<const KOVStepXMLNode*> visited;
  while (true) {
    // A usage chain that comes back to a level already read would never end.
    if (std::find(visited.begin(), visited.end(), level) != visited.end()) return E_FAIL;
    visited.push_back(level);
    KOVStepXMLNode* occurrence = Texts::ChildThroughContainer(level, "Occurrence");
    // A level without an occurrence still takes a place, so the number of entries follows the
    // number of levels.
    path.InsertAt(1, occurrence ? GetUniqueNodeId(occurrence) : KOVUnicodeString());
    KOVStepXMLNode* upper = level->GetFirstChild("UpperUsage");
    if (!upper) return E_FAIL;
    if (upper->GetType() == KOVUnicodeString("SingleOccurrence")) {
      path.InsertAt(1, GetUniqueNodeId(upper));
      return S_OK;
    }
    level = upper;
  }
}

HRESULT KOVStepXMLAnimation::GetNbPositions(void* handle, int& count) {
  count = 0;
  KOVStepXMLNode* item = ItemOf(handle);
  if (!item) return E_FAIL;
  // The start placement counts as a position of its own: three segments give four.
  count = static_cast<int>(Segments(item).size()) + 1;
  return S_OK;
}

HRESULT KOVStepXMLAnimation::GetPosition(void* handle, int k, double& time, double rotation[9], double position[3]) {
  KOVStepXMLNode* item = ItemOf(handle);
  if (!item || !rotation || !position) return E_FAIL;
  KOVStepXMLNode* placement = nullptr;
  if (k == 1) {
    time = Time(item->GetAttribute("TStart"));
    placement = item->GetFirstChild("PlacementStart");
  } else {
    const std::vector<KOVStepXMLNode*> segments = Segments(item);
    // Position 1 is the start, and position k is the end of segment k - 2 counted from zero. With
    // three segments, k = 4 reads the last one and k = 5 fails.
    if (k < 1 || static_cast<size_t>(k - 1) > segments.size()) return E_FAIL;
    KOVStepXMLNode* segment = segments[static_cast<size_t>(k - 2)];
    time = Time(segment->GetAttribute("TEnd"));
    placement = segment->GetFirstChild("PlacementEnd");
  }
  const KOVUnicodeString none;
  const KOVMathVector axis = Vector(placement ? placement->GetAttribute("Axis") : none);
  const KOVMathVector ref = Vector(placement ? placement->GetAttribute("RefDirection") : none);
  const KOVMathVector origin = Vector(placement ? placement->GetAttribute("Position") : none);
  // The third vector is derived, not read: axis (0, 0, 1) with reference (1, 0, 0) gives (0, 1,
  // 0). The two read vectors are used as written, with no scaling to unit length here.
  KOVMath3x3Matrix(axis, ref, axis.Cross(ref)).GetCoef(rotation);
  origin.GetCoord(position);
  return S_OK;
}
