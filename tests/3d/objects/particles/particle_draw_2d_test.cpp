// 2D particle systems as a script makes them: a template drawn on every
// particle with "OnParticleDraw" raised once a particle a draw, the region a
// RepaintLocal step asks to have redrawn or a NoUpdate step hands to its
// parent, and the emitter's pick on its emission point.

#include <vector>

#include "engine/3d/objects/particles/particle_system.h"
#include "engine/core/random.h"
#include "engine/geometry/hit_settings.h"
#include "engine/geometry/matrix.h"
#include "engine/geometry/screen_metrics.h"
#include "engine/platform/draw/color.h"
#include "engine/platform/draw/draw_device_interface.h"
#include "engine/script/types/obj_type.h"
#include "tests/3d/objects/walkthrough/walk_test_support.h"
#include "tests/vector/vector_pixels_test_support.h"
#include "tests/3d/objects/particles/particle_count.h"

namespace particle_test {
namespace {

// Size of the pixel buffer. Emission points in 2D are fractions of this size, so (0.25, 0.5) means
// pixel (25, 30).
constexpr int kWidth = 100;
constexpr int kHeight = 60;

// A drawable that fills its box red, 6 x 6 units unless stretched.
class RedBox : public NamedDrawingObject {
 public:
  RedBox(unsigned long classId, const char* name, NamedObject* parent) : NamedDrawingObject(classId, name, parent) {}
  WH MySize() override { return extent; }
  // Changes the object for good, so whoever stretches a shared template must undo it. Left alone,
  // a factor of 2 would turn a width of 6 into 12, then 24.
  void Strech(float fx, float fy) override { extent = WH{extent.w * fx, extent.h * fy}; }
  void DrawSelf(XY& pos, WH& size) override {
    // Without a draw device nothing is painted.
    if (DrawDeviceInterface* device = CurrentDrawGC().GetDrawDevice())
      device->FillRect(pos.x, pos.y, size.w, size.h, AllocColor(255, 0, 0));
  }
  using NamedDrawingObject::DrawSelf;
  WH extent{6, 6};
};

// A pane of 100 x 60 units that keeps what a NoUpdate particle system told
// it: the notification codes and the region the system covered then.
class Listener : public NamedDrawingObject {
 public:
  Listener(unsigned long classId, const char* name, NamedObject* parent) : NamedDrawingObject(classId, name, parent) {}
  WH MySize() override { return WH{100, 60}; }
  // The region is fetched while the notification is running, because the system hands out the
  // region of its step only once. A later request would give another answer. Codes are recorded
  // whoever sends them, in order of arrival.
  int ActionNotify(NamedObject* from, unsigned short code, void* data) override {
    codes.push_back(code);
    if (auto* drawing = dynamic_cast<NamedDrawingObject*>(from); drawing && code == 39)
      told = drawing->GetThisClipRegion(false, region);
    return NamedDrawingObject::ActionNotify(from, code, data);
  }
  std::vector<unsigned short> codes;
  os::Region region;
  // Stays false if no code 39 came from a drawable, or if the last such sender had no region to
  // give.
  bool told = false;
};

// The template, and a log of what handlers saw.
constexpr const char* kRedSquare =
    "object log : Object { draws : Int = 0; same : Int = 0; xs : Float = 0; };\n"
    "object dot : RedBox { };\n";

// Fixture for scripts that use the two drawable classes above. It sets one unit to a pixel, so
// expected places can be written as pixel numbers.
class Particles2D : public walk_test::WalkFixture {
 protected:
  // One unit a pixel.
  Particles2D() : saved_(GetScreenMetrics()) {
    // Registered types outlive a single test, so each class is registered only if an earlier test
    // has not done it already.
    if (!RegisteredType("RedBox")) new MakingClass<RedBox>("RedBox", KernelType(kKernelDrawable));
    if (!RegisteredType("Listener")) new MakingClass<Listener>("Listener", KernelType(kKernelDrawable));
    ScreenMetrics unit = saved_;
    unit.pixelSize = 1;
    unit.pixelsPerInchX = unit.pixelsPerInchY = 1;
    unit.scaleX = unit.scaleY = 1;
    SetScreenMetrics(unit);
  }
  ~Particles2D() override { SetScreenMetrics(saved_); }
  // Puts "log" and the template "dot" in front of the body. The emitter must be called "spray" and
  // is looked for inside "pane" if there is one, otherwise at the root.
  ParticleEmitter* Compile(const std::string& body) {
    EXPECT_EQ(CompileBodyInto(root_, kRedSquare + body, text_), 0) << body << text_;
    NamedObject* pane = Child(root_, "pane");
    return dynamic_cast<ParticleEmitter*>(Child(pane ? pane : root_, "spray"));
  }
  // Draws straight into the full 100 x 60 area from the origin, so a particle's fraction times
  // that area is its pixel.
  void Draw(ParticleEmitter* emitter) {
    XY origin{0, 0};
    WH area{float(kWidth), float(kHeight)};
    emitter->DrawSelf(origin, area);
  }
  // Leaves some room for rounding in the colour, but rejects a pixel that is only partly covered
  // with red.
  static bool Red(os::Color32 c) { return c.r > 200 && c.g < 60 && c.b < 60; }

  ScreenMetrics saved_;
  PixelDrawGC gc_{kWidth, kHeight};
};

TEST_F(Particles2D, TheTemplateIsDrawnOnEachParticleAndOnParticleDrawSeesEachOnceADraw) {
  auto* emitter = Compile(R"yobj(
    object spray : ParticleEmitter {
      particle = dot; style = (DrawCallback); emit_number = 1; min_gen = 3; max_gen = 3; par_scale = (2, 1, 1);
      emit_pos = (0.25, 0.5, 0); speed = 0; attraction = 0; min_life = 100000; max_life = 100000;
      func OnParticleDraw(obj : Drawable, par : Particle) {
        log.draws = log.draws + 1; log.xs = log.xs + par.xyz.x; par.v = 7;
        if (obj == dot) log.same = log.same + 1;
      }
    };
  )yobj");
  ASSERT_NE(emitter, nullptr);
  ASSERT_TRUE(emitter->Is2D());
  // A fixed seed keeps the run repeatable.
  EngineSRand(5);
  emitter->Start();
  ASSERT_EQ(LiveParticles(emitter), 3);
  Draw(emitter);
  EXPECT_EQ(LogInt("draws"), 3);
  EXPECT_EQ(LogInt("same"), 3);
  // Three particles at x = 0.25 add up to 0.75, so the handler saw each in its own place and none
  // twice.
  EXPECT_NEAR(LogFloat("xs"), 0.75f, 1e-4f);
  // What the handler changed reached the particles.
  EXPECT_FLOAT_EQ(emitter->particles->v, 7.0f);
  // The template, stretched to 12 x 6, is centred on the particles' place,
  // nowhere else.
  EXPECT_TRUE(Red(gc_.At(25, 30)));
  // A box of 12 x 6 centred on (25, 30) covers 19 to 31 across and 27 to 33 down. (20, 28) is just
  // inside, 17 and 36 are outside, and (75, 30) would be hit by a mirrored place.
  EXPECT_TRUE(Red(gc_.At(20, 28)));
  EXPECT_FALSE(Red(gc_.At(17, 30)));
  EXPECT_FALSE(Red(gc_.At(25, 36)));
  EXPECT_FALSE(Red(gc_.At(75, 30)));
  // A template shared by every particle keeps its size from draw to draw.
  const WH size = dynamic_cast<NamedDrawingObject*>(Child(root_, "dot"))->SizeBeforeTransform();
  // Draws a second time: a stretch that was not undone would show as a width doubled once more.
  Draw(emitter);
  EXPECT_EQ(LogInt("draws"), 6);
  const WH after = dynamic_cast<NamedDrawingObject*>(Child(root_, "dot"))->SizeBeforeTransform();
  EXPECT_FLOAT_EQ(after.w, size.w);
  EXPECT_FLOAT_EQ(after.h, size.h);
}

// The template is a filled closed outline given in unit coordinates, in a graph of 6 x 6. The
// particle has a direction but no speed, so the template is turned without moving away from 0.7 x
// 100 = 70.
TEST_F(Particles2D, AVectorGraphTemplateTurnedToItsParticleIsDrawnThere) {
  auto* emitter = Compile(R"yobj(
    object graph : VGraph { width = 6; height = 6;
      object body : VShape { style = (DontKeepRatio); fill_color = (255, 0, 0, 255); line_color = (255, 0, 0, 255);
        object path : Line { points = (0, 0, 1, 0, 1, 1, 0, 1, 0, 0); }; outline = path; };
    };
    object spray : ParticleEmitter {
      particle = graph; emit_number = 1; min_gen = 1; max_gen = 1; direction = (0, 1, 0);
      emit_pos = (0.7, 0.5, 0); speed = 0; min_life = 100000; max_life = 100000;
    };
  )yobj");
  ASSERT_NE(emitter, nullptr);
  emitter->Start();
  ASSERT_EQ(LiveParticles(emitter), 1);
  Draw(emitter);
  EXPECT_TRUE(Red(gc_.At(70, 30)));
  // Ten units to the left is well outside a shape 6 wide, and (2, 2) would be red if the graph
  // were drawn at the origin instead of at its particle.
  EXPECT_FALSE(Red(gc_.At(60, 30)));
  EXPECT_FALSE(Red(gc_.At(2, 2)));
}

// The first call of the handler empties the ring that the draw is going round. The draw has to
// stop there, so one call is counted and not four.
TEST_F(Particles2D, AHandlerThatClearsTheSystemEndsTheDraw) {
  auto* emitter = Compile(R"yobj(
    object spray : ParticleEmitter {
      particle = dot; style = (DrawCallback); emit_number = 1; min_gen = 4; max_gen = 4;
      emit_pos = (0.5, 0.5, 0); speed = 0; min_life = 100000; max_life = 100000;
      func OnParticleDraw(obj : Drawable, par : Particle) { log.draws = log.draws + 1; Clear(); }
    };
  )yobj");
  ASSERT_NE(emitter, nullptr);
  emitter->Start();
  ASSERT_EQ(LiveParticles(emitter), 4);
  Draw(emitter);
  EXPECT_EQ(LogInt("draws"), 1);
  EXPECT_EQ(emitter->particles, nullptr);
}

TEST_F(Particles2D, ARepaintLocalStepAsksToRedrawOnlyWhereItsParticlesWereAndAre) {
  auto* emitter = Compile(R"yobj(
    object pane : Sizable { width = 100; height = 60;
      object spray : ParticleEmitter {
        style = (RepaintLocal); emit_number = 1; min_gen = 1; max_gen = 1; size = 2;
        emit_pos = (0.2, 0.5, 0); direction = (1, 0, 0); direction_shift = (0, 0, 0); speed = 30;
        attraction = 0; resistance = 0; min_life = 100000; max_life = 100000;
      };
    };
  )yobj");
  ASSERT_NE(emitter, nullptr);
  emitter->Start();
  ASSERT_EQ(LiveParticles(emitter), 1);
  // Positions in 2D are fractions of the system's size, so they are scaled by the area and moved
  // by the origin to compare them with pixels.
  const XY origin = emitter->DrawPositionBeforeTransform(nullptr);
  const WH area = emitter->SizeBeforeTransform();
  const float before = origin.x + emitter->particles->xyz.x * area.w;
  // Drops what was asked for before, so that the region holds only the request of the step below.
  context_.pendingUpdateRegion.Clear();
  emitter->WhenTimerEvent(kParticleStepTimer, nullptr);
  const float now = origin.x + emitter->particles->xyz.x * area.w;
  // The two places must be far enough apart, or the areas around them would merge and the check of
  // the gap would mean nothing.
  ASSERT_GT(now, before + 8);
  // One row serves both places, since the particle moves only along x.
  const float y = origin.y + emitter->particles->xyz.y * area.h;
  const os::IRect box = context_.pendingUpdateRegion.Box();
  EXPECT_FALSE(context_.pendingUpdateRegion.IsEmpty());
  // Both places, a few pixels around each; the gap between them is not
  // asked for, nor the rest of the system's area.
  EXPECT_LE(box.left, int(before) - 1);
  EXPECT_GE(box.right, int(now) + 2);
  EXPECT_LE(box.top, int(y) - 1);
  EXPECT_GE(box.bottom, int(y) + 2);
  EXPECT_LT(box.Height(), 20);
  EXPECT_LT(box.Width(), int(now - before) + 20);
  // The bounding box spans both places and so cannot show a gap; only the region itself can. The
  // point halfway between them must not be in it.
  EXPECT_FALSE(context_.pendingUpdateRegion.Contains(int((before + now) / 2), int(y)));
}

TEST_F(Particles2D, ANoUpdateStepHandsItsParentTheRegionOnceInsteadOfAskingForARedraw) {
  auto* emitter = Compile(R"yobj(
    object pane : Listener {
      object spray : ParticleEmitter {
        style = (RepaintLocal, NoUpdate); emit_number = 1; min_gen = 1; max_gen = 1; size = 2;
        emit_pos = (0.2, 0.5, 0); direction = (1, 0, 0); direction_shift = (0, 0, 0); speed = 30;
        attraction = 0; resistance = 0; min_life = 100000; max_life = 100000;
      };
    };
  )yobj");
  ASSERT_NE(emitter, nullptr);
  auto* pane = dynamic_cast<Listener*>(Child(root_, "pane"));
  ASSERT_NE(pane, nullptr);
  emitter->Start();
  const XY origin = emitter->DrawPositionBeforeTransform(nullptr);
  const float before = origin.x + emitter->particles->xyz.x * 100;
  // Forgets the notifications up to here, so the list compared below holds what one step sends and
  // shows a repeated one too.
  pane->codes.clear();
  context_.pendingUpdateRegion.Clear();
  emitter->WhenTimerEvent(kParticleStepTimer, nullptr);
  const float now = origin.x + emitter->particles->xyz.x * 100;
  EXPECT_EQ(pane->codes, std::vector<unsigned short>{39});
  EXPECT_TRUE(context_.pendingUpdateRegion.IsEmpty()) << "no redraw is asked for";
  // The region was captured inside the notification, and the next checks have no meaning without
  // it.
  ASSERT_TRUE(pane->told);
  const os::IRect box = pane->region.Box();
  // The region reaches from the old place to the new one, so the parent can also wipe the spot
  // that the particle has left.
  EXPECT_LE(box.left, int(before) - 1);
  EXPECT_GE(box.right, int(now) + 2);
  // Handed out once: afterwards the system tells where its particles are.
  os::Region later;
  // The left edge now lies beyond the old place, so the region of the step has been used up and
  // this one covers the present place only.
  ASSERT_TRUE(emitter->GetThisClipRegion(false, later));
  EXPECT_GT(later.Box().left, int(before) + 2);
}

// 2.5 x 4 = 10 units round (40, 30): the points 9 away are hits and those 11 away are misses, on
// both axes.
TEST_F(Particles2D, TheEmitterIsPickedWithinTwoAndAHalfHitTolerancesOfItsEmissionPoint) {
  auto* emitter = Compile(R"yobj(
    object world : World3D { object jet : ParticleEmitter { emit_pos = (40, 30, 0); }; };
    object spray : ParticleEmitter { };
  )yobj");
  // Compile returns only "spray", which is there to satisfy it; the emitter under test sits in the
  // 3D world and is looked up separately.
  auto* jet = dynamic_cast<ParticleEmitter*>(Child(Child(root_, "world"), "jet"));
  ASSERT_NE(jet, nullptr);
  ASSERT_NE(emitter, nullptr);
  // The tolerance is in force until the end of the test, so the last pick uses it too.
  HitToleranceScope tolerance(4);  // ten units
  Matrix4 identity;
  // With the identity matrix the emission point keeps its coordinates, and the points of the table
  // can be compared with it directly.
  InitialMatrix(identity);
  const struct {
    XY point;
    bool hit;
  } cases[] = {{{40, 30}, true}, {{49, 30}, true}, {{40, 21}, true}, {{51, 30}, false}, {{40, 41}, false}};
  for (const auto& c : cases) {
    // Starts from "nothing picked" in every round, so a hit from one case cannot affect the next.
    float value = kNoPick;
    XYZ hit{}, normal{};
    XY texcoord{};
    NamedDrawingObject* picked = jet->Pick(c.point, &identity, 0, value, hit, normal, texcoord, false);
    EXPECT_EQ(picked == jet, c.hit) << c.point.x << ", " << c.point.y;
  }
  // A pick-disabled emitter is never hit.
  jet->draw_style |= kDrawStylePickDisable;
  float value = kNoPick;
  XYZ hit{}, normal{};
  XY texcoord{};
  // The point is the emission point itself, which was a hit in the table above, so only the flag
  // can be the reason for null.
  EXPECT_EQ(jet->Pick(XY{40, 30}, &identity, 0, value, hit, normal, texcoord, false), nullptr);
}

}  // namespace
}  // namespace particle_test
