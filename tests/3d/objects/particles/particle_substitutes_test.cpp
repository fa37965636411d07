// The 3D stand-ins of particle templates: a trail line's width, fade and
// colour, a bent copy and the curve through a trail, billboards made once
// and kept, a 2D template repeated down its trail, the explosion's flash
// and the shape of an unbroken picture; drawn off screen, a bent copy lies
// along its particle's trail, a 2D template's billboard (and its MotionBlur
// copies) faces the viewer whatever its particle's direction, and the flash
// shows for image_frame + 1 drawings.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/3d/geometry/surface.h"
#include "engine/3d/objects/lines/outline_3d.h"
#include "engine/3d/objects/particles/particle_system.h"
#include "engine/3d/scene/light_3d.h"
#include "engine/3d/scene/material.h"
#include "engine/3d/scene/object_modified.h"
#include "engine/3d/scene/shape_3d.h"
#include "engine/3d/scene/texture.h"
#include "engine/animation/animation_module.h"
#include "engine/animation/deformers/bend.h"
#include "engine/core/random.h"
#include "engine/geometry/matrix.h"
#include "engine/platform/draw/color.h"
#include "engine/platform/draw/v3d_primitives.h"
#include "engine/platform/drawable_clip_support.h"
#include "engine/platform/outline_curves.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/type_matrix.h"
#include "engine/vector/vector_module.h"
#include "tests/3d/scene/world_frame_support.h"

namespace particle_substitutes_test {
namespace {

constexpr int kSide = world_frame_test::kFrameSide;
constexpr EngineModule kSubstituteModules[] = {kDrawingModule, kVectorModule, kAnimationModule, k3DModule};

// A 2D template of a fixed size that fills itself with its colour and
// records where it was drawn and with which tint.
class Swatch : public NamedDrawingObject {
 public:
  // One call of DrawSelf: the corner and size it was given and the tint in force at that moment.
  struct Drawing {
    XY at;
    WH size;
    RGBA tint;
  };
  Swatch(WH size, RGBA colour)
      : NamedDrawingObject(RegisteredType("Drawable")->ClassID(), "swatch", nullptr), size_(size), colour_(colour) {}
  WH SizeBeforeTransform() override { return size_; }
  WH Size() override { return size_; }
  RGBA GetRGBAIntensity() override { return tint_; }
  void SetRGBAIntensity(float* rgba) override {
    // Adding a half rounds to the nearest byte where the cast alone would cut off: 0.5 gives 128,
    // not 127. The values have to lie between 0 and 1, or the result no longer fits a byte.
    tint_ = RGBA{uint8_t(rgba[0] * 255 + 0.5f), uint8_t(rgba[1] * 255 + 0.5f), uint8_t(rgba[2] * 255 + 0.5f),
                 uint8_t(rgba[3] * 255 + 0.5f)};
  }
  // The frame is only noted and does not change the picture, so tests can read which frames were
  // asked for and in what order.
  void SetFrame(int frame, bool /*loop*/) override { frames.push_back(frame); }
  using NamedDrawingObject::DrawSelf;
  // The record is made even when no device is current, which lets a test check places and sizes
  // without a frame being drawn. The fill uses the swatch's own colour and not the tint, so the
  // tint shows in the records only.
  void DrawSelf(XY& at, WH& size) override {
    drawings.push_back(Drawing{at, size, tint_});
    if (DrawDeviceInterface* device = drawable_clip::CurrentDevice())
      device->FillRect(at.x, at.y, size.w, size.h, AllocColor(colour_.red, colour_.green, colour_.blue));
  }

  // The records pile up over the swatch's life; a test that draws twice sees both drawings in one
  // list.
  std::vector<Drawing> drawings;
  std::vector<int> frames;

 private:
  WH size_;
  RGBA colour_;
  RGBA tint_{255, 255, 255, 255};
};

class Substitutes : public world_frame_test::OffscreenWorldFrame {
 protected:
  static void SetUpTestSuite() { RegisterModules(kSubstituteModules); }
  // The base is taken down first and the swatches are freed after it, so that a particle system of
  // the world does not outlive the template it refers to.
  void TearDown() override {
    OffscreenWorldFrame::TearDown();
    for (Swatch* swatch : swatches_) TreeNode::Free(swatch);
  }

  // The fixture keeps the swatch and frees it in TearDown. One that is given to a parent, or
  // deleted by a test, must not stay in the list, or it would be freed twice.
  Swatch* NewSwatch(WH size, RGBA colour) {
    swatches_.push_back(new Swatch(size, colour));
    return swatches_.back();
  }
  // The emitter gives a single particle that stays where it starts: no speed, no attraction, no
  // scatter of direction, and a life longer than a test. A function that returns a value cannot
  // use ASSERT, so a failure is reported and null returned.
  ParticleEmitter* NewEmitter() {
    auto* jet = dynamic_cast<ParticleEmitter*>(context_.GetObjectClass("ParticleEmitter")->NewObject("jet", world_));
    EXPECT_NE(jet, nullptr);
    if (!jet) return nullptr;
    jet->emit_number = 1;
    jet->min_gen = jet->max_gen = 1;
    jet->speed = 0;
    jet->attraction = 0;
    jet->min_life = jet->max_life = 100000;
    jet->direction_shift = XYZ{0, 0, 0};
    return jet;
  }
  // The field and the reference are set together, so that the system is told when the template is
  // deleted. An earlier template is not released here: the caller has to do that first.
  static void UseTemplate(ParticleSystem* system, NamedObject* shown) {
    system->particle = shown;
    shown->AddRefObject(system);
  }
  // One particle, started, whose trail runs through the points (the
  // newest first) with the given widths.
  static ParticleNode* WithTrail(ParticleEmitter* jet, const std::vector<XYZ>& points, float width) {
    // The system has to be started before there is a particle to change, and the fixed seed makes
    // that start the same each time. The points must not be empty, because the newest one becomes
    // the particle's place.
    jet->Initialize();
    EngineSRand(3);
    jet->Start();
    ParticleNode* p = jet->particles;
    EXPECT_NE(p, nullptr);
    if (!p) return nullptr;
    p->trail.clear();
    for (const XYZ& at : points) p->trail.push_back(TrailRecord{at.x, at.y, at.z, RGBA{0, 0, 0, 255}, width});
    // The count and the position are brought in line with the trail just written, so that the
    // particle sits at its newest record.
    p->trail_points = int32_t(points.size());
    p->xyz = points.front();
    return p;
  }
  // A tube of radius 1 along y from 0 to 10, rows of eight points.
  Shape3D* NewRod(const char* name) {
    auto* rod = dynamic_cast<Shape3D*>(context_.GetObjectClass("Shape3D")->NewObject(name, world_));
    auto* surface = dynamic_cast<Surface*>(context_.GetObjectClass("Surface")->NewObject("tube", rod));
    // The ninth column repeats the first after a full turn and closes the tube: j = 0 and j = 8
    // both lie at (1, i, 0), give or take rounding, and j = 2 lies at (0, i, 1).
    XYZMatrix* grid = NewXYZMatrix(11, 9, 0, 0);
    for (int i = 0; i < 11; ++i)
      for (int j = 0; j < 9; ++j) {
        const float a = 6.2831852f * float(j) / 8;
        grid->Points()[i * 9 + j] = XYZ{std::cos(a), float(i), std::sin(a)};
      }
    surface->points = grid;
    rod->SetSurface(surface);
    // Hidden, the rod is not drawn for itself, so whatever a picture shows of it comes from the
    // particle system.
    rod->draw_style |= kDrawStyleHidden;
    rod->Initialize();
    return rod;
  }
  // A material of the given diffuse and ambient colour with a texture of
  // 4 x 4 texels of one colour.
  Material* NewPaint(const char* name, RGBA colour, RGBA texel) {
    // The material and its texture are made as parent and child, but the map field also needs its
    // reference, which Hold adds.
    auto* paint = dynamic_cast<Material*>(context_.GetObjectClass("Material")->NewObject(name, world_));
    auto* texture = dynamic_cast<Texture*>(context_.GetObjectClass("Texture")->NewObject("tex", paint));
    EXPECT_TRUE(paint && texture);
    if (!paint || !texture) return nullptr;
    paint->diffuse = paint->ambient = colour;
    Hold(paint->diffuse_map, paint, texture);
    std::vector<uint8_t> pixels;
    // The 16 texels of four bytes each make the 64 bytes that a 4 x 4 RGBA texture takes; the
    // alpha is 255 whatever the given colour says.
    for (int k = 0; k < 16; ++k) pixels.insert(pixels.end(), {texel.red, texel.green, texel.blue, 255});
    EXPECT_TRUE(texture->SetTexture(std::move(pixels), 4, 4, kV3dTextureRGBA, false));
    texture->Initialize();
    paint->Initialize();
    return paint;
  }
  // A referenced field of holder takes value.
  static void Hold(NamedObject*& field, NamedObject* holder, NamedObject* value) {
    // The old value is released before the new one is taken, and null is allowed on both sides, so
    // a field can be filled, exchanged and emptied with the same call. Setting the value it
    // already has leaves the references balanced.
    if (field) field->SubRefObject(holder);
    field = value;
    if (value) value->AddRefObject(holder);
  }
  // Empty slots among the children are skipped, so the count follows what really exists.
  static int ChildCount(NamedObject* parent) {
    int n = 0;
    for (TreeNode* child : ChildrenOf(parent)) n += child != nullptr;
    return n;
  }
  // Anything but the black background.
  static bool Shown(os::Color32 c) { return c.r + c.g + c.b > 60; }
  // Green and blue are bounded as well, so that white or another bright colour does not pass for
  // red.
  static bool Reddish(os::Color32 c) { return c.r > 128 && c.g < 100 && c.b < 100; }

  static constexpr os::Color32 kBlack = os::Color32::FromRGB(0, 0, 0);
  // The swatches that the fixture has to free itself.
  std::vector<Swatch*> swatches_;
};

TEST_F(Substitutes, ATrailLineTakesItsWidthFadeAndColourFromTheSystem) {
  // The expected thickness is width * x scale * 20: 4 * 1 * 20 = 80, 4 * 0.5 * 20 = 40 and 2 * 1 *
  // 20 = 40. The trail colour has red in its lowest byte, so 0x0000FF shows as red, and a colour
  // of 0 stands for white.
  const struct {
    float width, parScale, startSize, endSize;
    uint32_t colour;
    float startAlpha, endAlpha;
    float thick;
    bool widthStream;
    RGBA shown;
  } cases[] = {
      {4, 1, 1, 1, 0, 1, 0, 80, false, RGBA{255, 255, 255, 255}},
      {4, 0.5f, 2, 0.5f, 0x0000FF, 1, 0, 40, true, RGBA{255, 0, 0, 255}},
      {2, 1, 1, 3, 0x00FF00, 0.5f, 1, 40, true, RGBA{0, 255, 0, 255}},
  };
  for (const auto& c : cases) {
    ParticleEmitter* jet = NewEmitter();
    ASSERT_NE(jet, nullptr);
    jet->par_scale = XYZ{c.parScale, 1, 1};
    jet->trail_start_size = c.startSize;
    jet->trail_end_size = c.endSize;
    jet->trail_color = c.colour;
    jet->trail_start_alpha = c.startAlpha;
    jet->trail_end_alpha = c.endAlpha;
    Swatch* image = NewSwatch(WH{c.width, 3}, RGBA{0, 0, 0, 255});
    Outline3D* line = TrailLineFor(jet, image);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->parent, jet);
    EXPECT_TRUE(line->draw_style & kDrawStyleHidden);
    EXPECT_FLOAT_EQ(line->thick, c.thick);
    const std::span<float> widths = FloatsOfBlock(line->thick_evolve.base.curvePoints);
    if (c.widthStream) {
      ASSERT_EQ(widths.size(), 4u);
      // The sizes are kept in percent, the head's at index 1 and the tail's at index 3: a start of
      // 2 and an end of 0.5 give 200 and 50.
      EXPECT_FLOAT_EQ(widths[1], c.startSize * 100);
      EXPECT_FLOAT_EQ(widths[3], c.endSize * 100);
    } else {
      EXPECT_TRUE(widths.empty()) << "no width stream for sizes of 1";
    }
    // A system without a trail colour has no colour stream either, so the alphas are looked at
    // only where a colour is set.
    EXPECT_EQ(line->color_evolve.colors != nullptr, c.colour != 0);
    if (c.colour) {
      // The alpha is cut off to a byte, not rounded: 0.5 * 255 = 127.5 gives 127.
      EXPECT_EQ(line->color_evolve.GetEvolveValue(0, 10).alpha, uint8_t(c.startAlpha * 255));
      EXPECT_EQ(line->color_evolve.GetEvolveValue(10, 10).alpha, uint8_t(c.endAlpha * 255));
    }
    auto* paint = dynamic_cast<Material*>(line->material);
    ASSERT_NE(paint, nullptr);
    EXPECT_EQ(paint->diffuse, c.shown);
    EXPECT_EQ(paint->emission, c.shown);
    EXPECT_NE(paint->diffuse_map, nullptr);
    auto* curve = dynamic_cast<OutlineCurveLine*>(line->outline);
    ASSERT_NE(curve, nullptr);
    EXPECT_TRUE(curve->Is3D());
    // Each case has an emitter of its own. It is first taken out of everything that refers to it
    // and only then freed; the line is its child.
    jet->RemoveForDelete();
    TreeNode::Free(jet);
  }
}

TEST_F(Substitutes, ABentCopyShowsItsSourceThroughABendOfItsOwn) {
  ParticleEmitter* jet = NewEmitter();
  Shape3D* rod = NewRod("rod");
  ObjectModified* copy = BentCopyFor(jet, rod);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->parent, jet);
  EXPECT_TRUE(copy->flags & kObjInternal);
  EXPECT_TRUE(copy->draw_style & kDrawStyleHidden);
  EXPECT_EQ(copy->source, rod);
  // The copy only refers to the rod as its source. If it took it as a child, the template would
  // vanish from its place in the world and be deleted with the copy.
  EXPECT_NE(rod->parent, copy) << "the template stays where it is";
  auto* bend = dynamic_cast<Bend*>(copy->modifier);
  ASSERT_NE(bend, nullptr);
  auto* curve = dynamic_cast<OutlineCurveLine*>(bend->bendCurve);
  ASSERT_NE(curve, nullptr);
  // The curve belongs to the bend and not to the emitter, so it goes when the bend goes.
  EXPECT_EQ(curve->ParentObject(), bend);
  EXPECT_TRUE(curve->Is3D());
  EXPECT_TRUE(copy->flags & kObjInitialized);
}

TEST_F(Substitutes, ATrailCurveRunsThroughTheTrailNewestFirstAndKeepsItsPoints) {
  ParticleEmitter* jet = NewEmitter();
  ParticleNode p;
  EXPECT_EQ(TrailCurve(nullptr, jet, &p), nullptr) << "no trail, no curve";
  // The lengths 1, 3, 3 and 5 take the curve through being made, growing, keeping its length and
  // growing again; the second trail of three has other points, so a stale block would show.
  const std::vector<std::vector<XYZ>> trails = {
      {XYZ{1, 2, 3}},
      {XYZ{0, 0, 0}, XYZ{-1, 0, 0}, XYZ{-2, 1, 0}},
      {XYZ{5, 5, 5}, XYZ{4, 4, 4}, XYZ{3, 3, 3}},
      {XYZ{0, 0, 0}, XYZ{0, 1, 0}, XYZ{0, 2, 0}, XYZ{0, 3, 1}, XYZ{0, 4, 2}},
  };
  OutlineCurveLine* curve = nullptr;
  // The address of the last point block is kept for comparison only and is not read through.
  void* block = nullptr;
  size_t length = 0;
  for (const std::vector<XYZ>& trail : trails) {
    p.trail.clear();
    for (const XYZ& at : trail) p.trail.push_back(TrailRecord{at.x, at.y, at.z, RGBA{}, 1});
    OutlineCurveLine* made = TrailCurve(curve, jet, &p);
    ASSERT_NE(made, nullptr);
    if (curve) {
      EXPECT_EQ(made, curve) << "the curve is kept";
    }
    if (curve && trail.size() == length) {
      // The block may move only when the length changes. Written in place, a trail of constant
      // length costs no new block from one step to the next.
      EXPECT_EQ(made->points, block) << "same length, same point block";
    }
    curve = made;
    block = made->points;
    length = trail.size();
    EXPECT_EQ(made->ParentObject(), jet);
    EXPECT_TRUE(made->Is3D());
    // The points are read back in the trail's own order, so index 0 is the newest record, and
    // compared exactly, since they are copied and not computed.
    const std::vector<XYZ> points = made->ControlPoints();
    ASSERT_EQ(points.size(), trail.size());
    for (size_t k = 0; k < trail.size(); ++k) {
      EXPECT_EQ(points[k].x, trail[k].x) << k;
      EXPECT_EQ(points[k].y, trail[k].y) << k;
      EXPECT_EQ(points[k].z, trail[k].z) << k;
    }
  }
  // A flat line the owner made gives way; one a script made is left alone.
  auto* flat = new OutlineCurveLine("flat", jet);
  // This flag is what marks the line as made by the owner. The line called "given" below lacks it
  // and is therefore neither changed nor deleted.
  flat->flags |= kObjInternal;
  // The count already includes the flat line, so it stays the same when that line is deleted and a
  // new one made; a line left behind would make it one higher.
  const int before = ChildCount(jet);
  OutlineCurveLine* instead = TrailCurve(flat, jet, &p);
  ASSERT_NE(instead, nullptr);
  EXPECT_TRUE(instead->Is3D());
  EXPECT_EQ(ChildCount(jet), before) << "the flat line was deleted";
  auto* given = new OutlineCurveLine("given", jet);
  OutlineCurveLine* beside = TrailCurve(given, jet, &p);
  EXPECT_NE(beside, given);
  EXPECT_EQ(given->ParentObject(), jet);
}

TEST_F(Substitutes, A2DTemplatesBillboardIsMadeOnceAndDroppedWhenTheScaleChanges) {
  ParticleEmitter* jet = NewEmitter();
  Swatch* image = NewSwatch(WH{8, 4}, RGBA{255, 0, 0, 255});
  UseTemplate(jet, image);
  jet->emit_number = 1;
  // Two particles are needed to see that the billboard is shared and not made for each of them.
  jet->min_gen = jet->max_gen = 2;
  jet->Initialize();
  jet->Start();
  ASSERT_EQ(jet->particle_count, 2);
  ParticleNode* first = jet->particles;
  ParticleNode* second = first->Next();
  Object3D* board = jet->ShownObject(first);
  ASSERT_NE(board, nullptr);
  EXPECT_EQ(jet->proto_copy, board);
  EXPECT_TRUE(board->draw_style & kDrawStyleHidden);
  EXPECT_EQ(jet->ShownObject(second), board) << "one billboard for every particle";
  const int children = ChildCount(jet);
  jet->par_scale = XYZ{2, 2, 2};
  // Writing the field tells nobody, so the test reports the change itself, naming the field by its
  // address as the system expects.
  jet->WhenAttributeChanged(&jet->par_scale);
  EXPECT_EQ(jet->proto_copy, nullptr);
  // The billboard is a child of the emitter: dropping it has to delete it, not just clear the
  // pointer.
  EXPECT_EQ(ChildCount(jet), children - 1);
  EXPECT_NE(jet->ShownObject(first), nullptr);
}

TEST_F(Substitutes, TemplateEntriesKeepTheirSlotsWhenTheirCopiesAreDropped) {
  ParticleEmitter* jet = NewEmitter();
  auto* group = context_.GetObjectClass("Group3D")->NewObject("kinds", world_);
  auto* a = NewSwatch(WH{2, 2}, RGBA{255, 0, 0, 255});
  auto* b = NewSwatch(WH{4, 4}, RGBA{0, 255, 0, 255});
  a->Reparent(group);
  b->Reparent(group);
  // The swatches now belong to the group and go with the world's tree. Left in the list they would
  // be freed a second time in TearDown.
  swatches_.clear();
  jet->style |= kParticleHeterParticles;
  UseTemplate(jet, group);
  // The change of template is reported before Initialize, after which the system knows the group's
  // two entries.
  jet->WhenAttributeChanged(&jet->particle);
  jet->Initialize();
  ASSERT_EQ(jet->proto_count, 2);
  ParticleNode p;
  // The index picks the group's second entry, and the particle needs no more than that to be
  // shown; it is not part of the system.
  p.proto_index = 1;
  Object3D* board = jet->ShownObject(&p);
  ASSERT_NE(board, nullptr);
  EXPECT_EQ(jet->proto_copies[1], board);
  // A copy is made only when a particle asks for it, so the first entry's slot is still empty.
  EXPECT_EQ(jet->proto_copies[0], nullptr);
  for (void* field : {static_cast<void*>(&jet->par_scale), static_cast<void*>(&jet->trail_color)}) {
    jet->WhenAttributeChanged(field);
    // The slots must survive the drop: with the list emptied, index 1 would reach past its end.
    // Only the copy in the slot goes.
    ASSERT_EQ(jet->proto_copies.size(), 2u);
    EXPECT_EQ(jet->proto_copies[1], nullptr);
    EXPECT_EQ(jet->TemplateOf(&p), b) << "the entry is still found";
  }
}

TEST_F(Substitutes, A2DTemplateIsDrawnDownItsTrailOldestFirstShrinkingAndTinted) {
  ParticleEmitter* jet = NewEmitter();
  Swatch* image = NewSwatch(WH{8, 6}, RGBA{0, 0, 0, 255});
  ParticleNode p;
  p.scale = XYZ{2, 1, 1};
  p.frame = 3;
  // A record's x and y are fractions of the area given to DrawTrail2D: the newest one lands at 10
  // + 0.5 * 100 = 60 and 20 + 0.5 * 200 = 120.
  p.trail = {TrailRecord{0.5f, 0.5f, 0, RGBA{255, 0, 0, 255}, 4},
             TrailRecord{0.25f, 0.5f, 0, RGBA{0, 255, 0, 128}, 2},
             TrailRecord{0.0f, 0.25f, 0, RGBA{0, 0, 255, 51}, 1}};
  float before[4] = {1, 1, 1, 1};
  image->SetRGBAIntensity(before);
  InGL([] {});
  DrawTrail2D(jet, 10, 20, 100, 200, &p, image);
  ASSERT_EQ(image->drawings.size(), 3u);
  // The shrink is a record's width over the newest one's, here 1 / 4, 2 / 4 and 4 / 4. The oldest
  // copy thus measures 8 * 2 * 0.25 = 4 by 6 * 0.25 = 1.5. Oldest first puts the newest on top.
  const struct {
    XY centre;
    float shrink;
    RGBA tint;
  } expected[] = {{XY{10, 70}, 0.25f, RGBA{0, 0, 255, 51}},
                  {XY{35, 120}, 0.5f, RGBA{0, 255, 0, 128}},
                  {XY{60, 120}, 1.0f, RGBA{255, 0, 0, 255}}};
  for (size_t k = 0; k < 3; ++k) {
    const Swatch::Drawing& d = image->drawings[k];
    EXPECT_FLOAT_EQ(d.size.w, 16 * expected[k].shrink) << k;
    EXPECT_FLOAT_EQ(d.size.h, 6 * expected[k].shrink) << k;
    // The drawing call gets a corner, so half the size is added to get back to the centre, which
    // is what has to stay on the record when the copy shrinks.
    EXPECT_FLOAT_EQ(d.at.x + d.size.w / 2, expected[k].centre.x) << k;
    EXPECT_FLOAT_EQ(d.at.y + d.size.h / 2, expected[k].centre.y) << k;
    EXPECT_EQ(d.tint, expected[k].tint) << k;
  }
  EXPECT_EQ(image->frames, (std::vector<int>{3, 3, 3}));
  // The tint is set on the shared template for each copy, so it has to be put back, or the next
  // user of the template would get the last record's tint.
  EXPECT_EQ(image->GetRGBAIntensity(), (RGBA{255, 255, 255, 255})) << "the template's own tint comes back";
  // The newest width is what the others are measured by, so at 0 there is no ratio to draw with.
  // The count of three is that of the first call.
  p.trail[0].width = 0;
  DrawTrail2D(jet, 10, 20, 100, 200, &p, image);
  EXPECT_EQ(image->drawings.size(), 3u) << "a trail of width 0 is not drawn";
}

TEST_F(Substitutes, AnUnbrokenPictureIsShownOnTheCrackGridOnce) {
  auto* blast =
      dynamic_cast<ParticleExplosion*>(context_.GetObjectClass("ParticleExplosion")->NewObject("blast", world_));
  ASSERT_NE(blast, nullptr);
  EXPECT_EQ(blast->UnbrokenShape(), nullptr) << "nothing to show without obj";
  Swatch* picture = NewSwatch(WH{10, 10}, RGBA{0, 0, 0, 255});
  UseTemplate(blast, picture);
  // A piece size of 0.25 gives 1 / 0.25 = 4 pieces along a side and so 5 points, which the checks
  // below find as rows and columns; the shift of 0 keeps the size exact.
  blast->size = 0.25f;
  blast->size_shift = 0;
  blast->style |= kParticleAdditive;
  Object3D* shown = blast->UnbrokenShape();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown, blast->fragment_copy);
  EXPECT_EQ(blast->UnbrokenShape(), shown) << "made once";
  EXPECT_TRUE(shown->draw_style & kDrawStyleHidden);
  auto* shape = dynamic_cast<Shape3D*>(shown);
  ASSERT_NE(shape, nullptr);
  ASSERT_NE(shape->surface, nullptr);
  const XYZMatrix* grid = shape->surface->points;
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->rows, 5);
  EXPECT_EQ(grid->columns, 5);
  // The picture is laid on a unit square about the origin, from -0.5 at the first of the 25 points
  // to 0.5 at the last, and takes its real size from the scale.
  EXPECT_EQ(grid->Points()[0].x, -0.5f);
  EXPECT_EQ(grid->Points()[24].y, 0.5f);
  auto* paint = dynamic_cast<Material*>(shape->material);
  ASSERT_NE(paint, nullptr);
  EXPECT_TRUE(paint->style & 0x2000);
  Shape3D* rod = NewRod("rod");
  // The picture's reference is given back before the rod takes the field, because UseTemplate
  // releases nothing.
  blast->particle->SubRefObject(blast);
  blast->particle = nullptr;
  UseTemplate(blast, rod);
  // The copy made for the picture must not be shown again after the template has changed.
  EXPECT_EQ(blast->UnbrokenShape(), rod) << "a 3D obj shows itself";
}

TEST_F(Substitutes, DeletingATemplateDeletesItsSubstitutesSafely) {
  // The substitutes refer to the template themselves: they are told of its
  // deletion after the system has dropped them.
  ParticleEmitter* jet = NewEmitter();
  Shape3D* rod = NewRod("rod");
  UseTemplate(jet, rod);
  // The copy is put in place by hand, so no drawing is needed to get a system that has a
  // substitute.
  jet->proto_copy = BentCopyFor(jet, rod);
  ASSERT_NE(jet->proto_copy, nullptr);
  // The deletion is announced first, while the rod is still whole, so that the system and the copy
  // can let go of it; the memory is freed after that.
  rod->RemoveForDelete();
  TreeNode::Free(rod);
  EXPECT_EQ(jet->particle, nullptr);
  EXPECT_EQ(jet->proto_copy, nullptr);
  // This swatch is made without NewSwatch because the test frees it itself.
  auto* image = new Swatch(WH{2, 2}, RGBA{0, 0, 0, 255});
  image->Reparent(world_);
  UseTemplate(jet, image);
  ParticleNode p;
  ASSERT_NE(jet->ShownObject(&p), nullptr);
  image->RemoveForDelete();
  TreeNode::Free(image);
  EXPECT_EQ(jet->proto_copy, nullptr);
  // Deletions that were put off run here, after the templates are freed, so a substitute that
  // still reached for its template would do so within this test.
  context_.DeleteObjectInQueue();
}

// ---- Off screen

TEST_F(Substitutes, ABentCopyLiesAlongItsParticlesTrail) {
  world_->bkgColor = RGBA{0, 0, 0, 255};
  ParticleEmitter* jet = NewEmitter();
  Shape3D* rod = NewRod("rod");
  UseTemplate(jet, rod);
  // This style makes the system bend a 3D template along the trail, which the cast to
  // ObjectModified after the drawing confirms.
  jet->style |= kParticleDragonMove;
  ParticleNode* p = WithTrail(jet, {XYZ{30, 0, 0}, XYZ{10, 0, 0}, XYZ{-10, 0, 0}, XYZ{-30, 0, 0}}, 1);
  ASSERT_NE(p, nullptr);
  FillPicture(kBlack);
  DrawFrame();
  ASSERT_NE(dynamic_cast<ObjectModified*>(jet->proto_copy), nullptr);
  // The trail spans x from -30 to 30 on the middle row; the picture shows
  // x from about -41 to 41 there (eye at 100, 45 degrees).
  const int middle = kSide / 2;
  int along = 0;
  // The middle of the picture falls between two rows, so either of them counts. The samples keep
  // clear of the trail's ends, and a few may miss.
  for (int x = 24; x <= kSide - 24; x += 4) along += Shown(At(x, middle)) || Shown(At(x, middle - 1));
  EXPECT_GE(along, 17) << "shown along the trail";
  EXPECT_FALSE(Shown(At(middle, 8)));
  EXPECT_FALSE(Shown(At(middle, kSide - 8)));
  EXPECT_FALSE(Shown(At(4, middle)));
  // A later trail bends the same copy to its new place: up the middle.
  p->trail = {TrailRecord{0, 30, 0, RGBA{}, 1}, TrailRecord{0, 10, 0, RGBA{}, 1}, TrailRecord{0, -10, 0, RGBA{}, 1},
              TrailRecord{0, -30, 0, RGBA{}, 1}};
  // The pointer is kept to see that the second drawing bends the same copy again and does not make
  // another one.
  Object3D* copy = dynamic_cast<Object3D*>(jet->proto_copy);
  FillPicture(kBlack);
  DrawFrame();
  EXPECT_EQ(jet->proto_copy, copy);
  EXPECT_TRUE(Shown(At(middle, 30)) || Shown(At(middle - 1, 30)));
  // The old place has to be empty: a curve that kept the first trail's points would still light
  // it.
  EXPECT_FALSE(Shown(At(24, middle)));
}

TEST_F(Substitutes, ABentCopyIsDrawnWithTheTrailMaterialElseTheSystemsAndItsOwnTexture) {
  // The rod's own material is black: lit, its red texture hardly shows.
  // The lent materials are white with a blue texture.
  world_->bkgColor = RGBA{0, 0, 0, 255};
  // The light shines along the line of sight, and the materials' diffuse colour only counts when
  // there is one.
  auto* sun = dynamic_cast<DirectionalLight*>(context_.GetObjectClass("DirectionalLight")->NewObject("sun", world_));
  ASSERT_NE(sun, nullptr);
  sun->direction = XYZ{0, 0, -1};
  ParticleEmitter* jet = NewEmitter();
  Shape3D* rod = NewRod("rod");
  Material* own = NewPaint("own", RGBA{0, 0, 0, 255}, RGBA{230, 20, 20, 255});
  Material* white = NewPaint("white", RGBA{234, 234, 234, 255}, RGBA{20, 20, 230, 255});
  Material* black = NewPaint("black", RGBA{0, 0, 0, 255}, RGBA{20, 20, 230, 255});
  ASSERT_TRUE(own && white && black);
  Hold(rod->material, rod, own);
  UseTemplate(jet, rod);
  jet->style |= kParticleDragonMove;
  ParticleNode* p = WithTrail(jet, {XYZ{30, 0, 0}, XYZ{10, 0, 0}, XYZ{-10, 0, 0}, XYZ{-30, 0, 0}}, 1);
  ASSERT_NE(p, nullptr);
  p->color = RGBA{255, 255, 255, 255};
  // The trail's material goes before the system's, and without either the rod keeps its own. Black
  // hides the texture and white shows it, so each case tells which one was used: black with a
  // white trail is red, white with a black trail is not.
  const struct {
    Material* system;
    Material* trail;
    bool red;
  } cases[] = {{nullptr, nullptr, false}, {white, nullptr, true}, {black, white, true}, {white, black, false}};
  for (const auto& c : cases) {
    Hold(jet->material, jet, c.system);
    Hold(jet->trail_mat, jet, c.trail);
    FillPicture(kBlack);
    DrawFrame();
    int red = 0, blue = 0;
    for (int x = 24; x <= kSide - 24; x += 4)
      for (int y = kSide / 2 - 1; y <= kSide / 2; ++y) {
        // Red is the rod's own texture and blue that of the lent materials, so blue anywhere would
        // mean that the lent material had brought its texture along.
        red += At(x, y).r > 120 && At(x, y).b < 80;
        blue += At(x, y).b > 120;
      }
    const bool lent = c.system != nullptr;
    EXPECT_EQ(red >= 10, c.red) << lent << " " << (c.trail != nullptr) << ": " << red;
    EXPECT_EQ(blue, 0) << "the lent material shows the rod's own texture";
    auto* copy = dynamic_cast<ObjectModified*>(jet->proto_copy);
    ASSERT_NE(copy, nullptr);
    // The lending lasts for the drawing only. Afterwards the copy has no material, the rod has its
    // own again, and the lent ones still have their own maps; a map left exchanged would spoil the
    // material for its other users.
    EXPECT_EQ(copy->material, nullptr);
    EXPECT_EQ(rod->GetMaterial(), own);
    EXPECT_TRUE(dynamic_cast<Texture*>(white->diffuse_map) && dynamic_cast<Texture*>(black->diffuse_map));
    EXPECT_NE(white->diffuse_map, own->diffuse_map);
  }
}

TEST_F(Substitutes, ATrailLineOfA2DTemplateShowsItsPictureAlongTheTrail) {
  world_->bkgColor = RGBA{0, 0, 0, 255};
  ParticleEmitter* jet = NewEmitter();
  UseTemplate(jet, NewSwatch(WH{1, 1}, RGBA{255, 0, 0, 255}));
  jet->style |= kParticleDragonMove;
  jet->par_scale = XYZ{0.2f, 0.2f, 0.2f};  // 4 units wide
  // The lowest byte is red, so the tint agrees with the swatch and the picture stays red; the
  // alphas of 1 keep the line from fading along its length.
  jet->trail_color = 0x0000FF;
  jet->trail_start_alpha = jet->trail_end_alpha = 1;
  ParticleNode* p = WithTrail(jet, {XYZ{30, 0, 0}, XYZ{10, 0, 0}, XYZ{-10, 0, 0}, XYZ{-30, 0, 0}}, 1);
  ASSERT_NE(p, nullptr);
  FillPicture(kBlack);
  DrawFrame();
  ASSERT_NE(dynamic_cast<Outline3D*>(jet->proto_copy), nullptr);
  const int middle = kSide / 2;
  int along = 0;
  for (int x = 24; x <= kSide - 24; x += 4) along += Reddish(At(x, middle)) || Reddish(At(x, middle - 1));
  EXPECT_GE(along, 17) << "the red picture along the trail";
  // Four units are about six pixels here, three to each side of the middle, so twelve pixels off
  // there must be nothing.
  EXPECT_FALSE(Shown(At(middle, middle - 12)));
  EXPECT_FALSE(Shown(At(middle, middle + 12)));
  EXPECT_FALSE(Shown(At(4, middle)));
}

TEST_F(Substitutes, AGrowingTrailLineNarrowsItsHeadStepByStep) {
  // While the trail grows (age / interval below trail_length) its newest
  // width runs from trail_start_size towards trail_end_size.
  ParticleEmitter* jet = NewEmitter();
  UseTemplate(jet, NewSwatch(WH{1, 1}, RGBA{255, 0, 0, 255}));
  jet->style |= kParticleDragonMove;
  jet->trail_start_size = 2;
  jet->trail_end_size = 0.5f;
  jet->trail_length = 10;
  jet->interval = 50;
  ParticleNode* p = WithTrail(jet, {XYZ{3, 0, 0}, XYZ{0, 0, 0}}, 1);
  ASSERT_NE(p, nullptr);
  // The head goes from 200 to 50 in trail_length steps: at age 250 that is 250 / 50 = 5 steps of
  // 10, so 200 - 150 * 0.5 = 125. Step 9 gives 65, and from step 10 on the trail is full grown and
  // the head stays at 65.
  const struct {
    int age;
    float head;
  } cases[] = {{0, 200}, {100, 170}, {250, 125}, {450, 65}, {500, 65}, {5000, 65}};
  for (const auto& c : cases) {
    p->age = c.age;
    // The widths are brought up to date by the drawing, so each age needs one before the stream is
    // read.
    DrawFrame();
    auto* line = dynamic_cast<Outline3D*>(jet->proto_copy);
    ASSERT_NE(line, nullptr);
    const std::span<float> widths = FloatsOfBlock(line->thick_evolve.base.curvePoints);
    ASSERT_EQ(widths.size(), 4u);
    EXPECT_NEAR(widths[1], c.head, 1e-3f) << "age " << c.age;
    // Only the head moves; the tail stays at trail_end_size, 0.5 or 50 percent.
    EXPECT_FLOAT_EQ(widths[3], 50) << "age " << c.age;
  }
}

TEST_F(Substitutes, RotateGLTurnsTheMatrixByRadiansAboutTheAxis) {
  const struct {
    float angle;
    XYZ axis;
    XYZ from, to;
  } cases[] = {{1.5707963f, XYZ{0, 0, 1}, XYZ{1, 0, 0}, XYZ{0, 1, 0}},
               {3.1415926f, XYZ{0, 1, 0}, XYZ{1, 0, 0}, XYZ{-1, 0, 0}},
               {0, XYZ{0, 0, 1}, XYZ{1, 2, 3}, XYZ{1, 2, 3}}};
  InGL([&] {
    for (const auto& c : cases) {
      Matrix4 same;
      InitialMatrix(same);
      // The identity is loaded first, so that what is read back is the turn alone and not the
      // frame's view as well.
      V3dLoadMatrix(same);
      RotateGL(c.angle, c.axis);
      Matrix4 now;
      V3dGetModelViewMatrix(now);
      XYZ point = c.from;
      // The point is changed in place, which is why a copy of the case's point is used.
      Transform(now, point);
      EXPECT_NEAR(point.x, c.to.x, 1e-5f) << c.angle;
      EXPECT_NEAR(point.y, c.to.y, 1e-5f) << c.angle;
      EXPECT_NEAR(point.z, c.to.z, 1e-5f) << c.angle;
    }
  });
}

TEST_F(Substitutes, AGroupStandingUpIsBentFromItsOtherEnd) {
  // A group template whose orientation is within a quarter turn of +y has
  // its top at the particle: the bend curve runs from the oldest record.
  const struct {
    bool group;
    XYZ orientation;
    bool reversed;
  } cases[] = {{true, XYZ{0, 1, 0}, true},
               {true, XYZ{0.5f, 1, 0}, true},
               {true, XYZ{0, -1, 0}, false},
               {false, XYZ{0, 1, 0}, false}};
  const std::vector<XYZ> trail = {XYZ{30, 0, 0}, XYZ{10, 0, 0}, XYZ{-10, 0, 0}};
  for (const auto& c : cases) {
    ParticleEmitter* jet = NewEmitter();
    Shape3D* rod = NewRod("rod");
    if (c.group) {
      auto* group = dynamic_cast<Group3D*>(context_.GetObjectClass("Group3D")->NewObject("stand", world_));
      group->orientation = c.orientation;
      // The group is hidden like the rod inside it, so that only the emitter shows them.
      group->draw_style |= kDrawStyleHidden;
      rod->Reparent(group);
      group->Initialize();
      UseTemplate(jet, group);
    } else {
      UseTemplate(jet, rod);
    }
    jet->style |= kParticleDragonMove;
    ASSERT_NE(WithTrail(jet, trail, 1), nullptr);
    DrawFrame();
    auto* copy = dynamic_cast<ObjectModified*>(jet->proto_copy);
    ASSERT_NE(copy, nullptr);
    auto* curve = dynamic_cast<OutlineCurveLine*>(dynamic_cast<Bend*>(copy->modifier)->bendCurve);
    ASSERT_NE(curve, nullptr);
    const std::vector<XYZ> points = curve->ControlPoints();
    ASSERT_EQ(points.size(), trail.size());
    // The newest record has x = 30 and the oldest -10, so the curve's first point tells from which
    // end it was built.
    EXPECT_EQ(points.front().x, c.reversed ? -10.0f : 30.0f) << c.orientation.x << " " << c.orientation.y;
    jet->RemoveForDelete();
    TreeNode::Free(jet);
  }
}

TEST_F(Substitutes, AParticleWithA2DTemplateShowsItsPictureWhereItIs) {
  world_->bkgColor = RGBA{0, 0, 0, 255};
  ParticleEmitter* jet = NewEmitter();
  Swatch* image = NewSwatch(WH{1, 1}, RGBA{255, 0, 0, 255});
  UseTemplate(jet, image);  // a 20-unit square
  jet->style |= kParticleSimpleTranslate;
  jet->emit_pos = XYZ{20, 0, 0};
  jet->Initialize();
  jet->Start();
  ASSERT_NE(jet->particles, nullptr);
  FillPicture(kBlack);
  DrawFrame();
  const int middle = kSide / 2;
  // At a distance of 100 with an angle of 45 degrees the picture shows 100 * tan(22.5) = 41.4
  // units to each side, so 20 units are 20 / 41.4 of half the picture.
  const int at = middle + int(20.0f / 41.4f * float(middle));
  EXPECT_TRUE(Reddish(At(at, middle)));
  // The other side stays empty: a picture drawn at the origin or mirrored in x would be caught
  // here or by the check above.
  EXPECT_FALSE(Reddish(At(middle - 30, middle)));
}

TEST_F(Substitutes, A2DTemplateTurnedToItsParticlesDirectionStillFacesTheViewer) {
  // The eye looks down the z axis at a picture of 20 x 40 units whose up
  // is turned toward its particle's direction as seen: a direction toward
  // the eye leaves it upright.
  world_->bkgColor = RGBA{0, 0, 0, 255};
  const int middle = kSide / 2;
  const int at = middle + int(20.0f / 41.4f * float(middle));
  const int length = int(40.0f / 41.4f * float(middle));
  // Only the part of the direction across the line of sight counts. (0.6, 0, 0.8) is seen as
  // pointing along x and lays the picture on its side; (0, 0, 1) has no such part; (0, -1, 0)
  // turns it upside down, which leaves its extent the same.
  const struct {
    XYZ direction;
    bool upright;
  } cases[] = {{XYZ{0, 1, 0}, true}, {XYZ{0, -1, 0}, true}, {XYZ{0, 0, 1}, true}, {XYZ{1, 0, 0}, false},
               {XYZ{0.6f, 0, 0.8f}, false}};
  for (const auto& c : cases) {
    ParticleEmitter* jet = NewEmitter();
    ASSERT_NE(jet, nullptr);
    UseTemplate(jet, NewSwatch(WH{1, 2}, RGBA{255, 0, 0, 255}));
    jet->direction = c.direction;
    jet->emit_pos = XYZ{20, 0, 0};
    jet->Initialize();
    jet->Start();
    ASSERT_NE(jet->particles, nullptr);
    FillPicture(kBlack);
    DrawFrame();
    int wide = 0, tall = 0;
    // The counts along the row and the column through the picture's centre are its width and
    // height in pixels, so a picture that leaned away from the viewer would come out too short.
    for (int k = 0; k < kSide; ++k) {
      wide += Reddish(At(k, middle));
      tall += Reddish(At(at, k));
    }
    const std::string seen = std::to_string(wide) + " x " + std::to_string(tall);
    EXPECT_NEAR(c.upright ? tall : wide, length, 3) << seen;
    EXPECT_NEAR(c.upright ? wide : tall, length / 2, 3) << seen;
    jet->RemoveForDelete();
    TreeNode::Free(jet);
  }
}

TEST_F(Substitutes, A2DTemplateAndItsMotionBlurCopiesFaceAViewerFromTheSide) {
  // The eye looks along the y axis at pictures made in the x-y plane.
  world_->bkgColor = RGBA{0, 0, 0, 255};
  world_->eye = XYZ{0, -100, 0};
  world_->up = XYZ{0, 0, 1};
  // The eye and the up direction were changed after the world was set up, so it has to take them
  // in again. The up has to leave the y axis, since that is now the line of sight.
  world_->Initialize();
  ParticleEmitter* jet = NewEmitter();
  ASSERT_NE(jet, nullptr);
  UseTemplate(jet, NewSwatch(WH{1, 1}, RGBA{255, 0, 0, 255}));
  jet->style |= kParticleMotionBlur;
  jet->direction = XYZ{0, 0, 1};
  ParticleNode* p = WithTrail(jet, {XYZ{20, 0, 0}, XYZ{-20, 0, 0}}, 1);
  ASSERT_NE(p, nullptr);
  // WithTrail writes black records. A copy tinted black would not pass for red, so the older
  // record is made white.
  p->trail[1].color = RGBA{255, 255, 255, 255};
  FillPicture(kBlack);
  DrawFrame();
  const int middle = kSide / 2, off = int(20.0f / 41.4f * float(middle));
  // The first sample is the particle itself, the other two lie on both sides of its copy at x =
  // -20. Seen edge on, a picture left in the x-y plane would be too thin for them.
  for (const int x : {middle + off, middle - off + 6, middle - off - 6}) EXPECT_TRUE(Reddish(At(x, middle))) << x;
}

TEST_F(Substitutes, TheFlashShowsForImageFramePlusOneDrawingsWithFramesInTurn) {
  // With a 3D obj the explosion counts as translucent and the world draws
  // it in three passes a frame: the flash still moves on once a drawing.
  for (const bool withObj : {false, true}) {
    world_->bkgColor = RGBA{0, 0, 0, 255};
    auto* blast =
        dynamic_cast<ParticleExplosion*>(context_.GetObjectClass("ParticleExplosion")->NewObject("blast", world_));
    ASSERT_NE(blast, nullptr);
    Swatch* flash = NewSwatch(WH{1, 1}, RGBA{255, 0, 0, 255});
    blast->explode_image = flash;  // a 20-unit square
    // The flash is a referenced field like the template, so it needs the same reference to go with
    // it.
    flash->AddRefObject(blast);
    if (withObj) UseTemplate(blast, NewRod("rod"));
    blast->image_frame = 2;
    blast->Initialize();
    // The running state is set directly, without Explode, so the drawings show the flash and no
    // flying pieces.
    blast->run_state |= kRunRunning;
    EXPECT_EQ(blast->HasTransparentMaterial(), withObj);
    const int children = ChildCount(blast);
    const int middle = kSide / 2;
    for (int drawing = 0; drawing < 5; ++drawing) {
      FillPicture(kBlack);
      DrawFrame();
      // With an image_frame of 2 the drawings 0, 1 and 2 show the flash and the drawings 3 and 4
      // do not.
      EXPECT_EQ(Reddish(At(middle, middle)), drawing <= 2) << "drawing " << drawing << " obj " << withObj;
      EXPECT_FALSE(Reddish(At(4, 4)));
      EXPECT_EQ(ChildCount(blast), children) << "the flash's billboard is deleted after each drawing";
    }
    // The step stops one past the last frame and does not go on counting in the later drawings.
    EXPECT_EQ(blast->image_step, 3);
    EXPECT_EQ(flash->frames.front(), 0);
    EXPECT_EQ(flash->frames.back(), 2);
    // A drawing of several passes may ask for the same frame more than once, so the list is only
    // required never to go back.
    EXPECT_TRUE(std::is_sorted(flash->frames.begin(), flash->frames.end()));
    blast->RemoveForDelete();
    TreeNode::Free(blast);
  }
}

TEST_F(Substitutes, APictureBreaksAlongItsCracksAndItsPiecesAreDrawnWhereTheyFly) {
  world_->bkgColor = RGBA{0, 0, 0, 255};
  auto* blast =
      dynamic_cast<ParticleExplosion*>(context_.GetObjectClass("ParticleExplosion")->NewObject("blast", world_));
  ASSERT_NE(blast, nullptr);
  UseTemplate(blast, NewSwatch(WH{10, 10}, RGBA{255, 255, 255, 255}));
  blast->size = 0.25f;  // 5 x 5 crack points, 16 pieces
  // The picture is a unit square, so this scale makes it 40 units wide and also turns the pieces'
  // own units into world units.
  blast->scale = XYZ{40, 40, 40};
  blast->direction = XYZ{1, 0, 0};
  // Without a shift, an attraction or a resistance all pieces fly along x at one speed, so the
  // whole picture moves as a block and its left edge gives the distance.
  blast->direction_shift = XYZ{0, 0, 0};
  blast->speed = 25;  // a quarter of a unit a step: 10 world units
  blast->attraction = 0;
  blast->resistance = 0;
  blast->min_life = blast->max_life = 100000;
  blast->Initialize();
  // The left and right edges of what shows on the middle row.
  auto litEdges = [&] {
    FillPicture(kBlack);
    DrawFrame();
    // The edges start crossed over, so a row with nothing lit gives a left edge beyond the right
    // one and fails the checks instead of looking like a picture.
    int left = kSide, right = -1;
    for (int x = 0; x < kSide; ++x)
      if (Shown(At(x, kSide / 2))) {
        left = std::min(left, x);
        right = std::max(right, x);
      }
    return std::pair{left, right};
  };
  // 40 units about the middle: 62 pixels.
  const auto [left, right] = litEdges();
  EXPECT_NEAR(left, 33, 2);
  EXPECT_NEAR(right, 94, 2);
  EngineSRand(5);
  blast->Explode();
  // The timer event is sent by hand, one call for one step, so the test does not depend on a
  // clock.
  blast->WhenTimerEvent(kParticleStepTimer, nullptr);
  // The 5 x 5 crack points enclose 4 * 4 = 16 pieces.
  EXPECT_EQ(blast->particle_count, 16);
  ASSERT_NE(blast->particles, nullptr);
  const float start = blast->particles->xyz.x;
  int previous = litEdges().first;
  // Two steps of 10 world units are 20 units, and 20 / 41.4 of half the picture makes 31 pixels.
  EXPECT_NEAR(previous, left + 31, 2) << "two steps on: the start's and this one";
  for (int step = 1; step <= 2; ++step) {
    blast->WhenTimerEvent(kParticleStepTimer, nullptr);
    // The piece's position is in its own units, a quarter for each step; the scale of 40 makes
    // that the 10 world units seen in the picture. Checking both ties the drawing to the motion.
    EXPECT_NEAR(blast->particles->xyz.x - start, 0.25f * float(step), 0.01f) << step;
    // 10 world units are about 15.5 pixels.
    const int now = litEdges().first;
    EXPECT_NEAR(now - previous, 15.5f, 1.5f) << "step " << step;
    previous = now;
  }
}

}  // namespace
}  // namespace particle_substitutes_test
