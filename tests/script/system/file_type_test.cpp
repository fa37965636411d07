#include "engine/script/system/file_type.h"

#include <gtest/gtest.h>

namespace {

TEST(FileType, ExtensionsGiveTypeAndCategory) {
  struct Case {
    const char* path;
    uint16_t type;
    uint16_t category;
  };
  const Case cases[] = {
      {"lib/Ball.ycls", kFileTypeClass, 3},
      {"main.yobj", kFileTypeObject, 3},
      {"app.YBIN", kFileTypeCompiledClass, 3},
      {"app.yexe", kFileTypeCompiledObject, 3},
      {"song.MP3", 0x4300, 5},
      {"song.mp3x", 0x4300, 5},
      {"photo.jpe", 0, 0},
      {"page.html", 0x2000, 2},
      {"clip.wave", 0x4000, 5},
      {"http://example.org", kFileTypeWeb, 0},
      {"www.example.org", kFileTypeWeb, 0},
      {"noextension", 0, 0},
  };
  for (const Case& c : cases) {
    uint16_t category = 99;
    EXPECT_EQ(CheckFileType(c.path, category), c.type) << c.path;
    EXPECT_EQ(category, c.category) << c.path;
  }
}

}  // namespace
