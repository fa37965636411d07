// Surface tests: an application context with the 3D classes, a root object
// to make surfaces under, and grid builders.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/3d/three_d_module.h"
#include "engine/app/app_context.h"
#include "engine/core/memory.h"
#include "engine/files/files_module.h"
#include "engine/platform/draw/drawing_module.h"
#include "engine/script/load/script_loader.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/type_matrix.h"
#include "tests/support/fake_timer_queue.h"

namespace surface_test {

inline constexpr EngineModule kSurfaceTestModules[] = {kDrawingModule, kFilesModule, k3DModule};
// The window-text colour the context reports: red 0x56, green 0x34, blue 0x12.
inline constexpr uint32_t kWindowText = 0x123456;

// A grid block freed with the test.
struct GridFree {
  void operator()(void* block) const { MemFree(block); }
};
template <class T>
using Owned = std::unique_ptr<T, GridFree>;

// rows x columns points p(i, j).
template <class Point>
Owned<XYZMatrix> Grid(int rows, int columns, Point&& p) {
  Owned<XYZMatrix> grid(NewXYZMatrix(rows, columns, 0, 0));
  for (int i = 0; i < rows; ++i)
    for (int j = 0; j < columns; ++j) grid->Points()[i * columns + j] = p(i, j);
  return grid;
}

inline void ExpectNear(XYZ got, XYZ want, const std::string& what) {
  EXPECT_NEAR(got.x, want.x, 1e-5) << what;
  EXPECT_NEAR(got.y, want.y, 1e-5) << what;
  EXPECT_NEAR(got.z, want.z, 1e-5) << what;
}

class SurfaceFixture : public testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterModules(kSurfaceTestModules); }

  SurfaceFixture() {
    root_ = new NamedObject(KernelType(kKernelObject)->ClassID(), "Main", context_.NameTable);
    context_.appModel = root_;
    context_.displayMetrics.windowTextColor = kWindowText;
  }
  ~SurfaceFixture() override {
    context_.ClearAllScripts();
    context_.appModel = nullptr;
    TreeNode::Free(root_);
    context_.DeleteObjectInQueue();
  }

  template <class T>
  T* MakeAs(const char* name, const std::string& text, NamedObject* parent = nullptr) {
    auto* made = dynamic_cast<T*>(CreateObjectFromDynamicSpec(text.c_str(), parent ? parent : root_, name, 3));
    EXPECT_NE(made, nullptr) << text;
    return made;
  }

  testing_support::FakeTimerQueue<AppContext> context_;
  NamedObject* root_ = nullptr;
};

}  // namespace surface_test
