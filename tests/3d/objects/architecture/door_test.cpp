// Doors: the frame and panel points of flat and thick doors, their faces,
// the picture's mapping with its margin, and rebuilding after changes.
#include "engine/3d/objects/architecture/door.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/3d/geometry/face_set_test_support.h"
#include "tests/3d/objects/architecture/architecture_draw_support.h"
#include "tests/3d/objects/walkthrough/walkthrough_test_support.h"

namespace {

using face_set_test::Elements;
using face_set_test::Entries;
using walkthrough_test::WalkthroughFixture;

// Points come in pairs round the door from the top right, even ones on the outer edge and odd ones
// on the inner panel; a thick door repeats the eight at the back. A field set after Initialize
// needs WhenAttributeChanged with that field's address before the points are fetched again.
class Doors : public WalkthroughFixture {
 protected:
  Door* NewDoor(float thickness) {
    auto* door = NewOf<Door>("Door", "door", world_);
    door->thickness = thickness;
    door->Initialize();
    return door;
  }
};

// Looks for the end mark at every fourth entry only, so a result of size / 4 proves that the faces
// are triangles throughout.
int Triangles(const std::vector<int32_t>& index) {
  int faces = 0;
  for (size_t k = 3; k < index.size(); k += 4) faces += index[k] == -1 ? 1 : 0;
  return faces;
}

TEST_F(Doors, AThickDoorHasAFrontABackAndOuterSides) {
  Door* door = NewDoor(0.2f);
  const std::vector<XYZ> p = Elements(door->GetPoints());
  ASSERT_EQ(p.size(), 16u);
  for (int k = 0; k < 8; ++k) {
    EXPECT_FLOAT_EQ(p[size_t(k)].z, 0.1f) << k;
    EXPECT_FLOAT_EQ(p[size_t(k + 8)].z, -0.1f) << k;
    EXPECT_EQ(p[size_t(k)].x, p[size_t(k + 8)].x) << k;
  }
  // Point 0 is the outer top right corner; point 5 is the inner bottom left, one unit in from (-4,
  // -5).
  EXPECT_EQ(p[0], (XYZ{4, 5, 0.1f}));
  EXPECT_EQ(p[5], (XYZ{-3, -4, 0.1f}));
  const std::vector<int32_t> index = Entries(door->GetIndex());
  ASSERT_EQ(index.size(), 112u);
  // Ten triangles a side, eight for the frame and two for the panel, and eight round the outer
  // edges: 10 + 10 + 8.
  EXPECT_EQ(Triangles(index), 28);
  EXPECT_EQ(door->ObjTag2(), 202u);
}

TEST_F(Doors, AFlatDoorIsOneSheetAndRebuildsWhenResized) {
  Door* door = NewDoor(0);
  ASSERT_EQ(ElementCount(door->GetPoints()), 8);
  EXPECT_EQ(Entries(door->GetIndex()).size(), 40u);
  EXPECT_EQ((*door->GetPoints())[0], (XYZ{4, 5, 0}));
  door->width = 2;
  door->WhenAttributeChanged(&door->width);
  // Half of the new width; the height is untouched, so y stays 5.
  EXPECT_EQ((*door->GetPoints())[0], (XYZ{1, 5, 0}));
  door->thickness = 1;
  door->WhenAttributeChanged(&door->thickness);
  EXPECT_EQ(ElementCount(door->GetPoints()), 16);
}

TEST_F(Doors, ThePictureCoversTheFrontWithTheInnerPanelAtAMargin) {
  Door* door = NewDoor(0.2f);
  XYStream* uv = door->GetFaceTexCoords();
  ASSERT_EQ(ElementCount(uv), 16);
  const std::vector<XY> first{{1, 1}, {0.75f, 0.75f}, {0, 1}, {0.25f, 0.75f}, {0, 0}, {0.25f, 0.25f}, {1, 0}, {0.75f, 0.25f}};
  for (size_t k = 0; k < 16; ++k) {
    EXPECT_FLOAT_EQ((*uv)[int(k)].x, first[k % 8].x) << k;
    EXPECT_FLOAT_EQ((*uv)[int(k)].y, first[k % 8].y) << k;
  }
  // Without a margin the panel's corner maps to the picture's edge: point 1 goes from 0.75 to 1.
  door->image_marge = 0;
  door->WhenAttributeChanged(&door->image_marge);
  EXPECT_FLOAT_EQ((*door->GetFaceTexCoords())[1].x, 1);
}

}  // namespace

namespace {

// Doors drawn on an off-screen context, one unit a pixel.
class DoorDrawing : public architecture_test::ArchitectureDrawing {};

TEST_F(DoorDrawing, TheFrameAndPanelCoverTheDoorsRectangle) {
  auto* door = dynamic_cast<Door*>(context_.GetObjectClass("Door")->NewObject("door", world_));
  // About its centre the door spans x 6 to 26 and y 4 to 28, and the margin of 4 leaves a panel
  // from 10 to 22 and 8 to 24. The points (7, 5) and (24, 26) therefore fall on the frame.
  door->width = 20;
  door->height = 24;
  door->door_marge = 4;
  door->thickness = 0.2f;
  door->center = XYZ{16, 16, 0};
  door->Initialize();
  // One colour a point.
  door->colors = NewColorStream(16);
  for (int k = 0; k < 16; ++k) (*door->colors)[k] = RGBA{255, 0, 0, 255};
  Wipe();
  door->Draw(0, world_, 0, nullptr, 0);
  const os::Color32 red = os::Color32::FromRGB(255, 0, 0);
  // The panel, and the frame at two corners.
  for (auto [x, y] : {std::pair{16, 16}, std::pair{7, 5}, std::pair{24, 26}}) EXPECT_EQ(At(x, y), red) << x << "," << y;
  // Left of the door's edge at 6, then past its edge at 28.
  EXPECT_EQ(At(3, 16), kWhite);
  EXPECT_EQ(At(16, 30), kWhite);
}

}  // namespace
