// Test support for the picture loaders: a script context with the picture
// types, a shared-data pool of the test's own, the messages the loaders
// showed, and tiny picture files written by the test.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/byte_reader.h"
#include "engine/platform/image/files/image_file_services.h"
#include "engine/platform/image/image_types.h"
#include "engine/script/objects/data_pool.h"
#include "tests/support/script_host.h"
#include "tests/support/temp_folder.h"

namespace image_files_testing {

// The application side as a test needs it: a pool, the messages shown and
// a fixed answer to the read-only question.
class TestServices : public ImageFileServices {
 public:
  TestServices() : pool(new DataPool(nullptr, nullptr)) { SetImageFileServices(this); }
  ~TestServices() override {
    SetImageFileServices(nullptr);
    TreeNode::Free(pool);
  }
  // The test's files stand for every interface style and language.
  FILE* SearchFile(const char* name, std::string& found, NamedObject* user, const char* kindFolder, const char* folder,
                   ThreadPreload* preload) override {
    if (name && (name[0] == '#' || name[0] == '@')) ++name;
    return ImageFileServices::SearchFile(name, found, user, kindFolder, folder, preload);
  }
  DataPool* SharedDataPool() override { return pool; }
  void ShowMessage(const char* key, const char*, const char* supplement) override {
    messages.emplace_back(key, supplement ? supplement : "");
  }
  bool ReadOnlyFileChange(const char*) override {
    ++readOnlyQuestions;
    return false;
  }

  DataPool* pool;
  std::vector<std::pair<std::string, std::string>> messages;
  int readOnlyQuestions = 0;
};

// A width x height 24-bit BMP file of one colour (blue, green, red).
inline std::string BmpBytes(int width, int height, uint8_t blue, uint8_t green, uint8_t red) {
  const int rowBytes = (width * 3 + 3) & ~3;
  ByteWriter out;
  out.U8('B');
  out.U8('M');
  out.U32(54 + rowBytes * height);
  out.U32(0);
  out.U32(54);
  out.U32(40);
  out.I32(width);
  out.I32(height);
  out.U16(1);
  out.U16(24);
  out.U32(0);
  out.U32(rowBytes * height);
  out.I32(2835);
  out.I32(2835);
  out.U32(0);
  out.U32(0);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      out.U8(blue);
      out.U8(green);
      out.U8(red);
    }
    for (int pad = width * 3; pad < rowBytes; ++pad) out.U8(0);
  }
  return std::string(out.Data().begin(), out.Data().end());
}

// A 1 x 1 GIF of `frames` frames, each the first colour of a two-colour
// table.
inline std::string GifBytes(int frames) {
  std::string bytes = "GIF89a";
  bytes += std::string("\x01\x00\x01\x00\x80\x00\x00", 7);
  bytes += std::string("\xFF\x00\x00\x00\x00\xFF", 6);
  for (int i = 0; i < frames; ++i) {
    bytes += std::string("\x2C\x00\x00\x00\x00\x01\x00\x01\x00\x00", 10);
    // Minimum code size 2: clear, index 0, end of information.
    bytes += std::string("\x02\x02\x44\x01\x00", 5);
  }
  return bytes + "\x3B";
}

class ImageFilesTest : public ::testing::Test {
 protected:
  ImageFilesTest() { DefineImageTypes(); }

  // Writes a file into the test's folder; its full path.
  std::string Write(const std::string& name, const std::string& bytes) {
    const std::string path = folder / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  testing_support::ScriptHost host;
  TestServices services;
  TempFolder folder;
};

}  // namespace image_files_testing
