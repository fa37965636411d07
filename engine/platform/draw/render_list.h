// The render list: while a device records (DrawDeviceInterface::
// EnableRenderList), every V3d primitive still draws at once and also stores
// what it sends in the device's builder. Each ended batch becomes an
// interleaved vertex buffer and, in indexed mode, an index buffer into one
// shared vertex buffer. GetRenderList moves the buffers into a VDrawList,
// which draws them again with one array call per batch.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/list.h"
#include "engine/core/geo_types.h"

class DrawDeviceInterface;
class GLContextRecord;

// Interleaved vertex formats (the GL enum values).
enum V3dVertexFormat : uint32_t {
  kFormatV3F = 0x2A21,
  kFormatC4UB_V3F = 0x2A23,
  kFormatN3F_V3F = 0x2A25,
  kFormatC4F_N3F_V3F = 0x2A26,
  kFormatT2F_V3F = 0x2A27,
  kFormatT2F_C4UB_V3F = 0x2A29,
  kFormatT2F_N3F_V3F = 0x2A2B,
  kFormatT2F_C4F_N3F_V3F = 0x2A2C,
};

// Where the parts of one vertex lie in a format, in bytes; -1 for a part
// the format lacks.
struct V3dVertexLayout {
  int32_t size = 0;  // bytes of the whole buffer (GetVertexBufferLayout)
  int32_t stride = 0;
  int32_t position = -1;
  int32_t normal = -1;
  int32_t color = -1;
  int32_t texCoord = -1;
};

// The layout of a format; stride 0 for an unknown one.
V3dVertexLayout VertexFormatLayout(uint32_t format);
// Whether a format carries colours as four bytes rather than four floats.
bool IsByteColorFormat(uint32_t format);
bool IsColorFormat(uint32_t format);

// One batch as interleaved vertices. The data is freed with the buffer,
// through the vertex memory of its context when it came from there.
struct V3dVertexBuffer {
  V3dVertexBuffer() = default;
  ~V3dVertexBuffer();
  V3dVertexBuffer(const V3dVertexBuffer&) = delete;
  V3dVertexBuffer& operator=(const V3dVertexBuffer&) = delete;

  uint16_t primitive = 0;   // GL_POINTS 0 ... GL_POLYGON 9
  uint16_t memoryKind = 2;  // VertexMemoryKind, or the builder's plain-memory value
  uint32_t format = kFormatV3F;
  int32_t size = 0;  // bytes of data
  int32_t stride = 0;
  int32_t count = 0;  // vertices
  GLContextRecord* context = nullptr;
  void* data = nullptr;
};

// Indices of one batch into the shared vertex buffer of indexed mode.
struct V3dIndexBuffer {
  std::vector<int32_t> indices;
  V3dVertexBuffer* vertexBuffer = nullptr;  // not owned
  int32_t Count() const { return int32_t(indices.size()); }
};

// A ring of buffers with a cursor; it owns the buffers it holds.
template <typename T>
class BufferRing {
 public:
  BufferRing() = default;
  ~BufferRing() { Clear(); }
  BufferRing(const BufferRing&) = delete;
  BufferRing& operator=(const BufferRing&) = delete;

  bool Empty() const { return ring_.Empty(); }
  unsigned long Size() const { return ring_.Size(); }
  void Append(std::unique_ptr<T> buffer) { ring_.Append(buffer.release()); }
  // The buffer at the head (the cursor goes there), null when empty.
  T* First() { return ring_.First(); }
  T* Next() { return ring_.Next(); }
  T* Current() const { return ring_.Current(); }
  // Takes every buffer of `other` behind its own; `other` is left empty and
  // the cursor is at the head.
  void TakeFrom(BufferRing& other) { ring_.Combine(other.ring_); }
  // Calls f on every buffer in ring order without moving the cursor.
  template <typename F>
  void ForEach(F&& f) const {
    auto* head = ring_.Head();
    if (!head) return;
    auto* n = head;
    do {
      f(n->item);
      n = n->Next();
    } while (n != head);
  }
  // Frees every buffer and node.
  void Clear() {
    ForEach([](T* buffer) { delete buffer; });
    ring_.Clearance();
  }

 private:
  List<T*> ring_;
};

// Which external arrays the builder frees when cleared (MemAlloc blocks).
enum RenderListOwnership : uint32_t {
  kOwnVertices = 0x1,
  kOwnNormals = 0x2,
  kOwnColors = 0x4,
  kOwnTexCoords = 0x100,
  kOwnSecondTexCoords = 0x200,
};

// Mode bits of the builder.
enum RenderListMode : uint32_t {
  kRenderListMakeBuffers = 0x1,  // make a vertex buffer when a batch ends
  kRenderListIndexed = 0x2,      // external arrays and index buffers
};

// What the V3d calls record while recording is on, and the external arrays
// of indexed mode. Every recorded array grows in steps of 256 elements.
//
// Once an attribute (normal, colour, texture coordinates) is set, its array
// holds one element per vertex: each vertex takes the value set last before
// it, as in immediate mode, and vertices recorded before the first value
// take that first value.
struct RenderListBuilder {
  static constexpr int kGrowStep = 256;

  RenderListBuilder() = default;
  ~RenderListBuilder();
  RenderListBuilder(const RenderListBuilder&) = delete;
  RenderListBuilder& operator=(const RenderListBuilder&) = delete;

  void AppendVertex(const XYZ& p);
  void AppendNormal(const XYZ& n);
  void AppendColor(const RGBA& c);
  void AppendTexCoord(const XY& st);
  // Empties the recorded arrays of the batch.
  void ClearArrays();
  // Frees the owned external arrays; every external pointer, the shared
  // vertex buffer and the ownership word become null and 0.
  void ReleaseExternals();
  // The number of external vertices (the product of the grid size); 0 when
  // a side is not positive or the product is too large for a buffer.
  int32_t ExternalCount() const;

  DynamicStream<XYZ> vertices{kGrowStep};
  DynamicStream<XYZ> normals{kGrowStep};
  DynamicStream<RGBA> colors{kGrowStep};
  DynamicStream<XY> texCoords{kGrowStep};
  DynamicStream<int32_t> indices{kGrowStep};
  // Indexed mode: the whole vertex set, filled by the user, each holding
  // ExternalCount() elements.
  XYZ* externalVertices = nullptr;
  XYZ* externalNormals = nullptr;
  RGBA* externalColors = nullptr;
  XY* externalTexCoords = nullptr;
  XY* secondTexCoords = nullptr;
  int32_t gridSize[2] = {0, 0};
  // Indexed mode: the buffer made from the external arrays, shared by every
  // index buffer of the list; owned by the device's vertex-buffer ring.
  V3dVertexBuffer* sharedVertexBuffer = nullptr;
  // 1: V3dIndex sends the first texture set through unit 0.
  uint16_t texCoordMode = 0;
  // 2: V3dIndex sends both sets, on units 0 and 1.
  uint16_t texCoordSets = 0;
  // Not 0: vertex data goes to the heap and this becomes its memory kind.
  uint16_t plainMemory = 0;
  uint16_t primitive = 0;
  uint32_t ownership = 0;  // RenderListOwnership
  uint32_t mode = kRenderListMakeBuffers;
};

// Ends the batch under way on the device: makes its buffers, appends them to
// the device's rings and empties the recorded arrays.
void EndRenderListBatch(DrawDeviceInterface& device);

// The device's builder: the recorded arrays emptied, the owned external
// arrays freed, every external pointer, the shared vertex buffer and the
// ownership word reset.
void ClearRenderListBuilder(DrawDeviceInterface& device);

// Buffers recorded once and drawn again. The owner keeps it and destroys it
// while the device's rendering context still exists.
class VDrawList {
 public:
  VDrawList() = default;
  ~VDrawList() = default;
  VDrawList(const VDrawList&) = delete;
  VDrawList& operator=(const VDrawList&) = delete;

  // Draws through the current device: every index buffer into the shared
  // vertex buffer, or else every vertex buffer. Flags as for
  // DrawDeviceInterface::Render.
  void Render(uint32_t flags);
  // Frees every buffer; the list stays usable and empty.
  void Clear();

  BufferRing<V3dVertexBuffer> vertexBuffers;
  BufferRing<V3dIndexBuffer> indexBuffers;
  GLContextRecord* context = nullptr;
  uint32_t flags = 0;  // for the owner
};

// The data of a buffer; with a layout, also its size, stride and the offsets
// of its parts. Null for a null buffer.
void* GetVertexBufferLayout(const V3dVertexBuffer* buffer, V3dVertexLayout* layout);
// Enables the buffer's fast vertex memory again (when it lies there).
void EnableVertexBufferClientState(const V3dVertexBuffer* buffer);

// Textures and render lists that 3D surfaces keep for the whole run.
struct RenderCacheTextureSlot {
  uint32_t name = 0;  // GL texture name
  GLContextRecord* context = nullptr;
};

struct RenderCache {
  std::vector<RenderCacheTextureSlot> textureSlots;
  std::vector<std::unique_ptr<VDrawList>> drawLists;
};

// Releases the cache at the end of the context: deletes its GL textures,
// clears and frees every cached list, then the cache. Null does nothing.
void FreeRenderCache(std::unique_ptr<RenderCache> cache);
