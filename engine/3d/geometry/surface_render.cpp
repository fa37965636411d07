#include "engine/3d/geometry/surface_render.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstring>
#include <limits>

#include "engine/3d/geometry/grid_drawers.h"
#include "engine/3d/geometry/texture_surface.h"
#include "engine/3d/scene/material.h"
#include "engine/3d/scene/model_3d.h"
#include "engine/3d/scene/object_3d.h"
#include "engine/core/memory.h"
#include "engine/platform/draw/draw_device_interface.h"
#include "engine/platform/draw/modifier_stack_3d.h"
#include "engine/platform/draw/render_list.h"
#include "engine/platform/draw/v3d_context.h"
#include "engine/script/types/type_matrix.h"
#include "engine/vector/modifiers/modifier.h"

SurfaceRenderBase* InitSurfaceRenderBase(SurfaceRenderBase* render) {
  render->draw_mode = kSurfaceFilled;
  render->bump_offset = 0.004f;
  render->world = nullptr;
  render->geometry_matrix = nullptr;
  render->material = nullptr;
  render->texture_units = 1;
  render->tex_mode[0] = kTexGiven;
  render->tex_mode[1] = kTexGiven;
  render->modifier_stack = nullptr;
  render->color_modifiers = nullptr;
  render->plane_mapping = 0;
  render->crease_angle = 3.1415926;
  return render;
}

const std::vector<ModifierBase*>* PassSpaceModifiers(const SurfaceRenderBase& r) {
  return r.modifier_stack && !r.modifier_stack->Modifiers().empty() ? &r.modifier_stack->Modifiers() : nullptr;
}

const std::vector<ModifierBase*>* PassColourModifiers(const SurfaceRenderBase& r) {
  return r.color_modifiers && !r.color_modifiers->empty() ? r.color_modifiers : nullptr;
}

bool PassHasModifiers(const SurfaceRenderBase& r) { return PassSpaceModifiers(r) || PassColourModifiers(r); }

bool IsWireDrawMode(uint16_t mode) { return mode >= kSurfaceWire && mode <= kSurfaceFrontWireOrtho; }

bool IsGeneratedTexMode(uint16_t mode) { return mode >= kTexReflection && mode <= kTexPlaneRefraction; }

BuilderSettings SaveBuilder(const RenderListBuilder& b) {
  return BuilderSettings{b.texCoordMode, b.texCoordSets, b.plainMemory, b.mode};
}

void RestoreBuilder(RenderListBuilder& b, const BuilderSettings& s) {
  b.texCoordMode = s.texCoordMode;
  b.texCoordSets = s.texCoordSets;
  b.plainMemory = s.plainMemory;
  b.mode = s.mode;
}

void WriteBufferColour(uint8_t* out, const V3dVertexLayout& layout, bool byteColours, const RGBA& c) {
  if (byteColours) {
    std::memcpy(out + layout.color, &c, sizeof(RGBA));
    return;
  }
  constexpr float kByteToUnit = 0.0039215689f;
  const float f[4] = {c.red * kByteToUnit, c.green * kByteToUnit, c.blue * kByteToUnit, c.alpha * kByteToUnit};
  std::memcpy(out + layout.color, f, sizeof(f));
}

SurfaceRenderStruct* InitSurfaceRenderStruct(SurfaceRenderStruct* render) {
  InitSurfaceRenderBase(render);
  render->points = nullptr;
  render->scale_matrix = nullptr;
  render->colors = nullptr;
  render->tex_coords = nullptr;
  render->normals = nullptr;
  render->crease_normals = nullptr;
  render->object = nullptr;
  render->repeat_shift = XYZ{0, 0, 0};
  render->start_i = 0;
  render->start_j = 0;
  render->end_i = -1;
  render->end_j = -1;
  render->u_tiles = 1;
  render->v_tiles = 1;
  render->range_flags = 0;
  return render;
}

namespace {

int64_t RecordPointCount(const SurfaceRenderStruct& r) { return r.points ? r.points->PointCount() : 0; }

// The record's per-point arrays, each only when it has one element per
// grid point.
RGBA* RecordColours(const SurfaceRenderStruct& r) {
  ColorMatrix* m = r.colors;
  if (!m || m->rows <= 0 || m->columns <= 0 || int64_t(m->rows) * m->columns != RecordPointCount(r)) return nullptr;
  return m->Colors();
}

XY* RecordTexCoords(const SurfaceRenderStruct& r) {
  return r.tex_coords && r.tex_coords->PointCount() == RecordPointCount(r) ? r.tex_coords->Points() : nullptr;
}

XYZ* RecordNormals(const SurfaceRenderStruct& r) {
  return r.normals && r.normals->PointCount() == RecordPointCount(r) ? r.normals->Points() : nullptr;
}

// Whether the coordinates of a unit with this mode will be written while
// drawing, so that the builder needs a copy. A bump-shifted unit gets one
// too: with two units the shift moves the second unit's coordinates, which
// must not be the first unit's array.
bool TexCoordsWritten(const Material* m, uint16_t mode) {
  return (mode == kTexSpecular && m && m->spec_modifier) || (mode == kTexGiven && m && m->tex_modifier) ||
         mode == kTexBumpShift || IsGeneratedTexMode(mode);
}

template <typename T>
T* CopyGridArray(const T* source, int64_t count) {
  auto* copy = static_cast<T*>(MemAlloc(size_t(count) * sizeof(T)));
  if (copy && source) std::memcpy(copy, source, size_t(count) * sizeof(T));
  return copy;
}

// The state of one DrawSurface call.
struct SurfaceDrawCall {
  SurfaceRenderStruct& render;
  DrawDeviceInterface& device;
  RenderListBuilder& builder;
  int32_t rows;
  int32_t columns;
  bool wire;
  // Grid points the modifiers have bent in this call: pieces of a split
  // window that overlap do not bend a point twice.
  std::vector<uint8_t> modified;
};

// One unit's coordinates for the builder: generated modes get a new array,
// coordinates that will be written a copy, others the record's own.
XY* UnitTexCoords(const SurfaceRenderStruct& r, uint16_t mode, bool written, int64_t count, uint32_t ownBit,
                  uint32_t& ownership) {
  XY* given = RecordTexCoords(r);
  if (IsGeneratedTexMode(mode) || (written && given)) {
    XY* copy = CopyGridArray<XY>(IsGeneratedTexMode(mode) ? nullptr : given, count);
    if (copy && IsGeneratedTexMode(mode)) std::memset(copy, 0, size_t(count) * sizeof(XY));
    if (copy) ownership |= ownBit;
    return copy;
  }
  return given;
}

// Places the grid's arrays in the builder, copying those that modifiers or
// the material will write; sets the vertex mode and vertex_work. False when
// memory for a copy ran out.
bool FillSurfaceVertexArrays(SurfaceDrawCall& call) {
  SurfaceRenderStruct& r = call.render;
  RenderListBuilder& b = call.builder;
  const Material* m = r.material;
  const int64_t count = int64_t(call.rows) * call.columns;
  const bool copyPoints = PassSpaceModifiers(r) || (m && m->vex_modifier);
  const bool copyColours = PassColourModifiers(r) || (m && m->clr_modifier);
  const bool writeUnit0 = TexCoordsWritten(m, r.tex_mode[0]);
  const bool writeUnit1 = TexCoordsWritten(m, r.tex_mode[1]);

  b.ownership = 0;
  b.gridSize[0] = call.columns;
  b.gridSize[1] = call.rows;
  b.externalVertices = r.points->Points();
  if (copyPoints) {
    b.externalVertices = CopyGridArray(r.points->Points(), count);
    if (!b.externalVertices) return false;
    b.ownership |= kOwnVertices;
  }
  RGBA* colours = RecordColours(r);
  b.externalColors = colours;
  if (copyColours) {
    b.externalColors = CopyGridArray(colours, count);
    if (!b.externalColors) return false;
    if (!colours) std::memset(b.externalColors, 255, size_t(count) * sizeof(RGBA));
    b.ownership |= kOwnColors;
  }
  b.externalTexCoords = nullptr;
  b.secondTexCoords = nullptr;
  if (call.wire) {
    r.texture_units = 0;
    b.texCoordSets = 0;
    b.texCoordMode = 0;
  } else {
    b.texCoordSets = uint16_t(std::min<uint32_t>(r.texture_units, 2));
    b.texCoordMode = r.tex_mode[0];
    b.externalTexCoords = UnitTexCoords(r, r.tex_mode[0], writeUnit0, count, kOwnTexCoords, b.ownership);
    if (r.texture_units == 2)
      b.secondTexCoords = UnitTexCoords(r, r.tex_mode[1], writeUnit1, count, kOwnSecondTexCoords, b.ownership);
  }

  const uint32_t perFace = kFaceSharpEdge | kFaceColorPerFace | kFaceColorPerRow | kFaceColorPerCol;
  b.externalNormals = nullptr;
  b.mode = kRenderListMakeBuffers;
  if (!CreaseNormals(r) && !call.wire && r.texture_units <= 1 && r.tex_mode[0] != kTexGivenModified) {
    b.externalNormals = RecordNormals(r);
    if (!(r.face_style & perFace) && r.u_tiles <= 1 && r.v_tiles <= 1) b.mode |= kRenderListIndexed;
  }
  r.vertex_work = (m && (m->vex_modifier || m->clr_modifier || m->spec_modifier || m->tex_modifier || m->bump_map)) ||
                  writeUnit0 || writeUnit1;
  return true;
}

// Rows and columns [first, last] that the modifier pass covers: the drawn
// window, with a negative start from 0 and an end outside the grid at the
// last row or column.
struct ModifierWindow {
  int32_t firstRow, lastRow, firstColumn, lastColumn;
};

ModifierWindow ModifiedWindow(const SurfaceDrawCall& call) {
  const SurfaceRenderStruct& r = call.render;
  auto last = [](int32_t end, int32_t count) { return end >= 0 && end < count ? end : count - 1; };
  return ModifierWindow{std::max(r.start_i, 0), last(r.end_i, call.rows), std::max(r.start_j, 0),
                        last(r.end_j, call.columns)};
}

// The modifiers of the pass and the per-vertex material work on the
// builder's arrays, over the window; each grid point once per draw.
void ApplySurfaceModifiers(SurfaceDrawCall& call) {
  SurfaceRenderStruct& r = call.render;
  RenderListBuilder& b = call.builder;
  const std::vector<ModifierBase*>* space = PassSpaceModifiers(r);
  const std::vector<ModifierBase*>* colour = b.externalColors ? PassColourModifiers(r) : nullptr;
  if (!space && !colour && !r.vertex_work) return;
  if (call.modified.empty()) call.modified.assign(size_t(call.rows) * size_t(call.columns), 0);
  const ModifierWindow w = ModifiedWindow(call);
  std::vector<int32_t> todo;
  for (int32_t i = w.firstRow; i <= w.lastRow; ++i) {
    for (int32_t j = w.firstColumn; j <= w.lastColumn; ++j) {
      const int32_t n = i * call.columns + j;
      if (call.modified[size_t(n)]) continue;
      call.modified[size_t(n)] = 1;
      todo.push_back(n);
    }
  }
  if (space) {
    for (ModifierBase* base : *space)
      if (auto* modifier = dynamic_cast<Modifier*>(base))
        for (int32_t n : todo) modifier->Modify(b.externalVertices[n]);
  }
  if (colour) {
    for (ModifierBase* base : *colour) {
      auto* modifier = dynamic_cast<Modifier*>(base);
      for (int32_t n : todo) {
        if (!modifier) break;
        // The point only tells the modifier where the colour lies.
        XYZ point = b.externalVertices[n];
        modifier->Modify(point, b.externalColors[n]);
      }
    }
  }
  if (!r.vertex_work) return;
  for (int32_t n : todo) {
    SurfaceVertex v;
    v.point = &b.externalVertices[n];
    v.colour = b.externalColors ? &b.externalColors[n] : nullptr;
    v.normal = b.externalNormals ? &b.externalNormals[n] : nullptr;
    v.texCoord0 = b.externalTexCoords ? &b.externalTexCoords[n] : nullptr;
    v.texCoord1 = b.secondTexCoords ? &b.secondTexCoords[n] : nullptr;
    v.row = n / call.columns;
    v.column = n % call.columns;
    v.rows = call.rows;
    v.columns = call.columns;
    ComputeVertexMaterial(r, v);
  }
}

// Writes the window's bent points, colours and coordinates into a cached
// list's vertex buffer, each grid point at its own number in the buffer
// (the list shares one buffer of the whole grid and draws it by index).
void RefreshSurfaceRenderList(SurfaceDrawCall& call, V3dVertexBuffer* buffer) {
  SurfaceRenderStruct& r = call.render;
  RenderListBuilder& b = call.builder;
  const int work = (r.vertex_work ? 1 : 0) + (PassSpaceModifiers(r) ? int(PassSpaceModifiers(r)->size()) : 0) +
                   (PassColourModifiers(r) ? int(PassColourModifiers(r)->size()) : 0);
  if (work < 1) return;
  ApplySurfaceModifiers(call);
  V3dVertexLayout layout;
  auto* data = static_cast<uint8_t*>(GetVertexBufferLayout(buffer, &layout));
  if (!data || layout.stride <= 0) return;
  const int64_t capacity = std::min<int64_t>(buffer->count, layout.size / layout.stride);
  const bool byteColours = IsByteColorFormat(buffer->format);
  const ModifierWindow w = ModifiedWindow(call);
  for (int32_t i = w.firstRow; i <= w.lastRow; ++i) {
    for (int32_t j = w.firstColumn; j <= w.lastColumn; ++j) {
      const int32_t n = i * call.columns + j;
      if (n >= capacity) continue;
      uint8_t* out = data + size_t(n) * size_t(layout.stride);
      std::memcpy(out + layout.position, &b.externalVertices[n], sizeof(XYZ));
      if (layout.color >= 0 && b.externalColors) WriteBufferColour(out, layout, byteColours, b.externalColors[n]);
      if (layout.texCoord >= 0 && b.externalTexCoords)
        std::memcpy(out + layout.texCoord, &b.externalTexCoords[n], sizeof(XY));
    }
  }
  EnableVertexBufferClientState(buffer);
}

void DrawSurfacePiece(SurfaceDrawCall& call) {
  SurfaceRenderStruct& r = call.render;
  if (call.wire) {
    ApplySurfaceModifiers(call);
    if (r.draw_mode == kSurfaceWire) DrawSurfaceWire(&r);
    if (r.draw_mode == kSurfaceFrontWirePerspective) DrawSurfaceFrontWirePerspective(&r);
    if (r.draw_mode == kSurfaceFrontWireOrtho) DrawSurfaceFrontWireOrtho(&r);
    return;
  }
  if (r.use_cached_list && r.object) {
    VDrawList& list = *r.object->renderList;
    if (PassHasModifiers(r) || (list.flags & kRenderListRecompute))
      list.vertexBuffers.ForEach([&](V3dVertexBuffer* buffer) { RefreshSurfaceRenderList(call, buffer); });
    list.Render(r.face_style);
    return;
  }
  const bool recording = r.record_list && r.object;
  if (recording)
    call.device.EnableRenderList();
  else
    call.device.DisableRenderList();
  ApplySurfaceModifiers(call);
  if (r.draw_mode == kSurfaceTiled)
    DrawTiledSurfaceGrid(&r);
  else
    DrawSurfaceGrid(&r);
  if (!recording) return;
  if (std::unique_ptr<VDrawList> list = call.device.GetRenderList()) {
    if (r.vertex_work) list->flags |= kRenderListRecompute;
    r.object->renderList = std::move(list);
  }
  call.device.DisableRenderList();
}

// ---- Repetition --------------------------------------------------------------

// Rows (or columns) [first, last] of a piece and its translation along the
// axis.
struct PieceSpan {
  int32_t first;
  int32_t last;
  float shift;
};

// The window along a closed axis of `count` points. A wrapped window
// (end before start) draws from its start to the last point, then from the
// first point to its end; a piece that would end before the first point is
// left out.
std::vector<PieceSpan> ClosedSpans(int32_t start, int32_t end, int32_t count) {
  const int32_t last = count - 1;
  if (end < 0) end = last;
  std::vector<PieceSpan> spans;
  if (start < 0) {
    spans = {{last + start, last, 0}, {0, end, 0}};
  } else if (end >= count) {
    spans = {{start, last, 0}};
    if (end - count - 1 >= 0) spans.push_back({0, end - count - 1, 0});
  } else if (end < start) {
    spans = {{start, last, 0}, {0, end, 0}};
  } else {
    spans = {{start, end, 0}};
  }
  return spans;
}

// The window along an endless axis whose copies lie `extent` apart: the
// translated piece first. `backward` chooses, for a wrapped window, to
// move its start part back by the extent instead of moving its end part
// forward.
std::vector<PieceSpan> EndlessSpans(int32_t start, int32_t end, int32_t count, float extent, bool backward) {
  const int32_t last = count - 1;
  if (end < 0) end = last;
  if (start < 0) return {{last + start, last, -extent}, {0, end, 0}};
  if (end < start) {
    if (backward) return {{start, last, -extent}, {0, end, 0}};
    return {{0, end, extent}, {start, last, 0}};
  }
  return {{start, end, 0}};
}

void DrawPieces(SurfaceDrawCall& call, const std::vector<PieceSpan>& rows, const std::vector<PieceSpan>& columns) {
  SurfaceRenderStruct& r = call.render;
  for (const PieceSpan& row : rows) {
    for (const PieceSpan& column : columns) {
      r.start_i = row.first;
      r.end_i = row.last;
      r.start_j = column.first;
      r.end_j = column.last;
      r.repeat_shift.x = column.shift;
      r.repeat_shift.z = row.shift;
      const bool moved = column.shift != 0 || row.shift != 0;
      if (moved) {
        glPushMatrix();
        glTranslatef(column.shift, 0, row.shift);
      }
      DrawSurfacePiece(call);
      if (moved) glPopMatrix();
    }
  }
}

void DrawRepeatedSurface(SurfaceDrawCall& call) {
  SurfaceRenderStruct& r = call.render;
  const XYZ* p = r.points->Points();
  const int32_t rows = call.rows, columns = call.columns;
  const std::vector<PieceSpan> windowRows{{r.start_i, r.end_i, 0}};
  const std::vector<PieceSpan> windowColumns{{r.start_j, r.end_j, 0}};
  if (r.range_flags & kRangeEndlessPlane) {
    const float dx = p[columns - 1].x - p[0].x;
    const float dz = p[(rows - 1) * columns].z - p[0].z;
    const bool viewerBeyond = r.world && r.world->centre.z > 0;
    DrawPieces(call, EndlessSpans(r.start_i, r.end_i, rows, dz, viewerBeyond),
               EndlessSpans(r.start_j, r.end_j, columns, dx, false));
  } else if (r.range_flags & kRangeClosedRows) {
    DrawPieces(call, ClosedSpans(r.start_i, r.end_i, rows), windowColumns);
  } else if (r.range_flags & kRangeClosedColumns) {
    DrawPieces(call, windowRows, ClosedSpans(r.start_j, r.end_j, columns));
  } else {
    DrawSurfacePiece(call);
  }
}

// What the side table asks for.
enum class SideAction : uint8_t { kNoCulling, kCullBack, kCullFront, kSkip };

// Per draw-side pass 0, 1 and 2, for a style with both or neither of
// FrontFaceOnly and BackFaceOnly, with FrontFaceOnly only and with
// BackFaceOnly only: the plain and the inverse action.
constexpr SideAction kSideTable[3][3][2] = {
    {{SideAction::kNoCulling, SideAction::kNoCulling},
     {SideAction::kCullBack, SideAction::kCullFront},
     {SideAction::kCullFront, SideAction::kCullBack}},
    {{SideAction::kCullBack, SideAction::kCullFront},
     {SideAction::kCullBack, SideAction::kSkip},
     {SideAction::kSkip, SideAction::kCullFront}},
    {{SideAction::kCullFront, SideAction::kCullBack},
     {SideAction::kSkip, SideAction::kCullBack},
     {SideAction::kCullFront, SideAction::kSkip}},
};

unsigned char ApplyDrawSide(Model3D* world, unsigned long faceStyle, int inverse) {
  const int pass = world ? world->drawSide : 0;
  if (pass < 0 || pass > 2) return 1;
  const bool front = faceStyle & kFaceFrontFaceOnly, back = faceStyle & kFaceBackFaceOnly;
  const int kind = front == back ? 0 : front ? 1 : 2;
  switch (kSideTable[pass][kind][inverse]) {
    case SideAction::kNoCulling:
      glDisable(GL_CULL_FACE);
      return 1;
    case SideAction::kCullBack:
      glEnable(GL_CULL_FACE);
      glCullFace(GL_BACK);
      return 1;
    case SideAction::kCullFront:
      CullFrontFaces();
      return 1;
    case SideAction::kSkip:
      return 0;
  }
  return 1;
}

}  // namespace

const XYZ* CreaseNormals(const SurfaceRenderStruct& render) {
  const XYZMatrix* grid = render.points;
  if (!render.crease_normals || !grid || grid->rows < 2 || grid->columns < 2) return nullptr;
  const int64_t needed = 4 * int64_t(grid->rows - 1) * (grid->columns - 1);
  return ElementCount(render.crease_normals) >= needed ? render.crease_normals->Elements() : nullptr;
}

void DrawSurface(SurfaceRenderStruct* render) {
  if (!render || !render->points) return;
  SurfaceRenderStruct& r = *render;
  const int64_t count = r.points->PointCount();
  if (count <= 0 || count > std::numeric_limits<int32_t>::max()) return;
  const bool wire = IsWireDrawMode(r.draw_mode);
  r.use_cached_list = 1;
  r.record_list = 0;
  if (!r.object || wire || r.range_flags != 0 || r.object->renderListBlocks != 0 || r.texture_units > 1)
    r.use_cached_list = 0;
  if (r.use_cached_list && !r.object->renderList) {
    r.use_cached_list = 0;
    r.record_list = 1;
  }
  DrawDeviceInterface* device = V3dCurrentDevice();
  if (!device || !device->GLContext()) return;

  SurfaceDrawCall call{r, *device, device->renderListBuilder, r.points->rows, r.points->columns, wire, {}};
  const BuilderSettings saved = SaveBuilder(call.builder);
  if (FillSurfaceVertexArrays(call)) {
    call.builder.plainMemory = 2;
    const bool indexed = call.builder.mode & kRenderListIndexed;
    if (!indexed && (r.vertex_work || PassHasModifiers(r))) r.record_list = 0;
    // Bent vertices go back into a cached list by grid number, which only a
    // list drawn by index from one grid buffer has; another list gives way
    // to the grid while modifiers act.
    if (r.use_cached_list && (r.vertex_work || PassHasModifiers(r)) && r.object->renderList->indexBuffers.Empty())
      r.use_cached_list = 0;
    if (r.range_flags == 0 || r.range_flags == kRangePartialWindow)
      DrawSurfacePiece(call);
    else
      DrawRepeatedSurface(call);
  }
  ClearRenderListBuilder(*device);
  RestoreBuilder(call.builder, saved);
}

unsigned char SetDrawSide(Model3D* world, unsigned long faceStyle) { return ApplyDrawSide(world, faceStyle, 0); }

unsigned char SetInverseDrawSide(Model3D* world, unsigned long faceStyle) {
  return ApplyDrawSide(world, faceStyle, 1);
}

void CullFrontFaces() {
  glEnable(GL_CULL_FACE);
  glCullFace(GL_FRONT);
}

uint32_t GetDeviceCapabilities() {
  const DrawDeviceInterface* device = V3dCurrentDevice();
  return device ? device->capabilityBits : 0;
}
