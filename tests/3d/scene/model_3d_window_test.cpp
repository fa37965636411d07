// The world's size rules: a new size stored in the unit kind of the old
// setting, unchanged sizes that change nothing, default sizes, the size a
// client window takes on a display as large as the world (with the driver
// name injected), and worlds on the headless display, which draw off screen
// without a client window, and a place given in the script that the layout
// of the enclosing window leaves alone.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/3d/scene/model_3d.h"
#include "engine/3d/three_d_module.h"
#include "engine/app/app_context.h"
#include "engine/geometry/geo_scalar.h"
#include "engine/os/display.h"
#include "engine/platform/draw/drawing_module.h"
#include "engine/platform/draw/win_draw_gc.h"
#include "engine/platform/win_object.h"
#include "engine/platform/wrapping_rows.h"
#include "engine/script/types/obj_type.h"

namespace world_window_test {

constexpr EngineModule kWindowTestModules[] = {kDrawingModule, k3DModule};
constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;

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

class WorldSize : public testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterModules(kWindowTestModules); }
  void SetUp() override {
    // One logical unit is one pixel.
    gc_.logicalPitchX = 1;
    gc_.logicalPitchY = 1;
    SetCurrentDrawGC(&gc_);
    context_.displayMetrics.screenWidth = kScreenWidth;
    context_.displayMetrics.screenHeight = kScreenHeight;
    context_.librarySystem.rendererName = "llvmpipe (LLVM 15.0.6, 256 bits)";
    // The world's enclosing window, 400 x 300 pixels.
    parent_ = new WinObject("parent", nullptr);
    parent_->width = 400;
    parent_->height = 300;
  }
  void TearDown() override {
    TreeNode::Free(parent_);
    SetCurrentDrawGC(nullptr);
  }
  RecordingWorld* Make(WH setting) {
    auto* world = new RecordingWorld(context_.GetObjectClass("Perspective")->ClassID(), "world", parent_);
    world->style &= ~kView3DUse3DAcc;
    world->width = setting.w;
    world->height = setting.h;
    world->Initialize();
    world->handlers.clear();
    return world;
  }

  AppContext context_;
  WinDrawGC gc_;
  WinObject* parent_ = nullptr;
};

TEST_F(WorldSize, ANewSizeKeepsTheUnitKindOfTheOldSetting) {
  struct Case {
    const char* what;
    float old;
    float width;
    float stored;
  };
  const Case cases[] = {
      {"relative to the parent's 400 pixels", 610000, 100, 602500},
      {"the display width, now narrower", kGeoScreenWidth, 1000, 1000},
      {"whole pixels", PixelCode(50), 100, PixelCode(100)},
      {"a plain length", 50, 100, 100},
  };
  for (const Case& c : cases) {
    RecordingWorld* world = Make(WH{c.old, 80});
    // A perspective world's start resolves its setting to pixels.
    world->sizeSetting = WH{c.old, 80};
    EXPECT_TRUE(world->SizeConfigure(c.width, 80, 1)) << c.what;
    EXPECT_FLOAT_EQ(world->sizeSetting.w, c.stored) << c.what;
    EXPECT_FLOAT_EQ(world->width, c.stored) << c.what << ": forced, the width follows";
    EXPECT_EQ(world->handlers, std::vector<std::string>{"OnSizeChanged"}) << c.what;
  }
  // The display's width stays the display width: nothing changes.
  RecordingWorld* world = Make(WH{120, 80});
  world->sizeSetting = WH{kGeoScreenWidth, 80};
  EXPECT_FALSE(world->SizeConfigure(kScreenWidth, 80, 1));
  EXPECT_EQ(world->sizeSetting.w, kGeoScreenWidth);
  EXPECT_TRUE(world->handlers.empty());
}

TEST_F(WorldSize, TheCurrentSizeAnswersFalseAndCallsNoHandler) {
  RecordingWorld* world = Make(WH{120, 80});
  const float right = world->viewRight;
  EXPECT_FALSE(world->SizeConfigure(120, 80, 1));
  EXPECT_TRUE(world->handlers.empty());
  EXPECT_EQ(world->viewRight, right);

  // Unforced, a new size is the setting's; width and height keep theirs.
  EXPECT_TRUE(world->SizeConfigure(240, 80, 0));
  EXPECT_EQ(world->sizeSetting, (WH{240, 80}));
  EXPECT_EQ(world->width, 120);
  EXPECT_EQ(world->handlers, std::vector<std::string>{"OnSizeChanged"});
  EXPECT_FALSE(world->SizeConfigure(240, 80, 0));
  EXPECT_EQ(world->handlers.size(), 1u);
}

TEST_F(WorldSize, UnusableSidesTakeTheViewPortsSize) {
  RecordingWorld* world = Make(WH{120, 80});
  world->width = kGeoUnset;
  world->height = 300000;
  EXPECT_EQ(world->DefaChildrenSize(), (WH{400, 300}));
  world->DefaSizeSettings();
  EXPECT_EQ(world->sizeSetting, (WH{400, 300}));
  // Without a view port: 2.
  parent_->width = 0;
  parent_->height = kGeoUnset;
  EXPECT_EQ(world->DefaChildrenSize(), (WH{2, 2}));
}

TEST_F(WorldSize, AWorldAsLargeAsTheDisplayGivesUpARowOfItsWindow) {
  RecordingWorld* world = Make(WH{120, 80});
  struct Case {
    const char* renderer;
    WH size;
    WH shown;
  };
  const Case cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", {1024, 768}, {1024, 767}},
      {"llvmpipe (LLVM 15.0.6, 256 bits)", {1024, 700}, {1024, 700}},
      {"llvmpipe (LLVM 15.0.6, 256 bits)", {2000, 900}, {2000, 900}},
      {"3Dfx/Voodoo3 (tm)/2 TMUs/16 MB SDRAM/ICD (Nov  2 1999)", {2000, 900}, {1024, 767}},
      {"3Dfx/Voodoo3 (tm)/2 TMUs/16 MB SDRAM/ICD (Nov  2 1999)", {1024, 768}, {1024, 767}},
      {"3Dfx/Voodoo3 (tm)/2 TMUs/16 MB SDRAM/ICD (Nov  2 1999)", {500, 400}, {500, 400}},
  };
  for (const Case& c : cases) {
    context_.librarySystem.rendererName = c.renderer;
    EXPECT_EQ(world->ClientWindowSize(c.size), c.shown) << c.renderer << " " << c.size.w << " x " << c.size.h;
  }
  // The world itself still reports the full display height.
  world->sizeSetting = WH{1024, 767};
  EXPECT_EQ(world->MySize(), (WH{1024, 768}));
  world->sizeSetting = WH{1024, 700};
  EXPECT_EQ(world->MySize(), (WH{1024, 700}));
}

TEST_F(WorldSize, OnTheHeadlessDisplayAWorldDrawsWithoutAClientWindow) {
  std::unique_ptr<os::Display> display = os::Display::OpenHeadless();
  context_.display = display.get();
  RecordingWorld* world = Make(WH{120, 80});
  world->style |= kView3DUse3DAcc;
  EXPECT_FALSE(world->DrawsInClientWindow());
  world->CreateClientWin();
  EXPECT_EQ(world->Window(), nullptr);
  // Hiding or a new display has no window to close.
  world->Hide(0);
  EXPECT_FALSE(world->EnvironmentChanged(4));
  context_.display = nullptr;
}

// A world placed by the script keeps its place when the enclosing window
// lays out its children (which offers each a place without overwrite); a
// forced place moves it, and an unplaced world takes the offered place.
TEST_F(WorldSize, TheLayoutOfTheWindowLeavesAPlaceGivenByTheScript) {
  struct Case {
    const char* what;
    XY stored;
    bool overwrite;
    XY expected;
  };
  const Case cases[] = {
      {"200p, 60p offered (0, 0)", {kGeoPixelZero + 200, kGeoPixelZero + 60}, false,
       {kGeoPixelZero + 200, kGeoPixelZero + 60}},
      {"200p, 60p forced to (10, 20)", {kGeoPixelZero + 200, kGeoPixelZero + 60}, true,
       {kGeoPixelZero + 10, kGeoPixelZero + 20}},
      {"unplaced, offered (10, 20)", {kGeoUnset, kGeoUnset}, false, {10, 20}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RecordingWorld* world = Make(WH{150, 100});
    world->x = c.stored.x;
    world->y = c.stored.y;
    if (c.overwrite || c.stored.x == kGeoUnset) {
      world->PositionConfigure(10, 20, c.overwrite);
    } else {
      NamedDrawingObject* const laidOut[] = {world};
      PlaceInWrappingRows(laidOut, 400, 1);
    }
    EXPECT_EQ(world->x, c.expected.x);
    EXPECT_EQ(world->y, c.expected.y);
  }
}

}  // namespace world_window_test
