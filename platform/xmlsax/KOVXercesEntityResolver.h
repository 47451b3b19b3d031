// KOVXercesEntityResolver: the one way the parser may reach outside the document it was given.
#pragma once
#include <filesystem>

#include <xercesc/util/XMLEntityResolver.hpp>

// Every external entity, DTD and URL gets an empty input: nothing outside the document is read
// or fetched. Only while a schema is being loaded may the schemas it includes or imports be read,
// and only from inside that schema's own folder.
class KOVXercesEntityResolver : public xercesc::XMLEntityResolver {
 public:
  // Empty: no schema file may be read.
  void SetSchemaFolder(const std::filesystem::path& folder) { _schemaFolder = folder; }
  xercesc::InputSource* resolveEntity(xercesc::XMLResourceIdentifier* resource) override;

 private:
  std::filesystem::path _schemaFolder;
};
