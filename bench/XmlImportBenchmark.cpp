// XML import benchmark: writes a large AP242 XML file from a real data container repeated with fresh uids,
// imports it through the XML input document and prints MB/s and the peak resident memory against the file.
// The file is written into a temporary folder of its own, streamed copy by copy, and removed afterwards.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "KOVIXMLSAX2Factory.h"
#include "KOVSAXDefaultHandler.h"
#include "KOVSAXXMLReaderOptions.h"
#include "KOVStepOptionsFromVURN.h"
#include "KOVStepXMLInputDocument.h"
#include "KOVVar.h"

namespace fs = std::filesystem;

namespace {
long StatusBytes(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const size_t n = std::strlen(field);
  while (std::getline(status, line))
    if (line.compare(0, n, field) == 0) return std::atol(line.c_str() + n) * 1024;
  return -1;
}

// CPU seconds of the process: steadier than the wall clock on a shared machine.
double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The text of the template split around the children of its data container.
struct Template {
  std::string head, body, tail;
};

bool SplitTemplate(const std::string& text, Template& out) {
  const size_t open = text.find("<DataContainer");
  const size_t bodyStart = open == std::string::npos ? open : text.find('>', open);
  const size_t close = text.rfind("</DataContainer>");
  if (bodyStart == std::string::npos || close == std::string::npos || close < bodyStart) return false;
  out.head = text.substr(0, bodyStart + 1);
  out.body = text.substr(bodyStart + 1, close - bodyStart - 1);
  out.tail = text.substr(close);
  return true;
}

// The offsets in the body where a uid, or a reference to one, ends: each copy puts its suffix there, so that
// copies never share an object.
std::vector<size_t> UidEnds(const std::string& body) {
  static const char* const kAttributes[] = {" uid=\"", " uidRef=\"", " idRoleRef=\"", " idContextRef=\""};
  std::vector<size_t> ends;
  for (const char* attribute : kAttributes) {
    const size_t length = std::strlen(attribute);
    for (size_t at = body.find(attribute); at != std::string::npos; at = body.find(attribute, at + length)) {
      const size_t end = body.find('"', at + length);
      if (end != std::string::npos) ends.push_back(end);
    }
  }
  std::sort(ends.begin(), ends.end());
  return ends;
}

std::string FreshCopy(const std::string& body, const std::vector<size_t>& ends, int copy) {
  const std::string suffix = "-c" + std::to_string(copy);
  std::string out;
  out.reserve(body.size() + ends.size() * suffix.size());
  size_t at = 0;
  for (size_t end : ends) {
    out.append(body, at, end - at);
    out += suffix;
    at = end;
  }
  out.append(body, at, std::string::npos);
  return out;
}

// The parse alone, through the same SAX layer into handlers that do nothing: what the import is bound by.
double ParseOnly(const std::string& path, double& cpu) {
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
  const auto t0 = std::chrono::steady_clock::now();
  const double c0 = CpuSeconds();
  sax->Parse(source.get());
  cpu = CpuSeconds() - c0;
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  sax->SetContentHandler(nullptr);
  sax->SetErrorHandler(nullptr);
  return seconds;
}
}  // namespace

int main(int argc, char** argv) {
  double targetMb = 100;
  std::string source = std::string(RAVELIN_SHARED_DIR) + "/corpus/xml/as1-ec-214-ap242.xml";
  int repeat = 1;
  bool parserToo = false;
  std::string kept;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--size") && i + 1 < argc) targetMb = std::atof(argv[++i]);
    else if (!std::strcmp(argv[i], "--source") && i + 1 < argc) source = argv[++i];
    else if (!std::strcmp(argv[i], "--repeat") && i + 1 < argc) repeat = std::max(1, std::atoi(argv[++i]));
    else if (!std::strcmp(argv[i], "--parser")) parserToo = true;
    else if (!std::strcmp(argv[i], "--keep") && i + 1 < argc) kept = argv[++i];
    else {
      std::fprintf(stderr, "usage: %s [--size MB] [--source FILE.xml] [--repeat N] [--parser] [--keep FILE]\n",
                   argv[0]);
      return 2;
    }
  }
  std::ifstream in(source, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "%s: cannot read the template (set --source)\n", source.c_str());
    return 2;
  }
  std::ostringstream text;
  text << in.rdbuf();
  Template parts;
  if (!SplitTemplate(text.str(), parts)) {
    std::fprintf(stderr, "%s: no data container\n", source.c_str());
    return 2;
  }

  std::string folder = (fs::temp_directory_path() / "ravelin-xmlbench-XXXXXX").string();
  if (!mkdtemp(folder.data())) {
    std::perror("mkdtemp");
    return 1;
  }
  const fs::path file = fs::path(folder) / "bench.stpx";
  int copies = 0;
  {
    std::ofstream out(file, std::ios::binary);
    out << parts.head;
    const double target = targetMb * 1024 * 1024;
    const std::vector<size_t> ends = UidEnds(parts.body);
    for (double written = static_cast<double>(parts.head.size()); written < target; ++copies) {
      const std::string copy = FreshCopy(parts.body, ends, copies);
      out << copy;
      written += static_cast<double>(copy.size());
    }
    out << parts.tail;
  }
  const double bytes = static_cast<double>(fs::file_size(file));
  const double mb = bytes / (1024.0 * 1024.0);

  // No schema: the benchmark measures the reader and its tree, not the validation.
  const fs::path resources = fs::path(folder) / "no-resources";
  fs::create_directories(resources);
  setenv("RAVELIN_RESOURCES", resources.c_str(), 1);
  KOVStepOptionsFromVURN::CreateInstance();

  int status = 0;
  const long before = StatusBytes("VmHWM:");
  for (int r = 0; r < repeat; ++r) {
    KOVVar<KOVStepXMLInputDocument> document;
    document.Attach(new KOVStepXMLInputDocument);
    const auto t0 = std::chrono::steady_clock::now();
    const double c0 = CpuSeconds();
    const HRESULT hr = document->Initialize(file.string());
    const double cpu = CpuSeconds() - c0;
    const auto t1 = std::chrono::steady_clock::now();
    const size_t nodes = document->GetNodeContainer() ? document->GetNodeContainer()->GetNodes().size() : 0;
    document = nullptr;
    const auto t2 = std::chrono::steady_clock::now();
    const double parse = std::chrono::duration<double>(t1 - t0).count();
    const double release = std::chrono::duration<double>(t2 - t1).count();
    if (FAILED(hr)) status = 1;
    std::printf("%.1f MB (%d copies), %zu nodes, hr %ld: import %.3f s, %.1f MB/s (CPU %.3f s, %.1f MB/s); release %.3f s",
                mb, copies, nodes, static_cast<long>(hr), parse, mb / parse, cpu, mb / cpu, release);
    if (r == 0) {
      const long peak = StatusBytes("VmHWM:");
      std::printf("; peak RSS %.1f MB (%.2fx file; %.1f MB before the import)", peak / 1048576.0, peak / bytes,
                  before / 1048576.0);
    }
    std::printf("\n");
  }
  if (parserToo) {
    double cpu = 0;
    const double seconds = ParseOnly(file.string(), cpu);
    std::printf("the parse alone: %.3f s, %.1f MB/s (CPU %.3f s, %.1f MB/s)\n", seconds, mb / seconds, cpu, mb / cpu);
  }
  KOVStepOptionsFromVURN::DeleteInstance();
  std::error_code ec;
  // The caller's other parsers read the same file: it is moved out of the folder before the folder goes.
  if (!kept.empty()) fs::rename(file, kept, ec);
  if (ec) std::fprintf(stderr, "%s: %s\n", kept.c_str(), ec.message().c_str());
  ec.clear();
  fs::remove_all(folder, ec);
  return status;
}
