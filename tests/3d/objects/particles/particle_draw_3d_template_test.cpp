// A 3D template drawn on its particle: with SimpleTranslate it faces the
// viewer unturned, however the view is turned; under a modifier it is
// placed through the modifier stack; "frame_animation" follows the
// particle's frame. An explosion's fragments show the broken object's
// texture.
#include "engine/3d/objects/particles/particle_system.h"
#include "engine/3d/scene/material.h"
#include "engine/3d/scene/texture.h"
#include "engine/3d/three_d_module.h"
#include "engine/animation/animation_module.h"
#include "engine/core/random.h"
#include "engine/geometry/geo_stream.h"
#include "engine/platform/draw/drawing_module.h"
#include "engine/vector/vector_module.h"
#include "engine/script/load/script_loader.h"
#include "engine/script/types/kernel_types.h"
#include "engine/vector/modifiers/modifier.h"
#include "tests/3d/scene/world_frame_support.h"

namespace particle_draw_3d_template_test {
namespace {

// Each test builds a small world from object specs, draws it off screen and judges the placement
// of a template by which pixels are lit. BarEmitter makes a hidden bar and passes its name to
// StillEmitter, which creates the emitter, initialises the world, seeds the random numbers and
// starts it. The tests then write straight into the emitter, its first particle or a modifier and
// draw again, so two frames of one test differ only by that change. FillPicture comes before the
// frames whose pixels are read, so nothing of an earlier frame is counted.
constexpr int kSide = world_frame_test::kFrameSide;

// A modifier that moves every point drawn under it by `by`.
class Shift : public Modifier {
 public:
  using Modifier::Modifier;
  using Modifier::Modify;
  // `by` is read at each call, so a test can change it after the modifier is attached and the next
  // frame shows the new offset. Both overloads below send their points through this one.
  void Modify(XYZ& point) override { point = XYZ{point.x + by.x, point.y + by.y, point.z + by.z}; }
  // Declaring any Modify here hides the base's overloads of that name, which the using line above
  // brings back into view.
  void Modify(XYZStream* points) override {
    for (int i = 0, n = ElementCount(points); i < n; ++i) Modify((*points)[i]);
  }
  void Modify(XYZMatrix* grid) override {
    for (int64_t i = 0, n = grid->PointCount(); i < n; ++i) Modify(grid->Points()[i]);
  }
  XYZ by{0, 0, 0};
};

class TemplateFrame : public world_frame_test::OffscreenWorldFrame {
 protected:
  static void SetUpTestSuite() {
    static constexpr EngineModule modules[] = {kDrawingModule, kVectorModule, kAnimationModule, k3DModule};
    RegisterModules(modules);
  }
  // A bar 60 long along x on the one particle of an emitter with `fields`.
  ParticleEmitter* BarEmitter(const std::string& fields, NamedObject* parent = nullptr) {
    // Black, so that the red threshold of 40 in Extents counts the bar and not the background.
    world_->bkgColor = RGBA{0, 0, 0, 255};
    // The spec in StillEmitter refers to the bar by name, so the bar has to exist before the
    // emitter is created. It is hidden itself, so what lights up is the copy drawn for the
    // particle.
    bar_ = dynamic_cast<Object3D*>(CreateObjectFromDynamicSpec(
        "Shape3D { object shape : Box { size = (60, 4, 4); }; surface = shape; draw_style = (Hidden); }", world_,
        "bar", 3));
    EXPECT_NE(bar_, nullptr);
    return StillEmitter("particle = bar; " + fields, parent);
  }
  // The spec of an emitter of one particle that stands still and lives
  // as long as the test, with `fields` added.
  static std::string StillEmitterSpec(const std::string& fields) {
    // Equal min_gen and max_gen fix the count at one, and zero speed and attraction leave the
    // particle where a test puts it. `fields` comes last in the spec.
    return "ParticleEmitter { emit_number = 1; min_gen = 1; max_gen = 1; speed = 0; attraction = 0;"
           " min_life = 100000; max_life = 100000; " +
           fields + " }";
  }
  // Such an emitter under `parent` (the world when null), started from a
  // fixed seed once the world is initialised.
  ParticleEmitter* StillEmitter(const std::string& fields, NamedObject* parent = nullptr) {
    // The string from StillEmitterSpec is a temporary that lives to the end of this full
    // expression, so its c_str() stays valid for the call.
    auto* jet = dynamic_cast<ParticleEmitter*>(
        CreateObjectFromDynamicSpec(StillEmitterSpec(fields).c_str(), parent ? parent : world_, "jet", 3));
    // EXPECT instead of ASSERT, since gtest's ASSERT macros return void and cannot be used in a
    // function with a result. Failure is passed on as null, and callers must assert on it.
    EXPECT_NE(jet, nullptr);
    if (!jet) return nullptr;
    world_->Initialize();
    // Seeded directly before the start, so that the random draws of the launch do not depend on
    // what ran earlier.
    EngineSRand(7);
    jet->Start();
    EXPECT_NE(jet->particles, nullptr);
    return jet->particles ? jet : nullptr;
  }
  // The bar heading along x, seen with x up.
  ParticleEmitter* BarSeenSideways(const char* fields = "") {
    // With x as the view's up, a bar along x stands upright in the picture unless the template is
    // drawn unturned.
    world_->up = XYZ{1, 0, 0};
    return BarEmitter(std::string("direction = (1, 0, 0); ") + fields);
  }
  // How many pixels of the middle row and of the middle column are lit.
  std::pair<int, int> Extents() {
    // Only the two lines through the middle are sampled, each comparison adding 0 or 1. A bar
    // lying across the centre gives a large first number and its thickness as the second; one that
    // has left the centre row gives 0 for the first.
    int wide = 0, tall = 0;
    for (int k = 0; k < kSide; ++k) {
      wide += At(k, kSide / 2).r > 40;
      tall += At(kSide / 2, k).r > 40;
    }
    return {wide, tall};
  }

  Object3D* bar_ = nullptr;
};

TEST_F(TemplateFrame, ASimpleTranslateTemplateFacesTheViewerUnturned) {
  ParticleEmitter* turned = BarSeenSideways();
  ASSERT_NE(turned, nullptr);
  FillPicture(kWhite);
  DrawFrame();
  const auto [turnedWide, turnedTall] = Extents();
  EXPECT_GT(turnedTall, 3 * turnedWide) << "the view stands the bar up";

  // The flag is set on the running system, so the same particle is drawn again under the same
  // sideways view and only the style differs.
  turned->style |= kParticleSimpleTranslate;
  FillPicture(kWhite);
  DrawFrame();
  const auto [wide, tall] = Extents();
  EXPECT_GT(wide, 3 * tall) << "the bar lies as it was made";
  // The length on screen depends on the distance from the eye, so equal lengths in both frames
  // show that dropping the turn did not move the bar in depth.
  EXPECT_NEAR(float(wide), float(turnedTall), 3.0f) << "at the same distance from the eye";
}

TEST_F(TemplateFrame, ATemplateIsTurnedToItsParticlesDirectionForTheDrawOnly) {
  ParticleEmitter* jet = BarEmitter("direction = (0, 1, 0); direction_shift = (0, 0, 0);");
  ASSERT_NE(jet, nullptr);
  // The turn may only last for the draw, since the template is an object of its own that the
  // particle merely refers to. Angle and axis are kept here and compared exactly afterwards.
  const double angle = bar_->angle;
  const XYZ axis = bar_->axis;
  FillPicture(kWhite);
  DrawFrame();
  const auto [wide, tall] = Extents();
  EXPECT_GT(tall, 3 * wide) << "the bar lies along its particle's way up the picture";
  EXPECT_EQ(bar_->angle, angle);
  EXPECT_EQ(bar_->axis.x, axis.x);
  EXPECT_EQ(bar_->axis.y, axis.y);
  EXPECT_EQ(bar_->axis.z, axis.z);

  jet->style |= kParticleSimpleTranslate;
  FillPicture(kWhite);
  DrawFrame();
  const auto [unturnedWide, unturnedTall] = Extents();
  EXPECT_GT(unturnedWide, 3 * unturnedTall) << "SimpleTranslate leaves the bar as it was made";
}

TEST_F(TemplateFrame, UnderAModifierTheTemplateIsPlacedThroughTheStackWithTheSystemsScaleAndNoSpin) {
  auto* bender = dynamic_cast<Object3D*>(CreateObjectFromDynamicSpec("Group3D { }", world_, "bender", 3));
  ASSERT_NE(bender, nullptr);
  // The emitter is created under the group, so a modifier attached to the group later also acts on
  // what the emitter draws.
  ParticleEmitter* jet = BarEmitter("direction = (1, 0, 0); direction_shift = (0, 0, 0);", bender);
  ASSERT_NE(jet, nullptr);
  jet->scale = XYZ{0.5f, 0.5f, 0.5f};
  // The scale was written directly into the field, so the change of placement is announced by
  // hand.
  jet->PlacementChanged();
  // A quarter turn about z, which stands a bar along x upright.
  jet->particles->spin_angle = 1.5707963f;
  jet->particles->spin_axis = XYZ{0, 0, 1};
  // Without modifiers the spin stands the bar of 60 x 0.5 units up.
  FillPicture(kWhite);
  DrawFrame();
  // By this formula 41.4 units fill half the picture. The bar is 60 x 0.5 = 30 units long, so with
  // a side of 100, say, it would cover int(30 / 41.4 x 50) = 36 pixels.
  const int barLength = int(30.0f / 41.4f * float(kSide / 2));
  EXPECT_NEAR(Extents().second, barLength, 3);

  auto* shift = new Shift(KernelType(kKernelObject)->ClassID(), "shift", nullptr);
  // No modifier was on the group in the first frame. Attaching one switches the same particle to
  // being placed through the stack, where the spin set above no longer counts.
  bender->AddControlNode(shift);
  FillPicture(kWhite);
  DrawFrame();
  const auto [wide, tall] = Extents();
  // The scale of 0.5 now acts twice: 60 x 0.25 = 15 units, half of barLength. The thickness is 4 x
  // 0.25 = 1 unit, hence the small bound on the middle column.
  EXPECT_NEAR(wide, barLength / 2, 3) << "lying unspun and scaled by the system once more";
  EXPECT_LT(tall, 4);

  shift->by = XYZ{0, 40, 0};
  FillPicture(kWhite);
  DrawFrame();
  // The bar lies 40 x 0.25 units up the picture.
  int row = 0;
  while (row < kSide && At(kSide / 2, row).r <= 40) ++row;
  // Rows count from the top, so a move up is subtracted. The offset is scaled as well, 40 x 0.25 =
  // 10 units; with a side of 100 that is about 12 pixels, so the bar would be found near row 38.
  EXPECT_NEAR(row, kSide / 2 - 10.0f / 41.4f * float(kSide / 2), 2);
  int moved = 0;
  // The search above ends with row == kSide when nothing is lit; the test on `row` then keeps At
  // inside the picture and leaves `moved` at 0.
  for (int k = 0; row < kSide && k < kSide; ++k) moved += At(k, row).r > 40;
  EXPECT_NEAR(moved, barLength / 2, 3);
  // An empty middle row shows that the bar was moved and not drawn a second time at its old place.
  EXPECT_EQ(Extents().first, 0);
}

TEST_F(TemplateFrame, UnderAModifierAPointParticleIsMovedByIt) {
  world_->bkgColor = RGBA{0, 0, 0, 255};
  auto* bender = dynamic_cast<Object3D*>(CreateObjectFromDynamicSpec("Group3D { }", world_, "bender", 3));
  ASSERT_NE(bender, nullptr);
  auto* shift = new Shift(KernelType(kKernelObject)->ClassID(), "shift", nullptr);
  shift->by = XYZ{0, 20, 0};
  bender->AddControlNode(shift);
  // No template is named, so the particle is drawn as a point of size 6.
  ParticleEmitter* jet = StillEmitter("size = 6;", bender);
  ASSERT_NE(jet, nullptr);
  jet->particles->color = RGBA{255, 255, 255, 255};
  FillPicture(kWhite);
  DrawFrame();
  // The system is unscaled here, so the full 20 units count: with a side of 100, int(20 / 41.4 x
  // 50) = 24 rows above the middle.
  const int middle = kSide / 2, up = middle - int(20.0f / 41.4f * float(middle));
  EXPECT_LE(At(middle, middle).r, 40);
  EXPECT_GT(At(middle, up).r, 40);
}

TEST_F(TemplateFrame, AParticleIsDrawnWithTheSystemsMaterialAndItsOwnTexture) {
  // The board's own material is black: lit, it shows nearly nothing of its
  // red texture. The system's material is white with a blue texture.
  world_->bkgColor = RGBA{0, 0, 0, 255};
  // The light shines along -z, onto the side of the board that faces +z.
  ASSERT_NE(CreateObjectFromDynamicSpec("DirectionalLight { direction = (0, 0, -1); }", world_, "sun", 3), nullptr);
  auto* board = dynamic_cast<Object3D*>(CreateObjectFromDynamicSpec(
      "Shape3D { object face : Plane { x_size = 60; y_size = 60; }; surface = face; draw_style = (Hidden);"
      " object own : Material { diffuse = (0, 0, 0, 255); ambient = (0, 0, 0, 255); object tex : Texture { };"
      " diffuse_map = tex; }; material = own; }",
      world_, "board", 3));
  ASSERT_NE(board, nullptr);
  auto* own = dynamic_cast<Material*>(board->GetMaterial());
  ASSERT_TRUE(own && own->diffuse_map);
  ASSERT_TRUE(Paint(*dynamic_cast<Texture*>(own->diffuse_map), RGBA{230, 20, 20, 255}));
  auto* lent = dynamic_cast<Material*>(CreateObjectFromDynamicSpec(
      "Material { object blue : Texture { }; diffuse_map = blue; }", world_, "lent", 3));
  ASSERT_TRUE(lent && lent->diffuse_map);
  NamedObject* blue = lent->diffuse_map;
  ASSERT_TRUE(Paint(*dynamic_cast<Texture*>(blue), RGBA{20, 20, 230, 255}));
  ParticleEmitter* jet = StillEmitter("particle = board; style = (SimpleTranslate); material = lent;");
  ASSERT_NE(jet, nullptr);
  jet->particles->color = RGBA{255, 255, 255, 255};

  // The first frame is the control: without the system's material the black one of the board is
  // used, and its red texture stays dark.
  jet->material = nullptr;
  FillPicture(os::Color32::FromRGB(0, 0, 0));
  DrawFrame();
  // Put back before the check, so that the second frame draws with the white material again.
  jet->material = lent;
  EXPECT_LT(At(kSide / 2, kSide / 2).r, 60) << "a system without a material lends none";

  FillPicture(os::Color32::FromRGB(0, 0, 0));
  DrawFrame();
  const os::Color32 middle = At(kSide / 2, kSide / 2);
  // Bright red needs both sources at once: the white of the system's material and the red texture
  // of the board. The blue bound rules out the material's own texture.
  EXPECT_GT(middle.r, 120);
  EXPECT_LT(middle.b, 80) << "the board's texture, not the system's";
  // Combining the two must leave no trace: the board keeps its material and the lent material
  // keeps its blue texture after the frame.
  EXPECT_EQ(board->GetMaterial(), own);
  EXPECT_EQ(lent->diffuse_map, blue);
}

TEST_F(TemplateFrame, MotionBlurDrawsTheTemplateAgainAtItsOlderTrailRecords) {
  // A square of 8 on a particle at the middle whose trail runs back to
  // x = -30 and on to x = 30; the records' own colour is the background's.
  ParticleEmitter* jet = BarEmitter("direction = (1, 0, 0); direction_shift = (0, 0, 0);");
  ASSERT_NE(jet, nullptr);
  ParticleNode* p = jet->particles;
  // The box of 60 x 4 x 4 becomes 60 x 8/60 = 8 long and 4 x 2 = 8 high and deep.
  p->scale = XYZ{8.0f / 60, 2, 2};
  // A record holds a position, a colour and a width. The black colour means that a copy tinted by
  // its record would not be seen, so a lit copy shows that the template's own look is kept.
  p->trail = {TrailRecord{0, 0, 0, RGBA{0, 0, 0, 255}, 1}, TrailRecord{-30, 0, 0, RGBA{0, 0, 0, 255}, 1},
              TrailRecord{30, 0, 0, RGBA{0, 0, 0, 255}, 0.5f}};
  p->trail_points = 3;
  p->xyz = XYZ{0, 0, 0};
  const int middle = kSide / 2, off = int(30.0f / 41.4f * float(middle));
  for (bool blur : {false, true}) {
    // The whole style word is replaced, so the first pass has no flag set and shows the particle
    // alone, while the second has motion blur as its only flag.
    jet->style = blur ? uint32_t(kParticleMotionBlur) : 0u;
    FillPicture(kWhite);
    DrawFrame();
    EXPECT_GT(At(middle, middle).r, 40) << blur;
    EXPECT_EQ(At(middle - off, middle).r > 40, blur) << "the copy at the oldest record";
    EXPECT_EQ(At(middle + off, middle).r > 40, blur) << "the copy at the second record";
    // This copy has width 0.5, so it reaches 2 units to each side instead of 4. With a side of 100
    // that is 2.4 pixels against 4.8, and the column four pixels out tells them apart.
    EXPECT_LE(At(middle + off + 4, middle).r, 40) << "shrunk to half by its width";
  }
}

TEST_F(TemplateFrame, ACarriersSubSystemIsDrawnWhereItEmitsNotMovedByTheCarrierAgain) {
  // A point particle 15 units right of the middle carries a sub-emitter
  // whose one white particle is born where the carrier is.
  world_->bkgColor = RGBA{0, 0, 0, 255};
  auto* spark = dynamic_cast<ParticleEmitter*>(
      CreateObjectFromDynamicSpec(StillEmitterSpec("size = 6; draw_style = (Hidden);").c_str(), world_, "spark", 3));
  ASSERT_NE(spark, nullptr);
  ParticleEmitter* jet = StillEmitter("");
  ASSERT_NE(jet, nullptr);
  ParticleNode* p = jet->particles;
  ASSERT_NE(p, nullptr);
  // The carrier is moved before the sub-emitter is dressed and started, because the sub-particle
  // takes its birthplace from where the carrier is then.
  p->xyz = XYZ{15, 0, 0};
  jet->DressSubEmitter(p, spark);
  // DressSubEmitter leaves the emitter that the particle carries in p->obj; that one is started
  // and coloured here, not `spark`.
  auto* carried = dynamic_cast<ParticleEmitter*>(p->obj);
  ASSERT_NE(carried, nullptr);
  carried->StartParticles(1);
  ASSERT_NE(carried->particles, nullptr);
  carried->particles->color = RGBA{255, 255, 255, 255};
  FillPicture(kWhite);
  DrawFrame();
  const int middle = kSide / 2, off = int(15.0f / 41.4f * float(middle));
  EXPECT_GT(At(middle + off, middle).r, 40) << "at the carrier";
  // The sub-particle already stands at x = 15. Adding the carrier's place again would put it at
  // 30, which is 2 x off pixels from the middle.
  EXPECT_LE(At(middle + 2 * off, middle).r, 40) << "not twice as far out";
}

TEST_F(TemplateFrame, TheFrameAnimationFollowsTheFrameOfEachParticleDrawn) {
  // Starts at -1, a value the keys from 0 to 9 never give, so an animation that was not applied is
  // noticed.
  NamedObject* log = CreateObjectFromDynamicSpec("Object { v : Int = -1; }", world_, "log", 3);
  ASSERT_NE(log, nullptr);
  ASSERT_NE(CreateObjectFromDynamicSpec("KPAnimation { actor = log; style = Loop; object s : KPSection { steps = 10;"
                                        " object v : KPInteger { key = (0, 9); }; }; }",
                                        world_, "keys", 3),
            nullptr);
  ParticleEmitter* jet = BarSeenSideways("frame_animation = keys;");
  ASSERT_NE(jet, nullptr);
  // Ten steps run from 0 to 9, so step k writes k. Frame 3 gives 3, and frame 16 lies past the end
  // and loops to 16 % 10 = 6.
  for (int frame : {3, 16}) {
    jet->particles->frame = frame;
    DrawFrame();
    TaggedValue v;
    ASSERT_TRUE(log->GetAttributeValue("v", v));
    EXPECT_EQ(v.value.i, frame % 10) << frame;
  }
}

TEST_F(TemplateFrame, TheFragmentsOfAnExplosionShowTheBrokenObjectsTexture) {
  world_->bkgColor = RGBA{0, 0, 0, 255};
  Object3D* board = TexturedBoard(60, RGBA{230, 20, 20, 255});
  ASSERT_NE(board, nullptr);
  auto* blast = dynamic_cast<ParticleExplosion*>(
      CreateObjectFromDynamicSpec("ParticleExplosion { obj = board; speed = 0; attraction = 0; }", world_, "blast", 3));
  ASSERT_NE(blast, nullptr);
  world_->Initialize();
  // Hidden before the explosion, so the red at the middle comes from the fragments and not from
  // the board itself. Zero speed and attraction keep them where the board was.
  board->draw_style |= kDrawStyleHidden;
  blast->ExplodeTarget();
  ASSERT_GT(blast->particle_count, 0);
  FillPicture(os::Color32::FromRGB(0, 0, 0));
  DrawFrame();
  const os::Color32 middle = At(kSide / 2 + 3, kSide / 2 + 3);
  EXPECT_GT(middle.r, 120);
  EXPECT_LT(middle.g, 80);
  EXPECT_LT(middle.b, 80);
}

}  // namespace
}  // namespace particle_draw_3d_template_test
