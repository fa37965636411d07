// Clones and tweens: a clone draws its source at its own place; a clone
// group draws its source once per clone with deviations drawn from the
// engine's generator, and spreads clones over a ground grid whatever rows
// and columns its ground names; a tween draws its in-between shapes.
#include "engine/3d/scene/clone_3d.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/3d/geometry/surface.h"
#include "engine/3d/scene/clone_3d_tween.h"
#include "engine/3d/scene/model_3d.h"
#include "engine/3d/three_d_module.h"
#include "engine/app/app_context.h"
#include "engine/core/random.h"
#include "engine/platform/draw/drawing_module.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"

namespace {

constexpr EngineModule kCloneTestModules[] = {kDrawingModule, k3DModule};

// A geometry that notes the scale it is drawn with.
class NotingGeometry : public Geometry3D {
 public:
  using Geometry3D::Geometry3D;
  using NamedDrawingObject::DrawSelf;
  // Notes the scale at the moment of drawing, because the group changes it for each clone and puts
  // the source's own scale back afterwards.
  void DrawSelf(Model3D*, DrawStyle, ModifierStack3D*) override { drawnScales.push_back(scale); }
  std::vector<XYZ> drawnScales;
};

class Clones : public testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterModules(kCloneTestModules); }
  void SetUp() override {
    world_ = dynamic_cast<Model3D*>(context_.GetObjectClass("World3D")->NewObject("world", nullptr));
    ASSERT_NE(world_, nullptr);
    group_ = dynamic_cast<CloneGroup*>(context_.GetObjectClass("CloneGroup")->NewObject("clones", world_));
    ASSERT_NE(group_, nullptr);
    // Built with new, since the test's class is not registered; it borrows the class ID of
    // Geometry.
    source_ = new NotingGeometry(context_.GetObjectClass("Geometry")->ClassID(), "tree", world_);
    SetSource(group_, source_);
    // Fixed so that the colour test can follow the same numbers with a generator of its own seeded
    // with 7.
    EngineSRand(7);
  }
  void TearDown() override { TreeNode::Free(world_); }

  static void SetSource(CloneGroup* group, Geometry3D* source) {
    group->source = source;
    source->AddRefObject(group);
    // Tells the group about the new source, so that clones made for an earlier one are dropped and
    // the next draw makes them again.
    group->WhenAttributeChanged(&group->source);
  }
  void Draw() { group_->DrawSelf(world_, 0, nullptr); }
  bool Refused(void* member, int value) {
    TaggedValue v(KernelType(kKernelInt), IntValue(value));
    return !group_->AllowAttrChange(member, v);
  }

  AppContext context_;
  Model3D* world_ = nullptr;
  CloneGroup* group_ = nullptr;
  NotingGeometry* source_ = nullptr;
};

TEST_F(Clones, NumberZeroDrawsNothingAndZeroShiftsDrawAtTheOrigin) {
  group_->number = 0;
  Draw();
  EXPECT_TRUE(source_->drawnScales.empty());
  EXPECT_FALSE(group_->HasClones());
  group_->number = 3;
  Draw();
  EXPECT_EQ(source_->drawnScales.size(), 3u);
  EXPECT_EQ(group_->positions, (std::vector<XYZ>(3, XYZ{0, 0, 0})));
  // A kind of shift that is zero leaves its array empty instead of filling it with neutral values.
  EXPECT_TRUE(group_->scales.empty() && group_->angles.empty() && group_->intensities.empty());
}

TEST_F(Clones, KeepRatioKeepsTheThreeScaleFactorsEqual) {
  group_->scale_shift = XYZ{10, 20, 30};
  group_->clone_style = kCloneKeepRatio;
  Draw();
  ASSERT_EQ(source_->drawnScales.size(), 20u);
  // Equal factors alone would also pass if no clone were scaled at all, so at least one has to
  // differ from 1.
  bool varied = false;
  for (const XYZ& s : source_->drawnScales) {
    EXPECT_EQ(s.x, s.y);
    EXPECT_EQ(s.x, s.z);
    varied = varied || s.x != 1;
  }
  EXPECT_TRUE(varied);
  EXPECT_EQ(source_->scale, (XYZ{1, 1, 1})) << "the source's own scale comes back";
  group_->clone_style = 0;
  // The notice for number drops the clones already made, so the next draw makes them with the new
  // style.
  group_->WhenAttributeChanged(&group_->number);
  Draw();
  bool differ = false;
  for (const XYZ& s : group_->scales) differ = differ || s.x != s.y || s.y != s.z;
  EXPECT_TRUE(differ);
}

TEST_F(Clones, ColourShiftsDrawFractionsOfTheEnginesGenerator) {
  group_->number = 4;
  group_->red_shift = 100;
  group_->alpha_shift = 50;
  Draw();
  EngineRandom expected(7);
  ASSERT_EQ(group_->intensities.size(), 16u);
  // Each clone has four intensities in the order red, green, blue, alpha, so four clones give 16.
  // Red draws a number first and alpha second; green and blue have no shift, stay at 1 and must
  // not draw, or the later values would no longer match. The alpha shift of 50 halves the
  // fraction, and the min keeps an intensity from falling below 0.
  for (size_t k = 0; k < 4; ++k) {
    const double red = 1 - std::min(expected.Next() * 3.060912e-05, 1.0);
    const double alpha = 1 - std::min(expected.Next() * 3.060912e-05 * 0.5, 1.0);
    EXPECT_FLOAT_EQ(group_->intensities[4 * k], float(red));
    EXPECT_EQ(group_->intensities[4 * k + 1], 1.0f);
    EXPECT_EQ(group_->intensities[4 * k + 2], 1.0f);
    EXPECT_FLOAT_EQ(group_->intensities[4 * k + 3], float(alpha));
  }
}

TEST_F(Clones, NumberAndSourceRebuildTheClonesAndPositionShiftsDoNot) {
  Draw();
  ASSERT_TRUE(group_->HasClones());
  group_->pos_shift = XYZ{50, 0, 0};
  group_->WhenAttributeChanged(&group_->pos_shift);
  EXPECT_TRUE(group_->HasClones());
  group_->WhenAttributeChanged(&group_->number);
  EXPECT_FALSE(group_->HasClones());
  Draw();
  group_->WhenAttributeChanged(&group_->source);
  EXPECT_FALSE(group_->HasClones());
}

TEST_F(Clones, GroundRowsAndColumnsFarOutsideTheGridWrapIntoIt) {
  auto* ground = dynamic_cast<Surface*>(context_.GetObjectClass("Surface")->NewObject("ground", group_));
  ASSERT_NE(ground, nullptr);
  ground->i_num = 3;
  ground->j_num = 4;
  ground->Initialize();
  const XYZMatrix* grid = ground->GetDrawPoints();
  ASSERT_NE(grid, nullptr);
  XYZWHD extent{0, 0, 0, 0, 0, 0};
  ground->BoundBox(extent, 0);
  group_->ground = ground;
  ground->AddRefObject(group_);
  group_->number = 200;
  // The grid is set to 3 by 4, so rows 7 to 9 and columns 11 to 12 lie beyond its end, and the
  // negative ranges before its start. With 200 clones a round, a point read from outside the grid
  // is likely to show up outside the bounding box.
  const int far[][4] = {{7, 9, 11, 12}, {-8, -6, -13, -11}, {0, -1, 0, -1}};
  for (const auto& rows : far) {
    ground->start_i = rows[0];
    ground->end_i = rows[1];
    ground->start_j = rows[2];
    ground->end_j = rows[3];
    // Called directly, so each round makes its clones from the new range without drawing the
    // source.
    group_->MakeClones();
    ASSERT_EQ(group_->positions.size(), 200u);
    for (const XYZ& p : group_->positions) {
      EXPECT_GE(p.x, extent.x - 1e-4f);
      EXPECT_LE(p.x, extent.x + extent.w + 1e-4f);
      EXPECT_GE(p.y, extent.y - 1e-4f);
      EXPECT_LE(p.y, extent.y + extent.h + 1e-4f);
    }
  }
}

TEST_F(Clones, TooManyClonesOrTweenStepsAreRefused) {
  EXPECT_TRUE(Refused(&group_->number, CloneGroup::kMaxNumber + 1));
  EXPECT_FALSE(Refused(&group_->number, CloneGroup::kMaxNumber));
  auto* tween = dynamic_cast<Tween3D*>(context_.GetObjectClass("Tween3D")->NewObject("tween", world_));
  ASSERT_NE(tween, nullptr);
  EXPECT_EQ(tween->step, 4);
  TaggedValue many(KernelType(kKernelInt), IntValue(Tween3D::kMaxStep + 1));
  EXPECT_FALSE(tween->AllowAttrChange(&tween->step, many));
}

TEST_F(Clones, ACloneShowsItsSourceAndAnswersForIt) {
  auto* clone = dynamic_cast<Clone3D*>(context_.GetObjectClass("Clone3D")->NewObject("copy", world_));
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(clone->ObjTag(), 0x801009ul);
  EXPECT_EQ(clone->ObjTag3D(), kTag3DClone);
  EXPECT_EQ(clone->CloneSource(), nullptr);
  clone->source = source_;
  source_->AddRefObject(clone);
  EXPECT_EQ(clone->CloneSource(), source_);
  // The clone adds the source's kind to its own tag, so code that asks for drawable geometry finds
  // it through the clone.
  EXPECT_EQ(clone->ObjTag3D(), kTag3DClone | kTag3DDrawableGeometry);
  EXPECT_TRUE(clone->IsAttribute(source_));
  clone->DrawSelf(world_, 0, nullptr);
  EXPECT_EQ(source_->drawnScales.size(), 1u);
  source_->RemoveForDelete();
  TreeNode::Free(source_);
  EXPECT_EQ(clone->source, nullptr) << "a deleted source is let go";
  EXPECT_EQ(group_->source, nullptr);
  // Drawing after the source is gone must simply do nothing.
  clone->DrawSelf(world_, 0, nullptr);
}

TEST_F(Clones, SourcesThatLeadBackStopInsteadOfRecursing) {
  auto* first = dynamic_cast<Clone3D*>(context_.GetObjectClass("Clone3D")->NewObject("first", world_));
  auto* second = dynamic_cast<Clone3D*>(context_.GetObjectClass("Clone3D")->NewObject("second", world_));
  ASSERT_TRUE(first && second);
  first->source = second;
  second->AddRefObject(first);
  second->source = first;
  first->AddRefObject(second);
  // Following the sources comes back to the start without meeting a geometry, so just the clone's
  // own tag is left.
  EXPECT_EQ(first->ObjTag3D(), kTag3DClone);
  // Starts from ones, so the zeros below show that the call has written the box.
  XYZWHD box{1, 1, 1, 1, 1, 1};
  first->BoundBoxBeforeTransform(box, 0);
  EXPECT_EQ(box, (XYZWHD{0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(first->GetMaterial(), nullptr);
  EXPECT_FALSE(first->HasTransparentMaterial());
  // Returning at all is what is tested here; without a stop the two clones would call each other
  // until the stack ran out.
  first->Draw(0, world_, 0, nullptr, 0);
  float value = kNoPick;
  XYZ hit{}, normal{};
  XY texcoord{};
  EXPECT_EQ(first->PickSelf(XY{0, 0}, nullptr, 0, value, hit, normal, texcoord, false), nullptr);

  auto* inner = dynamic_cast<CloneGroup*>(context_.GetObjectClass("CloneGroup")->NewObject("inner", world_));
  ASSERT_NE(inner, nullptr);
  SetSource(inner, group_);
  // Undoes the reference made in SetUp before the field is pointed elsewhere, so the old source no
  // longer counts the group among its holders. The two groups then form a loop like the two clones
  // above.
  source_->SubRefObject(group_);
  SetSource(group_, inner);
  group_->number = 2;
  inner->number = 2;
  Draw();
  group_->BoundBoxBeforeTransform(box, 0);
  EXPECT_EQ(box, (XYZWHD{0, 0, 0, 0, 0, 0}));
}

}  // namespace
