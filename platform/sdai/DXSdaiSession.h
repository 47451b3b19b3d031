// DXSdaiSession and its repositories: where models are created and deleted.
#pragma once
#include <atomic>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "DXSdaiModel.h"
#include "KOVExport.h"

class KOV_EXPORT DXSdaiRepo {
 public:
  explicit DXSdaiRepo(std::string name) : _name(std::move(name)) {}
  virtual ~DXSdaiRepo();
  const std::string& GetName() const { return _name; }
  DXSdaiModel* CreateModel(const std::string& name, const std::string& schemaName);
  // Deletes the model and nulls the pointer.
  void DeleteModel(DXSdaiModel*& model);

 private:
  std::string _name;
  std::vector<std::unique_ptr<DXSdaiModel>> _models;
};

class KOV_EXPORT DXSdaiVolatileModelRepo : public DXSdaiRepo {
 public:
  using DXSdaiRepo::DXSdaiRepo;
};

class KOV_EXPORT DXSdaiSession {
 public:
  // The process's session (always present here).
  static DXSdaiSession* CurrentSession();
  // The same repository for the same name.
  DXSdaiVolatileModelRepo* OpenVolatileModelRepo(const std::string& name);
  void StartEventLogging() {}
  void StopEventLogging() {}

 private:
  DXSdaiSession();
  std::vector<std::unique_ptr<DXSdaiVolatileModelRepo>> _repos;
};

class KOV_EXPORT DXSdaiErrorEvent {
 public:
  using Handler = void (*)(const DXSdaiDiagnostic&);
  static void SetErrorHandler(Handler handler);
  static void DefaultErrorHandler(const DXSdaiDiagnostic& diagnostic);  // traces at level 3
  // Hands a fault to the installed handler (the default one until another is set; none when set to null).
  static void Raise(const DXSdaiDiagnostic& diagnostic);

  // Test hook: every later read of an attribute of that name (any case) calls raise, which throws the error a
  // failing read of the runtime raises; an empty name stops it.
  using Raiser = void (*)(std::string_view attributeName);
  static void SetFailingAttribute(std::string_view name, Raiser raise);
  // Raises when reads of attributeName are to fail; called only while some name is set.
  static void CheckRead(std::string_view attributeName);
  static inline std::atomic<bool> failingReads{false};
};
