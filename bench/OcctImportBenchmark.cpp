// The peer's import of the same file: read and transfer of every root into shapes, with the same counts.
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

#include <IFSelect_ReturnStatus.hxx>
#include <STEPControl_Reader.hxx>
#include <TopAbs_ShapeEnum.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS_Shape.hxx>

namespace {
// VmHWM is the highest resident size the process has had so far, given in kB and returned in
// bytes, or -1 when it cannot be found.
long PeakResidentBytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.compare(0, 6, "VmHWM:") == 0) return std::atol(line.c_str() + 6) * 1024;
  return -1;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s FILE\n", argv[0]);
    return 2;
  }
  struct stat st {};
  if (stat(argv[1], &st) != 0) return 1;
  const double mb = static_cast<double>(st.st_size) / (1024.0 * 1024.0);
  const auto start = std::chrono::steady_clock::now();
  STEPControl_Reader reader;
  if (reader.ReadFile(argv[1]) != IFSelect_RetDone) {
    std::fprintf(stderr, "%s: cannot read\n", argv[1]);
    return 1;
  }
  // ReadFile only loads the entities; this call builds the shapes from them, and OneShape then
  // gathers the results into a single shape.
  reader.TransferRoots();
  const TopoDS_Shape shape = reader.OneShape();
  // The clock stops before the counting below, so the maps do not add to the time, though their
  // memory can raise the peak read later.
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // These maps hold a shape once per location, whatever its orientation. An edge shared by two
  // faces counts once, but a part placed twice at different locations counts twice.
  TopTools_IndexedMapOfShape solids, faces, edges, vertices;
  TopExp::MapShapes(shape, TopAbs_SOLID, solids);
  TopExp::MapShapes(shape, TopAbs_FACE, faces);
  TopExp::MapShapes(shape, TopAbs_EDGE, edges);
  TopExp::MapShapes(shape, TopAbs_VERTEX, vertices);
  const double peak = static_cast<double>(PeakResidentBytes()) / (1024.0 * 1024.0);
  std::printf("%s: %.1f MB, %.3f s, %.1f MB/s, peak RSS %.1f MB (%.2fx the file); %d solids, %d faces, %d edges, "
              "%d vertices\n",
              argv[1], mb, seconds, mb / seconds, peak, peak / mb, solids.Extent(), faces.Extent(), edges.Extent(),
              vertices.Extent());
  return 0;
}
