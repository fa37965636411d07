// Interface styles and icons: the style colours and their defaults, the
// style-image slots with their fallbacks, the interface type of a style
// name, loading a style and finding icons.
#include "engine/app/interface_style.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/app/app_colors.h"
#include "engine/app/app_context.h"
#include "engine/app/app_setting.h"
#include "engine/core/memory.h"
#include "engine/platform/named_drawing_object.h"
#include "engine/script/objects/dictionary.h"
#include "tests/support/temp_folder.h"

namespace {

class Icon : public NamedDrawingObject {
 public:
  Icon(const char* name, NamedObject* parent) : NamedDrawingObject(0, name, parent) {}
  unsigned long ObjTag() override { return kTagDrawable; }
};

class InterfaceStyleTest : public testing::Test {
 protected:
  void SetUp() override {
    context.workingPath = folder.Path();
    context.LoadAppColors();
    settings = context.GetEnvironment(nullptr);
  }
  void WriteStyle(const char* name) {
    const std::string dir = folder / (std::string("icon/") + name);
    std::filesystem::create_directories(dir);
    std::ofstream(dir + "/styleimage.yspc") << "object " << name << " : InterfaceStyle { };\n";
  }

  TempFolder folder;
  AppContext context;
  AppSetting* settings = nullptr;
};

TEST_F(InterfaceStyleTest, WithoutAStyleTheStandardColoursAnswer) {
  ASSERT_EQ(context.GetInterfaceStyle(nullptr), nullptr);
  EXPECT_EQ(context.GetStyleColor(2, nullptr), context.colorTable[kStdGray]);
  EXPECT_EQ(context.GetStyleColor(2, nullptr), 0x02C0C0C0u) << "entry 3, not entry 17";
  EXPECT_EQ(context.GetStyleColor(9, nullptr), context.colorTable[kStdLightGray]);
  EXPECT_EQ(context.GetStyleColor(14, nullptr), 0u);
  EXPECT_EQ(context.GetStyleColor(99, nullptr), context.colorTable[kStdBlack]);
  EXPECT_EQ(context.GetStyleImage(0, nullptr), nullptr);
}

TEST_F(InterfaceStyleTest, ALoadedStyleAnswersItsOwnColoursAndStaysUntilAnotherComes) {
  WriteStyle("Win98");
  context.LoadStyleImages("Win98", nullptr);
  InterfaceStyle* style = context.GetInterfaceStyle(nullptr);
  ASSERT_NE(style, nullptr);
  EXPECT_TRUE(style->flags & kObjInternal) << "never written with the settings";
  EXPECT_STREQ(settings->interfaceStyle, "Win98");
  EXPECT_EQ(context.GetStyleColor(2, nullptr), context.colorTable[kStdDimGray]) << "the style's title_color0";
  EXPECT_EQ(context.GetStyleColor(14, nullptr), 0u) << "a style's button text colour 0 answers 0";
  EXPECT_EQ(GetInterfaceType(settings), 0x01);
  EXPECT_EQ(context.InterfaceStyleName(nullptr), "Win98");
  EXPECT_EQ(context.FocusAnimation(nullptr), nullptr);
  style->focus_animation = settings;
  EXPECT_EQ(context.FocusAnimation(nullptr), settings) << "drawables take the style's focus animation";
  style->focus_animation = nullptr;

  context.LoadStyleImages("Win98", nullptr);
  EXPECT_EQ(context.GetInterfaceStyle(nullptr), style) << "the current style is not loaded again";
  context.LoadStyleImages("Missing", nullptr);
  EXPECT_EQ(context.GetInterfaceStyle(nullptr), nullptr) << "the old style goes, no new one comes";
  context.LoadStyleImages("../Win98", nullptr);
  EXPECT_EQ(context.GetInterfaceStyle(nullptr), nullptr) << "a style name is no path";
  context.LoadStyleImages(nullptr, nullptr);
  EXPECT_EQ(settings->interfaceStyle, nullptr);
  EXPECT_EQ(context.InterfaceStyleName(nullptr), "Default");
}

TEST_F(InterfaceStyleTest, TheInterfaceTypeComesFromTheFirstLetter) {
  struct Case {
    const char* name;
    unsigned short type;
  };
  for (const Case& c :
       {Case{"Win98", 0x01}, Case{"MacOS", 0x40}, Case{"XMotif", 0x80}, Case{"Default", 0}, Case{"macOS", 0}}) {
    MemFree(settings->interfaceStyle);
    settings->interfaceStyle = NewString(c.name);
    EXPECT_EQ(GetInterfaceType(settings), c.type) << c.name;
  }
  EXPECT_EQ(GetInterfaceType(nullptr), 0);
}

TEST(StyleImages, MissingNamesFallBackAsTheStyleFilesExpect) {
  AppContext context;
  auto* images = new Dictionary("images", nullptr);
  for (const char* name : {"Title1", "WinBtn0", "Radio1", "TLeft1", "TVSBtnT0", "DocScripY"})
    new Dictionary(name, images);
  std::array<NamedObject*, kStyleImageSlots> slots{};
  FillStyleImages(images, slots);
  auto child = [&](const char* name) { return NamedObjectOf(images->MyChild(name)); };
  EXPECT_EQ(slots[0], child("Title1"));
  EXPECT_EQ(slots[1], child("Title1"));
  EXPECT_EQ(slots[2], child("TLeft1")) << "TLeft0 missing: the image of slot 3";
  EXPECT_EQ(slots[24], child("WinBtn0")) << "WinMax0 missing: the common button";
  EXPECT_EQ(slots[26], nullptr);
  EXPECT_EQ(slots[39], child("Radio1"));
  EXPECT_EQ(slots[41], child("Radio1")) << "Radio2 missing: the image of the Radio1 slot";
  EXPECT_EQ(slots[138], child("TVSBtnT0"));
  EXPECT_EQ(slots[273], child("DocScripY"));
  EXPECT_EQ(slots[222], child("WinBtn0"));
  EXPECT_EQ(slots[14], nullptr);
  TreeNode::Free(images);
}

TEST(Icons, AnIconIsADrawableFoundByItsNameOrItsOtherCaseInitial) {
  AppContext context;
  auto* icons = new Dictionary("$IconDic", nullptr);
  auto* folder = new Icon("Folder", icons);
  new Dictionary("Note", icons);
  EXPECT_EQ(FindIcon(icons, "Folder"), folder);
  EXPECT_EQ(FindIcon(icons, "folder"), folder);
  EXPECT_EQ(FindIcon(icons, "FOLDER"), nullptr);
  EXPECT_EQ(FindIcon(icons, "Note"), nullptr) << "not a drawable";
  EXPECT_EQ(FindIcon(icons, "1folder"), nullptr);
  EXPECT_EQ(FindIcon(nullptr, "Folder"), nullptr);
  TreeNode::Free(icons);
}

TEST_F(InterfaceStyleTest, TheIconFileReplacesTheIconTableEntries) {
  std::filesystem::create_directories(folder / "icon");
  auto* icons = new Dictionary("$IconDic", settings);
  settings->iconDictionary = icons;
  auto* folderIcon = new Icon("Folder", icons);
  auto* object = new Icon("object", icons);
  context.LoadAppIcons(icons);
  EXPECT_EQ(context.iconTable[kIconFolder], folderIcon);
  EXPECT_EQ(context.iconTable[kIconFolderShare], folderIcon) << "no shared folder icon: the folder's";
  EXPECT_EQ(context.iconTable[kIconObject], object);
  EXPECT_EQ(context.iconTable[kIconObjectOpen], object);
  EXPECT_EQ(context.GetIcon(nullptr, "folder"), folderIcon);
}

}  // namespace
