// Drawing tests of the architecture objects: an off-screen context of 32 x
// 32 pixels, one unit a pixel (SurfaceDrawFixture), with the vector classes
// that make the guide and side lines.
#pragma once

#include "engine/3d/three_d_module.h"
#include "engine/files/files_module.h"
#include "engine/platform/draw/drawing_module.h"
#include "engine/vector/vector_module.h"
#include "tests/3d/geometry/surface_draw_support.h"
#include "tests/3d/objects/walkthrough/walkthrough_test_support.h"

namespace architecture_test {

inline constexpr EngineModule kDrawModules[] = {kDrawingModule, kVectorModule, kFilesModule, k3DModule};

// The straight lines of the walk-through tests.
struct Lines : walkthrough_test::WalkthroughFixture {
  using WalkthroughFixture::Line;
};

class ArchitectureDrawing : public surface_draw_test::SurfaceDrawFixture {
 protected:
  static void SetUpTestSuite() { RegisterModules(kDrawModules); }
};

}  // namespace architecture_test
