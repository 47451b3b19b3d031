// The SDAI link: opens one Part 21 file (unpacking a compressed copy), builds its structure and managers.
#include "KOVStepSdaiLink.h"

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <exception>
#include <new>

#include "DXSdaiAggrInstance.h"
#include "DXSdaiAppInstance.h"
#include "DXSdaiDiagnostic.h"
#include "DXSdaiModel.h"
#include "DXSdaiSchemaDictionary.h"
#include "DXSdaiSession.h"
#include "DXSdaiSourceFile.h"
#include "KOVDXFileServices.h"
#include "KOVDXStats.h"
#include "KOVEnvironment.h"
#include "KOVPath.h"
#include "KOVReport.h"
#include "KOVStepColourImported.h"
#include "KOVStepImpFileManagers.h"
#include "KOVStepImpGVP.h"
#include "KOVStepImpUDA.h"
#include "KOVStepImportLayer.h"
#include "KOVStepImportServices.h"
#include "KOVStepInputDocument.h"
#include "KOVStepOptions.h"
#include "KOVStepReaderFaults.h"
#include "KOVStepSdaiAssembly.h"
#include "KOVStepSdaiPVN.h"
#include "KOVStepTools.h"
#include "KOVTrace.h"

// A plain pointer that owns nothing: the destructor clears it when the current link goes.
KOVStepSdaiLink* KOVStepSdaiLink::_pCurrentStepSdaiLink = nullptr;

namespace {

// Shared by the links of the process and never reset here, so successive opens ask for the names
// Model_0, Model_1 and so on.
int ModelCounter = 0;

// The schemas of the dictionary by the names files give them, each once, for a message.
std::string ReadableSchemas() {
  std::vector<std::string> names;
  for (int i = 0; i < static_cast<int>(DXSdaiSchemaId::Count); ++i) {
    const std::string name = DXSdaiSchemaDictionary::Get(static_cast<DXSdaiSchemaId>(i)).SchemaName();
    // Several schema ids may carry the same name. The linear search keeps the dictionary's order,
    // which a set would lose.
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
  }
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
  return text;
}

// Why a header gives no schema to read the file with, each cause under its own key: a header that cannot be read
// (a NUL byte breaks it first), schemas this import does not read, no FILE_SCHEMA record, an empty list.
void RefuseHeader(const DXSdaiSourceFile& source) {
  // The order of the tests picks the most useful cause. An unreadable header comes first, then
  // schemas that were named but not recognised, then some other fault, and last a header that
  // parsed but names no schema.
  DXSdaiDiagnostic fault;
  const bool faulty = source.GetHeaderFault(fault);
  const DXSdaiHeader& header = source.GetHeader();
  const auto unreadable = [&] {
    if (faulty)
      KOVStepPutMsg("KOVStepMsg.Imp.UnreadableHeader",
                    {KOVUnicodeString(fault.message), KOVUnicodeString(std::to_string(fault.line)),
                     KOVUnicodeString(std::to_string(fault.column))});
    else  // the file could not be opened or mapped
      KOVStepPutMsg("KOVStepMsg.Imp.Read.IoError", {KOVUnicodeString("1"), KOVUnicodeString("0"), KOVUnicodeString("0"),
                                                    KOVUnicodeString(source.GetError())});
  };
  // An invalid character outranks any schemas parsed, since the names read from such a header
  // cannot be relied on.
  if (!source.HasHeader() || (faulty && fault.kind == DXSdaiDiagnosticKind::InvalidCharacter)) {
    unreadable();
  } else if (!header.schemas.empty()) {
    std::string named;
    // Quotes each name and separates them with commas: two schemas A and B give 'A', 'B'.
    for (const std::string& schema : header.schemas) named += (named.empty() ? "'" : ", '") + schema + "'";
    KOVStepPutMsg("KOVStepMsg.Imp.WrongHeader", {KOVUnicodeString(named), KOVUnicodeString(ReadableSchemas())});
  } else if (faulty) {
    unreadable();
  } else {
    // Tells a FILE_SCHEMA record with an empty list from a header that lacks the record.
    KOVStepPutMsg(header.hasSchemaRecord ? "KOVStepMsg.Imp.EmptyFileSchema" : "KOVStepMsg.Imp.NoFileSchema");
  }
}

// The rule is on by default: an unset or unreadable variable counts as 1, and just the value 0
// turns it off. The answer is fixed at the first call, so a later change of the environment has no
// effect.
bool MappedItemRuleOn() {
  static const bool on = [] {
    int value = 1;
    if (!KOVDXEnvironmentVariable::GetValue("KOVDXSTEP_MAPPED_ITEM", value)) value = 1;
    return value != 0;
  }();
  return on;
}

bool MemoryTraceOn() {
  static const bool on = KOVDXEnvironmentVariable::HasBeenSet("KOVDXTraceMemory");
  return on;
}

// Compressed copies of Part 21 files, whatever the letter case of their extension.
bool IsCompressedExtension(const KOVUnicodeString& extension) {
  return extension.Compare(".stpZ") > 0 || extension.Compare(".stepz") > 0;
}


}  // namespace

// The managers exist from the start, so the accessors below can use them before a file has been
// opened.
KOVStepSdaiLink::KOVStepSdaiLink() : _managers(std::make_unique<KOVStepImpFileManagers>()) {}

KOVStepSdaiLink::~KOVStepSdaiLink() {
  KOVStepOptions* options = KOVStepTools::GetStepOptions();
  // The check of the assembly properties comes before the model is closed, because the builder and
  // the model are gone afterwards.
  if (options && options->AssemblyPropertiesRequested()) ComputeAndCheckAvp();
  CloseSdaiModel();
  _model = nullptr;
  _session = nullptr;
  _repository = nullptr;
  _schemaName = nullptr;
  _assemblyKind = 0;
  _assembly.reset();
  // The managers are withdrawn from public view before they are emptied.
  _managers->Unpublish();
  _managers->Reset();
  _filter = nullptr;
  // The directory holds the unpacked copy the model was read from, so it goes after the model.
  _temporaryDirectory.Reset();
  // Nothing may keep pointing at a link that is gone.
  if (_pCurrentStepSdaiLink == this) _pCurrentStepSdaiLink = nullptr;
  KOVStepInputDocument::ForgetLink(this);
}

KOVStepSdaiLink* KOVStepSdaiLink::CurrentStepSdaiLink() { return _pCurrentStepSdaiLink; }

// Link and managers are published together, so that code using the current managers sees those of
// the current link. A null link changes nothing.
void KOVStepSdaiLink::SetAsCurrentStepSdaiLink(KOVStepSdaiLink* link) {
  if (!link) return;
  _pCurrentStepSdaiLink = link;
  KOVStepImpFileManagers::SetCurrent(link->_managers.get());
}

KOVStepColourImported* KOVStepSdaiLink::StepColourImported() const { return _managers->StepColourImported(); }
KOVStepImportLayer* KOVStepSdaiLink::StepImportLayer() const { return _managers->StepImportLayer(); }
KOVStepImpUDA* KOVStepSdaiLink::StepImpUDA() const { return _managers->StepImpUDA(); }
KOVStepImpGVP* KOVStepSdaiLink::StepImpGVP() const { return _managers->StepImpGVP(); }

KOVStpAsmProd* KOVStepSdaiLink::GetProd(int rank) { return _assembly ? _assembly->GetProd(rank) : nullptr; }
// -1 tells that no builder exists, as opposed to 0 for a builder without products.
int KOVStepSdaiLink::GetProdSize() const { return _assembly ? _assembly->GetProdSize() : -1; }
KOVStpAsmNode* KOVStepSdaiLink::GetNode(int rank) { return _assembly ? _assembly->GetNode(rank) : nullptr; }
int KOVStepSdaiLink::GetNodeSize() const { return _assembly ? _assembly->GetNodeSize() : -1; }
int KOVStepSdaiLink::GetRootRank() const { return _assembly ? _assembly->GetRootRank() : -1; }

int KOVStepSdaiLink::GetPartAttributes(KOVUnicodeString& id, KOVUnicodeString& name, KOVUnicodeString& version,
                                       KOVUnicodeString& description, int& makeOrBuy) {
  return _assembly ? _assembly->GetPartAttributes(id, name, version, description, makeOrBuy) : 0;
}

// A null filter is refused and the one already set stays.
HRESULT KOVStepSdaiLink::SetResolvedInputFilter(const KOVIResolvedInputFilter_var& filter) {
  if (!filter) return E_INVALIDARG;
  _filter = filter;
  return S_OK;
}

HRESULT KOVStepSdaiLink::GetResolvedInputFilter(KOVIResolvedInputFilter_var& filter) const {
  if (!_filter) return E_FAIL;
  filter = _filter;
  return S_OK;
}

// Drops what was made from the model, then the model itself, and keeps the link usable for another
// open. Unlike CloseSdaiModel it does not touch event logging or memory statistics. It can be
// called with nothing open.
void KOVStepSdaiLink::ReleaseModel() {
  _assembly.reset();
  _managers->ForgetModel();
  _pmiModel.reset();
  if (_model && _repository) _repository->DeleteModel(_model);
  _model = nullptr;
}

// Opens a file in stages: unpack, read the header, choose the schema, read the data, build the
// structure, fill the managers. Returns 0 on success and 1 on failure, with the cause told to the
// user for most failures. The try block spans the whole body, so an exception thrown at any stage
// also ends as 1.
int KOVStepSdaiLink::CreateSdaiModel(const KOVUnicodeString& path, int mode) try {
  // A second open of the same link starts from a clean state.
  ReleaseModel();
  _assemblyKind = 0;

  KOVDXUnicodeString given(path);
  _directory = given.GetDirectory();
  _fileName = given.GetFilename();
  _currentFilePath = path;
  _canonicalPath = KOVGetRealPath(path).str();

  // A compressed file is copied into a directory of its own and unpacked there, so nothing is
  // written next to the user's file.
  if (IsCompressedExtension(given.GetExtension())) {
    const KOVUnicodeString temporary = KOVDXFileSystem::GetTemporaryDirectory();
    _temporaryDirectory = KOVDXFileSystem::GetUniqueTemporaryDir(temporary);
    if (_temporaryDirectory.GetPath().IsNull()) {
      // errno is saved at once: building the message may itself call functions that change it.
      const int why = errno;
      KOVStepPutErrorText("The file " + path.str() + " cannot be unpacked: no temporary directory can be made in " +
                          temporary.str() + " (" + std::strerror(why) + ").");
      return 1;
    }
    KOVUnicodeString copy;
    if (FAILED(KOVDXFileSystem::CopyToDir(path, _temporaryDirectory.GetPath(), copy))) {
      KOVStepPutErrorText("The file " + path.str() + " cannot be copied into the temporary directory " +
                          _temporaryDirectory.GetPath().str() + ".");
      return 1;
    }
    // For a copy named gear.stpZ the unpacked file is gear.stp in the same directory.
    KOVUnicodeString target = KOVDXUnicodeString(copy).ReplaceExtension(".stp");
    std::string reason;
    if (KOVDXFileServices::ExtractOrUncompressFile(copy, target, &reason) < 0) {
      KOVStepPutErrorText("The file " + path.str() + " cannot be unpacked: " + reason + ".");
      return 1;
    }
    // Just the path to read from changes. Directory, file name and canonical path go on describing
    // the file the user gave, so messages and part names do not show the temporary copy.
    _currentFilePath = target;
  }

  _session = DXSdaiSession::CurrentSession();
  if (!_session) return 1;
  DXSdaiErrorEvent::SetErrorHandler(DXSdaiErrorEvent::DefaultErrorHandler);
  _session->StartEventLogging();
  _repository = _session->OpenVolatileModelRepo("REPO-OPEN");
  std::string modelName = "Model_" + std::to_string(ModelCounter++);

  // The file is mapped and its header parsed once: the schema is named from it, and the model reads the same mapping.
  DXSdaiSourceFile source;
  source.Open(_currentFilePath.str());
  _schemaName = KOVStepTools::GetReadSchemaName(source);
  // The schema lookup reports failure through its returned name: a text starting with "ERROR"
  // means that no schema fits.
  if (std::strncmp(_schemaName, "ERROR", 5) == 0) {
    GetStepTrace()->TraPut(3, "Schema EXPRESS non reconnu");
    RefuseHeader(source);
    return 1;
  }
  // Without a repository the model stays null from ReleaseModel, and the test below catches both
  // cases.
  if (_repository) _model = _repository->CreateModel(modelName, _schemaName);
  if (!_model) {
    GetStepTrace()->TraPut(3, "Erreur a la creation du model SDAI");
    return 1;
  }
  // The source is moved into the reader and must not be used after this line; RefuseHeader needs
  // it and therefore runs earlier.
  int read = KOVStepTools::ReadStepFile(_model, std::move(source), _repository);
  // Reported before the result is tested, so the user also learns the faults of a file that could
  // not be read.
  KOVStepReaderFaults::Report(_model, read);
  // Any failure of the reader stops here: nothing is built on a model that was not read.
  if (read != 0 || !_model) return 1;

  // The model has just parsed the header: its FILE_NAME is taken from there rather than read from the file again.
  _headerFileName = KOVUnicodeString(_model->GetHeader().name);
  if (MemoryTraceOn()) StoreMemoryUsed(0, _fileName.c_str());

  // The kind is found from the entity counts of the model, so the data must have been read. It
  // then chooses the road of the builder.
  _assemblyKind = IsAssembly();
  if (_assemblyKind == 2) KOVStepPutMsg("KOVStepMsg.Imp.OldStyleAssemblyStructure");

  _assembly = std::make_unique<KOVStepSdaiAssembly>(this);
  int built = _assembly->BuildProductStructure(_model, _assemblyKind, _fileName.GetBasename(), mode);
  // The message says the file is one part: the structure of a failed build is then not walked.
  if (built == KOVStepSdaiAssembly::BuildFailed || built == KOVStepSdaiAssembly::BuildCycle) {
    _assembly->MakeSinglePart(_fileName.GetBasename());
    KOVStepPutMsg("KOVStepMsg.Imp.AssemblyAsPart");
  }
  // With kind 0 the later steps treat the file as a single part, so the assembly properties below
  // are not set up for a failed structure.
  if (built != 0) _assemblyKind = 0;

  if (KOVStepTools::IsImportColorsLayers()) {
    _managers->Colours().InitTabEntiteAndColor(_model);
    _managers->Layers().InitializeEntityToLayerMapping(*_model);
  }
  if (KOVStepTools::IsImportGVP()) {
    _managers->GVP().InitializeGVP(_model);
    // Properties per product make sense for an assembly only, and they use the product table just
    // built. One of the two initialisations runs, depending on the options.
    if (_assemblyKind != 0) {
      KOVStepOptions* options = KOVStepTools::GetStepOptions();
      if (options && options->AssemblyPropertiesRequested())
        InitializeAvpProd();
      else
        InitializeGvpProd();
    }
  }
  // Three independent switches need the attributes: their import itself, the boost process and the
  // automatic typing.
  if (KOVStepTools::AreUDAImported() || KOVDXEnvironmentVariable::HasBeenSet("KOVDX_WBH_BOOST_NuKa_PROCESS") ||
      KOVDXEnvironmentVariable::HasBeenSet("KOVDXSTEP_AutomaticTyping")) {
    _managers->UDA().InitializeImportUDA(_model);
  }
  // Published as the last step, so a failed open leaves the current link as it was.
  SetAsCurrentStepSdaiLink(this);
  return 0;
} catch (const std::bad_alloc&) {
  // bad_alloc derives from std::exception, so its handler must stand first to give the message of
  // its own. What was already built stays in the link until the next open or the destructor
  // releases it.
  KOVStepPutMsg("KOVStepMsg.Imp.OutOfMemory", {path});
  return 1;
} catch (const std::exception& error) {
  // The callers answer exchange interfaces: an error of the platform or the memory ends here, as a failed open.
  KOVStepPutErrorText("The file " + path.str() + " cannot be read: " + error.what() + ".");
  return 1;
}

// Closes the managers while the model still exists, then drops the records and deletes the model.
// The pointers are tested and cleared, so the destructor can run it after a failed open or after
// an explicit close.
void KOVStepSdaiLink::CloseSdaiModel() {
  if (KOVStepTools::IsImportColorsLayers()) {
    if (KOVStepColourImported* colours = StepColourImported()) colours->DeleteColourImported();
    if (KOVStepImportLayer* layers = StepImportLayer()) layers->ClearMapping();
  }
  if (KOVStepImpGVP* gvp = StepImpGVP(); KOVStepTools::IsImportGVP() && gvp) gvp->ClosureGVP();
  KOVDXStats* stats = KOVDXStats::KOVDXStatsCurrent();
  if (stats) stats->StartMemoryUsed(1);
  // The builder's records point into the model: they go first.
  _assembly.reset();
  _managers->ForgetModel();
  _pmiModel.reset();
  if (_repository && _model) _repository->DeleteModel(_model);
  _model = nullptr;
  // Ends the logging that CreateSdaiModel started on this session.
  if (_session) _session->StopEventLogging();
  if (stats) stats->EndMemoryUsed(1);
  if (MemoryTraceOn()) StoreMemoryUsed(1, _fileName.c_str());
}

// Writes one line of memory and time to the report; stage 0 is after the read and stage 1 after
// the close. Other stages are ignored, as is a call without statistics or report.
void KOVStepSdaiLink::StoreMemoryUsed(short stage, const char* name) {
  KOVDXStats* stats = KOVDXStats::KOVDXStatsCurrent();
  KOVReport* report = StaticReport();
  if (!stats || !report || (stage != 0 && stage != 1)) return;
  const char* step = stage == 0 ? "Apres ReadStepFile" : "Apres CloseSdaiModel";
  const char* format = "[MEM] : %s : %s : Memory : %" PRId64 " : Time : %10.2lf";
  std::int64_t memory = stats->GetMemoryUsed();
  double time = stats->GetDeltaTime();
  // The first call writes nothing and returns the length needed, so a long file name is not cut. A
  // negative result means a formatting error.
  int size = std::snprintf(nullptr, 0, format, step, name ? name : "", memory, time);
  if (size < 0) return;
  std::string line(static_cast<size_t>(size), '\0');
  // The size passed includes the terminating null, which lands on the string's own terminator.
  std::snprintf(line.data(), line.size() + 1, format, step, name ? name : "", memory, time);
  report->PutCharMsg(line.c_str());
  if (stage == 1) stats->ResetLocalMemoryPeak();
}

// Classes the file by its entities: 1 for occurrences placed by context-dependent representations,
// 2 for an assembly made of mapped items, 0 for a single part. The builder takes a different road
// for each value.
int KOVStepSdaiLink::IsAssembly() {
  if (!_model) return 0;
  int cdsr = KOVSdaiRead::ExtentCount(_model, "CONTEXT_DEPENDENT_SHAPE_REPRESENTATION");
  GetStepTrace()->TraPut(5, "Nombre de CDSR = %d\n", cdsr);
  int nauo = KOVSdaiRead::ExtentCount(_model, "NEXT_ASSEMBLY_USAGE_OCCURRENCE");
  GetStepTrace()->TraPut(5, "Nombre de NAUO = %d\n", nauo);
  // Both entities are required: occurrences without placements, or the reverse, fall through to
  // the mapped-item test.
  if (cdsr >= 1 && nauo >= 1) return 1;
  if (!MappedItemRuleOn()) return 0;
  int mapped = KOVSdaiRead::ExtentCount(_model, "MAPPED_ITEM");
  GetStepTrace()->TraPut(5, "Nombre de MAPPED_ITEM = %d\n", mapped);
  // A cheap test on the whole extent spares the walk below when there cannot be two mapped items
  // in shapes.
  if (mapped < 2) return 0;
  if (!KOVSdaiRead::Knows(_model, "SHAPE_REPRESENTATION")) return 0;
  int count = 0;
  for (DXSdaiAppInstance* shape : KOVSdaiRead::Extent(_model, "SHAPE_REPRESENTATION")) {
    if (!shape) continue;
    if (shape->IsKindOf("DRAUGHTING_MODEL")) break;
    DXSdaiAggrInstance* items = KOVSdaiRead::Aggregate(shape, "ITEMS");
    if (!items) continue;
    for (int i = 1; i <= items->GetMemberCount(); ++i) {
      DXSdaiAppInstance* item = items->GetInstanceMember(i);
      if (item && item->IsKindOf("MAPPED_ITEM")) ++count;
    }
  }
  // Only mapped items listed in a SHAPE_REPRESENTATION count. Two shapes with one each give 2 and
  // thus kind 2; if one of the two sits elsewhere, the count is 1 and the file is a part.
  return count >= 2 ? 2 : 0;
}

// Refuses an assembly that carries its own geometry when persistence mode is on; other files pass.
// S_FALSE counts as success for SUCCEEDED, so a caller has to compare with it. IsAssembly is asked
// again because _assemblyKind falls to 0 after a failed build.
HRESULT KOVStepSdaiLink::CheckFileIsValid() {
  KOVStepOptions* options = KOVStepTools::GetStepOptions();
  if (!options || !options->IsActiveSTEPPersistenceMode() || !_model || IsAssembly() == 0) return S_OK;
  static const char* const kinds[] = {"GEOMETRIC_SET",          "MANIFOLD_SOLID_BREP",
                                      "SHELL_BASED_SURFACE_MODEL", "SHELL_BASED_WIREFRAME_MODEL",
                                      "EDGE_BASED_WIREFRAME_MODEL", "GEOMETRIC_CURVE_SET",
                                      "BREP_WITH_VOIDS",        "FACETED_BREP"};
  // One instance of one listed kind is enough to refuse the file.
  int total = 0;
  for (const char* kind : kinds) total += KOVSdaiRead::ExtentCount(_model, kind);
  if (total == 0) return S_OK;
  KOVStepPutMsg("KOVStepMsg.Imp.Persistence_InvalidFile");
  return S_FALSE;
}

// Fills pvn with the annotations of one product and returns their table's result. On a non-zero
// result the object belongs to the caller. On 0 after the search it is deleted and nulled, even if
// the caller passed it in, so no second pointer to it may be kept.
int KOVStepSdaiLink::FindAnnotations(int rank, KOVStepSdaiPVN*& pvn) {
  if (KOVStepTools::AreAnnotationsImported() != 1) return 0;
  if (!pvn) pvn = new KOVStepSdaiPVN();
  // The context stays null for an unknown product or one without shapes, and the search then runs
  // without it.
  DXSdaiAppInstance* context = nullptr;
  KOVStpAsmProd* product = GetProd(rank);
  if (product && !product->shapeRepresentations.empty() && product->shapeRepresentations.front())
    context = KOVSdaiRead::Instance(product->shapeRepresentations.front(), "CONTEXT_OF_ITEMS");
  int n = pvn->CreateTableAnno(_model, context, _pmiModel);
  if (n != 0) return n;
  delete pvn;
  pvn = nullptr;
  return 0;
}

// For an external product the first entry of shapeRepresentations is not a shape but the instance
// that names the file. Its type decides which attribute holds the path.
int KOVStepSdaiLink::GetExternalRep(KOVStpAsmProd* product, KOVUnicodeString& path, int& kind) {
  if (!product || product->isExternal != 1) return 0;
  DXSdaiAppInstance* reference = product->shapeRepresentations.empty() ? nullptr : product->shapeRepresentations.front();
  // Without a reference of a known type the path keeps the caller's value, and the kind is then
  // worked out from that.
  if (reference) {
    if (reference->IsKindOf("EXTERNAL_SOURCE")) {
      KOVSdaiRead::Text(reference, "SOURCE_ID", path);
    } else if (reference->IsKindOf("APPLIED_EXTERNAL_IDENTIFICATION_ASSIGNMENT")) {
      KOVSdaiRead::Text(reference, "ASSIGNED_ID", path);
    } else if (reference->IsKindOf("DOCUMENT")) {
      KOVSdaiRead::Text(reference, "ID", path);
    }
  }
  int dot = path.SearchSubString(".", 0, 2);
  // The extension is taken without its dot: in gear.step the dot is at index 4 and the text from
  // index 5 is "step", which gives kind 1. A path without a dot is compared as a whole.
  KOVUnicodeString extension = dot < 0 ? path : path.SubString(static_cast<size_t>(dot) + 1);
  if (extension.Compare("stp") || extension.Compare("step"))
    kind = 1;
  else if (extension.Compare("KOVPart"))
    kind = 2;
  else if (extension.Compare("zfr"))
    kind = 3;
  else if (extension.Compare("vantl"))
    kind = 4;
  else
    kind = -1;
  // The result says that the product is external, not that its format is known: an unlisted
  // extension also returns 1, with kind -1.
  return 1;
}

