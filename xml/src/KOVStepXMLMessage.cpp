// KOVStepXMLMessage: looks the key up in the host's catalogue, falls back to the default text.
#include "KOVStepXMLMessage.h"

#include "KOVMsgCatalog.h"

KOVUnicodeString KOVStepXMLMessage::Build(const char* key, const std::vector<std::string>& parameters,
                                          const std::string& defaultText) {
  if (KOVMsgCatalog::HasText("KOVStepMsg", key))
    return KOVUnicodeString(KOVMsgCatalog::BuildMessage("KOVStepMsg", key, parameters));
  return KOVUnicodeString(defaultText);
}
