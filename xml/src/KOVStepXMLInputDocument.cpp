// KOVStepXMLInputDocument: unpacking, schema choice, the parse, re-emission of messages and the severity rule.
#include "KOVStepXMLInputDocument.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "KOVDXFileServices.h"
#include "KOVDisplayAdvController.h"
#include "KOVEnvironment.h"
#include "KOVExchangeErr.h"
#include "KOVIXMLSchemaLoader.h"
#include "KOVMsgCatalog.h"
#include "KOVSAXXMLReaderOptions.h"
#include "KOVStepOptionsFromVURN.h"
#include "KOVStepXMLMessage.h"
#include "KOVStepXMLReader.h"
#include "KOVStepXMLXSDChooser.h"
#include "KOVSysRTVWalker.h"
#include "KOVToken.h"

namespace {
// Read once when the library is loaded.
const bool kValidationFlag = !KOVDXEnvironmentVariable::HasBeenSet("DISABLE_XSD_VALIDATION");

// One known schema edition: the location a file may name, the folder levels below STEPAP242_XSD
// where its schema is looked for, and the namespace passed to the schema loader. The second folder
// is null when the edition lies one level down.
struct SchemaEdition {
  const char* location;
  const char* folders[2];
  const char* nameSpace;
};

// The published schema locations, compared in this order; "TC1" lies below "Ed1".
const SchemaEdition kEditions[] = {
    {"http://standards.iso.org/iso/ts/10303/-3001/-ed-1/tech/xml-schema/bo_model/bom.xsd", {"Ed1", nullptr},
     "http://standards.iso.org/iso/ts/10303/-3001/-ed-1/tech/xml-schema/bo_model"},
    {"http://standards.iso.org/iso/ts/10303/-3001/-ed-2/tech/xml-schema/bo_model/bom.xsd", {"Ed1", "TC1"},
     "http://standards.iso.org/iso/ts/10303/-3001/-ed-2/tech/xml-schema/bo_model"},
    {"http://www.cax-if.org/documents/AP242/BOModel/2017-08-10/bom.xsd", {"Ed2", nullptr},
     "http://www.cax-if.org/documents/AP242/BOModel/2017-08-10"},
    {"http://standards.iso.org/iso/ts/10303/-4442/-ed-3/tech/xml-schema/domain_model/DomainModel.xsd", {"Ed3", nullptr},
     "http://standards.iso.org/iso/ts/10303/-4442/-ed-3/tech/xml-schema/domain_model"},
    {"https://standards.iso.org/iso/ts/10303/-4442/ed-5/tech/xml-schema/domain_model/DomainModel.xsd",
     {"Ed4", nullptr}, "https://standards.iso.org/iso/ts/10303/-4442/ed-5/tech/xml-schema/domain_model"},
};

// What stopped the unpacking of a compressed file, as an error the user reads.
void UnpackFailure(const KOVUnicodeString& path, const std::string& reason) {
  // The text goes straight to the error channel, even when a log is set. Without a channel it is
  // dropped and only the caller's E_UNEXPECTED tells of the failure.
  if (KOVExchangeErr* channel = GetExchangeErr())
    channel->PutMsg("KOVStepMsg.SimpleMsg", "KOVStepMsg", KOVExchangeErr::kError,
                    {KOVUnicodeString("The file " + path.str() + " cannot be unpacked: " + reason + ".")});
}

KOVUnicodeString SetupText(const char* key, const char* defaultText) {
  return KOVUnicodeString("KOVStepXMLInputDocument: ") + KOVStepXMLMessage::Build(key, {}, defaultText);
}
}  // namespace

KOVStepXMLInputDocument::~KOVStepXMLInputDocument() {
  // The representations point into the tree: they go before it.
  _representations.RemoveAll();
  // Objects the host still holds keep the tree; the tree no longer holds them.
  if (_nodeContainer) _nodeContainer->ReleaseCachedObjects();
  _nodeContainer = nullptr;
  _log = nullptr;
  _temporaryDirectory.Reset();
}

// The log takes precedence over the error channel; with neither, the result is E_FAIL. A kind of
// -1 means plain text: the log gets it as kind 4, severity 2, the channel through PutText, and the
// severity argument has no effect. For other kinds a severity of -1 becomes 2.
HRESULT KOVStepXMLInputDocument::PutUnicodeMessage(const KOVUnicodeString& text, int kind, int severity) {
  if (severity == -1) severity = 2;
  if (_log) return kind == -1 ? _log->AddLine(text, 4, 2) : _log->AddLine(text, kind, severity);
  KOVExchangeErr* channel = GetExchangeErr();
  if (!channel) return E_FAIL;
  return kind == -1 ? channel->PutText(text) : channel->PutUnicodeMessage(text, kind, severity);
}

// Callers pass the full text even when they have a key, because the text is what goes out, as kind
// 0, whenever the key cannot be used.
HRESULT KOVStepXMLInputDocument::PutKeyedMessage(const std::string& key, const std::vector<std::string>& parameters,
                                                 const KOVUnicodeString& text, int severity) {
  // The log takes texts; the error channel keeps the key and parameters where the host has a text for the key.
  KOVExchangeErr* channel = GetExchangeErr();
  if (_log || key.empty() || !channel || !KOVMsgCatalog::HasText("KOVStepMsg", key))
    return PutUnicodeMessage(text, 0, severity);
  std::vector<KOVUnicodeString> values;
  for (const std::string& p : parameters) values.emplace_back(p);
  return channel->PutMsg(key, "KOVStepMsg", severity, values);
}

HRESULT KOVStepXMLInputDocument::Initialize(const KOVUnicodeString& path) {
  if (path.IsNull()) return E_INVALIDARG;
  // A second call would mix two files into one document.
  if (_initialized) return E_UNEXPECTED;
  // Set before any work, so a call that fails further down also uses up the object. A null path is
  // turned away earlier and leaves it unused.
  _initialized = true;
  _filePath = path;

  // A Compare result above zero is taken as a match, here and in the other lookups of this class.
  // The unpacked copy lives in a member directory because it has to last until the parse is over.
  if (KOVDXFileSystem::GetExtension(path).Compare(".stpXZ") > 0) {
    _temporaryDirectory = KOVDXFileSystem::GetUniqueTemporaryDir();
    if (_temporaryDirectory.IsEmpty()) {
      // Saved first, because the calls that build the message may overwrite errno before strerror
      // reads it.
      const int why = errno;
      UnpackFailure(path, "no temporary directory can be made in " + KOVDXFileSystem::GetTemporaryDirectory().str() +
                              " (" + std::strerror(why) + ")");
      return E_UNEXPECTED;
    }
    KOVUnicodeString copy;
    if (FAILED(KOVDXFileSystem::CopyToDir(path, _temporaryDirectory.GetPath(), copy))) {
      UnpackFailure(path, "it cannot be copied into " + _temporaryDirectory.GetPath().str());
      return E_UNEXPECTED;
    }
    KOVUnicodeString target = KOVDXFileSystem::ReplaceExtension(copy, ".stpx");
    std::string reason;
    if (KOVDXFileServices::ExtractOrUncompressFile(copy, target, &reason) != 0) {
      UnpackFailure(path, reason);
      return E_UNEXPECTED;
    }
    // From here the two paths differ: _filePath is the file that is measured, searched for a
    // schema location and parsed, while path stays the name used for the tree and the open-file
    // chain.
    _filePath = target;
  }

  KOVIXMLSAX2Factory_var factory;
  if (FAILED(CreateKOVIXMLSAX2Factory(CLSID_XML4C_SAX, factory)) || !factory) {
    PutUnicodeMessage(SetupText("XMLSAXFactoryKO", "ERROR! Creation of the SAX Factory failed."), -1, -1);
    return E_FAIL;
  }
  KOVISAXXMLReader_var sax;
  if (FAILED(factory->CreateSAXXMLReader(sax)) || !sax) {
    PutUnicodeMessage(SetupText("XMLSAXReaderKO", "ERROR! Creation of the SAX Reader failed."), -1, -1);
    return E_FAIL;
  }
  // The tree names the file the caller gave, not the unpacked copy.
  KOVVar<KOVStepXMLReader> reader;
  reader.Attach(new KOVStepXMLReader(path));
  int depth = 0;
  if (KOVDXEnvironmentVariable::GetValue("RAVELIN_XML_MAX_DEPTH", depth) && depth > 0)
    reader->SetMaximumDepth(static_cast<size_t>(depth));
  {
    KOVVar<KOVStepXMLNodeContainer> tree;
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(std::filesystem::path(_filePath.str()), ec);
    // The size only lets the tree reserve room, so a failure to read it is ignored; the error_code
    // overload reports it without throwing.
    if (!ec && SUCCEEDED(reader->GetNodeContainer(tree))) tree->ReserveForFileSize(size);
  }
  KOVISAXContentHandler_var content(reader.get());
  if (!content) {
    PutUnicodeMessage(SetupText("StepXMLReaderNULL", "ERROR! The StepXMLReader variable is null."), -1, -1);
    return E_FAIL;
  }
  if (FAILED(sax->SetContentHandler(content.get()))) {
    PutUnicodeMessage(SetupText("SAXHandlerKO", "ERROR! Register the SAX handlers with the reader failed."), -1, -1);
    return E_FAIL;
  }
  KOVISAXErrorHandler_var errors(reader.get());
  if (!errors) {
    PutUnicodeMessage(
        SetupText("SAXErrorHandlerKO", "ERROR! Register the SAX Error handlers with the reader failed."), -1, -1);
    return E_FAIL;
  }
  if (FAILED(sax->SetErrorHandler(errors.get()))) return E_FAIL;
  KOVIXMLInputSource_var source;
  factory->CreateInputSource(_filePath, "ProductStructure", source);
  sax->SetFeature(KOVSAXXMLReaderOptions::NamespacesFeature, true);
  sax->SetFeature(KOVSAXXMLReaderOptions::NamespacePrefixFeature, true);

  // Has to come before Parse, since it may turn on the parser's validation feature.
  if (kValidationFlag) ChooseSchema(sax.get(), factory.get());

  if (!source) {
    PutUnicodeMessage(SetupText("CreateInputSourceKO", "ERROR! Input Source Creation failed from file: ") + path, -1,
                      -1);
    return E_FAIL;
  }

  HRESULT r = sax->Parse(source.get());
  sax->SetContentHandler(nullptr);
  sax->SetErrorHandler(nullptr);
  // A refused document was stopped part way: it fails as a broken one does.
  if (reader->Refused()) r = E_FAIL;

  // Lower numbers are graver, and 2 stands for a parse without messages. The smallest value is
  // kept raw, while each message goes out with at least 0, because PutUnicodeMessage would turn -1
  // into 2 and make a grave message look minor. Severities 1 and -1 are sent as 1 and 0, and
  // smallest ends at -1.
  int smallest = 2;
  for (const auto& message : reader->GetMessages()) {
    PutKeyedMessage(message.key, message.parameters, message.text, std::max<int>(message.severity, 0));
    smallest = std::min<int>(smallest, message.severity);
  }

  if (ParseFailsBySeverity(smallest, r)) {
    PutKeyedMessage("KOVStepMsg.Imp.XMLParserKO", {path.str()},
                    KOVStepXMLMessage::Build("KOVStepMsg.Imp.XMLParserKO", {path.str()},
                                             "ERROR! Parsing of the xml file failed: " + path.str()),
                    0);
    return E_FAIL;
  }
  // Catches failures that the severity rule lets pass: E_FAIL with no message below 1 gets no
  // XMLParserKO message but still ends here, before the members take over any result.
  if (FAILED(r)) return r;

  reader->GetRepresentations(_representations);
  reader->GetNodeContainer(_nodeContainer);
  if (_nodeContainer) {
    // The tree receives the files open above it plus this one, so that a nested document can be
    // checked against the whole chain. The path is made absolute and normalised by text, so
    // "/data/a/../b.stpx" is entered as "/data/b.stpx". If it cannot be made absolute, the given
    // path is normalised as it is.
    std::vector<std::string> open = _openFiles;
    std::error_code ec;
    std::filesystem::path self = std::filesystem::absolute(std::filesystem::path(path.str()), ec);
    open.push_back((ec ? std::filesystem::path(path.str()) : self).lexically_normal().string());
    _nodeContainer->SetOpenFiles(std::move(open));
  }
  if (!_nodeContainer || !_nodeContainer->HasContent()) {
    PutUnicodeMessage(KOVStepXMLMessage::Build("NothingToRead", {_filePath.str()},
                                               "WARNING! There is no information that can be processed by the system "
                                               "in " + path.str() + "."),
                      0, 1);
    // S_FALSE passes SUCCEEDED, so a caller that needs content has to compare with S_OK.
    return S_FALSE;
  }
  KOVIExchangeAdvProgressTask_var progress;
  if (SUCCEEDED(KOVDisplayAdvController::GetCurrentController(progress)) && progress) {
    std::uint64_t count = _nodeContainer->GetPartViewCount();
    // One step fewer than there are part views: 5 views give 4 steps. Zero is handled apart
    // because the count is unsigned and 0 - 1 would wrap round; the upper limit keeps the cast
    // within int.
    progress->SetNumberOfSteps(count == 0 ? 0 : static_cast<int>(std::min<std::uint64_t>(count - 1, INT32_MAX)));
  }
  return r;
}

// Validation is turned on only after a schema has loaded. The other ways out leave the feature as
// it was and put a warning of severity 1, so a schema that cannot be used does not stop the parse.
void KOVStepXMLInputDocument::ChooseSchema(KOVISAXXMLReader* reader, KOVIXMLSAX2Factory* factory) {
  KOVUnicodeString location;
  KOVVar<KOVStepXMLXSDChooser> chooser;
  chooser.Attach(new KOVStepXMLXSDChooser());
  KOVStepXMLXSDChooser::GetSchemaLocation(chooser.get(), _filePath, location);
  // The parser refuses a lone URL outright when validating: the file is read unvalidated instead.
  if (chooser->IsSingleLocation()) {
    PutUnicodeMessage(KOVStepXMLMessage::Build("KOVStepMsg.Imp.XSDLocationWithoutNamespace", {location.str()},
                                               "WARNING! The schema location " + location.str() +
                                                   " gives no namespace, the validation will not be performed"),
                      0, 1);
    return;
  }

  KOVSysRTVWalker walker;
  walker.AppendRTVSubDir("resources");
  walker.AppendRTVSubDir("STEPAP242_XSD");
  KOVUnicodeString nameSpace;
  std::string editionFolder;  // below STEPAP242_XSD, for the message
  // The first edition that matches decides both folder and namespace. The "-ed-2" location adds
  // "Ed1" and then "TC1", so editionFolder becomes "Ed1/TC1". Without a match the walker stays at
  // STEPAP242_XSD and the namespace stays empty.
  for (const SchemaEdition& edition : kEditions) {
    if (location.Compare(edition.location) <= 0) continue;
    for (const char* folder : edition.folders)
      if (folder) {
        walker.AppendRTVSubDir(folder);
        editionFolder += (editionFolder.empty() ? "" : "/") + std::string(folder);
      }
    nameSpace = edition.nameSpace;
    break;
  }

  KOVUnicodeString schemaFile;
  const std::vector<std::string> folders =
      KOVToken::Split(walker.GetConcatenation().str(), std::string(1, KOVSysRTVWalker::PathAggregator));
  // An earlier folder wins over a later one, and within a folder bom.xsd wins over
  // DomainModel.xsd. IsAReadableFile answers 0 for a file that can be read.
  for (const std::string& dir : folders) {
    for (const char* name : {"bom.xsd", "DomainModel.xsd"}) {
      KOVUnicodeString candidate(dir + "/" + name);
      if (KOVDXFileServices::IsAReadableFile(candidate) == 0) {
        schemaFile = candidate;
        break;
      }
    }
    if (!schemaFile.IsNull()) break;
  }

  KOVIXMLSchemaLoader_var loader{KOVISAXXMLReader_var(reader)};
  if (!schemaFile.IsNull() && loader) {
    KOVIXMLInputSource_var schema;
    factory->CreateInputSource(schemaFile, "STEPAP242_xsd-schema", schema);
    // A schema that does not build a grammar would flag every element: parse without validation instead.
    if (schema && SUCCEEDED(loader->LoadSchema(schema.get(), nameSpace))) {
      reader->SetFeature(KOVSAXXMLReaderOptions::ValidationFeature, true);
      return;
    }
  }
  // Which schema the file names, which edition's folder was looked in, and where.
  const std::string named = location.IsNull() ? std::string("named by no schema location") : location.str();
  const std::string edition =
      editionFolder.empty() ? std::string("no edition this import knows") : "edition folder " + editionFolder;
  std::string why;
  // The reason separates a schema that was found but not usable from one that was not found; for
  // the latter it lists the folders searched.
  if (!schemaFile.IsNull()) {
    why = schemaFile.str() + (loader ? " does not load" : " cannot be loaded by this parser");
  } else {
    why = "no bom.xsd or DomainModel.xsd in ";
    for (size_t i = 0; i < folders.size(); ++i) why += (i ? ", " : "") + folders[i];
  }
  PutKeyedMessage("KOVStepMsg.Imp.UnaccessibleXSDFile", {named, edition, why},
                  KOVUnicodeString("WARNING! XSD file not accessible, the validation will not be performed: " + named +
                                   " (" + edition + "): " + why),
                  1);
}

// Severity 1 or more does not fail here. Severity 0 fails in PDM mode with the strict check, -1 in
// PDM mode alone, and both when the parse gave E_FAIL; anything lower fails outright. So in PDM
// mode without "strict", a parse that returned S_OK passes with 0 and fails with -1. Without an
// options instance both modes count as off.
bool KOVStepXMLInputDocument::ParseFailsBySeverity(int smallestSeverity, HRESULT parseResult) const {
  KOVStepOptionsFromVURN* options = KOVStepOptionsFromVURN::GetInstance();
  bool pdm = options && options->GetBooleanOption("STP_to_PDM_Mode");
  KOVUnicodeString mode;
  bool strict = options && options->GetOption("VURN_STP_XSDCHECKMODE", mode) && mode == KOVUnicodeString("strict");
  if (smallestSeverity >= 1) return false;
  if (smallestSeverity == 0) return (pdm && strict) || parseResult == E_FAIL;
  if (smallestSeverity == -1) return pdm || parseResult == E_FAIL;
  return true;
}

// The first match in stored order is returned. On E_FAIL the caller's handle is left as it was.
HRESULT KOVStepXMLInputDocument::GetRepresentation(const KOVUnicodeString& name,
                                                   KOVIExchangeRepresentation_var& representation) {
  for (const auto& candidate : _representations) {
    if (!candidate) continue;
    KOVUnicodeString type;
    candidate->GetRepresentationType(type);
    if (type.Compare(name) > 0) {
      representation = candidate;
      return S_OK;
    }
  }
  return E_FAIL;
}

HRESULT KOVStepXMLInputDocument::GetDocumentPATH(KOVUnicodeString&) { return E_NOTIMPL; }
HRESULT KOVStepXMLInputDocument::GetDocumentURL(KOVUnicodeString&) { return E_NOTIMPL; }
HRESULT KOVStepXMLInputDocument::GetDocumentDescription(KOVUnicodeString&) { return E_NOTIMPL; }
HRESULT KOVStepXMLInputDocument::Close() { return E_NOTIMPL; }

// Once set, the log receives the messages in place of the error channel, so it has to be set
// before Initialize to get those of the parse. Null goes back to the channel.
HRESULT KOVStepXMLInputDocument::SetLogError(KOVIExchangeLogError* log) {
  _log = log;
  return S_OK;
}

// The options belong to the shared instance, not to this document. ParseFailsBySeverity reads its
// modes there, so they have to be set before Initialize.
HRESULT KOVStepXMLInputDocument::SetOption(const KOVUnicodeString& name, const KOVUnicodeString& value) {
  KOVStepOptionsFromVURN* options = KOVStepOptionsFromVURN::GetInstance();
  if (!options) return E_FAIL;
  return options->SetVURNConversionOptionForStep(name, value);
}
