// The HEADER section read by the model's own header parser, so that the schema and file name known before
// the DATA is read are the ones the model will read.
#include "KOVStepHeaderReader.h"

#include "DXSdaiHeaderParser.h"
#include "DXSdaiMappedFile.h"
#include "DXSdaiModel.h"

KOVStepHeaderReader::Header KOVStepHeaderReader::Parse(std::string_view text) {
  Header header;
  DXSdaiHeader parsed;
  std::uint64_t dataStart = 0;
  std::vector<DXSdaiDiagnostic> diagnostics;
  // A closed header is all that is asked for: a missing DATA section does not matter here.
  if (DXSdaiHeaderParser::Parse(text, parsed, dataStart, diagnostics) == DXSdaiHeaderParser::NoHeader) {
    header.error = diagnostics.empty() ? std::string("no readable header") : diagnostics.back().message;
    return header;
  }
  header.valid = true;
  header.fileName = std::move(parsed.name);
  header.originatingSystem = std::move(parsed.originatingSystem);
  header.schemas = std::move(parsed.schemas);
  return header;
}

KOVStepHeaderReader::Header KOVStepHeaderReader::ReadFile(const std::string& path) {
  DXSdaiMappedFile file;
  std::string reason;
  if (!file.Open(path, reason)) {
    Header header;
    header.error = "cannot open " + path + ": " + reason;
    return header;
  }
  // Only the pages the parser touches are read; the bound keeps a file without a header from being read whole.
  return Parse(file.Text().substr(0, kMaxHeaderBytes));
}
