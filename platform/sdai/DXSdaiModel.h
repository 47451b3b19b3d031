// DXSdaiModel: the instances of one Part 21 file, its header, its schema and the reader's diagnostics.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "DXSdaiAggrInstance.h"
#include "DXSdaiAppInstance.h"
#include "DXSdaiDiagnostic.h"
#include "DXSdaiEntityDefinition.h"
#include "DXSdaiSchemaDictionary.h"
#include "KOVExport.h"

struct KOV_EXPORT DXSdaiHeader {
  std::vector<std::string> description;        // FILE_DESCRIPTION.description (decoded)
  std::string implementationLevel;
  std::string name, timeStamp;                 // FILE_NAME
  std::vector<std::string> author, organization;
  std::string preprocessorVersion, originatingSystem, authorization;
  std::vector<std::string> schemas;            // FILE_SCHEMA, as written
  bool hasSchemaRecord = false;                // a FILE_SCHEMA record was read (its list may be empty)
};

class DXSdaiSourceFile;

class KOV_EXPORT DXSdaiModel {
 public:
  DXSdaiModel(std::string name, std::string schemaName);
  ~DXSdaiModel();
  DXSdaiModel(const DXSdaiModel&) = delete;
  DXSdaiModel& operator=(const DXSdaiModel&) = delete;

  // Reads a Part 21 file into this model (replacing what it held). Answers 0 on success; a positive value
  // when the file has no usable header or DATA section, when faults left no instance of it, or when it
  // cannot be read. Faults are in GetDiagnostics().
  int ReadFile(const std::string& path, unsigned threads = 0);
  int ReadBuffer(std::string_view text, unsigned threads = 0);
  // Reads a source opened before: its mapping, header and header faults are taken over, the source is left empty.
  // The schema is the one the source names; the one given at creation holds only when the header names none.
  int Read(DXSdaiSourceFile&& source, unsigned threads = 0);

  const std::string& GetName() const;
  const std::string& GetSchemaName() const;     // the FILE_SCHEMA name as written
  const DXSdaiSchemaDictionary* GetDictionary() const;  // null when the schema is unknown
  const DXSdaiHeader& GetHeader() const;
  const std::vector<DXSdaiDiagnostic>& GetDiagnostics() const;
  // Faults of a kind the reader met: those in GetDiagnostics() and those beyond its limit, only counted.
  std::uint64_t GetFaultCount(DXSdaiDiagnosticKind kind) const;

  // Null when the schema lacks the entity (names case-insensitive).
  DXSdaiEntityDefinition* GetEntityDefinition(std::string_view entityName);
  size_t GetInstanceCount() const;
  // All instances in file order; by id (null when absent).
  DXSdaiAppInstance* GetInstance(size_t position) const;
  DXSdaiAppInstance* FindInstance(DXSdaiInstanceId id) const;
  // Instances whose attribute `attributeName` refers to `target` (directly or inside an aggregate),
  // among the instances of `entityName` and its subtypes; built once per (entity, attribute) and cached.
  std::vector<DXSdaiAppInstance*> GetReferencingInstances(DXSdaiAppInstance* target, std::string_view entityName,
                                                          std::string_view attributeName);

  // The most values one instance may hold, counted over all its lists: 2^26, half a GiB as the reader keeps
  // them (a list of 16 million points). A larger instance is reported (InstanceTooLarge) and skipped, and the
  // rest of the file is read. The bound holds for the reads that start after it is set; 0 restores the default.
  static constexpr std::uint64_t kDefaultMaxInstanceValues = std::uint64_t{1} << 26;
  static void SetMaxInstanceValues(std::uint64_t values);
  static std::uint64_t GetMaxInstanceValues();

  struct Impl;
  Impl* GetImpl() const { return _impl.get(); }

 private:
  std::unique_ptr<Impl> _impl;
};
