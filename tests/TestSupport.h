// Helpers the test programs share: a private temporary folder, and the error channel's messages by key.
#pragma once
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "KOVExchangeErr.h"

// A fresh folder (mode 0700) named prefix-XXXXXX under the system's temporary one, for the caller to remove;
// empty when none could be made.
inline std::filesystem::path MakeTempDir(const std::string& prefix) {
  std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
  return ::mkdtemp(pattern.data()) ? std::filesystem::path(pattern) : std::filesystem::path();
}

// The messages of the exchange error channel given with this key, in their order.
inline std::vector<KOVExchangeErr::Message> MessagesWithKey(const std::string& key) {
  std::vector<KOVExchangeErr::Message> found;
  if (KOVExchangeErr* channel = GetExchangeErr())
    for (const auto& message : channel->GetMessages())
      if (message.key == key) found.push_back(message);
  return found;
}

inline int CountKey(const std::string& key) { return static_cast<int>(MessagesWithKey(key).size()); }
