// Surface drawing tests: an application context with the 3D classes and an
// off-screen rendering context (TextureFixture), a world with one node, grids
// made to order, and the primitive streams that the V3d wrappers recorded,
// read back batch by batch from a render list.
#pragma once

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/3d/geometry/surface_render.h"
#include "engine/3d/scene/model_3d.h"
#include "engine/3d/scene/object_3d.h"
#include "engine/core/memory.h"
#include "engine/platform/draw/render_list.h"
#include "engine/script/types/type_matrix.h"
#include "tests/3d/scene/texture_test_support.h"

namespace surface_draw_test {

struct MemFreeBlock {
  void operator()(void* block) const { MemFree(block); }
};
template <class T>
using Block = std::unique_ptr<T, MemFreeBlock>;

// One recorded primitive: its vertices with the attributes the buffer holds
// (empty when it holds none) and, for a list drawn by index, the indices.
struct Batch {
  uint16_t primitive = 0;
  std::vector<XYZ> points;
  std::vector<XYZ> normals;
  std::vector<RGBA> colours;
  std::vector<XY> texCoords;
  std::vector<int32_t> indices;
};

template <typename T>
T ReadAt(const V3dVertexBuffer& vb, int vertex, int offset) {
  T value;
  std::memcpy(&value, static_cast<const uint8_t*>(vb.data) + vertex * vb.stride + offset, sizeof(T));
  return value;
}

inline void AppendVertex(Batch& batch, const V3dVertexBuffer& vb, int n) {
  const V3dVertexLayout layout = VertexFormatLayout(vb.format);
  batch.points.push_back(ReadAt<XYZ>(vb, n, layout.position));
  if (layout.normal >= 0) batch.normals.push_back(ReadAt<XYZ>(vb, n, layout.normal));
  if (layout.texCoord >= 0) batch.texCoords.push_back(ReadAt<XY>(vb, n, layout.texCoord));
  if (layout.color < 0) return;
  if (IsByteColorFormat(vb.format)) {
    batch.colours.push_back(ReadAt<RGBA>(vb, n, layout.color));
    return;
  }
  auto byte = [&](int k) { return uint8_t(ReadAt<float>(vb, n, layout.color + 4 * k) * 255.0f + 0.5f); };
  batch.colours.push_back(RGBA{byte(0), byte(1), byte(2), byte(3)});
}

inline std::vector<Batch> Batches(const VDrawList& list) {
  std::vector<Batch> batches;
  if (auto* first = const_cast<VDrawList&>(list).indexBuffers.First(); first && first->vertexBuffer) {
    list.indexBuffers.ForEach([&](V3dIndexBuffer* ib) {
      Batch batch;
      batch.primitive = ib->vertexBuffer->primitive;
      batch.indices = ib->indices;
      for (int32_t n : ib->indices) AppendVertex(batch, *ib->vertexBuffer, n);
      batches.push_back(batch);
    });
    return batches;
  }
  list.vertexBuffers.ForEach([&](V3dVertexBuffer* vb) {
    Batch batch;
    batch.primitive = vb->primitive;
    for (int n = 0; n < vb->count; ++n) AppendVertex(batch, *vb, n);
    batches.push_back(batch);
  });
  return batches;
}

// A rows x columns grid with point (i, j) at (step j, step i, 0).
inline Block<XYZMatrix> Grid(int rows, int columns, float step = 1, XY origin = XY{0, 0}) {
  Block<XYZMatrix> grid(NewXYZMatrix(rows, columns, 0, 0));
  for (int i = 0; i < rows; ++i)
    for (int j = 0; j < columns; ++j)
      grid->Points()[i * columns + j] = XYZ{origin.x + step * j, origin.y + step * i, 0};
  return grid;
}

// Grid position (i, j) of a point of Grid(rows, columns, 1).
struct Cell {
  int i, j;
  bool operator==(const Cell&) const = default;
};
inline Cell CellOf(const XYZ& p) { return Cell{int(p.y + 0.5f), int(p.x + 0.5f)}; }
inline std::vector<Cell> CellsOf(const Batch& b) {
  std::vector<Cell> cells;
  for (const XYZ& p : b.points) cells.push_back(CellOf(p));
  return cells;
}

class SurfaceDrawFixture : public texture_test::TextureFixture {
 protected:
  void SetUp() override {
    TextureFixture::SetUp();
    world_ = dynamic_cast<Model3D*>(context_.GetObjectClass("World3D")->NewObject("world", root_));
    ASSERT_NE(world_, nullptr);
    node_ = dynamic_cast<Object3D*>(context_.GetObjectClass("Object3D")->NewObject("node", world_));
    ASSERT_NE(node_, nullptr);
  }

  // A record of the grid for the world and the node.
  SurfaceRenderStruct Record(XYZMatrix* points, Object3D* object) {
    SurfaceRenderStruct r;
    InitSurfaceRenderStruct(&r);
    r.points = points;
    r.world = world_;
    r.object = object;
    return r;
  }

  // What the device recorded since recording was switched on.
  std::vector<Batch> Recorded() {
    std::unique_ptr<VDrawList> list = device.GetRenderList();
    device.DisableRenderList();
    return list ? Batches(*list) : std::vector<Batch>{};
  }

  Model3D* world_ = nullptr;
  Object3D* node_ = nullptr;
};

}  // namespace surface_draw_test
