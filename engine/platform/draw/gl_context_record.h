// The OpenGL rendering context of a drawing device and the capability probe
// that turns the driver's strings into the capability bits, driver quirk
// bits and texture unit count that the OpenGL drawing code reads.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/os/gl_context.h"

// Capability bits of a drawing device.
enum GLCapability : uint32_t {
  kGLCapMultitexture = 0x1,
  kGLCapMultisample = 0x2,
  kGLCapTextureCompression = 0x4,
  kGLCapTextureCubeMap = 0x8,
  kGLCapTextureEnvAdd = 0x10,
  kGLCapTextureEnvCombine = 0x20,
  kGLCapTransposeMatrix = 0x40,
  kGLCapBufferRegion = 0x80,
  kGLCapRescaleNormal = 0x8000,
  // NV_vertex_array_range, or any renderer but the software "GDI Generic".
  kGLCapAccelerated = 0x40000000,
  kGLCapProbed = 0x80000000,
};

// Bits of a device's second capability word: 3D features the settings
// switch off.
enum GLSettingBit : uint32_t {
  kGLSettingNoTextureShadows = 0x1,  // shadows through stencil volumes only
  kGLSettingShadowsOff = 0x8,
};

// Driver quirk bits: 0x4 draws sized points as quads, 0x10 draws recorded
// buffers vertex by vertex instead of through vertex arrays.
enum GLQuirk : uint32_t {
  kGLQuirkRadeon = 0x1,
  kGLQuirkVoodoo3 = 0x2,
  kGLQuirkPointsAsQuads = 0x4,
  kGLQuirkOldDriver = 0x8,
  kGLQuirkNoVertexArrays = 0x10,
};

// The three device fields the probe fills.
struct GLCapabilities {
  uint32_t capabilityBits = 0;
  uint32_t quirkBits = 0;
  int32_t textureUnits = 1;
};

// Whether a space-separated token of the extension list ends in '_'
// followed by `name` ("GL_ARB_multitexture" holds "multitexture").
bool HasExtension(std::string_view extensions, std::string_view name);

// The capabilities a driver's strings give.
GLCapabilities CapabilitiesFromDriver(const os::GLDriverInfo& driver);

// Slots of a record's extension entry points; the others are unused.
enum GLEntrySlot : int {
  kGLEntryActiveTexture = 0,         // glActiveTextureARB
  kGLEntryMultiTexCoord2f = 2,       // glMultiTexCoord2fARB
  kGLEntryLoadTransposeMatrixf = 5,  // glLoadTransposeMatrixfARB
  kGLEntryAllocateMemory = 7,        // wglAllocateMemoryNV
  kGLEntryFreeMemory = 8,            // wglFreeMemoryNV
  kGLEntryVertexArrayRange = 10,     // glVertexArrayRangeNV
  kGLEntryLockArrays = 11,           // glLockArraysEXT
  kGLEntryUnlockArrays = 12,         // glUnlockArraysEXT
};

// One per device that has a rendering context; the device owns it.
class GLContextRecord {
 public:
  static constexpr int kExtensionEntryCount = 13;

  // The record holds no rendering context when `context` is null.
  explicit GLContextRecord(std::unique_ptr<os::GLContext> context);
  ~GLContextRecord();
  GLContextRecord(const GLContextRecord&) = delete;
  GLContextRecord& operator=(const GLContextRecord&) = delete;

  os::GLContext* Context() const { return context_.get(); }
  bool HasRenderingContext() const { return context_ != nullptr; }
  // Makes the rendering context current; false without one.
  bool MakeCurrent();

  // Fills `device` from the driver once per record: later calls change
  // nothing. The record's own context is current while the driver is asked
  // and the context that was current before is current again afterwards.
  void ProbeCapabilities(GLCapabilities& device);
  // The same for given strings, for a record whose driver was asked.
  void ApplyProbe(const os::GLDriverInfo& driver, GLCapabilities& device);

  // A copy of the device's capability bits after the first probe; 0 before.
  uint32_t cachedCapabilities = 0;
  uint32_t reserved = 0;
  // The entry point of a slot, asked of the driver on the first use of the
  // slot; null when the driver lacks it (asked again next time).
  void* Entry(GLEntrySlot slot);

  std::array<void*, kExtensionEntryCount> extensionEntries{};

 private:
  std::unique_ptr<os::GLContext> context_;
};
