// The neutral record of what the stand-in host received: counts and the record of the last conversion.
#include "KOVHostRecord.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <mutex>
#include <set>

namespace {
// A function-local static is built on the first call, and C++ makes that first build thread-safe,
// so neither the mutex nor the pointer below depends on the order in which other source files set
// up their globals. The lock covers the shared pointer alone, not the contents of the record it
// points at.
std::mutex& LastMutex() {
  static std::mutex m;
  return m;
}
std::shared_ptr<KOVHostRecord>& LastRecord() {
  static std::shared_ptr<KOVHostRecord> r;
  return r;
}
}  // namespace

// Sums over products, not over the expanded tree. If A holds two instances of B, and B holds three
// of C, the answer is 5, not 8, because B's own instances are stored once under its key.
size_t KOVHostRecord::InstanceCount() const {
  size_t n = 0;
  for (const auto& [key, p] : products) n += p.instances.size();
  return n;
}

// The top document is not in this figure; it counts only the documents that products brought
// along. The counts further down start with the top document and then add these.
size_t KOVHostRecord::DocumentCount() const {
  size_t n = 0;
  for (const auto& [key, p] : products)
    if (p.document) ++n;
  return n;
}

size_t KOVHostRecord::ConfigurationCount() const {
  size_t n = 0;
  // Only S_OK counts. A configuration that is held but whose model answer was S_FALSE or a failure
  // adds 0.
  auto count = [&](const Document& d) { n += d.configuration && d.configuration->modelResult == S_OK ? 1 : 0; };
  count(document);
  for (const auto& [key, p] : products)
    if (p.document) count(*p.document);
  return n;
}

size_t KOVHostRecord::VariantCount() const {
  size_t n = 0;
  // The model's result is not tested here; whatever versions are held are summed. A class used by
  // two versions is stored under each of them, so its variants count once per use.
  auto count = [&](const Document& d) {
    if (!d.configuration) return;
    for (const ConfigVersion& version : d.configuration->versions)
      for (const ConfigVariantClass& variantClass : version.classes) n += variantClass.variants.size();
  };
  count(document);
  for (const auto& [key, p] : products)
    if (p.document) count(*p.document);
  return n;
}

namespace {
// The presence of an occurrence name decides the kind, so each alternate falls under exactly one
// value of the flag. With one alternate naming an occurrence and two naming none, true gives 1 and
// false gives 2.
size_t CountAlternates(const KOVHostRecord& r, bool substitutions) {
  size_t n = 0;
  auto count = [&](const KOVHostRecord::Document& d) {
    if (!d.alternates) return;
    for (const auto& set : *d.alternates)
      for (const auto& alternate : set.alternates) n += alternate.occurrence.has_value() == substitutions ? 1 : 0;
  };
  count(r.document);
  for (const auto& [key, p] : r.products)
    if (p.document) count(*p.document);
  return n;
}
}  // namespace

size_t KOVHostRecord::AlternateCount() const { return CountAlternates(*this, false); }

size_t KOVHostRecord::SubstitutionCount() const { return CountAlternates(*this, true); }

namespace {
// The distinct colours, layers and groups of an element and the faces it holds, and the hidden ones.
void PresentationOf(const KOVHostShapeWalk::Element& e, KOVHostRecord::ShapeDigest& digest) {
  // Colours, layers and groups go into sets while hidden is a plain tally: two hidden faces of one
  // colour add one colour and 2 to hidden.
  auto count = [&](const KOVHostShapeWalk::Presentation& p) {
    if (p.colour) digest.colours.insert(*p.colour);
    if (p.layer) digest.layers.insert(*p.layer);
    digest.groups.insert(p.groups.begin(), p.groups.end());
    if (!p.shown) ++digest.hidden;
  };
  // Faces are received inside their shells and volumes; each face is counted where it is received.
  count(e.presentation);
  for (const KOVHostShapeWalk::Shell& shell : e.shells)
    for (const KOVHostShapeWalk::Face& face : shell.faces) count(face.presentation);
  for (const KOVHostShapeWalk::Face& face : e.faces) count(face.presentation);
}

void PresentationOf(const std::vector<KOVHostShapeWalk::Element>& elements, KOVHostRecord::ShapeDigest& digest) {
  for (const KOVHostShapeWalk::Element& e : elements) PresentationOf(e, digest);
}
}  // namespace

KOVHostRecord::PresentationCounts KOVHostRecord::CountPresentation() const {
  // These sets span all documents, so a colour that two parts share counts once. Adding up the
  // sizes of each document's sets would count it twice.
  std::set<std::array<double, 3>> colours;
  std::set<int> layers;
  std::set<std::string> groups;
  PresentationCounts counts;
  auto countDocument = [&](const Document& d) {
    for (const Representation& rep : d.representations) {
      // Only the presentation fields of this temporary digest are filled, since nothing else is
      // read from it below. It lets held shapes and released ones go through the same merging
      // code.
      ShapeDigest held;
      if (!rep.released) PresentationOf(rep.elements, held);
      const ShapeDigest& digest = rep.released ? *rep.released : held;
      colours.insert(digest.colours.begin(), digest.colours.end());
      layers.insert(digest.layers.begin(), digest.layers.end());
      groups.insert(digest.groups.begin(), digest.groups.end());
      // Hidden objects have no value to compare by, so the tallies of the representations are
      // simply added.
      counts.hidden += digest.hidden;
    }
  };
  countDocument(document);
  for (const auto& [key, p] : products)
    if (p.document) countDocument(*p.document);
  counts.colours = colours.size();
  counts.layers = layers.size();
  counts.groups = groups.size();
  return counts;
}

size_t KOVHostRecord::AttributeCount() const {
  // Released shapes answer from the figure their digest kept, held ones are counted now. Asking
  // the held lists after a release would give nothing, as they are empty by then.
  auto ofDocument = [](const Document& d) {
    size_t n = 0;
    for (const Representation& r : d.representations)
      n += r.released ? r.released->attributes : KOVHostShapeWalk::CountAttributes(r.elements, r.topology);
    return n;
  };
  size_t n = ofDocument(document);
  for (const auto& [key, p] : products) {
    n += p.userProperties.size();
    if (p.document) n += ofDocument(*p.document);
  }
  return n;
}

// The counts of the representations are added without comparing ids between documents. A part
// counts once because products are stored by key: one with 6 faces and four instances adds 6, not
// 24.
KOVHostShapeWalk::TopologyCounts KOVHostRecord::TopologyCount() const {
  KOVHostShapeWalk::TopologyCounts total;
  auto add = [&total](const Document& d) {
    for (const Representation& r : d.representations) {
      const KOVHostShapeWalk::TopologyCounts c =
          r.released ? r.released->topology : KOVHostShapeWalk::CountTopology(r.elements, r.topology);
      total.solids += c.solids;
      total.shells += c.shells;
      total.faces += c.faces;
      total.edges += c.edges;
      total.vertices += c.vertices;
    }
  };
  add(document);
  for (const auto& [key, p] : products)
    if (p.document) add(*p.document);
  return total;
}

std::map<std::string, int> KOVHostRecord::ElementKinds(const Representation& r) {
  return r.released ? r.released->kinds : KOVHostShapeWalk::Count(r.elements);
}

bool KOVHostRecord::ShapeTotals(double& volume, double& area) const {
  // Both results are set before anything is added, so the caller gets zeros, not its old values,
  // when the answer is false.
  volume = area = 0;
  bool built = false;
  auto add = [&](const Document& d) {
    if (!d.shapes) return;
    // Set by the presence of built shapes, not by their size, so a part with zero volume still
    // makes the answer true.
    built = true;
    volume += d.shapes->properties.volume;
    area += d.shapes->properties.area;
  };
  add(document);
  for (const auto& [key, p] : products)
    if (p.document) add(*p.document);
  return built;
}

KOVHostBodyWalk::Counts KOVHostRecord::BodyCount() const {
  KOVHostBodyWalk::Counts total;
  auto add = [&total](const Document& d) {
    for (const Representation& r : d.representations) {
      const KOVHostBodyWalk::Counts c = KOVHostBodyWalk::Count(r.bodies);
      total.bodies += c.bodies;
      total.sets += c.sets;
    }
  };
  add(document);
  for (const auto& [key, p] : products)
    if (p.document) add(*p.document);
  return total;
}

KOVHostTessWalk::Counts KOVHostRecord::TessellatedCount() const {
  KOVHostTessWalk::Counts total;
  std::map<std::string, size_t> seen;  // a part's nodes reach the host from its own document and from the top one
  auto add = [&](const Document& d) {
    for (const Representation& r : d.representations) KOVHostTessWalk::CountDistinct(r.tessellated, seen);
  };
  add(document);
  for (const auto& [key, p] : products)
    if (p.document) add(*p.document);
  // The totals are taken from the map only after all documents were walked. Two distinct nodes of
  // 12 and 30 triangles give 2 nodes and 42 triangles, however many documents handed them over.
  total.nodes = seen.size();
  for (const auto& [id, triangles] : seen) total.triangles += triangles;
  return total;
}

KOVHostSemanticPMIWalk::Counts KOVHostRecord::SemanticPMICount() const {
  KOVHostSemanticPMIWalk::Counts total;
  // A representation without an annotation set adds nothing, while one whose set is empty still
  // counts as a set, because Add raises that figure before it looks at the items.
  auto add = [&](const Document& d) {
    for (const Representation& r : d.representations)
      if (r.annotationSet) KOVHostSemanticPMIWalk::Add(*r.annotationSet, total);
  };
  add(document);
  for (const auto& [key, p] : products)
    if (p.document) add(*p.document);
  return total;
}

KOVHostPmiWalk::Counts KOVHostRecord::PmiCount() const {
  KOVHostPmiWalk::Counts counts;
  // One set of seen keys is handed to every call, so it must outlive the lambda's single runs; a
  // fresh one per document would lose the memory of annotations met earlier.
  std::set<std::string> seen;
  auto add = [&](const Document& d) {
    for (const Representation& r : d.representations) KOVHostPmiWalk::CountDistinct(r.pmi, seen, counts);
  };
  add(document);
  for (const auto& [key, p] : products)
    if (p.document) add(*p.document);
  return counts;
}

namespace {

void CollectIds(const std::vector<KOVHostShapeWalk::Face>& faces, std::set<int>& ids) {
  for (const KOVHostShapeWalk::Face& f : faces) {
    ids.insert(f.id);
    for (const KOVHostShapeWalk::Loop& l : f.loops) ids.insert(l.id);
  }
}

// Declared ahead because the two overloads call each other: an element collects its children
// through the list overload, which comes back here for each child.
void CollectIds(const std::vector<KOVHostShapeWalk::Element>& elements, std::set<int>& ids);

void CollectIds(const KOVHostShapeWalk::Element& e, std::set<int>& ids) {
  ids.insert(e.id);
  for (const KOVHostShapeWalk::Shell& s : e.shells) {
    ids.insert(s.id);
    CollectIds(s.faces, ids);
  }
  CollectIds(e.faces, ids);
  CollectIds(e.children, ids);
}

void CollectIds(const std::vector<KOVHostShapeWalk::Element>& elements, std::set<int>& ids) {
  for (const KOVHostShapeWalk::Element& e : elements) CollectIds(e, ids);
}

void CollectIds(const std::vector<KOVHostTessWalk::Node>& nodes, std::set<int>& ids) {
  for (const KOVHostTessWalk::Node& n : nodes) {
    // from_chars does not accept a leading '#', so it is cut off first: "#42" and "42" both give
    // 42.
    const std::string digits = !n.id.empty() && n.id[0] == '#' ? n.id.substr(1) : n.id;
    int id = 0;
    // An empty id, one that does not start with a number and one too large for an int are left out
    // without an error. The children are still visited in each case.
    if (std::from_chars(digits.data(), digits.data() + digits.size(), id).ec == std::errc()) ids.insert(id);
    CollectIds(n.children, ids);
  }
}

void CollectIds(const std::vector<KOVHostBodyWalk::Set>& sets, std::set<int>& ids) {
  for (const KOVHostBodyWalk::Set& set : sets) {
    ids.insert(set.id);
    CollectIds(set.sets, ids);
  }
}

// Leaders are nodes with links of their own, so they are followed to any depth.
void CollectLinks(const std::vector<KOVHostPmiWalk::Node>& nodes, std::set<int>& ids) {
  for (const KOVHostPmiWalk::Node& n : nodes) {
    ids.insert(n.links.begin(), n.links.end());
    CollectLinks(n.leaders, ids);
  }
}

}  // namespace

void KOVHostRecord::PmiLinkResolution(size_t& linked, size_t& received) const {
  std::set<int> elements, links;
  // Both sets are filled from all documents before they are compared, since an annotation in one
  // document can point at geometry that another one handed over.
  auto add = [&](const Document& d) {
    for (const Representation& r : d.representations) {
      // The digest's ids stand for the elements and topology that were let go. Tessellated nodes
      // and bodies are not part of a digest and are collected from their own lists below.
      if (r.released) elements.insert(r.released->ids.begin(), r.released->ids.end());
      CollectIds(r.elements, elements);
      CollectIds(r.tessellated, elements);
      CollectIds(r.bodies, elements);
      for (const auto& [id, edge] : r.topology.edges) elements.insert(id);
      for (const auto& [id, vertex] : r.topology.vertices) elements.insert(id);
      CollectLinks(r.pmi, links);
    }
  };
  add(document);
  for (const auto& [key, p] : products)
    if (p.document) add(*p.document);
  // A link of 0 counts as no link. With links 0, 5 and 9 and received ids 5 and 7, linked becomes
  // 2 and received 1.
  links.erase(0);
  linked = links.size();
  received =
      static_cast<size_t>(std::count_if(links.begin(), links.end(), [&](int id) { return elements.count(id) > 0; }));
}

// Solids, shells and faces are gathered as sets of ids, so one that comes back with a later
// element does not raise the topology counts. The kinds are a plain tally of the elements added,
// whatever their ids.
void KOVHostRecord::ShapeDigester::Add(const KOVHostShapeWalk::Element& e) {
  ++_digest.kinds[e.kind];
  if (e.kind == "volume") _solids.insert(e.id);
  _digest.attributes += e.attributes.size();
  for (const KOVHostShapeWalk::Shell& shell : e.shells) {
    _shells.insert(shell.id);
    _digest.attributes += shell.attributes.size();
    for (const KOVHostShapeWalk::Face& face : shell.faces) {
      _faces.insert(face.id);
      _digest.attributes += face.attributes.size();
    }
  }
  for (const KOVHostShapeWalk::Face& face : e.faces) {
    _faces.insert(face.id);
    _digest.attributes += face.attributes.size();
  }
  // This and the id collection go over the shells and faces by themselves, which is why the loops
  // above leave presentation and loop ids alone.
  PresentationOf(e, _digest);
  CollectIds(e, _ids);
  _digest.lengthFactors.insert(e.lengthFactor);
}

// Edges are tallied by number, not by id, so the caller must hand over each edge once, and none
// that is also in the topology given to Finish; such an edge would count twice.
void KOVHostRecord::ShapeDigester::AddEdge(const KOVHostShapeWalk::Edge& edge) {
  ++_edges;
  _digest.attributes += edge.attributes.size();
  _ids.insert(edge.id);
}

KOVHostRecord::ShapeDigest KOVHostRecord::ShapeDigester::Finish(const KOVHostShapeWalk::Topology& topology) {
  // Edges handed over singly and those still in the topology are added: 4 and 8 give 12. Vertices
  // come from the topology alone.
  _digest.topology = {_solids.size(), _shells.size(), _faces.size(), _edges + topology.edges.size(),
                      topology.vertices.size()};
  for (const auto& [id, edge] : topology.edges) {
    _digest.attributes += edge.attributes.size();
    _ids.insert(id);
  }
  for (const auto& [id, vertex] : topology.vertices) {
    _digest.attributes += vertex.attributes.size();
    _ids.insert(id);
  }
  // A std::set is walked in ascending order, so the list comes out sorted and without duplicates,
  // as the ids field promises.
  _digest.ids.assign(_ids.begin(), _ids.end());
  _solids.clear();
  _shells.clear();
  _faces.clear();
  _ids.clear();
  // A member is not moved on return by itself; without std::move the sets and the id list would be
  // copied.
  return std::move(_digest);
}

// Answers a copy in both cases. ReleaseShapes relies on the second path, as it asks for the digest
// while none is kept yet.
KOVHostRecord::ShapeDigest KOVHostRecord::Representation::Digest() const {
  if (released) return *released;
  ShapeDigester digester;
  for (const KOVHostShapeWalk::Element& e : elements) digester.Add(e);
  return digester.Finish(topology);
}

void KOVHostRecord::Representation::ReleaseShapes() {
  // A second call does nothing, and a representation that never had shapes keeps a null digest
  // instead of an empty one.
  if (released || (elements.empty() && topology.edges.empty() && topology.vertices.empty())) return;
  // The digest must be made before the lists are emptied, because it is computed from them.
  released = std::make_shared<const ShapeDigest>(Digest());
  // Swapping with a temporary gives the memory back; clear() would leave the vector's capacity
  // allocated.
  std::vector<KOVHostShapeWalk::Element>().swap(elements);
  topology = {};
}

// The pointer goes into the map and stays valid while other products are added, but not once this
// product is erased or the record is gone.
const KOVHostRecord::Product* KOVHostRecord::Find(const std::string& key) const {
  auto it = products.find(key);
  return it == products.end() ? nullptr : &it->second;
}

// The caller gets its own share of the record, which stays alive even if a later SetLast replaces
// it.
std::shared_ptr<KOVHostRecord> KOVHostRecord::Last() {
  std::lock_guard<std::mutex> lock(LastMutex());
  return LastRecord();
}

void KOVHostRecord::SetLast(std::shared_ptr<KOVHostRecord> record) {
  std::lock_guard<std::mutex> lock(LastMutex());
  // If nobody else holds the previous record, it is destroyed here with the mutex still held, so
  // its destruction must not call Last or SetLast.
  LastRecord() = std::move(record);
}

std::vector<std::pair<std::string, double>> KOVHostRecord::CheckFigures(const KOVReport::PropertyCheck& check) {
  // The names match the figures by position, so a figure added or moved in the check needs the
  // same change here.
  static const char* const kNames[] = {"centroid_distance",
                                       "shell_centroid_distance",
                                       "wire_centroid_distance",
                                       "area",
                                       "shell_area",
                                       "volume",
                                       "length",
                                       "area_percent",
                                       "volume_percent",
                                       "length_percent",
                                       "box_percent",
                                       "box_distance"};
  std::vector<std::pair<std::string, double>> figures;
  if (check.kind == "children") {
    double a[3], b[3];
    check.computed.GetCentroid(a);
    check.file.GetCentroid(b);
    // The straight distance between the two centroids: (0, 0, 0) and (3, 4, 0) give 5.
    figures.emplace_back("centroid_distance", std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]));
    figures.emplace_back("counted", check.counted);
    figures.emplace_back("declared", check.declared);
    return figures;
  }
  if (check.kind == "tessellated") {
    static const char* const kCounts[] = {"facets", "file_facets", "segments", "file_segments"};
    // A negative entry is left out without shifting the names of the others: 120, 118, -1, 40
    // gives facets, file_facets and file_segments.
    for (size_t i = 0; i < check.figures.size() && i < std::size(kCounts); ++i)
      if (check.figures[i] >= 0) figures.emplace_back(kCounts[i], check.figures[i]);
    return figures;
  }
  // Indexes 10 and 11 are the two box figures; the ten before them are passed on whatever their
  // sign. The loop ends at the shorter of the two lists, so a check with fewer figures yields
  // fewer entries.
  for (size_t i = 0; i < check.figures.size() && i < std::size(kNames); ++i) {
    // Box figures of -1 say that no box was compared.
    if (i >= 10 && check.figures[i] < 0) continue;
    figures.emplace_back(kNames[i], check.figures[i]);
  }
  return figures;
}

std::vector<KOVHostRecord::ReportCount> KOVHostRecord::ReportCountsOf(const KOVReport& report, size_t firstLine) {
  // The report writes each count as "NAME : code C : count N".
  std::map<std::pair<std::string, int>, int> counts;
  const std::vector<KOVReport::Line> lines = report.GetLines();
  // A firstLine at or past the end gives an empty answer. Passing the number of lines present
  // before a run limits the counts to that run.
  for (size_t i = firstLine; i < lines.size(); ++i) {
    if (lines[i].call != "PutReport") continue;
    const std::string& text = lines[i].text;
    // The search runs from the end, so a name that itself contains such a marker stays whole.
    // "LINE : code 3 : count 12" gives the name LINE, code 3 and count 12.
    const size_t code = text.rfind(" : code "), count = text.rfind(" : count ");
    if (code == std::string::npos || count == std::string::npos || count < code) continue;
    int c = 0, n = 0;
    // 8 and 9 are the lengths of the two markers with their spaces; changing a marker's text means
    // changing its number too.
    const char* codeText = text.data() + code + 8;
    const char* countText = text.data() + count + 9;
    if (std::from_chars(codeText, text.data() + count, c).ec != std::errc() ||
        std::from_chars(countText, text.data() + text.size(), n).ec != std::errc())
      continue;
    // Lines with the same name and code are merged: counts of 3 and 4 become one entry of 7. The
    // map's order makes the answer sorted by name, then by code.
    counts[{text.substr(0, code), c}] += n;
  }
  std::vector<ReportCount> out;
  for (const auto& [key, n] : counts) out.push_back({key.first, key.second, n});
  return out;
}
