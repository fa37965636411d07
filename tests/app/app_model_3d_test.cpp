// OpenGL at the first use of 3D: an application that only draws in 2D runs
// headless without the OpenGL driver, and 3D drawing that comes later gets
// its rendering context and draws.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/app/app_model.h"
#include "engine/os/surface.h"
#include "engine/platform/draw/draw_gc.h"
#include "engine/platform/draw/gl_context_record.h"
#include "engine/platform/draw/v3d_context.h"
#include "engine/platform/draw/v3d_primitives.h"
#include "engine/platform/draw/win_draw_gc.h"
#include "tests/app/app_fixture.h"

namespace {

// Whether this process has mapped a library of the OpenGL driver (Mesa's
// EGL vendor library, its DRI or Gallium drivers, LLVM).
bool OpenGLDriverLoaded() {
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line)) {
    for (const char* library : {"libEGL_mesa", "_dri.so", "libgallium", "libLLVM"})
      if (line.find(library) != std::string::npos) return true;
  }
  return false;
}

// A window with a background, a drawable and a text, drawn once; then the
// application quits.
constexpr const char* k2DApplication = R"(//by ULM3.00
object Flat : Composite
{
  win_width = 160p;
  win_height = 120p;
  bkg_color = (32, 48, 96);
  object spot : Blank
  {
    x = 20p;
    y = 20p;
    width = 40p;
    height = 30p;
  };
  enter { OpenWindow("flat"); Quit(); }
};
)";

using AppModel3DTest = testing_support::AppTest;

TEST_F(AppModel3DTest, A2DApplicationRunsWithoutOpenGLAnd3DDrawingLaterGetsItsContext) {
  if (OpenGLDriverLoaded()) GTEST_SKIP() << "an earlier test of this process loaded the OpenGL driver";
  Run(k2DApplication);
  auto* gc = dynamic_cast<WinDrawGC*>(&CurrentDrawGC());
  ASSERT_NE(gc, nullptr);
  WinDrawDevice* backBuffer = gc->BackBuffer();
  ASSERT_NE(backBuffer, nullptr) << "the window drew through the back buffer";
  EXPECT_EQ(backBuffer->GLContext(), nullptr);
  EXPECT_FALSE(OpenGLDriverLoaded());

  // The first 3D drawing makes the back buffer's rendering context, probed.
  DrawDeviceInterface* device = V3dCurrentDevice();
  ASSERT_EQ(device, backBuffer);
  ASSERT_TRUE(device->Is3DAvailable());
  EXPECT_NE(device->capabilityBits & kGLCapProbed, 0u);
  EXPECT_TRUE(OpenGLDriverLoaded());
  const os::Surface& picture = *backBuffer->DeviceBitmap();
  device->BeginDraw3D();
  V3dOrtho(0, float(picture.Width()), 0, float(picture.Height()), -1, 1);
  V3dColor(255, 0, 0);
  V3dStartRenderQuad();
  V3dVertex(0, 0);
  V3dVertex(float(picture.Width()), 0);
  V3dVertex(float(picture.Width()), float(picture.Height()));
  V3dVertex(0, float(picture.Height()));
  V3dEndRender();
  V3dFinish();
  device->EndDraw3D();
  EXPECT_EQ(picture.GetPixel(5, 5), os::Color32::FromRGB(255, 0, 0));
}

}  // namespace
