/*
 * Turns a driver's renderer, version and extension strings into capability bits, quirk bits and a
 * texture unit count, and looks up extension entry points on demand. ProbeCapabilities asks the
 * driver while its own context is current and hands the strings to ApplyProbe, which fills the
 * device's fields and keeps a copy of the capability bits. A non-zero copy is the sign that the
 * probe is done, so both methods return early from then on.
 */
#include "engine/platform/draw/gl_context_record.h"

#include <string>

#include "engine/platform/draw/image_size_adjustment.h"
#include "engine/platform/draw/v3d_textures.h"

namespace {

struct ExtensionBit {
  std::string_view name;
  uint32_t bit;
};

constexpr ExtensionBit kExtensionBits[] = {
    {"multitexture", kGLCapMultitexture},
    {"multisample", kGLCapMultisample},
    {"texture_compression", kGLCapTextureCompression},
    {"texture_cube_map", kGLCapTextureCubeMap},
    {"texture_env_add", kGLCapTextureEnvAdd},
    {"transpose_matrix", kGLCapTransposeMatrix},
    {"buffer_region", kGLCapBufferRegion},
    {"texture_env_combine", kGLCapTextureEnvCombine},
    {"NV_vertex_array_range", kGLCapAccelerated},
    {"rescale_normal", kGLCapRescaleNormal},
};

// The character at `i`, or the terminator past the end: short version
// strings are read as the driver's zero-terminated ones were.
char At(std::string_view s, size_t i) { return i < s.size() ? s[i] : '\0'; }

bool StartsWithOldDigit(std::string_view version) {
  const char c = At(version, 0);
  return c >= '0' && c <= '1';
}

uint32_t QuirksFor(std::string_view renderer, std::string_view version) {
  uint32_t quirks = 0;
  if (renderer.starts_with("Radeon") && StartsWithOldDigit(version)) {
    quirks |= kGLQuirkRadeon | kGLQuirkOldDriver;
    // On a Radeon, "1.2.1" gives all four bits, since '2', '1' and the terminator pass the three
    // tests. "1.3.0" fails the first test and gives only the Radeon and old-driver bits.
    if (At(version, 2) <= '2' && At(version, 4) <= '2' && At(version, 5) < '2')
      quirks |= kGLQuirkPointsAsQuads | kGLQuirkNoVertexArrays;
  }
  if (renderer.starts_with("3Dfx/Voodoo3") && StartsWithOldDigit(version))
    quirks |= kGLQuirkVoodoo3 | kGLQuirkOldDriver;
  return quirks;
}

// The entry-point names of the slots; empty slots are unused.
constexpr std::array<const char*, GLContextRecord::kExtensionEntryCount> kEntryNames = {
    "glActiveTextureARB",        nullptr,           "glMultiTexCoord2fARB", nullptr,           nullptr,
    "glLoadTransposeMatrixfARB", nullptr,           "wglAllocateMemoryNV",  "wglFreeMemoryNV", nullptr,
    "glVertexArrayRangeNV",      "glLockArraysEXT", "glUnlockArraysEXT",
};

}  // namespace

bool HasExtension(std::string_view extensions, std::string_view name) {
  size_t start = 0;
  while (start < extensions.size()) {
    size_t end = extensions.find(' ', start);
    if (end == std::string_view::npos) end = extensions.size();
    const std::string_view token = extensions.substr(start, end - start);
    // The length test must come first: it keeps the index of the '_' check from wrapping below
    // zero, and it rejects the empty tokens that doubled spaces give.
    if (token.size() > name.size() && token.ends_with(name) && token[token.size() - name.size() - 1] == '_')
      return true;
    start = end + 1;
  }
  return false;
}

GLCapabilities CapabilitiesFromDriver(const os::GLDriverInfo& driver) {
  GLCapabilities caps;
  // Set before any match, so a driver without a known extension still yields a non-zero word and
  // counts as probed.
  caps.capabilityBits = kGLCapProbed;
  for (const ExtensionBit& e : kExtensionBits)
    if (HasExtension(driver.extensions, e.name)) caps.capabilityBits |= e.bit;
  if (driver.renderer != "GDI Generic") caps.capabilityBits |= kGLCapAccelerated;
  caps.quirkBits = QuirksFor(driver.renderer, driver.version);
  caps.textureUnits = driver.maxTextureUnits;
  return caps;
}

GLContextRecord::GLContextRecord(std::unique_ptr<os::GLContext> context) : context_(std::move(context)) {}

// The context's texture names go with it.
GLContextRecord::~GLContextRecord() { CurrentTextureRegistry().ForgetContext(this); }

bool GLContextRecord::MakeCurrent() { return context_ && context_->MakeCurrent(); }

void GLContextRecord::ProbeCapabilities(GLCapabilities& device) {
  if (cachedCapabilities != 0 || !context_) return;
  os::GLContext* previous = os::GLContext::Current();
  if (!context_->MakeCurrent()) return;
  const auto driver = os::GLContext::CurrentDriverInfo();
  // The previous context comes back even when the driver gave no information; cachedCapabilities
  // then stays 0 and a later call asks again.
  if (previous != context_.get()) {
    if (previous)
      previous->MakeCurrent();
    else
      os::GLContext::ReleaseCurrent();
  }
  if (driver) ApplyProbe(*driver, device);
}

void GLContextRecord::ApplyProbe(const os::GLDriverInfo& driver, GLCapabilities& device) {
  if (cachedCapabilities != 0) return;
  device = CapabilitiesFromDriver(driver);
  cachedCapabilities = device.capabilityBits;
  if (driver.maxTextureSize > 0) SetDriverMaxTextureSize(driver.maxTextureSize);
}

void* GLContextRecord::Entry(GLEntrySlot slot) {
  const size_t i = static_cast<size_t>(slot);
  // A negative slot becomes a huge index in the cast and is turned away here too.
  if (i >= extensionEntries.size()) return nullptr;
  if (!extensionEntries[i] && kEntryNames[i]) extensionEntries[i] = os::GLContext::ProcAddress(kEntryNames[i]);
  return extensionEntries[i];
}
