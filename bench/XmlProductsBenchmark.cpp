// XML product-structure benchmark: writes a flat AP242 XML assembly of many occurrences, then times the parse alone
// against the whole import with a host walk of its products, instances and placements. The file is written into
// a temporary folder of its own and removed afterwards.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "KOVIExchangeProductRepresentation.h"
#include "KOVIXMLSAX2Factory.h"
#include "KOVSAXDefaultHandler.h"
#include "KOVSAXXMLReaderOptions.h"
#include "KOVStepOptionsFromVURN.h"
#include "KOVStepXMLInputDocument.h"
#include "KOVVar.h"

namespace fs = std::filesystem;

namespace {

double Since(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Writes two parts: TOP, whose view holds one placed relationship per occurrence, and LEAF, whose
// view holds the occurrences themselves. Relationship i refers to occ_i and moves it i along x
// without rotation, so i = 3 gives the translation 3 0 0.
void WriteAssembly(const fs::path& file, int occurrences) {
  std::ofstream out(file, std::ios::binary);
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<n0:Uos xmlns:n0=\"http://standards.iso.org/iso/ts/10303/-3001/-ed-2/tech/xml-schema/bo_model\" "
         "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n<DataContainer xsi:type=\"n0:AP242DataContainer\">\n"
         "<Part uid=\"p_top\"><Id id=\"TOP\"/><Versions><PartVersion uid=\"pv_top\"><Id id=\"A\"/><Views>"
         "<PartView uid=\"pvw_top\" xsi:type=\"n0:AssemblyDefinition\">\n";
  // Each uidRef written here points forward, to an occurrence that appears only in the second
  // part, so the reader cannot resolve it at the moment it is read.
  for (int i = 0; i < occurrences; ++i)
    out << "<ViewOccurrenceRelationship uid=\"vor_" << i << "\" xsi:type=\"n0:NextAssemblyOccurrenceUsage\">"
        << "<Related uidRef=\"occ_" << i << "\"/><TranslationVector>" << i << " 0 0</TranslationVector>"
        << "<RotationMatrix>1 0 0 0 1 0 0 0 1</RotationMatrix></ViewOccurrenceRelationship>\n";
  out << "</PartView></Views></PartVersion></Versions></Part>\n"
         "<Part uid=\"p_leaf\"><Id id=\"LEAF\"/><Versions><PartVersion uid=\"pv_leaf\"><Id id=\"A\"/><Views>"
         "<PartView uid=\"pvw_leaf\" xsi:type=\"n0:PartView\">\n";
  // The uids must match the references above one for one. All occurrences belong to the one leaf
  // part, so the file grows in instances while the number of products stays at two.
  for (int i = 0; i < occurrences; ++i)
    out << "<Occurrence uid=\"occ_" << i << "\" xsi:type=\"n0:SingleOccurrence\"><Id id=\"LEAF." << i
        << "\"/></Occurrence>\n";
  out << "</PartView></Views></PartVersion></Versions></Part>\n</DataContainer>\n</n0:Uos>\n";
}

// Gives the baseline that the import time is divided by: the same file through the SAX reader,
// with a default handler in place of the document.
double ParseOnly(const std::string& path) {
  KOVIXMLSAX2Factory_var factory;
  CreateKOVIXMLSAX2Factory(CLSID_XML4C_SAX, factory);
  KOVISAXXMLReader_var sax;
  factory->CreateSAXXMLReader(sax);
  KOVVar<KOVSAXDefaultHandler> handler;
  handler.Attach(new KOVSAXDefaultHandler);
  sax->SetContentHandler(handler.get());
  sax->SetErrorHandler(handler.get());
  sax->SetFeature(KOVSAXXMLReaderOptions::NamespacesFeature, true);
  sax->SetFeature(KOVSAXXMLReaderOptions::NamespacePrefixFeature, true);
  KOVIXMLInputSource_var source;
  factory->CreateInputSource(path, "ProductStructure", source);
  // The clock starts after the factory, the reader and the source are set up, so their cost is
  // left out.
  const auto t0 = std::chrono::steady_clock::now();
  sax->Parse(source.get());
  const double seconds = Since(t0);
  // The handler is declared after the reader and so released before it; detaching it first leaves
  // the reader no pointer to a released object.
  sax->SetContentHandler(nullptr);
  sax->SetErrorHandler(nullptr);
  return seconds;
}

}  // namespace

int main(int argc, char** argv) {
  int occurrences = 20000;
  // Other arguments leave the default of 20000. Text that is not a number becomes 0 in atoi and
  // ends in the usage message below.
  if (argc > 2 && std::string(argv[1]) == "--occurrences") occurrences = std::atoi(argv[2]);
  if (occurrences < 1) {
    std::fprintf(stderr, "usage: %s [--occurrences N]\n", argv[0]);
    return 2;
  }
  // mkdtemp writes the final name over the X characters, so this has to be a writable array and
  // not a pointer to a literal.
  char pattern[] = "/tmp/ravelin-bench-xmlproducts-XXXXXX";
  if (!mkdtemp(pattern)) return 1;
  const fs::path folder = pattern;
  const fs::path file = folder / "assembly.stpx";
  WriteAssembly(file, occurrences);
  // No schema: the benchmark measures the reader, its tree and the exchange objects.
  const fs::path resources = folder / "no-resources";
  fs::create_directories(resources);
  // Set before the options instance and the document are created, so that neither can start with
  // another resource folder.
  setenv("RAVELIN_RESOURCES", resources.c_str(), 1);
  KOVStepOptionsFromVURN::CreateInstance();

  const double parse = ParseOnly(file.string());
  int walked = 0;
  double initialize = 0;
  // This span covers creating the document, building the tree, the walk and, as the inner scope
  // closes before it is read, the release of all these objects.
  const auto t0 = std::chrono::steady_clock::now();
  {
    KOVVar<KOVStepXMLInputDocument> document;
    document.Attach(new KOVStepXMLInputDocument);
    document->Initialize(file.string());
    initialize = Since(t0);
    KOVIExchangeRepresentation_var rep;
    document->GetRepresentation("ProductStructureRepresentation", rep);
    KOVIExchangeProductRepresentation_var structure(rep);
    KOVListValKOVIExchangeProduct_var roots;
    // Without the representation the list of roots stays empty, walked stays 0 and the exit status
    // is 1.
    if (structure) structure->GetRootProducts(roots);
    for (const auto& root : roots) {
      KOVListValKOVIExchangeProductInstance_var instances;
      root->GetInstanceList(instances);
      // One level is enough, since the assembly is flat: every instance hangs directly under the
      // top product.
      for (const auto& instance : instances) {
        double m[9], t[3];
        KOVIExchangeProduct_var child;
        // An instance counts only if both its placement and its product are delivered.
        if (instance->GetPlacement(m, t) == S_OK && instance->GetReferenceProduct(child) == S_OK) ++walked;
      }
    }
  }
  const double import = Since(t0);
  std::printf("%d occurrences (%d walked): parse alone %.3f s, import with the walk %.3f s (%.2fx the parse; "
              "the tree %.3f s, the exchange objects and the walk %.3f s)\n",
              occurrences, walked, parse, import, import / parse, initialize, import - initialize);
  // With an error code remove_all does not throw for a file system error, so a failed clean-up
  // does not change the exit status.
  std::error_code ec;
  fs::remove_all(folder, ec);
  KOVStepOptionsFromVURN::DeleteInstance();
  // The times describe a whole import only if every occurrence written was also reached; any other
  // count gives status 1.
  return walked == occurrences ? 0 : 1;
}
