// A particle system keeps its references sound: templates that would hold
// the system are dropped, deleted objects are forgotten, trail alphas stay
// within 0..1, and untouched evolving attributes count as defaults.
#include "engine/3d/geometry/surface_kinds.h"
#include "engine/3d/objects/particles/particle_system.h"
#include "engine/3d/scene/material.h"
#include "engine/3d/scene/shape_3d.h"
#include "engine/script/eval/eval_nodes.h"
#include "tests/3d/objects/walkthrough/walk_test_support.h"

namespace particle_hooks_test {
namespace {

// Checks what a particle system does when its attributes are set, compared with their defaults, or
// left pointing at deleted objects. Jet compiles a world with an emitter and two shapes beside it,
// and the tests reach the emitter through SetObject and SetFloat, which go through
// SetAttributeValue as named attributes instead of writing the fields. That path matters, because
// the refusals tested here happen there.
class ParticleHooks : public walk_test::WalkFixture {
 protected:
  ParticleEmitter* Jet() {
    EXPECT_EQ(CompileBodyInto(root_,
                              "object world : World3D { object jet : ParticleEmitter { }; "
                              "object ball : Shape3D { }; object sound : Shape3D { }; };",
                              text_),
              0);
    world_ = Child(root_, "world");
    return world_ ? dynamic_cast<ParticleEmitter*>(Child(world_, "jet")) : nullptr;
  }
  static bool SetObject(NamedObject* target, const char* field, NamedObject* object) {
    TaggedValue value;
    // The value is cleared after the call, so it keeps no hold on the object; otherwise the
    // deletion tests would not start from the emitter's reference alone.
    SetObjectValue(value, object);
    const bool set = target->SetAttributeValue(field, value);
    value.Clearance();
    return set;
  }
  static bool SetFloat(NamedObject* target, const char* field, float number) {
    TaggedValue value(KernelType(kKernelFloat), ZeroValue());
    value.value.f = number;
    return target->SetAttributeValue(field, value);
  }
  NamedObject* world_ = nullptr;
};

TEST_F(ParticleHooks, ATemplateThatHoldsTheSystemIsDropped) {
  ParticleEmitter* jet = Jet();
  ASSERT_NE(jet, nullptr);
  NamedObject* ball = Child(world_, "ball");
  const struct {
    NamedObject* object;
    // The emitter itself and the world above it both contain the system and are dropped; the ball
    // is only a sibling and stays.
    bool kept;
  } cases[] = {{jet, false}, {world_, false}, {ball, true}};
  for (const auto& c : cases) {
    SetObject(jet, "particle", c.object);
    EXPECT_EQ(jet->particle != nullptr, c.kept) << c.object->Name();
    // Emptied after each case, so a template kept from one case cannot pass for the result of the
    // next.
    SetObject(jet, "particle", nullptr);
  }
}

TEST_F(ParticleHooks, ADeletedTemplateOrShieldIsForgotten) {
  ParticleEmitter* jet = Jet();
  ASSERT_NE(jet, nullptr);
  auto* ball = dynamic_cast<NamedObject*>(Child(world_, "ball"));
  auto* wall = dynamic_cast<NamedObject*>(Child(world_, "sound"));
  ASSERT_TRUE(SetObject(jet, "particle", ball));
  ASSERT_TRUE(SetObject(jet, "shield", wall));
  ASSERT_EQ(jet->particle, ball);
  // Each object is taken out with RemoveForDelete before it is freed, and the emitter must then
  // hold null instead of a dangling pointer.
  ball->RemoveForDelete();
  TreeNode::Free(ball);
  EXPECT_EQ(jet->particle, nullptr);
  wall->RemoveForDelete();
  TreeNode::Free(wall);
  EXPECT_EQ(jet->shield, nullptr);
}

TEST_F(ParticleHooks, TrailAlphasOutsideZeroToOneAreRefused) {
  ParticleEmitter* jet = Jet();
  ASSERT_NE(jet, nullptr);
  SetFloat(jet, "trail_end_alpha", 1.5f);
  // A refused value leaves the old one in place and is not clamped: 1.5 leaves 0, where clamping
  // would give 1. The limit 1 itself is accepted.
  EXPECT_EQ(jet->trail_end_alpha, 0.0f);
  SetFloat(jet, "trail_end_alpha", 1.0f);
  EXPECT_EQ(jet->trail_end_alpha, 1.0f);
  SetFloat(jet, "trail_start_alpha", -0.5f);
  // Still 1 after -0.5 was refused; clamping would have given 0.
  EXPECT_EQ(jet->trail_start_alpha, 1.0f);
}

TEST_F(ParticleHooks, AnUntouchedSizeEvolveIsADefaultAndAChangedOneIsNot) {
  ParticleEmitter* jet = Jet();
  ASSERT_NE(jet, nullptr);
  unsigned char isDefault = 0;
  // The attribute is named by its address. The return value says whether the question was
  // answered, and isDefault holds the answer.
  ASSERT_TRUE(jet->IsDefaultAttrValue(&jet->size_evolve.base.style, nullptr, isDefault));
  EXPECT_EQ(isDefault, 1);
  // Only a maximum is changed, yet the evolve as a whole, asked for through its style, stops being
  // a default.
  jet->size_evolve.maxValue = 300;
  ASSERT_TRUE(jet->IsDefaultAttrValue(&jet->size_evolve.base.style, nullptr, isDefault));
  EXPECT_EQ(isDefault, 0);
  EXPECT_FALSE(jet->IsDefaultAttrValue(&jet->speed, nullptr, isDefault)) << "other attributes go to the base";
}

TEST_F(ParticleHooks, ATemplatePictureOfThirtyTwoBySixteenGetsABillboardOf640By320) {
  ParticleEmitter* jet = Jet();
  ASSERT_NE(jet, nullptr);
  ASSERT_EQ(CompileBodyInto(root_, "object pic : Blank { width = 32; height = 16; };", text_), 0);
  auto* pic = dynamic_cast<NamedDrawingObject*>(Child(root_, "pic"));
  ASSERT_NE(pic, nullptr);
  auto* board = dynamic_cast<Group3D*>(BillboardFor(jet, pic, XY{1, 1}));
  ASSERT_NE(board, nullptr);
  EXPECT_EQ(board->parent, jet);
  EXPECT_EQ(board->orientation.y, 1.0f);
  Shape3D* shape = nullptr;
  for (TreeNode* child : ChildrenOf(board))
    if (!shape) shape = dynamic_cast<Shape3D*>(child);
  ASSERT_NE(shape, nullptr);
  auto* plane = dynamic_cast<Plane*>(shape->surface);
  ASSERT_NE(plane, nullptr);
  // Both sides grow by the same factor of 20, 32 to 640 and 16 to 320, so the picture keeps its
  // proportions.
  EXPECT_EQ(plane->x_size, 640.0f);
  EXPECT_EQ(plane->y_size, 320.0f);
  auto* paint = dynamic_cast<Material*>(board->material);
  ASSERT_NE(paint, nullptr);
  EXPECT_EQ(paint->emission, (RGBA{255, 255, 255, 255}));
  EXPECT_NE(paint->diffuse_map, nullptr);
  // The second billboard is made after the style changes: with SimpleTranslate its orientation is
  // along z instead of y.
  jet->style |= kParticleSimpleTranslate | kParticleAdditive;
  auto* flat = dynamic_cast<Group3D*>(BillboardFor(jet, pic, XY{0.5f, 2}));
  ASSERT_NE(flat, nullptr);
  EXPECT_EQ(flat->orientation.z, 1.0f);
  EXPECT_TRUE(dynamic_cast<Material*>(flat->material)->style & 0x2000);
}

TEST_F(ParticleHooks, AFillColourBecomesTheEmittersColourAndAnIntensityScalesIt) {
  ParticleEmitter* jet = Jet();
  ASSERT_NE(jet, nullptr);
  jet->SetFillColor(RGBA{10, 20, 30, 0}, false);
  ASSERT_EQ(jet->color_table.size(), 1u);
  // The alpha of 0 passed in is not taken over; the stored colour is opaque.
  EXPECT_EQ(jet->color_table[0], (RGBA{10, 20, 30, 255}));
  float half[4] = {0.5f, 1, 1, 0.5f};
  jet->SetRGBAIntensity(half);
  // Each channel is multiplied by its own factor and cut to a whole number: 10 x 0.5 = 5, and 255
  // x 0.5 = 127.5 becomes 127.
  EXPECT_EQ(jet->color_table[0], (RGBA{5, 20, 30, 127}));
  EXPECT_EQ(jet->GetRGBA(), (RGBA{255, 255, 255, 255})) << "without a template, the default colour";
}

}  // namespace
}  // namespace particle_hooks_test
