// The surface drawing record and the one road from a point grid to OpenGL.
//
// A node that shows a grid (a shape's surface, a decal, a plant branch)
// describes one draw in a SurfaceRenderStruct on its stack and hands it to
// the surface, which fills in the grid and calls DrawSurface. DrawSurface
// places the grid's arrays in the device's render-list builder, lets the
// modifiers of the pass bend points and colours, replays or records the
// node's cached render list, splits a window that runs over the grid's edge
// into pieces and hands each piece to the grid drawers.
//
// Main thread, inside a World3D drawing pass with its context current.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/geo_types.h"
#include "engine/geometry/geo_stream.h"

class Material;
class Model3D;
class ModifierBase;
class ModifierStack3D;
class Object3D;
class Surface;
struct ColorMatrix;
struct RenderListBuilder;
struct V3dVertexLayout;

// The set "FaceStyle": how a geometry is drawn.
enum FaceStyleBit : uint32_t {
  kFaceDrawWire = 1u << 0,
  kFaceClockwise = 1u << 1,
  kFaceColorFrontOnly = 1u << 2,
  kFaceColorBackOnly = 1u << 3,
  kFaceColorPerFace = 1u << 4,
  kFaceColorPerRow = 1u << 5,
  kFaceColorPerCol = 1u << 6,
  kFaceColorTile = 1u << 7,
  kFaceColorAsIs = 1u << 8,
  kFaceSharpEdge = 1u << 9,
  kFaceNoTop = 1u << 10,
  kFaceNoBottom = 1u << 11,
  kFaceFrontFaceOnly = 1u << 12,
  kFaceBackFaceOnly = 1u << 13,
  kFaceNormalization = 1u << 14,
  kFaceDrawFrontWire = 1u << 15,
  kFaceUseDrawList = 1u << 16,
  kFaceWrapper2D = 1u << 17,
  kFaceDragonMove = 1u << 18,
  kFaceReverseTrack = 1u << 19,
};

// `draw_mode`.
enum SurfaceDrawMode : uint16_t {
  kSurfaceFilled = 0,
  kSurfaceTiled = 1,  // filled, the texture repeated u_tiles x v_tiles times
  kSurfaceWire = 2,
  kSurfaceFrontWirePerspective = 3,
  kSurfaceFrontWireOrtho = 4,
};

// `range_flags`.
enum SurfaceRangeFlag : uint32_t {
  kRangeClosedRows = 0x1,        // the window may wrap along i
  kRangeClosedColumns = 0x2,     // the window may wrap along j
  kRangeEndlessPlane = 0x4,      // the grid tiles the x-z plane endlessly
  kRangePartialWindow = 0x80000  // a window that must not be cached
};

// `tex_mode` of a texture unit: how its coordinates are made.
enum SurfaceTexMode : uint16_t {
  kTexGiven = 0,
  kTexGivenModified = 1,  // through the material's tex_modifier
  kTexBumpShift = 2,
  kTexReflection = 3,
  kTexRefraction = 4,
  kTexPlaneReflection = 5,
  kTexPlaneRefraction = 6,
  kTexSpecular = 8,
};

// The flag of a cached render list whose vertices are recomputed before
// every replay (VDrawList::flags).
constexpr uint32_t kRenderListRecompute = 0x4;

// The head that the face and indexed-geometry drawing records share.
struct SurfaceRenderBase {
  uint32_t face_style = 0;  // FaceStyleBit
  uint16_t draw_mode = kSurfaceFilled;
  float alpha = 1.0f;  // opacity of texture passes and front-wire colours
  // Texture shift of the bump pass when there is no material.
  float bump_offset = 0.004f;
  Model3D* world = nullptr;
  // Vertex position to reflection and refraction coordinates.
  Matrix4* reflect_matrix = nullptr;
  Matrix4* geometry_matrix = nullptr;  // null: identity
  Material* material = nullptr;
  uint32_t texture_units = 1;
  uint16_t tex_mode[2] = {kTexGiven, kTexGiven};
  ModifierStack3D* modifier_stack = nullptr;  // its space modifiers bend points
  const std::vector<ModifierBase*>* color_modifiers = nullptr;
  XYZ light_position{0, 0, 0};  // of the bump pass
  uint8_t plane_mapping = 0;    // 1: the texture is mapped along plane_normal
  // Computed by the drawing: every vertex needs the per-vertex material
  // pass; the cached list is replayed; this draw records a new list.
  uint8_t vertex_work = 0;
  uint8_t use_cached_list = 0;
  uint8_t record_list = 0;
  XYZ plane_normal{0, 0, 0};
  double crease_angle = 3.1415926;
};

struct SurfaceRenderStruct : SurfaceRenderBase {
  uint32_t normal_color = 0;  // DrawNormals' line colour: red, green, blue bytes
  // The grid: rows x columns points, row by row.
  XYZMatrix* points = nullptr;
  Matrix4* scale_matrix = nullptr;  // the surface's own use
  // One colour, texture coordinate or normal per point; a matrix of another
  // size than the grid is not drawn. With SharpEdge the normals are per
  // face, stored at the face's first corner.
  ColorMatrix* colors = nullptr;
  XYMatrix* tex_coords = nullptr;
  XYZMatrix* normals = nullptr;
  // Four normals per grid face, faces numbered i x (columns - 1) + j.
  XYZStream* crease_normals = nullptr;
  Object3D* object = nullptr;  // owner of the cached render list
  XYZ repeat_shift{0, 0, 0};   // translation of the piece being drawn
  Surface* surface = nullptr;
  // The window, inclusive; -1 as an end means the last row or column.
  // Starts may be negative and ends beyond the grid where the range flags
  // let the window wrap.
  int32_t start_i = 0;
  int32_t start_j = 0;
  int32_t end_i = -1;
  int32_t end_j = -1;
  int32_t u_tiles = 1;
  int32_t v_tiles = 1;
  uint32_t range_flags = 0;  // SurfaceRangeFlag; any value bypasses the cached list
};

// The head's defaults; answers the record.
SurfaceRenderBase* InitSurfaceRenderBase(SurfaceRenderBase* render);

// What the modifiers of the pass ask of a record, the grid's or the face
// set's: the space modifiers bending points, the colour modifiers, either.
// Null for an empty list.
const std::vector<ModifierBase*>* PassSpaceModifiers(const SurfaceRenderBase& render);
const std::vector<ModifierBase*>* PassColourModifiers(const SurfaceRenderBase& render);
bool PassHasModifiers(const SurfaceRenderBase& render);
// Whether a draw_mode draws lines: the wire and the two front-wire modes.
bool IsWireDrawMode(uint16_t drawMode);
// Whether a tex_mode makes its coordinates from the vertex (reflection,
// refraction and the two plane mappings).
bool IsGeneratedTexMode(uint16_t texMode);

// The builder settings a draw changes, saved and given back.
struct BuilderSettings {
  uint16_t texCoordMode, texCoordSets, plainMemory;
  uint32_t mode;
};
BuilderSettings SaveBuilder(const RenderListBuilder& builder);
void RestoreBuilder(RenderListBuilder& builder, const BuilderSettings& settings);

// Writes a colour into vertex `out` of a cached list's buffer: four bytes
// in a byte-colour format, else four floats of 0 ... 1.
void WriteBufferColour(uint8_t* out, const V3dVertexLayout& layout, bool byteColours, const RGBA& colour);
// The head's and the tail's defaults; answers the record.
SurfaceRenderStruct* InitSurfaceRenderStruct(SurfaceRenderStruct* render);

// Draws the grid as the record says. Callers fill at least points,
// face_style, world, object and the window; the window and repeat_shift are
// left as the last piece set them.
void DrawSurface(SurfaceRenderStruct* render);

// The record's crease normals when they hold four for every face of its
// grid; else null.
const XYZ* CreaseNormals(const SurfaceRenderStruct& render);

// Face culling for the world's current draw-side pass: 1 to draw, 0 to
// skip the geometry in this pass. The inverse form is for mirrored drawing.
unsigned char SetDrawSide(Model3D* world, unsigned long faceStyle);
unsigned char SetInverseDrawSide(Model3D* world, unsigned long faceStyle);
// Culls front faces (the back-material pass of a shape).
void CullFrontFaces();
// The capability bits of the current OpenGL device; 0 without one.
uint32_t GetDeviceCapabilities();
