// Modified and key-frame surfaces: a source shown through a modifier, an
// owned source, the blend of key surfaces at a section's step, and a step
// showing the blend in a shape's surface.
#include "engine/3d/geometry/modified_surface.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/3d/geometry/keyframe_surface.h"
#include "engine/3d/scene/shape_3d.h"
#include "engine/animation/animation_module.h"
#include "engine/animation/keyframe/kp_section.h"
#include "engine/vector/vector_module.h"
#include "engine/vector/modifiers/modifier.h"
#include "tests/3d/geometry/surface_test_support.h"

namespace surface_test {
namespace {

// Lifts every grid point by 1 along z.
class LiftModifier : public Modifier {
 public:
  using Modifier::Modifier;
  using Modifier::Modify;
  void Modify(XYZMatrix* grid) override {
    for (int64_t k = 0; k < grid->PointCount(); ++k) grid->Points()[k].z += 1;
  }
};

Owned<XYZMatrix> Flat(float z) {
  return Grid(3, 4, [z](int i, int j) { return XYZ{float(j), float(i), z}; });
}

// The modifiers and the interpolators come from their own modules.
inline constexpr EngineModule kModulesWithAnimation[] = {kDrawingModule, kFilesModule, kVectorModule,
                                                         kAnimationModule, k3DModule};

class ModifiedSurfaces : public SurfaceFixture {
 protected:
  static void SetUpTestSuite() { RegisterModules(kModulesWithAnimation); }
};

TEST_F(ModifiedSurfaces, TheSourceIsShownThroughTheModifier) {
  auto* source = MakeAs<Surface>("source", "Surface { }");
  source->points = Flat(2).release();
  auto* shown = MakeAs<SurfaceModified>("shown", "SurfaceModified { }");
  EXPECT_EQ(shown->GetDrawPoints(), nullptr) << "no source, nothing drawn";
  // As a script's assignments do.
  shown->surface = source;
  source->AddRefObject(shown);
  const XYZMatrix* plain = shown->GetDrawPoints();
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->Points()[5].z, 2) << "no modifier: the source unchanged";

  auto* lift = new LiftModifier(RegisteredType("Modifier")->ClassID(), "lift", root_);
  shown->modifier = lift;
  lift->AddRefObject(shown);
  shown->ClearPoints();
  const XYZMatrix* lifted = shown->GetDrawPoints();
  ASSERT_NE(lifted, nullptr);
  EXPECT_EQ(lifted->rows, 3);
  EXPECT_EQ(lifted->Points()[5].z, 3);
  EXPECT_EQ(source->GetDrawPoints()->Points()[5].z, 2) << "the source keeps its points";
  EXPECT_EQ(shown->GetDrawPoints(), lifted) << "modified once, then cached";
  EXPECT_EQ(shown->SurfaceType(), kSurfaceModifiedKind);
  EXPECT_FALSE(shown->UseMesh());
}

TEST_F(ModifiedSurfaces, ASourceThatIsItsOwnChildIsOwnedAndKept) {
  auto* shown = MakeAs<SurfaceModified>("shown", "SurfaceModified { object inner : Surface { }; }");
  ASSERT_NE(shown->surface, nullptr);
  EXPECT_TRUE(shown->OwnsSource());
  EXPECT_TRUE(ChildrenOf(shown).empty()) << "taken out of the tree";
  TaggedValue other;
  EXPECT_FALSE(shown->AllowAttrChange(&shown->surface, other));
}

class KeySurfaces : public SurfaceFixture {
 protected:
  static void SetUpTestSuite() { RegisterModules(kModulesWithAnimation); }
  // A section of 30 steps whose interpolator holds three flat keys at
  // z = 0, 10 and 20.
  KPSurface* Keys(const std::string& frames) {
    section_ = MakeAs<KPSection>("section", "KPSection { steps = 30; object blend : KPSurface { " + frames +
                                                " object k1 : Surface { }; object k2 : Surface { };"
                                                " object k3 : Surface { }; }; }");
    auto* blend = dynamic_cast<KPSurface*>(section_->MyChild("blend"));
    float z = 0;
    for (const char* key : {"k1", "k2", "k3"}) {
      dynamic_cast<Surface*>(blend->MyChild(key))->points = Flat(z).release();
      z += 10;
    }
    return blend;
  }
  float ZAt(KPSurface* blend, int step) {
    section_->counter = step;
    Surface* made = nullptr;
    if (!blend->GetInBetweenSurface(section_, made) || !made->GetDrawPoints()) return -1;
    return made->GetDrawPoints()->Points()[0].z;
  }
  KPSection* section_ = nullptr;
};

TEST_F(KeySurfaces, FrameNumbersPlaceTheKeys) {
  KPSurface* blend = Keys("keyframes = (1, 11, 21);");
  EXPECT_FLOAT_EQ(ZAt(blend, 0), 0);
  EXPECT_FLOAT_EQ(ZAt(blend, 5), 5) << "frame 6: halfway from key 1 to key 2";
  EXPECT_FLOAT_EQ(ZAt(blend, 10), 10);
  EXPECT_FLOAT_EQ(ZAt(blend, 25), 20) << "past the last frame: the last key";
  EXPECT_TRUE(blend->CurrentSurface()->flags & kObjInternal);
  EXPECT_EQ(blend->KPType(), kKPTypeSurface);
}

TEST_F(KeySurfaces, WithoutFramesTheStepsSpreadOverTheKeys) {
  KPSurface* blend = Keys("");
  EXPECT_FLOAT_EQ(ZAt(blend, 0), 0);
  EXPECT_FLOAT_EQ(ZAt(blend, 29), 20);
  const float middle = ZAt(blend, 15);
  EXPECT_GT(middle, 0);
  EXPECT_LT(middle, 20);
}

TEST_F(KeySurfaces, EachRequestReplacesTheLastInBetween) {
  KPSurface* blend = Keys("keyframes = (1, 11, 21);");
  Surface* first = nullptr;
  Surface* second = nullptr;
  section_->counter = 3;
  ASSERT_TRUE(blend->GetInBetweenSurface(section_, first));
  ASSERT_TRUE(blend->GetInBetweenSurface(section_, second));
  EXPECT_EQ(blend->CurrentSurface(), second);
  EXPECT_EQ(ChildrenOf(blend).size(), 3u) << "kept apart from the keys";
  EXPECT_NEAR(second->GetDrawPoints()->Points()[0].z, 3, 1e-5);
}

// A key-frame step shows the in-between through the shape's own surface,
// which keeps its place in the shape; the in-between stays with the
// interpolator.
TEST_F(KeySurfaces, EachStepShowsTheInBetweenInTheShapesSurface) {
  section_ = MakeAs<KPSection>("section", "KPSection { steps = 30; object surface : KPSurface { keyframes = (1, 11);"
                                          " object k1 : Surface { }; object k2 : Surface { }; }; }");
  auto* blend = dynamic_cast<KPSurface*>(section_->MyChild("surface"));
  ASSERT_NE(blend, nullptr);
  dynamic_cast<Surface*>(blend->MyChild("k1"))->points = Flat(0).release();
  dynamic_cast<Surface*>(blend->MyChild("k2"))->points = Flat(10).release();
  auto* shape = MakeAs<Shape3D>("shape", "Shape3D { object grid : Surface { }; surface = grid; }");
  ASSERT_TRUE(shape && shape->surface);
  Surface* own = shape->surface;
  own->points = Flat(-5).release();
  for (int step : {5, 10}) {
    section_->counter = step;
    shape->state &= ~kDrawStateChanged;
    shape->StepKPAnimation(section_, blend);
    EXPECT_EQ(shape->surface, own);
    ASSERT_NE(own->GetDrawPoints(), nullptr);
    EXPECT_FLOAT_EQ(own->GetDrawPoints()->Points()[0].z, float(step)) << step;
    EXPECT_TRUE(shape->state & kDrawStateChanged);
  }
  ASSERT_NE(blend->CurrentSurface(), nullptr);
  EXPECT_NE(blend->CurrentSurface(), own);
  EXPECT_EQ(ChildrenOf(blend).size(), 2u);
}

}  // namespace
}  // namespace surface_test
