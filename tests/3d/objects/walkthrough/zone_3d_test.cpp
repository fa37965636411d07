// Zones and sceneries of the walk-through world: the zone grid and its file
// names, the turn that lines a scenery up, grid zones loaded around the
// walker from a zone folder and freed behind it, and sceneries entered by
// the doorway their entry names.
#include "engine/3d/objects/walkthrough/zone_3d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/3d/objects/walkthrough/doorway.h"
#include "engine/3d/objects/walkthrough/room.h"
#include "engine/3d/objects/walkthrough/scene_3d.h"
#include "engine/3d/three_d_module.h"
#include "engine/app/app_context.h"
#include "engine/script/content/content_store.h"
#include "engine/script/content/thread_preload.h"
#include "engine/platform/draw/drawing_module.h"
#include "engine/script/types/obj_type.h"
#include "engine/vector/vector_module.h"
#include "tests/support/temp_folder.h"

namespace {

constexpr float kPi = 3.1415926f;

// A border belongs to the cell farther from zero: 250 / 500 is exactly one half and gives 1, -250
// gives -1, and 750, at one and a half cells, gives 2. A cell size of zero or below gives index 0
// whatever the coordinate, so 1e6 in cells of 0 is still 0.
TEST(ZoneGrid, AnIndexCoversHalfACellEitherSide) {
  struct Case {
    float v, size;
    int index;
  };
  const Case cases[] = {{250, 500, 1},    {249.9f, 500, 0}, {-250, 500, -1}, {-249.9f, 500, 0}, {0, 500, 0},
                        {749.9f, 500, 1}, {750, 500, 2},    {-750, 500, -2}, {1e6f, 0, 0},      {-3, -5, 0}};
  for (const Case& c : cases) EXPECT_EQ(ZoneIndex(c.v, c.size), c.index) << c.v << " in cells of " << c.size;
}

TEST(ZoneGrid, FileAndObjectNamesCarryTheIndexInTheCLocale) {
  EXPECT_EQ(ZoneFileName("zones", 0, 0, 0), "zones/z0_0_0.yobj");
  EXPECT_EQ(ZoneFileName("world/zones", -1, 2, -30), "world/zones/z-1_2_-30.yobj");
  EXPECT_EQ(ZoneFileName("", 12345, -67890, 7), "/z12345_-67890_7.yobj");
  EXPECT_EQ(ZoneObjectName(-3, 0, 4), "$z-3_0_4");
  // The least int is written as a subtraction because 2147483648 does not fit an int, so negating
  // that literal would give a wider type.
  EXPECT_EQ(ZoneObjectName(2147483647, -2147483647 - 1, 0), "$z2147483647_-2147483648_0");
}

TEST(ZoneGrid, AFolderTooLongForAFileNameGivesNone) {
  EXPECT_EQ(ZoneFileName(std::string(5000, 'a'), 1, 0, 1), "");
  // The part after the folder, /z1_0_1.yobj, is 12 characters long, so this name has exactly the
  // longest length allowed and is still given. A longer one comes back empty rather than cut
  // short, since a cut name could point at another file.
  EXPECT_EQ(ZoneFileName(std::string(kMaxZoneFileName - 12, 'a'), 1, 0, 1).size(), kMaxZoneFileName);
}

TEST(ZoneGrid, OnlyNamesInsideTheApplicationsPlacesMayBeLoaded) {
  struct Case {
    const char* name;
    bool inside;
  };
  // Two dots count against a name where they form a whole path part, so a..b.yobj passes while
  // rooms\..\x fails, although it would not climb out of the starting folder. Both kinds of slash
  // separate parts. A leading slash, a drive letter, a URL scheme and the empty name are refused
  // too.
  const Case cases[] = {{"hall.yobj", true},     {"rooms/hall.yobj", true},     {"rooms\\hall.yobj", true},
                        {"a..b.yobj", true},     {"../hall.yobj", false},       {"rooms/../../x.yobj", false},
                        {"rooms\\..\\x", false}, {"/etc/hall.yobj", false},     {"\\\\host\\share\\x", false},
                        {"C:/hall.yobj", false}, {"http://host/x.yobj", false}, {"", false},
                        {"rooms/..", false}};
  for (const Case& c : cases) EXPECT_EQ(IsZoneContentNameInside(c.name), c.inside) << c.name;
}

TEST(RotationBetween, TurnsCarryTheFirstDirectionOntoTheSecond) {
  struct Case {
    XYZ from, to;
    float angle;
  };
  // The sign tells the direction of the turn: from +z to +x is a quarter turn of +pi/2, and
  // swapping the two directions gives -pi/2.
  const Case cases[] = {
      {{0, 0, 1}, {0, 0, 1}, 0},         // no turn
      {{0, 0, 1}, {0, 0, -1}, kPi},      // a half turn
      {{0, 0, 1}, {1, 0, 0}, kPi / 2},   // about the vertical: by the angles with the z axis
      {{1, 0, 0}, {0, 0, 1}, -kPi / 2},  // the other way
  };
  for (const Case& c : cases) {
    XYZ axis;
    EXPECT_NEAR(RotationBetween(c.from, c.to, axis), c.angle, 1e-4) << c.to.x << " " << c.to.y << " " << c.to.z;
  }
  // Starting from nines shows that the call writes the axis even for a half turn instead of
  // leaving the caller's old values. Opposite directions do not settle one axis, so a caller has
  // to cope with zeros here.
  XYZ axis{9, 9, 9};
  RotationBetween(XYZ{0, 0, 1}, XYZ{0, 0, -1}, axis);
  EXPECT_EQ(axis.x + axis.y + axis.z, 0) << "a half turn has no axis";
}

// A scene whose zone folder and rooms lie in a temporary application folder.
class ZoneLoading : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The doorways' frames are outlines of the vector module.
    static constexpr EngineModule modules[] = {kDrawingModule, kVectorModule, k3DModule};
    RegisterModules(modules);
  }
  void SetUp() override {
    context_.workingPath = folder_.Path();
    // Write opens a plain ofstream, which does not create missing folders, so zones must exist
    // before the first zone file is written.
    std::filesystem::create_directories(folder_ / "zones");
    scene_ = dynamic_cast<Scene3D*>(context_.GetObjectClass("Scene3D")->NewObject("scene", nullptr));
    ASSERT_NE(scene_, nullptr);
    scene_->SetContentPath("zones");
  }
  void TearDown() override { TreeNode::Free(scene_); }

  // The temporary stream is closed at the end of the statement, so the text is written out before
  // the test goes on to load the file.
  void Write(const std::string& name, const std::string& text) { std::ofstream(folder_ / name) << text; }
  // A zone file holding one group named after the cell.
  void WriteZone(int x, int y, int z) {
    const std::string cell = std::to_string(x) + "_" + std::to_string(y) + "_" + std::to_string(z);
    // Adding 10 keeps a minus sign out of the object name for indices down to -10: cell (1, 0, -2)
    // is written to zones/z1_0_-2.yobj and holds hill11_8. The y index is left out of the object
    // name.
    Write("zones/z" + cell + ".yobj", "object zone : World3D { object hill" + std::to_string(x + 10) + "_" +
                                          std::to_string(z + 10) + " : Group3D { }; };\n");
  }
  // Waits for the preload of `target`'s file and lets the main thread take
  // what it read.
  void FinishPreload(NamedObject* target, const char* key) {
    ContentStore& store = context_.Content();
    ThreadPreload* worker = nullptr;
    for (TreeNode* node : ChildrenOf(store.ThreadList()))
      if (auto* candidate = static_cast<ThreadPreload*>(node); candidate->target == target) worker = candidate;
    // A failed ASSERT returns from this helper alone, and the calling test goes on. The key serves
    // just for the message and may be null.
    ASSERT_NE(worker, nullptr) << (key ? key : "a scenery");
    worker->WaitFinish();
    // WaitFinish waits for the reading, but the result is handed over in this call, which the test
    // makes itself in place of a main loop. The count of 1 also says that no other preload was
    // taken along with it.
    EXPECT_EQ(store.ProcessFinishedPreloads(), 1);
  }
  Zone3D* Zone(int x, int y, int z) {
    return dynamic_cast<Zone3D*>(NamedObjectOf(scene_->MyChild(ZoneObjectName(x, y, z).c_str())));
  }
  std::vector<std::string> LoadedZones() {
    std::vector<std::string> names;
    // First and Next share a position kept by the list, so a nested walk over the same list would
    // disturb this one. The names come out in list order, and the tests compare that order.
    for (Zone3D* zone = scene_->zones.First(); zone; zone = scene_->zones.Next()) names.push_back(zone->Name());
    return names;
  }
  // Stands the walker at `centre`, looking from `eye`, and checks the zones.
  Zone3D* Walk(XYZ eye, XYZ centre) {
    scene_->eye = eye;
    scene_->centre = centre;
    // CheckZone works from the eye and centre, so both must be set before it. It returns the zone
    // of the walker's cell, or null when that zone cannot be loaded.
    return scene_->CheckZone();
  }

  TempFolder folder_;
  AppContext context_;
  Scene3D* scene_ = nullptr;
};

TEST_F(ZoneLoading, AZoneFileIsReadIntoItsZoneAtItsGridPlace) {
  WriteZone(1, 0, -2);
  // With false the file is read before the call returns; true leaves the reading to a thread, as
  // in the preload tests below.
  Zone3D* zone = scene_->LoadZone(1, 0, -2, false);
  ASSERT_NE(zone, nullptr);
  EXPECT_STREQ(zone->Name(), "$z1_0_-2");
  EXPECT_TRUE(zone->loaded);
  EXPECT_EQ(zone->ParentObject(), scene_);
  EXPECT_TRUE(zone->flags & kObjInternal) << "loaded zones are not written with the scene";
  // The centre is the index times the cell size of 500: 1 * 500 here and -2 * 500 for z.
  EXPECT_EQ(zone->center.x, 500);
  EXPECT_EQ(zone->center.z, -1000);
  ASSERT_NE(zone->MyChild("hill11_8"), nullptr) << "the world's 3D children move under the zone";
  EXPECT_EQ(zone->MyChild("zone"), nullptr) << "the world itself is freed";
  EXPECT_EQ(scene_->LoadZone(1, 0, -2, false), zone) << "a loaded zone is found, not read again";
  EXPECT_EQ(ChildrenOf(zone).size(), 1u);
}

TEST_F(ZoneLoading, AMissingZoneFileIsNoErrorAndLeavesAnEmptyPlacedZone) {
  testing::internal::CaptureStderr();
  Zone3D* zone = scene_->LoadZone(4, 0, 4, false);
  EXPECT_EQ(testing::internal::GetCapturedStderr().find("Refused"), std::string::npos);
  ASSERT_NE(zone, nullptr);
  EXPECT_TRUE(zone->loaded) << "so that it is not looked for again while in view";
  EXPECT_TRUE(ChildrenOf(zone).empty());
  EXPECT_EQ(zone->center.x, 2000);
  scene_->SetContentPath(nullptr);
  EXPECT_EQ(scene_->LoadZone(5, 0, 5, false), nullptr) << "no folder and no spread: no zone";
}

TEST_F(ZoneLoading, TheSpreadTemplateIsCopiedShownIntoEveryZone) {
  auto* tree = dynamic_cast<Object3D*>(context_.GetObjectClass("Group3D")->NewObject("tree", scene_));
  scene_->spread = tree;
  tree->AddRefObject(scene_);
  tree->draw_style |= kDrawStyleHidden;
  scene_->SetContentPath(nullptr);
  Zone3D* zone = scene_->LoadZone(-1, 0, 3, false);
  ASSERT_NE(zone, nullptr);
  EXPECT_EQ(zone->center.x, -500);
  EXPECT_EQ(zone->center.z, 1500);
  const std::vector<TreeNode*> children = ChildrenOf(zone);
  ASSERT_EQ(children.size(), 1u);
  // The hidden bit has to be cleared on the copy, since a plain copy of the hidden template would
  // not show either.
  EXPECT_FALSE(DrawableOf(children.front())->draw_style & kDrawStyleHidden);
  EXPECT_TRUE(tree->draw_style & kDrawStyleHidden) << "the template stays hidden";
}

TEST_F(ZoneLoading, WalkingAcrossABorderLoadsTheNewZoneAndFreesTheOldOne) {
  WriteZone(0, 0, 0);
  WriteZone(0, 0, 1);
  // A short look: only the walker's own cell.
  Zone3D* first = Walk(XYZ{0, 10, -100}, XYZ{0, 0, 0});
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(LoadedZones(), (std::vector<std::string>{"$z0_0_0"}));
  EXPECT_EQ(scene_->zone_index, (std::array<int, 3>{0, 0, 0}));
  // The eye at z 500 and the centre at z 600 both fall in cell 1 (600 / 500 = 1.2), and the short
  // look between them does not keep cell 0 in view, so its zone goes.
  Zone3D* second = Walk(XYZ{0, 10, 500}, XYZ{0, 0, 600});
  EXPECT_EQ(second, Zone(0, 0, 1));
  EXPECT_EQ(scene_->current_zone, second);
  EXPECT_EQ(LoadedZones(), (std::vector<std::string>{"$z0_0_1"}));
  EXPECT_EQ(Zone(0, 0, 0), nullptr) << "the zone left behind is deleted";
  EXPECT_EQ(scene_->zone_index, (std::array<int, 3>{0, 0, 1}));
  // A long look from the first cell reaches the centre of the second.
  Walk(XYZ{0, 10, -100}, XYZ{0, 0, 400});
  EXPECT_EQ(LoadedZones(), (std::vector<std::string>{"$z0_0_1", "$z0_0_0"}));
  // Turned about, with the eye at the centre: only the own cell stays.
  Walk(XYZ{0, 10, 600}, XYZ{0, 0, 600});
  EXPECT_EQ(LoadedZones(), (std::vector<std::string>{"$z0_0_1"}));
}

TEST_F(ZoneLoading, ADeletedCurrentZoneIsForgotten) {
  WriteZone(0, 0, 0);
  Zone3D* zone = Walk(XYZ{0, 10, -100}, XYZ{0, 0, 0});
  ASSERT_NE(zone, nullptr);
  zone->RemoveForDelete();
  TreeNode::Free(zone);
  // Both the pointer and the list must let go of the zone when it is taken out, or the next
  // CheckZone would work on freed memory.
  EXPECT_EQ(scene_->current_zone, nullptr);
  EXPECT_TRUE(scene_->zones.Empty());
}

TEST_F(ZoneLoading, AZoneFolderTooLongFailsCleanly) {
  // ZoneFileName gives an empty name for a folder this long, so LoadZone has nothing to open and
  // must return null without leaving a half-made zone in the list.
  scene_->SetContentPath(std::string(5000, 'z').c_str());
  testing::internal::CaptureStderr();
  EXPECT_EQ(scene_->LoadZone(0, 0, 0, false), nullptr);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("Refused"), std::string::npos) << "the refusal is logged";
  testing::internal::CaptureStderr();
  EXPECT_EQ(Walk(XYZ{0, 10, -100}, XYZ{0, 0, 0}), nullptr);
  testing::internal::GetCapturedStderr();
  EXPECT_TRUE(scene_->zones.Empty());
}

// A hall whose doorways are met in the order side (a child of the
// scenery), then Mainland and back (children of its room); each has a frame
// 20 wide and 20 high.
constexpr const char* kHall =
    "object hall : World3D {\n"
    "  object side : Doorway { object frame : Line { points = (-10, 0, 10, 0, 10, 20, -10, 20); }; outline = frame; "
    "};\n"
    "  object room : Room {\n"
    "    object Mainland : Doorway {\n"
    "      center = (0, 0, 40);\n"
    "      object frame : Line { points = (-10, 0, 10, 0, 10, 20, -10, 20); };\n"
    "      outline = frame;\n"
    "    };\n"
    "    object back : Doorway {\n"
    "      center = (10, 0, 0);\n"
    "      object frame : Line { points = (-10, 0, 10, 0, 10, 20, -10, 20); };\n"
    "      outline = frame;\n"
    "    };\n"
    "  };\n"
    "};\n";

TEST_F(ZoneLoading, AnEntryEntersByTheDoorwayItNamesElseByMainOrFrontElseByTheFirst) {
  Write("hall.yobj", kHall);
  Write("shed.yobj", "object shed : World3D { object b : Doorway { }; object a : Doorway { }; };\n");
  struct Case {
    const char* entry;
    const char* door;
  };
  // BACK finds back, so case is ignored. The entry east names no doorway and falls to Mainland,
  // whose name begins with Main, even though side is met earlier; an entry without a doorway name
  // does the same. The shed has neither c nor a Main or Front doorway and so gives b, which stands
  // before a in the file.
  const Case cases[] = {
      {"hall.yobj#BACK", "back"}, {"hall.yobj#east", "Mainland"}, {"hall.yobj", "Mainland"}, {"shed.yobj#c", "b"}};
  for (const Case& c : cases) {
    auto* outside = dynamic_cast<Doorway*>(context_.GetObjectClass("Doorway")->NewObject("outside", scene_));
    Zone3D* scenery = scene_->LoadScenery(c.entry, false, outside);
    ASSERT_NE(scenery, nullptr) << c.entry;
    ASSERT_NE(scenery->entry_doorway, nullptr) << c.entry;
    EXPECT_STREQ(scenery->entry_doorway->Name(), c.door) << c.entry;
    EXPECT_EQ(scenery->scene, scene_);
    scene_->current_scenery = scenery;
    EXPECT_EQ(scene_->EnterDoor(), scenery->entry_doorway);
    // Unloading at the end of each round makes the next one read hall.yobj afresh; otherwise the
    // hall already loaded would be found instead.
    scene_->UnloadRoom(scenery->Name());
    EXPECT_EQ(scene_->current_scenery, nullptr) << "unloading the current scenery forgets it";
    outside->RemoveForDelete();
    TreeNode::Free(outside);
  }
}

TEST_F(ZoneLoading, ASceneryIsFoundThroughEveryDoorwayThatAskedForIt) {
  Write("hall.yobj", kHall);
  auto* front = dynamic_cast<Doorway*>(context_.GetObjectClass("Doorway")->NewObject("front", scene_));
  auto* rear = dynamic_cast<Doorway*>(context_.GetObjectClass("Doorway")->NewObject("rear", scene_));
  const char* entry = "hall.yobj#back";
  Zone3D* hall = scene_->LoadScenery(entry, false, front);
  ASSERT_NE(hall, nullptr);
  EXPECT_STREQ(entry, "hall.yobj#back") << "the caller's text is left as it was";
  // The name drops the part from # on, so requests for different doorways of one file meet at the
  // same scenery.
  EXPECT_STREQ(hall->Name(), "hall.yobj");
  ASSERT_NE(hall->room, nullptr);
  EXPECT_STREQ(hall->room->Name(), "room");
  EXPECT_EQ(hall->doorways.Size(), 3u);
  // The entry doorway at (10, 0, 0) is placed on the doorway entered
  // through, which stands at the origin facing +z like the entry: the hall
  // is turned half about so that the two face each other.
  EXPECT_NEAR(hall->center.x, -10, 1e-4);
  EXPECT_NEAR(hall->center.z, 0, 1e-4);
  EXPECT_NEAR(hall->angle, -kPi, 1e-4);
  EXPECT_EQ(scene_->LoadScenery("hall.yobj", false, rear), hall) << "asked again, it is not read again";
  EXPECT_EQ(hall->doorways.Size(), 3u);
  EXPECT_EQ(scene_->GetOutsideScenery(front), hall);
  EXPECT_EQ(scene_->GetOutsideScenery(rear), hall);
  scene_->current_scenery = hall;
  EXPECT_EQ(scene_->GetOutsideScenery(front), nullptr) << "never the scenery the walker is in";
  EXPECT_EQ(scene_->CurrentRoom(), hall->room);
  rear->RemoveForDelete();
  TreeNode::Free(rear);
  // Both front and rear had asked for the hall; freeing rear leaves front as the single one in
  // entered_by.
  EXPECT_EQ(hall->loading_doorway, nullptr) << "a deleted doorway is forgotten";
  EXPECT_EQ(hall->entered_by.Size(), 1u);
}

TEST_F(ZoneLoading, RoomFilesOutsideTheApplicationAreRefused) {
  Write("hall.yobj", kHall);
  auto* door = dynamic_cast<Doorway*>(context_.GetObjectClass("Doorway")->NewObject("door", scene_));
  for (const char* entry : {"../hall.yobj#back", "/etc/hall.yobj", "zones/../../hall.yobj"}) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(scene_->LoadScenery(entry, false, door), nullptr) << entry;
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Refused"), std::string::npos) << entry;
  }
  EXPECT_TRUE(scene_->sceneries.Empty());
  // An absolute path is accepted when it leads into the working folder, whereas
  // IsZoneContentNameInside by itself turns down a name with a leading slash such as
  // /etc/hall.yobj.
  const std::string inside = folder_ / "hall.yobj";
  EXPECT_NE(scene_->LoadScenery(inside.c_str(), false, door), nullptr) << "a full path into the application";
}

TEST_F(ZoneLoading, LoadRoomWithoutAnEntryLoadsTheFirstScenery) {
  Write("hall.yobj", kHall);
  scene_->init_scenery = NewString("hall.yobj");
  auto* door = dynamic_cast<Doorway*>(context_.GetObjectClass("Doorway")->NewObject("door", scene_));
  scene_->LoadRoom(door, false);
  ASSERT_EQ(scene_->sceneries.Size(), 1u);
  EXPECT_STREQ(scene_->sceneries.First()->Name(), "hall.yobj");
  scene_->LoadRoom(nullptr, false);
  EXPECT_EQ(scene_->sceneries.Size(), 1u);
}

TEST_F(ZoneLoading, NewContentFreesTheLoadedZonesAndSceneries) {
  WriteZone(0, 0, 0);
  Write("hall.yobj", kHall);
  Walk(XYZ{0, 10, -100}, XYZ{0, 0, 0});
  scene_->current_scenery = scene_->LoadScenery("hall.yobj", false, nullptr);
  // Cleared so that the pending bit checked at the end must have been set by the LoadContent call.
  scene_->state = 0;
  Write("other.yobj", "object other : World3D { object box : Group3D { }; };\n");
  scene_->LoadContent("other.yobj", nullptr, nullptr, nullptr, nullptr);
  EXPECT_TRUE(scene_->zones.Empty());
  EXPECT_TRUE(scene_->sceneries.Empty());
  EXPECT_EQ(scene_->current_zone, nullptr);
  EXPECT_EQ(scene_->current_scenery, nullptr);
  EXPECT_EQ(Zone(0, 0, 0), nullptr);
  EXPECT_TRUE(scene_->state & kSceneFirstSceneryPending);
}

TEST_F(ZoneLoading, AThreadPreloadedZoneIsTakenOnceWhenTheZoneLoads) {
  WriteZone(2, 0, 0);
  Zone3D* zone = scene_->LoadZone(2, 0, 0, true);
  ASSERT_NE(zone, nullptr);
  EXPECT_FALSE(zone->loaded) << "the scene does not wait for the preload";
  FinishPreload(zone, "z2_0_0");
  // Content that has arrived does not yet mark the zone loaded; the next LoadZone does that and
  // also places it at 2 * 500.
  EXPECT_FALSE(zone->loaded);
  EXPECT_EQ(scene_->LoadZone(2, 0, 0, false), zone);
  EXPECT_TRUE(zone->loaded);
  EXPECT_EQ(zone->center.x, 1000);
  const std::vector<TreeNode*> children = ChildrenOf(zone);
  ASSERT_EQ(children.size(), 1u) << "what the preload read is not read again";
  EXPECT_STREQ(NamedObjectOf(children.front())->Name(), "hill12_10");
}

TEST_F(ZoneLoading, AThreadPreloadedSceneryIsSetUpWhenItArrives) {
  Write("hall.yobj", kHall);
  auto* door = dynamic_cast<Doorway*>(context_.GetObjectClass("Doorway")->NewObject("door", scene_));
  door->entry = NewString("hall.yobj#back");
  scene_->LoadRoom(door, true);
  ASSERT_EQ(scene_->sceneries.Size(), 1u);
  Zone3D* hall = scene_->sceneries.First();
  EXPECT_FALSE(hall->loaded);
  FinishPreload(hall, nullptr);
  // Unlike a zone, a scenery needs no second request: taking the finished preload also chooses the
  // entry doorway and finds the room.
  EXPECT_TRUE(hall->loaded);
  ASSERT_NE(hall->entry_doorway, nullptr);
  EXPECT_STREQ(hall->entry_doorway->Name(), "back");
  EXPECT_NE(hall->room, nullptr);
  EXPECT_EQ(scene_->GetOutsideScenery(door), hall);
}

}  // namespace
