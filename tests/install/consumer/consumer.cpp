// A program of another project: the installed library registers "Input_stp" when loaded, its class is exported.
#include <cstdio>

#include "KOVComponentRegistry.h"
#include "KOVIExchangeInputDocument.h"
#include "KOVStepInputDocument.h"
#include "KOVStepXMLInputDocument.h"

int main() {
  KOVIExchangeInputDocument_var document;
  if (KOVInstantiateComponent("Input_stp", IID_KOVIExchangeInputDocument, document.Out()) != S_OK || !document) {
    std::fputs("no input document \"Input_stp\" registered\n", stderr);
    return 1;
  }
  if (!dynamic_cast<KOVStepInputDocument*>(document->GetImpl())) {
    std::fputs("\"Input_stp\" is not the library's input document\n", stderr);
    return 1;
  }
  std::puts("Input_stp instantiated");
  return 0;
}
