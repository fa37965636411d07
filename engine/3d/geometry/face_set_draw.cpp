#include "engine/3d/geometry/face_set_draw.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstring>
#include <limits>

#include "engine/3d/geometry/face_set.h"
#include "engine/3d/geometry/texture_surface.h"
#include "engine/3d/scene/material.h"
#include "engine/3d/scene/model_3d.h"
#include "engine/3d/scene/shape_3d_texcoord.h"
#include "engine/3d/scene/texture.h"
#include "engine/app/app_context.h"
#include "engine/core/memory.h"
#include "engine/geometry/distribution.h"
#include "engine/geometry/matrix.h"
#include "engine/geometry/vector_geometry.h"
#include "engine/platform/draw/draw_device_interface.h"
#include "engine/platform/draw/modifier_stack_3d.h"
#include "engine/platform/draw/render_list.h"
#include "engine/platform/draw/v3d_context.h"
#include "engine/platform/draw/v3d_extensions.h"
#include "engine/platform/draw/v3d_primitives.h"
#include "engine/vector/modifiers/modifier.h"

IndexedRenderStruct* InitIndexedRenderStruct(IndexedRenderStruct* render) {
  InitSurfaceRenderBase(render);
  render->points = nullptr;
  render->index = nullptr;
  render->color_index = nullptr;
  render->colors = nullptr;
  render->tex_coords = nullptr;
  render->face_normals = nullptr;
  render->smooth_normals = nullptr;
  render->face_set = nullptr;
  render->per_point_tex = 0;
  return render;
}

namespace {

RGBA WindowTextColour() {
  const uint32_t c = g_appContext ? g_appContext->GetWindowTextColor() : 0;
  return RGBA{uint8_t(c & 0xFF), uint8_t(c >> 8 & 0xFF), uint8_t(c >> 16 & 0xFF), 255};
}

// C[I[e]] when both lie within their lists, else the window-text colour.
RGBA ThroughColourIndex(const ColorStream& c, const IntegerStream& ix, int32_t e) {
  if (e < 0 || e >= ElementCount(&ix)) return WindowTextColour();
  const int32_t k = ix[e];
  return k >= 0 && k < ElementCount(&c) ? c[k] : WindowTextColour();
}

RGBA AsIs(const ColorStream& c, int32_t e) {
  const int32_t n = ElementCount(&c);
  return c[std::clamp(e, 0, n - 1)];
}

// The opacity of the colours the face set sends itself, which replace the
// material's diffuse colour: the record's alpha and the transparency the
// diffuse would have carried.
float SentColourAlpha(const IndexedRenderStruct& r) {
  const bool carried = r.material && r.material->DiffuseCarriesTransparency();
  return carried ? r.alpha * (1.0f - r.material->transparency) : r.alpha;
}

// A copy of count elements, padded with `fill` past the source's end.
template <class T>
T* PaddedCopy(const T* source, int32_t have, int32_t count, const T& fill) {
  auto* copy = static_cast<T*>(MemAlloc(size_t(count) * sizeof(T)));
  if (!copy) return nullptr;
  const int32_t kept = source ? std::min(have, count) : 0;
  if (kept > 0) std::memcpy(copy, source, size_t(kept) * sizeof(T));
  std::fill(copy + kept, copy + count, fill);
  return copy;
}

// One draw call: the record, the device's builder and what the fill chose.
struct IndexedDrawCall {
  IndexedRenderStruct& render;
  DrawDeviceInterface& device;
  RenderListBuilder& builder;
  int32_t pointCount;
  bool wire;
  uint8_t vertexMode = kVertexByVertex;
  // The record as the per-vertex material pass reads it.
  SurfaceRenderStruct head{};
};

// Whether the per-vertex pass writes a unit's coordinates, so that the
// builder holds a copy rather than the record's own.
bool UnitCoordsWritten(const Material* m, uint16_t mode) {
  return IsGeneratedTexMode(mode) || mode == kTexGivenModified || mode == kTexBumpShift ||
         (m && (m->tex_modifier || m->spec_modifier));
}

// Whether the record's coordinates hold one pair per point (else one per
// index entry).
bool PerPointTexCoords(const IndexedDrawCall& call) {
  return call.render.per_point_tex && ElementCount(call.render.tex_coords) == call.pointCount;
}

// Whether the face set's texture repeats, which its coordinates per corner
// and the drawing vertex by vertex carry out.
bool TiledTexture(const IndexedRenderStruct& r) {
  const Texture* texture = r.face_set ? dynamic_cast<const Texture*>(r.face_set->GetTexture()) : nullptr;
  return texture && (texture->u_number > 1 || texture->v_number > 1);
}

// One unit's coordinates for the builder. The generated modes get a work
// array of one pair per point, starting from the given pair of the point
// when there is one per point; coordinates that will be written a copy;
// others the record's own (or none).
XY* UnitTexCoords(IndexedDrawCall& call, uint16_t mode, uint32_t ownBit) {
  const IndexedRenderStruct& r = call.render;
  const int32_t n = call.pointCount, have = ElementCount(r.tex_coords);
  const bool perPoint = PerPointTexCoords(call);
  XY* given = have > 0 ? r.tex_coords->Elements() : nullptr;
  XY* array = given;
  if (IsGeneratedTexMode(mode))
    array = PaddedCopy<XY>(perPoint ? given : nullptr, perPoint ? n : 0, n, XY{0, 0});
  else if (given && UnitCoordsWritten(r.material, mode))
    array = PaddedCopy<XY>(given, have, have, XY{0, 0});
  if (array && array != given) call.builder.ownership |= ownBit;
  return array;
}

// Whether the per-point normals and colours allow drawing by index.
bool AllowsIndexedArrays(const IndexedDrawCall& call) {
  const IndexedRenderStruct& r = call.render;
  const bool perPointNormals = r.smooth_normals && ElementCount(r.smooth_normals) == call.pointCount;
  const bool creased = r.crease_angle > 0 && r.crease_angle < kFaceSetSmoothCrease;
  const bool perPointTex = !r.tex_coords || PerPointTexCoords(call);
  return perPointNormals && !creased && !r.face_normals && !(r.face_style & kFaceColorPerFace) &&
         r.tex_mode[0] != kTexGivenModified && r.texture_units <= 1 && !call.wire && perPointTex &&
         !TiledTexture(r);
}

bool FillIndexedVertexArrays(IndexedDrawCall& call) {
  IndexedRenderStruct& r = call.render;
  RenderListBuilder& b = call.builder;
  const Material* m = r.material;
  const int32_t n = call.pointCount;
  b.ownership = 0;
  b.gridSize[0] = n;
  b.gridSize[1] = 1;
  b.externalVertices = r.points->Elements();
  if (PassSpaceModifiers(r) || (m && m->vex_modifier)) {
    b.externalVertices = PaddedCopy<XYZ>(r.points->Elements(), n, n, XYZ{0, 0, 0});
    if (!b.externalVertices) return false;
    b.ownership |= kOwnVertices;
  }
  const int32_t colours = ElementCount(r.colors);
  const RGBA white{255, 255, 255, 255};
  b.externalColors = nullptr;
  if (colours > 0 && (colours != n || r.color_index)) {
    // Each point takes the colour that drawing point by point gives it.
    RGBA* picked = PaddedCopy<RGBA>(nullptr, 0, n, white);
    if (!picked) return false;
    for (int32_t k = 0; k < n; ++k) picked[k] = ColorFromIndex(r.colors, r.color_index, k);
    b.externalColors = picked;
    b.ownership |= kOwnColors;
  } else if (PassColourModifiers(r) || (m && m->clr_modifier)) {
    b.externalColors = PaddedCopy<RGBA>(colours ? r.colors->Elements() : nullptr, colours, n, white);
    if (!b.externalColors) return false;
    b.ownership |= kOwnColors;
  } else if (colours == n) {
    b.externalColors = r.colors->Elements();
  }
  b.externalTexCoords = nullptr;
  b.secondTexCoords = nullptr;
  b.externalNormals = nullptr;
  if (call.wire) r.texture_units = 0;
  b.texCoordSets = uint16_t(std::min<uint32_t>(r.texture_units, 2));
  b.texCoordMode = r.tex_mode[0];
  if (r.texture_units >= 1) b.externalTexCoords = UnitTexCoords(call, r.tex_mode[0], kOwnTexCoords);
  if (r.texture_units >= 2) b.secondTexCoords = UnitTexCoords(call, r.tex_mode[1], kOwnSecondTexCoords);
  call.vertexMode = AllowsIndexedArrays(call) ? kVertexByIndex : kVertexByVertex;
  b.mode = kRenderListMakeBuffers;
  if (call.vertexMode == kVertexByIndex) {
    b.externalNormals = r.smooth_normals->Elements();
    b.mode |= kRenderListIndexed;
  }
  auto generated = [&](uint32_t unit) { return r.texture_units > unit && IsGeneratedTexMode(r.tex_mode[unit]); };
  r.vertex_work = (m && (m->vex_modifier || m->clr_modifier || m->spec_modifier || m->tex_modifier || m->bump_map)) ||
                  generated(0) || generated(1);
  InitSurfaceRenderStruct(&call.head);
  static_cast<SurfaceRenderBase&>(call.head) = r;
  call.head.object = r.face_set;
  return true;
}

// The modifiers of the pass and the per-vertex material work on the
// builder's arrays, each point once.
void ApplyIndexedModifiers(IndexedDrawCall& call) {
  IndexedRenderStruct& r = call.render;
  RenderListBuilder& b = call.builder;
  const int32_t n = call.pointCount;
  if (const auto* space = PassSpaceModifiers(r))
    for (ModifierBase* base : *space)
      if (auto* modifier = dynamic_cast<Modifier*>(base))
        for (int32_t k = 0; k < n; ++k) modifier->Modify(b.externalVertices[k]);
  if (const auto* colour = b.externalColors ? PassColourModifiers(r) : nullptr)
    for (ModifierBase* base : *colour)
      if (auto* modifier = dynamic_cast<Modifier*>(base))
        for (int32_t k = 0; k < n; ++k) {
          XYZ point = b.externalVertices[k];
          modifier->Modify(point, b.externalColors[k]);
        }
  if (!r.vertex_work) return;
  // Coordinates are paired with points only when there is one per point;
  // per-corner ones are worked out as their corners are sent.
  const bool perPoint = PerPointTexCoords(call);
  for (int32_t k = 0; k < n; ++k) {
    SurfaceVertex v;
    v.point = &b.externalVertices[k];
    v.colour = b.externalColors ? &b.externalColors[k] : nullptr;
    v.normal = b.externalNormals ? &b.externalNormals[k] : nullptr;
    const bool generated0 = IsGeneratedTexMode(r.tex_mode[0]), generated1 = IsGeneratedTexMode(r.tex_mode[1]);
    if (b.externalTexCoords && (perPoint || generated0)) v.texCoord0 = &b.externalTexCoords[k];
    if (b.secondTexCoords && (perPoint || generated1)) v.texCoord1 = &b.secondTexCoords[k];
    v.row = k;
    ComputeVertexMaterial(call.head, v);
  }
}

// Sends the texture coordinates of the active units for index entry
// `entry`, then the vertex of `point`. Per-point coordinates come from the
// builder's arrays, which the per-vertex pass has already worked on; a
// corner's coordinate is worked out here from the record's pair of the
// entry, so that each coordinate passes the material once.
void EmitIndexedTexVertex(const IndexedDrawCall& call, int32_t entry, int32_t point) {
  const IndexedRenderStruct& r = call.render;
  const RenderListBuilder& b = call.builder;
  XY c0{0, 0}, c1{0, 0};
  if (PerPointTexCoords(call)) {
    if (b.externalTexCoords) c0 = b.externalTexCoords[point];
    if (b.secondTexCoords) c1 = b.secondTexCoords[point];
  } else {
    c0 = c1 = entry < ElementCount(r.tex_coords) ? (*r.tex_coords)[entry] : XY{0, 0};
    if (r.vertex_work || r.tex_mode[0] != kTexGiven || (r.texture_units > 1 && r.tex_mode[1] != kTexGiven)) {
      XYZ at = b.externalVertices[point];
      SurfaceVertex v;
      v.point = &at;
      v.texCoord0 = &c0;
      v.texCoord1 = r.texture_units > 1 ? &c1 : nullptr;
      ComputeVertexMaterial(call.head, v);
    }
  }
  if (r.texture_units >= 2) {
    V3dMultiTexCoord(0, c0.x, c0.y);
    V3dMultiTexCoord(1, c1.x, c1.y);
  } else if (r.tex_mode[0] == kTexGivenModified) {
    V3dMultiTexCoord(0, c0.x, c0.y);
  } else {
    V3dTexCoord(c0.x, c0.y);
  }
  V3dVertex(&b.externalVertices[point].x);
}

// The fan triangles (first, previous, current) of every face with three
// corners or more; a face ends at an entry outside the points.
template <class Corner>
void ForEachTriangle(const IndexedRenderStruct& r, int32_t pointCount, Corner&& corner) {
  ForEachFace(r.index, pointCount, [&](int32_t face, int32_t first, int32_t end) {
    for (int32_t k = first + 2; k < end; ++k) {
      corner(face, first);
      corner(face, k - 1);
      corner(face, k);
    }
  });
}

void DrawIndexedTriangles(IndexedDrawCall& call) {
  IndexedRenderStruct& r = call.render;
  RenderListBuilder& b = call.builder;
  const int32_t n = call.pointCount;
  const IntegerStream& ix = *r.index;
  const bool colourMaterial = b.externalColors || (r.material && r.material->clr_modifier);
  const bool normalise = r.face_style & kFaceNormalization;
  if (colourMaterial) V3dEnableColorMaterial(r.face_style);
  if (normalise) glEnable(GL_NORMALIZE);
  if (call.vertexMode == kVertexByIndex) {
    V3dStartRenderTriangle();
    ForEachTriangle(r, n, [&](int32_t, int32_t k) { V3dIndex(ix[k]); });
    V3dEndRender();
  } else {
    const XYZStream* corners = nullptr;
    const XYZStream* faces = r.face_normals;
    if (!faces && r.smooth_normals && ElementCount(r.smooth_normals) == ElementCount(r.index)) corners = r.smooth_normals;
    if (!faces && !corners && r.face_set) corners = r.face_set->GetSmoothNormals();
    const bool perFace = r.face_style & kFaceColorPerFace;
    const int32_t elements = perFace ? CountFaces(r.index, n) : n;
    const bool modifiedColours = PassColourModifiers(r) || (r.material && r.material->clr_modifier);
    const bool textured = r.texture_units > 0 && (b.externalTexCoords || r.tex_mode[0] != kTexGiven ||
                                                  (r.texture_units > 1 && r.tex_mode[1] != kTexGiven));
    if (corners || faces) {
      V3dStartRenderTriangle();
      ForEachTriangle(r, n, [&](int32_t face, int32_t k) {
        const int32_t point = ix[k];
        if (corners) V3dNormal(&(*corners)[k].x);
        else if (face < ElementCount(faces)) V3dNormal(&(*faces)[face].x);
        if (b.externalColors) {
          RGBA c = modifiedColours ? b.externalColors[point]
                                   : GetIndexedColor(perFace ? face : point, elements, r.face_style, r.colors,
                                                     r.color_index);
          c.alpha = uint8_t(float(c.alpha) * SentColourAlpha(r));
          V3dColor(c);
        }
        if (textured)
          EmitIndexedTexVertex(call, k, point);
        else
          V3dVertex(&b.externalVertices[point].x);
      });
      V3dEndRender();
    }
  }
  if (colourMaterial) {
    V3dDefaultColor();
    glDisable(GL_COLOR_MATERIAL);
  }
  if (normalise) glDisable(GL_NORMALIZE);
}

void DrawIndexedWire(IndexedDrawCall& call) {
  IndexedRenderStruct& r = call.render;
  RenderListBuilder& b = call.builder;
  const int32_t n = call.pointCount;
  const IntegerStream& ix = *r.index;
  const GLboolean lit = glIsEnabled(GL_LIGHTING);
  glDisable(GL_LIGHTING);
  const bool smooth = r.world && (r.world->style & kView3DAntialiasing);
  if (smooth) {
    glEnable(GL_LINE_SMOOTH);
    glEnable(GL_POINT_SMOOTH);
  }
  glLineWidth(1);
  const bool colours = ElementCount(r.colors) > 0;
  if (!colours) {
    RGBA c = r.material ? r.material->diffuse : RGBA{255, 255, 255, 255};
    c.alpha = uint8_t(255 * SentColourAlpha(r));
    V3dColor(c);
  }
  const bool perFace = r.face_style & kFaceColorPerFace;
  ForEachFace(r.index, n, [&](int32_t face, int32_t first, int32_t end) {
    if (end <= first) return;
    auto corner = [&](int32_t k) {
      if (colours) {
        RGBA c = ColorFromIndex(r.colors, r.color_index, perFace ? face : ix[k]);
        c.alpha = uint8_t(255 * SentColourAlpha(r));
        V3dColor(c);
      }
      V3dVertex(&b.externalVertices[ix[k]].x);
    };
    V3dStartRenderLineStrip();
    for (int32_t k = first; k < end; ++k) corner(k);
    if (ix[end - 1] != ix[first]) corner(first);
    V3dEndRender();
  });
  if (smooth) {
    glDisable(GL_LINE_SMOOTH);
    glDisable(GL_POINT_SMOOTH);
  }
  V3dDefaultColor();
  if (lit) glEnable(GL_LIGHTING);
}

// Only the corners of faces turned toward the viewer: a corner is sent when
// its face normal and the way to the eye (from the corner in perspective,
// the world's view direction otherwise) are less than a right angle apart.
void DrawIndexedFrontWire(IndexedDrawCall& call, bool orthogonal) {
  IndexedRenderStruct& r = call.render;
  RenderListBuilder& b = call.builder;
  const IntegerStream& ix = *r.index;
  const XYZStream* normals = r.face_normals;
  if (!r.world || !normals) return;
  Matrix4 placement{};
  const bool placed = r.face_set && r.face_set->GetGeometryMatrix(placement);
  const XYZ eye = r.world->eye;
  const XYZ view{eye.x - r.world->centre.x, eye.y - r.world->centre.y, eye.z - r.world->centre.z};
  const bool colours = ElementCount(r.colors) > 0;
  const bool perFace = r.face_style & kFaceColorPerFace;
  const GLboolean lit = glIsEnabled(GL_LIGHTING);
  glDisable(GL_LIGHTING);
  if (!colours) V3dDefaultColor();
  ForEachFace(r.index, call.pointCount, [&](int32_t face, int32_t first, int32_t end) {
    if (face >= ElementCount(normals) || end <= first) return;
    XYZ normal = (*normals)[face];
    if (placed) TransformVector(placement, normal);
    V3dStartRenderLineStrip();
    for (int32_t k = first; k < end; ++k) {
      XYZ corner = b.externalVertices[ix[k]];
      if (placed) Transform(placement, corner);
      const XYZ toEye = orthogonal ? view : XYZ{eye.x - corner.x, eye.y - corner.y, eye.z - corner.z};
      if (VectorAngle(normal, toEye) >= 1.5707963f) continue;
      if (colours) {
        RGBA c = ColorFromIndex(r.colors, r.color_index, perFace ? face : ix[k]);
        c.alpha = uint8_t(255 * SentColourAlpha(r));
        V3dColor(c);
      }
      V3dVertex(&b.externalVertices[ix[k]].x);
    }
    V3dEndRender();
  });
  V3dDefaultColor();
  if (lit) glEnable(GL_LIGHTING);
}

// Writes the bent points and colours into a cached list's vertex buffer,
// point k at vertex k (an indexed list shares one buffer of all points).
void RefillIndexedList(IndexedDrawCall& call, V3dVertexBuffer* buffer) {
  RenderListBuilder& b = call.builder;
  V3dVertexLayout layout;
  auto* data = static_cast<uint8_t*>(GetVertexBufferLayout(buffer, &layout));
  if (!data || layout.stride <= 0) return;
  const int64_t capacity = std::min<int64_t>(buffer->count, layout.size / layout.stride);
  const bool byteColours = IsByteColorFormat(buffer->format);
  for (int32_t k = 0; k < call.pointCount && k < capacity; ++k) {
    uint8_t* out = data + size_t(k) * size_t(layout.stride);
    std::memcpy(out + layout.position, &b.externalVertices[k], sizeof(XYZ));
    if (layout.color >= 0 && b.externalColors) WriteBufferColour(out, layout, byteColours, b.externalColors[k]);
    if (layout.texCoord >= 0 && b.externalTexCoords && PerPointTexCoords(call))
      std::memcpy(out + layout.texCoord, &b.externalTexCoords[k], sizeof(XY));
  }
  EnableVertexBufferClientState(buffer);
}

void DrawFilled(IndexedDrawCall& call) {
  IndexedRenderStruct& r = call.render;
  FaceSet* owner = r.face_set;
  if (r.use_cached_list) {
    VDrawList& list = *owner->renderList;
    if (PassHasModifiers(r) || r.vertex_work) {
      ApplyIndexedModifiers(call);
      list.vertexBuffers.ForEach([&](V3dVertexBuffer* buffer) { RefillIndexedList(call, buffer); });
    }
    list.Render(r.face_style);
    return;
  }
  const bool recording = r.record_list && owner;
  if (recording)
    call.device.EnableRenderList();
  else
    call.device.DisableRenderList();
  ApplyIndexedModifiers(call);
  DrawIndexedTriangles(call);
  if (!recording) return;
  if (std::unique_ptr<VDrawList> list = call.device.GetRenderList()) {
    if (r.vertex_work) list->flags |= kRenderListRecompute;
    owner->renderList = std::move(list);
  }
  call.device.DisableRenderList();
}

}  // namespace

RGBA GetIndexedColor(int32_t e, int32_t elements, uint32_t style, const ColorStream* c, const IntegerStream* ix) {
  const int32_t n = ElementCount(c);
  if (n == 0) return RGBA{255, 255, 255, 255};
  if (ix) return ThroughColourIndex(*c, *ix, e);
  if (style & kFaceColorAsIs) return AsIs(*c, e);
  if (style & kFaceColorTile) return (*c)[((e % n) + n) % n];
  if (n == 1) return (*c)[0];
  int k = 0;
  float f = 0;
  DistributionDelta(e, elements, n, k, f);
  k = std::clamp(k, 0, n - 1);
  return RGBABetween((*c)[k], (*c)[std::min(k + 1, n - 1)], f);
}

RGBA ColorFromIndex(const ColorStream* c, const IntegerStream* ix, int32_t e) {
  if (ElementCount(c) == 0) return RGBA{255, 255, 255, 255};
  return ix ? ThroughColourIndex(*c, *ix, e) : AsIs(*c, e);
}

void DrawIndexed(IndexedRenderStruct* render) {
  if (!render || !render->points || !render->index) return;
  IndexedRenderStruct& r = *render;
  const int32_t count = ElementCount(r.points);
  if (count <= 0) return;
  const bool wire = IsWireDrawMode(r.draw_mode);
  r.use_cached_list = 1;
  r.record_list = 0;
  if (!r.face_set || wire || r.face_set->renderListBlocks != 0 || r.texture_units > 1 || TiledTexture(r))
    r.use_cached_list = 0;
  if (r.use_cached_list && !r.face_set->renderList) {
    r.use_cached_list = 0;
    r.record_list = 1;
  }
  DrawDeviceInterface* device = V3dCurrentDevice();
  if (!device || !device->GLContext()) return;
  IndexedDrawCall call{r, *device, device->renderListBuilder, count, wire};
  RenderListBuilder& b = call.builder;
  const BuilderSettings saved = SaveBuilder(b);
  if (FillIndexedVertexArrays(call)) {
    b.plainMemory = 2;
    b.primitive = 2;
    if (call.vertexMode != kVertexByIndex && (r.vertex_work || PassHasModifiers(r))) r.record_list = 0;
    // Bent vertices go back into a cached list by point number, which only
    // a list drawn by index has.
    if (r.use_cached_list && (r.vertex_work || PassHasModifiers(r)) && r.face_set->renderList->indexBuffers.Empty())
      r.use_cached_list = 0;
    if (wire) {
      ApplyIndexedModifiers(call);
      if (r.draw_mode == kSurfaceWire)
        DrawIndexedWire(call);
      else
        DrawIndexedFrontWire(call, r.draw_mode == kSurfaceFrontWireOrtho);
    } else {
      DrawFilled(call);
    }
  }
  ClearRenderListBuilder(*device);
  RestoreBuilder(b, saved);
}

// ---- The face set's drawing ----------------------------------------------------------

namespace {

// Whether a texture or a map of the material is laid on the faces. Only
// then does the drawing take texture coordinates: generated ones are per
// corner and would keep an untextured face set from drawing by index.
bool LaysTexture(const Material* m, const NamedObject* texture) {
  return texture || (m && (m->diffuse_map || m->specular_map || m->bump_map || m->reflectionTexture.name ||
                           m->refractionTexture.name));
}

// The record's alpha, which the passes put onto the material's diffuse
// colour: none of the transparency that colour carries already.
float PassAlpha(const Material* m) {
  return m && !m->DiffuseCarriesTransparency() ? 1.0f - m->transparency : 1.0f;
}

// A material's passes, or those of the texture shadow's blend pass;
// otherwise the plain drawing.
void DrawIndexedDispatch(IndexedRenderStruct* r) {
  if (r->material || (r->world && r->world->renderMode == 8))
    DrawIndexedMaterialPasses(r);
  else
    DrawIndexed(r);
}

}  // namespace

void FaceSet::DrawSelf(Model3D* world, DrawStyle drawStyle, ModifierStack3D* stack) {
  if (motion && DrawSkinnedFaceSet(world, drawStyle, stack)) return;
  DrawFaces(world, drawStyle, stack);
}

void FaceSet::DrawFaces(Model3D* world, DrawStyle drawStyle, ModifierStack3D* stack) {
  if ((drawStyle & kDrawStylePassBit) != (draw_style & kDrawStylePassBit)) return;
  XYZStream* shared = GetPoints();
  if (!shared || !index) return;
  NamedObject* backMaterial = back_material;
  const bool twoPasses = backMaterial && !(style & (kFaceFrontFaceOnly | kFaceBackFaceOnly));
  uint32_t faceStyle = style;
  if (twoPasses) faceStyle = (faceStyle & ~uint32_t(kFaceBackFaceOnly)) | kFaceFrontFaceOnly;
  if (!SetDrawSide(world, faceStyle)) return;

  IndexedRenderStruct r;
  InitIndexedRenderStruct(&r);
  r.face_style = faceStyle | ((drawStyle & kDrawStyleWireFrame) ? uint32_t(kFaceDrawWire) : 0u);
  r.world = world;
  r.modifier_stack = stack;
  r.color_modifiers = stack ? &stack->ColorModifiers() : nullptr;
  r.material = AsMaterial(GetMaterial());
  r.alpha = PassAlpha(r.material);
  r.points = shared;
  r.index = index;
  r.color_index = color_index;
  r.colors = DrawColors();
  r.face_set = this;
  r.crease_angle = crease_angle;
  Matrix4 reflect{};
  if (r.material && (r.material->style & kMaterialPlaneReflect)) {
    r.plane_mapping = 1;
    r.plane_normal = r.material->plane_normal;
  } else if (r.material && (r.material->reflectionTexture.name || r.material->refractionTexture.name)) {
    GetViewProjectedTextureMatrix(this, reflect);
    r.reflect_matrix = &reflect;
  }
  if (r.face_style & kFaceDrawWire) {
    r.draw_mode = kSurfaceWire;
  } else if (r.face_style & kFaceDrawFrontWire) {
    // A scaled face set's normals do not fit its placed corners: it shows
    // the full wire.
    r.face_normals = IsUnitScale() ? GetFaceNormals() : nullptr;
    r.draw_mode = !r.face_normals                   ? kSurfaceWire
                  : world && world->IsOrthogonal() ? kSurfaceFrontWireOrtho
                                                   : kSurfaceFrontWirePerspective;
  } else if (crease_angle <= 0 || (r.face_style & kFaceSharpEdge)) {
    GetScaledFaceNormals(r.face_normals);
  } else if (crease_angle >= kFaceSetSmoothCrease) {
    GetScaledVertexNormals(r.smooth_normals);
  } else {
    GetScaledSmoothNormals(r.smooth_normals);
  }
  if (LaysTexture(r.material, GetTexture())) r.tex_coords = GetFaceTexCoords();
  r.per_point_tex = r.tex_coords && IsPointTexCoords(r.tex_coords);
  // Point coordinates that do not pair with the points are left out.
  if (r.per_point_tex && ElementCount(r.tex_coords) != ElementCount(shared)) r.tex_coords = nullptr;
  Matrix4 placement{};
  if (r.material && r.material->clr_modifier && GetGeometryMatrix(placement)) r.geometry_matrix = &placement;

  if (r.material) r.material->EnableMaterial(this);
  DrawIndexedDispatch(&r);
  if (r.material) r.material->DisableMaterial();
  if (!twoPasses) return;
  r.face_style = (r.face_style & ~uint32_t(kFaceFrontFaceOnly)) | kFaceBackFaceOnly;
  r.material = AsMaterial(backMaterial);
  r.alpha = PassAlpha(r.material);
  CullFrontFaces();
  if (r.material) r.material->EnableMaterial(this);
  DrawIndexedDispatch(&r);
  if (r.material) r.material->DisableMaterial();
  glDisable(GL_CULL_FACE);
}

RGBA IndexedGeometry::GetColor(int32_t k, int32_t count) {
  return GetIndexedColor(k, count, style, colors, color_index);
}
