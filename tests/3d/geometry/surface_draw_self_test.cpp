// A surface filling the drawing record: the draw mode by face style and
// world, the normals a material's draw takes by crease angle, tiles of the
// diffuse map, the blended shadow pass, and what a plain draw records.
#include <gtest/gtest.h>

#include <string>

#include "engine/3d/geometry/surface.h"
#include "engine/3d/scene/material.h"
#include "engine/3d/scene/texture.h"
#include "tests/3d/geometry/surface_draw_support.h"

namespace {

using namespace surface_draw_test;

class SurfaceDrawSelf : public SurfaceDrawFixture {
 protected:
  // The counter gives each surface of a test a name of its own.
  Surface* NewSurface(const std::string& body) {
    const std::string name = "surface" + std::to_string(made_++);
    return MakeAs<Surface>(name.c_str(), "Surface { " + body + " }");
  }
  // Leaves the points null, because PrepareSurfaceRender takes them from the surface.
  SurfaceRenderStruct Styled(uint32_t faceStyle, Object3D* object) {
    SurfaceRenderStruct r = Record(nullptr, object);
    r.face_style = faceStyle;
    return r;
  }
  int made_ = 0;
};

TEST_F(SurfaceDrawSelf, TheFaceStyleAndTheWorldChooseTheWireMode) {
  Surface* s = NewSurface("i_num = 3; j_num = 4; start_i = 1; end_j = 2;");
  auto* flat = dynamic_cast<Model3D*>(context_.GetObjectClass("Orthogonal")->NewObject("flat", root_));
  auto* flatNode = dynamic_cast<Object3D*>(context_.GetObjectClass("Object3D")->NewObject("n", flat));
  struct Case {
    const char* what;
    uint32_t style;
    Model3D* world;
    Object3D* object;
    XYZ scale;
    uint16_t mode;
    bool matrix;
  };
  // Front wires need a node whose scale is 1 in each direction, and the world then decides between
  // the perspective and the orthogonal mode. A scaled or absent node falls back to plain wire.
  // Only the two front wire modes come with a geometry matrix.
  const Case cases[] = {
      {"wire", kFaceDrawWire, world_, node_, XYZ{1, 1, 1}, kSurfaceWire, false},
      {"front wire, perspective", kFaceDrawFrontWire, world_, node_, XYZ{1, 1, 1}, kSurfaceFrontWirePerspective,
       true},
      {"front wire, orthogonal", kFaceDrawFrontWire, flat, flatNode, XYZ{1, 1, 1}, kSurfaceFrontWireOrtho, true},
      {"front wire of a scaled node", kFaceDrawFrontWire, world_, node_, XYZ{2, 1, 1}, kSurfaceWire, false},
      {"front wire without a node", kFaceDrawFrontWire, world_, nullptr, XYZ{1, 1, 1}, kSurfaceWire, false},
      {"filled", 0, world_, node_, XYZ{1, 1, 1}, kSurfaceFilled, false},
  };
  for (const Case& c : cases) {
    // Set anew for each case, since the cases share node_ and the scale of 2 would otherwise stay
    // for those after it.
    if (c.object) c.object->scale = c.scale;
    SurfaceRenderStruct r = Styled(c.style, c.object);
    r.world = c.world;
    EXPECT_EQ(PrepareSurfaceRender(s, &r), 1) << c.what;
    EXPECT_EQ(r.draw_mode, c.mode) << c.what;
    EXPECT_EQ(r.geometry_matrix != nullptr, c.matrix) << c.what;
    EXPECT_EQ(r.points, s->GetDrawPoints()) << c.what;
    EXPECT_EQ(r.surface, s) << c.what;
    // The range given in the script reaches the record unchanged.
    EXPECT_EQ(r.start_i, 1) << c.what;
    EXPECT_EQ(r.end_j, 2) << c.what;
  }
  SurfaceRenderStruct r = Styled(kFaceDrawWire, node_);
  world_->renderMode = 8;
  EXPECT_EQ(PrepareSurfaceRender(s, &r), 0) << "the blended shadow pass draws no plain surface";
  // The results tell the outcomes apart: 1 for a plain draw, 2 with a material, 0 for nothing to
  // draw, and -1 for an object that is no surface.
  EXPECT_EQ(PrepareSurfaceRender(root_, &r), -1);
}

TEST_F(SurfaceDrawSelf, AMaterialsDrawTakesNormalsByCreaseAngleAndTilesByItsDiffuseMap) {
  Surface* s = NewSurface("i_num = 3; j_num = 3;");
  auto* material = MakeAs<Material>("paint", "Material { }");
  struct Case {
    double crease;
    bool sharp, vertex, corners;
  };
  // An angle of 0 makes each edge sharp and takes face normals, one of about pi smooths them all
  // and takes vertex normals. An angle in between needs normals per corner, which go into
  // crease_normals instead.
  const Case cases[] = {{0, true, false, false}, {3.1415926, false, true, false}, {1.0, false, false, true}};
  for (const Case& c : cases) {
    SurfaceRenderStruct r = Styled(0, node_);
    r.material = material;
    r.crease_angle = c.crease;
    EXPECT_EQ(PrepareSurfaceRender(s, &r), 2);
    EXPECT_EQ((r.face_style & kFaceSharpEdge) != 0, c.sharp) << c.crease;
    // The second half of the condition keeps two null pointers from counting as a match.
    EXPECT_EQ(r.normals == s->GetFaceNormal() && r.normals, c.sharp) << c.crease;
    EXPECT_EQ(r.normals == s->GetNormals() && r.normals, c.vertex) << c.crease;
    EXPECT_EQ(r.crease_normals != nullptr, c.corners) << c.crease;
    EXPECT_EQ(r.draw_mode, kSurfaceFilled);
  }

  auto* map = MakeAs<Texture>("map", "Texture { u_number = 3; v_number = 2; }", material);
  // The tile counts come from the map: 3 along u and 2 along v.
  material->diffuse_map = map;
  SurfaceRenderStruct r = Styled(0, node_);
  r.material = material;
  EXPECT_EQ(PrepareSurfaceRender(s, &r), 2);
  EXPECT_EQ(r.draw_mode, kSurfaceTiled);
  EXPECT_EQ(r.u_tiles, 3);
  EXPECT_EQ(r.v_tiles, 2);
  map->style |= kTextureMirror;
  // The record was filled by the draw before, so a fresh one is needed to show what this draw
  // sets.
  r = Styled(0, node_);
  r.material = material;
  PrepareSurfaceRender(s, &r);
  EXPECT_EQ(r.draw_mode, kSurfaceFilled) << "a mirrored map is not tiled";
  // Takes back the link that was set by hand before the fixture tears the objects down.
  material->diffuse_map = nullptr;
}

TEST_F(SurfaceDrawSelf, APlainDrawRecordsTheDrawGridForItsNode) {
  Surface* s = NewSurface("i_num = 2; j_num = 3;");
  world_->renderMode = 8;
  SurfaceRenderStruct r = Styled(0, node_);
  s->DrawSelf(&r);
  EXPECT_EQ(node_->renderList, nullptr) << "nothing drawn in the blended shadow pass";

  // The record is made again as well, so nothing from the skipped pass carries over.
  world_->renderMode = 0;
  r = Styled(0, node_);
  s->DrawSelf(&r);
  ASSERT_NE(node_->renderList, nullptr);
  const std::vector<Batch> batches = Batches(*node_->renderList);
  ASSERT_EQ(batches.size(), 1u);
  EXPECT_EQ(batches[0].primitive, GL_TRIANGLE_STRIP);
  // Two rows of three points make one strip, with 2 * 3 = 6 vertices.
  ASSERT_EQ(batches[0].points.size(), 6u);
  EXPECT_FLOAT_EQ(batches[0].points[0].y, 0.1f) << "the strip starts on the second row";
}

}  // namespace
