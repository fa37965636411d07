// Texture tests: an application context with the 3D classes, an off-screen
// rendering context made current (V3dFixture), and helpers that make
// textures and read back what OpenGL holds.
#pragma once

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/3d/scene/texture.h"
#include "engine/3d/three_d_module.h"
#include "engine/app/app_context.h"
#include "engine/app/app_setting.h"
#include "engine/files/files_module.h"
#include "engine/geometry/screen_metrics.h"
#include "engine/platform/draw/drawing_module.h"
#include "engine/platform/draw/image_size_adjustment.h"
#include "engine/script/load/script_loader.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "tests/platform/draw/v3d_test_support.h"
#include "tests/support/fake_timer_queue.h"

namespace texture_test {

// Has to include the modules of the classes that the tests name in script text, since
// SetUpTestSuite registers just these.
inline constexpr EngineModule kTextureTestModules[] = {kDrawingModule, kFilesModule, k3DModule};

// width x height RGBA pixels of one colour.
inline std::vector<uint8_t> Solid(int width, int height, RGBA colour) {
  // The cast comes first so that the product is worked out in size_t, not int; 64 x 64 pixels take
  // 16384 bytes.
  std::vector<uint8_t> pixels(size_t(width) * height * 4);
  for (size_t i = 0; i < pixels.size(); i += 4) {
    pixels[i] = colour.red;
    pixels[i + 1] = colour.green;
    pixels[i + 2] = colour.blue;
    pixels[i + 3] = colour.alpha;
  }
  return pixels;
}

// Gives each test its own context with a root object "Main", under which Make puts new objects
// unless told otherwise. State that outlives the context, the screen metrics and the driver's
// texture limit, is reset in the destructor.
class TextureFixture : public V3dFixture {
 protected:
  static void SetUpTestSuite() { RegisterModules(kTextureTestModules); }

  TextureFixture() {
    root_ = new NamedObject(KernelType(kKernelObject)->ClassID(), "Main", context_.NameTable);
    context_.appModel = root_;
    // Kept so that SetScreen can change the metrics freely during a test.
    savedMetrics_ = GetScreenMetrics();
  }
  ~TextureFixture() override {
    SetScreenMetrics(savedMetrics_);
    // 0 stands for a driver not probed yet, under which the load extent is capped at 1024.
    SetDriverMaxTextureSize(0);
    // Scripts go first and the context lets go of the root before the tree is freed; the queue is
    // emptied last, while context_ still exists.
    context_.ClearAllScripts();
    context_.appModel = nullptr;
    TreeNode::Free(root_);
    context_.DeleteObjectInQueue();
  }

  NamedObject* Make(const char* name, const std::string& text, NamedObject* parent = nullptr) {
    NamedObject* made = CreateObjectFromDynamicSpec(text.c_str(), parent ? parent : root_, name, 3);
    // A failed expectation does not stop the test, so the caller can still receive null.
    EXPECT_NE(made, nullptr) << text;
    return made;
  }
  template <class T>
  T* MakeAs(const char* name, const std::string& text, NamedObject* parent = nullptr) {
    // A null from Make stays null through the cast, so text that makes nothing reports two
    // failures and a wrong type reports one.
    auto* made = dynamic_cast<T*>(Make(name, text, parent));
    EXPECT_NE(made, nullptr) << text;
    return made;
  }

  // Needs no undoing, because the setting is changed through the test's own context.
  void SetTextureSizeSetting(int size) { context_.GetEnvironment(nullptr)->textureSize = size; }
  void SetScreen(int width, int height) {
    SetScreenMetrics(ScreenMetrics::FromDisplay(width, height, 96, 96));
  }

  // The RGBA pixels of the bound 2D texture's level 0.
  static std::vector<uint8_t> BoundTexturePixels(int width, int height) {
    std::vector<uint8_t> pixels(size_t(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // OpenGL writes the whole level whatever the vector holds, so width and height must be those
    // of the uploaded texture.
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
  }
  static GLint BoundTexture() {
    GLint name = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &name);
    return name;
  }

  // Members are destroyed after the destructor's body, so the context is still there while the
  // body frees the tree.
  testing_support::FakeTimerQueue<AppContext> context_;
  NamedObject* root_ = nullptr;
  ScreenMetrics savedMetrics_;
};

}  // namespace texture_test
