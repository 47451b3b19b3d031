// KOVStepDocumentInformation: header and PDM information of the product a Part 21 document stands for.
#include "KOVStepDocumentInformation.h"

#include "DXSdaiAggrInstance.h"
#include "DXSdaiAppInstance.h"
#include "KOVStepImpGVP.h"
#include "KOVStepInputDocument.h"
#include "KOVStepReadApproval.h"
#include "KOVStepReadAssignment.h"
#include "KOVStepReadDateAndTime.h"
#include "KOVStepReadDocumentation.h"
#include "KOVStepSdaiAssembly.h"
#include "KOVStepSdaiLink.h"
#include "KOVStepTools.h"
#include "KOVStpAsmProd.h"

using R = KOVStepReadAssignment;

// This object has no count of its own. A reference taken through any of its interfaces is a
// reference on the document, and the last Release ends the document, not this object alone.
ULONG KOVStepDocumentInformation::AddRef() { return _Document->AddRef(); }
ULONG KOVStepDocumentInformation::Release() { return _Document->Release(); }
HRESULT KOVStepDocumentInformation::QueryInterface(const KOVIID& iid, void** out) {
  return _Document->QueryInterface(iid, out);
}
KOVBaseUnknown* KOVStepDocumentInformation::GetImpl(int level) { return _Document->GetImpl(level); }

// Must not call QueryInterface, which forwards to the document, whose own query comes back here.
// Each cast picks the base subobject that matches the identifier, because the void pointer carries
// no type to adjust it later. The reference is added only on a match.
HRESULT KOVStepDocumentInformation::AnswerInterface(const KOVIID& iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (iid == KOVIExchangeDocumentHeaderInfo::ClassIID()) *out = static_cast<KOVIExchangeDocumentHeaderInfo*>(this);
  else if (iid == KOVIExchangeDocumentOrientation::ClassIID()) *out = static_cast<KOVIExchangeDocumentOrientation*>(this);
  else if (iid == KOVIExchangePLMObject::ClassIID()) *out = static_cast<KOVIExchangePLMObject*>(this);
  else if (iid == KOVIExchangeValidationProperties::ClassIID())
    *out = static_cast<KOVIExchangeValidationProperties*>(this);
  if (!*out) return E_NOINTERFACE;
  _Document->AddRef();
  return S_OK;
}

// S_OK guarantees a non-null link, record and definition, which is why callers use GetSdaiLink()
// afterwards without testing it. On E_FAIL the record may still be set, when it exists but has no
// product definition.
HRESULT KOVStepDocumentInformation::Definition(KOVStpAsmProd*& record, DXSdaiAppInstance*& definition) const {
  KOVStepSdaiLink* link = _Document->GetSdaiLink();
  record = link ? link->GetProd(_Document->GetRootRank()) : nullptr;
  definition = record ? record->productDefinition : nullptr;
  return definition ? S_OK : E_FAIL;
}

// The link must exist, so call Definition or check the record first. False means only that there
// is no assembly builder. True says nothing about what was found, so callers test document and
// formation themselves.
bool KOVStepDocumentInformation::DocumentAndFormation(DXSdaiAppInstance* definition, DXSdaiAppInstance*& document,
                                                      DXSdaiAppInstance*& formation) const {
  document = formation = nullptr;
  KOVStepSdaiAssembly* builder = _Document->GetSdaiLink()->GetSdaiAssembly();
  if (!builder) return false;
  // The formation is looked up from the document, so it stays null whenever no document is found.
  if (builder->FindReferencedDocument(definition, document) && document)
    builder->FindEquivalentDocument(document, formation);
  return true;
}

// The NAME or ID of the PRODUCT of the document's formation, with the answers of the file-name getters.
HRESULT KOVStepDocumentInformation::ProductOfFormation(const char* attribute, KOVUnicodeString& out) {
  KOVStpAsmProd* record = nullptr;
  DXSdaiAppInstance* definition = nullptr;
  if (FAILED(Definition(record, definition))) return E_FAIL;
  DXSdaiAppInstance *document = nullptr, *formation = nullptr;
  // S_OK does not promise a value: without a builder, or with a document that has no formation,
  // out is left as the caller passed it. A missing document or a missing product gives E_FAIL.
  if (!DocumentAndFormation(definition, document, formation)) return S_OK;
  if (!document) return E_FAIL;
  if (!formation) return S_OK;
  DXSdaiAppInstance* product = R::Instance(formation, "OF_PRODUCT");
  if (!product) return E_FAIL;
  R::Text(product, attribute, out);
  return S_OK;
}

HRESULT KOVStepDocumentInformation::GetDocumentFileName(KOVUnicodeString& name) { return ProductOfFormation("NAME", name); }

HRESULT KOVStepDocumentInformation::GetDocumentPartNumber(KOVUnicodeString& partNumber) {
  return ProductOfFormation("ID", partNumber);
}

HRESULT KOVStepDocumentInformation::GetDocumentRevision(KOVUnicodeString& revision) {
  KOVStpAsmProd* record = nullptr;
  DXSdaiAppInstance* definition = nullptr;
  if (FAILED(Definition(record, definition))) return E_FAIL;
  DXSdaiAppInstance *document = nullptr, *formation = nullptr;
  if (!DocumentAndFormation(definition, document, formation)) return S_OK;
  if (!document) return E_FAIL;
  if (!formation) return S_OK;
  // The revision is the ID of the formation itself; the part number is the ID of the product that
  // the formation belongs to.
  R::Text(formation, "ID", revision);
  return S_OK;
}

HRESULT KOVStepDocumentInformation::GetDocumentDescription(KOVUnicodeString& description) {
  // A root rank of -1 is answered with S_OK and no description before the link is even looked at,
  // whereas the getters built on Definition go straight to the record lookup.
  if (_Document->GetRootRank() == -1) return S_OK;
  KOVStepSdaiLink* link = _Document->GetSdaiLink();
  KOVStpAsmProd* record = link ? link->GetProd(_Document->GetRootRank()) : nullptr;
  if (!record) return E_FAIL;
  DXSdaiAppInstance *document = nullptr, *formation = nullptr;
  // More lenient than the file name getters: a missing definition or document also gives S_OK with
  // the description untouched. The definition is tested first because the lookup needs it, and a
  // non-null record already proves that the link exists.
  if (!record->productDefinition || !DocumentAndFormation(record->productDefinition, document, formation) || !document ||
      !formation)
    return S_OK;
  DXSdaiAppInstance* product = R::Instance(formation, "OF_PRODUCT");
  if (!product) return E_FAIL;
  R::Text(product, "DESCRIPTION", description);
  return S_OK;
}

HRESULT KOVStepDocumentInformation::GetDocumentDataType(KOVUnicodeString& modeler, KOVUnicodeString& dataType) {
  KOVStpAsmProd* record = nullptr;
  DXSdaiAppInstance* definition = nullptr;
  if (FAILED(Definition(record, definition))) return E_FAIL;
  DXSdaiAppInstance *document = nullptr, *formation = nullptr;
  if (!DocumentAndFormation(definition, document, formation)) return S_OK;
  DXSdaiAppInstance* kind = R::Instance(document, "KIND");
  if (!document || !kind) return E_FAIL;
  // Written before the modeler is looked up, so a call that ends in E_FAIL can still have filled
  // the data type.
  R::Text(kind, "PRODUCT_DATA_TYPE", dataType);
  DXSdaiAppInstance* item = nullptr;
  // The modeler comes from the documentation item of the formation, not from the document, so both
  // have to exist for S_OK.
  if (!formation ||
      !KOVStepReadDocumentation::GetDocumentationInfo(_Document->GetSdaiLink()->GetSdaiModel(), formation, item))
    return E_FAIL;
  R::Text(item, "DESCRIPTION", modeler);
  return S_OK;
}

HRESULT KOVStepDocumentInformation::GetDocumentFormatAndModeler(KOVUnicodeString& format, KOVUnicodeString& modeler,
                                                                KOVUnicodeString&, KOVUnicodeString&) {
  // The two outputs change places here: GetDocumentDataType takes the modeler first, and its data
  // type becomes the format. The last two arguments are never written.
  return GetDocumentDataType(modeler, format);
}

HRESULT KOVStepDocumentInformation::GetDocumentModificationDate(KOVUnicodeString& date) {
  KOVStpAsmProd* record = nullptr;
  DXSdaiAppInstance* definition = nullptr;
  if (FAILED(Definition(record, definition))) return E_FAIL;
  // The date is looked up from the product definition, so it does not depend on a referenced
  // document being present.
  return KOVStepReadDateAndTime::GetDateAndTime(_Document->GetSdaiLink()->GetSdaiModel(), definition, date) ? S_OK
                                                                                                             : E_FAIL;
}

HRESULT KOVStepDocumentInformation::GetDocumentSourceSystem(KOVUnicodeString& system) {
  system = KOVStepTools::GetDocumentOriginatingSystem();
  return S_OK;
}

HRESULT KOVStepDocumentInformation::GetDocumentUserAttributes(KOVListValKOVUnicodeString&, KOVListValKOVUnicodeString&) {
  return E_NOTIMPL;
}

HRESULT KOVStepDocumentInformation::GetDocumentType(int&) { return E_NOTIMPL; }

HRESULT KOVStepDocumentInformation::GetDocumentOrientation(Orientation& orientation) {
  orientation = OrientationZUp;
  KOVUnicodeString system;
  HRESULT hr = GetDocumentSourceSystem(system);
  // The name must be longer than the ten characters compared, so a system name of exactly ten
  // characters keeps the Z-up default, as does an empty one.
  if (SUCCEEDED(hr) && system.GetLengthInChar() > 10 &&
      system.SubString(0, 10).Compare(KOVUnicodeString("Brightmoor")) > 0)
    orientation = OrientationYUp;
  return hr;
}

HRESULT KOVStepDocumentInformation::GetApprovalInformation(KOVUnicodeString& status, KOVUnicodeString& level,
                                                           KOVUnicodeString&) {
  KOVStpAsmProd* record = nullptr;
  DXSdaiAppInstance* definition = nullptr;
  if (FAILED(Definition(record, definition))) return E_FAIL;
  DXSdaiAppInstance* approval = nullptr;
  if (!KOVStepReadApproval::FindApproval(_Document->GetSdaiLink()->GetSdaiModel(), definition, approval) || !approval)
    return E_FAIL;
  // The level is stored before the status is resolved, so an approval without a STATUS gives
  // E_FAIL with the level already filled.
  R::Text(approval, "LEVEL", level);
  DXSdaiAppInstance* st = R::Instance(approval, "STATUS");
  if (!st) return E_FAIL;
  R::Text(st, "NAME", status);
  return S_OK;
}

HRESULT KOVStepDocumentInformation::GetApprovalInformation(KOVUnicodeString&, KOVUnicodeString&) { return E_NOTIMPL; }
HRESULT KOVStepDocumentInformation::GetOwnerInformation(KOVListValKOVUnicodeString&, KOVListValKOVUnicodeString&) {
  return E_NOTIMPL;
}
HRESULT KOVStepDocumentInformation::GetApproverInformation(KOVListValKOVUnicodeString&, KOVListValKOVUnicodeString&) {
  return E_NOTIMPL;
}
HRESULT KOVStepDocumentInformation::GetRevisionInformation(KOVUnicodeString&) { return E_NOTIMPL; }
HRESULT KOVStepDocumentInformation::GetObjectInformation(KOVListValKOVUnicodeString&, KOVListValKOVUnicodeString&) {
  return E_NOTIMPL;
}

// Reads the validation properties into the members on the first successful pass and answers from
// them afterwards. The status is 1 when solid values were found, 2 for shell values without solid
// ones, and 3 when neither exists.
HRESULT KOVStepDocumentInformation::SetReadGVP(int& status) {
  // Checked on every call, ahead of the stored result, so values already read are refused as well
  // once neither option is on.
  if (!KOVStepTools::IsImportGVP() && KOVStepTools::AreAnnotationsImported() != 1) return E_FAIL;
  // -1 means not read yet. Each path below sets 1, 2 or 3, even when the link or its GVP reader is
  // missing, so an empty result is also final and is not read again.
  if (_GVPStatus == -1) {
    for (double& c : _SolidCentroid) c = 0;
    for (double& c : _WireCentroid) c = -9999;
    _Volume = _SolidArea = _WireLength = -1;
    KOVStepSdaiLink* link = _Document->GetSdaiLink();
    // The locals start at the values that mean absent, so a read that finds nothing and writes
    // nothing leaves its measure at -1 and the matching members are not overwritten.
    double solidCentroid[3] = {0, 0, 0}, shellCentroid[3] = {0, 0, 0}, wireCentroid[3] = {-9999, -9999, -9999};
    double volume = -1, solidArea = -1, shellArea = -1, wireLength = -1;
    if (KOVStepImpGVP* gvp = link ? link->StepImpGVP() : nullptr) {
      gvp->GetGVPVol(0, solidCentroid, volume, solidArea);
      gvp->GetGVPWire(0, wireCentroid, wireLength);
      gvp->GetGVPShell(0, shellCentroid, shellArea);
    }
    // Wire values do not affect the status. A wire length of 12.5 with no solid or shell is stored
    // and can be read, yet the status is 3.
    if (wireLength != -1) {
      std::copy(wireCentroid, wireCentroid + 3, _WireCentroid);
      _WireLength = wireLength;
    }
    if (shellArea != -1) {
      std::copy(shellCentroid, shellCentroid + 3, _ShellCentroid);
      _ShellArea = shellArea;
    }
    // A volume without an area is still the solid's: its value and centroid are not dropped.
    if (solidArea != -1 || volume != -1) {
      // The solid wins over the shell in the status, though shell values stored above stay
      // readable. A volume of 8 with an area of -1 gives status 1, _Volume 8 and _SolidArea -1.
      std::copy(solidCentroid, solidCentroid + 3, _SolidCentroid);
      _Volume = volume;
      _SolidArea = solidArea;
      _GVPStatus = 1;
    } else {
      _GVPStatus = shellArea != -1 ? 2 : 3;
    }
  }
  status = _GVPStatus;
  return S_OK;
}

HRESULT KOVStepDocumentInformation::GetVPFromNode(void*, NameProperty property, int& value) {
  int status = 0;
  if (FAILED(SetReadGVP(status))) return E_FAIL;
  // The status is the only integer property; the measures and centroids have their own overloads.
  if (property != PropertyStatus) return E_FAIL;
  value = status;
  return S_OK;
}

// S_OK means that the property is known, not that the file holds it: an absent area, length or
// volume comes back as -1.
HRESULT KOVStepDocumentInformation::GetVPFromNode(void*, NameProperty property, double& value) {
  int status = 0;
  if (FAILED(SetReadGVP(status))) return E_FAIL;
  switch (property) {
    case SolidArea: value = _SolidArea; return S_OK;
    case ShellArea: value = _ShellArea; return S_OK;
    case WireLength: value = _WireLength; return S_OK;
    case SolidVolume: value = _Volume; return S_OK;
    default: return E_FAIL;
  }
}

HRESULT KOVStepDocumentInformation::GetVPFromNode(void*, NameProperty property, double& x, double& y, double& z) {
  int status = 0;
  if (FAILED(SetReadGVP(status))) return E_FAIL;
  // An absent wire centroid comes back as -9999 in each coordinate, but an absent solid or shell
  // centroid as 0, 0, 0, which could also be a real point. Use the status or the matching area to
  // tell them apart.
  const double* p = property == SolidCentroid   ? _SolidCentroid
                    : property == WireCentroid  ? _WireCentroid
                    : property == ShellCentroid ? _ShellCentroid
                                                : nullptr;
  if (!p) return E_FAIL;
  x = p[0];
  y = p[1];
  z = p[2];
  return S_OK;
}
