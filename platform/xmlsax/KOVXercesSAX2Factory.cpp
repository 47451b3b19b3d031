// KOVXercesSAX2Factory: initialises the parser once per process and makes its readers and input sources.
#include "KOVXercesSAX2Factory.h"

#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

#include <xercesc/util/PlatformUtils.hpp>

#include "KOVXercesInputSource.h"
#include "KOVXercesSAX2Reader.h"

namespace {
// Never terminated: readers may live until the process ends.
bool InitialiseParser() {
  static const bool ok = [] {
    try {
      xercesc::XMLPlatformUtils::Initialize();
      return true;
    } catch (...) {
      return false;
    }
  }();
  return ok;
}
}  // namespace

KOVXercesSAX2Factory::KOVXercesSAX2Factory() { InitialiseParser(); }

HRESULT KOVXercesSAX2Factory::CreateSAXXMLReader(KOVISAXXMLReader_var& reader) {
  reader = nullptr;
  if (!InitialiseParser()) return E_FAIL;
  try {
    reader.Attach(new KOVXercesSAX2Reader());
  } catch (...) {
    return E_FAIL;
  }
  return S_OK;
}

HRESULT KOVXercesSAX2Factory::CreateInputSource(const KOVUnicodeString& path, const KOVUnicodeString& identifier,
                                                KOVIXMLInputSource_var& source) {
  source = nullptr;
  struct stat info {};
  // Only readable regular files: a FIFO or device would block or never end.
  if (path.IsNull() || ::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || ::access(path.c_str(), R_OK) != 0)
    return E_FAIL;
  source.Attach(new KOVXercesInputSource(path, identifier));
  return S_OK;
}

HRESULT CreateKOVIXMLSAX2Factory(const char* classId, KOVIXMLSAX2Factory_var& factory) {
  factory = nullptr;
  if (!classId || std::strcmp(classId, CLSID_XML4C_SAX) != 0) return E_INVALIDARG;
  factory.Attach(new KOVXercesSAX2Factory());
  return S_OK;
}
