// Test support: parse a file into a node tree through the SAX layer and dump it as stable text.
#pragma once
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "KOVIXMLSAX2Factory.h"
#include "KOVSAXXMLReaderOptions.h"
#include "KOVStepXMLReader.h"

namespace xmltest {

// Keeps a copy of the tracked lists, which the reader empties at the end of the document.
class TrackingReader : public KOVStepXMLReader {
 public:
  using KOVStepXMLReader::KOVStepXMLReader;
  // GetTrackedList returning false leaves no entry at all, so tracked.count(key) tells a key that
  // was not tracked from one whose list is merely empty.
  HRESULT EndDocument() override {
    for (const char* key : {"PartVersion", "OccurrenceSingleOccurrence", "ProductConcept", "ProductClassRelationship",
                            "RepresentationLinkMotionAlongPath", "DocumentDefinition", "ExternalItem", "PartView",
                            "PartRelationshipAlternatePartRelationship", "PartVersionRelationship",
                            "AssemblyOccurrenceRelationshipSubstitution", "AssemblyViewRelationshipSubstitution",
                            "ProductConfiguration", "KinematicMechanismAssociation", "Part", "GeometricDimension",
                            "GeometricTolerance", "PropertyDefinition"}) {
      std::vector<KOVStepXMLNode*> copy;
      if (GetTrackedList(key, copy)) tracked[key] = copy;
    }
    // The base call comes last because it clears the lists just copied, and its result is passed
    // on so that a failure there still reaches the parser.
    return KOVStepXMLReader::EndDocument();
  }
  // Raw pointers to nodes this map does not own. The map sorts by key, so Dump prints the lists
  // alphabetically, whatever the order of the keys above.
  std::map<std::string, std::vector<KOVStepXMLNode*>> tracked;
};

struct Parsed {
  KOVVar<TrackingReader> reader;
  // Starts as a failure, so a caller that checks for S_OK also catches an input file that could
  // not be opened.
  HRESULT hr = E_FAIL;
};

inline Parsed ParseFile(const std::string& path) {
  Parsed out;
  KOVIXMLSAX2Factory_var factory;
  CreateKOVIXMLSAX2Factory(CLSID_XML4C_SAX, factory);
  KOVISAXXMLReader_var sax;
  factory->CreateSAXXMLReader(sax);
  // One object takes both content and errors, so the nodes and messages of a parse end up
  // together. It gets the path exactly as the caller wrote it, relative or not.
  out.reader.Attach(new TrackingReader(path));
  sax->SetContentHandler(out.reader.get());
  sax->SetErrorHandler(out.reader.get());
  sax->SetFeature(KOVSAXXMLReaderOptions::NamespacesFeature, true);
  sax->SetFeature(KOVSAXXMLReaderOptions::NamespacePrefixFeature, true);
  KOVIXMLInputSource_var source;
  if (FAILED(factory->CreateInputSource(path, "ProductStructure", source))) return out;
  out.hr = sax->Parse(source.get());
  return out;
}

// Each entry brings its own leading space: two nodes a and b give " a b", and an empty list gives
// an empty string. Expected values in the tests must therefore start with a space.
inline std::string Uids(const std::vector<KOVStepXMLNode*>& nodes) {
  std::string out;
  for (const KOVStepXMLNode* n : nodes) out += " " + (n ? (n->uid.IsNull() ? std::string("(root)") : n->uid.str()) : "(null)");
  return out;
}

inline void DumpNode(std::ostringstream& out, const KOVStepXMLNode* node, bool isRoot) {
  out << (isRoot ? std::string("(root)") : node->uid.str()) << " " << node->GetName().str();
  if (!node->GetType().IsNull()) out << " :" << node->GetType().str();
  out << "\n";
  for (const auto& [name, attribute] : node->GetSortedAttributes()) {
    // These two depend on where the checkout lies and how the file was opened, so they would break
    // the golden files.
    if (isRoot && (name == "FilePath" || name == "Path")) continue;
    out << "  @" << name << "@" << attribute.rank << " = \"" << attribute.value.str() << "\"\n";
  }
  for (const auto& links : node->GetChildTable())
    out << "  >" << links.tag.str() << "@" << links.rank << ":" << Uids(links.nodes) << "\n";
}

// Every node in creation order, then the tracked lists that are not empty, the roots and the messages.
inline std::string Dump(const Parsed& parsed) {
  std::ostringstream out;
  KOVVar<KOVStepXMLNodeContainer> container;
  parsed.reader->GetNodeContainer(container);
  DumpNode(out, container->GetRootNode(), true);
  for (const KOVStepXMLNode* node : container->GetNodes()) DumpNode(out, node, false);
  for (const auto& [key, nodes] : parsed.reader->tracked)
    if (!nodes.empty()) out << "tracked " << key << ":" << Uids(nodes) << "\n";
  out << "roots:" << Uids(parsed.reader->GetRoots()) << "\n";
  for (const auto& m : parsed.reader->GetMessages()) {
    // Paths of the fixtures differ from one checkout to another.
    std::string text = m.text.str();
    const std::string fixtures = std::filesystem::path(RAVELIN_FIXTURES).lexically_normal().string();
    // The search resumes where the replacement starts, so several paths in one message are all
    // replaced.
    for (size_t at = text.find(fixtures); at != std::string::npos; at = text.find(fixtures, at))
      text.replace(at, fixtures.size(), "<fixtures>");
    out << "message " << static_cast<int>(m.severity) << ": " << text << "\n";
  }
  return out.str();
}

// Binary mode keeps line ends as stored. A file that cannot be opened reads as empty text, so a
// missing golden file shows up as a difference from the dump.
inline std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace xmltest
