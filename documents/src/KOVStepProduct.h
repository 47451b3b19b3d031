// KOVStepProduct: one product of a Part 21 file for the host: attributes, PDM information, file, occurrences, document.
#pragma once
#include <string>
#include <vector>

#include "KOVIExchangeFileInfo.h"
#include "KOVIExchangeInputDocument.h"
#include "KOVIExchangePLMObject.h"
#include "KOVIExchangePLMProperties.h"
#include "KOVIExchangeProduct.h"
#include "KOVIExchangeUserProperties.h"

// Presents one product of the file to the host through five interfaces. An occurrence makes such a
// product from its child rank and its own link, and that pair is what identifies the product here,
// since no record pointer is kept as a field. The link is held as a plain pointer and has to stay
// valid as long as the product answers calls. Beside it the object carries a document handle, a
// file kind and a path, which exist per object, so two products made for the same rank do not
// share them.
class KOVStepSdaiLink;
class KOVStpAsmProd;
class KOVStepInputDocument;

class KOVStepProduct : public KOVIExchangeProduct,
                       public KOVIExchangeUserProperties,
                       public KOVIExchangePLMProperties,
                       public KOVIExchangePLMObject,
                       public KOVIExchangeFileInfo {
  // Names the same five interfaces as the base list above; an interface added to one has to be
  // added to the other.
  KOV_IMPLEMENTS(KOVStepProduct, KOVIExchangeProduct, KOVIExchangeUserProperties, KOVIExchangePLMProperties,
                 KOVIExchangePLMObject, KOVIExchangeFileInfo)
 public:
  KOVStepProduct();
  // The link is borrowed: the input document that owns it outlives the product.
  KOVStepProduct(int rank, KOVStepSdaiLink* link);

  // KOVIExchangeProduct
  HRESULT GetDocument(KOVIExchangeInputDocument_var& document) override;
  HRESULT GetFilePath(KOVUnicodeString& path) override;
  HRESULT GetUID(int& uid) override;
  HRESULT GetInstanceList(KOVListValKOVIExchangeProductInstance_var& instances) override;
  // Answers through six reference arguments at once; the HRESULT is the only sign of whether they
  // were filled.
  HRESULT GetProductAttributes(KOVUnicodeString& name, KOVUnicodeString& version, KOVUnicodeString& productName,
                               KOVUnicodeString& description, KOVUnicodeString& externalName,
                               SourceTypes& source) override;

  // KOVIExchangeUserProperties
  HRESULT GetUserProperties(KOVListValKOVUnicodeString& names, KOVListValKOVUnicodeString& values,
                            KOVListValKOVUnicodeString& types, KOVListValKOVUnicodeString& valuesWithUnit,
                            KOVListValKOVUnicodeString& unitNames) override;

  // KOVIExchangePLMProperties
  HRESULT GetPLMObjectAttributes(KOVListValKOVUnicodeString& names, KOVListValKOVUnicodeString& values,
                                 KOVListValKOVUnicodeString& types) override;
  HRESULT GetPLMObjectType(KOVUnicodeString& type, KOVListValKOVUnicodeString& list) override;

  // KOVIExchangePLMObject
  HRESULT GetOwnerInformation(KOVListValKOVUnicodeString& names, KOVListValKOVUnicodeString& values) override;
  HRESULT GetApprovalInformation(KOVUnicodeString& status, KOVUnicodeString& level, KOVUnicodeString& third) override;
  // Overload with two texts instead of three; the number of arguments alone selects it, so a call
  // with one text fewer still compiles and lands here.
  HRESULT GetApprovalInformation(KOVUnicodeString& status, KOVUnicodeString& second) override;
  HRESULT GetApproverInformation(KOVListValKOVUnicodeString& names, KOVListValKOVUnicodeString& values) override;
  HRESULT GetRevisionInformation(KOVUnicodeString& revision) override;
  HRESULT GetObjectInformation(KOVListValKOVUnicodeString& names, KOVListValKOVUnicodeString& values) override;

  // KOVIExchangeFileInfo
  HRESULT GetFileName(KOVUnicodeString& name) override;
  HRESULT GetFileExtension(KOVUnicodeString& extension) override;
  HRESULT GetCurrentFilePath(KOVUnicodeString& path) override;
  HRESULT GetOriginalFilePath(KOVUnicodeString& path) override;
  HRESULT GetIsInternalComponent(std::uint8_t& internal) override;

  // The NAME of the PRODUCT of the record's definition (reached through the class only).
  HRESULT GetVName(KOVUnicodeString& name);

  int GetRank() const { return _Rank; }
  int GetFileKind() const { return _FileKind; }
  // Hands out a reference to the field, not a copy, so it must not be used after the product is
  // gone.
  const KOVUnicodeString& GetReferencedFilePath() const { return _FilePath; }

  // The load-time value, read again (tests change the environment between runs).
  static void ReadLoadTimeValues();
  // Test hook: forgets which files each open link was referenced from.
  static void ForgetReferenceChains();

 protected:
  // Protected, so code outside the class can neither delete a product nor put one on the stack;
  // holders keep it through an interface handle.
  ~KOVStepProduct() override;

 private:
  KOVStpAsmProd* Record() const;
  // Not const, unlike its neighbours, so it may change the product's own fields as well as the
  // handle passed in.
  HRESULT OpenReferencedStep(KOVIExchangeInputDocument_var& document, KOVStpAsmProd* record);
  void AddRepresentationType(KOVStepInputDocument* document, KOVStpAsmProd* record) const;
  // The kinds come back in a plain vector beside the three host lists; the public attribute calls
  // have no argument for them.
  void ReadUDA(KOVStpAsmProd* record, KOVListValKOVUnicodeString& names, KOVListValKOVUnicodeString& values,
               KOVListValKOVUnicodeString& types, std::vector<int>& kinds) const;

  // Starts at -1, the same value the occurrence class uses for no node; a product made by an
  // occurrence gets the node's Rang_fils instead.
  int _Rank = -1;
  KOVIExchangeInputDocument_var _Document;
  // Null until a constructor sets it, so code that uses the link has to allow for null.
  KOVStepSdaiLink* _SdaiLink = nullptr;
  int _FileKind = 0;
  KOVUnicodeString _FilePath;
};
