// Image inputs: how the picture and the colour sample are laid out, a
// missing or damaged picture (nothing shown, one line in the error log),
// the colour a press on the picture picks, the pop-up menu and its entries,
// and picture data given directly.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/app/app_context.h"
#include "engine/app/app_setting.h"
#include "engine/core/memory.h"
#include "engine/geometry/geo_scalar.h"
#include "engine/platform/draw/color.h"
#include "engine/platform/draw/drawing_module.h"
#include "engine/platform/drawing_composite.h"
#include "engine/platform/image/files/shared_images.h"
#include "engine/platform/image/objects/image_object.h"
#include "engine/script/objects/data_pool.h"
#include "engine/script/objects/dictionary.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/ui/containers/frame/frame.h"
#include "engine/ui/controls/buttons/button_icon.h"
#include "engine/ui/controls/colour/color_box.h"
#include "engine/ui/controls/menus/image_input.h"
#include "engine/ui/controls/menus/menu_item.h"
#include "engine/ui/controls/paint/paint_device.h"
#include "engine/ui/ui_module.h"
#include "tests/platform/stub_event.h"
#include "tests/support/temp_folder.h"

namespace {

constexpr EngineModule kImageInputTestModules[] = {kDrawingModule, kUiModule};

// The menu items under a node, depth first.
void CollectItems(TreeNode* node, std::vector<MenuItem*>& items) {
  for (TreeNode* child : ChildrenOf(node)) {
    if (auto* item = dynamic_cast<MenuItem*>(NamedObjectOf(child))) items.push_back(item);
    CollectItems(child, items);
  }
}

const std::filesystem::path kPictures =
    std::filesystem::path(WYM_TEST_DATA).parent_path() / "ui" / "controls" / "menus" / "fixtures" / "image_inputs";

// A frame that counts the changes its image inputs report.
class ChangeLog : public Frame {
 public:
  using Frame::Frame;
  int ActionNotify(NamedObject* sender, unsigned short code, void* data) override {
    if (code == kImageInputChanged && dynamic_cast<ImageInput*>(sender)) ++changes;
    return Frame::ActionNotify(sender, code, data);
  }
  int changes = 0;
};

class ImageInputTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterModules(kImageInputTestModules); }
  void SetUp() override {
    std::filesystem::create_directories(folder_ / "work");
    context_.systemPath = folder_.Path();
    context_.workingPath = kPictures.string();
    // The browse button's "RightArrow".
    AppSetting* settings = context_.GetEnvironment(nullptr);
    settings->iconDictionary = new Dictionary("$IconDic", settings);
    context_.LoadAppIcons(settings->iconDictionary);
    window_ = dynamic_cast<DrawingComposite*>(context_.GetObjectClass("Composite")->NewObject("window", nullptr));
    ASSERT_NE(window_, nullptr);
    frame_ = new ChangeLog(ClassIdByName("Frame"), "frame", window_);
  }
  void TearDown() override {
    context_.DeletePopMenu();
    TreeNode::Free(window_);
  }

  ImageInput* Make(const char* name, const std::string& file, bool sample, float w = 64, float h = 48) {
    auto* input = dynamic_cast<ImageInput*>(context_.GetObjectClass("ImageInput")->NewObject(name, frame_));
    EXPECT_NE(input, nullptr);
    if (!input) return nullptr;
    if (!file.empty()) input->path = NewString((kPictures / file).string().c_str());
    input->show_trans_color = sample ? 1 : 0;
    input->width = kGeoPixelZero + w;
    input->height = kGeoPixelZero + h;
    input->Initialize();
    input->ConfigureChildren(nullptr);
    return input;
  }

  std::string ErrorLog() {
    std::ifstream log(folder_ / "work/error.log");
    return std::string((std::istreambuf_iterator<char>(log)), {});
  }

  static void ExpectBox(NamedDrawingObject* part, float x, float y, float w, float h, const char* what) {
    const XY at = part->Position();
    const WH size = part->Size();
    EXPECT_NEAR(at.x, Pixels(x), 1e-4) << what;
    EXPECT_NEAR(at.y, Pixels(y), 1e-4) << what;
    EXPECT_NEAR(size.w, Pixels(w), 1e-4) << what;
    EXPECT_NEAR(size.h, Pixels(h), 1e-4) << what;
  }

  AppContext context_;
  TempFolder folder_;
  DrawingComposite* window_ = nullptr;
  ChangeLog* frame_ = nullptr;
};

// ---- Layout -------------------------------------------------------------------------------

TEST_F(ImageInputTest, ThePictureIsFittedInsideTheMarginAndTheSampleRowTakesTheBottom) {
  // An 8 × 4 picture in 64 × 48 px: the box is 60 × 44, twice as wide as
  // high is too wide for it, so the width fills it.
  ImageInput* plain = Make("plain", "halves.png", false);
  ASSERT_NE(plain->picture, nullptr);
  EXPECT_EQ(plain->sample, nullptr);
  ExpectBox(plain->picture, 2, 9, 60, 30, "the picture without a sample");
  // With the sample the picture area is 64 × 26: the height fills it.
  ImageInput* keyed = Make("keyed", "keyed.png", true);
  ASSERT_NE(keyed->picture, nullptr);
  ASSERT_NE(keyed->sample, nullptr);
  ASSERT_NE(keyed->browse, nullptr);
  ExpectBox(keyed->picture, 10, 2, 44, 22, "the picture above the sample");
  ExpectBox(keyed->sample, 0, 26, 42, 22, "the sample");
  ExpectBox(keyed->browse, 42, 26, 22, 22, "the browse button");
  EXPECT_TRUE(keyed->sample->flags & kObjInternal) << "parts are not saved";
  EXPECT_EQ(keyed->browse->shape, 1);
}

TEST_F(ImageInputTest, SwitchingTheSampleOffHidesItsPartsAndGivesThePictureTheRoom) {
  ImageInput* input = Make("keyed", "keyed.png", true);
  ASSERT_NE(input->sample, nullptr);
  input->show_trans_color = 0;
  input->WhenAttributeChanged(&input->show_trans_color);
  EXPECT_TRUE(input->sample->draw_style & kDrawStyleHidden);
  EXPECT_TRUE(input->browse->draw_style & kDrawStyleHidden);
  ExpectBox(input->picture, 2, 9, 60, 30, "the picture without the sample");
  input->show_trans_color = 1;
  input->WhenAttributeChanged(&input->show_trans_color);
  EXPECT_FALSE(input->sample->draw_style & kDrawStyleHidden);
  ExpectBox(input->picture, 10, 2, 44, 22, "the picture with the sample again");
}

// ---- Pictures that cannot be had ----------------------------------------------------------

TEST_F(ImageInputTest, AMissingOrDamagedPictureShowsNothingAndIsLogged) {
  for (const char* file : {"nothing.png", "broken.png"}) {
    SCOPED_TRACE(file);
    context_.ClearErrorLog();
    ImageInput* input = Make(file, file, true);
    EXPECT_EQ(input->picture, nullptr);
    EXPECT_EQ(input->PictureData(), nullptr);
    EXPECT_EQ(input->trans_color, 0u);
    EXPECT_EQ(input->sample->color.alpha, 0) << "the sample is empty";
    const std::string log = ErrorLog();
    EXPECT_NE(log.find(file), std::string::npos) << log;
    EXPECT_NE(input->path, nullptr) << "the path stays for the user to see";
  }
  // A good picture shown before a bad one goes away.
  ImageInput* input = Make("swapped", "halves.png", false);
  ASSERT_NE(input->picture, nullptr);
  MemFree(input->path);
  input->path = NewString((kPictures / "broken.png").string().c_str());
  input->WhenAttributeChanged(&input->path);
  EXPECT_EQ(input->picture, nullptr);
}

// ---- Colours ------------------------------------------------------------------------------

TEST_F(ImageInputTest, TheSampleShowsThePicturesTransparentColourAndAPressPicksAnother) {
  ImageInput* input = Make("keyed", "keyed.png", true);
  ASSERT_NE(input->PictureData(), nullptr);
  EXPECT_EQ(input->trans_color & 0xFFFFFF, 0xFF0000u) << "blue is the picture's transparent colour";
  EXPECT_EQ(input->sample->color.blue, 255);
  EXPECT_EQ(input->sample->color.alpha, 255);
  // The left half of the picture area is green.
  const XY at = input->DrawPosition();
  testing_support::StubEvent press(kEventButtonPress, XY{at.x + Pixels(6), at.y + Pixels(8)});
  input->WhenEvent(nullptr, kEventButtonPress, &press);
  EXPECT_EQ(input->trans_color, AllocColor(0, 255, 0));
  EXPECT_EQ(input->sample->color.green, 255);
  EXPECT_EQ(input->sample->color.blue, 0);
  // The sample's own change: alpha 0 means none.
  input->sample->color = RGBA{1, 2, 3, 0};
  input->ActionNotify(input->sample, 3, nullptr);
  EXPECT_EQ(input->trans_color, 0u);
}

TEST_F(ImageInputTest, TheHintTellsOfTheSampleOnlyWhenThereIsAPictureToPickFrom) {
  EXPECT_STREQ(Make("plain", "halves.png", false)->GetInfoText(), "@ImageDrop");
  EXPECT_STREQ(Make("keyed", "keyed.png", true)->GetInfoText(), "@ColorSample");
  EXPECT_STREQ(Make("empty", "", true)->GetInfoText(), "@ImageDrop");
}

TEST_F(ImageInputTest, TheRegistryTextWritesSlashesAndTheColourAndIsReadBackWhole) {
  ImageInput* input = Make("keyed", "", true);
  const std::string file = (kPictures / "pictures" / "keyed.png").string();
  std::string slanted = file;
  slanted.replace(slanted.rfind('/'), 1, "\\");
  input->SetRegiterString((slanted + ",(1, 2, 3)").c_str(), 1);
  EXPECT_EQ(input->trans_color & 0xFFFFFF, AllocColor(1, 2, 3) & 0xFFFFFF);
  char* text = input->GetRegiterString();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(std::string(text), file + ",(1, 2, 3)");
  MemFree(text);
}

// ---- Pop-up menu --------------------------------------------------------------------------

TEST_F(ImageInputTest, TheMenuOffersLoadingAndRemovingAndRemovingEmptiesTheInput) {
  ImageInput* input = Make("keyed", "keyed.png", true);
  auto texts = [&]() {
    std::vector<std::string> shown;
    EXPECT_EQ(input->GetInstanceMenu(window_), input);
    std::vector<MenuItem*> items;
    if (context_.popupMenu) CollectItems(context_.popupMenu, items);
    for (MenuItem* item : items) shown.push_back(std::string(item->Name()) + "=" + item->GetText());
    return shown;
  };
  EXPECT_EQ(texts(), (std::vector<std::string>{"MenuLoadImg=Load Image...", "MenuRemImg=Remove Image"}));
  input->no_remove = 1;
  EXPECT_EQ(texts(), std::vector<std::string>{"MenuLoadImg=Load Image..."});
  input->no_remove = 0;
  texts();
  std::vector<MenuItem*> items;
  if (context_.popupMenu) CollectItems(context_.popupMenu, items);
  ASSERT_EQ(items.size(), 2u);
  input->ActionNotify(items[1], kMenuChosen, nullptr);
  EXPECT_EQ(input->picture, nullptr);
  EXPECT_EQ(input->path, nullptr);
  EXPECT_EQ(input->trans_color, 0u);
  EXPECT_EQ(frame_->changes, 1) << "the parent hears of the removal";
}

// ---- Data given directly ------------------------------------------------------------------

TEST_F(ImageInputTest, ANamedSharedPictureBecomesThePictureAndItsNameThePath) {
  ImageInput* source = Make("source", "keyed.png", false);
  ASSERT_NE(source->picture, nullptr);
  DataShared* entry = source->picture->pixmap;
  ASSERT_NE(entry, nullptr);
  ImageInput* input = Make("given", "", false);
  EXPECT_EQ(input->picture, nullptr);
  input->SetImageInputData(nullptr, entry);
  ASSERT_NE(input->picture, nullptr);
  EXPECT_EQ(input->picture->pixmap, entry);
  ASSERT_NE(input->path, nullptr);
  EXPECT_STREQ(input->path, entry->Name());
  // Given again, the entry stays; given nothing, the picture goes.
  input->SetImageInputData(nullptr, entry);
  EXPECT_EQ(input->picture->pixmap, entry);
  input->SetImageInputData(nullptr, nullptr);
  EXPECT_EQ(input->picture, nullptr);
  EXPECT_EQ(input->path, nullptr);
  EXPECT_NE(source->PictureData(), nullptr) << "the other user keeps the picture";
}

}  // namespace
