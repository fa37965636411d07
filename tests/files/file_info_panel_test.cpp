// The file information panel: its kind, size and date rows, the buttons of
// each kind, and the preview the first button makes (pictures and object
// files), with a message once when the file gives none.
#include "engine/files/file_info_panel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/animation/animation_module.h"
#include "engine/app/app_context.h"
#include "engine/files/files_module.h"
#include "engine/geometry/geo_scalar.h"
#include "engine/platform/draw/drawing_module.h"
#include "engine/platform/image/objects/image_object.h"
#include "engine/text/text_module.h"
#include "engine/ui/controls/buttons/button_icon.h"
#include "engine/ui/controls/buttons/button_text.h"
#include "engine/ui/controls/buttons/drawing_button.h"
#include "engine/ui/controls/label/label.h"
#include "engine/ui/controls/paint/paint_device.h"
#include "engine/ui/ui_module.h"
#include "engine/vector/vector_module.h"
#include "tests/support/temp_folder.h"

namespace {

// The tests build panels for files named in a temporary folder, press the first button by sending
// its notification to the panel, then read back the labels, the preview and the message. The
// modules are registered once for the suite, before any panel exists. Panel() hands back a panel
// that the fixture keeps in panels_ and TearDown frees, so a test frees only a panel it made with
// new itself.
constexpr EngineModule kPanelTestModules[] = {kDrawingModule, kVectorModule,    kUiModule,
                                              kTextModule,    kAnimationModule, kFilesModule};

class FileInfoPanelTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterModules(kPanelTestModules); }
  // Runs before the fixture's members are destroyed, so the panels go while context and folder
  // still exist.
  void TearDown() override {
    for (FileInfoPanel* panel : panels_) TreeNode::Free(panel);
  }
  FileInfoPanel* Panel(const std::string& file, long size) {
    auto* panel = new FileInfoPanel(nullptr, file.c_str(), (folder / file).c_str(), size, 0, 0);
    panel->Initialize();
    panels_.push_back(panel);
    return panel;
  }
  // A missing label and a label with a null string both read as "", so a comparison fails with a
  // readable text instead of crashing on the pointer.
  static std::string TextOf(Label* label) { return label && label->text.string ? label->text.string : ""; }
  // Stands in for a click by calling the handler directly. It passes first unchecked, so use it
  // with kinds that have a button, such as .png or .yobj.
  static void Press(FileInfoPanel* panel) { panel->ActionNotify(panel->first, kNotifyPushActivated, nullptr); }

  AppContext context;
  TempFolder folder;

 private:
  std::vector<FileInfoPanel*> panels_;
};

TEST_F(FileInfoPanelTest, RowsAndButtonsFollowTheFilesKind) {
  const struct {
    const char* file;
    long size;
    const char* kind;
    const char* shown;
    int buttons;
  } cases[] = {
      {"song.wav", 0, "Kind: Sound", "Size: 1KB", 3},     {"clip.avi", 12, "Kind: Movie", "Size: 12KB", 3},
      {"photo.png", 3, "Kind: Image", "Size: 3KB", 1},    {"scene.yobj", 1, "Kind: ScriptY", "Size: 1KB", 1},
      {"notes.txt", 5, "Kind: Text", "Size: 5KB", 0},     {"data.xyz", 5, "Kind: Document", "Size: 5KB", 0},
  };
  // No file is written for these rows, so kind, size and buttons come from the name and the size
  // handed in. A size of 0 shows as 1KB, while 12 shows as 12KB.
  for (const auto& c : cases) {
    FileInfoPanel* panel = Panel(c.file, c.size);
    EXPECT_EQ(TextOf(panel->kind_label), c.kind) << c.file;
    EXPECT_EQ(TextOf(panel->size_label), c.shown) << c.file;
    // Each comparison adds 0 or 1, which gives the number of buttons present: three for song.wav,
    // none for notes.txt.
    EXPECT_EQ((panel->first != nullptr) + (panel->second != nullptr) + (panel->third != nullptr), c.buttons) << c.file;
    // Buttons push both rows down by 30: the kind row from 130 to 160, the size row from 150 to
    // 180.
    EXPECT_EQ(panel->kind_label->y, PixelCode(c.buttons ? 160 : 130)) << c.file;
    EXPECT_EQ(panel->size_label->y, PixelCode(c.buttons ? 180 : 150)) << c.file;
    EXPECT_TRUE(panel->message->state & kDrawStateHiddenMark);
  }
  FileInfoPanel* sound = Panel("song.wav", 0);
  EXPECT_EQ(sound->second->x, PixelCode(28));
  EXPECT_STREQ(sound->third->info, "@Rewind");
  EXPECT_TRUE(dynamic_cast<ButtonText*>(Panel("photo.png", 1)->first));
  // Made without Panel(), so it is not in panels_ and has to be freed at the end of this test.
  auto* unnamed = new FileInfoPanel(nullptr, "", "", 0, 0, 0);
  unnamed->Initialize();
  EXPECT_EQ(unnamed->kind_label, nullptr) << "nothing without a name and a path";
  TreeNode::Free(unnamed);
}

TEST_F(FileInfoPanelTest, APicturePreviewIsFittedIntoTheBox) {
  // The preview reads the file's content, so here a real picture must stand at the path.
  std::filesystem::copy_file(std::string(WYM_TEST_DATA) + "/image_objects/halves.png", folder / "photo.png");
  FileInfoPanel* panel = Panel("photo.png", 1);
  Press(panel);
  auto* image = dynamic_cast<ImageObject*>(panel->preview);
  ASSERT_NE(image, nullptr);
  const WH size = image->MySize();
  EXPECT_LE(size.w, Pixels(128));
  // The space left over is split evenly on both sides: a picture 100 pixels wide in the 128 pixel
  // box would start at 14.
  EXPECT_FLOAT_EQ(image->x, (Pixels(128) - size.w) / 2);
  Press(panel);
  EXPECT_EQ(panel->preview, image) << "made once";
}

TEST_F(FileInfoPanelTest, AFileWithoutPreviewSaysSoOnce) {
  // The name makes it an image with a button, but the content cannot be read as one, so the
  // failure shows only on the press.
  std::ofstream(folder / "broken.png") << "not a picture";
  // This object file is read, but its object is a Dictionary with nothing to draw, hence a
  // different message from the broken picture's.
  std::ofstream(folder / "list.yobj") << "object list: Dictionary\n{\n};\n";
  FileInfoPanel* broken = Panel("broken.png", 1);
  Press(broken);
  EXPECT_EQ(broken->preview, nullptr);
  EXPECT_EQ(TextOf(broken->message), "File contains errors.");
  EXPECT_FALSE(broken->message->state & kDrawStateHiddenMark);
  FileInfoPanel* list = Panel("list.yobj", 1);
  Press(list);
  EXPECT_EQ(list->preview, nullptr);
  EXPECT_EQ(TextOf(list->message), "Not a drawable object.");
  Press(list);
  EXPECT_EQ(TextOf(list->message), "Not a drawable object.");
}

}  // namespace
