// Fuzz target: any bytes read as an AP242 XML file by the XML input document (pre-pass, SAX parse, node tree).
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "FuzzScratch.h"
#include "KOVStepOptionsFromVURN.h"
#include "KOVStepXMLInputDocument.h"
#include "KOVVar.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // An empty resource root: no schema is found, so the reader's own handling of the bytes is what is fuzzed.
  setenv("RAVELIN_RESOURCES", FuzzScratchDirectory().c_str(), 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input = FuzzWriteInput("input.stpx", data, size);
  KOVStepOptionsFromVURN::CreateInstance();
  {
    KOVVar<KOVStepXMLInputDocument> document;
    document.Attach(new KOVStepXMLInputDocument);
    (void)document->Initialize(input);
    (void)document->Close();
  }
  KOVStepOptionsFromVURN::DeleteInstance();
  return 0;
}
