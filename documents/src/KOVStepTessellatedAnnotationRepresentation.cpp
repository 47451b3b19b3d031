// KOVStepTessellatedAnnotationRepresentation: the PMI tree, its 2D geometry on the annotation planes, its graphic
// attributes and its links to geometry and to semantic PMI.
#include "KOVStepTessellatedAnnotationRepresentation.h"

#include <algorithm>
#include <functional>

#include "DXSdaiAppInstance.h"
#include "KOVEnvironment.h"
#include "KOVPolyFactory.h"
#include "KOVPolyGetHolesOper.h"
#include "KOVSdaiRead.h"
#include "KOVStepAttrCurveStyleImp.h"
#include "KOVStepColourImported.h"
#include "KOVStepInputDocument.h"
#include "KOVStepSdaiLink.h"
#include "KOVStepSdaiPVN.h"
#include "KOVStepSdaiPmiModel.h"
#include "KOVStepTools.h"
#include "KOVStpPVN.h"

namespace {

// The last arc centre answered, shared by every representation as the host expects.
double gArcCentre[2] = {0.0, 0.0};

// Sub-elements are numbered from 1 in one run: polylines, then arcs, then face sets. With 3
// polylines, 2 arcs and 1 face set, Flag 1 to 3 is a polyline, 4 and 5 an arc and 6 the face set.
// GetGeometryUsage, Get2DArc and GetFaceOutlines subtract the counts in this order, so a change
// here must be made there too.
int SubElementCount(const KOVStpPVN& r) { return r.PolylineCount + r.ArcCount + r.FaceSets.Size(); }

// LinkCount + ExtraLinkCount ids of the record, never more than it holds.
std::vector<int> LinkedIds(const KOVStpPVN& r) {
  // The counts are clamped at 0 before the cast, because a negative sum would become a huge size_t
  // and the record's whole list would be taken.
  const size_t n = std::min(r.LinkIds.size(), static_cast<size_t>(std::max(0, r.LinkCount + r.ExtraLinkCount)));
  return std::vector<int>(r.LinkIds.begin(), r.LinkIds.begin() + static_cast<std::ptrdiff_t>(n));
}

// Clamps to 0..255 and rounds to nearest: 0.5 gives 127.5 + 0.5 = 128, where plain truncation
// would give 127.
int ToByte(double c) {
  if (c >= 1.0) return 255;
  if (c <= 0.0) return 0;
  return static_cast<int>(c * 255.0 + 0.5);
}

// Element id of sub-element n (1-based), 0 when there is none.
int ElementId(const KOVStpPVN& r) { return r.Flag >= 1 && r.Flag <= r.ElementIds.Size() ? r.ElementIds[r.Flag] : 0; }

}  // namespace

// Without a document both pointers stay null, and Record then answers null for any handle.
KOVStepTessellatedAnnotationRepresentation::KOVStepTessellatedAnnotationRepresentation(KOVStepInputDocument* document) {
  if (!document) return;
  _link = document->GetSdaiLinkRep();
  _reader = document->PVN();
}

KOVStepTessellatedAnnotationRepresentation::~KOVStepTessellatedAnnotationRepresentation() { Detach(); }

// Clearing _reader is what invalidates the handles: Record tests it before it looks at anything
// else. The record pointers, the copies and the semantic links go in the same call, so no later
// query can reach a record the reader is about to delete.
void KOVStepTessellatedAnnotationRepresentation::Detach() {
  _link = nullptr;
  _reader = nullptr;
  _current = nullptr;
  _currentSource = nullptr;
  // The set holds raw pointers to the objects that _copies owns, so the two are emptied together.
  _copySet.clear();
  _copies.clear();
  _points.clear();
  _counts.clear();
  _semanticLinks.clear();
  _semanticLinksOf = nullptr;
  _semanticLinksRead = false;
}

// Every query on a node passes through here before it dereferences the handle. Copies are
// recognised by membership in _copySet, reader records by their address.
KOVStpPVN* KOVStepTessellatedAnnotationRepresentation::Record(void* node) const {
  auto* r = static_cast<KOVStpPVN*>(node);
  if (!r || !_reader) return nullptr;
  if (_copySet.count(r)) return r;
  // The reader's records lie in one array: the handle is one of them when it sits at a record's own address.
  const int n = _reader->GetRecordCount();
  KOVStpPVN* first = _reader->GetAnno(0);
  if (n <= 0 || !first) return nullptr;
  // std::less gives a total order even for pointers into unrelated objects, which the built-in
  // comparison does not promise for an arbitrary handle.
  if (std::less<const KOVStpPVN*>()(r, first) || !std::less<const KOVStpPVN*>()(r, first + n)) return nullptr;
  const std::ptrdiff_t index = r - first;
  // The round trip through GetAnno rejects an address that falls inside a record instead of at its
  // start.
  return _reader->GetAnno(static_cast<int>(index)) == r ? r : nullptr;
}

// The copies are held by unique_ptr, so their addresses survive the growth of the vector and can
// serve as handles. The copy that was current before stays in _copySet and remains a valid handle;
// it only stops being the one GetChild moves.
KOVStpPVN* KOVStepTessellatedAnnotationRepresentation::NewCopy(const KOVStpPVN& source, int flag) {
  _copies.push_back(std::make_unique<KOVStpPVN>(source, flag));
  _current = _copies.back().get();
  _currentSource = &source;
  _copySet.insert(_current);
  return _current;
}

void KOVStepTessellatedAnnotationRepresentation::Image(const KOVStpPVN& r, const double* p, float* out) {
  if (r.PlaneKind == 2) {
    out[0] = static_cast<float>(p[0]);
    out[1] = static_cast<float>(p[1]);
    return;
  }
  // The offset from the plane's origin is projected on the two plane directions. With origin (1,
  // 2, 3) and directions (1, 0, 0) and (0, 1, 0), the point (4, 6, 3) gives (3, 4). The component
  // along the normal is dropped.
  const KOVMathVector d = KOVMathPoint(p) - r.Plane.GetOrigin();
  out[0] = static_cast<float>(d.Dot(r.Plane.GetFirstDirection()));
  out[1] = static_cast<float>(d.Dot(r.Plane.GetSecondDirection()));
}

// An id whose lookup succeeds is set to 0 in place and not removed, so the list keeps its length
// and its positions. Callers must expect zeros among the ids.
void KOVStepTessellatedAnnotationRepresentation::PreferTessellated(std::vector<int>& ids) {
  if (!KOVStepTools::IsPreferedTessRep()) return;
  for (int& id : ids) {
    int tessellated = 0;
    // Negative ids are skipped before the cast, which would turn them into large unsigned values.
    if (id >= 0 && KOVStepTools::RetrieveTessIdFromExact(static_cast<unsigned int>(id), tessellated) >= 0) id = 0;
  }
}

void KOVStepTessellatedAnnotationRepresentation::ColourToBytes(const double* c, int size, int (&rgba)[4]) {
  if (!c || size < 3) {
    rgba[0] = rgba[1] = rgba[2] = 0;
    rgba[3] = 255;
    return;
  }
  // For example (1, 0.5, 0) with size 3 gives (255, 128, 0, 255).
  for (int k = 0; k < 3; ++k) rgba[k] = ToByte(c[k]);
  rgba[3] = size >= 4 ? ToByte(c[3]) : 255;
}

std::uint16_t KOVStepTessellatedAnnotationRepresentation::LineTypeOfPattern(std::uint16_t pattern) {
  switch (pattern) {
    case 0x3333:
    case 0x7777: return 4;
    case 0x0C3F: return 2;
    case 0x5757: return 8;
    default: return 1;
  }
}

HRESULT KOVStepTessellatedAnnotationRepresentation::GetRepresentationType(KOVUnicodeString& type) {
  type = _type;
  return S_OK;
}

HRESULT KOVStepTessellatedAnnotationRepresentation::GetRepresentationName(KOVUnicodeString&) { return E_NOTIMPL; }

// Concatenates the ids of all annotations in record order, duplicates included. The loop starts at
// 1 because record 0 is the root, which is only tested for presence.
HRESULT KOVStepTessellatedAnnotationRepresentation::GetAllLinkedGeometry(std::vector<int>& ids) {
  ids.clear();
  if (!_link || !_reader || !_reader->GetAnno(0)) return E_FAIL;
  for (int i = 1; i <= _reader->GetAnnoSize(); ++i) {
    KOVStpPVN* r = _reader->GetAnno(i);
    if (!r) continue;
    // Marks the record as a whole annotation, as GetChild does when it hands one out. The query
    // therefore changes the reader's records.
    r->Flag = -1;
    const std::vector<int> own = LinkedIds(*r);
    ids.insert(ids.end(), own.begin(), own.end());
  }
  // Replaced ids stay in the list as 0, so a list made only of zeros still answers S_OK below.
  PreferTessellated(ids);
  return ids.empty() ? E_FAIL : S_OK;
}

HRESULT KOVStepTessellatedAnnotationRepresentation::GetNbRoots(int& count) {
  count = 1;
  return S_OK;
}

HRESULT KOVStepTessellatedAnnotationRepresentation::GetRoot(int index, void*& root) {
  root = nullptr;
  if (index != 0 || !_link || !_reader) return E_FAIL;
  root = _reader->GetAnno(0);
  return root ? S_OK : E_FAIL;
}

// Flag decides the level: -2 is the root, whose children are the annotations, and -1 an
// annotation, whose children are its sub-elements and leaders. An unknown handle answers 0
// children with S_OK, not an error.
HRESULT KOVStepTessellatedAnnotationRepresentation::GetNbChildren(void* node, int& count) {
  count = 0;
  const KOVStpPVN* r = Record(node);
  if (!r || !_link) return S_OK;
  if (r->Flag == -2) count = _reader->GetAnnoSize();
  else if (r->Flag == -1) count = r->LeaderCount + SubElementCount(*r);
  // Comes last on purpose: for this geometry kind the single child replaces whatever count the
  // flag gave.
  if (r->GeometryKind == 2) count = 1;
  return S_OK;
}

// Children of an annotation are numbered with the sub-elements first and the leaders after them.
// Sub-elements share one movable copy, while each leader asked gets a new copy.
HRESULT KOVStepTessellatedAnnotationRepresentation::GetChild(void* node, int index, void*& child) {
  child = nullptr;
  KOVStpPVN* h = Record(node);
  if (!h || !_link) return E_FAIL;
  if (h->Flag == -2) {
    // Child indices start at 0 and annotation records at 1, so child 0 of the root is record 1.
    KOVStpPVN* annotation = index >= 0 ? _reader->GetAnno(index + 1) : nullptr;
    if (!annotation || index + 1 > _reader->GetAnnoSize()) return S_FALSE;
    annotation->Flag = -1;
    child = annotation;
    return S_OK;
  }
  // A handle already standing for a sub-element (Flag 1 or more) is accepted too, so a caller can
  // step to a sibling from it.
  if (h->Flag != -1 && h->Flag < 1) return S_FALSE;
  if (index < 0) return S_FALSE;
  const int s = SubElementCount(*h);
  if (index < s) {
    // A copy stands for one sub-element at a time: asking another sub-element of the same annotation moves it
    // there. Another annotation gets a copy of its own; the earlier copies stay valid for whoever holds them.
    if (h == _current || h->Flag >= 1) h->Flag = index + 1;
    else if (_current && _currentSource == h) (h = _current)->Flag = index + 1;
    else h = NewCopy(*h, index + 1);
    // Asking index 0 and then index 1 of the same annotation returns the same pointer twice, with
    // Flag 1 and then 2. A caller has to read a sub-element's data before it asks for the next
    // one.
    child = h;
    return S_OK;
  }
  // With 3 polylines and 2 arcs, s is 5: index 4 is the second arc and index 5 is leader 0. Both
  // the count and the real size of Leaders limit the index.
  const int leader = index - s;
  if (leader >= h->LeaderCount || leader >= static_cast<int>(h->Leaders.size())) return S_FALSE;
  const KOVStpPVN& source = h->Leaders[static_cast<size_t>(leader)];
  // The leader's copy becomes the current one, so the next sub-element asked of the annotation's
  // own record gets a fresh copy. A leader asked twice yields two handles, both kept until Detach
  // or destruction.
  child = NewCopy(source, h->Flag == -1 ? -1 : source.Flag);
  return S_OK;
}

// Kind 7 is an unknown handle or a flag below -2, kind 4 the root, an annotation or a flag past
// the last sub-element, and kind 6 the remaining flags.
HRESULT KOVStepTessellatedAnnotationRepresentation::GetNodeKind(void* node, int& kind) {
  const KOVStpPVN* r = Record(node);
  if (!r || r->Flag < -2) kind = 7;
  else if (r->Flag == -2 || r->Flag == -1 || r->Flag > SubElementCount(*r)) kind = 4;
  else kind = 6;
  // The kind is both the out value and the return value; 4, 6 and 7 are all non-negative, so
  // SUCCEEDED holds for each of them.
  return kind;
}

// An unknown handle leaves both strings as the caller passed them and still answers S_OK.
HRESULT KOVStepTessellatedAnnotationRepresentation::GetTypeAndSubType(void* node, KOVString& type, KOVString& subType) {
  if (const KOVStpPVN* r = Record(node)) {
    type = KOVString(r->Type.str());
    subType = KOVString(r->SubType.str());
  }
  return S_OK;
}

HRESULT KOVStepTessellatedAnnotationRepresentation::GetAnnotationPlane(void* node, float (&origin)[3],
                                                                       float (&first)[3], float (&second)[3]) {
  const KOVStpPVN* r = Record(node);
  if (!r) return E_FAIL;
  const KOVMathPoint& o = r->Plane.GetOrigin();
  const KOVMathVector &u = r->Plane.GetFirstDirection(), &v = r->Plane.GetSecondDirection();
  // Origin, first and second direction lie one after the other, which is why the loop below reads
  // at offsets 0, 3 and 6.
  const double values[9] = {o.GetX(), o.GetY(), o.GetZ(), u.GetX(), u.GetY(), u.GetZ(), v.GetX(), v.GetY(), v.GetZ()};
  for (int k = 0; k < 3; ++k) {
    origin[k] = static_cast<float>(values[k]);
    first[k] = static_cast<float>(values[3 + k]);
    second[k] = static_cast<float>(values[6 + k]);
  }
  return S_OK;
}

HRESULT KOVStepTessellatedAnnotationRepresentation::Get2DTransformation(void*, float (&matrix)[4],
                                                                        float (&translation)[2]) {
  // Identity matrix and zero translation: Image has already expressed the points in the plane's
  // own axes.
  matrix[0] = 1, matrix[1] = 0, matrix[2] = 0, matrix[3] = 1;
  translation[0] = translation[1] = 0;
  return S_OK;
}

HRESULT KOVStepTessellatedAnnotationRepresentation::GetGeometryUsage(void* node, int& usage) {
  const KOVStpPVN* r = Record(node);
  if (!r) return E_FAIL;
  // The tests run in the order of the numbering, and each one relies on the previous having
  // failed. Flags below 1 also satisfy the polyline test and answer 0.
  if (r->GeometryKind == 2) usage = 1;
  else if (r->Flag <= r->PolylineCount) usage = 0;
  else if (r->Flag <= r->PolylineCount + r->ArcCount) usage = 3;
  else usage = KOVGetEnv("KOVDxStepUsedFaceInPVN") ? 2 : 1;
  return S_OK;
}

// The points answered live in _points. They stay valid only until the next Get2DPolyline or
// GetFaceOutlines call, or until Detach, so a caller that needs them longer must copy them.
HRESULT KOVStepTessellatedAnnotationRepresentation::Get2DPolyline(void* node, const float*& points, int& count,
                                                                  int& flag) {
  flag = 1;
  const KOVStpPVN* r = Record(node);
  if (!r || r->GeometryKind == 2) return E_FAIL;
  const int n = r->Flag;
  if (n < 1 || n > r->PolylineCount || n > static_cast<int>(r->PolylinePointCounts.size())) return E_FAIL;
  const int c = r->PolylinePointCounts[static_cast<size_t>(n - 1)];
  if (c < 1) return E_FAIL;
  // The points of all polylines lie end to end, so the start is the sum of the counts before this
  // one. With counts 4, 2 and 3, polyline 3 starts at point 6 and needs (6 + 3) * 3 = 27 values.
  size_t start = 0;
  for (int i = 0; i + 1 < n; ++i)
    start += static_cast<size_t>(std::max(0, r->PolylinePointCounts[static_cast<size_t>(i)]));
  // The counts and the points come from the file: a polyline that would read past the points is not answered.
  if ((start + static_cast<size_t>(c)) * 3 > r->PolylinePoints.size()) return E_FAIL;
  _points.assign(static_cast<size_t>(c) * 2, 0.0f);
  for (int i = 0; i < c; ++i)
    Image(*r, &r->PolylinePoints[(start + static_cast<size_t>(i)) * 3], &_points[2 * static_cast<size_t>(i)]);
  points = _points.data();
  count = c;
  return S_OK;
}

// Rebuilds the face set as a mesh and takes the mesh's hole loops as its outlines. k is 1-based
// and must already be in range, as GetFaceOutlines checks. Every early return of 0 leaves both
// buffers empty.
int KOVStepTessellatedAnnotationRepresentation::FaceSetOutlines(const KOVStpPVN& r, int k) {
  _points.clear();
  _counts.clear();
  DXSdaiAppInstance* set = r.FaceSets[k];
  if (!set || !_link || !_reader) return 0;
  KOVPolyEditableMesh_var mesh;
  mesh.Attach(KOVPolyFactoryRetriever::GetPolyFactory()->CreateEditableMesh());
  if (!mesh) return 0;
  std::vector<float> xyz;
  const int vertices = _reader->GetVertices(set, xyz);
  for (int i = 0; i < vertices && static_cast<size_t>(3 * i + 2) < xyz.size(); ++i)
    mesh->AddVertex(xyz[3 * static_cast<size_t>(i)], xyz[3 * static_cast<size_t>(i) + 1],
                    xyz[3 * static_cast<size_t>(i) + 2]);
  // The face data holds offsets of first floats; the mesh wants 1-based positions. Corners outside the
  // vertices are refused by the mesh.
  KOVStepSdaiPVN::FaceData data;
  _reader->GetFaceData(set, data);
  // Offset 0 is vertex 1, offset 3 is vertex 2 and offset 6 is vertex 3.
  auto corner = [](int offset) { return offset / 3 + 1; };
  for (size_t t = 0; t + 2 < data.triangles.size(); t += 3)
    mesh->AddTriangle(corner(data.triangles[t]), corner(data.triangles[t + 1]), corner(data.triangles[t + 2]));
  // The for header moves at past the strip just read, and a negative size counts as 0. Each window
  // of three neighbouring corners is a triangle, so a strip of 5 corners gives 3.
  for (size_t s = 0, at = 0; s < data.stripSizes.size(); at += static_cast<size_t>(std::max(0, data.stripSizes[s++]))) {
    const int m = data.stripSizes[s];
    // Sizes that ask for more indices than there are end the reading; the strips before this one
    // are kept.
    if (at + static_cast<size_t>(std::max(0, m)) > data.stripIndices.size()) break;
    for (int j = 1; j + 1 < m; ++j)
      mesh->AddTriangle(corner(data.stripIndices[at + j - 1]), corner(data.stripIndices[at + j]),
                        corner(data.stripIndices[at + j + 1]));
  }
  // All triangles of a fan share its first corner: corners 0 to 4 give (0, 1, 2), (0, 2, 3) and
  // (0, 3, 4).
  for (size_t f = 0, at = 0; f < data.fanSizes.size(); at += static_cast<size_t>(std::max(0, data.fanSizes[f++]))) {
    const int m = data.fanSizes[f];
    if (at + static_cast<size_t>(std::max(0, m)) > data.fanIndices.size()) break;
    for (int j = 2; j < m; ++j)
      mesh->AddTriangle(corner(data.fanIndices[at]), corner(data.fanIndices[at + j - 1]),
                        corner(data.fanIndices[at + j]));
  }
  mesh->Finish();
  KOVPolyGetHolesOper holes(mesh.get());
  if (holes.Run() != 0) return 0;
  for (int h = 1; h <= holes.GetNbHoles(); ++h) {
    const std::vector<int>& loop = holes.GetHole(h);
    // A closed loop repeats its first vertex last; an empty one has no point.
    const int points = loop.empty() ? 0 : static_cast<int>(loop.size()) - 1;
    // A loop without points is recorded as 0, so that the number of counts always equals the
    // number of holes.
    _counts.push_back(points);
    for (int i = 0; i < points; ++i) {
      double p[3] = {0, 0, 0};
      mesh->GetVertex(loop[static_cast<size_t>(i)], p);
      float image[2];
      Image(r, p, image);
      _points.push_back(image[0]);
      _points.push_back(image[1]);
    }
  }
  return static_cast<int>(_counts.size());
}

HRESULT KOVStepTessellatedAnnotationRepresentation::GetFaceOutlines(void* node, const float*& points, int& loopCount,
                                                                    const int*& pointCounts) {
  const KOVStpPVN* r = Record(node);
  if (!r) return E_FAIL;
  // With 3 polylines and 2 arcs, Flag 6 gives k = 1, the first face set. An annotation's Flag of
  // -1 gives a negative k and goes on to the next test.
  const int k = r->Flag - r->ArcCount - r->PolylineCount;
  if (k >= 1 && k <= r->FaceSets.Size()) {
    loopCount = FaceSetOutlines(*r, k);
  } else if (r->GeometryKind == 2) {
    // The out values are left as the caller set them in this case, although the answer is S_OK.
    if (r->PlaneKind != 1) return S_OK;
    // Here every polyline of the record becomes one loop, whatever the node's flag, and no mesh is
    // built.
    const size_t lines = std::min(static_cast<size_t>(std::max(0, r->PolylineCount)), r->PolylinePointCounts.size());
    _counts.assign(r->PolylinePointCounts.begin(), r->PolylinePointCounts.begin() + static_cast<std::ptrdiff_t>(lines));
    // Dividing before multiplying drops an incomplete last triple: 20 values are 6 points, hence
    // 12 floats.
    _points.assign(r->PolylinePoints.size() / 3 * 2, 0.0f);
    for (size_t i = 0; i < r->PolylinePoints.size() / 3; ++i) Image(*r, &r->PolylinePoints[3 * i], &_points[2 * i]);
    loopCount = static_cast<int>(lines);
  } else {
    return E_FAIL;
  }
  // Both pointers refer to the representation's own buffers, with the same lifetime as the points
  // of Get2DPolyline.
  points = _points.data();
  pointCounts = _counts.data();
  return S_OK;
}

HRESULT KOVStepTessellatedAnnotationRepresentation::Get2DArc(void* node, const double*& centre, double& radius,
                                                             double& startAngle, double& endAngle, int& flag) {
  const KOVStpPVN* r = Record(node);
  if (!r) return E_FAIL;
  const int k = r->Flag - r->PolylineCount;
  if (k < 1 || k > r->ArcCount) return E_FAIL;
  const size_t i = static_cast<size_t>(k - 1);
  // The arc arrays are separate lists that need not be as long as ArcCount says, so each one is
  // checked before it is read.
  if (3 * i + 2 >= r->ArcCentres.size() || i >= r->ArcRadii.size() || i >= r->ArcStartParameters.size() ||
      i >= r->ArcEndParameters.size())
    return E_FAIL;
  float image[2];
  Image(*r, &r->ArcCentres[3 * i], image);
  // The centre passes through Image's floats before it is stored as double. The next Get2DArc on
  // any representation overwrites it, whereas radius and angles are the caller's own values.
  gArcCentre[0] = image[0];
  gArcCentre[1] = image[1];
  centre = gArcCentre;
  radius = r->ArcRadii[i];
  startAngle = r->ArcStartParameters[i];
  endAngle = r->ArcEndParameters[i];
  flag = 0;
  return S_OK;
}

// The value returned serves twice: 0 means no colour, and any other value is the key with which
// the callers ask the curve styles for line type and width. The entry's alpha and visibility are
// read but not passed on.
int KOVStepTessellatedAnnotationRepresentation::ElementColour(const KOVStpPVN& r, double rgb[3]) const {
  const int id = ElementId(r);
  KOVStepColourImported* colours = _link ? _link->StepColourImported() : nullptr;
  if (id == 0 || !colours) return 0;
  double alpha = 0;
  int visible = 1;
  return colours->GetPropertieImport(id, &rgb[0], &rgb[1], &rgb[2], &alpha, &visible);
}

HRESULT KOVStepTessellatedAnnotationRepresentation::GetColor(void* node, int& red, int& green, int& blue, int& alpha) {
  alpha = 255;
  const KOVStpPVN* r = Record(node);
  if (!r) return E_FAIL;
  int rgba[4];
  // A whole annotation, or a record without element ids, has its colour in the record itself;
  // otherwise the colour comes from the sub-element's own id. GetVisibilityWidthAndName and
  // GetLineType split the same way.
  if (r->Flag < 1 || r->ElementIds.Size() == 0) {
    ColourToBytes(r->Colour, 3, rgba);
  } else {
    double rgb[3] = {1, 1, 1};
    if (ElementColour(*r, rgb) == 0) return E_FAIL;
    ColourToBytes(rgb, 3, rgba);
  }
  red = rgba[0], green = rgba[1], blue = rgba[2];
  return S_OK;
}

HRESULT KOVStepTessellatedAnnotationRepresentation::GetVisibilityWidthAndName(void* node, int& visible, float& width,
                                                                              KOVUnicodeString& name) {
  const KOVStpPVN* r = Record(node);
  if (!r) return E_FAIL;
  // Only this branch writes name and visible. For a sub-element with element ids the width alone
  // is answered, and the other two keep the caller's values.
  if (r->Flag < 1 || r->ElementIds.Size() == 0) {
    name = r->Name;
    visible = r->Visible ? 1 : 0;
    width = static_cast<float>(r->LineWidth);
    return S_OK;
  }
  double rgb[3];
  const int order = ElementColour(*r, rgb);
  if (order == 0) return E_FAIL;
  // The width answered when there is no curve style table.
  double w = 1.3;
  // A non-zero order proves that _link and its colour table exist, because ElementColour answers 0
  // without them, so they are not tested again.
  if (KOVStepAttrCurveStyleImp* styles = _link->StepColourImported()->StepAttrCurveStyle()) {
    int lineType = 1;
    styles->GetLineTypeAndWidth(order, lineType, w);
  }
  width = static_cast<float>(w);
  return S_OK;
}

HRESULT KOVStepTessellatedAnnotationRepresentation::GetLinkedGeometry(void* node, std::vector<int>& ids) {
  ids.clear();
  const KOVStpPVN* r = Record(node);
  if (!r) return E_FAIL;
  ids = LinkedIds(*r);
  PreferTessellated(ids);
  // S_FALSE still comes with the ids filled in; it only says that the record has no mapped
  // geometry.
  return r->HasMappedGeometry ? S_OK : S_FALSE;
}

HRESULT KOVStepTessellatedAnnotationRepresentation::GetAssociatedAnnotations(void* node,
                                                                             std::vector<void*>& annotations) {
  annotations.clear();
  const KOVStpPVN* r = Record(node);
  if (!r) return E_FAIL;
  if (r->AssociatedCount == 0 || r->AssociatedIndices.empty() || !_link) return S_OK;
  const size_t n = std::min(r->AssociatedIndices.size(), static_cast<size_t>(std::max(0, r->AssociatedCount)));
  // The list gets one entry per index, in the record's order, and each entry is the reader's
  // record and not a copy.
  for (size_t i = 0; i < n; ++i) annotations.push_back(_reader->GetAnno(r->AssociatedIndices[i]));
  return S_OK;
}

HRESULT KOVStepTessellatedAnnotationRepresentation::GetCamera(void* node, float (&position)[3], float (&direction)[3],
                                                              float (&up)[3], float (&target)[3]) {
  const KOVStpPVN* r = Record(node);
  if (!r) return E_FAIL;
  for (int k = 0; k < 3; ++k) {
    position[k] = static_cast<float>(r->CameraPosition[k]);
    direction[k] = static_cast<float>(r->CameraDirection[k]);
    up[k] = static_cast<float>(r->CameraUp[k]);
    target[k] = static_cast<float>(r->CameraTarget[k]);
  }
  return S_OK;
}

HRESULT KOVStepTessellatedAnnotationRepresentation::GetLineType(void* node, std::uint16_t& pattern,
                                                                std::uint16_t& lineType) {
  // The defaults are set before the handle is tested, so a failed call also leaves a usable pair:
  // pattern 0xFFFF with line type 1.
  lineType = 1;
  pattern = 0xFFFF;
  const KOVStpPVN* r = Record(node);
  if (!r) return E_FAIL;
  HRESULT answer = S_OK;
  if (r->Flag < 1 || r->ElementIds.Size() == 0) {
    pattern = r->LinePattern;
  } else {
    double rgb[3];
    const int order = ElementColour(*r, rgb);
    if (order != 0) {
      int value = 1;
      double width = 0;
      if (KOVStepAttrCurveStyleImp* styles = _link->StepColourImported()->StepAttrCurveStyle())
        styles->GetLineTypeAndWidth(order, value, width);
      pattern = static_cast<std::uint16_t>(value);
    } else {
      answer = E_FAIL;
    }
  }
  // Derived from the pattern on both paths, so the two values always match, after a failed colour
  // lookup too.
  lineType = LineTypeOfPattern(pattern);
  return answer;
}

// Takes the first view record whose plane gives 2 when intersected with the node's plane.
HRESULT KOVStepTessellatedAnnotationRepresentation::GetView(void* node, void*& view, int& flag) {
  view = nullptr;
  flag = 0;
  KOVStpPVN* r = Record(node);
  if (!r || !_link || r->PlaneKind == 0) return E_FAIL;
  for (int i = 1; i <= _reader->GetAnnoSize(); ++i) {
    KOVStpPVN* candidate = _reader->GetAnno(i);
    if (candidate && candidate->Type == KOVUnicodeString("VURN_PVN_View") &&
        candidate->Plane.Intersect(r->Plane) == 2) {
      view = candidate;
      flag = 1;
      return S_OK;
    }
  }
  // With flag 0 the answer is the address of the record's plane and not a node handle, so the
  // caller must look at flag before using view.
  view = &r->Plane;
  return S_OK;
}

HRESULT KOVStepTessellatedAnnotationRepresentation::GetText(void* node, KOVUnicodeString& text) {
  text = KOVUnicodeString();
  const KOVStpPVN* r = Record(node);
  // The text is answered only for a whole annotation, and only when the environment variable is
  // set.
  if (!KOVGetEnv("KOVDXSTEPPVN_UnicodeString") || !r || r->Flag != -1) return E_FAIL;
  text = r->ReadDescription;
  return text.IsNull() ? E_FAIL : S_OK;
}

HRESULT KOVStepTessellatedAnnotationRepresentation::GetInstanceLabel(void* node, KOVUnicodeString& label) {
  const KOVStpPVN* r = Record(node);
  if (!r || !r->Instance) return E_FAIL;
  label = KOVUnicodeString(r->Instance->GetLabel());
  return S_OK;
}

// Keeps the links of the last instance asked, so that GetSemanticLinkLabel can call this for each
// index without searching the model again.
HRESULT KOVStepTessellatedAnnotationRepresentation::GetNbSemanticLinks(void* node, int& count) {
  count = 0;
  const KOVStpPVN* r = Record(node);
  if (!r || !_link || r->Flag != -1) return E_FAIL;
  if (_semanticLinksRead && r->Instance == _semanticLinksOf) {
    count = static_cast<int>(_semanticLinks.size());
    return S_OK;
  }
  _semanticLinks.clear();
  _semanticLinksOf = r->Instance;
  // Needed beside _semanticLinksOf, which is null at the start and would otherwise match a record
  // whose Instance is null.
  _semanticLinksRead = true;
  DXSdaiModel* model = _link->GetSdaiModel();
  if (!model) return E_FAIL;
  // The associations of the whole model are read once per model, not once per annotation.
  const KOVStepSdaiPmiModel* shared = _reader->GetSharedModel();
  if (!shared || shared->Model() != model) {
    // The representation's own model is built only when the reader's does not fit, and is kept for
    // later calls until the SDAI model changes.
    if (!_ownShared || _ownShared->Model() != model) _ownShared = std::make_shared<KOVStepSdaiPmiModel>(model);
    shared = _ownShared.get();
  }
  _semanticLinks = shared->SemanticLinksOf(r->Instance);
  count = static_cast<int>(_semanticLinks.size());
  return count > 0 ? S_OK : E_FAIL;
}

HRESULT KOVStepTessellatedAnnotationRepresentation::GetSemanticLinkLabel(void* node, int index,
                                                                         KOVUnicodeString& label) {
  int count = 0;
  // This call also loads _semanticLinks for this node; without it the index could refer to the
  // links of another annotation.
  if (FAILED(GetNbSemanticLinks(node, count)) || index < 0 || index >= count) return E_FAIL;
  DXSdaiAppInstance* link = _semanticLinks[static_cast<size_t>(index)];
  if (!link) return E_FAIL;
  label = KOVUnicodeString(link->GetLabel());
  return S_OK;
}
