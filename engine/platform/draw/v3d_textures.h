// The OpenGL texture layer: texture records and the registry that ties each
// GL texture name to its record and rendering context, 2D textures and
// their environments, the two texture units, environment cube maps and
// projected textures for depth comparisons.
//
// Main thread only, with the current device's rendering context current.
#pragma once

#include <cstdint>
#include <deque>
#include <span>
#include <vector>

#include "engine/core/geo_types.h"

class GLContextRecord;

// A texture as OpenGL knows it. It has no name until its first use; the
// name lives until V3dClearTexture, which the destructor also runs, or
// until its rendering context goes away.
struct V3DTexture {
  V3DTexture() = default;
  ~V3DTexture();
  V3DTexture(const V3DTexture&) = delete;
  V3DTexture& operator=(const V3DTexture&) = delete;

  uint32_t name = 0;                   // GL texture name; 0 = none yet
  GLContextRecord* context = nullptr;  // the record of the device that made the name
};

// The textures of one rendering context, indexed by GL name.
struct V3dTextureContext {
  GLContextRecord* context = nullptr;
  std::vector<V3DTexture*> textures;  // the size is the capacity; unused names are null
};

// Every rendering context that has made a texture name. It lets the engine
// find the record of every name and delete textures in the right context.
class V3dTextureRegistry {
 public:
  // The array grows by this many entries, or to the name + 1 when more.
  static constexpr size_t kGrowth = 100;

  V3dTextureContext* Find(const GLContextRecord* context);
  // The context's entry, made and appended when missing.
  V3dTextureContext& Require(GLContextRecord* context);
  // The texture of a name in a context; null when none is registered.
  V3DTexture* TextureOf(const GLContextRecord* context, uint32_t name);
  void Register(V3DTexture& texture);
  void Unregister(const V3DTexture& texture);
  // The context is going away together with its names: its textures keep
  // no name and the entry is dropped. No GL call is made.
  void ForgetContext(const GLContextRecord* context);
  const std::deque<V3dTextureContext>& Contexts() const { return contexts_; }

 private:
  std::deque<V3dTextureContext> contexts_;
};

V3dTextureRegistry& CurrentTextureRegistry();

// Environment kinds of V3dSetTextureEnv; every other kind modulates.
enum V3dTextureEnvKind : int {
  kV3dEnvModulate = 0,
  kV3dEnvAdd = 7,  // with the texture_env_add capability
  kV3dEnvDecal = 8,
};

// Pixel layouts of V3dTexture2D. Rows of 3-byte pixels are padded to a
// multiple of four bytes.
enum V3dTextureFormat : int {
  kV3dTextureRGBA = 0,       // RGBA bytes, 4 components
  kV3dTextureBGRA = 1,       // BGRA bytes into RGBA8
  kV3dTextureBGRAasRGB = 2,  // BGRA bytes into RGB8
  kV3dTextureRGB = 3,        // RGB bytes into RGB8
  kV3dTextureBGR = 4,        // BGR bytes into RGB8
  kV3dTextureRGB565 = 5,     // 16-bit 5-6-5 pixels into RGB5
};

// Modes of V3dBindTexture; every other mode modulates.
enum V3dBindMode : int {
  kV3dBindModulate = 0,
  kV3dBindBlend = 1,  // GL_BLEND toward the grey environment colour
  kV3dBindAdd = 2,
};

// The largest side of an image the texture functions accept; larger ones
// are refused as broken input (nothing is loaded).
constexpr int kV3dMaxImageSide = 65536;

// Gives the texture a name in the current device's rendering context and
// registers it there; nothing when no device is current.
void V3dCreateTextureHandle(V3DTexture& texture);
// Deletes the name in the texture's own context (made current for the
// deletion when it is not, the previous context current again afterwards)
// and leaves the texture without name and context.
void V3dClearTexture(V3DTexture& texture);

// Enables 2D texturing, binds the texture (naming it when it has no name)
// and sets the environment. A texture that had no name is loaded from the
// pixels, scaled down first when a side exceeds the driver's maximum.
// Nothing is loaded for an unknown format or pixels too short for the size.
void V3dTexture2D(int width, int height, std::span<const uint8_t> pixels, V3DTexture& texture, bool mipmaps,
                  int envKind, int format);
void V3dSetTextureEnv(int kind);
// The side of the largest texture the current context takes.
int V3dMaxTextureSize();
// Loads width x height RGBA pixels into the bound 2D texture as 4
// components, scaled down first when a side exceeds the maximum.
void V3dLoadTextureImage(int width, int height, std::span<const uint8_t> rgba, bool mipmaps);
// Nothing for a texture without a name; unit < 0 keeps the active unit.
void V3dBindTexture(const V3DTexture& texture, int unit, int mode, float grey);
// Texture generation and 1D and 2D texturing off on the active unit.
void V3dDisableTexturing();
// Alpha test off, depth test GL_LEQUAL, both units modulating with
// texturing off; unit 0 stays active.
void V3dResetTextureUnits();

// One face (0-5: +x, -x, +y, -y, +z, -z) of an environment cube map from
// size x size RGBA pixels. With neither pixels nor texture the cube map is
// unbound. The texture, named on first use, gets its environment (GL_ADD
// when strength > 1), linear filters, reflection or normal map generation
// and edge clamping once. firstLoad defines the face, else replaces it.
void V3dEnvCubeFace(int face, int size, std::span<const uint8_t> pixels, V3DTexture* texture, bool reflection,
                    bool firstLoad, float strength);
void V3dEnableEnvMap();
void V3dDisableEnvMap();

// Eye-linear texture generation from bias x projection x view, for a 1D
// ramp of depths (ramp true, made on first use) or a 2D map.
void V3dSetupProjectedTexture(bool ramp, V3DTexture& texture, const Matrix4& projection, const Matrix4& view);
// Two units that keep a fragment only where the map's value exceeds the
// ramp's value at the fragment's depth; V3dResetTextureUnits ends it.
void V3dStartTwoTextureBlend(V3DTexture& ramp, V3DTexture& map, const Matrix4& projection, const Matrix4& view);
