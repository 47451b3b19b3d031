// Helpers the test programs share: a private temporary folder, and the error channel's messages by key.
#pragma once
#include <stdlib.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "KOVExchangeErr.h"

// A fresh folder (mode 0700) named prefix-XXXXXX under the system's temporary one, for the caller to remove.
// Throws when none can be made: an empty path would turn the caller's "dir / name" and removals relative.
inline std::filesystem::path MakeTempDir(const std::string& prefix) {
  std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
  if (!::mkdtemp(pattern.data())) throw std::system_error(errno, std::generic_category(), "mkdtemp " + pattern);
  return std::filesystem::path(pattern);
}

// Removes what a case left in a folder from MakeTempDir, keeping the folder itself (removing and re-creating it
// by name would let another process plant something there in between).
inline void EmptyDir(const std::filesystem::path& dir) {
  for (const auto& entry : std::filesystem::directory_iterator(dir)) std::filesystem::remove_all(entry.path());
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
