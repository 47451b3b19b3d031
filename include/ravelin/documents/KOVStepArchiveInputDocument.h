// KOVStepArchiveInputDocument: the input document "stpimparchive" of a STEP archive (".stpa"), read through its root file.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "KOVDXFileSystem.h"
#include "KOVDXUnicodeString.h"
#include "KOVExport.h"
#include "KOVIExchangeInputDocument.h"
#include "KOVIExchangeLogError.h"

class KOV_EXPORT KOVStepArchiveInputDocument : public KOVIExchangeInputDocument {
  KOV_IMPLEMENTS(KOVStepArchiveInputDocument, KOVIExchangeInputDocument)
 public:
  KOVStepArchiveInputDocument() = default;

  // Copies the archive into a new temporary directory, unpacks it there and opens its root file with
  // the document its extension names, after handing that document the options set so far.
  HRESULT Initialize(const KOVUnicodeString& path) override;
  HRESULT GetRepresentation(const KOVUnicodeString& name, KOVIExchangeRepresentation_var& representation) override;
  HRESULT GetDocumentPATH(KOVUnicodeString& path) override;
  HRESULT GetDocumentURL(KOVUnicodeString& url) override;
  HRESULT GetDocumentDescription(KOVUnicodeString& description) override;
  HRESULT SetLogError(KOVIExchangeLogError* log) override;
  HRESULT Close() override;
  // Kept until the inner document exists (a later value of a name replaces the earlier one), then forwarded.
  HRESULT SetOption(const KOVUnicodeString& name, const KOVUnicodeString& value) override;

  // The component that reads a root file of that name: "stpimpxml", "Input_stp", or empty when none does.
  static const char* ComponentForRoot(const KOVUnicodeString& rootPath);

  const KOVUnicodeString& GetPath() const { return _path; }
  const KOVUnicodeString& GetTemporaryDirectory() const { return _temporaryDirectory.GetPath(); }
  KOVIExchangeInputDocument* GetInnerDocument() const { return _inner.get(); }
  const std::vector<std::pair<KOVDXUnicodeString, KOVDXUnicodeString>>& GetPendingOptions() const {
    return _pendingOptions;
  }

 protected:
  ~KOVStepArchiveInputDocument() override;

 private:
  void AddLog(const std::string& line);

  KOVUnicodeString _path;
  KOVDXFileSystem::UniquePath _temporaryDirectory;
  KOVIExchangeLogError_var _log;
  KOVIExchangeInputDocument_var _inner;
  // In the order the names were first set: the inner document receives them in that order.
  std::vector<std::pair<KOVDXUnicodeString, KOVDXUnicodeString>> _pendingOptions;
};
