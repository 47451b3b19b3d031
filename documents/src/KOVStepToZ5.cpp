// KOVStepToZ5: the import task; picks the input and output documents, hands over the conversion options and converts.
#include "KOVStepToZ5.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>

#include "KOVComponentRegistry.h"
#include "KOVDXGvp.h"
#include "KOVDXStats.h"
#include "KOVDisplayAdvController.h"
#include "KOVEnvironment.h"
#include "KOVError.h"
#include "KOVIAStepSettingAtt.h"
#include "KOVIDXImportedObject.h"
#include "KOVIExchangeAdvProgressTask.h"
#include "KOVIExchangeDocumentOrientation.h"
#include "KOVIExchangeInputDocument.h"
#include "KOVIExchangeLogError.h"
#include "KOVIExchangeOutputDocument.h"
#include "KOVIInputFilterServices.h"
#include "KOVIQivStepSettingAtt.h"
#include "KOVLogFileFactory.h"
#include "KOVMathPoint.h"
#include "KOVMsgCatalog.h"
#include "KOVPath.h"
#include "KOVReport.h"
#include "KOVStepImpGVP.h"
#include "KOVStepImportServices.h"
#include "KOVStepInputDocument.h"
#include "KOVStepOptions.h"
#include "KOVStepSdaiLink.h"
#include "KOVStepTools.h"
#include "KOVStpAsmProd.h"
#include "KOVTrace.h"

namespace {

// yUp is -1 when the variable is not set. Run takes 0 as never turn, 1 as force, and any other
// value as follow the document.
struct LoadTimeValues {
  int yUp = -1;
  bool computeGVP = false;
  void Read() {
    // Read can run again through ReadLoadTimeValues, so the value is reset first; otherwise a
    // variable removed since then would keep its old effect.
    yUp = -1;
    int v = 0;
    if (KOVDXEnvironmentVariable::GetValue("KOVDXSTEPImportWithYUpOrientation", v)) yUp = v;
    computeGVP = KOVGetEnv("KOVDXComputeGVP") != nullptr;
  }
  LoadTimeValues() { Read(); }
};

LoadTimeValues& LoadTime() {
  // A function-local static is built on first use, so the values are ready even if another
  // initialiser asks for them before kLoadTimeRead has run.
  static LoadTimeValues values;
  return values;
}
// Read when the library is loaded, as the host expects.
const bool kLoadTimeRead = (LoadTime(), true);

bool Defined(const char* name) { return KOVDXEnvironmentVariable::HasBeenSet(name); }

// Runs fn inside the statistics timer id when there is a current statistics object.
template <class F>
auto Timed(int id, F fn) {
  // The pointer is fetched once, so start and end go to the same object even if fn changes the
  // current one. fn has to return a value, and if it throws the timer is not ended.
  KOVDXStats* stats = KOVDXStats::KOVDXStatsCurrent();
  if (stats) stats->StartTimer(id);
  auto result = fn();
  if (stats) stats->EndTimer(id);
  return result;
}

// The box holds one corner in its first three numbers and the opposite corner in the last three:
// (0, 0, 0, 3, 4, 0) has diagonal 5.
double Diagonal(const double box[6]) { return KOVMathPoint(box).DistanceTo(KOVMathPoint(box + 3)); }

KOVUnicodeString ExtensionOf(const KOVUnicodeString& path) {
  const std::string& s = path.str();
  // The last dot counts, so "a.b.stpx" gives "stpx"; a path without any dot is returned whole.
  size_t dot = s.rfind('.');
  return KOVUnicodeString(dot == std::string::npos ? s : s.substr(dot + 1));
}

}  // namespace

// What one run holds; closing the output document and the log happens on every way out.
struct KOVStepToZ5::RunState {
  // The destructor's body runs before the members are released, so the documents and the log still
  // exist when they are closed.
  KOVIExchangeInputDocument_var input;
  KOVIExchangeOutputDocument_var output;
  // Set by Run once the output document has been instantiated; without it CloseOutput does
  // nothing.
  bool made = false;
  KOVIExchangeLogError_var log;
  bool outputClosed = false;
  bool logClosed = false;

  void CloseOutput() {
    if (made && output && !outputClosed) {
      // Set before the call, so that a Close that throws is not tried a second time by the
      // destructor. CloseLog does the same.
      outputClosed = true;
      Timed(98, [&] { return output->Close(); });
    }
  }
  void CloseLog() {
    if (log && !logClosed) {
      logClosed = true;
      log->CloseLog();
    }
  }
  void AddLog(const char* line) {
    if (log) log->AddLine(KOVUnicodeString(line), 4, 2);
  }
  // Two separate try blocks: an error while closing the output must not keep the log from being
  // closed.
  ~RunState() {
    // A platform error thrown by a close is not ours to pass on from a destructor.
    try {
      CloseOutput();
    } catch (const KOVError&) {
    }
    try {
      CloseLog();
    } catch (const KOVError&) {
    }
  }
};

void KOVStepToZ5::ReadLoadTimeValues() { LoadTime().Read(); }

KOVStepToZ5::KOVStepToZ5() { (void)kLoadTimeRead; }

KOVStepToZ5::~KOVStepToZ5() { _CallerText = nullptr; }

// Must come before PerformDXTask: the path and the two modes set here decide which input document
// Run instantiates.
void KOVStepToZ5::Initialize(KOVUnicodeString path, KOVUnicodeString* caller) {
  _Path = std::move(path);
  _CallerText = caller;
  _Status = 0;
  KOVUnicodeString ext = ExtensionOf(_Path);
  // Extensions in any letter case: ".STPX" and ".stpXZ" are XML files as ".stpx" and ".stpxZ" are.
  _XMLMode = (ext.Compare("stpx") > 0 || ext.Compare("stpxz") > 0) ? 1 : 0;
  _ArchiveMode = ext.Compare("stpa") > 0 ? 1 : 0;
  (void)KOVStepTools::GenerateNewTaskUUID();
}

HRESULT KOVStepToZ5::SetParameters(unsigned char& update, unsigned char& revision, KOVUnicodeString& lifecycle) {
  _UpdateFlag = update;
  _RevisionFlag = revision;
  // Without either flag the argument is ignored, and AppendLifecycleOptions falls back on the
  // environment.
  if (update || revision) _LifecycleValue = lifecycle;
  return S_OK;
}

HRESULT KOVStepToZ5::SetResolvedInputFilter(KOVBaseUnknown* filter) {
  if (!filter) return E_INVALIDARG;
  _ResolvedFilter = KOVBaseUnknown_var(filter);
  return _ResolvedFilter ? S_OK : E_FAIL;
}

// Name and value share one index in two parallel lists, so they are always appended together. Run
// passes them to the input document before it is initialised.
void KOVStepToZ5::AddInputDocumentOption(const KOVUnicodeString& name, const KOVUnicodeString& value) {
  _InputOptionNames.Append(name);
  _InputOptionValues.Append(value);
}

HRESULT KOVStepToZ5::AddConversionOptions(const KOVListValKOVUnicodeString& names,
                                          const KOVListValKOVUnicodeString& values) {
  // Tested before either list is touched, since lists of different length would shift every later
  // name against its value.
  if (names.Size() != values.Size()) return E_INVALIDARG;
  _OptionNames.Append(names);
  _OptionValues.Append(values);
  return S_OK;
}

// There is no test for a name already present: an option from the host stays in the list ahead of
// one the task adds under the same name.
void KOVStepToZ5::AppendOption(const char* name, const KOVUnicodeString& value) {
  _OptionNames.Append(KOVUnicodeString(name));
  _OptionValues.Append(value);
}

HRESULT KOVStepToZ5::PerformDXTask() {
  _Status = 0;
  KOVTrace* trace = GetStepTrace();
  trace->TraPut(3, "Lecture d'un fichier STEP par VURN\n");
  trace->TraPut(3, "----------------------------------\n");
  // Declared outside the try block, so its destructor runs only when the function returns, after a
  // handler has traced the error and set the status.
  RunState run;
  try {
    HRESULT hr = Run(run);
    // Every failing answer of Run ends here as status 1, so Run itself never has to set the
    // status.
    if (FAILED(hr)) _Status = 1;
    return hr;
  } catch (const KOVError&) {
    trace->TraPut(3, "<E> Exception capturee dans KOVStepToZ5::PerformDXTask\n");
    // A caught error is a failed run: the status says so, and the run's destructor closes output and log.
    _Status = 1;
    return E_FAIL;
  } catch (const std::bad_alloc&) {
    // Memory that cannot be had, wherever the import asked for it, fails this import only: the host goes on.
    trace->TraPut(3, "<E> Memoire insuffisante dans KOVStepToZ5::PerformDXTask\n");
    KOVStepPutMsg("KOVStepMsg.Imp.OutOfMemory", {_Path});
    _Status = 1;
    return E_OUTOFMEMORY;
  }
}

HRESULT KOVStepToZ5::Run(RunState& run) {
  // Input document.
  const char* inputName = Defined("KOVDXStepParserLight") ? "STEPInputDocLight"
                          : _XMLMode                        ? "stpimpxml"
                          : _ArchiveMode                    ? "stpimparchive"
                                                            : "Input_stp";
  // The order of the tests matters: the light parser variable wins over the XML and archive modes,
  // and the plain STEP reader is what remains.
  HRESULT hr = KOVInstantiateComponent(inputName, KOVIExchangeInputDocument::ClassIID(), run.input.Out());
  if (FAILED(hr) || !run.input) return E_FAIL;

  // Progress.
  KOVIExchangeAdvProgressTask_var controller;
  KOVDisplayAdvController::GetCurrentController(controller);
  if (controller) controller->NotifyProgress(1);

  // Log.
  KOVIExchangeLogError* rawLog = nullptr;
  CreateZ6LogFile(_Path, rawLog, 0);
  if (rawLog) {
    // From here RunState holds the log and closes it. Without a log run.log stays null, which is
    // why later uses test it.
    run.log.Attach(rawLog);
    run.input->SetLogError(run.log.get());
  }

  // Tolerances.
  KOVStepOptions* options = KOVStepTools::GetStepOptions();
  if (options) {
    double tol[4] = {1.0, 1.0, 0.0, 0.0};
    options->GetGVPTolerances(tol);
    // Only the first two of the four tolerances are used here; 1.0 is their starting value.
    KOVDXGvp::SetTolerances(tol[0], tol[1]);
  }

  // File cleaner.
  if (Defined("KOVDXAcitveStepFileCleaner")) {
    if (Defined("KOVDXCallStepCleanerIfError"))
      run.input->SetOption(KOVUnicodeString("CallFileCleanerIfError"), KOVUnicodeString("yes"));
    // The cleaner is named whenever the outer variable is set. The inner variable adds the request
    // to call it on error.
    run.input->SetOption(KOVUnicodeString("NameOfFileCleaner"), KOVUnicodeString("STEPFileCleaner"));
  }

  // Product-to-part mode and filter.
  const int productTo3DPart = KOVStepTools::ArePrdTo3DPartAuthorized();
  if (_ResolvedFilter) {
    // If the input document does not offer the filter interface, the import goes on without the
    // filter.
    KOVIInputFilterServices_var filterServices(run.input);
    if (filterServices) filterServices->ApplyFilter(_ResolvedFilter);
  }

  // The host's options for the input document, then the task's own.
  for (int i = 1; i <= _InputOptionNames.Size(); ++i)
    if (FAILED(run.input->SetOption(_InputOptionNames[i], _InputOptionValues[i])))
      GetStepTrace()->TraPut(3, "<W> KOVStepToZ5: the input document refused the option %s\n",
                             _InputOptionNames[i].c_str());

  // Initialisation.
  run.input->SetOption(KOVUnicodeString("VURN_STP_CREATE_ASSEMBLY_FOR_MULTIROOT_ALONE"), KOVUnicodeString("TRUE"));
  hr = run.input->Initialize(_Path);
  // Any failure stops the run: a document that did not open has nothing to convert.
  if (hr == S_FALSE || FAILED(hr)) return E_FAIL;

  // Prefix.
  if (options) {
    const std::string& p = _Path.str();
    // For a path ending in "/part.stp" the prefix becomes "part": the extension is cut first, then
    // the directory.
    size_t dot = p.rfind('.');
    KOVUnicodeString directory, name;
    KOVSplitPath(KOVUnicodeString(dot == std::string::npos ? p : p.substr(0, dot)), directory, name);
    options->SetPrefixForDgc(name.ConvertToLatin1().c_str());
  }

  // Output document.
  const char* outputName = "PLMZ5";
  // The product-to-part mode decides first, whatever the input. The kinematic documents are chosen
  // for XML input only, and any request other than 0 or 1 keeps PLMZ5.
  if (productTo3DPart) {
    outputName = "PrdTo3DPart";
  } else if (options && _XMLMode) {
    int k = options->KinematicImportRequested();
    if (k == 0) outputName = "PLMZ5_Kinematic";
    else if (k == 1) outputName = "PLMZ5_Mechanism";
  }
  // The out-pointer must be of the interface asked for: an interface pointer is not a base-object pointer.
  hr = KOVInstantiateComponent(outputName, KOVIExchangeOutputDocument::ClassIID(), run.output.Out());
  if (FAILED(hr) || !run.output) return FAILED(hr) ? hr : E_FAIL;
  // Set before Initialize, so the output is closed even if its initialisation throws.
  run.made = true;
  Timed(96, [&] { return run.output->Initialize(); });

  // Conversion options.
  AppendConversionOptions(productTo3DPart, options);
  if (run.log) run.output->SetLogError(run.log.get());

  // Y-up orientation.
  const int yUp = LoadTime().yUp;
  // With 0 the document is not even asked. With 1 the rotation is added whatever orientation it
  // reports, and otherwise only when it reports 2. In both of those cases the input document must
  // offer the orientation interface.
  if (yUp == 0) {
    run.AddLog("KOVDXSTEPImportWithYUpOrientation=0 Disable YUp Orientation");
  } else {
    if (yUp == 1) run.AddLog("KOVDXSTEPImportWithYUpOrientation=1 Force YUp Orientation");
    KOVIExchangeDocumentOrientation_var orientation(run.input);
    if (orientation) {
      KOVIExchangeDocumentOrientation::Orientation code = static_cast<KOVIExchangeDocumentOrientation::Orientation>(0);
      HRESULT ohr = orientation->GetDocumentOrientation(code);
      if ((SUCCEEDED(ohr) && static_cast<int>(code) == 2) || yUp == 1) {
        AppendOption("DisplayAxis", KOVUnicodeString("RotateZXY"));
        run.AddLog("Set YUp Orientation");
      }
    }
  }

  // Conversion; the input is closed whatever the conversion answered.
  run.output->SetConversionOptions(_OptionNames, _OptionValues);
  HRESULT converted = Timed(99, [&] { return run.output->Convert(run.input); });
  Timed(97, [&] { return run.input->Close(); });
  // Any answer but S_OK counts as a failure, and a success code such as S_FALSE is turned into
  // E_FAIL. RunState closes the output on this way out.
  if (converted != S_OK) return FAILED(converted) ? converted : E_FAIL;

  // Created document.
  KOVIDXImportedObject_var imported(run.output);
  // Fetched before the validation check, so the created document remains available when that check
  // fails.
  if (imported) imported->GetImportedDocument(_CreatedDocument);

  // Validation properties.
  if (FAILED(CheckValidationProperties(run, productTo3DPart))) {
    _GVPStatus = 1;
    return E_FAIL;
  }

  // End: the output document and the log are closed before the run's handles go.
  run.CloseOutput();
  run.CloseLog();
  return S_OK;
}

// Adds the task's options behind those the host gave through AddConversionOptions. Each one
// depends on the settings, the environment or the input mode, and options may be null, so every
// use of it is guarded.
void KOVStepToZ5::AppendConversionOptions(int productTo3DPart, KOVStepOptions* options) {
  const KOVUnicodeString t("True");
  // The annotation options are left out in product-to-part mode, even when annotations are to be
  // imported.
  if (productTo3DPart) {
    AppendOption("ProductTo3DPart", t);
  } else if (KOVStepTools::AreAnnotationsImported()) {
    AppendOption("3D_annotations", t);
    AppendOption("3D_annotations_AffectedGeometryVP", t);
    AppendOption("EdgesTrackerMode", KOVUnicodeString("OnlyWhenPVN"));
  }
  if (KOVStepTools::IsPreferedTessRep()) AppendOption("StepImportTessPrefered", t);
  AppendOption("Lod_in_tess_mode", KOVUnicodeString("False"));
  if (options && options->IsPolyhedralAllowed()) AppendOption("VURN_Meshdata_Import", t);
  AppendHealingOptions();
  AppendOption("eXtremeRangeMode", KOVUnicodeString("Support_OutputChoice"));
  AppendOption("eXtremeRangeLimitation", KOVUnicodeString("Support_OnlySmallOrLarge"));
  if (options && options->AssemblyPropertiesRequested() && _XMLMode) AppendOption("AVP", t);
  // Works the other way round from the other variables here: the option is on unless the variable
  // is set.
  if (!Defined("KOVDX_DISABLE_INTCURVE")) AppendOption("IntCurveFromMergedCurveMode", t);
  AppendOption("Cycle_Detection", t);
  if (options && options->IsActiveSTEPPersistenceMode()) AppendOption("Persistence_Mode", t);
  AppendOption("GeometricModelerReader", KOVUnicodeString("VURN_MWZ_STEP"));
  AppendLifecycleOptions();
  AppendOption("Process_Custom_Types", t);
  if (KOVStepTools::IsGenericNamingEnabled() || Defined("KOVDXSTEPPVNGenericNaming")) {
    AppendOption("EnableGenericNaming", t);
    AppendOption("PersistentIDMode", KOVUnicodeString("Persistent_ID_Tolerant"));
  }
  if (options) {
    // Does not depend on the XML mode, unlike the choice of output document in Run. Request 2 has
    // an option here but no output document of its own there.
    switch (options->KinematicImportRequested()) {
      case 0: AppendOption("ExchangeKinematicMotion", t); break;
      case 1: AppendOption("ExchangeKinematicMechanism", t); break;
      case 2: AppendOption("ExchangeKinematicNewMechanism", t); break;
      default: break;
    }
  }
  AppendOption("ExchangeMultiVersions", t);
  if (Defined("KOVSTEPXML_WITH_TORVDOC")) AppendOption("VURN_INIT_TORV_GENERIC_INPUTDOCUMENT", t);
  if (LoadTime().computeGVP) AppendOption("VURN_STEP_MODE", t);
}

void KOVStepToZ5::AppendHealingOptions() {
  const bool oldOptimize = Defined("KOVDXOldOptimizeOptions");
  const bool vurnOptimize = Defined("KOVDXUsedVURNOptimizeOptions");
  const bool noSimplify = Defined("KOVDXNoSimplifyInDefaultMode");
  // With the old optimisation no healing option at all is passed, and the other two variables have
  // no effect.
  if (oldOptimize) return;

  KOVIQivStepSettingAtt_var component;
  HRESULT hr = KOVInstantiateComponent("KOVQivStepSettingCtrl", KOVIQivStepSettingAtt::ClassIID(), component.Out());
  // Without the settings component the healing options are left out and the import goes on.
  if (FAILED(hr) || !component) return;
  KOVIAStepSettingAtt_var settings(component);
  if (!settings) return;

  const KOVUnicodeString ifHealing("IfXHealing");
  if (vurnOptimize) AppendOption("Optimization_Tolerance", KOVUnicodeString("Resolution"));
  AppendOption("XHealingMode", KOVUnicodeString("OnCheckError"));
  if (!noSimplify) {
    AppendOption("SimplifyMode", ifHealing);
    AppendOption("TopGeoSimplifyMode", ifHealing);
  }
  // Starts at a value that matches neither branch below, so no tolerance factor is appended unless
  // the settings give mode 0 or 1.
  short mode = -1;
  settings->GetXHealingToleranceMode(mode);
  if (mode == 0) {
    AppendOption("XHealingAndSimplifyToleranceFactor", KOVUnicodeString("1"));
  } else if (mode == 1) {
    // Mode 1 needs SimplifyMode even when simplification was switched off above. The condition
    // keeps it from being appended twice; TopGeoSimplifyMode stays out.
    if (noSimplify) AppendOption("SimplifyMode", ifHealing);
    short factor = -1;
    settings->GetXHealingToleranceFactor(factor);
    // A factor outside 5 to 100 becomes 5 and not the nearer limit: 3 and 120 both give 5, while
    // 40 is kept.
    if (factor < 5 || factor > 100) factor = 5;
    AppendOption("XHealingAndSimplifyToleranceFactor", KOVUnicodeString::FromNum(static_cast<int>(factor), "%d"));
  }
}

void KOVStepToZ5::AppendLifecycleOptions() {
  // The environment is consulted only when the host set neither flag, so the host's request always
  // wins.
  if (!_UpdateFlag && !_RevisionFlag) {
    std::optional<std::string> env = KOVGetEnvValue("KOVDX_Import_Lifecycle_STEP");
    if (!env) return;
    AppendOption("VURN_LIFECYCLE", _LifecycleValue.IsNull() ? KOVUnicodeString("VURN_LIFECYCLE_LA") : _LifecycleValue);
    // Upper case makes "update" and "Update" equal. A value other than the two below still passes
    // VURN_LIFECYCLE, but no mode.
    KOVUnicodeString mode = KOVUnicodeString(*env).ToUpper();
    if (mode == KOVUnicodeString("UPDATE")) AppendOption("VURN_LIFECYCLE_MODE", KOVUnicodeString("Update"));
    else if (mode == KOVUnicodeString("NEWVERSION")) AppendOption("VURN_LIFECYCLE_MODE", KOVUnicodeString("Revision"));
    return;
  }
  AppendOption("VURN_LIFECYCLE", _LifecycleValue);
  // Both flags set: a new revision is the stronger request.
  AppendOption("VURN_LIFECYCLE_MODE", KOVUnicodeString(_RevisionFlag ? "Revision" : "Update"));
}

// Gives every part record the properties the host computed for it, then checks the assembly through the link or
// the part against the file's own values, and sets the GVP status (0 agree, 1 disagree, kept when no check ran).
HRESULT KOVStepToZ5::CheckValidationProperties(RunState& run, int productTo3DPart) {
  KOVStepSdaiLink* link = nullptr;
  // A link is looked for only with the plain STEP reader. In the other modes it stays null, and
  // the assembly check is skipped.
  if (!Defined("KOVDXStepParserLight") && !_XMLMode && !_ArchiveMode) {
    KOVBaseUnknown* impl = run.input ? run.input->GetImpl(1) : nullptr;
    if (!impl) return E_FAIL;
    auto* document = dynamic_cast<KOVStepInputDocument*>(impl);
    if (document && !productTo3DPart) link = document->GetSdaiLink();
  }
  if (link) {
    for (int rank = 0; rank < link->GetProdSize(); ++rank) {
      KOVStpAsmProd* product = link->GetProd(rank);
      // Assemblies and empty entries are passed over: only part records get computed properties.
      if (!product || product->isAPart != 1) continue;
      KOVDXGvp computed;
      // A negative answer leaves the product's computed values and status as they were.
      if (KOVDXGvp::GetPartGVP(product->name, computed) < 0) continue;
      product->computedGvp = computed;
      product->computedGvpStatus = KOVDXGvp::LastPropertiesStatus();
    }
  }
  KOVReport* report = StaticReport();
  KOVStepOptions* options = KOVStepTools::GetStepOptions();
  const bool importing = KOVStepTools::IsImportGVP() || KOVStepTools::AreAnnotationsImported() == 1;
  // One of three routes at most: the assembly through its link, a message only for XML input, or
  // the single part. The assembly is checked even when nothing is imported for validation; only
  // its message depends on importing.
  if (link && link->IsAnAssembly()) {
    const int agreement = link->ComputeAndCheckGvpAssembly();
    // Any answer other than 0 or 1 keeps the previous status.
    if (agreement == 0) _GVPStatus = 1;
    else if (agreement == 1) _GVPStatus = 0;
    if (importing && report) report->PutMsgPropertiesStatus();
  } else if (options && options->AssemblyPropertiesRequested() && report && !productTo3DPart && _XMLMode) {
    // Neither 0 nor 1, because this branch reports without comparing anything.
    _GVPStatus = -1;
    report->PutMsgPropertiesStatus();
  } else if (importing && report && !productTo3DPart) {
    CheckPart(*report, options);
  }
  return S_OK;
}

void KOVStepToZ5::CheckPart(KOVReport& report, KOVStepOptions* options) {
  int ok = 1;
  KOVDXGvp computed;
  double tolerance = 0.0;
  KOVDXGvp::GetLastGeometricProperties(computed, tolerance);
  // A shell area of zero or less counts as absent; the other three must be exactly 0. If nothing
  // was computed the comparison is skipped and ok stays 1.
  const bool nothingComputed = computed.GetVolume() == 0 && computed.GetArea() == 0 &&
                               !(computed.GetShellArea() > 0) && computed.GetLength() == 0;
  if (!nothingComputed) ok = ComparePart(report, options, computed, tolerance);
  // Read after ComparePart, which sets this status to 1 when the values agree.
  const int last = KOVDXGvp::LastPropertiesStatus();
  // A disagreement from either source wins. Agreement needs the last status to be 1, and any other
  // value keeps _GVPStatus.
  if (ok == 0 || last == 0) _GVPStatus = 1;
  else if (last == 1) _GVPStatus = 0;
  report.PutMsgPropertiesStatus();
  report.PutCharMsg(KOVUnicodeString(""));
}

// Writes the computed and read properties and their comparison; 1 when they agree or the file gives nothing.
int KOVStepToZ5::ComparePart(KOVReport& report, KOVStepOptions* options, const KOVDXGvp& computed, double tolerance) {
  report.PutCharMsg(KOVUnicodeString(""));
  report.PutCharMsg(KOVUnicodeString(MyMsgCatalog("KOVStepMsg", "KOVStepMsg.Exp.GVPofPart")));
  double computedBox[6];
  const bool hasComputedBox = computed.GetBoundingBox(computedBox);
  report.PutMsgGeometricProperties(1, computed);

  // Starting values that mean not given: -1 for volume, area, length and shell area. The tests
  // below compare with exactly these.
  double c[3] = {0, 0, 0}, w[3] = {-9999, -9999, -9999}, s[3] = {-9999, -9999, -9999};
  double V = -1, A = -1, L = -1, S = -1;
  double box[6] = {0, 0, 0, 0, 0, 0};
  KOVStepSdaiLink* current = KOVStepSdaiLink::CurrentStepSdaiLink();
  if (KOVStepImpGVP* gvp = current ? current->StepImpGVP() : nullptr) {
    gvp->GetGVPVol(0, c, V, A);
    gvp->GetGVPBoundingBox(box);
    gvp->GetGVPWire(0, w, L);
    gvp->GetGVPShell(0, s, S);
  }
  // A box of six zeros counts as not read.
  bool boxRead = std::any_of(box, box + 6, [](double v) { return v != 0.0; });
  // What the file gives, and only that: a volume without an area is still compared, with its centroid.
  KOVDXGvp read;
  if (V != -1) read.SetVolume(V);
  if (A != -1) read.SetArea(A);
  if (V != -1 || A != -1) read.SetCentroid(c);
  if (S != -1) {
    read.SetShellArea(S);
    read.SetShellCentroid(s);
  }
  if (L == -1) {
    // The file gives no length, so the computed one is copied in and the length cannot cause a
    // difference.
    if (computed.HasLength()) read.SetLength(computed.GetLength());
  } else {
    read.SetLength(L);
    read.SetWireCentroid(w);
  }
  // The file gives none of the four values: the part counts as agreeing, and neither the
  // comparison message nor the maximum errors are written.
  if (V == -1 && A == -1 && S == -1 && L == -1) return 1;
  if (boxRead) read.SetBoundingBox(box);
  report.PutMsgGeometricProperties(0, read);

  KOVDXGvp difference;
  double e[6] = {0, 0, 0, 0, 0, 0};
  int ok = computed.Equivalent(read, tolerance, difference, e) ? 1 : 0;

  int mode = 0;
  // From mode 2 on the box is not compared, and ratio and distance go to the report as -1.
  if (options && options->GetGVPCheckMode(mode) && mode >= 2) boxRead = false;
  double ratio = -1, distance = -1;
  // A host that computed no box has nothing to hold the file's box against.
  if (boxRead && hasComputedBox) {
    const double diagonal = Diagonal(box);
    distance = std::max(KOVMathPoint(box).DistanceTo(KOVMathPoint(computedBox)),
                        KOVMathPoint(box + 3).DistanceTo(KOVMathPoint(computedBox + 3)));
    double tolerances[4] = {0.1, 0, 0, 0};
    if (options) options->GetGVPTolerances(tolerances);
    // The distance as a percentage of the file box's diagonal. A box without extent would divide
    // by zero, so any distance counts as infinite and none as 0.
    ratio = diagonal != 0.0 ? distance / diagonal * 100.0 : (distance > 0 ? HUGE_VAL : 0.0);
    // Both limits must be exceeded. With a tolerance of 0.1, a diagonal of 1000 and a distance of
    // 2 give 0.2 percent and fail, while a diagonal of 100 and a distance of 0.3 give 0.3 percent
    // but pass, as 0.3 is not above 0.35.
    if (ratio > tolerances[0] && distance > 0.35) ok = 0;
  }
  report.UpdatePropertiesStatus(KOVUnicodeString("GVP"), ok);
  StaticReport()->PutMsgCheckProperties(ok, e[0], e[4], e[1], difference.GetArea(), difference.GetShellArea(),
                                        difference.GetVolume(), difference.GetLength(), e[2], e[5], e[3], ratio,
                                        distance);
  if (ok == 1) KOVDXGvp::SetLastPropertiesStatus(1);
  const KOVUnicodeString owner("Part");
  // The slot numbers do not follow the order of e: e[4] goes to slot 5 and e[1] to slot 6, so keep
  // each pair together when editing.
  KOVDXGvp::SetLastMaxError(0, owner, e[0]);
  KOVDXGvp::SetLastMaxError(5, owner, e[4]);
  KOVDXGvp::SetLastMaxError(6, owner, e[1]);
  KOVDXGvp::SetLastMaxError(1, owner, difference.GetVolume());
  KOVDXGvp::SetLastMaxError(2, owner, difference.GetArea());
  KOVDXGvp::SetLastMaxError(7, owner, difference.GetShellArea());
  KOVDXGvp::SetLastMaxError(4, owner, difference.GetLength());
  return ok;
}
