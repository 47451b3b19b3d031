// KOVXercesSAX2Reader: hardened parser set-up, progressive parsing so that a handler can stop it, grammar loading.
#include "KOVXercesSAX2Reader.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <new>
#include <string_view>
#include <system_error>
#include <vector>
#include <xercesc/framework/LocalFileInputSource.hpp>
#include <xercesc/framework/XMLPScanToken.hpp>
#include <xercesc/util/OutOfMemoryException.hpp>
#include <xercesc/util/XMLException.hpp>
#include <xercesc/util/XMLUni.hpp>
#include <xercesc/validators/common/Grammar.hpp>

#include "KOVSAXXMLReaderOptions.h"
#include "KOVXercesText.h"
#include "KOVXmlTrailingScanner.h"
#include "KOVXmlUtf8Scanner.h"

using namespace xercesc;

namespace {
// Generous for real files, small enough to stop an expansion bomb at once.
constexpr XMLSize_t kEntityExpansionLimit = 10000;
}  // namespace

// The parser keeps plain pointers to the bridge, resolver and security manager, so they are
// created before it. The callbacks installed here capture this and reach the bridge through the
// reader's members.
KOVXercesSAX2Reader::KOVXercesSAX2Reader()
    : _bridge(std::make_unique<KOVXercesHandlerBridge>()),
      _resolver(std::make_unique<KOVXercesEntityResolver>()),
      _security(std::make_unique<SecurityManager>()),
      _parser(std::make_unique<KOVXercesParser>([this] { _bridge->RefuseDoctype(); })) {
  _security->setEntityExpansionLimit(kEntityExpansionLimit);
  _parser->setContentHandler(_bridge.get());
  _parser->setErrorHandler(_bridge.get());
  // The parser reports document type declarations only while a lexical handler is set.
  _parser->setLexicalHandler(_bridge.get());
  _parser->setEntityResolver(nullptr);
  // Xerces uses whichever kind of resolver was set last, so the XML one has to follow the clearing
  // of the SAX one.
  _parser->setXMLEntityResolver(_resolver.get());
  _parser->setFeature(XMLUni::fgSAX2CoreNameSpaces, false);
  _parser->setFeature(XMLUni::fgSAX2CoreNameSpacePrefixes, false);
  _parser->setFeature(XMLUni::fgXercesLoadExternalDTD, false);
  _parser->setFeature(XMLUni::fgXercesDisableDefaultEntityResolution, true);
  // Schema locations named in a document are not followed; validation relies on the grammars
  // LoadSchema has cached, which the next feature makes visible to Parse.
  _parser->setFeature(XMLUni::fgXercesLoadSchema, false);
  _parser->setFeature(XMLUni::fgXercesUseCachedGrammarInParse, true);
  _parser->setFeature(XMLUni::fgXercesHandleMultipleImports, true);
  _parser->setProperty(XMLUni::fgXercesSecurityManager, _security.get());
  ApplyValidation(false);
  _bridge->SetRootEndHook([this] {
    // Keeps the parser's position just after the root's end tag, which CheckAfterRoot needs once
    // parsing is over.
    if (_parsing) _rootEnd = {true, _bridge->Line(), _bridge->Column()};
  });
  _bridge->SetFatalFilter([this](KOVUnicodeString& message, long& line, long& column) {
    if (_parsing) LocateBadUtf8(message, line, column);
  });
}

// Reads the file again from its start, since the parser's own position need not be that of the bad
// bytes. If the message is of another kind, or the scan finds no fault, the text and position stay
// unchanged.
void KOVXercesSAX2Reader::LocateBadUtf8(KOVUnicodeString& message, long& line, long& column) const {
  // The parser's texts for bytes that are not UTF-8 all speak of an "N-byte sequence".
  if (message.str().find("-byte sequence") == std::string::npos) return;
  std::ifstream in(_documentPath, std::ios::binary);
  KOVXmlUtf8Scanner scanner;
  std::vector<char> buffer(1 << 16);
  while (in && !scanner.Found()) {
    // The last read is usually short and puts the stream in a failed state, yet its bytes count: a
    // file of 70000 bytes gives blocks of 65536 and 4464. The block is therefore fed before the
    // stream is tested again.
    in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    scanner.Feed(std::string_view(buffer.data(), static_cast<size_t>(in.gcount())));
  }
  if (!scanner.Finish()) {
    message = KOVUnicodeString("bytes that are not UTF-8: " + scanner.BytesText());
    line = scanner.Line();
    column = scanner.Column();
  }
}

// The scanner is given the whole file from its first byte, together with the recorded end of the
// root. The four bytes read to detect the encoding are fed to it as well, or its position would be
// off. Finish runs only if no block has failed, and a fault goes through ReportFatal so that Parse
// returns E_FAIL.
void KOVXercesSAX2Reader::CheckAfterRoot() {
  std::ifstream in(_documentPath, std::ios::binary);
  char first[4] = {};
  in.read(first, sizeof first);
  const KOVXmlTrailingScanner::Encoding encoding =
      KOVXmlTrailingScanner::EncodingOf(std::string_view(first, static_cast<size_t>(in.gcount())));
  KOVXmlTrailingScanner scanner(encoding, _rootEnd.line, _rootEnd.column);
  bool clean = scanner.Feed(std::string_view(first, static_cast<size_t>(in.gcount())));
  std::vector<char> buffer(1 << 16);
  while (in && clean) {
    in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    clean = scanner.Feed(std::string_view(buffer.data(), static_cast<size_t>(in.gcount())));
  }
  if (clean) clean = scanner.Finish();
  if (!clean) _bridge->ReportFatal(scanner.Text(), scanner.Line(), scanner.Column());
}

KOVXercesSAX2Reader::~KOVXercesSAX2Reader() {
  // The parser refers to the bridge, resolver and security manager: it goes first.
  _parser.reset();
}

// Validation and schema support are switched together. With the dynamic feature off, a document is
// validated whether or not it names a grammar.
void KOVXercesSAX2Reader::ApplyValidation(bool on) {
  _parser->setFeature(XMLUni::fgSAX2CoreValidation, on);
  _parser->setFeature(XMLUni::fgXercesDynamic, false);
  _parser->setFeature(XMLUni::fgXercesSchema, on);
}

HRESULT KOVXercesSAX2Reader::SetContentHandler(KOVISAXContentHandler* handler) {
  // Only stored here; the bridge receives both handlers when Parse starts.
  _content = handler;
  return S_OK;
}

HRESULT KOVXercesSAX2Reader::SetErrorHandler(KOVISAXErrorHandler* handler) {
  _error = handler;
  return S_OK;
}

HRESULT KOVXercesSAX2Reader::SetFeature(const char* name, bool on) {
  if (!name) return E_INVALIDARG;
  try {
    if (std::strcmp(name, KOVSAXXMLReaderOptions::NamespacesFeature) == 0)
      _parser->setFeature(XMLUni::fgSAX2CoreNameSpaces, on);
    else if (std::strcmp(name, KOVSAXXMLReaderOptions::NamespacePrefixFeature) == 0)
      _parser->setFeature(XMLUni::fgSAX2CoreNameSpacePrefixes, on);
    else if (std::strcmp(name, KOVSAXXMLReaderOptions::ValidationFeature) == 0)
      ApplyValidation(on);
    else
      return E_INVALIDARG;
  } catch (...) {
    // Xerces throws when a feature is changed while a parse is running.
    return E_FAIL;
  }
  return S_OK;
}

// Parses in steps, so that a handler's E_ABORT or a fatal error ends the loop before the next
// step. Exceptions, including those thrown by a handler, become fatal errors and do not leave this
// method. Features and cached grammars carry over from one call to the next; the bridge's state,
// the schema folder and the root end are reset.
HRESULT KOVXercesSAX2Reader::Parse(KOVIXMLInputSource* source) {
  if (!source) return E_INVALIDARG;
  _bridge->SetHandlers(_content.get(), _error.get());
  _bridge->Start(false);
  _resolver->SetSchemaFolder({});
  std::u16string path = KOVXercesText::FromUTF8(source->GetPath().str());
  std::u16string id = KOVXercesText::FromUTF8(source->GetIdentifier().str());
  _documentPath = source->GetPath().str();
  _rootEnd = RootEnd();
  _parsing = true;
  XMLPScanToken token;
  // Stays false if parseFirst throws, since the token is then not filled in and must not be passed
  // to parseReset.
  bool started = false;
  try {
    LocalFileInputSource input(path.c_str());
    input.setPublicId(id.c_str());
    bool more = _parser->parseFirst(input, token);
    started = true;
    while (more && !_bridge->Stopped()) more = _parser->parseNext(token);
  } catch (const XMLException& e) {
    _bridge->ReportFatal(KOVUnicodeString(KOVXercesText::ToUTF8(e.getMessage())));
  } catch (const OutOfMemoryException&) {
    _bridge->ReportFatal("out of memory");
  } catch (const std::bad_alloc&) {
    _bridge->ReportFatal("out of memory");
  } catch (...) {
    _bridge->ReportFatal("the parse was interrupted by an exception");
  }
  // Skipped after an abort or a fatal error. It runs while _parsing is still true, so the fatal
  // filter also applies to a fault found here.
  if (!_bridge->Stopped() && _rootEnd.seen) CheckAfterRoot();
  _parsing = false;
  if (started) {
    try {
      // A parse left midway still holds its input open; the reset releases it and readies the
      // parser for the next document.
      _parser->parseReset(token);
    } catch (...) {
    }
  }
  // The bridge holds plain pointers, so they are not kept beyond the parse.
  _bridge->SetHandlers(nullptr, nullptr);
  // Both flags can be set, for instance by an exception after an abort; the fatal error then
  // decides the result.
  if (_bridge->Fatal()) return E_FAIL;
  if (_bridge->Aborted()) return E_ABORT;
  return S_OK;
}

HRESULT KOVXercesSAX2Reader::LoadSchema(KOVIXMLInputSource* schema, const KOVUnicodeString&) {
  // The grammar binds itself to the schema's target namespace; the caller's namespace is only what it expects.
  if (!schema) return E_INVALIDARG;
  std::error_code ec;
  std::filesystem::path file = std::filesystem::weakly_canonical(std::filesystem::path(schema->GetPath().str()), ec);
  if (ec) return E_FAIL;
  _bridge->SetHandlers(nullptr, nullptr);
  _bridge->Start(true);
  // Opens the resolver to this one folder for the duration of the load. It comes from the
  // canonical path because the resolver compares it with canonical paths.
  _resolver->SetSchemaFolder(file.parent_path());
  std::u16string path = KOVXercesText::FromUTF8(file.string());
  std::u16string id = KOVXercesText::FromUTF8(schema->GetIdentifier().str());
  Grammar* grammar = nullptr;
  try {
    LocalFileInputSource input(path.c_str());
    input.setPublicId(id.c_str());
    grammar = _parser->loadGrammar(input, Grammar::SchemaGrammarType, true);
  } catch (...) {
    grammar = nullptr;
  }
  _resolver->SetSchemaFolder({});
  // Xerces can return a grammar despite reported errors, so the count is checked too, before
  // Start(false) sets it back to zero.
  bool failed = !grammar || _bridge->SchemaErrors() > 0;
  _bridge->Start(false);
  if (failed) {
    // Empties the whole pool: after a failed load, schemas loaded earlier have to be loaded again
    // as well.
    _parser->resetCachedGrammarPool();
    return E_FAIL;
  }
  return S_OK;
}
