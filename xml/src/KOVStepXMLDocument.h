// KOVStepXMLDocument: one assigned document version, opening its referenced file as a nested input document.
#pragma once
#include <string>
#include <vector>

#include "KOVDXUnicodeString.h"
#include "KOVExchangePLMObjectAdapter.h"
#include "KOVIExchangeDocumentFiles.h"
#include "KOVIExchangeDocumentHeaderInfo.h"
#include "KOVIExchangeInputDocument.h"
#include "KOVIExchangePLMProperties.h"
#include "KOVIExchangeProductLifeCycle.h"
#include "KOVStepXMLObject.h"

// Header and PDM answers come from the tree where it describes the document, else from the nested document.
class KOVStepXMLDocument : public KOVStepXMLObject,
                           public KOVIExchangeInputDocument,
                           public KOVIExchangeDocumentFiles,
                           public KOVIExchangeDocumentHeaderInfo,
                           public KOVExchangePLMObjectAdapter,
                           public KOVIExchangePLMProperties,
                           public KOVIExchangeProductLifeCycle {
  KOV_IMPLEMENTS(KOVStepXMLDocument, KOVIExchangeInputDocument, KOVIExchangeDocumentFiles,
                 KOVIExchangeProductWithExtension, KOVIExchangeDocumentHeaderInfo, KOVIExchangePLMObject,
                 KOVIExchangePLMProperties, KOVIExchangeProductLifeCycle)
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
  // Also the header's description.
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

  // KOVIExchangeDocumentHeaderInfo
  HRESULT GetDocumentFileName(KOVUnicodeString& name) override;
  HRESULT GetDocumentPartNumber(KOVUnicodeString& partNumber) override;
  HRESULT GetDocumentModificationDate(KOVUnicodeString& date) override;
  HRESULT GetDocumentSourceSystem(KOVUnicodeString& system) override;
  HRESULT GetDocumentRevision(KOVUnicodeString& revision) override;
  HRESULT GetDocumentFormatAndModeler(KOVUnicodeString& format, KOVUnicodeString& modeler, KOVUnicodeString& third,
                                      KOVUnicodeString& fourth) override;
  // The nested document's attributes, then the user-defined attributes of the definition; always S_OK.
  HRESULT GetDocumentUserAttributes(KOVListValKOVUnicodeString& names, KOVListValKOVUnicodeString& values) override;
  // 0 for a geometry document, 3 for any other kind the file names; forwarded when it names none.
  HRESULT GetDocumentType(int& type) override;

  // KOVIExchangePLMObject: the owners of the version and the project of its definition.
  HRESULT GetOwnerInformation(KOVListValKOVUnicodeString& names, KOVListValKOVUnicodeString& values) override;

  // KOVIExchangePLMProperties
  HRESULT GetPLMObjectAttributes(KOVListValKOVUnicodeString& names, KOVListValKOVUnicodeString& values,
                                 KOVListValKOVUnicodeString& types) override;
  HRESULT GetPLMObjectType(KOVUnicodeString& type, KOVListValKOVUnicodeString& list) override;

  // KOVIExchangeProductLifeCycle
  HRESULT GetVersionIdentifiers(KOVListValKOVUnicodeString& values, KOVListValKOVUnicodeString& roles,
                                KOVListValKOVUnicodeString& contexts) override;
  HRESULT GetProductIdentifiers(KOVListValKOVUnicodeString& values, KOVListValKOVUnicodeString& roles,
                                KOVListValKOVUnicodeString& contexts) override;
  HRESULT GetProductName(KOVUnicodeString& name) override;
  HRESULT GetVersionId(KOVUnicodeString& version) override;
  HRESULT GetVersionRank(int& rank) override;
  HRESULT GetCreationDate(KOVUnicodeString& date) override;
  HRESULT GetModificationDate(KOVUnicodeString& date) override;
  HRESULT GetApprovalStatus(KOVUnicodeString& status) override;
  HRESULT GetLifeCycleAttributes(KOVListValKOVUnicodeString& names, KOVListValKOVUnicodeString& values) override;

 protected:
  ~KOVStepXMLDocument() override;

 private:
  // Opens the file as a nested XML or Part 21 document.
  HRESULT Open(const KOVUnicodeString& path, bool xml);
  // The "Document" that owns the version node, and the version's first definition.
  KOVStepXMLNode* MasterDocument() const;
  KOVStepXMLNode* Definition() const;
  // The nested document's header, or an empty handle.
  KOVIExchangeDocumentHeaderInfo_var NestedHeader() const;

  KOVDXUnicodeString _path;
  KOVIExchangeInputDocument_var _nested;
  // While Init opens the file: the tree that names it, whose documents share what each file opened.
  KOVStepXMLNodeContainer* _namingTree = nullptr;
  // The XML files open above the tree that named this document.
  std::vector<std::string> _openFiles;
};
