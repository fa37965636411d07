// Script cursors: stock cursors by style, cursor files beside the script,
// and the registration of the cursor classes.
#include "engine/platform/wym_cursor.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/core/memory.h"
#include "engine/os/headless_display.h"
#include "engine/script/types/type_enum.h"
#include "tests/platform/drawable_fixture.h"

namespace {

using namespace testing_support;

// Cursor objects are driven here as a script would drive them: fields are set, Initialize or
// WhenAttributeChanged is called, and Handle and Entry show the outcome. The fixture puts a
// headless display into the context before registering the classes, so no X server is needed. The
// base class is registered before the classes derived from it.
class CursorTest : public DrawableTest {
 protected:
  CursorTest() {
    context.display = &display;
    InitializeCursorBaseClass();
    InitializeCursorClasses();
  }
  os::HeadlessDisplay display;
};

TEST_F(CursorTest, StockCursorsFollowTheirStyle) {
  auto* cursor = new CursorStock("c", nullptr);
  cursor->style = 5;  // no such code: the arrow
  cursor->Initialize();
  EXPECT_EQ(cursor->kind, kCursorKindStock);
  EXPECT_STREQ(cursor->Entry().name, "Pointer");
  EXPECT_NE(cursor->Handle(), nullptr);
  cursor->style = kCursorForbid;
  // Assigning the field tells the cursor nothing; the field's address passed here says which
  // attribute changed, and the entry follows.
  cursor->WhenAttributeChanged(&cursor->style);
  EXPECT_STREQ(cursor->Entry().name, "No");
  EXPECT_EQ(cursor->Entry().shape, os::StockCursor::kNo);
  TreeNode::Free(cursor);
}

TEST_F(CursorTest, CursorFilesAreReadBesideTheScriptAndMissingOnesGiveNoHandle) {
  auto* cursor = new CursorRes("c", nullptr);
  cursor->sourceFolder = NewString(WYM_TEST_DATA);
  cursor->resource = NewString("no such cursor.cur");
  cursor->Initialize();
  EXPECT_EQ(cursor->kind, kCursorKindResource);
  // A failed load still leaves the kind set to resource; only the handle is null.
  EXPECT_EQ(cursor->Handle(), nullptr);

  // A 1 × 1 cursor file: the directory, one entry, a 32-bit picture.
  const std::string path = ::testing::TempDir() + "/wym_cursor_test.cur";
  // The sizes must agree: the picture starts at 6 + 16 = 22, and its 48 bytes are 40 of header, 4
  // of pixel and 4 of mask.
  const uint8_t file[] = {0,  0, 2, 0, 1, 0,                                       // reserved, type 2, one image
                          1,  1, 0, 0, 0, 0, 0, 0, 48, 0, 0,   0,   22, 0, 0,  0,  // 1 × 1, hot spot 0, 48 bytes at 22
                          40, 0, 0, 0, 1, 0, 0, 0, 2,  0, 0,   0,   1,  0, 32, 0,  // BITMAPINFOHEADER, height doubled
                          0,  0, 0, 0, 0, 0, 0, 0, 0,  0, 0,   0,   0,  0, 0,  0,
                          0,  0, 0, 0, 0, 0, 0, 0, 0,  0, 255, 255,  // one red pixel
                          0,  0, 0, 0};                              // its mask row
  FILE* out = std::fopen(path.c_str(), "wb");
  ASSERT_NE(out, nullptr);
  std::fwrite(file, 1, sizeof file, out);
  // Closing writes out the buffered bytes, so the file is complete before the cursor loads it.
  std::fclose(out);
  // The field holds a string from NewString, so the old one is released before its pointer is
  // overwritten.
  MemFree(cursor->resource);
  // sourceFolder still names the test data, so this also covers a resource given with its own
  // folder.
  cursor->resource = NewString(path.c_str());
  cursor->WhenAttributeChanged(&cursor->resource);
  EXPECT_NE(cursor->Handle(), nullptr);
  std::remove(path.c_str());
  TreeNode::Free(cursor);
}

TEST_F(CursorTest, TheClassesAndTypesAreRegistered) {
  for (const char* name : {"Cursor", "CursorRes", "CursorStock"})
    EXPECT_NE(context.GetObjectClass(name), nullptr) << name;
  ObjType* stock = context.GetObjectClass("CursorStock");
  EXPECT_EQ(stock->superClass, context.GetObjectClass("Cursor"));
  InitializeCursorClasses();
  // The same pointer after a second registration shows that the class was not replaced.
  EXPECT_EQ(context.GetObjectClass("CursorStock"), stock) << "registered once";
  // Creating through the ObjType, without naming the C++ type, checks that the class is tied to
  // the right constructor.
  NamedObject* made = stock->NewObject("made", nullptr);
  EXPECT_NE(dynamic_cast<CursorStock*>(made), nullptr);
  TreeNode::Free(made);
}

}  // namespace
