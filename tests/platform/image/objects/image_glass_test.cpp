// Glass images as scripts make them: the window cut from the parent, the
// window's parts outside the source, dragging the window over the source
// inside its edges, and a modifier run over the window.
#include "engine/platform/image/objects/image_glass.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/geometry/screen_metrics.h"
#include "engine/pixels/image_struct.h"
#include "engine/platform/draw/draw_gc.h"
#include "engine/platform/draw/win_draw_device.h"
#include "engine/platform/image/image_create.h"
#include "engine/platform/image/modifiers/image_modifier_classes.h"
#include "engine/platform/image/objects/image_object_class.h"
#include "engine/platform/image/objects/image_wrapper_class.h"
#include "engine/script/objects/data_pool.h"
#include "tests/platform/draw/draw_test_support.h"
#include "tests/platform/drawable_script_fixture.h"
#include "tests/platform/image/files/image_files_fixture.h"

namespace {

using image_files_testing::TestServices;
using testing_support::DrawableScriptHost;

// Pixel (x, y from the top) of the parent's picture: red x / 2, green y.
RGBA ParentPixel(int x, int y) { return RGBA{uint8_t(x / 2), uint8_t(y), 7, 255}; }

// Screen pixel size and logical pitch are both set to 1, so that script units, window pixels and
// source pixels agree and the expected coordinates can be added up by hand. Both settings are
// shared beyond the fixture, so they are saved at the start and put back at the end.
class GlassImages : public ::testing::Test {
 protected:
  GlassImages() : saved_(GetScreenMetrics()) {
    // The whole set of metrics is copied and only the pixel size is changed, so the rest keeps its
    // values.
    ScreenMetrics unit = saved_;
    unit.pixelSize = 1;
    SetScreenMetrics(unit);
    // The pitch has to be read before the next line overwrites it; the destructor restores it from
    // here.
    savedPitch_ = XY{CurrentDrawGC().logicalPitchX, CurrentDrawGC().logicalPitchY};
    CurrentDrawGC().logicalPitchX = CurrentDrawGC().logicalPitchY = 1;
    DefineImageTypes();
    InitializeImageObjectClasses();
    // The modifier base class is registered before the modifier classes built on it.
    InitializeImageModifierBaseClass();
    InitializeImageModifierClasses();
    InitializeImageWrapperClasses();
  }
  ~GlassImages() override {
    // The tree is emptied first, while the pitch of 1 still holds and the picture pool still
    // exists.
    host.Root()->FreeChildren();
    CurrentDrawGC().logicalPitchX = savedPitch_.x;
    CurrentDrawGC().logicalPitchY = savedPitch_.y;
    SetScreenMetrics(saved_);
  }

  // A 400 x 300 picture under the name the scripts give.
  void SharePicture(const char* name) {
    constexpr int kWidth = 400;
    constexpr int kHeight = 300;
    PixelBlock pixels = NewPixelBlock(size_t(kWidth) * kHeight * 4);
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        // Red is x / 2 so that column 399 fits a byte as 199, which makes columns 50 and 51 look
        // alike. Green wraps past row 255, so row 299 gives 43.
        const RGBA colour = ParentPixel(x, y);
        // Rows are stored bottom first: y = 0 at the top goes to row 299 of the buffer, and y =
        // 299 to its start. Shown reverses the order in the same way.
        std::memcpy(pixels.get() + (size_t(kHeight - 1 - y) * kWidth + size_t(x)) * 4, &colour, 4);
      }
    // The picture is kept in the pool by name, and a script finds it there through `pixmap =
    // "parent.png"`. It therefore has to be shared before the script is compiled.
    CreateSharedImage(*services.pool, name, std::move(pixels), kWidth, kHeight, true, RGBA{0, 0, 0, 0});
  }
  // A w x h picture, its left half `left` and its right half `right`.
  void ShareHalves(const char* name, int w, int h, RGBA left, RGBA right, bool alpha) {
    PixelBlock pixels = NewPixelBlock(size_t(w) * size_t(h) * 4);
    // The remainder i % w is the column, so every row is the same and the bottom-first order makes
    // no difference here.
    for (int i = 0; i < w * h; ++i) std::memcpy(pixels.get() + size_t(i) * 4, i % w < w / 2 ? &left : &right, 4);
    CreateSharedImage(*services.pool, name, std::move(pixels), w, h, alpha, RGBA{0, 0, 0, 0});
  }
  // Compiles the glass as a child of an image, which is its source unless the attributes name
  // another. Only the default picture is shared here; a caller that passes another name must have
  // shared that picture already. Null means that the script failed or that an object is missing.
  ImageGlass* Glass(const std::string& attributes, const char* parentPicture = "parent.png") {
    if (std::string(parentPicture) == "parent.png") SharePicture("parent.png");
    const std::string body = std::string("object pic: Image { x = 0; y = 0; pixmap = \"") + parentPicture +
                             "\"; object glass: ImageGlass { " + attributes + " }; }";
    if (host.Compile(body) != 0) return nullptr;
    NamedObject* pic = NamedObjectOf(host.Root()->MyChild("pic"));
    return pic ? dynamic_cast<ImageGlass*>(NamedObjectOf(pic->MyChild("glass"))) : nullptr;
  }
  // The glass picture's pixel (x, y from the top).
  static RGBA Shown(ImageGlass* glass, int x, int y) {
    ImageStruct* picture = glass->GetPixmapImageStruct();
    int rowBytes = 0;
    const RGBA* pixels = picture ? picture->GetRGBABuffer(rowBytes, true) : nullptr;
    // This odd colour stands for "no picture". Its blue of 3 can't match ParentPixel, whose blue
    // is 7, so such a comparison fails visibly. The coordinates themselves are not checked and
    // must lie inside the picture.
    if (!pixels) return RGBA{1, 2, 3, 4};
    return pixels[size_t(picture->Height() - 1 - y) * size_t(picture->Width()) + size_t(x)];
  }

  DrawableScriptHost host;
  TestServices services;
  ScreenMetrics saved_;
  XY savedPitch_{};
};

TEST_F(GlassImages, AGlassWithoutSourceShowsItsRegionOfTheParent) {
  ImageGlass* glass = Glass("x = 0; y = 0; startx = 50; starty = 40; gwidth = 100; gheight = 80;");
  ASSERT_TRUE(glass);
  EXPECT_NE(glass->source, nullptr) << "the parent is the source";
  EXPECT_EQ(glass->glassWidth, 400.0f) << "the parent's size is the window's";
  // The script's gwidth gave way to the parent's width. The window is therefore set after
  // compiling, and the glass is told by the address of the changed field.
  glass->glassWidth = 100;
  glass->glassHeight = 80;
  glass->WhenAttributeChanged(&glass->glassWidth);
  ImageStruct* picture = glass->GetPixmapImageStruct();
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->Width(), 100);
  EXPECT_EQ(picture->Height(), 80);
  // Window pixel (0, 0) is source pixel (50, 40), and the last one, (99, 79), is (50 + 99, 40 +
  // 79) = (149, 119).
  EXPECT_EQ(Shown(glass, 0, 0), ParentPixel(50, 40));
  EXPECT_EQ(Shown(glass, 99, 79), ParentPixel(149, 119));
  EXPECT_EQ(glass->RawSize(), (WH{100, 80}));
}

TEST_F(GlassImages, TheWindowOutsideTheSourceIsClearBlack) {
  ImageGlass* glass = Glass("x = 0; y = 0;");
  ASSERT_TRUE(glass);
  // A 100 x 40 window at (350, 280) reaches past a 400 x 300 source: 50 columns and 20 rows remain
  // inside. Pixel (49, 19) is thus the source's last, (399, 299), while column 50 and row 20 are
  // the first ones outside.
  glass->startX = 350;
  glass->startY = 280;
  glass->glassWidth = 100;
  glass->glassHeight = 40;
  // Four fields were written, but one notification is enough for the new picture to follow them
  // all.
  glass->WhenAttributeChanged(&glass->startX);
  EXPECT_EQ(Shown(glass, 49, 19), ParentPixel(399, 299));
  EXPECT_EQ(Shown(glass, 50, 19), (RGBA{0, 0, 0, 0})) << "right of the source";
  EXPECT_EQ(Shown(glass, 10, 20), (RGBA{0, 0, 0, 0})) << "below the source";
}

TEST_F(GlassImages, DraggingMovesTheWindowAndStopsItAtTheSourcesEdge) {
  ImageGlass* glass = Glass("x = 0; y = 0;");
  ASSERT_TRUE(glass);
  glass->glassWidth = 100;
  glass->glassHeight = 80;
  glass->width = 100;
  glass->height = 80;
  glass->WhenAttributeChanged(&glass->glassWidth);
  // The arguments are the glass's new position, and the window moves by the difference from the
  // old one: from x = 0 to 30 moves the origin from 0 to 30.
  EXPECT_TRUE(glass->PositionConfigure(30, 20, 1));
  EXPECT_NEAR(glass->GlassOrigin().x, 30, 0.001);
  EXPECT_EQ(Shown(glass, 0, 0), ParentPixel(30, 20));
  // A move to 500 would put the origin at 500, but enclose holds it at 400 - 100 = 300. The call
  // still returns true.
  EXPECT_TRUE(glass->PositionConfigure(500, 20, 1));
  EXPECT_NEAR(glass->GlassOrigin().x, 300, 0.001) << "source width - window width";
  EXPECT_EQ(glass->x, 30.0f) << "the glass keeps its x";
  glass->enclose = 0;
  // The glass stayed at x = 30, so this move counts as 40 - 30 = 10, and the origin goes from 300
  // to 310, beyond the edge that held it before.
  EXPECT_TRUE(glass->PositionConfigure(40, 20, 1));
  EXPECT_NEAR(glass->GlassOrigin().x, 310, 0.001) << "free without enclose";
  glass->glassDrag = 0;
  glass->PositionConfigure(60, 20, 1);
  EXPECT_NEAR(glass->GlassOrigin().x, 310, 0.001) << "without glass_drag only the glass moves";
  EXPECT_EQ(glass->x, 60.0f);
}

TEST_F(GlassImages, APictureFrameWithoutMaskShowsTheWindowUnshaped) {
  ImageGlass* glass = Glass("x = 0; y = 0; mask_mode = PictureFrame; startx = 5; starty = 6;");
  ASSERT_TRUE(glass);
  glass->glassWidth = 10;
  glass->glassHeight = 10;
  glass->WhenAttributeChanged(&glass->glassWidth);
  EXPECT_EQ(Shown(glass, 0, 0), ParentPixel(5, 6));
  EXPECT_EQ(Shown(glass, 9, 9), ParentPixel(14, 15));
  // The same move that shifted the window by 30 in the dragging test leaves the origin at startx =
  // 5 here.
  EXPECT_TRUE(glass->PositionConfigure(30, 20, 1));
  EXPECT_NEAR(glass->GlassOrigin().x, 5, 0.001) << "a picture frame moves the glass only";
}

TEST_F(GlassImages, ADeletedSourceLeavesTheGlassEmpty) {
  SharePicture("other.png");
  // The two objects are siblings, so deleting the source does not take the glass with it, as
  // deleting a parent would.
  ASSERT_EQ(host.Compile("object other: Image { x = 0; y = 0; pixmap = \"other.png\"; } "
                         "object lens: ImageGlass { x = 0; y = 0; source = other; gwidth = 10; gheight = 10; }"),
            0);
  auto* glass = dynamic_cast<ImageGlass*>(NamedObjectOf(host.Root()->MyChild("lens")));
  ASSERT_TRUE(glass);
  // A picture must exist first; otherwise the null at the end would not show that the deletion
  // removed it.
  ASSERT_TRUE(glass->GetPixmapImageStruct());
  NamedObject* other = NamedObjectOf(host.Root()->MyChild("other"));
  // The object is taken out of the tree before it is freed. Its going clears the glass's source
  // pointer, which would otherwise dangle, and `other` must not be used after this.
  other->RemoveForDelete();
  TreeNode::Free(other);
  EXPECT_EQ(glass->source, nullptr);
  EXPECT_EQ(glass->GetPixmapImageStruct(), nullptr) << "no source and no pixmap show nothing";
}

TEST_F(GlassImages, TheModifierRewritesTheWindow) {
  ImageGlass* glass =
      Glass("x = 0; y = 0; startx = 10; starty = 10; object bright: ImageBrightContrast { bright = 100; };");
  ASSERT_TRUE(glass);
  glass->glassWidth = 20;
  glass->glassHeight = 20;
  // The modifier is compiled as a child of the glass; the test then points the modifier field at
  // it and reports the change, so that the window is made again.
  glass->modifier = NamedObjectOf(glass->MyChild("bright"));
  ASSERT_TRUE(glass->modifier);
  glass->WhenAttributeChanged(&glass->modifier);
  const RGBA seen = Shown(glass, 0, 0);
  // The source pixel is (5, 10, 7), far below 255, so a brightening has room to show. Only the
  // difference is checked, not its amount.
  EXPECT_NE(seen, ParentPixel(10, 10)) << "the modifier ran over the window";
}

TEST_F(GlassImages, TheSoftEdgeFadesTheBorder) {
  ImageGlass* soft = Glass("x = 0; y = 0; softedge = 20.7;");
  ASSERT_TRUE(soft);
  // The window is the whole 400 x 300 parent, so (0, 0) is its corner and (200, 150) its middle.
  // The fade acts on alpha, and the middle keeps the source's colour.
  EXPECT_EQ(Shown(soft, 0, 0).alpha, 0) << "the corner lies outside the faded ellipse";
  EXPECT_EQ(Shown(soft, 200, 150).alpha, 255) << "the middle stays opaque";
  EXPECT_EQ(Shown(soft, 200, 150), ParentPixel(200, 150));
}

TEST_F(GlassImages, TheTextureShapesTheGlass) {
  // A grey texture, black on the left and white on the right, stretched
  // over the glass: its brightness becomes the glass's opacity.
  ShareHalves("texture.png", 2, 1, RGBA{0, 0, 0, 255}, RGBA{255, 255, 255, 255}, false);
  // The 2 x 1 texture is shared without alpha and stretched over 400 x 300, so (10, 10) falls on
  // black and (390, 290) on white. The alpha of 0 and 255 comes from brightness alone.
  ImageGlass* textured = Glass("x = 0; y = 0; texture = \"texture.png\";");
  ASSERT_TRUE(textured);
  EXPECT_EQ(Shown(textured, 10, 10).alpha, 0);
  EXPECT_EQ(Shown(textured, 390, 290).alpha, 255);
  EXPECT_EQ(Shown(textured, 390, 290), ParentPixel(390, 290)) << "the texture shapes, never tints";
}

// Drawn part by part, a glass never takes the object's intensities.
TEST_F(GlassImages, APartDrawnIsUntinted) {
  constexpr RGBA kRed{255, 0, 0, 255};
  constexpr RGBA kBlue{0, 0, 255, 255};
  ShareHalves("halves.png", 4, 2, kRed, kBlue, true);
  // With these intensities a tinted drawing would turn both the red and the blue half black, so
  // the pure colours below show that no tint was applied.
  ImageGlass* glass = Glass("x = 0; y = 0; red_intense = 0; blue_intense = 0;", "halves.png");
  ASSERT_TRUE(glass);
  ASSERT_TRUE(glass->GetPixmapImageStruct());
  ASSERT_EQ(glass->RawSize(), (WH{4, 2}));
  WinDrawDevice device;
  DeviceGC gc{&device};
  device.CreateDeviceBitmap(40, 16);
  device.DisableTransformMatrix();
  // The whole window stretched over 32 x 8 pixels at (4, 4).
  glass->DrawLocal(XY{Px(4), Px(4)}, WH{Px(32), Px(8)}, XY{0, 0}, WH{Px(4), Px(2)});
  auto pixel = [&](int x, int y) {
    const os::Color32 c = device.DeviceBitmap()->GetPixel(x, y);
    return RGBA{c.r, c.g, c.b, 255};
  };
  // Each source pixel covers 8 x 4 device pixels from (4, 4) on: column 4 shows source column 0,
  // and column 35 shows source column 3. Column 3 lies just left of the rectangle and keeps the
  // bitmap's white.
  EXPECT_EQ(pixel(4, 6), kRed) << "no intensity darkens the glass";
  EXPECT_EQ(pixel(35, 6), kBlue);
  EXPECT_EQ(pixel(3, 6), (RGBA{255, 255, 255, 255})) << "nothing beside the rectangle";
}

}  // namespace
