/*
 * Checks two lookups that go by the name alone: CheckFileType gives a type and a category,
 * CheckResourceType a code and a folder name. Both hand their second result back through a
 * reference, which the tests preset with a marker value to see whether it was written. No files
 * are created, as the paths need not exist.
 */
#include "engine/script/system/file_type.h"

#include <gtest/gtest.h>

#include "engine/script/objects/named_object.h"
#include "engine/script/script_context.h"

namespace {

TEST(FileType, ExtensionsGiveTypeAndCategory) {
  struct Case {
    const char* path;
    uint16_t type;
    uint16_t category;
  };
  // Case is ignored. A longer ending such as mp3x still counts as mp3, while the shorter jpe
  // matches nothing.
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
    // 99 is no expected category, so the check also proves that 0 is written for unknown names.
    uint16_t category = 99;
    EXPECT_EQ(CheckFileType(c.path, category), c.type) << c.path;
    EXPECT_EQ(category, c.category) << c.path;
  }
}

}  // namespace

namespace {

TEST(FileType, ResourceTypesGiveACodeAndTheirFolder) {
  struct Case {
    const char* path;
    uint16_t code;
    const char* folder;
  };
  // An extra character is accepted in asf2 but not in mpeg2. yd01 gives 0 here because no
  // application is set.
  const Case cases[] = {
      {"photo.Jpeg", 4, "image"},  {"clip.wave", 13, "sound"},   {"model.3ds", 22, "data"},
      {"arrow.cur", 12, "cursor"}, {"intro.asf2", 14, "movie"},  {"film.mpeg2", 0, "unset"},
      {"photo.jpe", 0, "unset"},   {"no_extension", 0, "unset"}, {"packed.yd01", 0, "unset"},
  };
  for (const Case& c : cases) {
    // For a code of 0 the folder must stay untouched, so "unset" is then the expected value.
    const char* folder = "unset";
    EXPECT_EQ(CheckResourceType(c.path, folder), c.code) << c.path;
    EXPECT_STREQ(folder, c.folder) << c.path;
  }
}

TEST(FileType, PackedResourceTypesCountWhileAnApplicationRuns) {
  ScriptContext context;
  NamedObject* application = new NamedObject(0, "app");
  // A set appModel is what makes packed extensions count; yd06 still gives 0 below.
  context.appModel = application;
  const char* folder = "unset";
  EXPECT_EQ(CheckResourceType("pic.YD02", folder), 5);
  EXPECT_STREQ(folder, "image");
  EXPECT_EQ(CheckResourceType("pic.yd06", folder), 0);
  // Cleared before the object is freed, so that the context does not keep a pointer to it.
  context.appModel = nullptr;
  TreeNode::Free(application);
}

}  // namespace
