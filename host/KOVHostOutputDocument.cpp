// KOVHostOutputDocument: walks an input document as a real host does and records what it receives.
#include "KOVHostOutputDocument.h"

#include <algorithm>
#include <atomic>
#include <optional>

#include "KOVDXTvp.h"
#include "KOVHostConfigWalk.h"
#include "KOVHostCreatedDocument.h"
#include "KOVHostJsonWriter.h"
#include "KOVHostPdmWalk.h"
#include "KOVIExchangeAnnotationSetRepresentation.h"
#include "KOVIExchangeBoundaryRepresentation.h"
#include "KOVIExchangeDocumentHeaderInfo.h"
#include "KOVIExchangeDocumentOrientation.h"
#include "KOVIExchangeFileInfo.h"
#include "KOVIExchangeKinematicMotion.h"
#include "KOVIExchangeKinematicsRepresentation.h"
#include "KOVIExchangePLMObject.h"
#include "KOVIExchangePLMProperties.h"
#include "KOVIExchangeProductRepresentation.h"
#include "KOVIExchangeProductTmp.h"
#include "KOVIExchangeRepresentation.h"
#include "KOVIExchangeTessellatedAnnotationRepresentation.h"
#include "KOVIExchangeTessellatedRepresentation.h"
#include "KOVIExchangeUserProperties.h"
#include "KOVIExchangeValidationProperties.h"
#include "KOVStepOptions.h"

namespace {

using Property = KOVHostRecord::Property;

std::string S(const KOVUnicodeString& s) { return s.str(); }

// The interface I of an object, or an empty handle.
template <class I>
KOVVar<I> Query(KOVBaseUnknown* object) {
  // The result of QueryInterface is not looked at: an object without the interface leaves the
  // handle empty, and so does a null object, so callers test the handle alone.
  KOVVar<I> out;
  if (object) object->QueryInterface(I::ClassIID(), out.Out());
  return out;
}

// Pairs parallel lists by position; the lists count from 1. The names set the length: with three
// names and two values the third property keeps an empty value, and values beyond the last name
// are dropped. Types follow the same rule and may be left out.
std::vector<Property> Pairs(const KOVListValKOVUnicodeString& names, const KOVListValKOVUnicodeString& values,
                            const KOVListValKOVUnicodeString* types = nullptr) {
  std::vector<Property> out;
  const int n = names.Size();
  for (int i = 1; i <= n; ++i) {
    Property p;
    p.name = S(names[i]);
    if (i <= values.Size()) p.value = S(values[i]);
    if (types && i <= types->Size()) p.type = S((*types)[i]);
    out.push_back(std::move(p));
  }
  return out;
}

// Calls a one-text getter and keeps the text only for an S_OK answer.
template <class F>
std::optional<std::string> Text(F getter) {
  KOVUnicodeString s;
  // The test is for S_OK itself, not SUCCEEDED, so S_FALSE counts as no answer. An empty text
  // answered with S_OK is kept, which lets the record tell "empty" from "not given".
  if (getter(s) == S_OK) return S(s);
  return std::nullopt;
}

void ReadHeader(KOVIExchangeInputDocument* document, KOVHostRecord::Document& out) {
  auto header = Query<KOVIExchangeDocumentHeaderInfo>(document);
  if (!header) return;
  // A key enters the header map only when its getter answered, so a missing key means the document
  // gave no such text.
  auto keep = [&](const char* key, std::optional<std::string> v) {
    if (v) out.header[key] = *v;
  };
  keep("FileName", Text([&](KOVUnicodeString& s) { return header->GetDocumentFileName(s); }));
  keep("PartNumber", Text([&](KOVUnicodeString& s) { return header->GetDocumentPartNumber(s); }));
  keep("ModificationDate", Text([&](KOVUnicodeString& s) { return header->GetDocumentModificationDate(s); }));
  keep("SourceSystem", Text([&](KOVUnicodeString& s) { return header->GetDocumentSourceSystem(s); }));
  keep("Revision", Text([&](KOVUnicodeString& s) { return header->GetDocumentRevision(s); }));
  keep("Description", Text([&](KOVUnicodeString& s) { return header->GetDocumentDescription(s); }));
  KOVUnicodeString format, modeler, third, fourth;
  if (header->GetDocumentFormatAndModeler(format, modeler, third, fourth) == S_OK) {
    out.header["Format"] = S(format);
    out.header["Modeler"] = S(modeler);
  }
  KOVIExchangePLMObject_var plm(header);
  if (plm) {
    KOVUnicodeString status, level, third2;
    if (plm->GetApprovalInformation(status, level, third2) == S_OK) {
      out.header["ApprovalStatus"] = S(status);
      out.header["ApprovalLevel"] = S(level);
    }
  }
}

void ReadValidationProperties(KOVIExchangeInputDocument* document, KOVHostRecord::Document& out) {
  using VP = KOVIExchangeValidationProperties;
  auto vp = Query<VP>(document);
  if (!vp) return;
  int status = 0;
  // The status is the gate: unless it is answered with S_OK, no area, length, volume or centroid
  // is asked for and the map stays empty. Every entry is a list of numbers, one for the status and
  // the scalars, three for a centroid.
  if (vp->GetVPFromNode(nullptr, VP::PropertyStatus, status) != S_OK) return;
  out.validationProperties["status"] = {static_cast<double>(status)};
  const std::pair<const char*, VP::NameProperty> scalars[] = {
      {"solid_area", VP::SolidArea}, {"shell_area", VP::ShellArea}, {"wire_length", VP::WireLength},
      {"volume", VP::SolidVolume}};
  for (const auto& [key, code] : scalars) {
    double v = 0;
    if (vp->GetVPFromNode(nullptr, code, v) == S_OK) out.validationProperties[key] = {v};
  }
  const std::pair<const char*, VP::NameProperty> points[] = {
      {"solid_centroid", VP::SolidCentroid}, {"wire_centroid", VP::WireCentroid}, {"shell_centroid", VP::ShellCentroid}};
  for (const auto& [key, code] : points) {
    double x = 0, y = 0, z = 0;
    if (vp->GetVPFromNode(nullptr, code, x, y, z) == S_OK) out.validationProperties[key] = {x, y, z};
  }
}

}  // namespace

namespace {
// The flag is shared by all output documents of the process. As a static inside a function it is
// initialised at the first call, so a setter may run before any other object of this unit is used.
std::atomic<bool>& BuildShapesFlag() {
  static std::atomic<bool> flag{false};
  return flag;
}
}  // namespace

namespace {
// Where the record is written, shared by all output documents. The first Convert that finds an
// output sets started, and later ones then run without one.
struct RecordOutput {
  KOVHostJsonOutput* out = nullptr;
  bool started = false;
};
RecordOutput& Output() {
  static RecordOutput output;
  return output;
}
}  // namespace

// Setting an output also clears started, so the next Convert writes its record again, even to an
// output used before.
void KOVHostOutputDocument::SetRecordOutput(KOVHostJsonOutput* out) { Output() = {out, false}; }

bool KOVHostOutputDocument::RecordStarted() { return Output().started; }

void KOVHostOutputDocument::SetBuildShapes(bool build) { BuildShapesFlag() = build; }

namespace {
std::atomic<bool>& KeepShapesFlag() {
  static std::atomic<bool> flag{true};
  return flag;
}
}  // namespace

// Matters when no record is being written: WalkDocumentRest then keeps the shapes if the flag is
// set and releases them otherwise. While a record is written they are released whatever the flag
// says.
void KOVHostOutputDocument::SetKeepShapes(bool keep) { KeepShapesFlag() = keep; }

bool KOVHostOutputDocument::BuildShapes() { return BuildShapesFlag(); }

KOVHostOutputDocument::KOVHostOutputDocument(std::string name) : _name(std::move(name)) {}

KOVHostOutputDocument::~KOVHostOutputDocument() = default;

const std::vector<std::string>& KOVHostOutputDocument::RepresentationNames() {
  // The order counts. WalkDocument reads the first name, which leads to the products, and
  // WalkDocumentRest reads from the second on; with another name in front the products would not
  // be reached before their documents are needed.
  static const std::vector<std::string> names = {"ProductStructureRepresentation", "BoundaryRepresentation",
                                                 "TessellatedRepresentation", "3dTessellatedAnnotationRepresentation",
                                                 "3dSemanticAnnotationRepresentation", "CompositesRepresentation",
                                                 "AnnotationSetRepresentation"};
  return names;
}

HRESULT KOVHostOutputDocument::Initialize() { return S_OK; }

HRESULT KOVHostOutputDocument::SetConversionOptions(const KOVListValKOVUnicodeString& names,
                                                    const KOVListValKOVUnicodeString& values) {
  _options.clear();
  // Unequal lists are still used as far as both reach: three names and two values store two
  // options and answer E_INVALIDARG. Options of an earlier call are gone in either case.
  const int n = std::min(names.Size(), values.Size());
  for (int i = 1; i <= n; ++i) _options.emplace_back(S(names[i]), S(values[i]));
  return names.Size() == values.Size() ? S_OK : E_INVALIDARG;
}

HRESULT KOVHostOutputDocument::SetLogError(KOVIExchangeLogError* log) {
  _log = log;
  return S_OK;
}

// Works in two passes. The first, WalkDocument, follows the product structure, fills the products
// and notes their documents in _partDocuments. The second, WalkDocumentRest, reads the shapes and
// other representations, first of each product's document, then of the top one. Closing comes
// last, because both passes still read from the documents.
HRESULT KOVHostOutputDocument::Convert(const KOVIExchangeInputDocument_var& input) {
  if (!input) return E_INVALIDARG;
  _record = std::make_shared<KOVHostRecord>();
  _record->outputDocument = _name;
  _record->options = _options;
  _path.clear();
  _partDocuments.clear();
  // One record is written per output: a second conversion is held only.
  KOVHostJsonOutput* out = Output().started ? nullptr : Output().out;
  if (out) Output().started = true;
  _out = out;
  WalkDocument(input.get(), _record->document, true);
  _record->roots = _record->document.roots;
  // The products' documents are read in key order, the order of the record, each written as it is read.
  if (out) KOVHostJsonWriter::BeginProducts(*out);
  // The map does not grow during this loop: WalkDocumentRest skips the product structure
  // representation, the one place from which products are added.
  for (auto& [key, p] : _record->products) {
    if (out) KOVHostJsonWriter::BeginProduct(*out, p);
    const auto part = _partDocuments.find(key);
    // A product has a document record but no entry here when its file was nested too deep: that
    // record is written as it stands. A product that handed out no document gets a null instead,
    // so each product written has something in the document's place.
    if (part != _partDocuments.end() && p.document) {
      KOVIExchangeInputDocument* document = part->second.document.get();
      WalkDocumentRest(document, *p.document, part->second.referenced);
      // An entry in _built exists only for a document whose shapes gave at least one solid, so a
      // part without solids hands over no properties.
      if (_built.count(document)) KOVDXGvp::SetPartGVP(KOVUnicodeString(p.name), _built[document]);
    } else if (out && p.document) {
      KOVHostJsonWriter::WriteDocument(*out, *p.document);
    } else if (out) {
      KOVHostJsonWriter::WriteNull(*out);
    }
    if (out) KOVHostJsonWriter::EndProduct(*out);
  }
  _partDocuments.clear();
  if (out) KOVHostJsonWriter::BeginTopDocument(*out);
  WalkDocumentRest(input.get(), _record->document, true);
  // Sub-documents are closed before the top document, last opened first. A document's Close hands the part the
  // host's last computed properties: those of that document's shapes.
  const bool built = BuildShapes();
  // A document checks its tessellated properties when it goes: each goes right after its Close, while the last
  // tessellated properties are still its own.
  for (auto it = _subDocuments.rbegin(); it != _subDocuments.rend(); ++it) {
    // A document without solids is given empty properties, not skipped; otherwise its Close would
    // find those of the document closed before it. The lookup uses the raw pointer and so has to
    // come before the handle is let go.
    if (built) KOVDXGvp::SetLastGeometricProperties(_built.count(it->get()) ? _built[it->get()] : KOVDXGvp());
    if (built) KOVDXTvp::SetLastTessellatedProperties(_builtTvp.count(it->get()) ? _builtTvp[it->get()] : KOVDXTvp());
    (*it)->Close();
    *it = nullptr;
  }
  _subDocuments.clear();
  // The loop above has left the last part's tessellated properties in place. They are replaced by
  // the top document's own, or by empty ones, since the caller still holds that document and it
  // goes later.
  if (built) KOVDXTvp::SetLastTessellatedProperties(_builtTvp.count(input.get()) ? _builtTvp[input.get()] : KOVDXTvp());
  _builtTvp.clear();
  // The top document's own shapes, or, for a product structure, those of the parts it created: what the whole
  // import built, which the task compares with the file's part properties.
  if (built) {
    // The top document's own solids win; the sum over _built is taken only when it has none. The
    // sum counts each document once, however many instances place its part: a bracket placed four
    // times adds its volume once.
    KOVDXGvp whole;
    if (_built.count(input.get())) whole = _built[input.get()];
    else
      for (const auto& [document, gvp] : _built) whole += gvp;
    KOVDXGvp::SetLastGeometricProperties(whole);
  }
  _built.clear();
  _out = nullptr;
  _record->converted = true;
  // The created document shares the finished record. Until this point of a first conversion
  // GetImportedDocument has nothing to hand out and answers E_FAIL.
  _created.Attach(new KOVHostCreatedDocument(_record));
  KOVHostRecord::SetLast(_record);
  if (_log) _log->AddLine(KOVUnicodeString("Conversion by the stand-in host: " + _name), 4, 2);
  return S_OK;
}

HRESULT KOVHostOutputDocument::Close() {
  // Only the log is let go. The record and the created document stay, so GetImportedDocument still
  // answers after Close.
  _log = nullptr;
  return S_OK;
}

HRESULT KOVHostOutputDocument::GetImportedDocument(KOVBaseUnknown_var& document) {
  document = _created;
  return _created ? S_OK : E_FAIL;
}

void KOVHostOutputDocument::WalkDocument(KOVIExchangeInputDocument* document, KOVHostRecord::Document& out,
                                         bool productStructure) {
  // First pass over one document: its own data, then its product structure. With productStructure
  // set, the last step walks the products, and FinishProduct calls back here for each document
  // they hand out, so this method is re-entered for nested files.
  KOVUnicodeString path;
  if (document->GetDocumentPATH(path) == S_OK) out.path = S(path);
  ReadHeader(document, out);
  auto orientation = Query<KOVIExchangeDocumentOrientation>(document);
  if (orientation) {
    KOVIExchangeDocumentOrientation::Orientation code = KOVIExchangeDocumentOrientation::OrientationUnset;
    if (orientation->GetDocumentOrientation(code) == S_OK) out.orientation = static_cast<int>(code);
  }
  ReadValidationProperties(document, out);
  KOVHostPdmWalk::ReadDocument(document, out);

  // No output is passed even when a record is being written, because the products have to be known
  // before the writing starts. The representation waits in the list until WalkDocumentRest writes
  // it as its first entry.
  ReadRepresentation(document, RepresentationNames().front(), out, productStructure, nullptr);
}

void KOVHostOutputDocument::WalkDocumentRest(KOVIExchangeInputDocument* document, KOVHostRecord::Document& out,
                                             bool productStructure) {
  KOVHostJsonOutput* json = _out;
  // The representations read before (the product structure) and those another walk adds (the configurations),
  // each written and its elements let go; without a record to write, let go unless they are to be kept. The others
  // are written (and let go) as they are read.
  size_t written = 0;
  const bool keep = !json && KeepShapesFlag();
  // The cursor written marks the first representation not yet dealt with. When writing, the first
  // call handles entry 0, the product structure; the loop below moves the cursor to 7 past the six
  // it reads; if the configurations then add two, the last call writes entries 7 and 8.
  auto write = [&] {
    if (keep) return;
    for (; written < out.representations.size(); ++written) {
      if (json) KOVHostJsonWriter::WriteRepresentation(*json, out.representations[written]);
      out.representations[written].ReleaseShapes();
    }
  };
  if (json) KOVHostJsonWriter::BeginDocument(*json);
  write();
  const std::vector<std::string>& names = RepresentationNames();
  for (size_t i = 1; i < names.size(); ++i) {
    ReadRepresentation(document, names[i], out, productStructure, json);
    // With an output, ReadRepresentation has already written the new entry, so the cursor just
    // steps over it; calling write here would put it in the record twice.
    if (json) written = out.representations.size();
    else write();
  }
  WalkKinematics(document);
  KOVHostConfigWalk::Read(document, out);
  write();
  if (json) KOVHostJsonWriter::EndDocument(*json, out);
}

void KOVHostOutputDocument::ReadRepresentation(KOVIExchangeInputDocument* document, const std::string& name,
                                               KOVHostRecord::Document& out, bool productStructure,
                                               KOVHostJsonOutput* json) {
  KOVIExchangeRepresentation_var rep;
  HRESULT hr = document->GetRepresentation(KOVUnicodeString(name), rep);
  // The entry is added even when the document has no such representation, so the record keeps the
  // result code of each request. The reference taken next stays valid because nothing more is
  // added to this document's list during the call; products reached below have lists of their own.
  out.representations.push_back({name, hr, static_cast<bool>(rep), {}, {}, {}, {}});
  KOVHostRecord::Representation& read = out.representations.back();
  bool begun = false;
  // The interface tests are separate, not alternatives: one representation may offer several of
  // them, and each one found adds its part to the same entry.
  if (KOVIExchangeBoundaryRepresentation_var brep = rep) {
    // The file's validation properties of each volume, for the check of the solids built.
    std::map<int, std::vector<double>> volumes;
    if (json) {
      // Each element is written as soon as it is read, then each edge its loops reached, read once the elements
      // are, in id order; their digest is kept.
      KOVHostRecord::ShapeDigester digester;
      KOVHostJsonWriter::BeginRepresentation(*json, read);
      begun = true;
      // Puts off opening the element list until the first element arrives, so a representation
      // without elements writes no list.
      bool any = false;
      // Has to be set before the walk, which consults it to leave the edges for TakeEdges further
      // down.
      read.topology.deferred = KOVHostShapeWalk::DeferEdges();
      KOVHostShapeWalk::Walk(brep.get(), read.topology, [&](KOVHostShapeWalk::Element&& e) {
        if (!any) KOVHostJsonWriter::BeginElements(*json);
        any = true;
        KOVHostJsonWriter::WriteElement(*json, e);
        digester.Add(e);
        // The numbers are copied out now because the element is not kept once it is written, while
        // CheckSolids needs them after the solids are built.
        if (auto gvp = e.data.find("gvp"); e.kind == "volume" && gvp != e.data.end()) volumes[e.id] = gvp->second;
      });
      if (any) KOVHostJsonWriter::EndElements(*json);
      // Worked out before TakeEdges empties the edges. Vertices alone also count: the edge section
      // is then opened without edges, and EndEdges still receives the topology.
      const bool topology = KOVHostShapeWalk::HasEdges(read.topology) || !read.topology.vertices.empty();
      if (topology) {
        KOVHostJsonWriter::BeginEdges(*json);
        KOVHostShapeWalk::TakeEdges(read.topology, [&](KOVHostShapeWalk::Edge&& edge) {
          KOVHostJsonWriter::WriteEdge(*json, edge);
          digester.AddEdge(edge);
        });
        KOVHostJsonWriter::EndEdges(*json, read.topology);
      }
      // Finish still needs the topology, so the digest is completed before the topology is
      // cleared. Nothing read means no digest.
      if (any || topology)
        read.released = std::make_shared<const KOVHostRecord::ShapeDigest>(digester.Finish(read.topology));
      read.topology = {};
    } else {
      read.elements = KOVHostShapeWalk::Walk(brep.get(), read.topology);
      for (const KOVHostShapeWalk::Element& e : read.elements)
        if (auto gvp = e.data.find("gvp"); e.kind == "volume" && gvp != e.data.end()) volumes[e.id] = gvp->second;
    }
    read.bodies = KOVHostBodyWalk::Walk(brep.get());
    if (BuildShapes()) {
      // Builds and checks the exact solids before any tessellated ones are merged in below, so
      // CheckSolids compares the file's figures with exact solids alone.
      out.shapes = KOVHostModeller::Build(brep.get());
      if (!out.shapes->solids.empty()) _built[document] = out.shapes->Gvp();
      CheckSolids(*out.shapes, volumes);
    }
  }
  if (KOVIExchangeTessellatedRepresentation_var tess = rep) {
    out.representations.back().tessellated = KOVHostTessWalk::Walk(tess.get());
    // Stored for every tessellated representation, even when no solid comes of it, as Convert
    // hands it back right before that document is closed.
    if (BuildShapes()) _builtTvp[document] = KOVHostTessWalk::Properties(out.representations.back().tessellated);
    // The top document presents its parts' tessellated shapes too: they are built in the parts' documents.
    if (BuildShapes() && !(productStructure && !_subDocuments.empty())) {
      KOVHostModeller::Part built = KOVHostModeller::Build(tess.get());
      // A build that gave neither elements nor failures is dropped, so shapes stays unset for it.
      // After a merge the properties in _built are taken again, because Merge measures the part
      // anew.
      if (!built.built.empty() || !built.failures.empty()) {
        if (!out.shapes) out.shapes.emplace();
        KOVHostModeller::Merge(*out.shapes, std::move(built));
        if (!out.shapes->solids.empty()) _built[document] = out.shapes->Gvp();
      }
    }
  }
  if (KOVIExchangeTessellatedAnnotationRepresentation_var pmi = rep)
    out.representations.back().pmi = KOVHostPmiWalk::Walk(pmi.get());
  if (KOVIExchangeAnnotationSetRepresentation_var annotations = rep)
    out.representations.back().annotationSet = KOVHostSemanticPMIWalk::Walk(annotations.get());
  if (json) {
    // The boundary branch has opened the entry itself if it streamed its elements; anything else,
    // a missing representation included, is opened here, so each Begin has its End.
    if (!begun) KOVHostJsonWriter::BeginRepresentation(*json, read);
    if (!begun && !read.elements.empty()) {
      KOVHostJsonWriter::BeginElements(*json);
      for (const KOVHostShapeWalk::Element& e : read.elements) KOVHostJsonWriter::WriteElement(*json, e);
      KOVHostJsonWriter::EndElements(*json);
    }
    KOVHostJsonWriter::EndRepresentation(*json, read);
    read.topology = {};
    read.ReleaseShapes();
  }
  if (!rep || !productStructure || name != "ProductStructureRepresentation") return;
  KOVIExchangeProductRepresentation_var structure(rep);
  if (!structure) return;
  KOVListValKOVIExchangeProduct_var roots;
  // On failure the roots stay empty, but the representation's entry is already in the record.
  if (FAILED(structure->GetRootProducts(roots))) return;
  for (const auto& root : roots) {
    std::string key = WalkProduct(root);
    // A root met before is still listed, since WalkProduct answers its key without walking it
    // again; an empty key means the root was null.
    if (!key.empty()) out.roots.push_back(key);
  }
}

// The motions or the mechanisms the document lists, as the STEP options asked for them.
void KOVHostOutputDocument::WalkKinematics(KOVIExchangeInputDocument* document) {
  KOVIExchangeRepresentation_var rep;
  if (document->GetRepresentation(KOVUnicodeString("VURN_KINEMATIC_REPRESENTATION"), rep) == S_OK)
    if (KOVIExchangeKinematicMotion_var motion(rep); motion)
      KOVHostKinematicsWalk::WalkMotion(motion.get(), _record->kinematics);
  // Emptied so that the second request cannot be mistaken for the first one's answer. Both add to
  // the one kinematics record shared by all documents of the conversion.
  rep = nullptr;
  if (document->GetRepresentation(KOVUnicodeString("KinematicsRepresentation"), rep) == S_OK)
    if (KOVIExchangeKinematicsRepresentation_var kinematics(rep); kinematics)
      KOVHostKinematicsWalk::WalkKinematics(kinematics.get(), _record->kinematics);
}

// One product on the walk: its record, its instances and the one whose product is being walked.
struct KOVHostOutputDocument::ProductFrame {
  KOVIExchangeProduct_var product;
  std::string key;
  // Points into the products map, whose elements stay in place while the walk adds others.
  KOVHostRecord::Product* record = nullptr;
  KOVListValKOVIExchangeProductInstance_var instances;
  // Position of the next instance, counted from 1 as in the list.
  int next = 1;
  // Holds the instance whose product is on the frame above; it is filled while that child is
  // walked and moved to the record when the child ends.
  std::optional<KOVHostRecord::Instance> pending;
};

// Walks one product once (products are keyed by name and UID) and answers its key.
std::string KOVHostOutputDocument::WalkProduct(const KOVIExchangeProduct_var& root) {
  // The walk keeps its own stack, so deep assemblies do not deepen the call stack. For a product A
  // with two instances of B, the first pushes a frame for B and is recorded when B finishes; the
  // second finds B in the map and is recorded at once with the same key.
  std::deque<ProductFrame> frames;
  std::string rootKey;
  if (!BeginProduct(root, frames, rootKey)) return rootKey;
  const size_t bottom = frames.size();
  while (frames.size() >= bottom) {
    ProductFrame& top = frames.back();
    // True at once for a product without instances, so its document is still walked by
    // FinishProduct.
    if (top.next > top.instances.Size()) {
      FinishProduct(top);
      std::string key = top.key;
      frames.pop_back();
      if (frames.size() < bottom) break;
      ProductFrame& parent = frames.back();
      parent.pending->product = key;
      parent.record->instances.push_back(std::move(*parent.pending));
      parent.pending.reset();
      continue;
    }
    // The position moves on before anything else, so a null instance is skipped and the walk
    // resumes after this one when its child is done.
    const KOVIExchangeProductInstance_var instance = top.instances[top.next++];
    if (!instance) continue;
    KOVHostRecord::Instance rec;
    KOVUnicodeString iname, idesc;
    if (instance->GetNameAndDescription(iname, idesc) == S_OK) {
      rec.name = S(iname);
      rec.description = S(idesc);
    }
    // Starting values for the getter, the identity and no shift; they are not recorded unless it
    // answers S_OK, so an unplaced instance stays without a matrix.
    double m[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    double t[3] = {0, 0, 0};
    if (instance->GetPlacement(m, t) == S_OK) {
      rec.matrix.emplace();
      std::copy(m, m + 9, rec.matrix->begin());
      rec.translation = std::array<double, 3>{t[0], t[1], t[2]};
    }
    if (KOVIExchangePLMObject_var plm(instance); plm) {
      KOVListValKOVUnicodeString n, v;
      if (plm->GetObjectInformation(n, v) == S_OK) rec.objectInformation = Pairs(n, v);
    }
    KOVHostPdmWalk::ReadInstance(instance.get(), rec);
    KOVIExchangeProduct_var child;
    if (instance->GetReferenceProduct(child) == S_OK) {
      // The frame may move when the stack grows: the record waits in it by value.
      top.pending = std::move(rec);
      std::string key;
      if (BeginProduct(child, frames, key)) continue;
      // No frame was pushed, so the back is still this instance's own product. The key names a
      // product already walked or on the path, or is empty for a null one, and the instance is
      // recorded in each case.
      ProductFrame& again = frames.back();
      again.pending->product = key;
      again.record->instances.push_back(std::move(*again.pending));
      again.pending.reset();
      continue;
    }
    // The reference product could not be had: the instance is kept without a product key.
    top.record->instances.push_back(std::move(rec));
  }
  return rootKey;
}

bool KOVHostOutputDocument::BeginProduct(const KOVIExchangeProduct_var& product, std::deque<ProductFrame>& frames,
                                         std::string& key) {
  // Answers true only when a frame was pushed. On false the key is still filled in for a product
  // known already, and is empty only when the product is null.
  key.clear();
  if (!product) return false;
  KOVUnicodeString name, version, productName, description, externalName;
  KOVIExchangeProduct::SourceTypes source = KOVIExchangeProduct::SourceNotKnown;
  HRESULT attrs = product->GetProductAttributes(name, version, productName, description, externalName, source);
  int uid = 0;
  HRESULT uidResult = product->GetUID(uid);
  // A "Bolt" with UID 12 becomes "Bolt#12", and one without a UID "Bolt#0". Products that give the
  // same key are one product to the walk.
  key = S(name) + "#" + std::to_string(uidResult == S_OK ? uid : 0);
  // A product on the current walk is already in the map: look for the cycle first, or it is never reported.
  if (_onPath.count(key)) {
    _record->walkErrors.push_back("product " + key + " contains itself; not walked again");
    return false;
  }
  if (_record->products.count(key)) return false;

  // std::map keeps this reference valid while the walk below adds the products it reaches.
  KOVHostRecord::Product& p = _record->products[key];
  p.key = key;
  p.name = S(name);
  if (attrs == S_OK) {
    p.version = S(version);
    p.productName = S(productName);
    p.description = S(description);
    p.externalName = S(externalName);
    p.sourceType = static_cast<int>(source);
  }
  // Left unset when not answered, which tells a product without a UID from one whose UID is 0,
  // though both keys end in "#0".
  if (uidResult == S_OK) p.uid = uid;
  p.filePath = Text([&](KOVUnicodeString& s) { return product->GetFilePath(s); });

  KOVHostShapeWalk::ReadAttributes(product.get(), p.userProperties);
  if (KOVIExchangePLMProperties_var plm(product); plm) {
    KOVListValKOVUnicodeString n, v, t;
    if (plm->GetPLMObjectAttributes(n, v, t) == S_OK) p.plmAttributes = Pairs(n, v, &t);
    KOVUnicodeString type;
    KOVListValKOVUnicodeString list;
    if (plm->GetPLMObjectType(type, list) == S_OK) p.plmType = S(type);
  }
  if (KOVIExchangePLMObject_var plm(product); plm) {
    KOVListValKOVUnicodeString n, v;
    if (plm->GetOwnerInformation(n, v) == S_OK) p.owner = Pairs(n, v);
    KOVUnicodeString status, level, third;
    if (plm->GetApprovalInformation(status, level, third) == S_OK) {
      p.approvalStatus = S(status);
      p.approvalLevel = S(level);
    }
    KOVListValKOVUnicodeString an, av;
    if (plm->GetApproverInformation(an, av) == S_OK) p.approver = Pairs(an, av);
    p.revision = Text([&](KOVUnicodeString& s) { return plm->GetRevisionInformation(s); });
    KOVListValKOVUnicodeString on, ov;
    if (plm->GetObjectInformation(on, ov) == S_OK) p.objectInformation = Pairs(on, ov);
  }
  if (KOVIExchangeFileInfo_var info(product); info) {
    p.fileName = Text([&](KOVUnicodeString& s) { return info->GetFileName(s); });
    p.fileExtension = Text([&](KOVUnicodeString& s) { return info->GetFileExtension(s); });
    p.currentFilePath = Text([&](KOVUnicodeString& s) { return info->GetCurrentFilePath(s); });
    p.originalFilePath = Text([&](KOVUnicodeString& s) { return info->GetOriginalFilePath(s); });
    std::uint8_t internal = 0;
    if (info->GetIsInternalComponent(internal) == S_OK) p.isInternalComponent = internal;
  }
  KOVHostPdmWalk::ReadProduct(product.get(), p);
  // A product hands out its mechanisms when the options ask for them through the products.
  const KOVStepOptions* options = KOVStepOptions::GetCurrentOptions();
  if (options && options->KinematicImportRequested() == KinematicMechanismRequested)
    if (KOVIExchangeProductTmp_var tmp(product); tmp) {
      KOVListValKOVIExchangeRepresentation_var mechanisms;
      if (SUCCEEDED(tmp->GetMechanismRepresentations(mechanisms)))
        KOVHostKinematicsWalk::WalkProductMechanisms(mechanisms, key, _record->kinematics);
    }

  // From here to FinishProduct the key is on the path. No return lies between this and the frame's
  // push, so each entry is taken off again by the frame that made it.
  _path.push_back(key);
  _onPath.insert(key);
  ProductFrame frame;
  frame.product = product;
  frame.key = key;
  frame.record = &p;
  // A failed list is treated as empty: the product is recorded without instances and its document
  // is still read.
  if (FAILED(product->GetInstanceList(frame.instances))) frame.instances = {};
  frames.push_back(std::move(frame));
  return true;
}

// Once the instances are walked: the product's document is walked, then the product leaves the path.
void KOVHostOutputDocument::FinishProduct(ProductFrame& frame) {
  KOVHostRecord::Product& p = *frame.record;
  KOVIExchangeInputDocument_var document;
  // The result is kept in the record whatever it is, so a failure can be told from a success that
  // gave no document.
  p.documentResult = frame.product->GetDocument(document);
  if (SUCCEEDED(p.documentResult) && document) {
    p.document = std::make_unique<KOVHostRecord::Document>();
    // Added before the document is walked, so documents found inside it stand later in the list
    // and are closed before it. One nested too deep is in the list too and is closed like the
    // others.
    _subDocuments.push_back(document);
    // A referenced file has a product structure of its own; a part of this file repeats this file's.
    const bool referenced = p.filePath && !p.filePath->empty();
    // Only referenced files count towards the depth, which rises just for the time their structure
    // is walked. At the limit the file keeps an empty document record and no _partDocuments entry,
    // so the second pass leaves it out.
    if (referenced && _documentDepth >= kMaxReferencedDepth) {
      _record->walkErrors.push_back("product " + frame.key + ": referenced files nested deeper than " +
                                    std::to_string(kMaxReferencedDepth) + " levels; its file is not walked");
    } else {
      if (referenced) ++_documentDepth;
      WalkDocument(document.get(), *p.document, referenced);
      if (referenced) --_documentDepth;
      _partDocuments[frame.key] = {document, referenced};
    }
  }
  // Done after the document's walk, so a referenced file that leads back to this product is
  // reported as a cycle.
  _onPath.erase(frame.key);
  _path.pop_back();
}

// Each solid built whose element gave the file's validation properties is compared with what the modeller computed.
void KOVHostOutputDocument::CheckSolids(const KOVHostModeller::Part& part,
                                        const std::map<int, std::vector<double>>& volumes) {
  for (const KOVHostModeller::Solid& solid : part.solids) {
    const auto volume = volumes.find(solid.id);
    // Solids without figures from the file are passed over, as is a list that does not hold
    // exactly five numbers: volume, area, then the centroid's x, y and z.
    if (volume == volumes.end() || volume->second.size() != 5) continue;
    const std::vector<double>& v = volume->second;
    KOVReport::PropertyCheck check;
    check.kind = "solid";
    check.owner = "#" + std::to_string(solid.id);
    check.hasComputed = check.hasFile = true;
    check.computed = KOVDXGvp(solid.properties.volume, solid.properties.area, solid.properties.centroid.data());
    // A volume or area that is zero or negative is left unset. For a cube of side 2 the list {8,
    // 24, 1, 1, 1} sets volume 8 and area 24, and the centroid is read from the third number on.
    if (v[0] > 0) check.file.SetVolume(v[0]);
    if (v[1] > 0) check.file.SetArea(v[1]);
    check.file.SetCentroid(v.data() + 2);
    KOVDXGvp d;
    double e[6] = {0, 0, 0, 0, 0, 0};
    // Equivalent also fills d with properties and e with six numbers, so it has to run before the
    // figures are gathered.
    check.agreement = check.computed.Equivalent(check.file, 0.0, d, e) ? 1 : 0;
    // The figures are told apart by position alone, and e is not taken in its own order; the last
    // two places hold -1. Keep the order when adding to them.
    check.figures = {e[0], e[4], e[1], d.GetArea(), d.GetShellArea(), d.GetVolume(), d.GetLength(), e[2], e[5], e[3],
                     -1, -1};
    _record->validationChecks.push_back(std::move(check));
  }
}
