// KOVStepDocumentInformation: the header, PDM, orientation and validation-property answers of a Part 21 document,
// a forwarding object that shares its document's reference count.
#pragma once
#include "KOVIExchangeDocumentHeaderInfo.h"
#include "KOVIExchangeDocumentOrientation.h"
#include "KOVIExchangePLMObject.h"
#include "KOVIExchangeValidationProperties.h"

class DXSdaiAppInstance;
class KOVStepInputDocument;
class KOVStpAsmProd;

class KOVStepDocumentInformation : public KOVIExchangeDocumentHeaderInfo,
                                   public KOVIExchangeDocumentOrientation,
                                   public KOVIExchangePLMObject,
                                   public KOVIExchangeValidationProperties {
 public:
  explicit KOVStepDocumentInformation(KOVStepInputDocument* document) : _Document(document) {}
  ~KOVStepDocumentInformation() override = default;

  // The document counts the references and answers the queries.
  ULONG AddRef() override;
  ULONG Release() override;
  HRESULT QueryInterface(const KOVIID& iid, void** out) override;
  KOVBaseUnknown* GetImpl(int level = 1) override;
  // Answers one of the four interfaces of this object, for the document's own query.
  HRESULT AnswerInterface(const KOVIID& iid, void** out);

  // KOVIExchangeDocumentHeaderInfo
  HRESULT GetDocumentFileName(KOVUnicodeString& name) override;
  HRESULT GetDocumentPartNumber(KOVUnicodeString& partNumber) override;
  HRESULT GetDocumentModificationDate(KOVUnicodeString& date) override;
  HRESULT GetDocumentSourceSystem(KOVUnicodeString& system) override;
  HRESULT GetDocumentRevision(KOVUnicodeString& revision) override;
  HRESULT GetDocumentFormatAndModeler(KOVUnicodeString& format, KOVUnicodeString& modeler, KOVUnicodeString& third,
                                      KOVUnicodeString& fourth) override;
  HRESULT GetDocumentDescription(KOVUnicodeString& description) override;
  HRESULT GetDocumentUserAttributes(KOVListValKOVUnicodeString& names, KOVListValKOVUnicodeString& values) override;
  HRESULT GetDocumentType(int& type) override;
  // Reached through the class only.
  HRESULT GetDocumentDataType(KOVUnicodeString& modeler, KOVUnicodeString& dataType);

  // KOVIExchangeDocumentOrientation
  HRESULT GetDocumentOrientation(Orientation& orientation) override;

  // KOVIExchangePLMObject: only the approval is answered.
  HRESULT GetOwnerInformation(KOVListValKOVUnicodeString& names, KOVListValKOVUnicodeString& values) override;
  HRESULT GetApprovalInformation(KOVUnicodeString& status, KOVUnicodeString& level, KOVUnicodeString& third) override;
  HRESULT GetApprovalInformation(KOVUnicodeString& status, KOVUnicodeString& second) override;
  HRESULT GetApproverInformation(KOVListValKOVUnicodeString& names, KOVListValKOVUnicodeString& values) override;
  HRESULT GetRevisionInformation(KOVUnicodeString& revision) override;
  HRESULT GetObjectInformation(KOVListValKOVUnicodeString& names, KOVListValKOVUnicodeString& values) override;

  // KOVIExchangeValidationProperties: the file's properties of body 0, read once.
  HRESULT GetVPFromNode(void* node, NameProperty property, double& x, double& y, double& z) override;
  HRESULT GetVPFromNode(void* node, NameProperty property, double& value) override;
  HRESULT GetVPFromNode(void* node, NameProperty property, int& value) override;

 private:
  // The product definition of the document's root record; E_FAIL when the link, record or definition is missing.
  HRESULT Definition(KOVStpAsmProd*& record, DXSdaiAppInstance*& definition) const;
  // The document assigned to the definition and the formation it stands for (either may come back null).
  bool DocumentAndFormation(DXSdaiAppInstance* definition, DXSdaiAppInstance*& document,
                            DXSdaiAppInstance*& formation) const;
  HRESULT ProductOfFormation(const char* attribute, KOVUnicodeString& out);
  HRESULT SetReadGVP(int& status);

  KOVStepInputDocument* _Document;
  int _GVPStatus = -1;
  double _Volume = -1, _SolidArea = -1, _ShellArea = -1, _WireLength = -1;
  double _SolidCentroid[3] = {0, 0, 0};
  double _WireCentroid[3] = {-9999, -9999, -9999};
  double _ShellCentroid[3] = {0, 0, 0};
};
