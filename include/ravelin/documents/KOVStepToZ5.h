// KOVStepToZ5: the import task that runs a STEP import end to end, from the input document to the host's output document.
#pragma once
#include "KOVExport.h"
#include "KOVIExchangeProgressTask.h"
#include "KOVIResolvedInputFilter.h"
#include "KOVListValKOVUnicodeString.h"
#include "KOVUnicodeString.h"
#include "KOVVar.h"

class KOVDXGvp;
class KOVReport;
class KOVStepOptions;

class KOV_EXPORT KOVStepToZ5 : public KOVIExchangeProgressTask {
  KOV_IMPLEMENTS(KOVStepToZ5, KOVIExchangeProgressTask)
 public:
  KOVStepToZ5();

  // The host constructs the task directly.
  static KOVStepToZ5* CreateItself() { return nullptr; }

  HRESULT PerformDXTask() override;

  void Initialize(KOVUnicodeString path, KOVUnicodeString* caller);
  HRESULT SetParameters(unsigned char& update, unsigned char& revision, KOVUnicodeString& lifecycle);
  HRESULT SetResolvedInputFilter(KOVBaseUnknown* filter);
  // Appends the pairs; lists of different lengths are refused with E_INVALIDARG and nothing appended,
  // so that every later name keeps its value.
  HRESULT AddConversionOptions(const KOVListValKOVUnicodeString& names, const KOVListValKOVUnicodeString& values);

  // A pair the run hands to the input document's SetOption before the document opens the file.
  void AddInputDocumentOption(const KOVUnicodeString& name, const KOVUnicodeString& value);

  int GetStatus() const { return _Status; }
  int GetGVPStatus() const { return _GVPStatus; }
  KOVBaseUnknown_var GetCreatedDocument() const { return _CreatedDocument; }

  // Read-only views of the option lists, for the host and its tests.
  const KOVListValKOVUnicodeString& GetOptionNames() const { return _OptionNames; }
  const KOVListValKOVUnicodeString& GetOptionValues() const { return _OptionValues; }
  bool IsXMLMode() const { return _XMLMode != 0; }
  // A ".stpa" archive: read through the archive document.
  bool IsArchiveMode() const { return _ArchiveMode != 0; }

  // The load-time values, read again (tests change the environment between runs).
  static void ReadLoadTimeValues();

 protected:
  ~KOVStepToZ5() override;

 private:
  // What one run holds.
  struct RunState;
  HRESULT Run(RunState& run);
  void AppendOption(const char* name, const KOVUnicodeString& value);
  void AppendConversionOptions(int productTo3DPart, KOVStepOptions* options);
  void AppendHealingOptions();
  void AppendLifecycleOptions();
  HRESULT CheckValidationProperties(RunState& run, int productTo3DPart);
  void CheckPart(KOVReport& report, KOVStepOptions* options);
  int ComparePart(KOVReport& report, KOVStepOptions* options, const KOVDXGvp& computed, double tolerance);

  KOVUnicodeString _Path;
  KOVBaseUnknown_var _CreatedDocument;
  int _Status = 0;
  int _GVPStatus = -1;
  KOVUnicodeString* _CallerText = nullptr;
  unsigned char _XMLMode = 0;
  unsigned char _ArchiveMode = 0;
  unsigned char _UpdateFlag = 0;
  unsigned char _RevisionFlag = 0;
  KOVUnicodeString _LifecycleValue;
  KOVListValKOVUnicodeString _OptionNames;
  KOVListValKOVUnicodeString _OptionValues;
  KOVIResolvedInputFilter_var _ResolvedFilter;
  KOVListValKOVUnicodeString _InputOptionNames;
  KOVListValKOVUnicodeString _InputOptionValues;
};
