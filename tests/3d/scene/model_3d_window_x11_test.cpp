// A Use3DAcc world on a real X server (Xvfb): its client window is an X
// child window of its view port's window with the visual of EGL's window
// configuration, placed over the world's rectangle and shaped by the view
// clip; a frame drawn through Erase reaches the screen by swapping the
// buffers; hiding the world closes the window. Skipped without DISPLAY.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/3d/scene/model_3d.h"
#include "engine/3d/three_d_module.h"
#include "engine/app/app_context.h"
#include "engine/os/display.h"
#include "engine/os/region.h"
#include "engine/os/surface.h"
#include "engine/os/x11_backend.h"
#include "engine/platform/draw/drawing_module.h"
#include "engine/platform/draw/win_draw_gc.h"
#include "engine/platform/outline_curves.h"
#include "engine/platform/win_os_object.h"
#include "engine/script/types/obj_type.h"
#include "tests/os/x11_test_lock.h"
// The X headers after the engine's: their macros would break it.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/shape.h>

namespace {

constexpr EngineModule kWindowX11Modules[] = {kDrawingModule, k3DModule};

// An L in the world's unit square: the top half, and the left half of the
// bottom half.
const std::vector<XYZ> kLShape{{0, 0, 0},     {1, 0, 0}, {1, 0.5f, 0}, {0.5f, 0.5f, 0},
                               {0.5f, 1, 0}, {0, 1, 0}, {0, 0, 0}};

// A world that records the script handlers it calls.
class RecordingWorld : public Perspective {
 public:
  using Perspective::Perspective;
  bool CallScriptHandler(const char* handler, DictionaryPtr, TaggedValue&) override {
    handlers.push_back(handler);
    return true;
  }
  std::vector<std::string> handlers;
};

class WorldClientWindowX11 : public testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterModules(kWindowX11Modules); }
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    lock_ = std::make_unique<os::X11TestLock>();
    display_ = os::Display::OpenX11(nullptr);
    ASSERT_NE(display_, nullptr);
    tester_ = XOpenDisplay(nullptr);
    ASSERT_NE(tester_, nullptr);
    gc_.logicalPitchX = 1;
    gc_.logicalPitchY = 1;
    SetCurrentDrawGC(&gc_);
    context_.display = display_.get();
    context_.displayMetrics.screenWidth = display_->ScreenWidth();
    context_.displayMetrics.screenHeight = display_->ScreenHeight();
    // The world's view port: an undecorated top-level window.
    main_ = new WinOSObject("main");
    main_->PositionConfigure(50, 50, 1);
    main_->width = 300;
    main_->height = 200;
    main_->RealizeWindow();
    ASSERT_NE(main_->WindowID(), nullptr);
    world_ = new RecordingWorld(context_.GetObjectClass("Perspective")->ClassID(), "world", main_);
    world_->width = 120;
    world_->height = 80;
    world_->PositionConfigure(20, 30, 1);
    world_->Initialize();
    clip_ = new OutlineCurveLine(nullptr, world_);
    clip_->SetControlPoints(kLShape);
    clip_->Initialize();
  }
  void TearDown() override {
    TreeNode::Free(main_);
    gc_.DeleteBackBuffer();
    SetCurrentDrawGC(nullptr);
    context_.display = nullptr;
    display_.reset();
    if (tester_) XCloseDisplay(tester_);
  }
  os::IRect ClientRect() {
    Sync();
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(tester_, ClientXid(), &attributes)) return {};
    return os::IRect{attributes.x, attributes.y, attributes.x + attributes.width, attributes.y + attributes.height};
  }
  unsigned long ClientXid() { return world_->Window()->WindowID()->NativeHandles().window; }
  void Sync() {
    display_->Flush();
    XSync(tester_, False);
  }
  // The window's bounding shape as the server keeps it.
  os::Region Shape(unsigned long xid) {
    int count = 0, ordering = 0;
    XRectangle* rects = XShapeGetRectangles(tester_, xid, ShapeBounding, &count, &ordering);
    os::Region shape;
    for (int i = 0; i < count; ++i)
      shape.Combine(shape, os::Region(os::IRect{rects[i].x, rects[i].y, rects[i].x + rects[i].width,
                                                rects[i].y + rects[i].height}),
                    os::RegionOp::Or);
    if (rects) XFree(rects);
    return shape;
  }

  std::unique_ptr<os::X11TestLock> lock_;
  std::unique_ptr<os::Display> display_;
  ::Display* tester_ = nullptr;
  AppContext context_;
  WinDrawGC gc_;
  WinOSObject* main_ = nullptr;
  RecordingWorld* world_ = nullptr;
  OutlineCurveLine* clip_ = nullptr;
};

TEST_F(WorldClientWindowX11, AUse3DAccWorldOpensAGLChildWindowShapedByItsViewClip) {
  world_->viewClip = clip_;
  ASSERT_TRUE(world_->DrawsInClientWindow());
  world_->CreateClientWin();
  ASSERT_NE(world_->Window(), nullptr);
  ASSERT_NE(world_->Window()->WindowID(), nullptr);
  Sync();

  // A child of the view port's window over the world's rectangle.
  ::Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  ASSERT_TRUE(XQueryTree(tester_, ClientXid(), &root, &parent, &children, &count));
  if (children) XFree(children);
  EXPECT_EQ(parent, main_->WindowID()->NativeHandles().window);
  XWindowAttributes attributes{};
  ASSERT_TRUE(XGetWindowAttributes(tester_, ClientXid(), &attributes));
  EXPECT_EQ(attributes.x, 20);
  EXPECT_EQ(attributes.y, 30);
  EXPECT_EQ(attributes.width, 120);
  EXPECT_EQ(attributes.height, 80);

  // Its visual is the one of EGL's window configuration.
  unsigned long glVisual = 0;
  ASSERT_TRUE(os::EglVisualForX11(static_cast<_XDisplay*>(main_->WindowID()->NativeHandles().display), &glVisual));
  EXPECT_EQ(XVisualIDFromVisual(attributes.visual), glVisual);

  // The view clip at the world's size is the window's shape.
  os::Region lShape(os::IRect{0, 0, 120, 40});
  lShape.Combine(lShape, os::Region(os::IRect{0, 40, 60, 80}), os::RegionOp::Or);
  EXPECT_EQ(Shape(ClientXid()), lShape);

  // Without a view clip the whole window shows again.
  world_->viewClip = nullptr;
  world_->WhenAttributeChanged(&world_->viewClip);
  Sync();
  EXPECT_EQ(Shape(ClientXid()), os::Region(os::IRect{0, 0, 120, 80}));
}

TEST_F(WorldClientWindowX11, AFrameReachesTheScreenThroughTheSwapAndHidingClosesTheWindow) {
  world_->bkgColor = RGBA{0, 255, 0, 255};
  world_->CreateClientWin();
  ASSERT_NE(world_->Window(), nullptr);
  const unsigned long xid = ClientXid();
  // Wait until the server shows the windows.
  for (int i = 0; i < 50; ++i) {
    os::Event e;
    if (display_->Loop().Next(e, 20)) display_->Loop().Dispatch(e);
  }
  world_->Erase(nullptr, true, nullptr, nullptr);
  Sync();
  const os::IPoint origin = main_->WindowID()->ScreenOrigin();
  std::unique_ptr<os::Surface> shot =
      display_->CaptureScreen({origin.x + 20, origin.y + 30, origin.x + 140, origin.y + 110});
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(shot->GetPixel(60, 40), os::Color32::FromRGB(0, 255, 0));
  // A transparent world's own window has nothing under it: the next frame
  // clears it to the colour all the same, leaving nothing of the last one.
  world_->bkgColor = RGBA{255, 0, 0, 0};
  world_->Erase(nullptr, true, nullptr, nullptr);
  Sync();
  shot = display_->CaptureScreen({origin.x + 20, origin.y + 30, origin.x + 140, origin.y + 110});
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(shot->GetPixel(60, 40), os::Color32::FromRGB(255, 0, 0));

  // Hidden, the world closes its window; the next draw makes a new one.
  world_->Hide(0);
  EXPECT_EQ(world_->Window(), nullptr);
  Sync();
  XWindowAttributes attributes{};
  int (*previous)(::Display*, XErrorEvent*) = XSetErrorHandler([](::Display*, XErrorEvent*) { return 0; });
  EXPECT_FALSE(XGetWindowAttributes(tester_, xid, &attributes)) << "the X window is gone";
  XSetErrorHandler(previous);
  world_->Show(0);
  world_->CreateClientWin();
  EXPECT_NE(world_->Window(), nullptr);
}

TEST_F(WorldClientWindowX11, TheWindowFollowsTheWorldsPlaceAndSizeAndOnlyANewSizeIsReported) {
  world_->CreateClientWin();
  ASSERT_NE(world_->Window(), nullptr);
  world_->handlers.clear();
  world_->ResetChildTransformMatrix();
  EXPECT_TRUE(world_->handlers.empty()) << "same size: no OnChangeSize";

  world_->PositionConfigure(40, 10, 1);
  EXPECT_EQ(ClientRect(), (os::IRect{40, 10, 160, 90}));
  EXPECT_TRUE(world_->handlers.empty()) << "moved only";

  world_->width = 160;
  world_->WhenAttributeChanged(&world_->width);
  world_->ResetChildTransformMatrix();
  EXPECT_EQ(ClientRect(), (os::IRect{40, 10, 200, 90}));
  EXPECT_EQ(world_->handlers, std::vector<std::string>{"OnChangeSize"});

  world_->handlers.clear();
  EXPECT_TRUE(world_->SizeConfigure(200, 100, 1));
  EXPECT_EQ(ClientRect(), (os::IRect{40, 10, 240, 110}));
  EXPECT_EQ(world_->handlers, std::vector<std::string>{"OnSizeChanged"});
}

}  // namespace
