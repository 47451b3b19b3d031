// Fuzz target: any bytes unpacked as a compressed Part 21 file (gzip or zip) and as a STEP archive.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "FuzzScratch.h"
#include "KOVDXFileServices.h"
#include "KOVStepArchiveUnpacker.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input = FuzzWriteInput("input.stpZ", data, size);
  const std::string target = FuzzScratchDirectory() + "/unpacked.stp";
  std::filesystem::remove(target);
  KOVDXFileServices::SetUnpackLimit(4u << 20);
  // A refused input leaves no target behind.
  if (KOVDXFileServices::ExtractOrUncompressFile(input, target) != 0 && std::filesystem::exists(target))
    __builtin_trap();
  std::filesystem::remove(target);

  FuzzClear("archive");
  const std::string folder = FuzzScratchDirectory() + "/archive";
  std::filesystem::create_directory(folder);
  // A lowered limit: a bomb is refused at a few MB instead of filling the disk of the fuzzing machine.
  KOVStepArchiveUnpacker::Result result = KOVStepArchiveUnpacker::Unpack(input, folder, 4u << 20);
  // Whatever the archive says, nothing may land outside the folder it was unpacked into.
  for (const auto& file : result.files)
    if (file.compare(0, folder.size() + 1, folder + "/") != 0) __builtin_trap();
  // A refused archive leaves nothing behind.
  if (result.status != S_OK && !std::filesystem::is_empty(folder)) __builtin_trap();
  FuzzClear("archive");
  return 0;
}
