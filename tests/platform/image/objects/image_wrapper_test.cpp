// Image wrappers as scripts make them: freezing children into one picture
// and hiding them, listing a drawable frozen twice twice, melting one entry
// or all, the background made transparent only when every capture is (then
// every pixel of its colour, the drawables' own too), what a drawable draws
// beyond its box kept in the picture, and the transform setters.
#include "engine/platform/image/objects/image_wrapper.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/geometry/screen_metrics.h"
#include "engine/os/headless_display.h"
#include "engine/pixels/image_struct.h"
#include "engine/platform/draw/color.h"
#include "engine/platform/draw/draw_device_interface.h"
#include "engine/platform/draw/win_draw_gc.h"
#include "engine/platform/image/image_create.h"
#include "engine/platform/image/objects/image_object_class.h"
#include "engine/platform/image/objects/image_wrapper_class.h"
#include "engine/platform/platform_context.h"
#include "engine/platform/win_os_object.h"
#include "engine/script/objects/data_pool.h"
#include "engine/script/script_context.h"
#include "tests/platform/drawable_script_fixture.h"
#include "tests/platform/image/files/image_files_fixture.h"

namespace {

using image_files_testing::TestServices;
using testing_support::DrawableScriptHost;

// A 10 x 10 drawable whose outline reaches 3 units beyond its box, as a
// wide pen does; sizable, its picture is not cut at its box.
class OverhangingBox : public NamedDrawingObject {
 public:
  OverhangingBox(unsigned long classId, const char* name, NamedObject* parent)
      : NamedDrawingObject(classId, name, parent) {
    modeFlags |= kModeSizable;
  }
  WH MySize() override { return WH{10, 10}; }
  // The fill starts 3 units left of and above the position and is 16 units wide and high, so it
  // overhangs the 10 x 10 box by 3 on each side. Placed at (10, 5) it covers x 7 to 22 and y 2 to
  // 17, while the box itself covers x 10 to 19 and y 5 to 14.
  void DrawSelf(XY& pos, WH&) override {
    if (DrawDeviceInterface* device = CurrentDrawGC().GetDrawDevice())
      device->FillRect(pos.x - 3, pos.y - 3, 16, 16, AllocColor(0, 255, 0));
  }
  using NamedDrawingObject::DrawSelf;
};

// The wrappers draw their drawables into off-screen devices of a headless
// main window's graphics context, one unit a pixel.
class ImageWrappers : public ::testing::Test {
 protected:
  // The order matters: the one-pixel unit, the current graphics context and the display are in
  // place before the window is realised, and the image types and classes are defined before a test
  // compiles a script that names them. The two shared pictures go into the pool under the names
  // that Wrapper() puts in its script.
  ImageWrappers() : saved_(GetScreenMetrics()) {
    ScreenMetrics unit = saved_;
    unit.pixelSize = 1;
    SetScreenMetrics(unit);
    gc_.logicalPitchX = gc_.logicalPitchY = 1;
    SetCurrentDrawGC(&gc_);
    g_platformContext->display = &display_;
    window_ = new WinOSObject("main");
    window_->PositionConfigure(0, 0, 1);
    window_->width = 100;
    window_->height = 60;
    window_->RealizeWindow();
    g_platformContext->mainWindow = window_;
    DefineImageTypes();
    InitializeImageObjectClasses();
    InitializeImageWrapperClasses();
    CreateSharedImage(*services.pool, "red.png", nullptr, 10, 10, true, RGBA{255, 0, 0, 255});
    CreateSharedImage(*services.pool, "green.png", nullptr, 10, 10, true, RGBA{0, 255, 0, 255});
  }
  // Undoes the set-up from the scripts outwards. The objects go first, while the main window, the
  // display, the graphics context and the picture pool they may use still exist; the saved metrics
  // come back last, so the next test starts from the same global state.
  ~ImageWrappers() override {
    host.Root()->FreeChildren();
    g_platformContext->mainWindow = nullptr;
    TreeNode::Free(window_);
    g_platformContext->display = nullptr;
    gc_.DeleteBackBuffer();
    SetCurrentDrawGC(nullptr);
    SetScreenMetrics(saved_);
  }

  // Compiles a 40 x 20 wrapper with three 10 x 10 children and answers it, or null when the script
  // does not compile. Red covers x 0 to 9 and y 0 to 9, green x 20 to 29 and y 5 to 14, and far is
  // both hidden and outside the wrapper. The attributes are pasted in front of the children, so
  // each of them must end with its own semicolon.
  ImageWrapper* Wrapper(const std::string& attributes) {
    const std::string body = "object wrap: ImageWrapper { x = 0; y = 0; width = 40; height = 20; " + attributes +
                             " object red: Image { x = 0; y = 0; pixmap = \"red.png\"; };"
                             " object green: Image { x = 20; y = 5; pixmap = \"green.png\"; };"
                             " object far: Image { x = 100; y = 100; pixmap = \"red.png\"; draw_style = Hidden; }; }";
    if (host.Compile(body) != 0) return nullptr;
    return dynamic_cast<ImageWrapper*>(NamedObjectOf(host.Root()->MyChild("wrap")));
  }
  NamedDrawingObject* Child(ImageWrapper* wrapper, const char* name) {
    return DrawableOf(NamedObjectOf(wrapper->MyChild(name)));
  }
  // Reads one pixel with y counted from the top, although the buffer holds its bottom row first.
  // In a 40 x 20 picture, (5, 5) is row 20 - 1 - 5 = 14 and so index 14 * 40 + 5 = 565. Without a
  // picture the answer is (1, 2, 3, 4), which equals no colour expected here and has a non-zero
  // alpha, so such a check fails instead of passing by chance. The coordinates are not checked
  // against the picture's size.
  static RGBA Pixel(ImageWrapper* wrapper, int x, int y) {
    ImageStruct* picture = wrapper->Picture();
    int rowBytes = 0;
    const RGBA* pixels = picture ? picture->GetRGBABuffer(rowBytes, true) : nullptr;
    if (!pixels) return RGBA{1, 2, 3, 4};
    return pixels[size_t(picture->Height() - 1 - y) * size_t(picture->Width()) + size_t(x)];
  }
  static bool Hidden(NamedDrawingObject* object) { return object->draw_style & kDrawStyleHidden; }

  // Members are built in this order and destroyed in reverse, so the script host is there before
  // the services and outlives them.
  DrawableScriptHost host;
  TestServices services;
  ScreenMetrics saved_;
  os::HeadlessDisplay display_;
  WinDrawGC gc_;
  WinOSObject* window_ = nullptr;
};

TEST_F(ImageWrappers, FreezeAllDrawsTheVisibleChildrenIntoOnePictureAndHidesThem) {
  ImageWrapper* wrapper = Wrapper("bkg_color = (0, 0, 255);");
  ASSERT_TRUE(wrapper);
  wrapper->FreezeAll();
  ASSERT_TRUE(wrapper->Picture());
  EXPECT_EQ(wrapper->Picture()->Width(), 40);
  EXPECT_EQ(wrapper->Frozen().size(), 2u) << "the hidden child is skipped";
  EXPECT_TRUE(Hidden(Child(wrapper, "red")));
  EXPECT_TRUE(Hidden(Child(wrapper, "green")));
  EXPECT_EQ(Pixel(wrapper, 5, 5), (RGBA{255, 0, 0, 255}));
  EXPECT_EQ(Pixel(wrapper, 25, 10), (RGBA{0, 255, 0, 255}));
  // The point (35, 1) lies outside both red and green, so it shows the bare background.
  EXPECT_EQ(Pixel(wrapper, 35, 1).alpha, 0) << "transparent captures clear the background";
  // By now red and green are hidden just as far is, so no visible child is left to capture.
  wrapper->FreezeAll();
  EXPECT_EQ(wrapper->Frozen().size(), 2u) << "a second FreezeAll adds nothing";
}

TEST_F(ImageWrappers, AnOpaqueWrapperKeepsItsBackground) {
  ImageWrapper* wrapper = Wrapper("bkg_color = (0, 0, 255); style = Opaque;");
  ASSERT_TRUE(wrapper);
  wrapper->FreezeAll();
  EXPECT_EQ(Pixel(wrapper, 35, 1), (RGBA{0, 0, 255, 255}));
  EXPECT_EQ(Pixel(wrapper, 5, 5), (RGBA{255, 0, 0, 255}));
}

TEST_F(ImageWrappers, WhatADrawableDrawsBeyondItsBoxStaysInThePicture) {
  ImageWrapper* wrapper = Wrapper("bkg_color = (0, 0, 255); style = Opaque;");
  ASSERT_TRUE(wrapper);
  // The pen becomes a child of the wrapper, so it is freed with the tree when the fixture frees
  // the root's children.
  auto* pen = new OverhangingBox(g_scriptContext->GetObjectClass("Drawable")->ClassID(), "pen", wrapper);
  pen->PositionConfigure(10, 5, 1);
  wrapper->FreezeObject(pen);
  ASSERT_TRUE(wrapper->Picture());
  EXPECT_EQ(Pixel(wrapper, 12, 7), (RGBA{0, 255, 0, 255}));
  // The point (8, 3) lies outside the pen's box but inside its fill, while (6, 1) below lies
  // outside both and must still show the background.
  EXPECT_EQ(Pixel(wrapper, 8, 3), (RGBA{0, 255, 0, 255})) << "the outline over the box's corner";
  EXPECT_EQ(Pixel(wrapper, 6, 1), (RGBA{0, 0, 255, 255}));
}

TEST_F(ImageWrappers, AClearBackgroundClearsEveryPixelOfItsColour) {
  // The background is red: red's own pixels share its colour and go clear
  // with it, green's stay.
  ImageWrapper* wrapper = Wrapper("bkg_color = (255, 0, 0);");
  ASSERT_TRUE(wrapper);
  wrapper->FreezeAll();
  ASSERT_TRUE(wrapper->Picture());
  EXPECT_EQ(Pixel(wrapper, 5, 5).alpha, 0) << "a drawn pixel of the background colour";
  EXPECT_EQ(Pixel(wrapper, 35, 1).alpha, 0);
  EXPECT_EQ(Pixel(wrapper, 25, 10), (RGBA{0, 255, 0, 255}));
}

TEST_F(ImageWrappers, AnObjectFrozenTwiceIsListedTwiceAndMeltedOnceAtATime) {
  ImageWrapper* wrapper = Wrapper("");
  ASSERT_TRUE(wrapper);
  NamedDrawingObject* red = Child(wrapper, "red");
  NamedDrawingObject* far = Child(wrapper, "far");
  wrapper->FreezeObject(red);
  wrapper->FreezeObject(red);
  // Naming a drawable freezes it even when it is already hidden, whereas FreezeAll passes over
  // hidden children.
  wrapper->FreezeObject(far);
  EXPECT_EQ(wrapper->Frozen().size(), 3u) << "outside the picture, still listed";
  // Only one of red's two entries goes, which leaves red and far.
  wrapper->MeltObject(red);
  EXPECT_EQ(wrapper->Frozen().size(), 2u);
  wrapper->MeltObject(Child(wrapper, "green"));
  EXPECT_EQ(wrapper->Frozen().size(), 2u) << "melting an unlisted drawable does nothing";
  wrapper->MeltAll();
  EXPECT_TRUE(wrapper->Frozen().empty());
  EXPECT_EQ(wrapper->Picture(), nullptr);
  // One MeltAll shows red again, although it had been frozen twice.
  EXPECT_FALSE(Hidden(red));
  EXPECT_TRUE(wrapper->IsTransparent());
}

TEST_F(ImageWrappers, MeltingTheLastEntryDropsThePicture) {
  ImageWrapper* wrapper = Wrapper("");
  ASSERT_TRUE(wrapper);
  NamedDrawingObject* green = Child(wrapper, "green");
  wrapper->FreezeObject(green);
  ASSERT_TRUE(wrapper->Picture());
  wrapper->MeltObject(green);
  EXPECT_EQ(wrapper->Picture(), nullptr);
  EXPECT_FALSE(Hidden(green));
}

TEST_F(ImageWrappers, AFrozenDrawableThatIsDeletedLeavesTheList) {
  ImageWrapper* wrapper = Wrapper("");
  ASSERT_TRUE(wrapper);
  NamedDrawingObject* red = Child(wrapper, "red");
  wrapper->FreezeObject(red);
  wrapper->FreezeObject(Child(wrapper, "green"));
  ASSERT_EQ(wrapper->Frozen().size(), 2u);
  // The drawable is unlinked and then freed without being melted. The wrapper must drop its entry
  // by itself, or MeltAll below would reach a freed object.
  red->RemoveForDelete();
  TreeNode::Free(red);
  ASSERT_EQ(wrapper->Frozen().size(), 1u);
  wrapper->MeltAll();
  EXPECT_TRUE(wrapper->Frozen().empty());
}

TEST_F(ImageWrappers, AnglesAreNormalisedAndSizeConfigureScales) {
  ImageWrapper* wrapper = Wrapper("");
  ASSERT_TRUE(wrapper);
  // Angles are brought into one turn from 0 to 2 pi: -1.5707963 becomes about 4.7123889, and 7.0
  // becomes about 0.7168148.
  wrapper->SetAngle(-1.5707963);
  EXPECT_NEAR(wrapper->angle, 6.2831852 - 1.5707963, 1e-6);
  wrapper->SetAngle(7.0);
  EXPECT_NEAR(wrapper->angle, 7.0 - 6.2831852, 1e-6);
  // The answer tells whether the size asked for differs from the current one. With a last argument
  // of 0 it is only a question, so the scale stays at 1.
  EXPECT_TRUE(wrapper->SizeConfigure(80, 80, 0)) << "without apply nothing changes";
  EXPECT_EQ(wrapper->scale, (XY{1, 1}));
  EXPECT_FALSE(wrapper->SizeConfigure(40, 20, 1)) << "the current size";
  // The scale is the size asked for divided by the wrapper's own: 80 / 40 = 2 across and 20 / 20 =
  // 1 down.
  EXPECT_TRUE(wrapper->SizeConfigure(80, 20, 1));
  EXPECT_EQ(wrapper->scale, (XY{2, 1}));
  EXPECT_EQ(wrapper->width, 40.0f) << "the wrapper keeps its size";
}

}  // namespace
