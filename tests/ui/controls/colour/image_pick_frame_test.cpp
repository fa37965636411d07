// The image picker: its picture drawn scaled to fit and centred, and a
// press or a drag taking the colour of the screen pixel under the pointer,
// reported to its connections.
#include "engine/ui/controls/colour/image_pick_frame.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/app/app_context.h"
#include "engine/geometry/geo_scalar.h"
#include "engine/os/display.h"
#include "engine/platform/draw/drawing_module.h"
#include "engine/platform/image/image_create.h"
#include "engine/platform/platform_context.h"
#include "engine/platform/win_constants.h"
#include "engine/script/types/obj_type.h"
#include "engine/ui/ui_module.h"
#include "tests/platform/stub_event.h"
#include "tests/ui/controls/paint/paint_test_support.h"

namespace {

using testing_support::StubEvent;

// Drives an image picker with pointer events and reads back the colour it took, then draws it and
// samples pixels. A listener frame is both the picker's parent and the target of its connection,
// and collects the notification codes in the order they arrive. The colour comes from the global
// display at the pointer's place, so the first test swaps in a headless one and has to put the old
// one back.
constexpr EngineModule kImagePickModules[] = {kDrawingModule, kUiModule};

// Writes to a vector owned by the fixture, which must outlive it; TearDown frees the listener
// before the fixture's members are destroyed.
class PickListener : public Frame {
 public:
  PickListener(unsigned long classId, std::vector<unsigned short>& codes)
      : Frame(classId, "listener", nullptr), codes_(codes) {}
  int ActionNotify(NamedObject*, unsigned short code, void*) override {
    codes_.push_back(code);
    return 0;
  }

 private:
  std::vector<unsigned short>& codes_;
};

class ImagePickFrameTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterModules(kImagePickModules); }
  void SetUp() override {
    listener_ = new PickListener(context_.GetObjectClass("Frame")->ClassID(), codes_);
    listener_->Initialize();
    // A child of the listener, so freeing the listener in TearDown is meant to take the picker
    // with it.
    picker_ = new ImagePickFrame("picker", listener_);
    picker_->width = kGeoPixelZero + 100;
    picker_->height = kGeoPixelZero + 50;
    picker_->Initialize();
    picker_->AddConnect(listener_, 1);
  }
  void TearDown() override { TreeNode::Free(listener_); }

  AppContext context_;
  std::vector<unsigned short> codes_;
  PickListener* listener_ = nullptr;
  ImagePickFrame* picker_ = nullptr;
};

TEST_F(ImagePickFrameTest, APressOrADragTakesTheScreenPixelUnderThePointer) {
  std::unique_ptr<os::Display> display = os::Display::OpenHeadless();
  // Kept for the last line of the test, as the headless display is destroyed on return. The checks
  // up to there are all EXPECTs: an ASSERT that failed would return early and leave the global
  // pointer dangling.
  os::Display* const before = g_platformContext->display;
  g_platformContext->display = display.get();
  auto orange = os::Surface::Create(4, 4);
  orange->Fill(os::Color32::FromRGB(250, 140, 20));
  // Covers screen pixels 100 to 103 both ways, so the pointer at 101,101 is over orange and
  // 300,300, used for the drag, is not.
  display->PutOnScreen(os::IPoint{100, 100}, *orange, nullptr);
  display->WarpPointer(os::IPoint{101, 101});

  // The event carries no position; the spot is set by WarpPointer, which must be called first.
  StubEvent press(kEventButtonPress);
  picker_->WhenEvent(nullptr, kEventButtonPress, &press);
  // 250, 140 and 20 are FA, 8C and 14 in hex, with red in the lowest byte.
  EXPECT_EQ(picker_->picked_color, 0x00148CFAu) << "0x00BBGGRR";
  EXPECT_EQ(picker_->PickedRGBA(), (RGBA{250, 140, 20, 255}));
  display->WarpPointer(os::IPoint{300, 300});
  StubEvent drag(kEventDrag);
  picker_->WhenEvent(nullptr, kEventDrag, &drag);
  EXPECT_NE(picker_->picked_color, 0x00148CFAu) << "the drag took the pixel it is over now";
  StubEvent move(kEventPointerMove);
  picker_->WhenEvent(nullptr, kEventPointerMove, &move);
  // 3 comes from the press and 24 from the drag; the move adds no third code.
  EXPECT_EQ(codes_, (std::vector<unsigned short>{3, 24})) << "a move with no button held picks nothing";
  g_platformContext->display = before;
}

TEST_F(ImagePickFrameTest, ThePictureIsScaledToFitAndCentred) {
  PaintSurface surface(120, 60);
  surface.Fill(kGreen);
  ImagePtr blue(CreateImage(nullptr, 10, 10, false, RGBA{0, 0, 255, 255}, false));
  ASSERT_NE(blue, nullptr);
  // A raw pointer to an image that the local ImagePtr owns. It is set back to null below, before
  // the image is destroyed at the end of the test and the picker in TearDown.
  picker_->image = blue.get();
  XY at{0, 0};
  WH size = picker_->SizeBeforeTransform();
  picker_->DrawSelf(at, size);
  // 100 x 50 takes a square picture 50 pixels a side, 25 pixels in.
  const os::Color32 inside = surface.At(50, 25);
  // The scale is the smaller of 100 / 10 and 50 / 10, so 5. The picture is 50 pixels a side and
  // starts at x = (100 - 50) / 2 = 25.
  EXPECT_EQ(inside.b, 255);
  EXPECT_EQ(inside.r, 0);
  EXPECT_NE(surface.At(10, 25), inside) << "left of the centred picture";
  EXPECT_NE(surface.At(90, 25), inside) << "right of it";
  // Near two opposite corners of the square, so a picture drawn at its own 10 pixels would miss
  // both.
  EXPECT_EQ(surface.At(30, 5).b, 255);
  EXPECT_EQ(surface.At(70, 45).b, 255);
  picker_->image = nullptr;
  // Wipes the blue of the first draw, which would otherwise still be there to fail the last check.
  surface.Fill(kGreen);
  picker_->DrawSelf(at, size);
  EXPECT_NE(surface.At(50, 25).b, 255) << "no picture, no blue";
}

}  // namespace
