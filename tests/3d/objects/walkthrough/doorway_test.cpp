// Doorways of the walk-through world: the status word over steps toward,
// through and away from the frame, the door width, frames that are not 3D,
// placed doorways, the door closing when the walker leaves, and the path's
// walk along its points.
#include "engine/3d/objects/walkthrough/doorway.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/3d/objects/walkthrough/path_3d.h"
#include "engine/geometry/vector_geometry.h"
#include "engine/script/objects/dictionary.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/object_value.h"
#include "tests/3d/objects/walkthrough/walkthrough_test_support.h"

namespace {

using walkthrough_test::WalkthroughFixture;

// A frame 2 × half wide and 30 high standing on y = 0 in the x-y plane.
std::vector<XYZ> Frame(float half) {
  // The fifth point repeats the first, which closes the outline. With half = 10 the frame spans x
  // from -10 to 10 and its plane is z = 0, so the z of a test position is its distance from the
  // doorway.
  return {{-half, 0, 0}, {half, 0, 0}, {half, 30, 0}, {-half, 30, 0}, {-half, 0, 0}};
}

// A doorway that notes the handlers it is asked to run, with the room and
// status they are given.
class NotingDoorway : public Doorway {
 public:
  using Doorway::Doorway;
  // One noted call. The room stays empty and the status 0 when the arguments lack them, so those
  // values alone don't prove that an argument was given.
  struct Call {
    std::string handler;
    std::string room;
    uint32_t status;
  };
  // Notes the call first and then passes it on, so the doorway still behaves as usual. The room's
  // text is copied into a string, which keeps the note valid after the arguments are gone; a null
  // text is noted as empty.
  unsigned char CallScript(const char* name, Dictionary* args, TaggedValue& result) override {
    Call call{name, "", 0};
    if (auto* room = dynamic_cast<ObjectValue*>(args ? args->MyChild("room") : nullptr))
      call.room = room->value.value.p ? static_cast<const char*>(room->value.value.p) : "";
    if (auto* status = dynamic_cast<ObjectValue*>(args ? args->MyChild("status") : nullptr))
      call.status = status->value.value.u;
    calls.push_back(call);
    return Doorway::CallScript(name, args, result);
  }
  std::vector<Call> calls;
};

// An animation that notes the commands it is given.
class NotingAnimation : public NamedObject {
 public:
  NotingAnimation(const char* name, NamedObject* parent) : NamedObject(KernelType(kKernelObject)->ClassID(), name, parent) {}
  using NamedObject::ExecuteAnimation;
  // Keeps the codes in the order given, so a test can check the sequence of starts and stops as
  // well as their number.
  int ExecuteAnimation(unsigned short code) override {
    codes.push_back(code);
    return 0;
  }
  std::vector<int> codes;
};

class Doorways : public WalkthroughFixture {
 protected:
  Doorway* NewDoorway(float half, bool threeD = true) {
    auto* door = NewOf<Doorway>("Doorway", "door", world_);
    return Framed(door, half, threeD);
  }
  // Noting the calls from its making on.
  NotingDoorway* NewNotingDoorway() {
    NotingDoorway* door = Framed(new NotingDoorway(context_.GetObjectClass("Doorway")->ClassID(), "noting", world_), 10, true);
    // Calls noted while the doorway was being made and initialized are dropped, so a test counts
    // only those it causes.
    door->calls.clear();
    return door;
  }
  // A template, so that a NotingDoorway comes back as its own type and its calls can be read
  // without a cast.
  template <class Door>
  Door* Framed(Door* door, float half, bool threeD) {
    // The outline is set before Initialize runs, so the doorway is initialized with its frame
    // already in place.
    Refer<NamedObject>(door, door->outline, Line(door, Frame(half), threeD));
    door->Initialize();
    return door;
  }
};

TEST_F(Doorways, AFreshDoorwayIsClosedWithItsDefaults) {
  Doorway* door = NewDoorway(10);
  EXPECT_EQ(door->status, 0u);
  EXPECT_EQ(door->trigger_max, 10);
  // The steps in the tests below lean on these limits: going from z = 9 to 7.5 passes 8 and enters
  // the range, while z = 11 or 30 lies beyond 10 and is out of it.
  EXPECT_EQ(door->trigger_min, 8);
  EXPECT_EQ(door->door_width, 20);
  EXPECT_EQ(door->ObjTag2(), 120u);
  EXPECT_EQ(door->ObjTag3D(), 0x202001u);
}

TEST_F(Doorways, StepsSetTheRangeAndCrossingBits) {
  struct Case {
    const char* what;
    std::vector<std::pair<float, float>> steps;  // z from, z to, at x = 0 and y = 10
    float y;
    bool passes;
    uint32_t status;
  };
  const uint32_t within = kDoorWithinDoorRange, enter = kDoorEnterRange;
  // The status tells the end of the last step, not a sum of all steps. In "through and out of the
  // range" the first step sets the within and enter bits; the second, from 2 to -11, crosses the
  // frame and ends beyond 10, so these two give way to the exit bit. "Straight in" starts and ends
  // beyond 10 and gets no range bits at all.
  const Case cases[] = {
      {"straight in", {{12, -12}}, 10, true, kDoorOnEnter},
      {"straight out", {{-12, 12}}, 10, true, kDoorOnExit},
      {"into the range from outside", {{9, 7.5f}}, 10, true, within | enter | kDoorEntering},
      {"into the range from inside", {{-9, -7.5f}}, 10, true, within | enter | kDoorExiting},
      {"within the range", {{9, 7.5f}, {7.5f, 5}}, 10, true, within},
      {"through and out of the range", {{9, 7.5f}, {2, -11}}, 10, true, kDoorExitRange | kDoorEntering | kDoorOnEnter},
      {"above the frame", {{9, 7.5f}}, 50, false, 0},
      {"far away", {{20, 30}}, 10, false, 0},
      {"in range, then far", {{9, 7.5f}, {20, 30}}, 10, false, 0},
  };
  for (const Case& c : cases) {
    // Status carries over from step to step, so each case needs a doorway of its own.
    Doorway* door = NewDoorway(10);
    bool passed = false;
    float distance = -1;
    // Only the answer of the last step is kept; earlier steps just prepare the status.
    for (const auto& [from, to] : c.steps) passed = door->TestPassage(XYZ{0, c.y, from}, XYZ{0, c.y, to}, 0, distance);
    EXPECT_EQ(passed, c.passes) << c.what;
    EXPECT_EQ(door->status, c.status) << c.what;
    Drop(door);
  }
}

TEST_F(Doorways, ThePassageDistanceIsMeasuredInTheWorld) {
  Doorway* door = NewDoorway(10);
  float distance = 0;
  ASSERT_TRUE(door->TestPassage(XYZ{0, 10, 6}, XYZ{0, 10, -6}, 0, distance));
  // The distance runs from the start of the step to the crossing, here from z = 6 to 0, and not
  // over the whole step of 12.
  EXPECT_FLOAT_EQ(distance, 6);
  door->center = XYZ{100, 0, 50};
  door->PlacementChanged();
  // Clears the bits left by the first passage. Since the within bit is gone, the next step counts
  // as entering the range although it starts only 4 from the frame.
  door->status = 0;
  ASSERT_TRUE(door->TestPassage(XYZ{103, 10, 54}, XYZ{103, 10, 44}, 0, distance));
  // The frame now stands at z = 50 and spans x from 90 to 110, so a step from z = 54 at x = 103
  // meets it after 4.
  EXPECT_FLOAT_EQ(distance, 4);
  EXPECT_EQ(door->status, kDoorWithinDoorRange | kDoorEnterRange | kDoorEntering | kDoorOnEnter);
  EXPECT_FALSE(door->TestPassage(XYZ{3, 10, 4}, XYZ{3, 10, -6}, 0, distance)) << "where the door is not";
}

TEST_F(Doorways, TheDoorWidthLimitsTheRangeUnlessItIsZero) {
  // A frame 60 wide, walked through 15 beside its middle.
  struct Case {
    float width;
    bool passes;
  };
  // The width counts from the middle: 20 reaches 10 to either side and refuses x = 15, while 40
  // reaches 20 and lets it pass. Zero and negative widths set no limit, leaving only the frame,
  // which reaches 30.
  for (const Case& c : {Case{20, false}, Case{0, true}, Case{-5, true}, Case{40, true}}) {
    Doorway* door = NewDoorway(30);
    door->door_width = c.width;
    float distance = 0;
    EXPECT_EQ(door->TestPassage(XYZ{15, 10, 12}, XYZ{15, 10, -12}, 0, distance), c.passes) << c.width;
    Drop(door);
  }
}

TEST_F(Doorways, AFlatFrameNeverPassesButItsRangeFollowsTheWalker) {
  Doorway* door = NewDoorway(10, false);
  float distance = 0;
  EXPECT_FALSE(door->TestPassage(XYZ{0, 10, 12}, XYZ{0, 10, -12}, 0, distance));
  EXPECT_EQ(door->status, 0u);
  door->SetOpen(true);
  // With a 3D frame this step would enter the range and set its bits. Here none are set, and the
  // open bit is cleared as well.
  EXPECT_FALSE(door->TestPassage(XYZ{0, 10, 9}, XYZ{0, 10, 7.5f}, 0, distance));
  EXPECT_EQ(door->status, 0u) << "no passage closes the open door";
}

TEST_F(Doorways, AnOpenDoorClosesWhenTheWalkerGoesFar) {
  Doorway* door = NewDoorway(10);
  door->SetOpen(true);
  EXPECT_EQ(door->status, kDoorOpen);
  door->SetOpen(true);
  EXPECT_EQ(door->status, kDoorOpen);
  float distance = 0;
  EXPECT_FALSE(door->TestPassage(XYZ{0, 10, 20}, XYZ{0, 10, 30}, 0, distance));
  EXPECT_EQ(door->status, 0u);
  // An empty frame changes nothing.
  auto* bare = NewOf<Doorway>("Doorway", "bare", world_);
  bare->SetOpen(true);
  EXPECT_FALSE(bare->TestPassage(XYZ{0, 10, 20}, XYZ{0, 10, 30}, 0, distance));
  EXPECT_EQ(bare->status, kDoorOpen);
}

TEST_F(Doorways, LeavingAnOpenDoorIsHeardOnce) {
  NotingDoorway* door = NewNotingDoorway();
  door->SetOpen(true);
  float distance = 0;
  // The first far step closes the door and raises the event; the second finds nothing left to
  // close and stays silent.
  for (int k = 0; k < 2; ++k) EXPECT_FALSE(door->TestPassage(XYZ{0, 10, 20}, XYZ{0, 10, 30}, 0, distance));
  ASSERT_EQ(door->calls.size(), 1u);
  EXPECT_EQ(door->calls[0].handler, "OnLeaveDoor");
  // A doorway of no scene names no room; the status is the one after closing.
  EXPECT_EQ(door->calls[0].room, "");
  EXPECT_EQ(door->calls[0].status, 0u);
  // Within range, then far: heard again, with the range still set.
  door->TestPassage(XYZ{0, 10, 9}, XYZ{0, 10, 7.5f}, 0, distance);
  door->TestPassage(XYZ{0, 10, 20}, XYZ{0, 10, 30}, 0, distance);
  ASSERT_EQ(door->calls.size(), 2u);
  // The event carries the range bits as they were before the far step cleared them; the case "in
  // range, then far" above ends with a status of 0.
  EXPECT_EQ(door->calls[1].status, kDoorWithinDoorRange | kDoorEnterRange | kDoorEntering);
}

TEST_F(Doorways, TheEventNamesTheSceneryByItsFileName) {
  NotingDoorway* door = NewNotingDoorway();
  auto* scenery = NewOf<NamedObject>("Object3D", "rooms/Hall.yobj", world_);
  door->status = kDoorOpen;
  RaiseDoorwayEvent("OnEnterDoor", scenery, door);
  auto* zone = NewOf<NamedObject>("Object3D", "$z1_0_-2", world_);
  RaiseDoorwayEvent("OnLeaveDoor", zone, door);
  ASSERT_EQ(door->calls.size(), 2u);
  // The directory and the extension are both cut from "rooms/Hall.yobj". The zone's name below has
  // neither and comes through unchanged.
  EXPECT_EQ(door->calls[0].room, "Hall");
  EXPECT_EQ(door->calls[0].status, kDoorOpen);
  EXPECT_EQ(door->calls[1].room, "$z1_0_-2");
}

TEST_F(Doorways, OpeningAndClosingRunTheirAnimations) {
  Doorway* door = NewDoorway(10);
  auto* opening = new NotingAnimation("opening", world_);
  auto* closing = new NotingAnimation("closing", world_);
  Refer<NamedObject>(door, door->open_animation, opening);
  Refer<NamedObject>(door, door->close_animation, closing);
  door->SetOpen(true);
  door->SetOpen(true);
  door->SetOpen(false);
  // Start 2, stop 3; an open door does not start opening again.
  EXPECT_EQ(opening->codes, (std::vector<int>{2, 3}));
  // Each call to open stops the closing animation, even when the door is open already, which gives
  // 3, 3; closing the door then starts it with 2.
  EXPECT_EQ(closing->codes, (std::vector<int>{3, 3, 2}));
  // A deleted animation is forgotten; going, the doorway stops the other.
  Drop(opening);
  EXPECT_EQ(door->open_animation, nullptr);
  // Opening has to work with no opening animation left. It still stops the closing one, which adds
  // the first of the two last 3s; dropping the door adds the other.
  door->SetOpen(true);
  Drop(door);
  EXPECT_EQ(closing->codes, (std::vector<int>{3, 3, 2, 3, 3}));
}

class Paths : public WalkthroughFixture {
 protected:
  Path3D* NewPath(const std::vector<XYZ>& points, bool threeD = true) {
    auto* path = NewOf<Path3D>("Path3D", "path", world_);
    Refer<NamedObject>(path, path->outline, Line(path, points, threeD));
    path->Initialize();
    return path;
  }
  // Steps of `step` from `start` until the walk ends (at most 20): the
  // positions after each step.
  static std::vector<XYZ> Walk(Path3D* path, XYZ start, float step) {
    std::vector<XYZ> visited;
    XYZ position = start, direction{1, 0, 0};
    // The limit keeps a walk that never reports its end from hanging the test; such a walk returns
    // 20 positions.
    for (int k = 0; k < 20; ++k) {
      const bool ended = path->StepAlongPath(position, direction, step);
      visited.push_back(position);
      if (ended) break;
    }
    return visited;
  }
};

TEST_F(Paths, TheWalkStopsOnEachPointItReaches) {
  Path3D* path = NewPath({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}});
  EXPECT_EQ(path->ObjTag2(), 121u);
  EXPECT_EQ(path->segmentStart.x, kPathNotStarted);
  // A step never carries over a point: from x = 8 only 2 of the 4 are used to reach (10, 0, 0),
  // the rest is lost, and the next step starts along z with its full length.
  const std::vector<XYZ> want{{4, 0, 0}, {8, 0, 0}, {10, 0, 0}, {10, 0, 4}, {10, 0, 8}, {10, 0, 10}};
  const std::vector<XYZ> visited = Walk(path, XYZ{0, 0, 0}, 4);
  ASSERT_EQ(visited.size(), want.size());
  for (size_t k = 0; k < want.size(); ++k) EXPECT_NEAR(Distance(visited[k], want[k]), 0, 1e-4) << k;
  // The marker in segmentStart.x is back once the end is reached, so the next call picks its
  // direction and start afresh.
  EXPECT_EQ(path->segmentStart.x, kPathNotStarted) << "the walk can start again";
}

TEST_F(Paths, AWalkerNearerTheLastPointWalksBackward) {
  Path3D* path = NewPath({{0, 0, 0}, {10, 0, 0}});
  // The start is 1 from the last point and about 10 from the first, so the points are walked in
  // reverse and the walk ends on (0, 0, 0).
  const std::vector<XYZ> visited = Walk(path, XYZ{10, 0, 1}, 6);
  ASSERT_FALSE(visited.empty());
  EXPECT_EQ(visited.back(), (XYZ{0, 0, 0}));
  EXPECT_TRUE(path->reversedPoints);
  // From nearer the first point the reversed copy is dropped.
  Walk(path, XYZ{-1, 0, 0}, 6);
  EXPECT_FALSE(path->reversedPoints);
}

TEST_F(Paths, AFlatPathOrNoneIsNotWalked) {
  Path3D* flat = NewPath({{0, 0, 0}, {10, 0, 0}}, false);
  XYZ position{1, 2, 3}, direction{0, 0, 1};
  // False is also what a walk still under way returns, so a caller can't tell from it that there
  // is nothing to walk; the unchanged position shows it.
  EXPECT_FALSE(flat->StepAlongPath(position, direction, 5));
  EXPECT_EQ(position, (XYZ{1, 2, 3}));
  auto* bare = NewOf<Path3D>("Path3D", "bare", world_);
  EXPECT_FALSE(bare->StepAlongPath(position, direction, 5));
  EXPECT_EQ(bare->segmentStart.x, kPathNotStarted);
}

}  // namespace
