// Collectors: a particle caught by a member of the "collector" group is
// painted into the member's texture and ends.
#include <array>

#include "engine/3d/objects/particles/particle_system.h"
#include "engine/3d/scene/material.h"
#include "engine/3d/scene/texture.h"
#include "engine/app/library/object_groups.h"
#include "engine/geometry/collision/collision.h"
#include "tests/3d/objects/walkthrough/walk_test_support.h"

namespace particle_collector_test {
namespace {

using Pixel = std::array<uint8_t, 4>;

// A 60 x 40 board (largest side 60) under a 16 x 16 texture: one texture
// pixel per picture pixel at a particle scale of 1/16.
constexpr int kSide = 16;
constexpr float kUnitScale = 1.0f / 16;

// Fixture whose emitter "jet" names the group "bin" as its collector, while SetUp leaves the board
// outside that group. A test that wants a catch has to add the board itself.
class ParticleCollector : public walk_test::WalkFixture {
 protected:
  void SetUp() override {
    walk_test::WalkFixture::SetUp();
    ASSERT_EQ(CompileBodyInto(root_,
                              "object world : World3D {"
                              " object board : Shape3D { object face : Plane { x_size = 60; y_size = 40; };"
                              "  surface = face; object paint : Material { object tex : Texture { }; "
                              "  diffuse_map = tex; }; material = paint; };"
                              " object dot : Shape3D { object face : Plane { x_size = 1; y_size = 1; };"
                              "  surface = face; object paint : Material { object tex : Texture { }; "
                              "  diffuse_map = tex; }; material = paint; };"
                              " object jet : ParticleEmitter { particle = dot; collector = \"bin\"; }; };",
                              text_),
              0);
    NamedObject* world = Child(root_, "world");
    board_ = dynamic_cast<Object3D*>(Child(world, "board"));
    jet_ = dynamic_cast<ParticleEmitter*>(Child(world, "jet"));
    ASSERT_NE(board_, nullptr);
    ASSERT_NE(jet_, nullptr);
    target_ = TextureOf(board_);
    ASSERT_NE(target_, nullptr);
    // White and opaque but for a transparent pixel at (8, 8).
    std::vector<uint8_t> white(size_t(kSide) * kSide * 4, 255);
    // The index is row-major with four bytes a pixel, and + 3 picks the alpha byte: (8 x 16 + 8) x
    // 4 + 3 = 547. The colour bytes stay 255.
    white[(size_t(8) * kSide + 8) * 4 + 3] = 0;
    ASSERT_TRUE(target_->SetTexture(std::move(white), kSide, kSide, kV3dTextureRGBA, false));
    // Red opaque, blue at half alpha / transparent green, red opaque.
    Texture* picture = TextureOf(dynamic_cast<Object3D*>(Child(world, "dot")));
    ASSERT_NE(picture, nullptr);
    ASSERT_TRUE(picture->SetTexture({255, 0, 0, 255, 0, 0, 255, 128, 0, 255, 0, 0, 255, 0, 0, 255}, 2, 2,
                                    kV3dTextureRGBA, false));
  }
  // Walks from shape to material to diffuse map and gives null as soon as one of them is absent or
  // of another type, so SetUp can assert on the result alone.
  static Texture* TextureOf(Object3D* shape) {
    auto* paint = shape ? dynamic_cast<Material*>(shape->GetMaterial()) : nullptr;
    return paint ? dynamic_cast<Texture*>(paint->diffuse_map) : nullptr;
  }
  // Reads the texture afresh on each call, so it sees what was painted since the last one. Column
  // and row must lie in 0 to 15; At(8, 7) starts at byte (7 x 16 + 8) x 4 = 480.
  Pixel At(int column, int row) {
    const std::span<const uint8_t> pixels = target_->GetImagePixels();
    const size_t i = (size_t(row) * kSide + size_t(column)) * 4;
    return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
  }
  // Builds a particle by hand instead of emitting it. From start to xyz is the path that the
  // collision test follows, and the age is well below the life, so an ended particle can be told
  // by age equal to life.
  ParticleNode* Add(XYZ from, XYZ to) {
    auto* p = new ParticleNode;
    p->start = from;
    p->xyz = to;
    p->dir = XYZ{0, 0, -1};
    p->v = 1;
    p->age = 500;
    p->life = 10000;
    p->scale = XYZ{kUnitScale, kUnitScale, kUnitScale};
    jet_->AppendParticle(p);
    ++jet_->particle_count;
    return p;
  }
  // Counts pixels that are not opaque white. The result is 1 before any painting, because the
  // pixel at (8, 8) has alpha 0, so tests compare with 1 and not with 0.
  int ChangedPixels() {
    int changed = 0;
    for (int row = 0; row < kSide; ++row)
      for (int column = 0; column < kSide; ++column) changed += At(column, row) != Pixel{255, 255, 255, 255};
    return changed;
  }

  Object3D* board_ = nullptr;
  ParticleEmitter* jet_ = nullptr;
  Texture* target_ = nullptr;
};

TEST_F(ParticleCollector, TheParticlesPictureIsLaidOverTheOpaqueTexelsAroundTheContact) {
  ParticleNode* p = Add(XYZ{0, 0, 1}, XYZ{0, 0, -1});
  CollisionStruct record;
  // Half of 16 columns is column 8, and the same holds for the rows, so the contact falls on the
  // transparent pixel.
  record.tex_u = 0.5f;
  record.tex_v = 0.5f;
  jet_->PaintIntoTexture(board_, p, record);
  // The 2 x 2 picture lands with its top-left at (8 - 1, 8 - 1).
  EXPECT_EQ(At(7, 7), (Pixel{255, 0, 0, 255})) << "an opaque pixel replaces the colour";
  // 255 x (1 - 128 / 255) truncated.
  EXPECT_EQ(At(8, 7), (Pixel{126, 126, 255, 255})) << "a half-transparent one mixes, the larger alpha stays";
  // This is the picture's third pixel, green with alpha 0: its colour must not leak into the
  // texture.
  EXPECT_EQ(At(7, 8), (Pixel{255, 255, 255, 255})) << "a transparent one changes nothing";
  // The picture's fourth pixel is opaque red and would replace the colour here, but the texture's
  // own alpha of 0 keeps it out.
  EXPECT_EQ(At(8, 8), (Pixel{255, 255, 255, 0})) << "nothing is painted where the texture is transparent";
  // (6, 6) and (9, 9) touch the corners of the painted block, which covers 7 to 8 both ways.
  EXPECT_EQ(At(6, 6), (Pixel{255, 255, 255, 255}));
  EXPECT_EQ(At(9, 9), (Pixel{255, 255, 255, 255}));

  // Near the edge the picture is moved inside; a larger particle paints a
  // larger picture.
  record.tex_u = 0;
  // A coordinate outside 0 to 1 has to be brought back into the texture as well, not only one on
  // its edge.
  record.tex_v = -3;
  // Twice the scale makes the 2 x 2 picture 4 x 4, covering 0 to 3. Its first red pixel fills 0 to
  // 1 and its last one 2 to 3, so (4, 4) is the first diagonal pixel left alone.
  p->scale = XYZ{kUnitScale * 2, kUnitScale * 2, 1};
  jet_->PaintIntoTexture(board_, p, record);
  EXPECT_EQ(At(0, 0), (Pixel{255, 0, 0, 255}));
  EXPECT_EQ(At(1, 1), (Pixel{255, 0, 0, 255}));
  EXPECT_NE(At(3, 3), (Pixel{255, 255, 255, 255}));
  EXPECT_EQ(At(4, 4), (Pixel{255, 255, 255, 255}));
}

TEST_F(ParticleCollector, ACaughtParticlePaintsTheCollectorAndEnds) {
  // Not in the group yet: the particle passes.
  ParticleNode* missed = Add(XYZ{0, 0, 5}, XYZ{0, 0, -5});
  EXPECT_FALSE(jet_->CollideParticle(missed, 0.1f));
  EXPECT_LT(missed->age, missed->life);
  EXPECT_EQ(ChangedPixels(), 1) << "only the transparent pixel differs from white";

  // The emitter was compiled before the board joined the group, so the catch below also shows that
  // members are found at the time of the collision.
  new GroupItem(GetObjectGroup("bin", true), board_);
  ParticleNode* caught = Add(XYZ{5, 5, 5}, XYZ{5, 5, -5});
  ASSERT_TRUE(jet_->CollideParticle(caught, 0.1f));
  // Ending means only that the age is set to the life. The node is still there after the call and
  // can be read.
  EXPECT_EQ(caught->age, caught->life);
  EXPECT_GT(ChangedPixels(), 1);
}

}  // namespace
}  // namespace particle_collector_test
