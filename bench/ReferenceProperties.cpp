// The modeller's own reading of a STEP file, as an independent measure of what the host builds: for every product
// that is a part (no child occurrences), the volume and area of its own solids, in mm, each solid once.
//
// One line per part, tab-separated: the file as named on the command line, product id, product name, solids,
// volume (mm3), area (mm2). A file that cannot be read gives the line "file, -, -, error, reason" and the exit
// status 1; a file without solids gives no line.
//
// With --faces, to explain a difference: one line per face of the file instead, its id, the kind of its surface,
// its area and, for a surface of revolution, the area of the whole revolved profile (a face of revolution cannot
// exceed it).
#include <BRepGProp.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <Geom_Curve.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>
#include <Geom_SurfaceOfRevolution.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <Interface_Static.hxx>
#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <Message_PrinterOStream.hxx>
#include <Precision.hxx>
#include <STEPControl_Reader.hxx>
#include <StepBasic_Product.hxx>
#include <StepBasic_ProductDefinition.hxx>
#include <StepBasic_ProductDefinitionFormation.hxx>
#include <StepData_StepModel.hxx>
#include <StepRepr_NextAssemblyUsageOccurrence.hxx>
#include <StepShape_Face.hxx>
#include <TCollection_HAsciiString.hxx>
#include <TopAbs_ShapeEnum.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>
#include <TransferBRep.hxx>
#include <Transfer_TransientProcess.hxx>
#include <XSControl_TransferReader.hxx>
#include <XSControl_WorkSession.hxx>
#include <cmath>
#include <cstdio>
#include <gp_Lin.hxx>
#include <set>
#include <string>

namespace {

std::string Text(const Handle(TCollection_HAsciiString) & s) { return s.IsNull() ? std::string() : s->ToCString(); }

// Tabs and line ends would break the table's columns.
std::string Cell(std::string s) {
  for (char& c : s)
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
  return s;
}

struct Measure {
  int solids = 0;
  double volume = 0, area = 0;
};

// The solids of a shape, each (shape and placement) once: an item two representations share is transferred once
// and found twice.
Measure MeasureSolids(const TopoDS_Shape& shape) {
  Measure m;
  TopTools_IndexedMapOfShape solids;
  TopExp::MapShapes(shape, TopAbs_SOLID, solids);
  for (int i = 1; i <= solids.Extent(); ++i) {
    GProp_GProps volume, surface;
    BRepGProp::VolumeProperties(solids(i), volume, 1e-9);
    BRepGProp::SurfaceProperties(solids(i), surface, 1e-9);
    m.volume += volume.Mass();
    m.area += surface.Mass();
    ++m.solids;
  }
  return m;
}

// The area the profile of a surface of revolution sweeps in one turn, over the profile's whole range.
double WholeRevolution(const Handle(Geom_SurfaceOfRevolution) & surface) {
  const Handle(Geom_Curve) profile = surface->BasisCurve();
  const gp_Lin axis(surface->Axis());
  const double first = profile->FirstParameter(), last = profile->LastParameter();
  if (Precision::IsInfinite(first) || Precision::IsInfinite(last)) return -1;
  const int steps = 20000;
  const double step = (last - first) / steps;
  double area = 0;
  for (int k = 0; k < steps; ++k) {
    gp_Pnt point;
    gp_Vec tangent;
    profile->D1(first + (k + 0.5) * step, point, tangent);
    area += 2 * M_PI * axis.Distance(point) * tangent.Magnitude() * step;
  }
  return area;
}

void PrintFaces(const Handle(StepData_StepModel) & model, const Handle(Transfer_TransientProcess) & process) {
  for (int i = 1; i <= model->NbEntities(); ++i) {
    Handle(StepShape_Face) face = Handle(StepShape_Face)::DownCast(model->Value(i));
    if (face.IsNull()) continue;
    const TopoDS_Shape shape = TransferBRep::ShapeResult(process, face);
    if (shape.IsNull() || shape.ShapeType() != TopAbs_FACE) {
      std::printf("#%d\tnot built\n", model->IdentLabel(face));
      continue;
    }
    GProp_GProps surface;
    BRepGProp::SurfaceProperties(shape, surface, 1e-9);
    Handle(Geom_Surface) basis = BRep_Tool::Surface(TopoDS::Face(shape));
    if (auto trimmed = Handle(Geom_RectangularTrimmedSurface)::DownCast(basis)) basis = trimmed->BasisSurface();
    std::printf("#%d\t%s\t%.9g", model->IdentLabel(face), basis.IsNull() ? "none" : basis->DynamicType()->Name(),
                surface.Mass());
    if (auto revolution = Handle(Geom_SurfaceOfRevolution)::DownCast(basis))
      std::printf("\t%.9g", WholeRevolution(revolution));
    std::printf("\n");
  }
}

int Run(const char* path, bool faces) {
  const std::string name = path;
  STEPControl_Reader reader;
  if (reader.ReadFile(path) != IFSelect_RetDone) {
    std::printf("%s\t-\t-\terror\tthe file cannot be read\n", Cell(name).c_str());
    return 1;
  }
  reader.TransferRoots();
  const Handle(StepData_StepModel) model = reader.StepModel();
  const Handle(Transfer_TransientProcess) process = reader.WS()->TransferReader()->TransientProcess();
  if (faces) {
    PrintFaces(model, process);
    return 0;
  }

  // A product definition that relates occurrences is an assembly: its parts are measured, not it.
  std::set<const Standard_Transient*> assemblies;
  for (int i = 1; i <= model->NbEntities(); ++i) {
    Handle(StepRepr_NextAssemblyUsageOccurrence) nauo =
        Handle(StepRepr_NextAssemblyUsageOccurrence)::DownCast(model->Value(i));
    if (!nauo.IsNull() && !nauo->RelatingProductDefinition().IsNull())
      assemblies.insert(nauo->RelatingProductDefinition().get());
  }
  for (int i = 1; i <= model->NbEntities(); ++i) {
    Handle(StepBasic_ProductDefinition) definition = Handle(StepBasic_ProductDefinition)::DownCast(model->Value(i));
    if (definition.IsNull() || assemblies.count(definition.get())) continue;
    // The definition's own shape, as the reader transferred it: without the placement of any occurrence.
    const TopoDS_Shape shape = TransferBRep::ShapeResult(process, definition);
    if (shape.IsNull()) continue;
    const Measure m = MeasureSolids(shape);
    if (m.solids == 0) continue;
    std::string id, productName;
    if (!definition->Formation().IsNull() && !definition->Formation()->OfProduct().IsNull()) {
      id = Text(definition->Formation()->OfProduct()->Id());
      productName = Text(definition->Formation()->OfProduct()->Name());
    }
    std::printf("%s\t%s\t%s\t%d\t%.9g\t%.9g\n", Cell(name).c_str(), Cell(id).c_str(), Cell(productName).c_str(),
                m.solids, m.volume, m.area);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const bool faces = argc > 1 && std::string(argv[1]) == "--faces";
  if (argc < 2 + faces) {
    std::fprintf(stderr, "usage: %s [--faces] FILE...\n", argv[0]);
    return 2;
  }
  // The table is the standard output: the reader's own messages go nowhere.
  Message::DefaultMessenger()->RemovePrinters(STANDARD_TYPE(Message_PrinterOStream));
  // Lengths in mm, whatever unit the file uses.
  Interface_Static::SetCVal("xstep.cascade.unit", "MM");
  int status = 0;
  for (int i = 1 + faces; i < argc; ++i) status |= Run(argv[i], faces);
  return status;
}
