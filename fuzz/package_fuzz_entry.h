// One fuzz input through the package extraction: the bytes are written as
// an archive file in `work` and extracted into "<work>/out", which is
// emptied afterwards. Whatever the archive holds, nothing may be written
// outside "<work>/out": anything else found in `work` afterwards aborts. An
// application context must exist (the merges of dictionaries and language
// lists use it). Shared by the libFuzzer target and the test that replays
// its corpus.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/app/package.h"

namespace package_fuzz {

inline int RunPackageFuzzInput(const uint8_t* data, size_t size, const std::string& work) {
  namespace fs = std::filesystem;
  const std::string archive = work + "/input.zip";
  const std::string out = work + "/out";
  std::error_code error;
  fs::remove_all(out, error);
  fs::create_directories(out, error);
  std::ofstream(archive, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), std::streamsize(size));
  int done = 0;
  int total = 1;
  UnCompressZip(archive.c_str(), out.c_str(), false, nullptr, size % 2 ? &done : nullptr, size % 2 ? &total : nullptr);
  for (const auto& entry : fs::directory_iterator(work))
    if (entry.path().filename() != "input.zip" && entry.path().filename() != "out") std::abort();
  fs::remove_all(out, error);
  return 0;
}

}  // namespace package_fuzz
