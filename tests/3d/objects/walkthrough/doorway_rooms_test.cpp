// The rooms behind doorways: a doorway unloads a loaded room by its name in
// any case of letters and with either separator, and with it the rooms that
// the room's own AutoLoad doorways loaded, but never the room the walker is
// in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/3d/objects/walkthrough/doorway.h"
#include "engine/3d/objects/walkthrough/room.h"
#include "engine/3d/objects/walkthrough/scene_3d.h"
#include "engine/3d/objects/walkthrough/zone_3d.h"
#include "tests/3d/objects/walkthrough/walkthrough_test_support.h"

namespace {

using walkthrough_test::WalkthroughFixture;

// Builds a scene whose loaded rooms are Zone3D objects in scene_->sceneries, starting with the
// attic and the doorway asker_ in it. Each test adds rooms and doorways, calls UnloadRoom on
// asker_, lets DeleteObjectInQueue carry out the deletions, and then compares the names left in
// the list.
class RoomsBehindDoorways : public WalkthroughFixture {
 protected:
  void SetUp() override {
    WalkthroughFixture::SetUp();
    scene_ = NewOf<Scene3D>("Scene3D", "scene", nullptr);
    ASSERT_NE(scene_, nullptr);
    attic_ = NewScenery("attic.yobj");
    asker_ = NewDoorway(attic_, "asker", nullptr, false);
  }
  void TearDown() override {
    // The scene was made with a null parent, so the fixture frees it itself, before the base class
    // takes down what it set up.
    TreeNode::Free(scene_);
    WalkthroughFixture::TearDown();
  }

  Zone3D* NewScenery(const char* name) {
    auto* scenery = new Zone3D(name, scene_);
    scenery->scene = scene_;
    scene_->sceneries.Append(scenery);
    return scenery;
  }
  // Without this call a scenery has no room object, and unloading it leaves the rooms named by its
  // AutoLoad doorways in the scene.
  void GiveRoom(Zone3D* scenery) {
    Room* room = NewOf<Room>("Room", "room", scenery);
    scenery->room = room;
    room->AddRefObject(scenery);
  }
  Doorway* NewDoorway(Zone3D* scenery, const char* name, const char* entry, bool autoLoad) {
    auto* door = NewOf<Doorway>("Doorway", name, scenery);
    door->scene = scene_;
    if (entry) door->entry = NewString(entry);
    if (autoLoad) door->doorway_style |= kDoorwayAutoLoad;
    scenery->doorways.Append(door);
    door->AddRefObject(scenery);
    return door;
  }
  std::vector<std::string> Loaded() {
    std::vector<std::string> names;
    // First and Next take no position, so the list keeps the cursor itself; a second walk of the
    // same list inside this loop would disturb it.
    for (Zone3D* scenery = scene_->sceneries.First(); scenery; scenery = scene_->sceneries.Next())
      names.push_back(scenery->Name());
    return names;
  }

  Scene3D* scene_ = nullptr;
  Zone3D* attic_ = nullptr;
  Doorway* asker_ = nullptr;
};

TEST_F(RoomsBehindDoorways, ARoomGoesWithTheRoomsItsDoorwaysLoaded) {
  Zone3D* hall = NewScenery("rooms/Hall.yobj");
  GiveRoom(hall);
  NewDoorway(hall, "down", "CELLAR.yobj", true);
  NewDoorway(hall, "up", "attic.yobj", true);          // even the room of the doorway asking
  NewDoorway(hall, "side", "garden.yobj", false);      // a doorway without AutoLoad loaded nothing
  NewDoorway(hall, "back", "porch.yobj#front", true);  // the whole entry is compared
  for (const char* name : {"cellar.yobj", "garden.yobj", "porch.yobj"}) NewScenery(name);
  // Case and separator both differ from "rooms/Hall.yobj", yet the hall goes. Its AutoLoad entries
  // then take cellar.yobj and attic.yobj along.
  asker_->UnloadRoom("ROOMS\\hall.YOBJ");
  context_.DeleteObjectInQueue();
  EXPECT_EQ(Loaded(), (std::vector<std::string>{"garden.yobj", "porch.yobj"}));
}

TEST_F(RoomsBehindDoorways, TheRoomTheWalkerIsInStays) {
  Zone3D* hall = NewScenery("hall.yobj");
  GiveRoom(hall);
  NewDoorway(hall, "down", "cellar.yobj", true);
  // The cellar is what the hall's AutoLoad doorway names, so it would go with the hall if it were
  // not the current scenery.
  scene_->current_scenery = NewScenery("cellar.yobj");
  asker_->UnloadRoom("hall.yobj");
  context_.DeleteObjectInQueue();
  EXPECT_EQ(Loaded(), (std::vector<std::string>{"attic.yobj", "cellar.yobj"}));
}

TEST_F(RoomsBehindDoorways, OnlyARoomWithARoomObjectTakesOthersAlong) {
  Zone3D* yard = NewScenery("yard.yobj");
  NewDoorway(yard, "down", "cellar.yobj", true);
  NewScenery("cellar.yobj");
  asker_->UnloadRoom("Yard.yobj");
  context_.DeleteObjectInQueue();
  EXPECT_EQ(Loaded(), (std::vector<std::string>{"attic.yobj", "cellar.yobj"}));
}

TEST_F(RoomsBehindDoorways, NoNameNoMatchOrNoSceneUnloadsNothing) {
  NewScenery("hall.yobj");
  asker_->UnloadRoom(nullptr);
  // The name has to match whole: neither the missing extension here nor the extra directory on the
  // next call finds hall.yobj.
  asker_->UnloadRoom("hall");
  asker_->UnloadRoom("other/hall.yobj");
  // The name used next does match a loaded room, so the missing scene alone is what keeps the
  // hall.
  asker_->scene = nullptr;
  asker_->UnloadRoom("hall.yobj");
  context_.DeleteObjectInQueue();
  EXPECT_EQ(Loaded(), (std::vector<std::string>{"attic.yobj", "hall.yobj"}));
}

TEST_F(RoomsBehindDoorways, ADoorwayMayUnloadItsOwnRoom) {
  asker_->UnloadRoom("attic.yobj");
  // The doorway lives on until the running script is done with it.
  EXPECT_EQ(asker_->scene, scene_);
  // Only now is the attic deleted, and asker_ must not be used after this.
  context_.DeleteObjectInQueue();
  EXPECT_TRUE(Loaded().empty());
}

}  // namespace
