// KOVStepSdaiLink: one opened Part 21 file with its model, product structure and per-file managers.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "KOVDXFileSystem.h"
#include "KOVDXUnicodeString.h"
#include "KOVIResolvedInputFilter.h"
#include "KOVTypes.h"
#include "KOVUnicodeString.h"

class DXSdaiModel;
class DXSdaiSession;
class DXSdaiVolatileModelRepo;
class KOVStepColourImported;
class KOVStepImpFileManagers;
class KOVStepImpGVP;
class KOVStepImpUDA;
class KOVStepImportLayer;
class KOVStepSdaiAssembly;
class KOVStepSdaiPVN;
class KOVStepSdaiPmiModel;
class KOVStpAsmNode;
class KOVStpAsmProd;

class KOVStepSdaiLink {
 public:
  KOVStepSdaiLink();
  virtual ~KOVStepSdaiLink();
  KOVStepSdaiLink(const KOVStepSdaiLink&) = delete;
  KOVStepSdaiLink& operator=(const KOVStepSdaiLink&) = delete;

  // Opens the file: 0 on success, 1 when nothing usable was built (the reason is in the messages).
  int CreateSdaiModel(const KOVUnicodeString& path, int mode);
  void CloseSdaiModel();
  HRESULT CheckFileIsValid();

  static KOVStepSdaiLink* CurrentStepSdaiLink();
  static void SetAsCurrentStepSdaiLink(KOVStepSdaiLink* link);

  int IsAnAssembly() const { return _assemblyKind; }
  KOVStepSdaiAssembly* GetSdaiAssembly() const { return _assembly.get(); }
  KOVStpAsmProd* GetProd(int rank);
  int GetProdSize() const;
  KOVStpAsmNode* GetNode(int rank);
  int GetNodeSize() const;
  int GetRootRank() const;
  int GetPartAttributes(KOVUnicodeString& id, KOVUnicodeString& name, KOVUnicodeString& version,
                        KOVUnicodeString& description, int& makeOrBuy);
  const KOVUnicodeString& GetCurrentFilePath() const { return _currentFilePath; }
  const KOVUnicodeString& GetOriginalFilePath() const { return _headerFileName; }
  // Canonical form of the path given to CreateSdaiModel (empty before).
  const std::string& GetCanonicalPath() const { return _canonicalPath; }
  const KOVDXUnicodeString& GetDirectory() const { return _directory; }
  const KOVDXUnicodeString& GetFileName() const { return _fileName; }
  DXSdaiModel* GetSdaiModel() const { return _model; }
  const char* GetSchemaName() const { return _schemaName; }
  int GetCurrentProductRank() const { return _currentProductRank; }
  void SetCurrentProductRank(int rank) { _currentProductRank = rank; }

  // The per-file managers; published with the link when it becomes current.
  KOVStepImpFileManagers& Managers() const { return *_managers; }
  KOVStepColourImported* StepColourImported() const;
  KOVStepImportLayer* StepImportLayer() const;
  KOVStepImpUDA* StepImpUDA() const;
  KOVStepImpGVP* StepImpGVP() const;

  HRESULT SetResolvedInputFilter(const KOVIResolvedInputFilter_var& filter);
  HRESULT GetResolvedInputFilter(KOVIResolvedInputFilter_var& filter) const;

  int FindAnnotations(int rank, KOVStepSdaiPVN*& pvn);
  int GetExternalRep(KOVStpAsmProd* product, KOVUnicodeString& path, int& kind);

  // Validation properties of products and assemblies.
  int InitializeGvpProd();
  int InitializeAvpProd();
  int ComputeAndCheckGvpAssembly();
  int ComputeAndCheckAvp();

 private:
  int IsAssembly();
  void StoreMemoryUsed(short stage, const char* name);
  void ReleaseModel();

  KOVDXUnicodeString _directory;
  KOVDXUnicodeString _fileName;
  int _currentProductRank = -1;
  DXSdaiModel* _model = nullptr;
  DXSdaiSession* _session = nullptr;
  DXSdaiVolatileModelRepo* _repository = nullptr;
  KOVDXFileSystem::UniquePath _temporaryDirectory;
  KOVUnicodeString _currentFilePath;
  KOVUnicodeString _headerFileName;
  const char* _schemaName = nullptr;
  int _assemblyKind = 0;
  std::unique_ptr<KOVStepSdaiAssembly> _assembly;
  std::unique_ptr<KOVStepImpFileManagers> _managers;
  // The model-wide maps of the PMI readings of the products, read at the first and dropped with the model.
  std::shared_ptr<KOVStepSdaiPmiModel> _pmiModel;
  KOVIResolvedInputFilter_var _filter;
  std::string _canonicalPath;

  static KOVStepSdaiLink* _pCurrentStepSdaiLink;
};
