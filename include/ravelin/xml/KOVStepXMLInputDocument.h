// KOVStepXMLInputDocument: the input document "stpimpxml" that imports one AP242 XML file.
#pragma once
#include <string>
#include <vector>

#include "KOVDXFileSystem.h"
#include "KOVExport.h"
#include "KOVIExchangeInputDocument.h"
#include "KOVIXMLSAX2Factory.h"
#include "KOVStepXMLNodeContainer.h"
#include "KOVVar.h"

class KOV_EXPORT KOVStepXMLInputDocument : public KOVIExchangeInputDocument {
  KOV_IMPLEMENTS(KOVStepXMLInputDocument, KOVIExchangeInputDocument)
 public:
  KOVStepXMLInputDocument() = default;

  // Unpacks a ".stpXZ" file, validates against the schema its location names when one is found,
  // parses the file into the node tree and keeps its representations. Called once.
  HRESULT Initialize(const KOVUnicodeString& path) override;
  HRESULT GetRepresentation(const KOVUnicodeString& name, KOVIExchangeRepresentation_var& representation) override;
  HRESULT GetDocumentPATH(KOVUnicodeString& path) override;
  HRESULT GetDocumentURL(KOVUnicodeString& url) override;
  HRESULT GetDocumentDescription(KOVUnicodeString& description) override;
  HRESULT SetLogError(KOVIExchangeLogError* log) override;
  HRESULT Close() override;
  // Forwarded to the process-wide conversion options; E_FAIL when there are none.
  HRESULT SetOption(const KOVUnicodeString& name, const KOVUnicodeString& value) override;
  KOVBaseUnknown* CreateItself() { return nullptr; }

  // The parsed tree; null until a parse succeeded.
  KOVStepXMLNodeContainer* GetNodeContainer() const { return _nodeContainer.get(); }
  // The directory holding the unpacked copy of a compressed file; empty otherwise.
  const KOVUnicodeString& GetTemporaryDirectory() const { return _temporaryDirectory.GetPath(); }
  const KOVUnicodeString& GetFilePath() const { return _filePath; }
  // The XML files open above this one (absolute, normalised), handed on to the documents it opens.
  void SetOpenFiles(std::vector<std::string> files) { _openFiles = std::move(files); }

 protected:
  ~KOVStepXMLInputDocument() override;

 private:
  HRESULT PutUnicodeMessage(const KOVUnicodeString& text, int kind, int severity);
  // A message of the catalogue "KOVStepMsg" by its key where it has one (the log, or a message without a key, takes
  // the text), of kind 0.
  HRESULT PutKeyedMessage(const std::string& key, const std::vector<std::string>& parameters,
                          const KOVUnicodeString& text, int severity);
  void ChooseSchema(KOVISAXXMLReader* reader, KOVIXMLSAX2Factory* factory);
  bool ParseFailsBySeverity(int smallestSeverity, HRESULT parseResult) const;

  KOVDXFileSystem::UniquePath _temporaryDirectory;
  KOVUnicodeString _filePath;
  KOVListValKOVIExchangeRepresentation_var _representations;
  KOVVar<KOVStepXMLNodeContainer> _nodeContainer;
  KOVIExchangeLogError_var _log;
  bool _initialized = false;
  std::vector<std::string> _openFiles;
};
