// Drawing a line set: OpenGL lines, or a tube along every segment, and the
// node at every point.
#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "engine/3d/geometry/line_set.h"
#include "engine/3d/geometry/surface.h"
#include "engine/3d/geometry/surface_render.h"
#include "engine/3d/geometry/texture_surface.h"
#include "engine/3d/scene/material.h"
#include "engine/3d/scene/shape_3d_texcoord.h"
#include "engine/3d/scene/texture.h"
#include "engine/core/memory.h"
#include "engine/geometry/matrix.h"
#include "engine/geometry/vector_geometry.h"
#include "engine/platform/draw/modifier_stack_3d.h"
#include "engine/platform/draw/v3d_primitives.h"
#include "engine/platform/outline.h"
#include "engine/script/types/type_matrix.h"

namespace {

// Negative entries, which end a polyline, fail this test just as numbers past the last point do.
bool ValidPoint(int32_t k, int32_t count) { return k >= 0 && k < count; }

// Calls visit(a, b) for every segment: consecutive index entries that both
// name points, or, without an index, consecutive points.
template <class Visit>
void ForEachSegment(const IntegerStream* index, int32_t count, Visit&& visit) {
  if (!index) {
    for (int32_t k = 0; k + 1 < count; ++k) visit(k, k + 1);
    return;
  }
  // The index 0 1 2 -1 3 4 gives the segments (0, 1), (1, 2) and (3, 4): both pairs that touch the
  // -1 are skipped. A list of one entry gives none.
  for (int32_t k = 0, n = ElementCount(index); k + 1 < n; ++k) {
    const int32_t a = (*index)[k], b = (*index)[k + 1];
    if (ValidPoint(a, count) && ValidPoint(b, count)) visit(a, b);
  }
}

// With a modifier stack the matrix goes through the stack, otherwise straight to the drawing
// state. PopSegment makes the same choice, so both calls of a pair need the same stack argument.
void PushSegment(ModifierStack3D* stack, const Matrix4& m) {
  if (stack)
    stack->PushMatrix(m);
  else
    V3dPushMatrix(m);
}

void PopSegment(ModifierStack3D* stack) {
  if (stack)
    stack->PopMatrix();
  else
    V3dPopMatrix();
}

}  // namespace

void LineSet::DrawSelf(Model3D* world, DrawStyle drawStyle, ModifierStack3D* stack) {
  if ((drawStyle & kDrawStylePassBit) != (draw_style & kDrawStylePassBit) || ElementCount(points) == 0) return;
  if (!ChoosePointDrawSide(world, style)) return;
  // May hold a bent copy of the points, which the lines, tubes and nodes below use by reference;
  // it has to live until the last of them is drawn.
  const DrawnPoints drawn(points, stack);
  if (cross_section)
    DrawCrossSections(world, drawStyle, stack, *drawn.get());
  else
    DrawLines(*drawn.get());
  if (NodeObject()) DrawNodes(world, drawStyle, stack, *drawn.get());
}

void LineSet::DrawLines(const XYZStream& drawn) {
  const int32_t n = ElementCount(&drawn);
  // Lighting is switched off so that the lines show their plain colours, and comes back at the end
  // only if it was on before.
  const bool lit = glIsEnabled(GL_LIGHTING);
  glDisable(GL_LIGHTING);
  glLineWidth(size > 0 ? size : 1.0f);
  glEnable(GL_LINE_SMOOTH);
  glEnable(GL_POINT_SMOOTH);
  auto vertex = [&](int32_t k) {
    V3dColor(GetColor(k, n));
    V3dVertex(&drawn[k].x);
  };
  if (index) {
    // Indexed lines are drawn as separate pairs of vertices, since a strip could not break where a
    // polyline ends.
    V3dStartRenderLine();
    ForEachSegment(index, n, [&](int32_t a, int32_t b) {
      vertex(a);
      vertex(b);
    });
  } else {
    V3dStartRenderLineStrip();
    for (int32_t k = 0; k < n; ++k) vertex(k);
  }
  V3dEndRender();
  glDisable(GL_LINE_SMOOTH);
  glDisable(GL_POINT_SMOOTH);
  glLineWidth(1.0f);
  V3dDefaultColor();
  if (lit) glEnable(GL_LIGHTING);
}

// Builds a grid of two rows, the profile and the same profile moved by 1 along z, and keeps it in
// tube_. With 4 profile points, entries 0 to 3 are the lower ring and 4 to 7 the upper one.
// Returns null, leaving tube_ as it was, when the cross section is no outline or has too few
// points.
Surface* LineSet::MakeTube(int32_t profilePoints) {
  auto* profile = dynamic_cast<Outline*>(cross_section);
  const GeoStream* drawn = profile ? profile->GetDrawPoints() : nullptr;
  const int step = profile ? profile->Dimension() : 2;
  if (PointCount(drawn, step) < profilePoints) return nullptr;
  XYZMatrix* grid = NewXYZMatrix(2, profilePoints, 0, 0);
  if (!grid) return nullptr;
  XYZ* ring = grid->Points();
  for (int32_t j = 0; j < profilePoints; ++j) {
    const float* p = drawn->Elements() + int64_t(j) * step;
    ring[j] = XYZ{p[0], p[1], step == 3 ? p[2] : 0.0f};
    ring[profilePoints + j] = XYZ{ring[j].x, ring[j].y, ring[j].z + 1};
  }
  auto* tube = new Surface(nullptr, this);
  tube->flags |= kObjInternal;
  tube->points = grid;
  // Registers the line set as a holder of the tube; DropTube and BeforeChildClearance take this
  // back.
  tube->AddRefObject(this);
  tube->Initialize();
  tube_ = tube;
  return tube;
}

// Prepares one render record for the unit tube and draws it once per segment under a different
// matrix. The returns for a missing profile, tube, side or grid all come before EnableMaterial;
// one placed after it would skip the DisableMaterial at the end.
void LineSet::DrawCrossSections(Model3D* world, DrawStyle drawStyle, ModifierStack3D* stack,
                                const XYZStream& drawn) {
  auto* profile = dynamic_cast<Outline*>(cross_section);
  const int32_t profilePoints = profile ? PointCount(profile->GetDrawPoints(), profile->Dimension()) : 0;
  if (profilePoints < 2) return;
  if (!tube_ && !MakeTube(profilePoints)) return;
  if (!ChoosePointDrawSide(world, style)) return;
  XYZMatrix* grid = tube_->GetDrawPoints();
  if (!grid) return;

  SurfaceRenderStruct r;
  InitSurfaceRenderStruct(&r);
  r.face_style = style | ((drawStyle & kDrawStyleWireFrame) ? uint32_t(kFaceDrawWire) : 0u);
  Material* material = AsMaterial(GetMaterial());
  r.material = material;
  if (material) material->EnableMaterial(this);
  if (material && (material->style & kMaterialPlaneReflect)) {
    r.plane_mapping = 1;
    r.plane_normal = material->plane_normal;
  }
  auto* texture = dynamic_cast<Texture*>(GetTexture());
  // The record keeps bare pointers to these coordinates and to the reflect matrix and colour rings
  // below, so they have to outlive the drawing loop.
  OwnedBlock<XYMatrix> coordinates;
  if (material && texture && (material->diffuse_map || material->bump_map))
    coordinates.reset(GetTexCoord(texture, grid));
  Matrix4 reflect{};
  if (material && (material->reflectionTexture.name || material->refractionTexture.name)) {
    // A reflection without a mirror plane uses a view-projected matrix; with a plane it needs
    // texture coordinates, made here if the maps above did not ask for them.
    if (!r.plane_mapping) {
      GetViewProjectedTextureMatrix(this, reflect);
      r.reflect_matrix = &reflect;
    } else if (!coordinates && texture) {
      coordinates.reset(GetTexCoord(texture, grid));
    }
  }
  r.tex_coords = coordinates.get();
  r.modifier_stack = stack;
  r.color_modifiers = stack ? &stack->ColorModifiers() : nullptr;
  r.crease_angle = kTubeCreaseAngle;
  r.alpha = 1.0f;
  r.world = world;
  r.object = this;
  OwnedBlock<ColorMatrix> rings;
  if (ElementCount(colors) > 0) {
    // One row of colours for each end of the tube, filled anew by SegmentMatrix for each segment.
    rings.reset(NewColorMatrix(2, grid->columns));
    r.colors = rings.get();
    // Every segment has colours of its own: no render list may stand for
    // all of them.
    r.range_flags = kRangePartialWindow;
  }
  // The record is filled once for all segments. The result selects the drawing routine, 1 the
  // plain and 2 the textured one; with other values no tube is drawn.
  const int plain = tube_->FillRender(&r, true);
  if (plain == 1 || plain == 2) {
    const int32_t n = ElementCount(&drawn);
    ForEachSegment(index, n, [&](int32_t a, int32_t b) {
      Matrix4 m;
      if (!SegmentMatrix(drawn[a], drawn[b], a, b, grid->columns, r, m)) return;
      PushSegment(stack, m);
      if (plain == 1)
        DrawSurface(&r);
      else
        DrawTextureSurface(&r);
      PopSegment(stack);
    });
  }
  if (material) material->DisableMaterial();
}

// Stretches the tube along z to the segment's length, turns z into the segment's direction, then
// moves it to start. From (1, 0, 0) to (4, 4, 0) the length is 5, so the tube's end (0, 0, 1) goes
// to (0, 0, 5), then to (3, 4, 0) and last to (4, 4, 0).
bool LineSet::SegmentMatrix(XYZ start, XYZ end, int32_t a, int32_t b, int32_t profilePoints,
                            SurfaceRenderStruct& render, Matrix4& out) {
  const XYZ d{end.x - start.x, end.y - start.y, end.z - start.z};
  if (std::fabs(d.x) <= 0.0001f && std::fabs(d.y) <= 0.0001f && std::fabs(d.z) <= 0.0001f) return false;
  const XYZ along{0, 0, 1};
  const float turn = VectorAngle(along, d);
  Matrix4 rotation;
  // A segment that already runs along +z has a zero cross product and so no axis to turn about.
  if (turn == 0) {
    InitialMatrix(rotation);
  } else if (turn > 3.141f && turn < 3.142f) {
    // A segment along -z has no usable cross product either; half a turn about y does the job.
    rotation_y(3.1415925f, rotation);
  } else {
    XYZ about{};
    CrossProduct(along, d, about);
    rotation_arbitrary(turn, about, rotation);
  }
  Matrix4 stretch, move, turned;
  scale_3d(1, 1, Distance(start, end), stretch);
  translation_3d(start.x, start.y, start.z, move);
  array_multiplication_444(rotation, stretch, turned);
  array_multiplication_444(move, turned, out);
  // The sizes are checked because the fills below write exactly two rows of profilePoints colours.
  if (ColorMatrix* rings = render.colors; rings && rings->rows == 2 && rings->columns == profilePoints) {
    const RGBA first = LineColor(a), second = LineColor(b);
    std::fill(rings->Colors(), rings->Colors() + profilePoints, first);
    std::fill(rings->Colors() + profilePoints, rings->Colors() + 2 * profilePoints, second);
  }
  return true;
}

// Needs a node: DrawSelf calls this only when NodeObject() is not null. Without point colours the
// current colour is left as it is.
void LineSet::DrawNodes(Model3D* world, DrawStyle drawStyle, ModifierStack3D* stack, const XYZStream& drawn) {
  Object3D* shown = NodeObject();
  const bool coloured = ElementCount(colors) > 0;
  for (int32_t k = 0, n = ElementCount(&drawn); k < n; ++k) {
    if (coloured) V3dColor(LineColor(k));
    Matrix4 at;
    translation_3d(drawn[k].x, drawn[k].y, drawn[k].z, at);
    PushSegment(stack, at);
    shown->Draw(0, world, drawStyle, stack, 0);
    PopSegment(stack);
  }
}
