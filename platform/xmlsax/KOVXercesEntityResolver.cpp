// KOVXercesEntityResolver: answers empty input except for schema files inside the allowed folder.
#include "KOVXercesEntityResolver.h"

#include <string>
#include <system_error>

#include <sys/stat.h>

#include <xercesc/framework/LocalFileInputSource.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/util/XMLResourceIdentifier.hpp>

#include "KOVXercesText.h"

namespace {
// Decides what the parser may open beyond the document it was given. resolveEntity lets a request
// through when a schema folder is set, the request is of a schema kind, and its system id, taken
// relative to the base URI if need be, leads to a regular file under that folder. The other paths
// through it end in EmptyInput. The folder therefore has to be set before a schema is loaded and
// emptied afterwards.
xercesc::InputSource* EmptyInput() {
  // The source points at this buffer without copying it, so the buffer has to outlive the call.
  static const XMLByte nothing[1] = {0};
  return new xercesc::MemBufInputSource(nothing, 0, "refused-entity");
}

// A local path from a system id or base URI: plain paths and file: URLs only.
bool LocalPath(std::string text, std::filesystem::path& out) {
  if (text.rfind("file://", 0) == 0) text = text.substr(7);
  else if (text.rfind("file:", 0) == 0) text = text.substr(5);
  else if (text.find("://") != std::string::npos) return false;
  if (text.empty()) return false;
  out = std::filesystem::path(text);
  return true;
}

// Compares whole path components: "/s/ap" holds "/s/ap/x.xsd" but not "/s/apple/x.xsd", which a
// plain text prefix test would accept. The folder must be in canonical form too.
bool IsInside(const std::filesystem::path& file, const std::filesystem::path& folder) {
  auto f = file.begin();
  for (auto d = folder.begin(); d != folder.end(); ++d, ++f) {
    if (d->empty()) continue;
    if (f == file.end() || *f != *d) return false;
  }
  return true;
}
}  // namespace

xercesc::InputSource* KOVXercesEntityResolver::resolveEntity(xercesc::XMLResourceIdentifier* resource) {
  if (!resource || _schemaFolder.empty()) return EmptyInput();
  switch (resource->getResourceIdentifierType()) {
    case xercesc::XMLResourceIdentifier::SchemaGrammar:
    case xercesc::XMLResourceIdentifier::SchemaImport:
    case xercesc::XMLResourceIdentifier::SchemaInclude:
    case xercesc::XMLResourceIdentifier::SchemaRedefine:
      break;
    default:
      return EmptyInput();
  }
  std::filesystem::path system;
  if (!LocalPath(KOVXercesText::ToUTF8(resource->getSystemId()), system)) return EmptyInput();
  if (system.is_relative()) {
    std::filesystem::path base;
    if (!LocalPath(KOVXercesText::ToUTF8(resource->getBaseURI()), base)) return EmptyInput();
    system = base.parent_path() / system;
  }
  std::error_code ec;
  // Resolves ".." and symbolic links before the folder test: "/s/../x.xsd" is judged as "/x.xsd"
  // and refused for the folder "/s".
  std::filesystem::path canonical = std::filesystem::weakly_canonical(system, ec);
  if (ec || !IsInside(canonical, _schemaFolder)) return EmptyInput();
  struct stat info {};
  if (::stat(canonical.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return EmptyInput();
  std::u16string path = KOVXercesText::FromUTF8(canonical.string());
  return new xercesc::LocalFileInputSource(path.c_str());
}
