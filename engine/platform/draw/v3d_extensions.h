// The OpenGL extension entry points the 3D code uses: ARB multitexture,
// NV vertex memory and EXT compiled vertex arrays. Each resolves its slot of
// the context record on first use and does nothing when the driver lacks
// the entry point.
#pragma once

#include <cstddef>
#include <cstdint>

class GLContextRecord;

// Memory kinds of vertex data.
enum VertexMemoryKind : uint16_t {
  kVertexMemoryFast = 0,  // the driver's vertex-array-range memory
  kVertexMemoryHeap = 2,  // ordinary heap after fast memory was unavailable
};

// Unit 0 is GL_TEXTURE0_ARB; every other unit number GL_TEXTURE1_ARB. Both
// act through the record of the current device.
void V3dActiveTexture(int unit);
void V3dMultiTexCoord(int unit, float s, float t);

// Fast vertex memory with the accelerated capability and the entry point
// (kind kVertexMemoryFast), else the heap (kVertexMemoryHeap). Null only
// when the heap fails too. Free it with FreeVertexMemory of the same record.
void* AllocVertexMemory(GLContextRecord* record, size_t size, uint16_t& kind);
void FreeVertexMemory(GLContextRecord* record, void* data, uint16_t kind);
void SetVertexArrayRange(GLContextRecord* record, void* data, size_t size);
void EnableVertexArrayRange(GLContextRecord* record);
void LockArrays(GLContextRecord* record, int first, int count);
void UnlockArrays(GLContextRecord* record);
// Makes the record's rendering context current; null releases the current one.
bool MakeContextCurrent(GLContextRecord* record);
