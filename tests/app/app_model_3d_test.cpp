// OpenGL at the first use of 3D: an application that only draws in 2D runs
// headless without the OpenGL driver, and a drawable made later that draws
// with OpenGL gets its rendering context and draws.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/app/app_model.h"
#include "engine/os/surface.h"
#include "engine/platform/draw/draw_gc.h"
#include "engine/platform/draw/stroke_and_fill_style.h"
#include "engine/platform/draw/gl_context_record.h"
#include "engine/platform/draw/v3d_context.h"
#include "engine/platform/draw/v3d_primitives.h"
#include "engine/platform/draw/win_draw_gc.h"
#include "engine/platform/outline_curves.h"
#include "engine/script/objects/dictionary.h"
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

  // An outline made now whose dashed pen draws with OpenGL: its first
  // drawing makes the back buffer's rendering context, probed, and the
  // dashes reach the picture.
  const os::Surface& picture = *backBuffer->DeviceBitmap();
  Dictionary* holder = new Dictionary("holder", nullptr);
  auto* line = new OutlineCurveLine(nullptr, holder);
  const DrawGC& units = CurrentDrawGC();
  const XYZ ends[] = {{10 / units.logicalPitchX, 20 / units.logicalPitchY, 0},
                      {90 / units.logicalPitchX, 20 / units.logicalPitchY, 0}};
  line->SetControlPoints(ends);
  line->Initialize();
  StrokeAndFillStyle dashed;
  dashed.lineStyle = kOnOffDashLine;
  dashed.penWidth = 3 / units.logicalPitchX;
  dashed.penColor = RGBA{255, 0, 0, 255};
  dashed.fillColor = RGBA{0, 0, 0, 0};
  line->DrawSelf(0, 0, &dashed, WH{1, 1}, 0, 0, 1);
  TreeNode::Free(holder);
  ASSERT_NE(backBuffer->GLContext(), nullptr);
  EXPECT_NE(backBuffer->capabilityBits & kGLCapProbed, 0u);
  EXPECT_TRUE(OpenGLDriverLoaded());
  int red = 0;
  for (int x = 10; x < 90; ++x) red += picture.GetPixel(x, 20) == os::Color32::FromRGB(255, 0, 0);
  EXPECT_GT(red, 20) << "the dashes are drawn";
  EXPECT_LT(red, 70) << "with gaps between them";

  // Later 3D drawing uses the same context.
  DrawDeviceInterface* device = V3dCurrentDevice();
  ASSERT_EQ(device, backBuffer);
  ASSERT_TRUE(device->Is3DAvailable());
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
