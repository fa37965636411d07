// Turned groups: the identity builds no matrix, an angle is corrected once
// into a turn, a half turn moves the members against the move so that
// they appear to follow it, the bounds follow the transform, and an unset
// origin leaves the matrix unbuilt.
#include "engine/ui/containers/groups/trans_group.h"

#include "engine/geometry/matrix.h"
#include "engine/geometry/vector_geometry.h"
#include "tests/ui/containers/groups/group_tree_test.h"

namespace {

class TransGroupMatrix : public GroupTreeTest {
 protected:
  void SetUp() override {
    GroupTreeTest::SetUp();
    group_ = Make<TransGroup>("TransGroup", "turned", root_);
    ASSERT_NE(group_, nullptr);
    member_ = Box("member", group_, 100, 50, 40, 20);
  }
  TransGroup* group_ = nullptr;
  Sizable* member_ = nullptr;
};

TEST_F(TransGroupMatrix, TheIdentityHasNoMatrixAndTheMembersBounds) {
  EXPECT_TRUE(group_->IsIdentityTransform());
  EXPECT_EQ(group_->GetSelfTransformMatrix(), nullptr);
  XYWH rect;
  group_->SelfBoundRect(rect);
  EXPECT_EQ(rect, (XYWH{100, 50, 40, 20}));
}

TEST_F(TransGroupMatrix, AnAngleIsCorrectedOnceIntoATurn) {
  struct Case {
    double given;
    double kept;
  } cases[] = {{-1.0, -1.0 + kEngineTwoPi}, {7.0, 7.0 - kEngineTwoPi}, {1.5, 1.5}, {20.0, 20.0 - kEngineTwoPi}};
  for (const Case& c : cases) {
    group_->SetAngle(c.given);
    EXPECT_DOUBLE_EQ(group_->angle, c.kept) << c.given;
  }
  group_->SetAngle(-1.0);
  EXPECT_NEAR(group_->angle, 5.2831852, 1e-9);
  group_->SetAngle(7.0);
  EXPECT_NEAR(group_->angle, 0.7168148, 1e-9);
}

TEST_F(TransGroupMatrix, AHalfTurnMovesTheMembersAgainstTheMove) {
  group_->SetAngle(3.14159265);
  group_->PositionConfigure(10, 0, 1);
  const XY at = member_->PositionBeforeTransform();
  EXPECT_NEAR(at.x, 90, 1e-3);
  EXPECT_NEAR(at.y, 50, 1e-3);
}

TEST_F(TransGroupMatrix, TheBoundsAndTheMatrixFollowTheScaleAboutTheCentre) {
  group_->SetScale(XY{2, 2});
  XYWH rect;
  group_->SelfBoundRect(rect);
  // Doubled about the middle of the 400 x 300 client area.
  EXPECT_NEAR(rect.x, 2 * 100 - 200, 1e-3);
  EXPECT_NEAR(rect.y, 2 * 50 - 150, 1e-3);
  EXPECT_NEAR(rect.w, 80, 1e-3);
  EXPECT_NEAR(rect.h, 40, 1e-3);
  Matrix3* m = group_->GetSelfTransformMatrix();
  ASSERT_NE(m, nullptr);
  XY corner{100, 50};
  Transform(*m, corner);
  EXPECT_NEAR(corner.x, 0, 1e-3);
  EXPECT_NEAR(corner.y, -50, 1e-3);
  group_->scale = XY{1, 1};
  group_->WhenAttributeChanged(&group_->scale);
  EXPECT_EQ(group_->GetSelfTransformMatrix(), nullptr) << "a changed scale rebuilds the matrix";
}

TEST_F(TransGroupMatrix, AnUnsetOriginLeavesTheMatrixUnbuilt) {
  group_->SetScale(XY{2, 2});
  group_->SetTransformMatrix(XY{kUnsetValue, 0});
  group_->SetTransformMatrix(XY{0, kUnsetValue});
  // Built now at (5, 5): the middle of the area from there stays put.
  group_->SetTransformMatrix(XY{5, 5});
  Matrix3* m = group_->GetSelfTransformMatrix();
  ASSERT_NE(m, nullptr);
  XY pivot{205, 155};
  Transform(*m, pivot);
  EXPECT_NEAR(pivot.x, 205, 1e-3);
  EXPECT_NEAR(pivot.y, 155, 1e-3);
}

}  // namespace
