// KOVStepXMLDocument: one assigned document version, opening its referenced file as a nested input document.
#pragma once
#include <string>
#include <vector>

#include "KOVDXUnicodeString.h"
#include "KOVIExchangeDocumentFiles.h"
#include "KOVIExchangeInputDocument.h"
#include "KOVStepXMLObject.h"

class KOVStepXMLDocument : public KOVStepXMLObject, public KOVIExchangeInputDocument, public KOVIExchangeDocumentFiles {
  KOV_IMPLEMENTS(KOVStepXMLDocument, KOVIExchangeInputDocument, KOVIExchangeDocumentFiles,
                 KOVIExchangeProductWithExtension)
 public:
  KOVStepXMLDocument();

  // Takes the node when it is a "DocumentVersion", then opens the path.
  HRESULT Init(const KOVUnicodeString& path, KOVStepXMLNode* node, KOVStepXMLNode* root);

  // KOVIExchangeInputDocument
  // Opens ".stpx"/".stpxZ" as a nested XML document, ".stp"/".stpZ"/".step" as a Part 21 one; only regular
  // files, and never an XML file already open above this tree.
  HRESULT Initialize(const KOVUnicodeString& path) override;
  HRESULT GetRepresentation(const KOVUnicodeString& name, KOVIExchangeRepresentation_var& representation) override;
  HRESULT GetDocumentPATH(KOVUnicodeString& path) override;
  HRESULT GetDocumentURL(KOVUnicodeString& url) override;
  HRESULT GetDocumentDescription(KOVUnicodeString& description) override;
  HRESULT SetLogError(KOVIExchangeLogError* log) override;
  HRESULT Close() override;
  HRESULT SetOption(const KOVUnicodeString& name, const KOVUnicodeString& value) override;

  // KOVIExchangeDocumentFiles
  HRESULT GetFilePaths(KOVListValKOVUnicodeString& paths) override;

  using KOVStepXMLObject::FillExtensions;
  void FillExtensions() override;

  const KOVIExchangeInputDocument_var& GetNestedDocument() const { return _nested; }

  // Makes a nested Part 21 document's file the current Part 21 one again: S_OK, S_FALSE when there is none to make
  // current (another kind of file, or a document that is not geometry), E_FAIL without a path.
  HRESULT SetAsCurrentLink();

  // The geometry kinds the document's digital files declare, each once, in the order met.
  HRESULT GetGeometryTypes(std::vector<KOVUnicodeString>& types) const;

 protected:
  ~KOVStepXMLDocument() override;

 private:
  // 0 for geometry, 3 for any other kind of document, read from the tree, else asked of the nested document.
  HRESULT ReadDocumentType(int& code);

  KOVDXUnicodeString _path;
  KOVIExchangeInputDocument_var _nested;
  // The XML files open above the tree that named this document.
  std::vector<std::string> _openFiles;
};
