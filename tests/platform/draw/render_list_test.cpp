// Recording V3d batches into vertex and index buffers, the layouts they
// get, and drawing the recorded list again.
#include "engine/platform/draw/render_list.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/core/memory.h"
#include "tests/platform/draw/v3d_test_support.h"

namespace {

// Records batches through the V3d calls, checks the buffers they leave in the device's ring, and
// compares the picture made while recording with the one the finished list draws. RenderListTest
// covers batches that carry their own vertices; IndexedRenderListTest gives the builder a fixed
// grid, so that batches only name points in it. Recording is switched on before a batch,
// GetRenderList takes the buffers out after it, and Wipe clears the picture before a replay.
class RenderListTest : public V3dFixture {
 protected:
  // The one vertex buffer recorded so far.
  V3dVertexBuffer* OnlyVertexBuffer() {
    // This expects rather than asserts, because a gtest ASSERT returns without a value and cannot
    // stand in a function that returns one.
    EXPECT_EQ(device.vertexBufferRing.Size(), 1u);
    return device.vertexBufferRing.First();
  }

  template <typename T>
  T Read(const V3dVertexBuffer& vb, int vertex, int offset) {
    T value;
    // Copying bytes avoids a typed read at an offset that may not be aligned for T. With a stride
    // of 24, vertex 2 at offset 12 starts at byte 60.
    std::memcpy(&value, static_cast<const uint8_t*>(vb.data) + vertex * vb.stride + offset, sizeof(T));
    return value;
  }

  // A red and a blue triangle over the left and right halves.
  void DrawTwoTriangles() {
    V3dStartRenderTriangle();
    V3dColor(255, 0, 0);
    V3dVertex(2, 2);
    V3dVertex(14, 2);
    V3dVertex(2, 28);
    // A colour stays in force until the next one, so one call serves three vertices.
    V3dColor(0, 0, 255);
    V3dVertex(18, 2);
    V3dVertex(30, 2);
    V3dVertex(30, 28);
    V3dEndRender();
  }
};

TEST_F(RenderListTest, EachMixOfPartsGetsTheFormatThatDescribesIt) {
  struct Case {
    bool normal, colour, texCoord;
    uint32_t format;
    // The stride is the sum of the parts: position 12, normal 12, texture coordinates 8, and a
    // colour of 4 bytes without a normal or four floats, 16 bytes, with one. Colour and normal
    // thus give 16 + 12 + 12 = 40, colour and texture coordinates 8 + 4 + 12 = 24. Normals alone
    // also come to 24, so the stride does not identify a format.
    int stride;
  } cases[] = {
      {false, false, false, 0x2A21, 12},
      {false, true, false, 0x2A23, 16},
      {true, false, false, 0x2A25, 24},
      {true, true, false, 0x2A26, 40},
      {false, false, true, 0x2A27, 20},
      {true, false, true, 0x2A2B, 32},
      {true, true, true, 0x2A2C, 48},
      // Colours and texture coordinates without normals.
      {false, true, true, 0x2A29, 24},
  };
  device.EnableRenderList();
  for (const Case& c : cases) {
    V3dStartRenderTriangle();
    for (int i = 0; i < 3; ++i) {
      // Attributes come before V3dVertex, which records the vertex with the values then in force.
      if (c.normal) V3dNormal(0, 0, 1);
      if (c.colour) V3dColor(10, 20, 30, 40);
      if (c.texCoord) V3dTexCoord(0.25f, 0.75f);
      V3dVertex(float(i), 2.0f, 3.0f);
    }
    V3dEndRender();
    V3dVertexBuffer* vb = device.vertexBufferRing.First();
    ASSERT_NE(vb, nullptr);
    EXPECT_EQ(vb->format, c.format);
    EXPECT_EQ(vb->stride, c.stride);
    EXPECT_EQ(vb->count, 3);
    EXPECT_EQ(vb->size, 3 * c.stride);
    EXPECT_EQ(vb->primitive, 4);
    V3dVertexLayout layout;
    ASSERT_EQ(GetVertexBufferLayout(vb, &layout), vb->data);
    EXPECT_EQ(layout.size, 3 * c.stride);
    // A negative offset marks a part the format lacks. Zero is a real offset, that of the part
    // stored first, hence the test for >= 0.
    EXPECT_EQ(layout.normal >= 0, c.normal);
    EXPECT_EQ(layout.color >= 0, c.colour);
    EXPECT_EQ(layout.texCoord >= 0, c.texCoord);
    EXPECT_EQ(Read<XYZ>(*vb, 2, layout.position), (XYZ{2, 2, 3}));
    if (c.texCoord) {
      EXPECT_EQ(Read<XY>(*vb, 1, layout.texCoord), (XY{0.25f, 0.75f}));
    }
    if (c.colour && c.normal) {
      // Next to a normal the colour is four floats, so alpha lies 12 bytes in, scaled from 40 to
      // 40 / 255.
      EXPECT_FLOAT_EQ(Read<float>(*vb, 0, layout.color + 12), 40 / 255.0f);
    }
    if (c.colour && !c.normal) {
      EXPECT_EQ(Read<RGBA>(*vb, 0, layout.color), (RGBA{10, 20, 30, 40}));
    }
    // The ring is emptied so that First() in the next round is the batch just recorded.
    device.vertexBufferRing.Clear();
  }
}

TEST_F(RenderListTest, RecordsTwoDimensionalPointsFlippedNormalsAndFloatColours) {
  device.EnableRenderList();
  device.renderListBuilder.plainMemory = 5;
  // With this flag set, the normal (0, 0, 1) is stored as (0, 0, -1).
  CurrentV3dState().flags |= kV3dFlipNormals;
  V3dStartRenderPoint();
  V3dNormal(0, 0, 1);
  V3dColor(255, 0, 51);
  // The form with two coordinates stores 0 for z.
  V3dVertex(4, 5);
  V3dEndRender();
  const V3dVertexBuffer& vb = *OnlyVertexBuffer();
  ASSERT_EQ(vb.format, uint32_t(kFormatC4F_N3F_V3F));
  EXPECT_EQ(vb.memoryKind, 5);  // heap memory of the builder's kind
  // In this layout the colour takes bytes 0 to 15, the normal 16 to 27 and the position 28 to 39.
  EXPECT_EQ(Read<XYZ>(vb, 0, 28), (XYZ{4, 5, 0}));
  EXPECT_EQ(Read<XYZ>(vb, 0, 16), (XYZ{0, 0, -1}));
  float colour[4];
  std::memcpy(colour, vb.data, sizeof(colour));
  EXPECT_EQ(colour[0], 1.0f);
  EXPECT_EQ(colour[1], 0.0f);
  // 51 / 255 is 0.2. The call gave no alpha, which is stored as fully opaque.
  EXPECT_FLOAT_EQ(colour[2], 0.2f);
  EXPECT_EQ(colour[3], 1.0f);
}

// Attributes set once for many vertices: every vertex takes the value set
// last before it, and the first value also stands for vertices before it.
TEST_F(RenderListTest, EveryVertexTakesTheAttributesSetBeforeIt) {
  device.EnableRenderList();
  V3dStartRenderTriangleStrip();
  V3dVertex(-1, 0);
  // No vertex lies between this colour and the next, yet it is not lost: the vertex already
  // recorded takes 9, while those that follow take 1, 2, 3.
  V3dColor(9, 9, 9);
  V3dColor(1, 2, 3);
  V3dNormal(0, 1, 0);
  V3dTexCoord(0.5f, 0.5f);
  for (int i = 0; i < 600; ++i) V3dVertex(float(i), 0);
  V3dEndRender();
  const V3dVertexBuffer& vb = *OnlyVertexBuffer();
  ASSERT_EQ(vb.format, uint32_t(kFormatT2F_C4F_N3F_V3F));
  EXPECT_EQ(vb.count, 601);
  // These are the vertex before any attribute, the first two after them, and the last of 1 + 600.
  for (int i : {0, 1, 2, 600}) {
    // The vertex before any colour takes the first one set, 9.
    EXPECT_FLOAT_EQ(Read<float>(vb, i, 8), (i == 0 ? 9 : 1) / 255.0f) << i;
    EXPECT_EQ(Read<XYZ>(vb, i, 24), (XYZ{0, 1, 0})) << i;
    EXPECT_EQ(Read<XY>(vb, i, 0), (XY{0.5f, 0.5f})) << i;
    // The loop began one vertex late, so vertex i has x = i - 1, from -1 at vertex 0 to 599 at
    // vertex 600.
    EXPECT_EQ(Read<XYZ>(vb, i, 36), (XYZ{float(i - 1), 0, 0})) << i;
  }
}

TEST_F(RenderListTest, NothingRecordedGivesNoListAndEmptyBatchesMakeNoBuffers) {
  EXPECT_EQ(device.GetRenderList(), nullptr);
  device.EnableRenderList();
  V3dStartRenderTriangle();
  V3dColor(1, 2, 3);
  V3dEndRender();
  EXPECT_EQ(device.GetRenderList(), nullptr);
  // The colour of a batch without vertices is dropped too, so it cannot carry over into the next
  // batch.
  EXPECT_EQ(device.renderListBuilder.colors.count, 0);
  // Without the recording flag nothing is kept.
  device.DisableRenderList();
  DrawTwoTriangles();
  EXPECT_TRUE(device.vertexBufferRing.Empty());
  EXPECT_EQ(device.renderListBuilder.vertices.count, 0);
}

TEST_F(RenderListTest, RecordingStillDrawsAndTheListDrawsTheSamePicture) {
  device.EnableRenderList();
  DrawTwoTriangles();
  device.DisableRenderList();
  const os::Surface& drawn = Picture();
  // The pixels are copied, so the comparison does not depend on whether a later Picture() reuses
  // the surface. Reading kSide * kSide pixels from row 0 needs rows that follow each other without
  // gaps.
  std::vector<uint32_t> immediate(drawn.Row(0), drawn.Row(0) + kSide * kSide);
  EXPECT_EQ(At(4, 4), os::Color32::FromRGB(255, 0, 0));
  EXPECT_EQ(At(28, 4), os::Color32::FromRGB(0, 0, 255));

  std::unique_ptr<VDrawList> list = device.GetRenderList();
  ASSERT_NE(list, nullptr);
  // Ownership of the buffers has moved to the list, which leaves the ring empty.
  EXPECT_TRUE(device.vertexBufferRing.Empty());
  EXPECT_EQ(list->vertexBuffers.Size(), 1u);
  EXPECT_EQ(list->context, device.GLContext());
  Wipe();
  // A blank picture here proves that the pixels compared below come from the replay.
  ASSERT_EQ(CountNot(kWhite), 0);
  list->Render(0);
  const os::Surface& replayed = Picture();
  EXPECT_EQ(std::vector<uint32_t>(replayed.Row(0), replayed.Row(0) + kSide * kSide), immediate);
}

// Byte colours behind texture coordinates: with the layout that holds both,
// the replayed colours are the recorded ones.
TEST_F(RenderListTest, ColoursWithTextureCoordinatesReplayTheirColours) {
  device.EnableRenderList();
  V3dStartRenderQuad();
  V3dColor(0, 200, 0);
  for (XY p : {XY{0, 0}, XY{32, 0}, XY{32, 32}, XY{0, 32}}) {
    // Dividing by 32 maps the corners of the square to texture coordinates 0 and 1.
    V3dTexCoord(p.x / 32, p.y / 32);
    V3dVertex(p.x, p.y);
  }
  V3dEndRender();
  std::unique_ptr<VDrawList> list = device.GetRenderList();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->vertexBuffers.First()->format, uint32_t(kFormatT2F_C4UB_V3F));
  Wipe();
  list->Render(0);
  EXPECT_EQ(At(16, 16), os::Color32::FromRGB(0, 200, 0));
  EXPECT_EQ(CountNot(os::Color32::FromRGB(0, 200, 0)), 0);
}

class IndexedRenderListTest : public RenderListTest {
 protected:
  void SetUp() override {
    RenderListTest::SetUp();
    RenderListBuilder& b = device.renderListBuilder;
    // A 3 x 3 grid of points 16 units apart, each owned by the builder.
    auto* vertices = static_cast<XYZ*>(MemAlloc(9 * sizeof(XYZ)));
    auto* colours = static_cast<RGBA*>(MemAlloc(9 * sizeof(RGBA)));
    for (int i = 0; i < 9; ++i) {
      // Index i is column i % 3 and row i / 3, so 5 becomes (32, 16).
      vertices[i] = XYZ{float(i % 3) * 16, float(i / 3) * 16, 0};
      colours[i] = i == 8 ? RGBA{255, 0, 0, 255} : RGBA{0, 0, 255, 255};  // 8 is never drawn
    }
    b.externalVertices = vertices;
    b.externalColors = colours;
    // These flags hand both arrays to the builder, so the fixture does not free them.
    b.ownership = kOwnVertices | kOwnColors;
    // The grid size sets the range of valid indices: 3 x 3 points allow 0 to 8.
    b.gridSize[0] = 3;
    b.gridSize[1] = 3;
    b.mode = kRenderListMakeBuffers | kRenderListIndexed;
  }

  // Three triangles over the lower-left square and a stray index.
  void DrawThreeBatches() {
    // In the second batch 9 is one past the last point and -1 lies before the first. Dropping both
    // leaves 0, 4, 3, still a whole triangle.
    for (auto tri : {std::vector<int>{0, 1, 4}, std::vector<int>{0, 4, 3, 9, -1}, std::vector<int>{1, 2, 4}}) {
      V3dStartRenderTriangle();
      for (int i : tri) V3dIndex(i);
      V3dEndRender();
    }
  }
};

TEST_F(IndexedRenderListTest, BatchesShareOneVertexBufferAndTheListDrawsTheirIndices) {
  device.EnableRenderList();
  DrawThreeBatches();
  device.DisableRenderList();
  const os::Surface& drawn = Picture();
  std::vector<uint32_t> immediate(drawn.Row(0), drawn.Row(0) + kSide * kSide);
  // This pixel belongs to triangle 0, 4, 3, the batch with the stray indices.
  EXPECT_EQ(At(4, 8), os::Color32::FromRGB(0, 0, 255));
  EXPECT_EQ(At(30, 30), kWhite);

  std::unique_ptr<VDrawList> list = device.GetRenderList();
  // The list is taken before the builder is cleared, and it must still draw afterwards without the
  // builder's grid.
  ClearRenderListBuilder(device);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(device.renderListBuilder.externalVertices, nullptr);
  EXPECT_EQ(device.renderListBuilder.sharedVertexBuffer, nullptr);
  ASSERT_EQ(list->vertexBuffers.Size(), 1u);
  ASSERT_EQ(list->indexBuffers.Size(), 3u);
  V3dVertexBuffer* shared = list->vertexBuffers.First();
  EXPECT_EQ(shared->count, 9);
  std::vector<int32_t> counts;
  list->indexBuffers.ForEach([&](V3dIndexBuffer* ib) {
    // Each index buffer points at the vertex buffer held by the same list, so it is usable only as
    // long as that one lives.
    EXPECT_EQ(ib->vertexBuffer, shared);
    counts.push_back(ib->Count());
  });
  // The indices outside the grid were neither drawn nor kept.
  EXPECT_EQ(counts, (std::vector<int32_t>{3, 3, 3}));

  // The list is drawn with and without the quirk bit, and both ways must match the recorded
  // picture exactly.
  for (uint32_t quirks : {0u, uint32_t(kGLQuirkNoVertexArrays)}) {
    device.quirkBits = quirks;
    Wipe();
    list->Render(0);
    const os::Surface& replayed = Picture();
    EXPECT_EQ(std::vector<uint32_t>(replayed.Row(0), replayed.Row(0) + kSide * kSide), immediate) << quirks;
  }
}

TEST_F(IndexedRenderListTest, AnIndexBufferOutsideItsVertexBufferDrawsNothing) {
  device.EnableRenderList();
  DrawThreeBatches();
  std::unique_ptr<VDrawList> list = device.GetRenderList();
  ASSERT_NE(list, nullptr);
  // Added after recording, this index escapes the check made there. The buffer now holds 0, 1, 4,
  // 9 over 9 vertices, and the whole draw is refused, not just the last index.
  list->indexBuffers.First()->indices.push_back(9);
  Wipe();
  device.Render(list->vertexBuffers.First(), list->indexBuffers.First(), 0);
  EXPECT_EQ(CountNot(kWhite), 0);
  list->Clear();
  EXPECT_TRUE(list->vertexBuffers.Empty());
  // Rendering a cleared list must simply return.
  list->Render(0);
}

TEST_F(IndexedRenderListTest, TheRenderCacheReleasesItsLists) {
  device.EnableRenderList();
  DrawThreeBatches();
  auto cache = std::make_unique<RenderCache>();
  cache->drawLists.push_back(device.GetRenderList());
  // A null list and a slot without a texture are entries the release has to cope with.
  cache->drawLists.push_back(nullptr);
  cache->textureSlots.push_back(RenderCacheTextureSlot{0, nullptr});
  FreeRenderCache(std::move(cache));
  // A null cache is accepted. The test has no expectations and passes by running to its end.
  FreeRenderCache(nullptr);
}

}  // namespace
