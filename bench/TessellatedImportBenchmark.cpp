// Tessellated import benchmark: the whole import of a Part 21 file of tessellated geometry through the input
// document's "TessellatedRepresentation", with a host walk that reads every node and copies the points, normals and
// triangles of every face; prints time, MB/s and peak memory.
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "KOVComponentRegistry.h"
#include "KOVIExchangeInputDocument.h"
#include "KOVIExchangeTessellatedRepresentation.h"

namespace {

// Takes the kernel's high-water mark of resident memory, which /proc gives in kB, hence the factor
// 1024. Where the file or the line is missing the result is -1.
long PeakResidentBytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.compare(0, 6, "VmHWM:") == 0) return std::atol(line.c_str() + 6) * 1024;
  return -1;
}

// The counters add up over all the representations walked; tess must be set before the first call
// of Node and is only borrowed.
struct Walk {
  KOVIExchangeTessellatedRepresentation* tess = nullptr;
  long nodes = 0, faces = 0, points = 0, triangles = 0;
  // The host's copy of one face at a time, as it hands the arrays to its mesh.
  std::vector<float> pointCopy, normalCopy;
  // The vectors are members so that assign can reuse their storage from one face to the next.
  std::vector<int> triangleCopy;
  // Depends on the copied data and is tested in the exit status, so the optimiser cannot drop the
  // copies as unused.
  double sink = 0;

  // Visits a node, then its children depth first. A node reached through two parents is counted at
  // each visit.
  void Node(const void* node) {
    ++nodes;
    int kind = 0, type = 0;
    tess->GetNodeKind(node, kind);
    tess->GetNodeType(node, type);
    KOVUnicodeString id;
    tess->GetNodeId(node, id);
    // The id and the colour are fetched for the cost of the calls alone; nothing below uses them.
    unsigned int rgba[4] = {0, 0, 0, 0};
    tess->GetNodeColor(node, rgba[0], rgba[1], rgba[2], rgba[3]);
    // Such a node ends the descent even when GetNodeFace fails: it then counts as a node but not
    // as a face.
    if (kind == 6 && (type == 1 || type == 2)) {
      KOVIExchangeTessellatedRepresentation::Face face;
      if (tess->GetNodeFace(node, face) == S_OK) {
        ++faces;
        points += face.nPoints;
        triangles += face.nTriangles;
        // A strip or fan of n points makes n - 2 triangles, so a length of 5 adds 3; the max keeps
        // a length below 2 from lowering the total.
        for (int k = 0; k < face.nStrips; ++k) triangles += std::max(0, face.stripLengths[k] - 2);
        for (int k = 0; k < face.nFans; ++k) triangles += std::max(0, face.fanLengths[k] - 2);
        pointCopy.assign(face.points, face.points + 3 * face.nPoints);
        if (face.normals) normalCopy.assign(face.normals, face.normals + 3 * face.nNormals);
        if (face.triangles) triangleCopy.assign(face.triangles, face.triangles + 3 * face.nTriangles);
        sink += pointCopy.back() + static_cast<double>(triangleCopy.size());
      }
      return;
    }
    int count = 0;
    if (tess->GetNbChildren(node, count) != S_OK) return;
    // The children are all collected before the first descent. A child equal to its own parent is
    // dropped, since following it would recurse without end.
    std::vector<const void*> children;
    for (int i = 0; i < count; ++i) {
      const void* child = nullptr;
      if (tess->GetChild(node, i, child) == S_OK && child && child != node) children.push_back(child);
    }
    for (const void* child : children) Node(child);
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s FILE\n", argv[0]);
    return 2;
  }
  struct stat st {};
  if (stat(argv[1], &st) != 0) {
    std::fprintf(stderr, "%s: cannot stat\n", argv[1]);
    return 1;
  }
  const double mb = static_cast<double>(st.st_size) / (1024.0 * 1024.0);
  const auto start = std::chrono::steady_clock::now();
  Walk walk;
  double opened = 0, walked = 0;
  auto since = [&start] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
  {
    // The inner scope releases the document before the total time is taken, so the release counts
    // as part of the close time.
    KOVIExchangeInputDocument_var document;
    if (KOVInstantiateComponent("Input_stp", IID_KOVIExchangeInputDocument, document.Out()) != S_OK || !document ||
        document->Initialize(KOVUnicodeString(argv[1])) != S_OK) {
      std::fprintf(stderr, "%s: cannot open\n", argv[1]);
      return 1;
    }
    opened = since();
    KOVIExchangeRepresentation_var rep;
    if (document->GetRepresentation(KOVUnicodeString("TessellatedRepresentation"), rep) == S_OK)
      if (KOVIExchangeTessellatedRepresentation_var tess = rep) {
        // A raw pointer, valid only while tess lives; the walk must finish inside this block.
        walk.tess = tess.get();
        int count = 0;
        tess->GetNbRepresentations(count);
        for (int r = 0; r < count; ++r) {
          const void* node = nullptr;
          if (tess->GetRepresentationNode(r, node) == S_OK) walk.Node(node);
        }
      }
    walked = since();
    document->Close();
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // Being a high-water mark, it still shows the peak of the import after the document has gone.
  const double peak = static_cast<double>(PeakResidentBytes()) / (1024.0 * 1024.0);
  std::printf("%s: %.1f MB, %.3f s, %.1f MB/s, peak RSS %.1f MB (%.2fx the file); %ld nodes, %ld faces, %ld points, "
              "%ld triangles; open %.3f s, walk %.3f s, close %.3f s\n",
              argv[1], mb, seconds, mb / seconds, peak, peak / mb, walk.nodes, walk.faces, walk.points,
              walk.triangles, opened, walked - opened, seconds - walked);
  return walk.sink == -1.0 ? 3 : 0;
}
