// Erasing on the headless display: the pixels of two overlapping filled
// drawables after the front one is erased and drawn again, redraws of a
// covered object, and the hand-over to a wrapper.
#include <gtest/gtest.h>

#include "engine/os/headless_display.h"
#include "engine/platform/draw/win_draw_gc.h"
#include "engine/platform/named_drawing_object.h"
#include "engine/platform/win_os_object.h"
#include "tests/platform/drawable_walk_fixture.h"

namespace {

using namespace testing_support;

const os::Color32 kWhite = os::Color32::FromRGB(255, 255, 255);
const os::Color32 kRed = os::Color32::FromRGB(255, 0, 0);
const os::Color32 kGreen = os::Color32::FromRGB(0, 255, 0);
const os::Color32 kBlue = os::Color32::FromRGB(0, 0, 255);


class EraseTest : public WindowedDrawableTest {
 protected:
  EraseTest() {
    OpenWhiteWindow(120, 90);
    back = Box("back", AllocColor(255, 0, 0))->At(10, 10, 40, 30);
    front = Box("front", AllocColor(0, 0, 255))->At(30, 20, 40, 30);
  }
  ~EraseTest() override {
    TreeNode::Free(composite);
    TreeNode::Free(window);
    gc.DeleteBackBuffer();
    SetCurrentDrawGC(nullptr);
  }
  FilledBox* Box(const char* name, uint32_t colour) {
    auto* box = new FilledBox(drawableClass->ClassID(), name, composite);
    box->colour = colour;
    box->log = &log;
    return box;
  }
  void PaintAll() {
    window->StartDraw();
    window->WinOSObject::DrawBackground();
    composite->RequestRedisplay(window, 0);
    window->FlushWindow(nullptr);
    window->EndDraw();
    log.clear();
  }
  // A pixel of the window.
  os::Color32 Pixel(int x, int y) {
    x += 50;
    y += 40;
    auto shot = display.CaptureScreen(os::IRect{x, y, x + 1, y + 1});
    return shot ? shot->GetPixel(0, 0) : os::Color32{};
  }

  FilledBox* back = nullptr;
  FilledBox* front = nullptr;
  std::vector<std::string> log;
};

TEST_F(EraseTest, FrontObjectErasedLeavesAHoleAndComesBackWhenDrawn) {
  PaintAll();
  ASSERT_EQ(Pixel(40, 30), kBlue);
  ASSERT_EQ(Pixel(15, 15), kRed);

  front->Erase(nullptr, false, nullptr, nullptr);
  EXPECT_EQ(log, std::vector<std::string>{"back"});
  EXPECT_EQ(front->draw_style & kDrawStyleHidden, 0ul);
  EXPECT_EQ(Pixel(40, 30), kRed);    // the back one shows through
  EXPECT_EQ(Pixel(60, 45), kWhite);  // the background where nothing is below
  EXPECT_EQ(Pixel(68, 48), kWhite);
  EXPECT_EQ(Pixel(15, 15), kRed);

  log.clear();
  front->UpdateSelf(true);
  EXPECT_EQ(log, std::vector<std::string>{"front"});
  EXPECT_EQ(Pixel(40, 30), kBlue);
  EXPECT_EQ(Pixel(68, 48), kBlue);
  EXPECT_EQ(Pixel(70, 50), kWhite);
  EXPECT_EQ(Pixel(15, 15), kRed);
}

TEST_F(EraseTest, CoveredObjectIsRedrawnOnlyWhereItShows) {
  PaintAll();
  back->colour = AllocColor(0, 255, 0);
  back->Erase(nullptr, true, nullptr, nullptr);
  EXPECT_EQ(log, std::vector<std::string>{"back"});
  EXPECT_EQ(Pixel(15, 15), kGreen);
  EXPECT_EQ(Pixel(40, 30), kBlue);
  EXPECT_EQ(Pixel(60, 45), kBlue);

  // Wholly under an opaque sibling it is not drawn at all.
  log.clear();
  front->At(0, 0, 100, 80);
  PaintAll();
  back->Erase(nullptr, true, nullptr, nullptr);
  EXPECT_TRUE(log.empty());
}

TEST_F(EraseTest, TopmostOpaqueObjectIsRedrawnInPlace) {
  PaintAll();
  front->colour = AllocColor(0, 255, 0);
  front->Erase(nullptr, true, nullptr, nullptr);
  EXPECT_EQ(log, std::vector<std::string>{"front"});
  EXPECT_EQ(Pixel(40, 30), kGreen);
  EXPECT_EQ(Pixel(15, 15), kRed);
}

// A wrapper that records the erases handed to it.
class RecordingWrapper : public FilledBox {
 public:
  using FilledBox::FilledBox;
  void Erase(XYWH*, bool keepSelf, const os::Region*, const os::Region*) override { erases.push_back(keepSelf); }
  std::vector<bool> erases;
};

TEST_F(EraseTest, ChildOfAWrapperIsErasedByTheWrapper) {
  auto* wrapper = new RecordingWrapper(drawableClass->ClassID(), "wrapper", composite, kTagPositionHolder);
  FilledBox* child = new FilledBox(drawableClass->ClassID(), "child", wrapper);
  child->At(0, 0, 10, 10);
  child->Erase(nullptr, false, nullptr, nullptr);
  EXPECT_EQ(wrapper->erases, std::vector<bool>{false});
}

// 500 boxes of 3 x 3 pixels, 4 pixels apart; one of them moves onto four
// others lower in the order. Only the damaged area is brought up to date:
// the four it lands on are redrawn beneath it and nothing else is drawn,
// and only the boxes near the old and the new place are asked.
TEST_F(EraseTest, MovingOneObjectAmong500RedrawsOnlyTheDamagedArea) {
  back->At(104, 84, 2, 2);
  front->At(110, 84, 2, 2);
  std::vector<FilledBox*> boxes;
  for (int i = 0; i < 500; ++i) {
    const std::string name = "b" + std::to_string(i);
    boxes.push_back(Box(name.c_str(), AllocColor(uint8_t(i % 200), 0, uint8_t(100 + i / 10)))
                        ->At(float(i % 25 * 4), float(i / 25 * 4), 3, 3));
  }
  FilledBox* moved = boxes[262];  // at (48, 40)
  moved->colour = AllocColor(255, 0, 0);
  PaintAll();

  const XY at = moved->DrawPosition();
  const WH size = moved->Size();
  XYWH old{at.x, at.y, size.w, size.h};
  moved->At(50, 18, 3, 3);
  for (FilledBox* b : boxes) b->regionTests = 0;
  moved->Erase(&old, true, nullptr, nullptr);
  EXPECT_EQ(log, (std::vector<std::string>{"b112", "b113", "b137", "b138", "b262"}));
  int asked = 0;
  for (FilledBox* b : boxes) asked += b->regionTests > 0 ? 1 : 0;
  EXPECT_LE(asked, 60) << "the siblings far from both places are not asked";
  EXPECT_EQ(Pixel(50, 18), kRed);
  EXPECT_EQ(Pixel(51, 19), kRed);
  EXPECT_EQ(Pixel(48, 16), ToColor32(boxes[112]->colour)) << "the box beneath is drawn again where it shows";
  EXPECT_EQ(Pixel(49, 41), kWhite) << "the old place shows the background";
  EXPECT_EQ(Pixel(44, 40), ToColor32(boxes[261]->colour));
}

}  // namespace
