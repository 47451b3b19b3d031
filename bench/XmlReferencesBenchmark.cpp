// XML references benchmark: an AP242 XML file of many parts, each with a document of its own naming one Part 21
// file, is imported and every part's document asked for, as a host does; prints the time, the peak resident
// memory and how many distinct documents the parts received. Everything is written into a temporary folder of
// its own and removed afterwards.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "KOVIExchangeProductRepresentation.h"
#include "KOVStepOptionsFromVURN.h"
#include "KOVStepXMLInputDocument.h"
#include "KOVVar.h"

namespace fs = std::filesystem;

namespace {

// Linux gives ru_maxrss in kilobytes, hence the factor 1024. The value is a high-water mark for
// the whole process: it never falls, so a later reading can't be lower than an earlier one,
// whatever was freed in between.
long PeakBytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss * 1024;
}

// The number i ties each set of elements together through uids: for part 3 the view pvw3 names
// document version dv3, whose definition dd3 names file f3, whose external item carries the Part
// 21 name. That name is the same for every part, while the documents stay separate.
void WriteParts(const fs::path& file, int parts, const std::string& part21) {
  std::ofstream out(file, std::ios::binary);
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<n0:Uos xmlns:n0=\"http://standards.iso.org/iso/ts/10303/-3001/-ed-2/tech/xml-schema/bo_model\" "
         "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n<DataContainer "
         "xsi:type=\"n0:AP242DataContainer\">\n";
  for (int i = 0; i < parts; ++i) {
    const std::string n = std::to_string(i);
    out << "<Part uid=\"p" << n << "\"><Id id=\"P" << n << "\"/><Versions><PartVersion uid=\"pv" << n
        << "\"><Id id=\"1\"/><Views><PartView uid=\"pvw" << n << "\"><AssignedDocument uidRef=\"dv" << n
        << "\"/></PartView></Views></PartVersion></Versions></Part>\n"
        << "<Document uid=\"d" << n << "\"><Id id=\"g" << n
        << "\"/><DocumentTypes><ClassString>geometry</ClassString></DocumentTypes><Versions><DocumentVersion uid=\"dv"
        << n << "\"><Id id=\"1\"/><Views><DocumentDefinition uid=\"dd" << n
        << "\" xsi:type=\"n0:DigitalDocumentDefinition\"><Files><DigitalFile uidRef=\"f" << n
        << "\"/></Files></DocumentDefinition></Views></DocumentVersion></Versions></Document>\n"
        << "<File uid=\"f" << n << "\" xsi:type=\"n0:DigitalFile\"><ExternalItem uid=\"e" << n << "\"><Id id=\""
        << part21 << "\"/><Source><CharacterString>.</CharacterString></Source></ExternalItem></File>\n";
  }
  out << "</DataContainer>\n</n0:Uos>\n";
}

}  // namespace

int main(int argc, char** argv) {
  int parts = 1000;
  std::string part21 = std::string(RAVELIN_SHARED_DIR) + "/corpus/step/nist/nist_ctc_05_asme1_ap242-e1.stp";
  for (int i = 1; i < argc; ++i) {
    // An option given last, without a value, falls through to the usage text. Text that atoi can't
    // read gives 0, which is raised to 1, so at least one part is written.
    if (!std::strcmp(argv[i], "--parts") && i + 1 < argc) parts = std::max(1, std::atoi(argv[++i]));
    else if (!std::strcmp(argv[i], "--part21") && i + 1 < argc) part21 = argv[++i];
    else {
      std::fprintf(stderr, "usage: %s [--parts N] [--part21 FILE.stp]\n", argv[0]);
      return 2;
    }
  }
  if (!fs::is_regular_file(part21)) {
    std::fprintf(stderr, "%s: no such file (set --part21)\n", part21.c_str());
    return 2;
  }
  std::string folder = (fs::temp_directory_path() / "ravelin-xmlrefs-XXXXXX").string();
  // mkdtemp replaces the six X characters in the string's own buffer, so folder holds the real
  // path from here on.
  if (!mkdtemp(folder.data())) {
    std::perror("mkdtemp");
    return 1;
  }
  const fs::path geometry = fs::path(folder) / "geometry.stp";
  fs::copy_file(part21, geometry);
  const fs::path file = fs::path(folder) / "parts.stpx";
  // Only the bare file name goes into the XML, with "." as its source, so the copied geometry has
  // to lie in the same folder as the XML file.
  WriteParts(file, parts, geometry.filename().string());
  const fs::path resources = fs::path(folder) / "no-resources";
  fs::create_directories(resources);
  // Set before CreateInstance, so that code reading the variable from there on sees an existing
  // but empty folder.
  setenv("RAVELIN_RESOURCES", resources.c_str(), 1);
  KOVStepOptionsFromVURN::CreateInstance();

  int status = 0;
  const long before = PeakBytes();
  {
    const auto t0 = std::chrono::steady_clock::now();
    KOVVar<KOVStepXMLInputDocument> document;
    document.Attach(new KOVStepXMLInputDocument);
    if (FAILED(document->Initialize(file.string()))) status = 1;
    KOVIExchangeRepresentation_var representation;
    KOVListValKOVIExchangeProduct_var roots;
    if (document->GetRepresentation("ProductStructureRepresentation", representation) == S_OK)
      if (KOVIExchangeProductRepresentation_var structure{representation}) structure->GetRootProducts(roots);
    // Addresses are compared, not contents. A part whose document gives no structure inserts null,
    // and all such parts together count as one entry.
    std::set<const void*> distinct;
    int received = 0;
    KOVListValKOVIExchangeInputDocument_var held;
    for (const auto& root : roots) {
      KOVListValKOVIExchangeProductInstance_var instances;
      if (root) root->GetInstanceList(instances);
      for (const auto& instance : instances) {
        KOVIExchangeProduct_var product;
        KOVIExchangeInputDocument_var part;
        if (!instance || instance->GetReferenceProduct(product) != S_OK || !product) continue;
        if (product->GetDocument(part) != S_OK || !part) continue;
        KOVIExchangeRepresentation_var structure;
        part->GetRepresentation("ProductStructureRepresentation", structure);
        distinct.insert(structure.get());
        // Holding each document until the measurement ends keeps its memory in the peak, and keeps
        // a released structure's address from being reused and counted as one already seen.
        held.Append(part);
        ++received;
      }
    }
    // Taken while the documents are still held, so releasing them is not part of the time.
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    const long peak = PeakBytes();
    std::printf(
        "%d parts naming one %.0f KB Part 21 file: %d documents received, %zu distinct product structures; "
        "%.2f s, peak RSS %.1f MB (%.1f MB before)\n",
        parts, static_cast<double>(fs::file_size(geometry)) / 1024.0, received, distinct.size(), seconds,
        peak / 1048576.0, before / 1048576.0);
    if (received != parts) status = 1;
  }
  // The block above has closed by now, so the documents and lists are gone before the options
  // instance and the folder are removed.
  KOVStepOptionsFromVURN::DeleteInstance();
  std::error_code ec;
  // With an error code passed in, a failed removal does not throw and leaves the exit status as it
  // was.
  fs::remove_all(folder, ec);
  return status;
}
