// KOVStepXMLXSDChooser: keeps the first schema-location token naming an XSD file, stopping the pass there.
#include "KOVStepXMLXSDChooser.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>

#include "KOVIXMLSAX2Factory.h"
#include "KOVToken.h"

namespace {
// Encodings in which every ASCII character is written as its own byte, so that an attribute name shows in the bytes.
bool IsAsciiCompatible(std::string name) {
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return name == "UTF-8" || name == "UTF8" || name == "US-ASCII" || name == "ASCII" ||
         name.rfind("ISO-8859-", 0) == 0 || name.rfind("WINDOWS-125", 0) == 0;
}

// The encoding the file declares, "UTF-8" when it declares none; empty when its first bytes are not ASCII-compatible
// (UTF-16, UTF-32, EBCDIC), so that no byte scan can be trusted.
std::string DeclaredEncoding(std::string_view head) {
  if (head.size() >= 3 && head.substr(0, 3) == "\xEF\xBB\xBF") head.remove_prefix(3);
  if (head.size() >= 2 && (head[0] == '\0' || head[1] == '\0' || static_cast<unsigned char>(head[0]) >= 0x80))
    return "";
  if (head.substr(0, 5) != "<?xml") return "UTF-8";
  const std::string_view declaration = head.substr(0, head.find("?>"));
  const size_t at = declaration.find("encoding");
  if (at == std::string_view::npos) return "UTF-8";
  const size_t open = declaration.find_first_of("\"'", at);
  if (open == std::string_view::npos) return "";
  const size_t close = declaration.find(declaration[open], open + 1);
  if (close == std::string_view::npos) return "";
  return std::string(declaration.substr(open + 1, close - open - 1));
}

// The word (small letters) in any letter case, by skipping on the last byte of each window: setting the 0x20 bit
// folds an ASCII capital onto its small letter, and only the two forms of a letter fold onto it.
bool HoldsWord(std::string_view text, std::string_view word) {
  const size_t n = word.size();
  if (n == 0 || text.size() < n) return false;
  size_t skip[256];
  std::fill(std::begin(skip), std::end(skip), n);
  for (size_t k = 0; k + 1 < n; ++k) {
    const auto c = static_cast<unsigned char>(word[k]);
    skip[c] = n - 1 - k;
    skip[c & ~0x20u] = n - 1 - k;
  }
  for (size_t at = 0; at + n <= text.size();) {
    size_t k = n;
    while (k > 0 && (static_cast<unsigned char>(text[at + k - 1]) | 0x20u) == static_cast<unsigned char>(word[k - 1]))
      --k;
    if (k == 0) return true;
    at += skip[static_cast<unsigned char>(text[at + n - 1])];
  }
  return false;
}

// False only when the file certainly holds no schema-location attribute: a full pre-pass over a file without one
// reads every element for nothing, while a byte scan costs a small part of a parse. Anything but a regular file
// (a pipe, a device, a folder) is left to the parser, which refuses it, and is never opened here.
bool MayDeclareSchemaLocation(const KOVUnicodeString& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return true;
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return true;
  // Checked again on what was opened: the name may have been given to something else in between.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return true;
  }
  constexpr std::string_view kWord = "schemalocation";
  const size_t size = static_cast<size_t>(info.st_size);
  if (size == 0) {
    ::close(fd);
    return false;
  }
  // Mapped, not read: the file is scanned once and never copied.
  void* mapped = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
  if (mapped == MAP_FAILED) {
    ::close(fd);
    return true;
  }
  const std::string_view text(static_cast<const char*>(mapped), size);
  const std::string encoding = DeclaredEncoding(text.substr(0, 512));
  const bool may = encoding.empty() || !IsAsciiCompatible(encoding) || HoldsWord(text, kWord);
  ::munmap(mapped, size);
  ::close(fd);
  return may;
}
}  // namespace

HRESULT KOVStepXMLXSDChooser::StartElement(const KOVUnicodeString&, const KOVUnicodeString&, const KOVUnicodeString&,
                                           const KOVISAXAttributes* attributes) {
  if (!attributes) return S_OK;
  for (size_t i = 0; i < attributes->GetLength(); ++i) {
    // Without namespace processing the name keeps its prefix ("xsi:schemaLocation").
    std::string name = attributes->GetLocalName(i).str();
    size_t colon = name.rfind(':');
    if (colon != std::string::npos) name = name.substr(colon + 1);
    if (KOVUnicodeString(name).Compare("schemalocation") <= 0) continue;
    const std::vector<std::string> tokens = KOVToken::Split(attributes->GetValue(i).str(), " ");
    _tokens = tokens.size();
    for (const std::string& token : tokens) {
      _location = KOVUnicodeString(token);
      if (_location.SearchSubString(".xsd") > 0) return E_ABORT;
    }
  }
  return S_OK;
}

HRESULT KOVStepXMLXSDChooser::GetSchemaLocation(KOVStepXMLXSDChooser* chooser, const KOVUnicodeString& path,
                                                KOVUnicodeString& location) {
  if (!chooser) return E_INVALIDARG;
  if (!MayDeclareSchemaLocation(path)) {
    location = chooser->_location;
    return S_OK;
  }
  KOVIXMLSAX2Factory_var factory;
  HRESULT hr = CreateKOVIXMLSAX2Factory(CLSID_XML4C_SAX, factory);
  if (FAILED(hr) || !factory) return FAILED(hr) ? hr : E_FAIL;
  KOVISAXXMLReader_var reader;
  hr = factory->CreateSAXXMLReader(reader);
  if (FAILED(hr) || !reader) return FAILED(hr) ? hr : E_FAIL;
  if (FAILED(hr = reader->SetContentHandler(chooser))) return hr;
  if (FAILED(hr = reader->SetErrorHandler(chooser))) return hr;
  KOVIXMLInputSource_var source;
  hr = factory->CreateInputSource(path, "ProductStructure", source);
  if (FAILED(hr) || !source) return FAILED(hr) ? hr : E_FAIL;
  hr = reader->Parse(source.get());
  location = chooser->_location;
  reader->SetContentHandler(nullptr);
  reader->SetErrorHandler(nullptr);
  return hr;
}
