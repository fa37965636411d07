// OpenGL contexts: off-screen drawing over CPU pixels with the hand-over in
// both directions, window contexts on X11 and on headless windows.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/os/display.h"
#include "engine/os/gl_context.h"
#include "engine/os/headless_display.h"
#include "engine/os/x11_backend.h"
#include "tests/os/x11_test_lock.h"

namespace os {
namespace {

// Channels of only 0 and 255 convert exactly between bytes and GL's floating-point colours, so the
// tests can compare pixels for equality.
constexpr Color32 kRed = Color32::FromRGB(255, 0, 0);
constexpr Color32 kGreen = Color32::FromRGB(0, 255, 0);

// Draws a red triangle with the fixed-function pipeline in pixel
// coordinates (y down, like the surface).
void DrawRedTriangle(int width, int height, IPoint a, IPoint b, IPoint c) {
  // The matrices are set afresh on each call, so the drawing does not depend on what an earlier
  // caller left in them.
  glViewport(0, 0, width, height);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // Bottom is given as height and top as 0, which flips GL's upward y axis to match the surface's
  // rows.
  glOrtho(0, width, height, 0, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glColor3ub(255, 0, 0);
  glBegin(GL_TRIANGLES);
  glVertex2i(a.x, a.y);
  glVertex2i(b.x, b.y);
  glVertex2i(c.x, c.y);
  glEnd();
}

// Each cross product tells on which side of an edge the point lies. The point is inside when all
// three agree in sign, so either winding works and points on an edge count as inside. For the
// triangle (10,5), (50,20), (20,40) and the point (30,22) the values are 380, 340 and 530, hence
// inside.
bool Inside(IPoint p, IPoint a, IPoint b, IPoint c) {
  auto side = [](IPoint p, IPoint q, IPoint r) { return (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x); };
  const int d1 = side(a, b, p), d2 = side(b, c, p), d3 = side(c, a, p);
  return (d1 >= 0 && d2 >= 0 && d3 >= 0) || (d1 <= 0 && d2 <= 0 && d3 <= 0);
}

// The CPU's "2D drawing": a pattern written pixel by pixel.
Color32 Pattern(int x, int y) { return Color32::FromRGB(uint8_t(x * 3), uint8_t(y * 5), uint8_t((x ^ y) & 0x7F)); }

TEST(GLContextTest, TriangleOverCpuDrawingKeepsPixelsOutsideIt) {
  // At this size the pattern's red reaches 63 * 3 = 189 and its green 47 * 5 = 235. No channel
  // wraps, and no pattern pixel can be mistaken for pure red.
  constexpr int kW = 64, kH = 48;
  auto surface = Surface::Create(kW, kH);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) surface->SetPixel(x, y, Pattern(x, y));
  auto gl = GLContext::CreateOffscreen(*surface);
  ASSERT_NE(gl, nullptr);
  // A new context leaves the picture with the CPU, so the pattern drawn before it was created
  // counts as the current content.
  EXPECT_EQ(gl->PictureOwner(), GLContext::Owner::kCpu);

  // This hands the picture to GL and makes the context current. GL calls before it would have no
  // context to go to.
  ASSERT_TRUE(gl->AcquireForGL());
  EXPECT_EQ(GLContext::Current(), gl.get());
  EXPECT_NE(glGetString(GL_RENDERER), nullptr);
  const IPoint a{10, 5}, b{50, 20}, c{20, 40};
  DrawRedTriangle(kW, kH, a, b, c);
  // The surface's pixels are meaningful again only after this call, which brings GL's drawing back
  // to them.
  ASSERT_TRUE(gl->AcquireForCPU());
  EXPECT_EQ(gl->PictureOwner(), GLContext::Owner::kCpu);

  // Wrong pixels outside are counted and checked once, so a lost background gives one failure
  // instead of thousands.
  int changed_outside = 0;
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      const IPoint p{x, y};
      // Pixels on or next to the edges may go either way.
      bool near_edge = false;
      // A pixel is near an edge when one of its eight neighbours falls on the other side. Those
      // are skipped, since rasterisation rules decide them.
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) near_edge |= Inside({x + dx, y + dy}, a, b, c) != Inside(p, a, b, c);
      if (near_edge) continue;
      if (Inside(p, a, b, c)) {
        EXPECT_EQ(surface->GetPixel(x, y), kRed) << x << "," << y;
      } else if (surface->GetPixel(x, y) != Pattern(x, y)) {
        ++changed_outside;
      }
    }
  }
  EXPECT_EQ(changed_outside, 0);
  EXPECT_EQ(surface->GetPixel(30, 22), kRed);  // the centroid, top-down
}

TEST(GLContextTest, CpuDrawingAfterGlIsUploadedAgainAndGlStateSurvives) {
  auto surface = Surface::Create(16, 16);
  surface->Fill(Color32::FromRGB(0, 0, 255));
  auto gl = GLContext::CreateOffscreen(*surface);
  ASSERT_NE(gl, nullptr);
  ASSERT_TRUE(gl->AcquireForGL());
  glEnable(GL_DEPTH_TEST);
  glClearColor(0, 1, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  ASSERT_TRUE(gl->AcquireForCPU());
  EXPECT_EQ(surface->GetPixel(3, 3), kGreen);

  // The CPU draws one pixel and says where; GL must see it.
  surface->SetPixel(2, 1, kRed);
  // The rectangle's right and bottom are exclusive, so {2, 1, 3, 2} is the single pixel (2,1).
  gl->MarkCpuDirty({2, 1, 3, 2});
  ASSERT_TRUE(gl->AcquireForGL());
  // The depth test was enabled before the picture went to the CPU and back, so the hand-over must
  // not disturb the caller's GL state.
  EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
  GLubyte pixel[4] = {};
  // GL counts rows from the bottom: surface row 1 of 16 is GL row 16 - 1 - 1 = 14.
  glReadPixels(2, 16 - 1 - 1, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
  EXPECT_EQ(pixel[0], 255);
  EXPECT_EQ(pixel[1], 0);
  ASSERT_TRUE(gl->AcquireForCPU());
  EXPECT_EQ(surface->GetPixel(2, 1), kRed);
  // The neighbour keeps GL's green, so the upload did not bring back the blue the surface began
  // with.
  EXPECT_EQ(surface->GetPixel(3, 1), kGreen);
  GLContext::ReleaseCurrent();
  EXPECT_EQ(GLContext::Current(), nullptr);
}

TEST(GLContextTest, EmptySurfaceGivesNoContextAndProcAddressesResolve) {
  auto empty = Surface::Create(0, 0);
  // A surface without pixels is valid in itself, but no context can be made for it.
  EXPECT_EQ(GLContext::CreateOffscreen(*empty), nullptr);
  EXPECT_NE(GLContext::ProcAddress("glActiveTextureARB"), nullptr);
  EXPECT_EQ(GLContext::ProcAddress(nullptr), nullptr);
}

TEST(GLContextTest, DriverInfoComesFromTheCurrentContextOnly) {
  // Drops a context an earlier test in this process may have left current, which would otherwise
  // answer the query below.
  GLContext::ReleaseCurrent();
  EXPECT_FALSE(GLContext::CurrentDriverInfo().has_value());
  auto surface = Surface::Create(8, 8);
  auto gl = GLContext::CreateOffscreen(*surface);
  ASSERT_NE(gl, nullptr);
  ASSERT_TRUE(gl->MakeCurrent());
  const auto info = GLContext::CurrentDriverInfo();
  ASSERT_TRUE(info.has_value());
  EXPECT_EQ(info->renderer, reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  EXPECT_FALSE(info->version.empty());
  EXPECT_NE(info->extensions.find("GL_ARB_multitexture"), std::string::npos);
  EXPECT_GE(info->maxTextureUnits, 2);
  GLContext::ReleaseCurrent();
}

TEST(GLContextTest, HeadlessWindowContextPresentsOnSwap) {
  HeadlessDisplay display;
  WindowParams params;
  // The rectangle gives left, top, right and bottom, so the window is 32 by 32 and the pixel read
  // at (16,16) lies in its middle.
  params.rect = {10, 10, 42, 42};
  params.opengl = true;
  auto window = display.CreateWindow(params);
  window->Show(true);
  auto gl = GLContext::CreateForWindow(*window);
  ASSERT_NE(gl, nullptr);
  ASSERT_TRUE(gl->MakeCurrent());
  glClearColor(0, 1, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  // The capture below is taken from the display, not from the context, so it depends on this swap.
  ASSERT_TRUE(gl->SwapBuffers());
  auto shot = display.CaptureScreen({10, 10, 42, 42});
  EXPECT_EQ(shot->GetPixel(16, 16), kGreen);
}

TEST(GLContextTest, X11WindowContextClearsToGreen) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
  // Declared before the display and the window, so it is destroyed after both of them.
  X11TestLock lock;
  auto display = Display::OpenX11(nullptr);
  ASSERT_NE(display, nullptr);
  WindowParams params;
  params.rect = {40, 40, 104, 104};
  params.caption = false;
  params.opengl = true;
  auto window = display->CreateWindow(params);
  ASSERT_NE(window, nullptr);
  window->Show(true);
  // Wait until the server shows the window.
  Event e;
  // Makes at most 50 tries and stops at the first paint event. Running out of tries is not a
  // failure here; the checks below decide.
  for (int i = 0; i < 50 && !window->IsDestroyed(); ++i) {
    if (display->Loop().Next(e, 20) && e.kind == EventKind::kPaint) break;
  }
  auto gl = GLContext::CreateForWindow(*window);
  ASSERT_NE(gl, nullptr);
  // Drawn in a back buffer with a 24-bit depth buffer and an 8-bit stencil;
  // the window has the configuration's visual.
  const GLSurfaceFormat format = gl->SurfaceFormat();
  EXPECT_TRUE(format.doubleBuffered);
  EXPECT_EQ(format.depthBits, 24);
  EXPECT_EQ(format.stencilBits, 8);
  unsigned long visual = 0;
  // _XDisplay is the struct behind Xlib's Display type, and naming it directly avoids a clash with
  // os::Display. The window must have the visual of the EGL configuration, or no surface could be
  // made for it.
  ASSERT_TRUE(EglVisualForX11(static_cast<_XDisplay*>(window->NativeHandles().display), &visual));
  EXPECT_EQ(format.nativeVisual, visual);
  ASSERT_TRUE(gl->MakeCurrent());
  glViewport(0, 0, 64, 64);
  glClearColor(0, 1, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  GLubyte pixel[4] = {};
  // The read comes before the swap, because the back buffer's content is undefined afterwards.
  glReadPixels(32, 32, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
  EXPECT_EQ(pixel[0], 0);
  EXPECT_EQ(pixel[1], 255);
  EXPECT_EQ(pixel[2], 0);
  ASSERT_TRUE(gl->SwapBuffers());
  // Both steps precede the capture: glFinish waits for GL's work, and Flush sends out the
  // display's pending requests.
  glFinish();
  display->Flush();
  // A window manager may have moved the window, so the capture uses its real origin and not the
  // requested 40,40.
  const IPoint origin = window->ScreenOrigin();
  auto shot = display->CaptureScreen({origin.x, origin.y, origin.x + 64, origin.y + 64});
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(shot->GetPixel(32, 32), kGreen);
  GLContext::ReleaseCurrent();
}

}  // namespace
}  // namespace os
