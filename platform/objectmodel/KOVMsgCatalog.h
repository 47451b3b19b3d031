// Message catalogues: the texts live with the host; a key without a text answers the key itself.
#pragma once
#include <string>
#include <vector>

#include "KOVExport.h"

class KOV_EXPORT KOVMsgCatalog {
 public:
  // The host registers its texts; "/p1" … "/p9" in a text are replaced by the parameters.
  static void RegisterText(const std::string& catalogue, const std::string& key, const std::string& text);
  static bool HasText(const std::string& catalogue, const std::string& key);
  static std::string BuildMessage(const std::string& catalogue, const std::string& key,
                                  const std::vector<std::string>& parameters = {});
  // Test hook.
  static void ClearTexts();
};

// The text of a key of a catalogue.
KOV_EXPORT std::string MyMsgCatalog(const char* catalogue, const char* key);
