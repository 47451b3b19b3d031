// KOVStepHeaderReader: reads only the HEADER section of a Part 21 file (file name, originating system, schemas).
#pragma once
#include <string>
#include <string_view>
#include <vector>

class KOVStepHeaderReader {
 public:
  struct Header {
    bool valid = false;                 // the file starts with ISO-10303-21 and has a closed HEADER section
    std::string error;                  // why it is not valid
    std::string fileName;               // FILE_NAME.name, decoded
    std::string originatingSystem;      // FILE_NAME.originating_system, decoded
    std::vector<std::string> schemas;   // FILE_SCHEMA names, decoded, as written
  };

  // Reads the start of the file; a header that does not end within kMaxHeaderBytes is refused, so a file
  // without one is never read whole.
  static Header ReadFile(const std::string& path);
  static Header Parse(std::string_view text);

  static constexpr size_t kMaxHeaderBytes = 16u << 20;
};
