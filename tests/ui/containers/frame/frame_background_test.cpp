// A frame's background: its colour, a picture repeated from the content
// start or from the area's corner, a picture placed at an edge, and the
// picture a top-level window gives its top-level frame.
#include <gtest/gtest.h>

#include "engine/app/app_context.h"
#include "engine/platform/draw/drawing_module.h"
#include "engine/platform/drawing_composite.h"
#include "engine/platform/image/image_create.h"
#include "engine/platform/image/objects/image_object.h"
#include "engine/script/objects/data_pool.h"
#include "engine/script/types/obj_type.h"
#include "engine/ui/containers/frame/frame.h"
#include "engine/ui/ui_module.h"
#include "tests/ui/controls/paint/paint_test_support.h"

namespace {

constexpr EngineModule kBackgroundTestModules[] = {kDrawingModule, kUiModule};

constexpr RGBA kTileRed{255, 0, 0, 255};
constexpr RGBA kTileBlue{0, 0, 255, 255};

class FrameBackground : public testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterModules(kBackgroundTestModules); }
  void SetUp() override {
    frame_ = dynamic_cast<Frame*>(context_.GetObjectClass("Frame")->NewObject("holder", nullptr));
    frame_->Initialize();
    frame_->SizeConfigure(Px(40), Px(20), 1);
  }
  void TearDown() override {
    TreeNode::Free(frame_);
    TreeNode::Free(pool_);
  }
  // A 4 x 4 picture, its left column red and the rest blue, as the
  // frame's background.
  ImageObject* ShowTile() {
    auto* image = dynamic_cast<ImageObject*>(context_.GetObjectClass("Image")->NewObject("tile", frame_));
    PixelBlock pixels = NewPixelBlock(16 * sizeof(RGBA));
    auto* rgba = reinterpret_cast<RGBA*>(pixels.get());
    for (int i = 0; i < 16; ++i) rgba[i] = i % 4 == 0 ? kTileRed : kTileBlue;
    image->pixmap = CreateSharedImage(*pool_, nullptr, std::move(pixels), 4, 4, true, RGBA{});
    image->pixmap->Register(image);
    image->draw_style |= kDrawStyleHidden | kDrawStyleNonClient;
    frame_->background = image;
    image->AddRefObject(frame_);
    return image;
  }
  void Draw() {
    XY at{0, 0};
    WH size{Px(40), Px(20)};
    frame_->DrawSelf(at, size);
  }

  AppContext context_;
  DataPool* pool_ = new DataPool(nullptr, nullptr);
  Frame* frame_ = nullptr;
};

const os::Color32 kRed = os::Color32::FromRGB(255, 0, 0);
const os::Color32 kBlue = os::Color32::FromRGB(0, 0, 255);

TEST_F(FrameBackground, TheColourFillsTheWholeFrame) {
  PaintSurface s(40, 20);
  s.Fill(kGreen);
  frame_->bkg_color = AllocColor(10, 20, 30);
  Draw();
  EXPECT_EQ(s.At(0, 0), os::Color32::FromRGB(10, 20, 30));
  EXPECT_EQ(s.At(39, 19), os::Color32::FromRGB(10, 20, 30));
}

TEST_F(FrameBackground, TilesFollowTheContentStartUnlessFixed) {
  ShowTile();
  frame_->bkg_style = kBkgTile;
  const struct {
    float startX;
    unsigned long fix;
    int redColumn;
  } cases[] = {{0, 0, 0}, {1, 0, 3}, {2, 0, 2}, {1, kBkgFix, 0}};
  for (const auto& c : cases) {
    PaintSurface s(40, 20);
    s.Fill(kGreen);
    frame_->start_xy = XY{Px(c.startX), 0};
    frame_->bkg_style = kBkgTile | c.fix;
    Draw();
    for (int x = 0; x < 12; ++x)
      EXPECT_EQ(s.At(x, 5), x % 4 == c.redColumn ? kRed : kBlue) << "start " << c.startX << " at " << x;
    EXPECT_NE(s.At(38, 18), kGreen) << "the area is covered to its last run";
  }
}

TEST_F(FrameBackground, ARowOfTilesAlongTheTopLeavesTheRestToTheColour) {
  ShowTile();
  frame_->bkg_style = kBkgTile | kBkgTop | kBkgFix;
  frame_->bkg_color = AllocColor(10, 20, 30);
  PaintSurface s(40, 20);
  Draw();
  EXPECT_EQ(s.At(0, 0), kRed);
  EXPECT_EQ(s.At(5, 3), kBlue);
  EXPECT_EQ(s.At(5, 10), os::Color32::FromRGB(10, 20, 30));
}

TEST_F(FrameBackground, APlacedPictureSitsAtTheNamedEdgesOverTheColour) {
  ShowTile();
  frame_->bkg_style = kBkgRight | kBkgBottom;
  frame_->bkg_color = AllocColor(10, 20, 30);
  PaintSurface s(40, 20);
  Draw();
  EXPECT_EQ(s.At(36, 16), kRed);
  EXPECT_EQ(s.At(39, 19), kBlue);
  EXPECT_EQ(s.At(20, 10), os::Color32::FromRGB(10, 20, 30));
}

// A window whose top-level frames show its picture repeated.
// The borders that pick an interface style's picture (8 to 13) are drawn as
// a raised edge when the style has none: a frame without a colour of its
// own then lets what lies beneath show, as one with that edge does, and
// the children it erases are repainted from beneath.
TEST_F(FrameBackground, AStyleBorderWithoutItsPictureIsAsTransparentAsARaisedEdge) {
  frame_->border_style = kBorderExtrude;
  ASSERT_TRUE(frame_->IsTransparent());
  for (unsigned short style = 8; style <= 13; ++style) {
    frame_->border_style = style;
    EXPECT_TRUE(frame_->IsTransparent()) << style;
  }
  frame_->bkg_color = AllocColor(10, 20, 30);
  EXPECT_FALSE(frame_->IsTransparent());
}

class PictureWindow : public DrawingComposite {
 public:
  explicit PictureWindow(NamedDrawingObject* picture) : DrawingComposite(0, "window", nullptr), picture_(picture) {}
  NamedDrawingObject* GetWindowBkgImage(unsigned long* style) override {
    *style = kBkgTile | (*style & kBkgNoClient);
    return picture_;
  }

 private:
  NamedDrawingObject* picture_;
};

TEST_F(FrameBackground, ATopLevelFrameShowsItsWindowsPicture) {
  ImageObject* tile = ShowTile();
  frame_->background = nullptr;
  tile->SubRefObject(frame_);
  auto* window = new PictureWindow(tile);
  auto* top = dynamic_cast<Frame*>(context_.GetObjectClass("Frame")->NewObject("top", window));
  top->Initialize();
  top->SizeConfigure(Px(40), Px(20), 1);
  top->bkg_style = kBkgNoClient | kBkgFix;

  EXPECT_EQ(top->GetBackgroundImage(), nullptr) << "a frame without the TopLevel layout";
  top->layout |= kLayTopLevel;
  EXPECT_EQ(top->GetBackgroundImage(), tile);
  EXPECT_EQ(top->bkg_style, kBkgTile | kBkgNoClient) << "the window sets the background style";
  EXPECT_EQ(frame_->GetBackgroundImage(), nullptr) << "a top-level frame without a window";

  PaintSurface s(40, 20);
  s.Fill(kGreen);
  XY at{0, 0};
  WH size{Px(40), Px(20)};
  top->DrawSelf(at, size);
  for (int x = 0; x < 12; ++x) EXPECT_EQ(s.At(x, 5), x % 4 == 0 ? kRed : kBlue) << x;
  TreeNode::Free(window);
}

}  // namespace
