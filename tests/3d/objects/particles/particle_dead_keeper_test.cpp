// Removed particles painted into the system's "dead_keeper": a 2D emitter in
// a headless main window paints the particles its step removes into the
// image wrapper, which neither lists nor hides the system for it.
#include "engine/3d/objects/particles/particle_system.h"
#include "engine/geometry/screen_metrics.h"
#include "engine/os/headless_display.h"
#include "engine/pixels/image_struct.h"
#include "engine/platform/draw/win_draw_gc.h"
#include "engine/platform/image/objects/image_wrapper.h"
#include "engine/platform/platform_context.h"
#include "engine/platform/win_os_object.h"
#include "tests/3d/objects/walkthrough/walk_test_support.h"

namespace particle_test {
namespace {

// Fixture that swaps in its own screen metrics, drawing context, display and main window. These
// are shared state outside the fixture, so whatever the constructor sets the destructor has to put
// back.
class DeadKeeper : public walk_test::WalkFixture {
 protected:
  DeadKeeper() : saved_(GetScreenMetrics()) {
    ScreenMetrics unit = saved_;
    unit.pixelSize = 1;
    unit.pixelsPerInchX = unit.pixelsPerInchY = 1;
    unit.scaleX = unit.scaleY = 1;
    SetScreenMetrics(unit);
    gc_.logicalPitchX = gc_.logicalPitchY = 1;
    SetCurrentDrawGC(&gc_);
    context_.display = &display_;
    window_ = new WinOSObject("main");
    window_->PositionConfigure(0, 0, 1);
    window_->width = 100;
    window_->height = 60;
    window_->RealizeWindow();
    context_.mainWindow = window_;
  }
  // The order matters: the children go while the window is still the main one, and the context
  // lets go of the window before it is freed. The display and gc are members that die after this
  // body, so pointers to them are cleared here.
  ~DeadKeeper() override {
    window_->FreeChildren();
    context_.mainWindow = nullptr;
    TreeNode::Free(window_);
    context_.display = nullptr;
    gc_.DeleteBackBuffer();
    SetCurrentDrawGC(nullptr);
    SetScreenMetrics(saved_);
  }
  // The new object is a child of the window, which frees it in the destructor. The result is null
  // if the class makes something other than a T.
  template <class T>
  T* Make(const char* className, const char* name) {
    return dynamic_cast<T*>(context_.GetObjectClass(className)->NewObject(name, window_));
  }
  // Takes y from the top while the buffer starts with the bottom row: in a picture 60 high, y = 30
  // is buffer row 29. Without a picture it returns a colour that no check expects, so the test
  // fails instead of reading through null.
  static RGBA Pixel(ImageWrapper* wrapper, int x, int y) {
    ImageStruct* picture = wrapper->Picture();
    int rowBytes = 0;
    const RGBA* pixels = picture ? picture->GetRGBABuffer(rowBytes, true) : nullptr;
    if (!pixels) return RGBA{1, 2, 3, 4};
    return pixels[size_t(picture->Height() - 1 - y) * size_t(picture->Width()) + size_t(x)];
  }

  ScreenMetrics saved_;
  os::HeadlessDisplay display_;
  WinDrawGC gc_;
  WinOSObject* window_ = nullptr;
};

TEST_F(DeadKeeper, ARemovedParticleIsPaintedIntoTheKeeperWhereItDied) {
  auto* keeper = Make<ImageWrapper>("ImageWrapper", "keeper");
  ASSERT_NE(keeper, nullptr);
  keeper->width = 100;
  keeper->height = 60;
  // Blue is the high byte here, and reads back as {0, 0, 255, 255} from Pixel.
  keeper->background = 0xFF0000;  // blue
  keeper->style = kWrapperOpaque;
  auto* spray = Make<ParticleEmitter>("ParticleEmitter", "spray");
  ASSERT_NE(spray, nullptr);
  spray->emit_number = 1;
  // Exactly one particle is born, and with no speed or attraction it stays at its emission point,
  // 0.5 x 100 = 50 and 0.5 x 60 = 30.
  spray->min_gen = spray->max_gen = 1;
  spray->emit_pos = XYZ{0.5f, 0.5f, 0};
  spray->speed = 0;
  spray->attraction = 0;
  spray->size = 4;
  spray->min_life = spray->max_life = 100;
  spray->dead_keeper = keeper;
  spray->Initialize();
  ASSERT_TRUE(spray->Is2D());
  spray->Start();
  ASSERT_NE(spray->particles, nullptr);
  spray->particles->color = spray->particles->base_color = RGBA{255, 255, 255, 255};
  EXPECT_EQ(keeper->Picture(), nullptr) << "nothing is painted while the particle lives";
  // Steps the system by hand until the particle's life is over. The bound of 4 keeps the loop
  // finite if the particle is never removed.
  for (int step = 0; step < 4 && spray->particles; ++step) spray->WhenTimerEvent(kParticleStepTimer, nullptr);
  ASSERT_EQ(spray->particles, nullptr);
  // The removed particle does not wait in the dead list: the step that removed it has also dealt
  // with it.
  EXPECT_EQ(spray->dead_particles, nullptr);
  ASSERT_NE(keeper->Picture(), nullptr);
  EXPECT_TRUE(spray->run_state & kRunDeadImageChanged);
  // The particle's 2 x 2 core at the middle of the window, nothing far off.
  EXPECT_EQ(Pixel(keeper, 50, 30), (RGBA{255, 255, 255, 255}));
  EXPECT_EQ(Pixel(keeper, 51, 31), (RGBA{255, 255, 255, 255}));
  EXPECT_EQ(Pixel(keeper, 10, 10), (RGBA{0, 0, 255, 255}));
  // The keeper holds a picture, not the system.
  EXPECT_TRUE(keeper->Frozen().empty());
  EXPECT_FALSE(spray->draw_style & kDrawStyleHidden);
}

}  // namespace
}  // namespace particle_test
