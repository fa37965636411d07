// The 3D outline object: the drawn part of its points, its line widths in
// pixels, the refused widths, its colour scaling, its ribbons with a
// material (one a stroke), its picking and its script defaults.
#include "engine/3d/objects/lines/outline_3d.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/3d/scene/shape_3d.h"
#include "engine/geometry/hit_settings.h"
#include "engine/platform/draw/v3d_primitives.h"
#include "engine/platform/outline_curves.h"
#include "engine/platform/outline_group.h"
#include "engine/geometry/geo_stream.h"
#include "engine/script/types/value.h"
#include "engine/vector/primitives/outline_polygon.h"
#include "tests/3d/geometry/surface_draw_support.h"

namespace {

using namespace surface_draw_test;

OutlineCurveLine* Line(NamedObject* parent, const std::vector<XYZ>& points) {
  auto* line = new OutlineCurveLine(nullptr, parent);
  line->step = 1;
  line->SetControlPoints(points);
  line->Initialize();
  return line;
}

// Nine points across the view at y = 16, 4 apart.
std::vector<XYZ> Row() {
  std::vector<XYZ> row;
  for (int k = 0; k < 9; ++k) row.push_back(XYZ{float(4 * k), 16.25f, 0});
  return row;
}

class Outline3DTest : public SurfaceDrawFixture {
 protected:
  Outline3D* NewLine(const std::vector<XYZ>& points) {
    auto* line = dynamic_cast<Outline3D*>(context_.GetObjectClass("Outline3D")->NewObject("line", world_));
    line->outline = Line(line, points);
    line->outline->AddRefObject(line);
    line->Initialize();
    return line;
  }
  // The rows of column x that the yellow line paints.
  int LitRows(int x) {
    int n = 0;
    for (int y = 0; y < kSide; ++y) n += At(x, y).b < 128;
    return n;
  }
};

TEST_F(Outline3DTest, TheDrawRangeDrawsItsShareOfThePoints) {
  Outline3D* line = NewLine(Row());
  line->draw_start = 0.25f;
  line->draw_end = 0.75f;
  device.EnableRenderList();
  line->DrawSelf(world_, 0, nullptr);
  std::vector<XYZ> drawn;
  for (const Batch& batch : Recorded()) drawn.insert(drawn.end(), batch.points.begin(), batch.points.end());
  // Of the nine points, those from a quarter (point 2) up to three
  // quarters (before point 6).
  std::vector<float> xs;
  for (const XYZ& p : drawn) xs.push_back(p.x);
  EXPECT_EQ(xs, (std::vector<float>{8, 12, 16, 20}));
  line->draw_end = line->draw_start;
  device.EnableRenderList();
  line->DrawSelf(world_, 0, nullptr);
  EXPECT_TRUE(Recorded().empty());
}

TEST_F(Outline3DTest, LinesAreAsManyPixelsWideAsTheirThickness) {
  struct Case {
    float thick;
    int rows;
  };
  // Smoothed lines touch one row more than their width: the rows of a
  // width are counted against those of the default 1-pixel line.
  Outline3D* line = NewLine(Row());
  line->DrawSelf(world_, 0, nullptr);
  const int onePixel = LitRows(16);
  EXPECT_GE(onePixel, 1);
  for (const Case c : {Case{120003.0f, 3}, Case{120005.0f, 5}, Case{120000.0f, 1}}) {
    Wipe();
    line->thick = c.thick;
    line->DrawSelf(world_, 0, nullptr);
    EXPECT_EQ(LitRows(16) - onePixel, c.rows - 1) << c.thick;
  }
}

// A mesh shows its border and, across it, b − 1 lines one way and a − 1
// the other; its drawing range and evolutions do not apply.
TEST_F(Outline3DTest, AMeshDrawsItsInnerLines) {
  auto* mesh = new OutlineMesh("grid", root_);
  mesh->a = 8;
  mesh->b = 8;
  mesh->aNum = 2;
  mesh->bNum = 3;
  mesh->Initialize();
  auto* line = dynamic_cast<Outline3D*>(context_.GetObjectClass("Outline3D")->NewObject("meshed", world_));
  line->outline = mesh;
  mesh->AddRefObject(line);
  line->draw_start = 0.5f;
  line->Initialize();
  device.EnableRenderList();
  line->DrawSelf(world_, 0, nullptr);
  int innerVertices = -1;
  size_t border = 0;
  for (const Batch& batch : Recorded()) {
    if (batch.primitive == GL_LINES) innerVertices = int(batch.points.size());
    if (batch.primitive == GL_LINE_STRIP) border = batch.points.size();
  }
  EXPECT_EQ(innerVertices, 2 * (2 + 1));
  EXPECT_EQ(border, size_t(PointCount(mesh->GetDrawPoints(), mesh->Dimension())));
}

TEST(LineWidthInPixels, StaysWithinItsBounds) {
  EXPECT_EQ(LineWidthInPixels(120003.0f, 1, 1000), 3.0f);
  EXPECT_EQ(LineWidthInPixels(120000.0f, 1, 1000), 1.0f);
  EXPECT_EQ(LineWidthInPixels(125000.0f, 1, 1000), 1000.0f);
  EXPECT_EQ(LineWidthInPixels(110000.0f, 1, 1000), 1.0f);
}

TEST_F(Outline3DTest, AThicknessOfZeroOrLessIsRefused) {
  Outline3D* line = NewLine(Row());
  for (float refused : {0.0f, -1.0f}) {
    TaggedValue value{};
    value.value.f = refused;
    EXPECT_FALSE(line->AllowAttrChange(&line->thick, value)) << refused;
  }
  TaggedValue value{};
  value.value.f = 0.5f;
  EXPECT_TRUE(line->AllowAttrChange(&line->thick, value));
}

TEST_F(Outline3DTest, IntensityScalesTheColourDrawn) {
  Outline3D* line = NewLine(Row());
  line->color = RGBA{200, 100, 50, 255};
  line->WhenAttributeChanged(&line->color);
  EXPECT_EQ(line->GetRGBA(), (RGBA{200, 100, 50, 255}));
  float half[4] = {0.5f, 0.5f, 0.5f, 1};
  line->SetRGBAIntensity(half);
  EXPECT_EQ(line->currentColour, (RGBA{100, 50, 25, 255}));
  EXPECT_EQ(line->GetRGBAIntensity(), (RGBA{0, 0, 0, 255}));
  line->color = RGBA{0, 100, 50, 255};
  EXPECT_EQ(line->GetRGBAIntensity().red, 255);
}

TEST_F(Outline3DTest, WithAMaterialEachStrokeBecomesARibbon) {
  auto* line = dynamic_cast<Outline3D*>(context_.GetObjectClass("Outline3D")->NewObject("strokes", world_));
  auto* group = new OutlineGroup(nullptr, line);
  for (float y : {4.0f, 16.0f, 28.0f}) Line(group, {{2, y, 0}, {16, y, 0}, {30, y, 0}});
  group->Initialize();
  line->outline = group;
  group->AddRefObject(line);
  line->thick = 2;
  line->material = context_.GetObjectClass("Material")->NewObject("paint", world_);
  line->material->AddRefObject(line);
  line->Initialize();
  world_->eye = XYZ{0, 0, 100};
  world_->centre = XYZ{0, 0, 0};
  V3dColor(RGBA{255, 0, 0, 255});
  line->DrawSelf(world_, 0, nullptr);
  ASSERT_EQ(line->Ribbons().size(), 3u);
  for (Shape3D* ribbon : line->Ribbons()) {
    ASSERT_NE(ribbon->surface, nullptr);
    ASSERT_NE(ribbon->surface->points, nullptr);
    EXPECT_EQ(ribbon->surface->points->rows, 2);
    // Generated and kept apart from the children.
    EXPECT_TRUE(ribbon->flags & kObjInternal);
  }
  for (TreeNode* child : ChildrenOf(line)) EXPECT_EQ(dynamic_cast<Shape3D*>(child), nullptr);
  EXPECT_NE(At(16, 16), kWhite);
  // A new thickness drops them; the next drawing builds them again.
  line->thick = 3;
  line->WhenAttributeChanged(&line->thick);
  EXPECT_TRUE(line->Ribbons().empty());
}

TEST_F(Outline3DTest, PickingTheLineAnswersTheObject) {
  Outline3D* line = NewLine(Row());
  const HitToleranceScope tolerance(2);
  float depth = kNoPick;
  XYZ hit{}, normal{};
  XY tex{};
  EXPECT_EQ(line->PickSelf(XY{10, 16}, nullptr, 0, depth, hit, normal, tex, false), line);
  depth = kNoPick;
  EXPECT_EQ(line->PickSelf(XY{10, 25}, nullptr, 0, depth, hit, normal, tex, false), nullptr);
}

TEST_F(Outline3DTest, AScriptLineStartsYellowAndThin) {
  auto* line = MakeAs<Outline3D>("scripted", "Outline3D { }", world_);
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->color, (RGBA{255, 255, 0, 255}));
  EXPECT_EQ(line->currentColour, (RGBA{255, 255, 0, 255}));
  EXPECT_GT(line->thick, 0.0f);
  EXPECT_EQ(line->draw_end, 1.0f);
  unsigned char atDefault = 0;
  EXPECT_TRUE(line->IsDefaultAttrValue(&line->thick_evolve.base.style, nullptr, atDefault));
  EXPECT_EQ(atDefault, 1);
  EXPECT_EQ(line->ObjTag3D(), 0x202001u);
}

}  // namespace
