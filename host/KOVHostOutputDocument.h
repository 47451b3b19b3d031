// KOVHostOutputDocument: the stand-in host's output document; Convert walks the input document into a host record.
#pragma once
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "KOVDXTvp.h"
#include "KOVHostRecord.h"
#include "KOVIDXImportedObject.h"
#include "KOVIExchangeInputDocument.h"
#include "KOVIExchangeLogError.h"
#include "KOVIExchangeOutputDocument.h"
#include "KOVIExchangeProduct.h"

class KOVHostJsonOutput;

class KOVHostOutputDocument : public KOVIExchangeOutputDocument, public KOVIDXImportedObject {
  KOV_IMPLEMENTS(KOVHostOutputDocument, KOVIExchangeOutputDocument, KOVIDXImportedObject)
 public:
  // name: the component name the document was made under ("PLMZ5", "PrdTo3DPart", ...).
  explicit KOVHostOutputDocument(std::string name);

  HRESULT Initialize() override;
  HRESULT SetConversionOptions(const KOVListValKOVUnicodeString& names, const KOVListValKOVUnicodeString& values) override;
  HRESULT Convert(const KOVIExchangeInputDocument_var& input) override;
  HRESULT Close() override;
  HRESULT SetLogError(KOVIExchangeLogError* log) override;
  HRESULT GetImportedDocument(KOVBaseUnknown_var& document) override;

  // The record of the last Convert (null before it).
  std::shared_ptr<KOVHostRecord> GetRecord() const { return _record; }

  // Referenced files open one inside another at most this deep; the walk reports the deeper ones.
  static constexpr int kMaxReferencedDepth = 64;

  // Whether Convert builds the boundary representations with the modeller and measures them (off by default).
  static void SetBuildShapes(bool build);
  static bool BuildShapes();
  // Whether a record that is only held keeps the elements and topology walked (on by default); off, they are let
  // go once read, their digest kept, as when the record is written.
  static void SetKeepShapes(bool keep);

  // Where Convert writes the record as it walks, or null (the record is then only held). The products are then
  // walked first and their documents after, in key order, so that each is written as it is read; the elements and
  // topology written are let go, their digest kept. The caller writes the record's end once the task is over
  // (when RecordStarted() says the walk began it) and owns out.
  static void SetRecordOutput(KOVHostJsonOutput* out);
  static bool RecordStarted();

  // The representation names asked of every document, in this order.
  static const std::vector<std::string>& RepresentationNames();

 protected:
  ~KOVHostOutputDocument() override;

 private:
  struct ProductFrame;
  // Reads a document up to its product structure, and the products it reaches.
  void WalkDocument(KOVIExchangeInputDocument* document, KOVHostRecord::Document& out, bool productStructure);
  // Reads (and writes, with a record output) the rest of a document: its other representations, kinematics and
  // configurations.
  void WalkDocumentRest(KOVIExchangeInputDocument* document, KOVHostRecord::Document& out, bool productStructure);
  // Reads one representation; with json, writes it (each element as soon as it is read) and lets its elements go.
  void ReadRepresentation(KOVIExchangeInputDocument* document, const std::string& name, KOVHostRecord::Document& out,
                          bool productStructure, KOVHostJsonOutput* json);
  void WalkKinematics(KOVIExchangeInputDocument* document);
  // Walks a product and everything below it with a stack of its own, however deep the structure.
  std::string WalkProduct(const KOVIExchangeProduct_var& product);
  // Records one product's own data; true with a frame pushed when its instances are still to walk. A deque: the
  // frames of a deep chain are never moved as it grows.
  bool BeginProduct(const KOVIExchangeProduct_var& product, std::deque<ProductFrame>& frames, std::string& key);
  void FinishProduct(ProductFrame& frame);
  // volumes: the file's validation properties of each volume by id (volume, area, centroid).
  void CheckSolids(const KOVHostModeller::Part& part, const std::map<int, std::vector<double>>& volumes);

  std::string _name;
  std::vector<std::pair<std::string, std::string>> _options;
  std::shared_ptr<KOVHostRecord> _record;
  KOVIExchangeLogError_var _log;
  KOVBaseUnknown_var _created;
  std::vector<KOVIExchangeInputDocument_var> _subDocuments;  // closed before the top document
  // The documents of the products whose heads were read, by product key: the rest is read after the products.
  struct PartDocument {
    KOVIExchangeInputDocument_var document;
    bool referenced = false;
  };
  std::map<std::string, PartDocument> _partDocuments;
  KOVHostJsonOutput* _out = nullptr;                         // where this conversion writes its record, or null
  std::vector<std::string> _path;                            // products on the current walk, to refuse cycles
  std::unordered_set<std::string> _onPath;                   // the same keys, for a look-up that stays cheap
  int _documentDepth = 0;                                    // referenced documents open on the current walk
  std::map<KOVIExchangeInputDocument*, KOVDXGvp> _built;      // properties of the documents whose shapes were built
  std::map<KOVIExchangeInputDocument*, KOVDXTvp> _builtTvp;   // tessellated properties of the documents walked
};
