// The surface drawing: the record's defaults, what reaches OpenGL for each
// draw mode, the node's render list (recorded once, replayed, bent in place
// by modifiers, bypassed where it cannot serve), windows split over the
// grid's edges, endless repetition and face culling.
#include "engine/3d/geometry/surface_render.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "engine/3d/scene/material.h"
#include "engine/platform/draw/modifier_stack_3d.h"
#include "engine/vector/modifiers/modifier.h"
#include "tests/3d/geometry/surface_draw_support.h"

namespace {

using namespace surface_draw_test;

// A space modifier that lifts every point by `lift` in z and notes, for each
// point it sees, its grid cell and the translation of the GL model view.
class ProbeModifier : public Modifier {
 public:
  using Modifier::Modifier;
  using Modifier::Modify;
  void Modify(XYZ& p) override {
    GLfloat m[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    seen.push_back(Seen{CellOf(p), m[12], m[14]});
    p.z += lift;
  }
  struct Seen {
    Cell cell;
    float x, z;
  };
  std::vector<Seen> seen;
  float lift = 0;
};

// A colour modifier that halves the red of every colour it sees.
class HalfRedModifier : public Modifier {
 public:
  using Modifier::Modifier;
  using Modifier::Modify;
  void Modify(XYZ& /*point*/, RGBA& colour) override { colour.red = uint8_t(colour.red / 2); }
};

class SurfaceDraw : public SurfaceDrawFixture {
 protected:
  ProbeModifier* NewProbe() {
    return new ProbeModifier(KernelType(kKernelObject)->ClassID(), "probe", root_);
  }
};

TEST_F(SurfaceDraw, RecordsStartWithTheirDefaults) {
  SurfaceRenderStruct r;
  r.draw_mode = 3;
  r.texture_units = 2;
  r.crease_angle = 0;
  r.end_i = 4;
  r.u_tiles = 7;
  r.range_flags = 1;
  r.repeat_shift = XYZ{1, 2, 3};
  ASSERT_EQ(InitSurfaceRenderStruct(&r), &r);
  EXPECT_EQ(r.draw_mode, 0);
  EXPECT_EQ(r.texture_units, 1u);
  EXPECT_FLOAT_EQ(r.bump_offset, 0.004f);
  EXPECT_DOUBLE_EQ(r.crease_angle, 3.1415926);
  EXPECT_EQ(r.end_i, -1);
  EXPECT_EQ(r.u_tiles, 1);
  EXPECT_EQ(r.range_flags, 0u);
  EXPECT_EQ(r.repeat_shift, (XYZ{0, 0, 0}));
}

TEST_F(SurfaceDraw, NoPointsDrawsNothingAndLeavesOpenGLAsItWas) {
  glEnable(GL_LIGHTING);
  glEnable(GL_CULL_FACE);
  glColor4ub(1, 2, 3, 4);
  device.EnableRenderList();
  SurfaceRenderStruct r = Record(nullptr, node_);
  r.face_style = kFaceNormalization | kFaceFrontFaceOnly;
  DrawSurface(&r);
  DrawSurface(nullptr);
  GLfloat colour[4];
  glGetFloatv(GL_CURRENT_COLOR, colour);
  EXPECT_FLOAT_EQ(colour[3], 4 / 255.0f);
  EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
  EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
  EXPECT_FALSE(glIsEnabled(GL_NORMALIZE));
  EXPECT_FALSE(glIsEnabled(GL_COLOR_MATERIAL));
  EXPECT_TRUE(device.RecordsRenderList());
  EXPECT_TRUE(Recorded().empty());
  EXPECT_EQ(node_->renderList, nullptr);
}

// A smooth grid: one strip of indices per face row over one buffer of the
// whole grid, recorded by the first draw and replayed by the next.
TEST_F(SurfaceDraw, ASmoothGridIsRecordedOnceAsIndexedStripsAndReplayed) {
  auto grid = Grid(3, 4);
  SurfaceRenderStruct r = Record(grid.get(), node_);
  DrawSurface(&r);
  EXPECT_EQ(r.record_list, 1);
  EXPECT_EQ(r.use_cached_list, 0);
  ASSERT_NE(node_->renderList, nullptr);
  VDrawList* list = node_->renderList.get();
  EXPECT_EQ(list->vertexBuffers.Size(), 1u);
  EXPECT_EQ(list->vertexBuffers.First()->count, 12);
  EXPECT_EQ(list->vertexBuffers.First()->memoryKind, 2);
  const std::vector<Batch> batches = Batches(*list);
  ASSERT_EQ(batches.size(), 2u);
  EXPECT_EQ(batches[0].primitive, GL_TRIANGLE_STRIP);
  EXPECT_EQ(batches[0].indices, (std::vector<int32_t>{4, 0, 5, 1, 6, 2, 7, 3}));
  EXPECT_EQ(batches[1].indices, (std::vector<int32_t>{8, 4, 9, 5, 10, 6, 11, 7}));
  // The builder is empty again and records as it did before.
  const RenderListBuilder& b = device.renderListBuilder;
  EXPECT_EQ(b.externalVertices, nullptr);
  EXPECT_EQ(b.mode, uint32_t(kRenderListMakeBuffers));
  EXPECT_EQ(b.plainMemory, 0);
  EXPECT_FALSE(device.RecordsRenderList());

  r = Record(grid.get(), node_);
  DrawSurface(&r);
  EXPECT_EQ(r.use_cached_list, 1);
  EXPECT_EQ(r.record_list, 0);
  EXPECT_EQ(node_->renderList.get(), list);
  EXPECT_EQ(Batches(*list).size(), 2u);
}

TEST_F(SurfaceDraw, FilledWindowsDrawTheFacesBetweenTheirRowsAndColumns) {
  struct Case {
    int si, ei, sj, ej;
    std::vector<std::vector<int32_t>> strips;
  } cases[] = {
      {1, 2, 1, 2, {{9, 5, 10, 6}}},
      {-3, 9, -1, 1, {{4, 0, 5, 1}, {8, 4, 9, 5}, {12, 8, 13, 9}}},
      {2, 2, 0, -1, {}},  // a window of one row has no faces
      {0, -1, 3, -1, {}},
  };
  auto grid = Grid(4, 4);
  for (const Case& c : cases) {
    node_->renderList.reset();
    SurfaceRenderStruct r = Record(grid.get(), node_);
    r.start_i = c.si, r.end_i = c.ei, r.start_j = c.sj, r.end_j = c.ej;
    DrawSurface(&r);
    std::vector<std::vector<int32_t>> strips;
    if (node_->renderList)
      for (const Batch& b : Batches(*node_->renderList)) strips.push_back(b.indices);
    EXPECT_EQ(strips, c.strips) << c.si << " " << c.ei << " " << c.sj << " " << c.ej;
  }
}

// Per-face styles draw quads, corners (i, j), (i, j+1), (i+1, j+1), (i+1, j),
// coloured as the style says; the quads are recorded one by one.
TEST_F(SurfaceDraw, FaceStylesColourTheCornersOfTheirQuads) {
  auto grid = Grid(2, 3);
  Block<ColorMatrix> colours(NewColorMatrix(2, 3));
  for (int n = 0; n < 6; ++n) colours->Colors()[n] = RGBA{uint8_t(10 * n), 0, 0, 255};
  auto c = [](int i, int j) { return RGBA{uint8_t(10 * (3 * i + j)), 0, 0, 255}; };
  struct Case {
    uint32_t style;
    std::array<RGBA, 4> first;  // the first face's corners
  } cases[] = {
      {kFaceColorPerFace, {c(0, 0), c(0, 0), c(0, 0), c(0, 0)}},
      {kFaceColorPerRow, {c(0, 0), c(0, 1), c(0, 1), c(0, 0)}},
      {kFaceColorPerCol, {c(0, 0), c(0, 0), c(1, 0), c(1, 0)}},
      {kFaceSharpEdge, {c(0, 0), c(0, 1), c(1, 1), c(1, 0)}},
  };
  for (const Case& k : cases) {
    node_->renderList.reset();
    SurfaceRenderStruct r = Record(grid.get(), node_);
    r.colors = colours.get();
    r.face_style = k.style;
    DrawSurface(&r);
    ASSERT_NE(node_->renderList, nullptr) << k.style;
    const std::vector<Batch> batches = Batches(*node_->renderList);
    ASSERT_EQ(batches.size(), 1u);
    const Batch& quads = batches[0];
    EXPECT_EQ(quads.primitive, GL_QUADS);
    EXPECT_EQ(CellsOf(quads), (std::vector<Cell>{{0, 0}, {0, 1}, {1, 1}, {1, 0}, {0, 1}, {0, 2}, {1, 2}, {1, 1}}));
    ASSERT_EQ(quads.colours.size(), 8u);
    EXPECT_EQ((std::array<RGBA, 4>{quads.colours[0], quads.colours[1], quads.colours[2], quads.colours[3]}), k.first)
        << k.style;
  }
  EXPECT_FALSE(glIsEnabled(GL_COLOR_MATERIAL));
}

TEST_F(SurfaceDraw, SharpEdgesAndCreaseNormalsGiveEachCornerItsFaceNormal) {
  auto grid = Grid(2, 3);
  Block<XYZMatrix> faceNormals(NewXYZMatrix(2, 3, 0, 0));
  for (int n = 0; n < 6; ++n) faceNormals->Points()[n] = XYZ{0, 0, float(n + 1)};
  Block<XYZStream> crease(NewXYZStream(8));
  for (int k = 0; k < 8; ++k) (*crease)[k] = XYZ{float(k), 0, 1};

  SurfaceRenderStruct r = Record(grid.get(), node_);
  r.normals = faceNormals.get();
  r.face_style = kFaceSharpEdge;
  DrawSurface(&r);
  ASSERT_NE(node_->renderList, nullptr);
  Batch quads = Batches(*node_->renderList)[0];
  ASSERT_EQ(quads.normals.size(), 8u);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(quads.normals[k], (XYZ{0, 0, 1}));  // the face's first corner
  for (int k = 4; k < 8; ++k) EXPECT_EQ(quads.normals[k], (XYZ{0, 0, 2}));

  node_->renderList.reset();
  r = Record(grid.get(), node_);
  r.normals = faceNormals.get();
  r.crease_normals = crease.get();
  DrawSurface(&r);
  ASSERT_NE(node_->renderList, nullptr);
  quads = Batches(*node_->renderList)[0];
  EXPECT_EQ(quads.primitive, GL_QUADS);
  ASSERT_EQ(quads.normals.size(), 8u);
  for (int k = 0; k < 8; ++k) EXPECT_EQ(quads.normals[k], (XYZ{float(k), 0, 1}));

  // Crease normals too few for the grid are not read: smooth strips instead.
  node_->renderList.reset();
  (*crease).count = 7;
  r = Record(grid.get(), node_);
  r.crease_normals = crease.get();
  DrawSurface(&r);
  ASSERT_NE(node_->renderList, nullptr);
  EXPECT_EQ(Batches(*node_->renderList)[0].primitive, GL_TRIANGLE_STRIP);
}

// Wire: a line strip along each row of the window, then along each column,
// with no list and no texture coordinates.
TEST_F(SurfaceDraw, WireDrawsRowStripsThenColumnStripsAndNeverAList) {
  auto grid = Grid(3, 3);
  Block<XYMatrix> coords(NewXYMatrix(3, 3));
  for (uint16_t mode : {kSurfaceWire, kSurfaceFrontWirePerspective, kSurfaceFrontWireOrtho}) {
    device.EnableRenderList();
    SurfaceRenderStruct r = Record(grid.get(), node_);
    r.draw_mode = mode;
    r.tex_coords = coords.get();
    r.start_i = 1;
    r.end_j = 1;
    DrawSurface(&r);
    EXPECT_EQ(r.use_cached_list, 0);
    EXPECT_EQ(r.record_list, 0);
    EXPECT_EQ(r.texture_units, 0u);
    EXPECT_EQ(node_->renderList, nullptr);
    const std::vector<Batch> batches = Recorded();
    if (mode != kSurfaceWire) continue;  // front wire needs the surface's normals
    ASSERT_EQ(batches.size(), 4u);
    EXPECT_EQ(CellsOf(batches[0]), (std::vector<Cell>{{1, 0}, {1, 1}}));
    EXPECT_EQ(CellsOf(batches[1]), (std::vector<Cell>{{2, 0}, {2, 1}}));
    EXPECT_EQ(CellsOf(batches[2]), (std::vector<Cell>{{1, 0}, {2, 0}}));
    EXPECT_EQ(CellsOf(batches[3]), (std::vector<Cell>{{1, 1}, {2, 1}}));
    for (const Batch& b : batches) {
      EXPECT_EQ(b.primitive, GL_LINE_STRIP);
      EXPECT_TRUE(b.texCoords.empty());
    }
  }
}

TEST_F(SurfaceDraw, TheListIsNeitherUsedNorRecordedWhereItCannotServe) {
  auto grid = Grid(3, 3);
  struct Case {
    const char* what;
    uint32_t range, blocks, units;
    bool object;
  } cases[] = {
      {"closed rows", kRangeClosedRows, 0, 1, true},   {"endless", kRangeEndlessPlane, 0, 1, true},
      {"partial", kRangePartialWindow, 0, 1, true},    {"blocked", 0, 0x2, 1, true},
      {"two texture units", 0, 0, 2, true},            {"no node", 0, 0, 1, false},
  };
  for (const Case& c : cases) {
    node_->renderListBlocks = c.blocks;
    SurfaceRenderStruct r = Record(grid.get(), c.object ? node_ : nullptr);
    r.range_flags = c.range;
    r.texture_units = c.units;
    DrawSurface(&r);
    EXPECT_EQ(r.use_cached_list, 0) << c.what;
    EXPECT_EQ(r.record_list, 0) << c.what;
    EXPECT_EQ(node_->renderList, nullptr) << c.what;
  }
  // A list already recorded is not replayed while the node is blocked.
  node_->renderListBlocks = 0;
  SurfaceRenderStruct r = Record(grid.get(), node_);
  DrawSurface(&r);
  ASSERT_NE(node_->renderList, nullptr);
  node_->renderListBlocks = 0x1;
  r = Record(grid.get(), node_);
  DrawSurface(&r);
  EXPECT_EQ(r.use_cached_list, 0);
}

// With a window ending at -1 every point goes through the modifiers, once,
// on a copy: the record's grid keeps its points. A list is not recorded
// while the vertices are emitted one by one and bent.
TEST_F(SurfaceDraw, ModifiersBendACopyOfEveryPointOfTheWindowOnce) {
  auto grid = Grid(4, 3);
  ProbeModifier* probe = NewProbe();
  probe->lift = 1;
  ModifierStack3D stack;
  stack.PushModifier(probe);
  struct Case {
    uint32_t range, style;
    int si;
  } cases[] = {{0, 0, 0}, {kRangeClosedRows, 0, -2}, {0, kFaceSharpEdge, 0}};
  for (const Case& c : cases) {
    probe->seen.clear();
    node_->renderList.reset();
    SurfaceRenderStruct r = Record(grid.get(), node_);
    r.modifier_stack = &stack;
    r.range_flags = c.range;
    r.face_style = c.style;
    r.start_i = c.si;
    DrawSurface(&r);
    std::vector<int> times(12, 0);
    for (const auto& s : probe->seen) ++times[size_t(s.cell.i * 3 + s.cell.j)];
    EXPECT_EQ(times, std::vector<int>(12, 1)) << c.range << " " << c.si;
    EXPECT_EQ(node_->renderList != nullptr, c.range == 0 && c.style == 0) << c.range << " " << c.style;
  }
  EXPECT_EQ(grid->Points()[11], (XYZ{2, 3, 0}));
}

// A list drawn by index over one grid buffer takes the bent points into
// that buffer; a list of single vertices gives way to the grid instead.
TEST_F(SurfaceDraw, ModifiersRewriteAnIndexedListInPlace) {
  auto grid = Grid(3, 3);
  ModifierStack3D stack;
  SurfaceRenderStruct r = Record(grid.get(), node_);
  DrawSurface(&r);
  ASSERT_NE(node_->renderList, nullptr);
  VDrawList* list = node_->renderList.get();
  ProbeModifier* probe = NewProbe();
  probe->lift = 2;
  stack.PushModifier(probe);
  r = Record(grid.get(), node_);
  r.modifier_stack = &stack;
  DrawSurface(&r);
  EXPECT_EQ(r.use_cached_list, 1);
  EXPECT_EQ(node_->renderList.get(), list);
  const V3dVertexBuffer& shared = *list->vertexBuffers.First();
  const V3dVertexLayout layout = VertexFormatLayout(shared.format);
  for (int n = 0; n < 9; ++n) EXPECT_EQ(ReadAt<XYZ>(shared, n, layout.position), (XYZ{float(n % 3), float(n / 3), 2}));

  node_->renderList.reset();
  stack.PopModifier(nullptr, nullptr);
  r = Record(grid.get(), node_);
  r.face_style = kFaceSharpEdge;
  DrawSurface(&r);
  ASSERT_NE(node_->renderList, nullptr);
  stack.PushModifier(probe);
  probe->seen.clear();
  r = Record(grid.get(), node_);
  r.face_style = kFaceSharpEdge;
  r.modifier_stack = &stack;
  DrawSurface(&r);
  EXPECT_EQ(r.use_cached_list, 0);
  EXPECT_EQ(probe->seen.size(), 9u);
  EXPECT_EQ(ReadAt<XYZ>(*node_->renderList->vertexBuffers.First(), 0,
                        VertexFormatLayout(node_->renderList->vertexBuffers.First()->format).position)
                .z,
            0);
}

// Colour modifiers bend copies of the colours (opaque white where the grid
// has none) and rewrite a cached list's colours, as bytes or as floats
// after the buffer's format.
TEST_F(SurfaceDraw, ColourModifiersRecolourCopiesAndCachedLists) {
  auto grid = Grid(2, 2);
  Block<ColorMatrix> colours(NewColorMatrix(2, 2));
  for (int n = 0; n < 4; ++n) colours->Colors()[n] = RGBA{200, 10, 20, 255};
  Block<XYZMatrix> normals(NewXYZMatrix(2, 2, 0, 0));
  for (int n = 0; n < 4; ++n) normals->Points()[n] = XYZ{0, 0, 1};
  std::vector<ModifierBase*> colourModifiers{
      new HalfRedModifier(KernelType(kKernelObject)->ClassID(), "half", root_)};

  device.EnableRenderList();
  SurfaceRenderStruct r = Record(grid.get(), nullptr);
  r.draw_mode = kSurfaceWire;
  r.color_modifiers = &colourModifiers;
  DrawSurface(&r);
  std::vector<Batch> batches = Recorded();
  ASSERT_FALSE(batches.empty());
  EXPECT_EQ(batches[0].colours[0], (RGBA{127, 255, 255, 255}));

  for (XYZMatrix* n : {static_cast<XYZMatrix*>(nullptr), normals.get()}) {
    node_->renderList.reset();
    r = Record(grid.get(), node_);
    r.colors = colours.get();
    r.normals = n;
    DrawSurface(&r);
    ASSERT_NE(node_->renderList, nullptr);
    EXPECT_EQ(IsByteColorFormat(node_->renderList->vertexBuffers.First()->format), n == nullptr);
    r.color_modifiers = &colourModifiers;
    DrawSurface(&r);
    EXPECT_EQ(r.use_cached_list, 1);
    for (const Batch& b : Batches(*node_->renderList))
      for (const RGBA& c : b.colours) EXPECT_EQ(c, (RGBA{100, 10, 20, 255})) << (n != nullptr);
  }
  EXPECT_EQ(colours->Colors()[3], (RGBA{200, 10, 20, 255}));
}

// Material work on every vertex marks a recorded list for recomputing; a
// flagged list is rewritten before each replay.
TEST_F(SurfaceDraw, PerVertexMaterialWorkFlagsTheRecordedList) {
  auto grid = Grid(2, 2);
  Block<XYMatrix> coords(NewXYMatrix(2, 2));
  auto* material = new Material("material", root_);
  material->tex_modifier = NewProbe();
  SurfaceRenderStruct r = Record(grid.get(), node_);
  r.material = material;
  r.tex_coords = coords.get();
  DrawSurface(&r);
  EXPECT_EQ(r.vertex_work, 1);
  ASSERT_NE(node_->renderList, nullptr);
  EXPECT_EQ(node_->renderList->flags & kRenderListRecompute, kRenderListRecompute);
  // Given coordinates of a unit that the material rewrites are copied.
  EXPECT_EQ(coords->Points()[0], (XY{0, 0}));
  material->tex_modifier = nullptr;
  node_->renderList.reset();
  r = Record(grid.get(), node_);
  r.material = material;
  DrawSurface(&r);
  EXPECT_EQ(r.vertex_work, 0);
  ASSERT_NE(node_->renderList, nullptr);
  EXPECT_EQ(node_->renderList->flags, 0u);
}

// The rows of the pieces a closed grid's window is split into, read off the
// wire drawn for it: per piece, its row strips, then its column strips.
std::vector<std::pair<int, int>> PieceRows(const std::vector<Batch>& batches, int columns) {
  std::vector<std::pair<int, int>> pieces;
  for (size_t k = 0; k < batches.size();) {
    const int first = CellOf(batches[k].points.front()).i;
    size_t rows = 0;
    while (k + rows < batches.size() && int(batches[k + rows].points.size()) == columns &&
           CellOf(batches[k + rows].points.front()).i == CellOf(batches[k + rows].points.back()).i)
      ++rows;
    pieces.emplace_back(first, first + int(rows) - 1);
    k += rows + size_t(columns);
  }
  return pieces;
}

TEST_F(SurfaceDraw, ClosedGridsSplitWindowsThatRunOverTheirEdge) {
  auto grid = Grid(10, 2);
  struct Case {
    int si, ei;
    std::vector<std::pair<int, int>> pieces;
  } cases[] = {
      {-2, 3, {{7, 9}, {0, 3}}},
      {2, 11, {{2, 9}, {0, 0}}},
      {7, 3, {{7, 9}, {0, 3}}},  // wrapped: from its start round to its end
      {2, 10, {{2, 9}}},         // the next copy's row 0 is this one's row 9
      {0, -1, {{0, 9}}},
      {3, 5, {{3, 5}}},
  };
  for (uint32_t range : {uint32_t(kRangeClosedRows), uint32_t(kRangeClosedRows | kRangeClosedColumns)}) {
    for (const Case& c : cases) {
      device.EnableRenderList();
      SurfaceRenderStruct r = Record(grid.get(), node_);
      r.draw_mode = kSurfaceWire;
      r.range_flags = range;
      r.start_i = c.si, r.end_i = c.ei;
      DrawSurface(&r);
      EXPECT_EQ(PieceRows(Recorded(), 2), c.pieces) << c.si << ".." << c.ei;
    }
  }
}

TEST_F(SurfaceDraw, ClosedColumnsAndPartialWindows) {
  auto grid = Grid(2, 6);
  device.EnableRenderList();
  SurfaceRenderStruct r = Record(grid.get(), node_);
  r.draw_mode = kSurfaceWire;
  r.range_flags = kRangeClosedColumns;
  r.start_j = -1, r.end_j = 1;
  DrawSurface(&r);
  std::vector<std::vector<Cell>> rowStrips;
  for (const Batch& b : Recorded())
    if (CellOf(b.points.front()).i == CellOf(b.points.back()).i) rowStrips.push_back(CellsOf(b));
  EXPECT_EQ(rowStrips, (std::vector<std::vector<Cell>>{
                           {{0, 4}, {0, 5}}, {{1, 4}, {1, 5}}, {{0, 0}, {0, 1}}, {{1, 0}, {1, 1}}}));

  device.EnableRenderList();
  r = Record(grid.get(), node_);
  r.draw_mode = kSurfaceWire;
  r.range_flags = kRangePartialWindow;
  r.start_j = -1, r.end_j = 1;
  DrawSurface(&r);
  EXPECT_EQ(Recorded().size(), 2u + 2u);  // two rows, two columns: the window once
}

// Endless tiling: pieces off the grid are drawn translated by the grid's
// extent (the model view seen by the modifiers tells by how much), in the
// order both translated, rows only, columns only, untranslated.
TEST_F(SurfaceDraw, AnEndlessPlaneDrawsPiecesOffTheGridTranslated) {
  // 3 rows 2 apart in z, 5 columns 1 apart in x: extents 4 (x) and 4 (z).
  Block<XYZMatrix> grid(NewXYZMatrix(3, 5, 0, 0));
  for (int n = 0; n < 15; ++n) grid->Points()[n] = XYZ{float(n % 5), float(n / 5), 2.0f * float(n / 5)};
  ProbeModifier* probe = NewProbe();
  ModifierStack3D stack;
  stack.PushModifier(probe);
  struct Piece {
    int firstRow, lastRow, firstColumn, lastColumn;
    float x, z;
    bool operator==(const Piece&) const = default;
  };
  // The pieces seen, in order: runs of points under one translation.
  auto pieces = [&] {
    std::vector<Piece> out;
    for (const auto& s : probe->seen) {
      if (out.empty() || out.back().x != s.x || out.back().z != s.z)
        out.push_back(Piece{s.cell.i, s.cell.i, s.cell.j, s.cell.j, s.x, s.z});
      Piece& p = out.back();
      p.lastRow = std::max(p.lastRow, s.cell.i), p.lastColumn = std::max(p.lastColumn, s.cell.j);
    }
    return out;
  };
  struct Case {
    int si, ei, sj, ej;
    float centreZ;
    std::vector<Piece> want;
  } cases[] = {
      {0, -1, 0, -1, 0, {{0, 2, 0, 4, 0, 0}}},
      {0, -1, -3, 0, 0, {{0, 2, 1, 4, -4, 0}, {0, 2, 0, 0, 0, 0}}},
      {0, -1, 3, 1, 0, {{0, 2, 0, 1, 4, 0}, {0, 2, 3, 4, 0, 0}}},
      {-1, 0, -1, 0, 0, {{1, 2, 3, 4, -4, -4}, {1, 2, 0, 0, 0, -4}, {0, 0, 3, 4, -4, 0}, {0, 0, 0, 0, 0, 0}}},
      // A wrapped window along the rows moves its start part back when the
      // viewer looks from z > 0, else its end part forward.
      {2, 0, 0, -1, 5, {{2, 2, 0, 4, 0, -4}, {0, 0, 0, 4, 0, 0}}},
      {2, 0, 0, -1, -5, {{0, 0, 0, 4, 0, 4}, {2, 2, 0, 4, 0, 0}}},
  };
  for (const Case& c : cases) {
    probe->seen.clear();
    world_->centre.z = c.centreZ;
    SurfaceRenderStruct r = Record(grid.get(), node_);
    r.draw_mode = kSurfaceWire;
    r.range_flags = kRangeEndlessPlane | kRangeClosedRows;
    r.modifier_stack = &stack;
    r.start_i = c.si, r.end_i = c.ei, r.start_j = c.sj, r.end_j = c.ej;
    r.repeat_shift = XYZ{9, 9, 9};
    DrawSurface(&r);
    EXPECT_EQ(pieces(), c.want) << c.si << ".." << c.ei << ", " << c.sj << ".." << c.ej;
    EXPECT_EQ(r.repeat_shift.x, c.want.back().x);
    EXPECT_EQ(r.repeat_shift.z, c.want.back().z);
  }
  GLfloat m[16];
  glGetFloatv(GL_MODELVIEW_MATRIX, m);
  EXPECT_EQ(m[12], 0);
  EXPECT_EQ(m[14], 0);
}

TEST_F(SurfaceDraw, TiledGridsGiveEachTileTheWholeTexture) {
  auto grid = Grid(5, 3);
  SurfaceRenderStruct r = Record(grid.get(), node_);
  r.draw_mode = kSurfaceTiled;
  r.u_tiles = 3;
  r.v_tiles = 9;  // limited to the two faces across
  DrawSurface(&r);
  EXPECT_EQ(r.start_i, 0);
  EXPECT_EQ(r.end_i, -1);
  ASSERT_NE(node_->renderList, nullptr);
  const std::vector<Batch> strips = Batches(*node_->renderList);
  // Tiles of rows 0-2 and 2-4 (the third, 4-4, is empty), each of columns
  // 0-1 and 1-2: one strip per face row and tile column.
  ASSERT_EQ(strips.size(), 8u);
  EXPECT_EQ(CellsOf(strips[0]), (std::vector<Cell>{{1, 0}, {0, 0}, {1, 1}, {0, 1}}));
  EXPECT_EQ(strips[0].texCoords, (std::vector<XY>{{0, 0.5f}, {0, 0}, {1, 0.5f}, {1, 0}}));
  EXPECT_EQ(CellsOf(strips[1]), (std::vector<Cell>{{2, 0}, {1, 0}, {2, 1}, {1, 1}}));
  EXPECT_EQ(strips[1].texCoords, (std::vector<XY>{{0, 1}, {0, 0.5f}, {1, 1}, {1, 0.5f}}));
  EXPECT_EQ(CellsOf(strips[2]), (std::vector<Cell>{{1, 1}, {0, 1}, {1, 2}, {0, 2}}));
  EXPECT_EQ(strips[2].texCoords, (std::vector<XY>{{0, 0.5f}, {0, 0}, {1, 0.5f}, {1, 0}}));
  EXPECT_EQ(CellsOf(strips[7]), (std::vector<Cell>{{4, 1}, {3, 1}, {4, 2}, {3, 2}}));
  EXPECT_EQ(strips[7].texCoords, (std::vector<XY>{{0, 1}, {0, 0.5f}, {1, 1}, {1, 0.5f}}));

  // A window clips the tiles it crosses and skips the others.
  node_->renderList.reset();
  r = Record(grid.get(), node_);
  r.draw_mode = kSurfaceTiled;
  r.u_tiles = 2;
  r.start_i = 3;
  r.end_j = 1;
  DrawSurface(&r);
  ASSERT_NE(node_->renderList, nullptr);
  const std::vector<Batch> clipped = Batches(*node_->renderList);
  ASSERT_EQ(clipped.size(), 1u);
  EXPECT_EQ(CellsOf(clipped[0]), (std::vector<Cell>{{4, 0}, {3, 0}, {4, 1}, {3, 1}}));
  EXPECT_EQ(clipped[0].texCoords, (std::vector<XY>{{0, 1}, {0, 0.5f}, {0.5f, 1}, {0.5f, 0.5f}}));
}

TEST_F(SurfaceDraw, DrawSidesCullAsThePassAndTheStyleSay) {
  constexpr int kNoChange = -1, kOff = 0;
  constexpr unsigned long F = kFaceFrontFaceOnly, B = kFaceBackFaceOnly;
  struct Case {
    int pass;
    unsigned long style;
    int plain, plainCull, inverse, inverseCull;
  } cases[] = {
      {0, 0, 1, kOff, 1, kOff},
      {0, F | B, 1, kOff, 1, kOff},
      {0, F, 1, GL_BACK, 1, GL_FRONT},
      {0, B, 1, GL_FRONT, 1, GL_BACK},
      {1, B, 0, kNoChange, 1, GL_FRONT},
      {1, F, 1, GL_BACK, 0, kNoChange},
      {1, 0, 1, GL_BACK, 1, GL_FRONT},
      {2, F, 0, kNoChange, 1, GL_BACK},
      {2, B, 1, GL_FRONT, 0, kNoChange},
      {2, F | B, 1, GL_FRONT, 1, GL_BACK},
      {3, F, 1, kNoChange, 1, kNoChange},
  };
  auto cull = [] {
    GLint face = 0;
    glGetIntegerv(GL_CULL_FACE_MODE, &face);
    return glIsEnabled(GL_CULL_FACE) ? face : kOff;
  };
  for (const Case& c : cases) {
    world_->drawSide = int16_t(c.pass);
    for (bool inverse : {false, true}) {
      glEnable(GL_CULL_FACE);
      glCullFace(GL_FRONT_AND_BACK);
      const unsigned char answer = inverse ? SetInverseDrawSide(world_, c.style) : SetDrawSide(world_, c.style);
      const int want = inverse ? c.inverseCull : c.plainCull;
      EXPECT_EQ(answer, inverse ? c.inverse : c.plain) << c.pass << " " << c.style << " " << inverse;
      EXPECT_EQ(cull(), want == kNoChange ? GL_FRONT_AND_BACK : want) << c.pass << " " << c.style << " " << inverse;
    }
  }
  CullFrontFaces();
  EXPECT_EQ(cull(), GL_FRONT);
  EXPECT_EQ(SetDrawSide(nullptr, F), 1);
  EXPECT_EQ(cull(), GL_BACK);
}

// One picture: a coloured grid drawn immediately and from its list.
TEST_F(SurfaceDraw, AColouredGridCoversItsSquareDrawnOrReplayed) {
  auto grid = Grid(3, 3, 12, XY{4, 4});
  Block<ColorMatrix> colours(NewColorMatrix(3, 3));
  for (int n = 0; n < 9; ++n) colours->Colors()[n] = RGBA{200, 0, 0, 255};
  SurfaceRenderStruct r = Record(grid.get(), nullptr);
  r.colors = colours.get();
  DrawSurface(&r);
  EXPECT_EQ(At(16, 16), os::Color32::FromRGB(200, 0, 0));
  EXPECT_EQ(At(5, 27), os::Color32::FromRGB(200, 0, 0));
  EXPECT_EQ(At(2, 2), kWhite);
  EXPECT_EQ(CountNot(kWhite), 24 * 24);

  Wipe();
  r = Record(grid.get(), node_);
  r.colors = colours.get();
  DrawSurface(&r);  // records
  Wipe();
  DrawSurface(&r);  // replays
  EXPECT_EQ(r.use_cached_list, 1);
  EXPECT_EQ(At(16, 16), os::Color32::FromRGB(200, 0, 0));
  EXPECT_EQ(CountNot(kWhite), 24 * 24);
}

}  // namespace
