/*
 * Calls OpenGL extension functions through the entry slots of a context record and skips the call
 * when the record or the entry is missing. The multitexture calls find the record through the
 * current device each time; the memory and array calls take it from the caller and also want the
 * accelerated capability. The kind that AllocVertexMemory reports must travel with the block,
 * because FreeVertexMemory picks the allocator by it.
 */
#include "engine/platform/draw/v3d_extensions.h"

#include <GL/gl.h>

#include <cstdlib>

#include "engine/platform/draw/draw_device_interface.h"
#include "engine/platform/draw/gl_context_record.h"
#include "engine/platform/draw/v3d_context.h"

namespace {

constexpr GLenum kTexture0 = 0x84C0;
constexpr GLenum kTexture1 = 0x84C1;
constexpr GLenum kVertexArrayRange = 0x851D;

using ActiveTextureFn = void (*)(GLenum);
using MultiTexCoord2fFn = void (*)(GLenum, GLfloat, GLfloat);
using AllocateMemoryFn = void* (*)(GLsizei, GLfloat, GLfloat, GLfloat);
using FreeMemoryFn = void (*)(void*);
using VertexArrayRangeFn = void (*)(GLsizei, const void*);
using LockArraysFn = void (*)(GLint, GLsizei);
using UnlockArraysFn = void (*)();

GLContextRecord* CurrentRecord() {
  DrawDeviceInterface* device = V3dCurrentDevice();
  return device ? device->GLContext() : nullptr;
}

template <class Fn>
Fn EntryOf(GLContextRecord* record, GLEntrySlot slot) {
  // A missing record and an empty slot both come out as null, so callers test one pointer.
  return record ? reinterpret_cast<Fn>(record->Entry(slot)) : nullptr;
}

bool Accelerated(const GLContextRecord* record) { return record && (record->cachedCapabilities & kGLCapAccelerated); }

GLenum UnitEnum(int unit) { return unit == 0 ? kTexture0 : kTexture1; }

}  // namespace

void V3dActiveTexture(int unit) {
  if (auto fn = EntryOf<ActiveTextureFn>(CurrentRecord(), kGLEntryActiveTexture)) fn(UnitEnum(unit));
}

void V3dMultiTexCoord(int unit, float s, float t) {
  if (auto fn = EntryOf<MultiTexCoord2fFn>(CurrentRecord(), kGLEntryMultiTexCoord2f)) fn(UnitEnum(unit), s, t);
}

void* AllocVertexMemory(GLContextRecord* record, size_t size, uint16_t& kind) {
  if (Accelerated(record)) {
    if (auto fn = EntryOf<AllocateMemoryFn>(record, kGLEntryAllocateMemory)) {
      // The driver can refuse, for example when its memory is used up; the request then falls
      // through to the heap and only the kind tells the caller.
      if (void* data = fn(static_cast<GLsizei>(size), 0.0f, 1.0f, 1.0f)) {
        kind = kVertexMemoryFast;
        return data;
      }
    }
  }
  kind = kVertexMemoryHeap;
  return std::malloc(size);
}

void FreeVertexMemory(GLContextRecord* record, void* data, uint16_t kind) {
  // Null is accepted whatever the kind, so an allocation that failed can be passed here too.
  if (!data) return;
  if (kind == kVertexMemoryFast && Accelerated(record)) {
    if (auto fn = EntryOf<FreeMemoryFn>(record, kGLEntryFreeMemory)) {
      fn(data);
      return;
    }
  }
  std::free(data);
}

void SetVertexArrayRange(GLContextRecord* record, void* data, size_t size) {
  if (!Accelerated(record)) return;
  if (auto fn = EntryOf<VertexArrayRangeFn>(record, kGLEntryVertexArrayRange)) {
    fn(static_cast<GLsizei>(size), data);
    glEnableClientState(kVertexArrayRange);
  }
}

void EnableVertexArrayRange(GLContextRecord* record) {
  if (Accelerated(record)) glEnableClientState(kVertexArrayRange);
}

void LockArrays(GLContextRecord* record, int first, int count) {
  if (!Accelerated(record)) return;
  if (auto fn = EntryOf<LockArraysFn>(record, kGLEntryLockArrays)) fn(first, count);
}

void UnlockArrays(GLContextRecord* record) {
  if (!Accelerated(record)) return;
  if (auto fn = EntryOf<UnlockArraysFn>(record, kGLEntryUnlockArrays)) fn();
}

bool MakeContextCurrent(GLContextRecord* record) {
  // Releasing counts as success; only a real record can report failure.
  if (!record) {
    os::GLContext::ReleaseCurrent();
    return true;
  }
  return record->MakeCurrent();
}
