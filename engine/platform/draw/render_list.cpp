/*
 * Packs recorded geometry into interleaved vertex buffers and draws them through OpenGL. The
 * Append calls grow the builder's arrays in step; ending a batch packs them, or the external grid
 * arrays in indexed mode, and puts the buffers on the device's rings. GetRenderList moves the
 * rings into a list, whose Render passes the buffers back to the current device. Index buffers
 * refer to vertex buffers by plain pointer, so the two kinds have to travel together and the
 * vertex buffers have to be freed last.
 */
#include "engine/platform/draw/render_list.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "engine/core/memory.h"
#include "engine/platform/draw/draw_device_interface.h"
#include "engine/platform/draw/gl_context_record.h"
#include "engine/platform/draw/v3d_context.h"
#include "engine/platform/draw/v3d_extensions.h"
#include "engine/platform/draw/v3d_primitives.h"

namespace {

// The arrays of one batch. The vertices read the attribute arrays in step;
// an attribute array is never read past its count (its last element stands
// for any vertex beyond it).
struct BatchArrays {
  const XYZ* vertices = nullptr;
  int32_t count = 0;
  // A null attribute pointer leaves that part out of the vertex format.
  const XYZ* normals = nullptr;
  int32_t normalCount = 0;
  const RGBA* colors = nullptr;
  int32_t colorCount = 0;
  const XY* texCoords = nullptr;
  int32_t texCoordCount = 0;
};

template <typename T>
const T& InStep(const T* array, int32_t arrayCount, int32_t i) {
  // With 3 elements, vertex 5 reads element 2. The count has to be at least 1, as 0 would give
  // index -1.
  return array[std::min(i, arrayCount - 1)];
}

BatchArrays RecordedArrays(RenderListBuilder& b) {
  BatchArrays a;
  a.vertices = b.vertices.data;
  a.count = b.vertices.count;
  // Empty streams leave the pointer null because FormatOf tests pointers, not counts.
  if (b.normals.count > 0) a.normals = b.normals.data, a.normalCount = b.normals.count;
  if (b.colors.count > 0) a.colors = b.colors.data, a.colorCount = b.colors.count;
  if (b.texCoords.count > 0) a.texCoords = b.texCoords.data, a.texCoordCount = b.texCoords.count;
  return a;
}

BatchArrays ExternalArrays(const RenderListBuilder& b) {
  BatchArrays a;
  // The external arrays share the grid's count, so those that are set need an element for each
  // grid point.
  const int32_t n = b.ExternalCount();
  a.vertices = b.externalVertices;
  a.count = n;
  a.normals = b.externalNormals;
  a.normalCount = n;
  a.colors = b.externalColors;
  a.colorCount = n;
  a.texCoords = b.externalTexCoords;
  a.texCoordCount = n;
  return a;
}

// Colours take four floats when there are normals and four bytes when there are none, which is why
// WriteVertices has two ways to store them.
uint32_t FormatOf(const BatchArrays& a) {
  const bool colors = a.colors, texCoords = a.texCoords;
  if (a.normals) {
    if (colors) return texCoords ? kFormatT2F_C4F_N3F_V3F : kFormatC4F_N3F_V3F;
    return texCoords ? kFormatT2F_N3F_V3F : kFormatN3F_V3F;
  }
  // Colours with texture coordinates but no normals have a format of their
  // own that holds both.
  if (colors) return texCoords ? kFormatT2F_C4UB_V3F : kFormatC4UB_V3F;
  return texCoords ? kFormatT2F_V3F : kFormatV3F;
}

// The layout has to belong to the format FormatOf chose for these same arrays: an offset of -1 is
// not checked here. The output needs count x stride bytes.
void WriteVertices(const BatchArrays& a, const V3dVertexLayout& layout, bool byteColors, uint8_t* out) {
  for (int32_t i = 0; i < a.count; ++i, out += layout.stride) {
    if (a.texCoords) std::memcpy(out + layout.texCoord, &InStep(a.texCoords, a.texCoordCount, i), sizeof(XY));
    if (a.colors) {
      const RGBA& c = InStep(a.colors, a.colorCount, i);
      if (byteColors) {
        std::memcpy(out + layout.color, &c, sizeof(RGBA));
      } else {
        // Bytes become the 0 to 1 range: 255 gives 1.0 and 51 gives 0.2.
        const float f[4] = {c.red / 255.0f, c.green / 255.0f, c.blue / 255.0f, c.alpha / 255.0f};
        std::memcpy(out + layout.color, f, sizeof(f));
      }
    }
    if (a.normals) std::memcpy(out + layout.normal, &InStep(a.normals, a.normalCount, i), sizeof(XYZ));
    std::memcpy(out + layout.position, &a.vertices[i], sizeof(XYZ));
  }
}

std::unique_ptr<V3dVertexBuffer> MakeVertexBuffer(DrawDeviceInterface& device, const RenderListBuilder& b,
                                                  const BatchArrays& a) {
  const uint32_t format = FormatOf(a);
  const V3dVertexLayout layout = VertexFormatLayout(format);
  // Computed in 64 bits because the buffer keeps its size as int32_t: 100 million vertices of 48
  // bytes would need 4.8 billion bytes, and the batch is refused instead of wrapping round.
  const int64_t size = int64_t(a.count) * layout.stride;
  if (size <= 0 || size > std::numeric_limits<int32_t>::max()) return nullptr;

  auto buffer = std::make_unique<V3dVertexBuffer>();
  GLContextRecord* record = device.GLContext();
  uint16_t kind = kVertexMemoryHeap;
  void* data = nullptr;
  // A nonzero plainMemory picks malloc and is itself recorded as the memory kind, which the
  // buffer's destructor later passes to FreeVertexMemory.
  if (b.plainMemory != 0) {
    kind = b.plainMemory;
    data = std::malloc(size_t(size));
  } else {
    data = AllocVertexMemory(record, size_t(size), kind);
  }
  if (!data) return nullptr;
  buffer->primitive = b.primitive;
  buffer->memoryKind = kind;
  buffer->format = format;
  buffer->size = int32_t(size);
  buffer->stride = layout.stride;
  buffer->count = a.count;
  buffer->context = record;
  // From here the buffer owns the memory, and its destructor releases it.
  buffer->data = data;

  const bool fast = kind == kVertexMemoryFast;
  // For fast memory the range is set before the vertices are written and enabled once they are in
  // place.
  if (fast) SetVertexArrayRange(record, data, size_t(size));
  WriteVertices(a, layout, IsByteColorFormat(format), static_cast<uint8_t*>(data));
  if (fast) EnableVertexArrayRange(record);
  return buffer;
}

// The recorded indices that name a vertex of the shared buffer.
std::unique_ptr<V3dIndexBuffer> MakeIndexBuffer(const RenderListBuilder& b) {
  auto buffer = std::make_unique<V3dIndexBuffer>();
  buffer->vertexBuffer = b.sharedVertexBuffer;
  buffer->indices.reserve(size_t(b.indices.count));
  for (int32_t i = 0; i < b.indices.count; ++i) {
    const int32_t index = b.indices.data[i];
    // An index out of range is dropped and the later ones move up: with 4 vertices, 0 1 7 2
    // becomes 0 1 2.
    if (index >= 0 && index < b.sharedVertexBuffer->count) buffer->indices.push_back(index);
  }
  return buffer;
}

// Checked again at drawing time, since the index list may be paired with a different buffer or
// changed after it was built. An empty list passes.
bool IndicesWithin(const V3dIndexBuffer& indexBuffer, int32_t count) {
  return std::all_of(indexBuffer.indices.begin(), indexBuffer.indices.end(),
                     [count](int32_t i) { return i >= 0 && i < count; });
}

// Vertex by vertex through the index buffer, for drivers whose vertex
// arrays cannot be trusted.
void DrawIndexedImmediately(const V3dVertexBuffer& vb, const V3dIndexBuffer& ib) {
  const V3dVertexLayout layout = VertexFormatLayout(vb.format);
  const bool byteColors = IsByteColorFormat(vb.format);
  const auto* data = static_cast<const uint8_t*>(vb.data);
  glBegin(vb.primitive);
  for (int32_t index : ib.indices) {
    const uint8_t* v = data + size_t(index) * size_t(vb.stride);
    // A negative offset means the format lacks that part, so GL's current value stays in effect.
    if (layout.texCoord >= 0) glTexCoord2fv(reinterpret_cast<const GLfloat*>(v + layout.texCoord));
    if (layout.color >= 0) {
      if (byteColors)
        glColor4ubv(v + layout.color);
      else
        glColor4fv(reinterpret_cast<const GLfloat*>(v + layout.color));
    }
    if (layout.normal >= 0) glNormal3fv(reinterpret_cast<const GLfloat*>(v + layout.normal));
    // The position goes last because glVertex emits the vertex with the colour, normal and texture
    // coordinates current at that moment.
    glVertex3fv(reinterpret_cast<const GLfloat*>(v + layout.position));
  }
  glEnd();
}

}  // namespace

// ---- Formats ------------------------------------------------------------------

namespace {

// One row of the table below. Parts are packed as texture coordinates, colour, normal, position,
// the order glInterleavedArrays expects. The fullest format has 8 bytes at 0, 16 at 8, 12 at 24
// and 12 at 36, which makes its stride 48.
struct FormatLayout {
  uint32_t format;
  int32_t stride, position, normal, color, texCoord;
};

// Offsets of the parts within one vertex; -1 for a missing part.
constexpr FormatLayout kFormatLayouts[] = {
    {kFormatV3F, 12, 0, -1, -1, -1},        {kFormatC4UB_V3F, 16, 4, -1, 0, -1},
    {kFormatN3F_V3F, 24, 12, 0, -1, -1},    {kFormatC4F_N3F_V3F, 40, 28, 16, 0, -1},
    {kFormatT2F_V3F, 20, 8, -1, -1, 0},     {kFormatT2F_C4UB_V3F, 24, 12, -1, 8, 0},
    {kFormatT2F_N3F_V3F, 32, 20, 8, -1, 0}, {kFormatT2F_C4F_N3F_V3F, 48, 36, 24, 8, 0},
};

}  // namespace

// A format outside the table yields a default-constructed layout.
V3dVertexLayout VertexFormatLayout(uint32_t format) {
  V3dVertexLayout layout;
  for (const FormatLayout& f : kFormatLayouts) {
    if (f.format != format) continue;
    layout.stride = f.stride;
    layout.position = f.position;
    layout.normal = f.normal;
    layout.color = f.color;
    layout.texCoord = f.texCoord;
  }
  return layout;
}

bool IsByteColorFormat(uint32_t format) { return format == kFormatC4UB_V3F || format == kFormatT2F_C4UB_V3F; }

bool IsColorFormat(uint32_t format) { return VertexFormatLayout(format).color >= 0; }

// ---- Buffers --------------------------------------------------------------------

V3dVertexBuffer::~V3dVertexBuffer() {
  // Only fast vertex memory needs its context; heap data is freed without it.
  FreeVertexMemory(memoryKind == kVertexMemoryFast ? context : nullptr, data, memoryKind);
}

// ---- Builder ----------------------------------------------------------------------

namespace {

// A value set for the next vertex: it replaces one set before since the last
// vertex, else the vertices so far without one get the previous value (or
// this first one) and it follows them.
template <typename T>
void SetAttribute(DynamicStream<T>& array, int vertexCount, const T& value) {
  // One element more than there are vertices means a value is already waiting for the next vertex.
  // After 3 vertices without a colour, setting red stores 4 reds, the last one waiting; setting
  // blue before the next vertex turns just that fourth one blue.
  if (array.count > vertexCount) {
    array[array.count - 1] = value;
    return;
  }
  const T fill = array.count > 0 ? array[array.count - 1] : value;
  while (array.count < vertexCount)
    if (!array.Append(fill)) return;
  array.Append(value);
}

// A new vertex takes the attribute's current value.
template <typename T>
void CarryAttribute(DynamicStream<T>& array, int vertexCount) {
  // An attribute that was never set stays empty, which keeps it out of the batch's format.
  if (array.count == 0) return;
  // A waiting value already brings the count level with the new vertex, so nothing is added;
  // otherwise the last value is repeated.
  while (array.count < vertexCount)
    if (!array.Append(array[array.count - 1])) return;
}

}  // namespace

void RenderListBuilder::AppendVertex(const XYZ& p) {
  // When the vertex cannot be stored the attributes are left alone too, so the counts stay in
  // step.
  if (!vertices.Append(p)) return;
  CarryAttribute(normals, vertices.count);
  CarryAttribute(colors, vertices.count);
  CarryAttribute(texCoords, vertices.count);
}

void RenderListBuilder::AppendNormal(const XYZ& n) { SetAttribute(normals, vertices.count, n); }
void RenderListBuilder::AppendColor(const RGBA& c) { SetAttribute(colors, vertices.count, c); }
void RenderListBuilder::AppendTexCoord(const XY& st) { SetAttribute(texCoords, vertices.count, st); }

RenderListBuilder::~RenderListBuilder() { ReleaseExternals(); }

void RenderListBuilder::ClearArrays() {
  vertices.Clearance();
  normals.Clearance();
  colors.Clearance();
  texCoords.Clearance();
  indices.Clearance();
}

void RenderListBuilder::ReleaseExternals() {
  // An array whose ownership bit is clear is borrowed, so its pointer is dropped without freeing.
  // The pointer is taken by reference, which lets the lambda null the member itself.
  auto release = [this](auto*& array, uint32_t bit) {
    if (ownership & bit) MemFree(array);
    array = nullptr;
  };
  release(externalVertices, kOwnVertices);
  release(externalNormals, kOwnNormals);
  release(externalColors, kOwnColors);
  release(externalTexCoords, kOwnTexCoords);
  release(secondTexCoords, kOwnSecondTexCoords);
  // The shared buffer belongs to the device's ring or to a list, so it is forgotten here, not
  // freed.
  sharedVertexBuffer = nullptr;
  // With the bits cleared and the pointers null, a second call frees nothing.
  ownership = 0;
}

int32_t RenderListBuilder::ExternalCount() const {
  if (gridSize[0] <= 0 || gridSize[1] <= 0) return 0;
  // A grid of 65536 x 65536 has 4294967296 points, too many for int32_t. It counts as 0, and the
  // batch is then skipped instead of using a wrapped number.
  const int64_t n = int64_t(gridSize[0]) * gridSize[1];
  return n > std::numeric_limits<int32_t>::max() ? 0 : int32_t(n);
}

// Closes one batch. In indexed mode the first batch packs the external grid into a shared vertex
// buffer, and later batches reuse it and add just their own index buffers. Three indexed batches
// over one grid thus give one vertex buffer and three index buffers.
void EndRenderListBatch(DrawDeviceInterface& device) {
  RenderListBuilder& b = device.renderListBuilder;
  const bool indexed = b.mode & kRenderListIndexed;
  const BatchArrays arrays = indexed ? ExternalArrays(b) : RecordedArrays(b);
  if (arrays.vertices && arrays.count > 0) {
    if ((b.mode & kRenderListMakeBuffers) && !b.sharedVertexBuffer) {
      if (auto buffer = MakeVertexBuffer(device, b, arrays)) {
        // The pointer is noted before the move, because the unique_ptr is empty afterwards.
        if (indexed) b.sharedVertexBuffer = buffer.get();
        device.vertexBufferRing.Append(std::move(buffer));
      }
    }
    if (indexed && b.indices.count > 0 && b.sharedVertexBuffer) device.indexBufferRing.Append(MakeIndexBuffer(b));
  }
  // Runs even when nothing was built, so the next batch starts empty. The external arrays and the
  // shared buffer stay until ClearRenderListBuilder.
  b.ClearArrays();
}

void ClearRenderListBuilder(DrawDeviceInterface& device) {
  device.renderListBuilder.ClearArrays();
  device.renderListBuilder.ReleaseExternals();
}

// ---- The device's recording and drawing --------------------------------------------

void DrawDeviceInterface::EnableRenderList() {
  // Recording is marked both in the 3D state and on the device; DisableRenderList clears the same
  // pair.
  CurrentV3dState().flags |= kV3dRecordRenderList;
  deviceFlags |= kDeviceRenderList;
}

void DrawDeviceInterface::DisableRenderList() {
  CurrentV3dState().flags &= ~uint32_t(kV3dRecordRenderList);
  deviceFlags &= ~kDeviceRenderList;
}

std::unique_ptr<VDrawList> DrawDeviceInterface::GetRenderList() {
  if (vertexBufferRing.Empty()) return nullptr;
  auto list = std::make_unique<VDrawList>();
  list->context = GLContext();
  // Both rings are emptied into the list together, because the index buffers point at these vertex
  // buffers.
  list->vertexBuffers.TakeFrom(vertexBufferRing);
  list->indexBuffers.TakeFrom(indexBufferRing);
  // The list now decides how long the shared buffer lives. Keeping the pointer would let a later
  // batch index a buffer that may be gone; without it the next indexed batch makes its own.
  renderListBuilder.sharedVertexBuffer = nullptr;
  return list;
}

void DrawDeviceInterface::Render(V3dVertexBuffer* vertexBuffer, V3dIndexBuffer* indexBuffer, uint32_t flags) {
  if (!vertexBuffer || !vertexBuffer->data || vertexBuffer->stride <= 0) return;
  V3dVertexBuffer& vb = *vertexBuffer;
  // GL reads the arrays at each index: one outside the buffer draws nothing.
  if (indexBuffer && !IndicesWithin(*indexBuffer, vb.count)) return;
  const bool fast = vb.memoryKind == kVertexMemoryFast;
  const bool colored = IsColorFormat(vb.format);
  // The arrays point into the buffer only while it draws.
  glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
  if (fast) SetVertexArrayRange(vb.context, vb.data, size_t(vb.size));
  glInterleavedArrays(vb.format, vb.stride, vb.data);
  if (fast) LockArrays(vb.context, 0, vb.count);
  // Lets the vertex colours drive the material, which lighting would otherwise take from the fixed
  // material settings.
  if (colored) V3dEnableColorMaterial(flags);
  // With this quirk, indexed buffers are sent vertex by vertex, while unindexed ones still use the
  // arrays.
  if (quirkBits & kGLQuirkNoVertexArrays) {
    if (indexBuffer) {
      if (vb.format == kFormatT2F_C4F_N3F_V3F) V3dEnableColorMaterial(0);
      DrawIndexedImmediately(vb, *indexBuffer);
    } else {
      glInterleavedArrays(vb.format, vb.stride, vb.data);
      LockArrays(vb.context, 0, vb.count);
      glDrawArrays(vb.primitive, 0, vb.count);
      UnlockArrays(vb.context);
    }
  } else if (indexBuffer) {
    // The indices are stored signed but read as unsigned. The range check above has ruled out
    // negative values, so both readings agree.
    glDrawElements(vb.primitive, indexBuffer->Count(), GL_UNSIGNED_INT, indexBuffer->indices.data());
  } else {
    glDrawArrays(vb.primitive, 0, vb.count);
  }
  if (colored) {
    // The colour is reset while colour tracking is still on, so the material follows it instead of
    // keeping a colour from the buffer.
    V3dDefaultColor();
    glDisable(GL_COLOR_MATERIAL);
  }
  if (fast) {
    UnlockArrays(vb.context);
    EnableVertexArrayRange(vb.context);
  }
  glPopClientAttrib();
}

// ---- Lists ----------------------------------------------------------------------------

void VDrawList::Render(uint32_t renderFlags) {
  // Draws on the device current now, which need not be the one that recorded the list.
  DrawDeviceInterface* device = V3dCurrentDevice();
  if (!device) return;
  V3dIndexBuffer* first = indexBuffers.First();
  // The first index buffer decides for the whole list: if it names a vertex buffer, drawing goes
  // through the index buffers, and a vertex buffer none of them names is not drawn.
  if (first && first->vertexBuffer) {
    indexBuffers.ForEach([&](V3dIndexBuffer* ib) { device->Render(ib->vertexBuffer, ib, renderFlags); });
  } else {
    vertexBuffers.ForEach([&](V3dVertexBuffer* vb) { device->Render(vb, nullptr, renderFlags); });
  }
}

void VDrawList::Clear() {
  // Index buffers point into the vertex buffers: they go first.
  indexBuffers.Clear();
  vertexBuffers.Clear();
}

void* GetVertexBufferLayout(const V3dVertexBuffer* buffer, V3dVertexLayout* layout) {
  if (!buffer) return nullptr;
  // Fast memory gets its range set before the caller touches the data, as when the buffer was
  // built. EnableVertexBufferClientState is the matching call for afterwards.
  if (buffer->memoryKind == kVertexMemoryFast) SetVertexArrayRange(buffer->context, buffer->data, size_t(buffer->size));
  if (layout) {
    *layout = VertexFormatLayout(buffer->format);
    // The buffer's own size and stride replace those from the format table.
    layout->size = buffer->size;
    layout->stride = buffer->stride;
  }
  // The memory stays the buffer's, so the pointer is good for as long as the buffer lives.
  return buffer->data;
}

void EnableVertexBufferClientState(const V3dVertexBuffer* buffer) {
  if (buffer && buffer->memoryKind == kVertexMemoryFast) EnableVertexArrayRange(buffer->context);
}

// Takes the cache over and destroys it on return. The texture names are deleted through GL, so the
// context they belong to, or one sharing with it, has to be current.
void FreeRenderCache(std::unique_ptr<RenderCache> cache) {
  if (!cache) return;
  for (RenderCacheTextureSlot& slot : cache->textureSlots) {
    if (slot.name != 0) glDeleteTextures(1, &slot.name);
    slot = RenderCacheTextureSlot{};
  }
  for (std::unique_ptr<VDrawList>& list : cache->drawLists) {
    // Clearing first releases the index buffers before the vertex buffers they point into.
    if (list) list->Clear();
    list.reset();
  }
}
