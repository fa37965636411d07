// The BVH reader: joints and their channel layouts, frame values in stream
// order with rotations stored X, Y, Z, and texts that are refused or read
// only as far as their bytes go.
#include "engine/3d/objects/motion/bvh_reader.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A standard file: a six-channel root, a rotation joint, an End Site.
constexpr const char* kWalk = R"(HIERARCHY
ROOT Hips
{
  OFFSET 0 10 0
  CHANNELS 6 Xposition Yposition Zposition Zrotation Xrotation Yrotation
  JOINT Chest
  {
    OFFSET 0 5 0
    CHANNELS 3 Zrotation Xrotation Yrotation
    End Site
    {
      OFFSET 0 2.5 0
    }
  }
}
MOTION
Frames: 2
Frame Time: 0.033333
1 2 3 10 20 30 40 50 60
4 5 6 11 21 31 41 51 61
)";

// A root whose only joint has the channels given.
std::string WithJointChannels(const std::string& channels, const std::string& frames) {
  // The root's three rotation channels take the first three numbers of a frame row, so the joint's
  // own values begin at the fourth. `frames` is everything after the MOTION line, which lets a
  // test leave out the frame count or break a row.
  return "HIERARCHY\nROOT r\n{\n OFFSET 0 0 0\n CHANNELS 3 Zrotation Xrotation Yrotation\n JOINT j\n {\n  OFFSET 1 0 0\n"
         "  CHANNELS " + channels + "\n  End Site\n  {\n   OFFSET 0 1 0\n  }\n }\n}\nMOTION\n" + frames;
}

// The tolerance is absolute, and a NaN in either point makes the two differ.
bool SamePoint(const XYZ& a, const XYZ& b) {
  return std::abs(a.x - b.x) < 1e-5f && std::abs(a.y - b.y) < 1e-5f && std::abs(a.z - b.z) < 1e-5f;
}

struct Read {
  bool accepted = false;
  BvhMotion motion;
  std::string fault;
};

// Each call reads into a new result, so no motion or fault text carries over from one case to the
// next. `currentFrames` stands in where the text gives no frame count.
Read ReadText(const std::string& text, int32_t currentFrames = 0) {
  Read read;
  read.accepted = ReadBvhMotion(text, currentFrames, read.motion, read.fault);
  return read;
}

TEST(BvhReading, AStandardFileGivesItsJointsEndSitesFramesAndInterval) {
  const Read read = ReadText(kWalk);
  ASSERT_TRUE(read.accepted) << read.fault;
  ASSERT_TRUE(read.motion.root);
  const BvhJoint& root = *read.motion.root;
  EXPECT_TRUE(SamePoint(root.offset, XYZ{0, 10, 0}));
  EXPECT_TRUE(root.hasPosition && root.hasRotation);
  ASSERT_EQ(root.children.size(), 1u);
  const BvhJoint& chest = root.children[0];
  EXPECT_EQ(chest.name, "Chest");
  EXPECT_TRUE(chest.hasRotation && !chest.hasPosition);
  ASSERT_EQ(chest.children.size(), 1u);
  const BvhJoint& end = chest.children[0];
  EXPECT_EQ(end.name, "Site");
  EXPECT_TRUE(SamePoint(end.offset, XYZ{0, 2.5f, 0}));
  EXPECT_FALSE(end.hasPosition || end.hasRotation);
  EXPECT_EQ(read.motion.frames, 2);
  // The 0.033333 seconds of the file become 33 whole milliseconds.
  EXPECT_EQ(read.motion.interval, 33);
  // Values in stream order; rotations given Z, X, Y are stored X, Y, Z.
  ASSERT_EQ(root.positions.size(), 2u);
  EXPECT_TRUE(SamePoint(root.positions[1], XYZ{4, 5, 6}));
  // After its position the root reads 10, 20, 30 from the first row as Z, X, Y, so x is 20, y is
  // 30 and z is 10. The chest's 41, 51, 61 in the second row are reordered the same way.
  EXPECT_TRUE(SamePoint(root.rotations[0], XYZ{20, 30, 10}));
  EXPECT_TRUE(SamePoint(chest.rotations[1], XYZ{51, 61, 41}));
}

TEST(BvhReading, TheFirstChannelNameDecidesAThreeChannelJointsStream) {
  struct Case {
    const char* channels;
    bool position, rotation;
  } const cases[] = {
      {"3 Xposition Yposition Zposition", true, false},
      {"3 Zrotation Xrotation Yrotation", false, true},
      {"3 Yrotation Xrotation Zrotation", false, false},
      {"2 Zrotation Xrotation", false, false},
      {"6 Xposition Yposition Zposition Zrotation Xrotation Yrotation", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.channels);
    // The row holds numbers only for the streams a joint is expected to have. For "3 Yrotation
    // Xrotation Zrotation" it is just 1 2 3, all of them the root's, although the joint names
    // three channels.
    const int values = 3 + (c.position ? 3 : 0) + (c.rotation ? 3 : 0);
    std::string frame;
    for (int k = 1; k <= values; ++k) frame += std::to_string(k) + " ";
    const Read read = ReadText(WithJointChannels(c.channels, "Frames: 1\nFrame Time: 0.1\n" + frame + "\n"));
    ASSERT_TRUE(read.accepted) << read.fault;
    const BvhJoint& joint = read.motion.root->children[0];
    EXPECT_EQ(joint.hasPosition, c.position);
    EXPECT_EQ(joint.hasRotation, c.rotation);
    // A joint without a stream takes no values: the joint's own come right
    // after the root's three.
    if (c.position) {
      EXPECT_TRUE(SamePoint(joint.positions[0], XYZ{4, 5, 6}));
    }
    if (c.rotation) {
      // With a position first, the rotation reads 7, 8, 9 as Z, X, Y and is stored as (8, 9, 7).
      // Without one it starts at 4 and is stored as (5, 6, 4).
      EXPECT_TRUE(SamePoint(joint.rotations[0], c.position ? XYZ{8, 9, 7} : XYZ{5, 6, 4}));
    }
    // If a joint without a stream still claimed numbers, the row would be too short and this frame
    // would not be counted.
    EXPECT_EQ(read.motion.frames, 1);
  }
}

TEST(BvhReading, AFrameCountOfZeroOrBelowLeavesEveryStreamEmpty) {
  for (const char* count : {"0", "-5"}) {
    SCOPED_TRACE(count);
    const Read read = ReadText(WithJointChannels("3 Zrotation Xrotation Yrotation",
                                                 std::string("Frames: ") + count + "\nFrame Time: 0.1\n1 2 3 4 5 6\n"));
    ASSERT_TRUE(read.accepted) << read.fault;
    EXPECT_EQ(read.motion.frames, 0);
    EXPECT_TRUE(read.motion.root->rotations.empty());
    EXPECT_TRUE(read.motion.root->children[0].rotations.empty());
  }
}

TEST(BvhReading, AHierarchyWithoutAMotionPartGivesTheSkeletonAlone) {
  std::string text = kWalk;
  // The hierarchy's braces are all closed before this word, so the skeleton is complete and just
  // the motion part goes unrecognised.
  text.replace(text.find("MOTION"), 6, "NOTION");
  // The current count of 7 must not size any stream here, because there are no frame values to
  // fill it.
  const Read read = ReadText(text, 7);
  ASSERT_TRUE(read.accepted) << read.fault;
  ASSERT_TRUE(read.motion.root);
  EXPECT_FALSE(read.motion.frames);
  EXPECT_FALSE(read.motion.interval);
  EXPECT_TRUE(read.motion.root->positions.empty());
}

TEST(BvhReading, WithoutAFrameCountTheStreamsTakeTheCurrentOne) {
  // "Count" stands where "Frames:" is expected, so the passed count of 1 sizes the streams. The
  // result's own frame count still tests false, which tells the caller that the file gave none.
  const Read read = ReadText(WithJointChannels("3 Zrotation Xrotation Yrotation", "Count\nFrame Time: 0.5\n1 2 3 4 5 6\n"), 1);
  ASSERT_TRUE(read.accepted) << read.fault;
  EXPECT_FALSE(read.motion.frames);
  EXPECT_EQ(read.motion.interval, 500);
  ASSERT_EQ(read.motion.root->children[0].rotations.size(), 1u);
  EXPECT_TRUE(SamePoint(read.motion.root->children[0].rotations[0], XYZ{5, 6, 4}));
}

TEST(BvhReading, BrokenHierarchiesAreRefusedWithAReason) {
  std::string deep = "HIERARCHY\nROOT r\n{\n";
  // None of the 300 joints is closed, so the text also ends inside its hierarchy. The expected
  // fault holds only if the depth limit stops the reader before it gets to the end.
  for (int k = 0; k < 300; ++k) deep += "JOINT j {\nOFFSET 0 0 0\nCHANNELS 0\n";
  const std::string walk = kWalk;
  struct Case {
    std::string text;
    const char* fault;
  } const cases[] = {
      {"", "does not begin with HIERARCHY"},
      {"hierarchy ROOT r { }", "does not begin with HIERARCHY"},
      {walk.substr(0, walk.find("End Site")), "ends inside its hierarchy"},
      {walk.substr(0, walk.find("OFFSET 0 2.5")), "ends inside its hierarchy"},
      {"HIERARCHY ROOT r OFFSET 0 0 0 JOINT j { } }", "places a joint outside every joint"},
      {deep, "nests its joints deeper than 256"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 60));
    const Read read = ReadText(c.text);
    EXPECT_FALSE(read.accepted);
    EXPECT_EQ(read.fault, c.fault);
    // A refusal leaves no partly built skeleton behind, even when the root had already been read.
    EXPECT_FALSE(read.motion.root);
  }
}

TEST(BvhReading, AFileWithoutARootDescribesNoSkeleton) {
  // Being accepted does not promise a skeleton, so a caller has to test the root as well. The
  // count of 3 is not reported either.
  const Read read = ReadText("HIERARCHY\nMOTION\nFrames: 3\n");
  EXPECT_TRUE(read.accepted);
  EXPECT_FALSE(read.motion.root);
  EXPECT_FALSE(read.motion.frames);
}

// A frame here is six numbers, three for the root and three for the joint, and only whole frames
// count. Fourteen numbers give two frames and drop the last two; an "x" as the ninth value leaves
// one. A count too large for 32 bits is no reason to refuse the file: the six numbers present
// still give one frame.
TEST(BvhReading, FramesClaimedBeyondTheBytesReadOnlyWhatIsThere) {
  struct Case {
    const char* frames;
    int32_t read;
  } const cases[] = {
      {"Frames: 1000000000\nFrame Time: 0.1\n1 2 3 4 5 6\n7 8 9 10 11 12\n", 2},
      {"Frames: 3\nFrame Time: 0.1\n1 2 3 4 5 6\n7 8 9 10 11 12\n13 14\n", 2},
      {"Frames: 2\nFrame Time: 0.1\n1 2 3 4 5 6\n7 8 x 10 11 12\n", 1},
      {"Frames: 99999999999999999999\nFrame Time: 0.1\n1 2 3 4 5 6\n", 1},
      // "0x10" reads as 0 followed by the word "x10", which is no number.
      {"Frames: 1\nFrame Time: 0.1\n1 2 3 0x10 5 6\n", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frames);
    const Read read = ReadText(WithJointChannels("3 Zrotation Xrotation Yrotation", c.frames));
    ASSERT_TRUE(read.accepted) << read.fault;
    EXPECT_EQ(read.motion.frames, c.read);
    // Both streams must end at the same length. In the "0x10" case the root's 1 2 3 are complete,
    // yet they are dropped because the joint's part of that frame fails.
    EXPECT_EQ(read.motion.root->rotations.size(), size_t(c.read));
    EXPECT_EQ(read.motion.root->children[0].rotations.size(), size_t(c.read));
  }
}

TEST(BvhReading, NumbersAreReadInCNotation) {
  const Read read = ReadText(WithJointChannels("3 Xposition Yposition Zposition",
                                               "Frames: 1\nFrame Time: 1e-2\n+1.5 -2e1 .25 1E1 3 7\n"));
  ASSERT_TRUE(read.accepted) << read.fault;
  EXPECT_EQ(read.motion.interval, 10);
  EXPECT_EQ(read.motion.frames, 1);
  // The root's +1.5, -2e1 and .25 arrive as Z, X, Y, which gives (-20, 0.25, 1.5). The joint's
  // position keeps stream order, with 1E1 read as 10.
  EXPECT_TRUE(SamePoint(read.motion.root->rotations[0], XYZ{-20, 0.25f, 1.5f}));
  EXPECT_TRUE(SamePoint(read.motion.root->children[0].positions[0], XYZ{10, 3, 7}));
}

}  // namespace
