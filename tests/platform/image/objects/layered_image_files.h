// Layered image files made in tests: a picture, its kind tag, a zip archive
// of members made with minizip, and the trailer naming the archive's
// offset.
#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/pixels/files/image_test_files.h"
#include "tests/support/temp_folder.h"
#include "tests/support/zip_writer.h"

namespace layered_testing {

// The bytes of a zip archive of the entries; empty when minizip failed.
inline std::string ZipBytes(const std::vector<ZipTestEntry>& entries) {
  TempFolder folder;
  const std::string path = folder / "members.zip";
  if (!WriteTestZip(path, entries)) return {};
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

inline ZipTestEntry Member(const std::string& name, const std::string& data) {
  ZipTestEntry entry;
  entry.name = name;
  entry.data = data;
  return entry;
}

// A 2 x 2 RGBA PNG file.
inline std::string SmallPng() {
  const std::vector<uint8_t> png =
      image_test::MakePng(2, 2, 8, 6, {{255, 0, 0, 255, 0, 255, 0, 255}, {0, 0, 255, 255, 9, 9, 9, 255}});
  return std::string(png.begin(), png.end());
}

inline void PutLittleEndian(std::string& out, uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out += char((value >> shift) & 0xFF);
}

// The picture, the kind tag, the archive, "yimg" and the archive's offset
// (unless `offset` names another).
inline std::string LayeredBytes(const std::string& picture, const std::string& archive, const char* kind = "ypng",
                                const char* trailerTag = "yimg", int64_t offset = -1) {
  std::string out = picture + kind;
  const uint32_t archiveOffset = offset < 0 ? uint32_t(out.size()) : uint32_t(offset);
  out += archive;
  out += trailerTag;
  PutLittleEndian(out, archiveOffset);
  return out;
}

// A start file describing an image of the PNG member "base.png" with one
// layer, the image "top", of the BMP member "top.bmp".
inline const char* kTwoLayerStart =
    "//by ULM3.00\n"
    "object layered : Image\n"
    "{\n"
    "  pixmap = \"base.png\";\n"
    "  object top : Image\n"
    "  {\n"
    "    x = 1p;\n"
    "    pixmap = \"top.bmp\";\n"
    "  };\n"
    "};\n";

}  // namespace layered_testing
