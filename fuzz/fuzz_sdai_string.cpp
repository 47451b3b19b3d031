// Fuzz target: any bytes decoded as the text of a Part 21 string.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "DXSdaiString.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const KOVUnicodeString s = DXSdaiString::ConvertToUnicode(std::string_view(reinterpret_cast<const char*>(data), size));
  (void)s.GetLengthInChar();
  return 0;
}
