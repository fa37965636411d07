// A world file loaded as the thumbnail maker loads object files gives up
// "Use3DAcc" before its snapshot, so that it draws into the snapshot rather
// than into a window of its own; so does the world an object browser's
// selected cell shows in its place.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/3d/scene/model_3d.h"
#include "engine/3d/three_d_module.h"
#include "engine/core/memory.h"
#include "engine/files/object_thumb.h"
#include "engine/files/thumb_maker.h"
#include "engine/script/load/script_loader.h"
#include "engine/script/types/obj_type.h"
#include "tests/files/thumb_test_support.h"

namespace {

constexpr EngineModule kWorldThumbModules[] = {kDrawingModule,   kVectorModule, kUiModule, kTextModule,
                                               kAnimationModule, kFilesModule,  k3DModule};

constexpr char kWorldFile[] =
    "object tiny : World3D { width = 60p; height = 40p; style = (Use3DAcc, Antialiasing); };\n";

class WorldThumbnail : public thumb_testing::ThumbTest {
 protected:
  static void SetUpTestSuite() { RegisterModules(kWorldThumbModules); }
  void SetUp() override { context.workingPath = folder.Path(); }
};

TEST_F(WorldThumbnail, ALoadedWorldLosesOnlyItsOwnWindowStyle) {
  std::ofstream(folder / "tiny.yobj") << kWorldFile;
  NamedObject* loaded = LoadObjFromSpec((folder / "tiny.yobj").c_str(), Owner(), -1, context.GetObjectClass("Drawable"),
                                        kLoadInitialize | kLoadNoScripts);
  auto* world = dynamic_cast<Model3D*>(loaded);
  ASSERT_NE(world, nullptr);
  const unsigned long before = world->style;
  ASSERT_TRUE(before & kView3DUse3DAcc);
  PrepareWorldForSnapshot(world);
  EXPECT_EQ(world->style, before & ~kView3DUse3DAcc) << "the other styles stay";
  loaded->RemoveForDelete();
  TreeNode::Free(loaded);
  // Another object's style of that bit is no world's.
  NamedObject* frame = context.GetObjectClass("ThumbFrame")->NewObject("frame", nullptr);
  TaggedValue style;
  ASSERT_TRUE(frame->GetAttributeValue("style", style));
  style.value.u |= 0x80;
  frame->SetAttributeValue("style", style);
  PrepareWorldForSnapshot(frame);
  TaggedValue after;
  ASSERT_TRUE(frame->GetAttributeValue("style", after));
  EXPECT_EQ(after.value.u & 0x80, 0x80u);
  style.Clearance();
  after.Clearance();
  TreeNode::Free(frame);
}

TEST_F(WorldThumbnail, TheWorldOfASelectedObjectCellDrawsInTheCellNotInAWindowOfItsOwn) {
  std::ofstream(folder / "tiny.yobj") << kWorldFile;
  NamedObject* frame = context.GetObjectClass("ThumbFrame")->NewObject("frame", Owner());
  ASSERT_NE(frame, nullptr);
  auto* cell = new ObjectThumb("tiny.yobj", frame);
  cell->path = NewString((folder / "tiny.yobj").c_str());
  ASSERT_TRUE(cell->ShowLiveObject(false));
  auto* world = dynamic_cast<Model3D*>(cell->LiveObject());
  ASSERT_NE(world, nullptr);
  EXPECT_FALSE(world->style & kView3DUse3DAcc);
  frame->RemoveForDelete();
  TreeNode::Free(frame);
}

}  // namespace
