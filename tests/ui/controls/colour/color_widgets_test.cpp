// Colour widgets: the colour bar runs from its first colour to its second
// along its longer side, the pick box spreads its hues along its longer
// side between white and black, the gradient shows its colours over the
// checker stripes, and a pick box reports each new pointed spot once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/app_context.h"
#include "engine/core/memory.h"
#include "engine/geometry/geo_scalar.h"
#include "engine/platform/draw/drawing_module.h"
#include "engine/platform/win_constants.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/ui/containers/frame/frame.h"
#include "engine/script/types/value_blocks.h"
#include "engine/ui/controls/colour/color_pick_box.h"
#include "engine/ui/controls/colour/color_scale.h"
#include "engine/ui/controls/colour/gradient.h"
#include "engine/ui/ui_module.h"
#include "tests/platform/stub_event.h"
#include "tests/ui/controls/paint/paint_test_support.h"

namespace {

using testing_support::StubEvent;

// Draws colour widgets straight onto a paint surface and reads single pixels back, and sends
// pointer events to a pick box to see what it reports. The fixture's root frame and the logged
// pick box write to one shared log, so the order of parent actions and script handlers can be
// compared. Widgets hang from the root, which TearDown frees before the log goes away. A widget
// needs its size before Initialize, and a place in the root's layout before its position on screen
// is read.
constexpr EngineModule kColourWidgetModules[] = {kDrawingModule, kUiModule};

float Px(float n) { return kGeoPixelZero + n; }

// Stands in for the root frame and notes the code of each action its children send up. It holds
// the log by reference, so the log must outlive it.
class PickParent : public Frame {
 public:
  // Built with new instead of through NewObject, so the caller has to supply the class ID; the
  // fixture passes that of Frame.
  PickParent(unsigned long classId, std::vector<std::string>& log) : Frame(classId, "root", nullptr), log_(log) {}
  int ActionNotify(NamedObject*, unsigned short code, void*) override {
    log_.push_back("action " + std::to_string(code));
    return 0;
  }

 private:
  std::vector<std::string>& log_;
};

// Notes the name of each script handler the box asks for, without running one. It returns false
// and leaves the result value untouched.
class LoggedPickBox : public ColorPickBox {
 public:
  LoggedPickBox(unsigned long classId, NamedObject* parent, std::vector<std::string>& log)
      : ColorPickBox(classId, "pick", parent), log_(log) {}
  bool CallScriptHandler(const char* handler, DictionaryPtr, TaggedValue&) override {
    log_.push_back(handler);
    return false;
  }

 private:
  std::vector<std::string>& log_;
};

class ColourWidgets : public testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterModules(kColourWidgetModules); }
  void SetUp() override {
    root_ = new PickParent(context_.GetObjectClass("Frame")->ClassID(), log_);
    root_->width = Px(400);
    root_->height = Px(400);
    root_->Initialize();
  }
  void TearDown() override { TreeNode::Free(root_); }

  // Sets the sides before Initialize, then has the root lay out its children again so that the new
  // widget is included. The dynamic_cast gives null if cls names a class that is not a T, and the
  // next line would then crash.
  template <class T>
  T* Make(const char* cls, float w, float h) {
    auto* made = dynamic_cast<T*>(context_.GetObjectClass(cls)->NewObject("w", root_));
    made->x = made->y = 0;
    made->width = Px(w);
    made->height = Px(h);
    made->Initialize();
    root_->ConfigureChildren(nullptr);
    return made;
  }

  // Calls DrawSelf directly at 0,0, so surface coordinates are also coordinates within the widget.
  // The size is read afresh on each call, so a test may resize a widget between draws.
  static void Draw(NamedDrawingObject* widget) {
    XY at{0, 0};
    WH size = widget->SizeBeforeTransform();
    widget->DrawSelf(at, size);
  }

  AppContext context_;
  std::vector<std::string> log_;
  PickParent* root_ = nullptr;
};

int Red(os::Color32 c) { return c.r; }
int Green(os::Color32 c) { return c.g; }
int Blue(os::Color32 c) { return c.b; }

TEST_F(ColourWidgets, AColourBarRunsAlongItsLongerSideFromTheFirstColourToTheSecond) {
  // Both sample spots lie a tenth of the run from an end. There the bar is nine parts one colour
  // to one part the other: about 229 against 25, clear of the bounds 200 and 60. In the tall case
  // the run starts at the bottom, so its start is at y = 90.
  struct Case {
    float w, h;
    int nearX, nearY;  // near the start of the run
    int farX, farY;    // near its end
  } cases[] = {
      {100, 20, 10, 3, 90, 3},  // left to right
      {20, 100, 3, 90, 3, 10},  // bottom to top
  };
  for (const Case& c : cases) {
    PaintSurface surface(120, 120);
    // A fill that is neither colour of the bar, so a bar that draws nothing fails the checks.
    surface.Fill(kGreen);
    auto* bar = Make<ColorScale>("ColorScale", c.w, c.h);
    bar->color1 = RGBA{255, 0, 0, 0};  // the alpha is not drawn
    bar->color2 = RGBA{0, 0, 255, 255};
    Draw(bar);
    const os::Color32 start = surface.At(c.nearX, c.nearY);
    const os::Color32 end = surface.At(c.farX, c.farY);
    EXPECT_GT(Red(start), 200) << c.w << "x" << c.h;
    EXPECT_LT(Blue(start), 60) << c.w << "x" << c.h;
    EXPECT_GT(Blue(end), 200) << c.w << "x" << c.h;
    EXPECT_LT(Red(end), 60) << c.w << "x" << c.h;
    // The bar leaves the tree before it is freed; otherwise the root would still hold it as a
    // child when TearDown frees the root.
    bar->RemoveForDelete();
    TreeNode::Free(bar);
  }
}

// Runs from 0 for black to 765 for white, so over 650 is nearly white and under 100 nearly black
// whatever the hue.
int Sum(os::Color32 c) { return c.r + c.g + c.b; }

TEST_F(ColourWidgets, APickBoxSpreadsItsHuesAlongItsLongerSideBetweenWhiteAndBlack) {
  PaintSurface surface(120, 120);
  auto* box = Make<ColorPickBox>("ColorPickBox", 98, 60);
  Draw(box);
  // The inner area starts 2 pixels in and is 96 by 58 pixels; the full hues
  // lie 55 % down it.
  const int hueRow = 2 + 32;
  // x = 4 is 2 of the 96 inner pixels, a hue of about 7 degrees: still red, with a little green,
  // hence the bound of 80 instead of 0.
  EXPECT_GT(Red(surface.At(4, hueRow)), 200);
  EXPECT_LT(Green(surface.At(4, hueRow)), 80);
  // 32 of 96 pixels is a third of the circle, 120 degrees; 64 of 96, below, is 240.
  EXPECT_GT(Green(surface.At(2 + 32, hueRow)), 200) << "a third across is green";
  EXPECT_LT(Red(surface.At(2 + 32, hueRow)), 80);
  EXPECT_GT(Blue(surface.At(2 + 64, hueRow)), 200) << "two thirds across is blue";
  EXPECT_GT(Sum(surface.At(50, 4)), 650) << "white at the top";
  EXPECT_LT(Sum(surface.At(50, 56)), 100) << "black at the bottom";

  surface.Fill(kPaintWhite);
  // Swapping the sides of the same box turns the layout: hues now run down the 96 inner pixels and
  // white to black runs across the 58.
  box->width = Px(60);
  box->height = Px(98);
  Draw(box);
  const int hueColumn = 2 + 32;
  EXPECT_GT(Red(surface.At(hueColumn, 4)), 200) << "red at the top";
  EXPECT_GT(Green(surface.At(hueColumn, 2 + 32)), 200) << "green a third down";
  EXPECT_GT(Blue(surface.At(hueColumn, 2 + 64)), 200) << "blue two thirds down";
  EXPECT_GT(Sum(surface.At(4, 50)), 650) << "white at the left";
  EXPECT_LT(Sum(surface.At(56, 50)), 100) << "black at the right";
}

TEST_F(ColourWidgets, APickBoxTakesTheDefaultSizeForUnusableSides) {
  auto* box = dynamic_cast<ColorPickBox*>(context_.GetObjectClass("ColorPickBox")->NewObject("p", root_));
  // Made without the Make helper, which would set both sides itself and call Initialize.
  box->width = -1;
  box->height = Px(40);
  box->Initialize();
  // Each side is judged by itself: the unusable -1 becomes 256 pixels while the valid 40 stays.
  EXPECT_EQ(box->width, Px(256));
  EXPECT_EQ(box->height, Px(40));
}

TEST_F(ColourWidgets, AGradientShowsItsColoursOverTheStripesWithItsTransparency) {
  PaintSurface surface(120, 120);
  auto* gradient = Make<Gradient>("Gradient", 100, 40);
  void* colours = NewStreamBlock(KernelType(kKernelRGBA), false, 2);
  auto* c = reinterpret_cast<RGBA*>(ViewStream(KernelType(kKernelColorStream), colours).data);
  c[0] = RGBA{255, 0, 0, 255};
  c[1] = RGBA{0, 0, 255, 255};
  gradient->SetColors(colours, nullptr);
  // The block is freed before the draw, so the pixel checks below hold only if the gradient no
  // longer depends on it.
  MemFree(colours);
  Draw(gradient);
  EXPECT_GT(Red(surface.At(0, 20)), 240) << "red from the left edge";
  // 95 of 100 pixels along, blue is about 0.95 * 255 = 242, just over the bound; a sample much
  // further left would fail.
  EXPECT_GT(Blue(surface.At(95, 20)), 240) << "blue to the right edge";

  // At 1 the colours vanish entirely. The surface still holds the first draw, so the stripes must
  // be painted over it to show.
  gradient->transparency = 1;
  Draw(gradient);
  EXPECT_EQ(surface.At(50, 2), kPaintWhite) << "the first stripe";
  EXPECT_EQ(surface.At(50, 7), kPaintLightGrey) << "the second stripe, 5 pixels down";
}

TEST_F(ColourWidgets, APickBoxReportsEachNewSpotOnce) {
  auto* box = new LoggedPickBox(context_.GetObjectClass("ColorPickBox")->ClassID(), root_, log_);
  box->x = box->y = 0;
  box->width = Px(100);
  box->height = Px(30);
  box->Initialize();
  // Must come before ActualDrawPosition, as the events below are placed relative to the origin it
  // returns.
  root_->ConfigureChildren(nullptr);
  const XY origin = box->ActualDrawPosition();
  // One pixel in drawing units, from the box's known width of 100 pixels.
  const float pixel = box->SizeBeforeTransform().w / 100;
  StubEvent press(kEventButtonPress, XY{origin.x + 12 * pixel, origin.y + 7 * pixel});
  box->WhenEvent(nullptr, kEventButtonPress, &press);
  // The picked point is measured from the inner area, 2 pixels in from each edge: 12 and 7 become
  // 10 and 5.
  EXPECT_NEAR(box->pick_point.x, 10 * pixel, 1e-4);
  EXPECT_NEAR(box->pick_point.y, 5 * pixel, 1e-4);
  // Passes the press event again, so the pointer is at the spot already reported.
  box->WhenEvent(nullptr, kEventDrag, &press);
  // 28 pixels further right, a new spot, so the release reports once more.
  StubEvent release(kEventButtonRelease, XY{origin.x + 40 * pixel, origin.y + 7 * pixel});
  box->WhenEvent(nullptr, kEventButtonRelease, &release);
  std::vector<std::string> picks;
  // Other actions and handlers may be in the log as well; the filter keeps the two that make up a
  // report.
  for (const std::string& entry : log_)
    if (entry == "action 50" || entry == "OnColorChanged") picks.push_back(entry);
  // Three events give two reports, and in each the parent's action comes before the script
  // handler.
  EXPECT_EQ(picks, (std::vector<std::string>{"action 50", "OnColorChanged", "action 50", "OnColorChanged"}))
      << "the drag to the pressed spot reports nothing";
}

}  // namespace
