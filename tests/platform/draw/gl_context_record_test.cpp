// The capability probe: bits from the driver's strings, quirks of old
// drivers, one probe per record, and the probe on this machine's driver.
#include "engine/platform/draw/gl_context_record.h"

#include <gtest/gtest.h>

#include "engine/os/surface.h"
#include "engine/platform/draw/image_size_adjustment.h"

namespace {

// Checks how a driver's strings become capability and quirk bits, and how a GLContextRecord keeps
// the result of its one probe. Driver builds the strings by hand, so CapabilitiesFromDriver and
// ApplyProbe can be tested without a rendering context. The tests that call ProbeCapabilities on a
// real context need an off-screen one from this machine. The current context and the texture size
// limits are shared beyond a single record, so those tests also look at what a probe leaves behind
// in them.
os::GLDriverInfo Driver(const char* renderer, const char* version, const char* extensions) {
  os::GLDriverInfo d;
  d.renderer = renderer;
  d.version = version;
  d.extensions = extensions;
  d.maxTextureUnits = 2;
  return d;
}

TEST(GLProbeTest, ExtensionTokensSetTheirBits) {
  struct Case {
    const char* extensions;
    // The bits expected besides kGLCapProbed. 0x11 is 0x1 for multitexture plus 0x10 for
    // texture_env_add.
    uint32_t bits;
  } cases[] = {
      {"GL_ARB_multitexture GL_EXT_texture_env_add", 0x11},
      // A token that only holds the name inside it sets nothing.
      {"GL_EXT_texture_compression_s3tc", 0},
      // A longer token before the exact one does not hide it.
      {"GL_3DFX_texture_compression_FXT1 GL_ARB_texture_compression", kGLCapTextureCompression},
      {"GL_ARB_texture_env_combine_x GL_ARB_texture_env_combine", kGLCapTextureEnvCombine},
      {"GL_EXT_rescale_normal GL_ARB_transpose_matrix GL_KTX_buffer_region", 0x80C0},
      {"GL_ARB_multisample GL_ARB_texture_cube_map", 0xA},
      {"multitexture _multitexture", kGLCapMultitexture},
      {"", 0},
  };
  for (const Case& c : cases) {
    const GLCapabilities caps = CapabilitiesFromDriver(Driver("GDI Generic", "1.1.0", c.extensions));
    // The whole word is compared, which works because "GDI Generic" without vertex_array_range
    // does not get the accelerated bit.
    EXPECT_EQ(caps.capabilityBits, kGLCapProbed | c.bits) << c.extensions;
  }
  // The same result as a plain number, so a change in the value of the constants is noticed too.
  EXPECT_EQ(CapabilitiesFromDriver(Driver("GDI Generic", "1.1.0", "GL_ARB_multitexture GL_EXT_texture_env_add"))
                .capabilityBits,
            0x80000011u);
}

TEST(GLProbeTest, OnlyTheSoftwareRendererLacksAccelerationWithoutVertexArrayRange) {
  EXPECT_EQ(CapabilitiesFromDriver(Driver("GDI Generic", "1.1", "")).capabilityBits & kGLCapAccelerated, 0u);
  EXPECT_NE(CapabilitiesFromDriver(Driver("GDI Generic", "1.1", "GL_NV_vertex_array_range")).capabilityBits &
                kGLCapAccelerated,
            0u);
  // The renderer name has to match in full; a longer name that begins the same way counts as
  // accelerated.
  EXPECT_NE(CapabilitiesFromDriver(Driver("GDI Generic 2", "1.1", "")).capabilityBits & kGLCapAccelerated, 0u);
  // llvmpipe draws in software, yet it has the bit: the bit follows from the name and extensions,
  // not from speed.
  EXPECT_NE(CapabilitiesFromDriver(Driver("llvmpipe", "4.5", "")).capabilityBits & kGLCapAccelerated, 0u);
}

TEST(GLProbeTest, OldRadeonAndVoodooDriversGetQuirks) {
  struct Case {
    const char* renderer;
    const char* version;
    // Quirks depend on renderer and version together. Radeon 7000 gets 0x1D at 1.2, only 0x9 at
    // 1.3.1 and none at 2.0. An empty version gives none, and so does "ATI Radeon" at 1.2.0, so
    // holding the word Radeon is not enough.
    uint32_t quirks;
  } cases[] = {
      {"Radeon 7000", "1.2.0", 0x1D}, {"Radeon 7000", "1.3.1", 0x9}, {"Radeon 7000", "2.0", 0},
      {"Radeon 7000", "1.2", 0x1D},   {"Radeon 7000", "", 0},        {"3Dfx/Voodoo3 (tm)", "1.1.9", 0xA},
      {"3Dfx/Voodoo3", "3.0", 0},     {"ATI Radeon", "1.2.0", 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CapabilitiesFromDriver(Driver(c.renderer, c.version, "")).quirkBits, c.quirks)
        << c.renderer << " " << c.version;
  EXPECT_EQ(CapabilitiesFromDriver(Driver("x", "1", "")).textureUnits, 2);
}

TEST(GLProbeTest, ARecordProbesOnceEvenWhenTheStringsChange) {
  // No context is needed, since ApplyProbe works from the strings it is given.
  GLContextRecord record(nullptr);
  GLCapabilities device;
  record.ApplyProbe(Driver("Radeon 7000", "1.2.0", "GL_ARB_multitexture"), device);
  // 0x80000000 for probed, 0x40000000 for accelerated and 0x1 for multitexture.
  EXPECT_EQ(device.capabilityBits, 0xC0000001u);
  EXPECT_EQ(record.cachedCapabilities, 0xC0000001u);
  const GLCapabilities before = device;
  // Had these strings been applied, the accelerated bit and the quirks of the old Radeon would be
  // gone.
  record.ApplyProbe(Driver("GDI Generic", "2.0", "GL_ARB_multisample"), device);
  EXPECT_EQ(device.capabilityBits, before.capabilityBits);
  EXPECT_EQ(device.quirkBits, before.quirkBits);
}

TEST(GLProbeTest, ProbeOnThisDriverRunsInItsOwnContextAndGivesTheOldOneBack) {
  auto surface = os::Surface::Create(8, 8);
  auto other_surface = os::Surface::Create(8, 8);
  auto other = os::GLContext::CreateOffscreen(*other_surface);
  ASSERT_NE(other, nullptr);
  GLContextRecord record(os::GLContext::CreateOffscreen(*surface));
  ASSERT_TRUE(record.HasRenderingContext());

  // Another context is current before the probe, so the check below can tell whether the probe put
  // it back.
  ASSERT_TRUE(other->MakeCurrent());
  GLCapabilities device;
  record.ProbeCapabilities(device);
  EXPECT_EQ(os::GLContext::Current(), other.get());
  // Mesa names texture compression and combine in longer tokens first.
  const uint32_t wanted = kGLCapProbed | kGLCapMultitexture | kGLCapTextureCompression | kGLCapTextureEnvCombine;
  EXPECT_EQ(device.capabilityBits & wanted, wanted);
  EXPECT_GE(device.textureUnits, 2);
  EXPECT_EQ(record.cachedCapabilities, device.capabilityBits);

  // A second probe changes nothing.
  GLCapabilities again;
  // 7 is only a marker. A record that has already probed leaves the passed object alone and does
  // not even copy its kept bits into it.
  again.capabilityBits = 7;
  record.ProbeCapabilities(again);
  EXPECT_EQ(again.capabilityBits, 7u);

  // With nothing current beforehand, the probe must leave nothing current afterwards.
  os::GLContext::ReleaseCurrent();
  GLContextRecord fresh(os::GLContext::CreateOffscreen(*surface));
  GLCapabilities third;
  fresh.ProbeCapabilities(third);
  EXPECT_EQ(os::GLContext::Current(), nullptr);
  EXPECT_EQ(third.capabilityBits, device.capabilityBits);
  GLContextRecord empty(nullptr);
  GLCapabilities none;
  empty.ProbeCapabilities(none);
  // Without a context there is no probe, so even kGLCapProbed stays unset.
  EXPECT_EQ(none.capabilityBits, 0u);
}

TEST(GLProbeTest, TheProbedTextureLimitCapsTheApplicationsTextureSize) {
  const int savedSetting = MaxTextureSize();
  const int savedDriver = DriverMaxTextureSize();
  SetDriverMaxTextureSize(0);
  // 1 << 20 is 1048576, far above the 512 reported below, so the limit that comes out is the
  // driver's.
  MaxTextureSize() = 1 << 20;
  GLContextRecord record(nullptr);
  GLCapabilities device;
  os::GLDriverInfo small = Driver("llvmpipe", "4.5", "");
  small.maxTextureSize = 512;
  record.ApplyProbe(small, device);
  EXPECT_EQ(DriverMaxTextureSize(), 512);
  EXPECT_EQ(TextureSizeLimit(), 512);

  // This machine's driver, asked through a record of its own.
  auto surface = os::Surface::Create(8, 8);
  GLContextRecord real(os::GLContext::CreateOffscreen(*surface));
  ASSERT_TRUE(real.HasRenderingContext());
  ASSERT_TRUE(real.MakeCurrent());
  // Has to be read while the context is current, before it is released.
  const int driverLimit = os::GLContext::CurrentDriverInfo()->maxTextureSize;
  os::GLContext::ReleaseCurrent();
  ASSERT_GT(driverLimit, 0);
  // device already holds the bits of the made-up driver, but the probe still runs, because being
  // probed is kept per record. The new limit replaces the 512.
  real.ProbeCapabilities(device);
  EXPECT_EQ(DriverMaxTextureSize(), driverLimit);
  EXPECT_EQ(TextureSizeLimit(), driverLimit);
  MaxTextureSize() = savedSetting;
  SetDriverMaxTextureSize(savedDriver);
}

TEST(GLProbeTest, EntryPointsResolveOnFirstUseAndMissingOnesStayNull) {
  GLContextRecord record(nullptr);
  void* lock = record.Entry(kGLEntryLockArrays);
  EXPECT_NE(lock, nullptr);  // Mesa offers EXT_compiled_vertex_array
  // The resolved address is kept in the slot's place in the record's table.
  EXPECT_EQ(record.extensionEntries[kGLEntryLockArrays], lock);
  // The NV vertex memory of another platform does not exist here.
  EXPECT_EQ(record.Entry(kGLEntryAllocateMemory), nullptr);
  EXPECT_EQ(record.Entry(static_cast<GLEntrySlot>(1)), nullptr);
}

}  // namespace
