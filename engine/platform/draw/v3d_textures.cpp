/*
 * Loads pixel buffers into OpenGL textures, remembers which context owns each texture name, and
 * sets the fixed-function environments and coordinate generation that sample them. A 2D load looks
 * up the pixel layout, checks size and length, shrinks what the driver can't take and then
 * uploads. Names are made on first use and entered in a shared registry, which deletion consults
 * to switch to the owning context and which clears the records when a context goes away. The rest
 * changes state of the active unit and the bound texture, so callers must select the unit and bind
 * before setting parameters.
 */
#include "engine/platform/draw/v3d_textures.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glu.h>

#include <algorithm>
#include <array>
#include <optional>

#include "engine/pixels/image_resize.h"
#include "engine/platform/draw/draw_device_interface.h"
#include "engine/platform/draw/gl_context_record.h"
#include "engine/platform/draw/v3d_context.h"
#include "engine/platform/draw/v3d_extensions.h"
#include "engine/platform/draw/v3d_pixels.h"

namespace {

// How the pixels of a format reach GL.
struct TextureLayout {
  GLint internalFormat;
  GLenum format;
  GLenum type;
  // Decides both the row padding and the path of oversized images: 4-byte pixels are scaled as
  // they are, 3- and 2-byte pixels are expanded first.
  int bytesPerPixel;
};

std::optional<TextureLayout> LayoutOf(int format) {
  switch (format) {
    case kV3dTextureRGBA:
      // The internal format 4 is the OpenGL 1.x component count and means the same as GL_RGBA.
      return TextureLayout{4, GL_RGBA, GL_UNSIGNED_BYTE, 4};
    case kV3dTextureBGRA:
      return TextureLayout{GL_RGBA8, GL_BGRA_EXT, GL_UNSIGNED_BYTE, 4};
    case kV3dTextureBGRAasRGB:
      return TextureLayout{GL_RGB8, GL_BGRA_EXT, GL_UNSIGNED_BYTE, 4};
    case kV3dTextureRGB:
      return TextureLayout{GL_RGB8, GL_RGB, GL_UNSIGNED_BYTE, 3};
    case kV3dTextureBGR:
      return TextureLayout{GL_RGB8, GL_BGR_EXT, GL_UNSIGNED_BYTE, 3};
    case kV3dTextureRGB565:
      return TextureLayout{GL_RGB5, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, 2};
    default:
      return std::nullopt;
  }
}

// Rejecting zero and negative sides here also keeps the row lengths that the callers divide by
// above zero.
bool ValidSize(int width, int height) {
  return width > 0 && height > 0 && width <= kV3dMaxImageSide && height <= kV3dMaxImageSide;
}

// Rows padded to four bytes, as GL unpacks them by default.
size_t PaddedRowBytes(int width, int bytesPerPixel) { return size_t(RowBytes(width, bytesPerPixel * 8, 4)); }

// The pixels of a 3-byte or 5-6-5 layout as four bytes a pixel in the same
// channel order (alpha 255), so they can be scaled.
std::vector<uint8_t> ExpandTo32(std::span<const uint8_t> pixels, int width, int height, const TextureLayout& layout) {
  std::vector<uint8_t> out(size_t(width) * size_t(height) * 4);
  // Source rows carry padding and target rows need none: at width 5, a 3-byte row takes 15 bytes
  // padded to 16, while the output row is exactly 20.
  const size_t rowBytes = PaddedRowBytes(width, layout.bytesPerPixel);
  uint8_t* target = out.data();
  for (int y = 0; y < height; ++y) {
    const uint8_t* row = pixels.data() + size_t(y) * rowBytes;
    for (int x = 0; x < width; ++x, target += 4) {
      if (layout.bytesPerPixel == 3) {
        std::copy_n(row + size_t(x) * 3, 3, target);
      } else {
        // Low byte first. The bytes 0x00 0xF8 give 0xF800, whose top five bits are 31, so red
        // becomes 255 and green and blue 0.
        const unsigned v = row[size_t(x) * 2] | unsigned(row[size_t(x) * 2 + 1]) << 8;
        target[0] = uint8_t((v >> 11) * 255 / 31);
        // Green has six bits and therefore its own divisor: 32 becomes 32 * 255 / 63 = 129, and 63
        // reaches exactly 255.
        target[1] = uint8_t(((v >> 5) & 63) * 255 / 63);
        target[2] = uint8_t((v & 31) * 255 / 31);
      }
      target[3] = 255;
    }
  }
  return out;
}

// Loads the pixels into the bound 2D texture with the unpack alignment of
// the engine's pixel rows, keeping the caller's alignment.
void Upload(int width, int height, const void* data, bool mipmaps, GLint internalFormat, GLenum format, GLenum type) {
  // The initial 4 is what gets restored if GL leaves the variable unwritten.
  GLint alignment = 4;
  glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  if (mipmaps)
    gluBuild2DMipmaps(GL_TEXTURE_2D, internalFormat, width, height, format, type, data);
  else
    glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, width, height, 0, format, type, data);
  glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
}

void LoadTexture2D(int width, int height, std::span<const uint8_t> pixels, bool mipmaps, int format) {
  const std::optional<TextureLayout> layout = LayoutOf(format);
  if (!layout || !ValidSize(width, height)) return;
  // Dividing avoids a product that could overflow. Padding counts in the last row too: 5 x 3 RGB
  // pixels need 48 bytes, and 47 / 16 = 2 rows is refused.
  if (pixels.size() / PaddedRowBytes(width, layout->bytesPerPixel) < size_t(height)) return;
  const int limit = V3dMaxTextureSize();
  if (width <= limit && height <= limit) {
    Upload(width, height, pixels.data(), mipmaps, layout->internalFormat, layout->format, layout->type);
    return;
  }
  // Too large for the driver: scaled down as four bytes a pixel.
  std::vector<uint8_t> expanded;
  GLenum format32 = layout->format;
  if (layout->bytesPerPixel != 4) {
    expanded = ExpandTo32(pixels, width, height, *layout);
    // The span now points into expanded, which is declared outside this block so that it outlives
    // the scaling below.
    pixels = expanded;
    // Expansion keeps the channel order, so BGR becomes BGRA; RGB and 5-6-5 both come out red
    // first and become RGBA.
    format32 = layout->format == GL_BGR_EXT ? GL_BGRA_EXT : GL_RGBA;
  }
  // Each side is limited on its own, so proportions may change: 4096 x 1024 with a limit of 2048
  // becomes 2048 x 1024. Texture coordinates from 0 to 1 still span the whole image.
  const int w = std::min(width, limit);
  const int h = std::min(height, limit);
  const std::vector<uint8_t> scaled = ImageResize32(pixels, width, height, w, h);
  // The internal format stays that of the original layout, so the alpha added by the expansion is
  // not stored for the RGB formats.
  Upload(w, h, scaled.data(), mipmaps, layout->internalFormat, format32, GL_UNSIGNED_BYTE);
}

bool HasCapability(uint32_t bit) {
  const DrawDeviceInterface* device = V3dCurrentDevice();
  return device && (device->capabilityBits & bit);
}

void SetEnvMode(GLint mode) { glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, mode); }

// These parameters belong to the bound texture object, not to the unit, so the intended texture
// must be bound before the call.
void ClampNearest() {
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

// Both arrays share one index: entry i of kGenSwitches turns on generation of coordinate i of
// kGenCoords. Cube maps use only the first three.
constexpr std::array<GLenum, 4> kGenCoords = {GL_S, GL_T, GL_R, GL_Q};
constexpr std::array<GLenum, 4> kGenSwitches = {GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T, GL_TEXTURE_GEN_R, GL_TEXTURE_GEN_Q};

// Column by column: s = 0.5 z + 0.5 w and t = 128 z + 128 w of the clip
// coordinates, for a ramp of depths.
constexpr Matrix4 kRampBias = {{0, 0, 0.5f, 0.5f}, {0, 0, 128, 128}, {0, 0, 0, 0}, {0, 0, 0, 1}};
// Clip coordinates [-1, 1] to texture coordinates [0, 1].
constexpr Matrix4 kMapBias = {{0.5f, 0, 0, 0.5f}, {0, 0.5f, 0, 0.5f}, {0, 0, 0.5f, 0.5f}, {0, 0, 0, 1}};

// out = a × b with row-major indexing. out must be neither a nor b, because it is written while
// both are still being read.
void MultiplyMatrices(const Matrix4& a, const Matrix4& b, Matrix4& out) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      float sum = 0;
      for (int k = 0; k < 4; ++k) sum += a[r][k] * b[k][c];
      out[r][c] = sum;
    }
}

// The 1D texture of intensities 0 to 255.
void LoadDepthRamp() {
  std::array<uint8_t, 256> ramp{};
  for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = uint8_t(i);
  GLint alignment = 4;
  glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // An intensity texture returns its value as alpha as well as colour; the second unit of
  // V3dStartTwoTextureBlend reads that alpha.
  glTexImage1D(GL_TEXTURE_1D, 0, GL_INTENSITY8, GLsizei(ramp.size()), 0, GL_LUMINANCE, GL_UNSIGNED_BYTE, ramp.data());
  glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
  glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  // Only level 0 is loaded. GL's default minifying filter expects mipmaps and would leave the
  // texture incomplete, so a filter without them is required.
  glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

void SetCombiner(GLenum name, GLint value) { glTexEnvi(GL_TEXTURE_ENV, name, value); }

}  // namespace

// ---- Records and registry --------------------------------------------------

V3DTexture::~V3DTexture() { V3dClearTexture(*this); }

V3dTextureContext* V3dTextureRegistry::Find(const GLContextRecord* context) {
  for (V3dTextureContext& entry : contexts_)
    if (entry.context == context) return &entry;
  return nullptr;
}

// Appending to a deque leaves references to existing entries valid, but ForgetContext erases, so
// don't hold the returned reference across it.
V3dTextureContext& V3dTextureRegistry::Require(GLContextRecord* context) {
  if (V3dTextureContext* entry = Find(context)) return *entry;
  contexts_.push_back(V3dTextureContext{context, {}});
  return contexts_.back();
}

V3DTexture* V3dTextureRegistry::TextureOf(const GLContextRecord* context, uint32_t name) {
  const V3dTextureContext* entry = Find(context);
  // The array is as long as its capacity, so a name inside the bounds can still give null.
  return entry && name < entry->textures.size() ? entry->textures[name] : nullptr;
}

void V3dTextureRegistry::Register(V3DTexture& texture) {
  if (!texture.name || !texture.context) return;
  std::vector<V3DTexture*>& textures = Require(texture.context).textures;
  // An empty array and name 5 give max(100, 6) = 100 entries; 100 entries and name 250 give
  // max(200, 251) = 251. New slots are null.
  if (texture.name >= textures.size()) textures.resize(std::max(textures.size() + kGrowth, size_t(texture.name) + 1));
  textures[texture.name] = &texture;
}

void V3dTextureRegistry::Unregister(const V3DTexture& texture) {
  V3dTextureContext* entry = Find(texture.context);
  // The slot is cleared only while it still points to this record, so a record registered later
  // under the same name stays.
  if (entry && texture.name < entry->textures.size() && entry->textures[texture.name] == &texture)
    entry->textures[texture.name] = nullptr;
}

void V3dTextureRegistry::ForgetContext(const GLContextRecord* context) {
  const auto it = std::find_if(contexts_.begin(), contexts_.end(),
                               [context](const V3dTextureContext& entry) { return entry.context == context; });
  if (it == contexts_.end()) return;
  for (V3DTexture* texture : it->textures) {
    if (!texture) continue;
    // With the name at 0, a later V3dClearTexture or destructor returns at once and never reaches
    // the lost context; the next use can make a new name.
    texture->name = 0;
    texture->context = nullptr;
  }
  contexts_.erase(it);
}

V3dTextureRegistry& CurrentTextureRegistry() {
  // Never destroyed: devices and textures that live in static storage still
  // reach it while the program ends.
  static V3dTextureRegistry& registry = *new V3dTextureRegistry();
  return registry;
}

void V3dCreateTextureHandle(V3DTexture& texture) {
  if (texture.name) return;
  DrawDeviceInterface* device = V3dCurrentDevice();
  GLContextRecord* record = device ? device->GLContext() : nullptr;
  if (!record) return;
  GLuint name = 0;
  glGenTextures(1, &name);
  if (!name) return;
  // Name and context must both be set before Register, which ignores a texture lacking either.
  texture.name = name;
  texture.context = record;
  CurrentTextureRegistry().Register(texture);
}

void V3dClearTexture(V3DTexture& texture) {
  if (!texture.name) return;
  V3dTextureRegistry& registry = CurrentTextureRegistry();
  // A name is deleted only in the context that made it: deleting it in
  // another context would delete a texture of that context.
  GLContextRecord* record = texture.context;
  // The order matters: Find only compares the address, so the record is dereferenced only once the
  // registry is known to hold an entry for it.
  if (record && registry.Find(record) && record->Context()) {
    os::GLContext* previous = os::GLContext::Current();
    const bool switched = previous != record->Context();
    if (!switched || record->MakeCurrent()) {
      const GLuint name = texture.name;
      glDeleteTextures(1, &name);
    }
    // Runs even if the switch failed, so the caller gets its previous context back, or none if
    // none was current.
    if (switched) {
      if (previous)
        previous->MakeCurrent();
      else
        os::GLContext::ReleaseCurrent();
    }
    registry.Unregister(texture);
  }
  texture.name = 0;
  texture.context = nullptr;
}

// ---- 2D textures and environments -----------------------------------------

int V3dMaxTextureSize() {
  GLint size = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
  // Without a context GL answers nothing; the smallest size every driver has.
  return size > 0 ? size : 64;
}

void V3dTexture2D(int width, int height, std::span<const uint8_t> pixels, V3DTexture& texture, bool mipmaps,
                  int envKind, int format) {
  glEnable(GL_TEXTURE_2D);
  // Remembered before naming, because afterwards the name no longer tells whether pixels were
  // loaded. A texture that already has a name ignores the pixels passed; clear it first to load
  // others.
  const bool fresh = texture.name == 0;
  if (fresh) V3dCreateTextureHandle(texture);
  glBindTexture(GL_TEXTURE_2D, texture.name);
  // Must follow the bind, since the add and decal kinds also change the wrapping and filters of
  // the bound texture.
  V3dSetTextureEnv(envKind);
  if (fresh && texture.name) LoadTexture2D(width, height, pixels, mipmaps, format);
}

void V3dSetTextureEnv(int kind) {
  if (kind == kV3dEnvAdd && HasCapability(kGLCapTextureEnvAdd)) {
    SetEnvMode(GL_ADD);
    ClampNearest();
  } else if (kind == kV3dEnvDecal) {
    SetEnvMode(GL_DECAL);
    ClampNearest();
  } else {
    // Also reached by the add kind when the device lacks the capability; wrapping and filters then
    // stay as they are.
    SetEnvMode(GL_MODULATE);
  }
}

void V3dBindTexture(const V3DTexture& texture, int unit, int mode, float grey) {
  if (!texture.name) return;
  if (unit >= 0) V3dActiveTexture(unit);
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, texture.name);
  if (mode == kV3dBindBlend) {
    SetEnvMode(GL_BLEND);
    // GL_BLEND mixes each channel as fragment * (1 - texel) + grey * texel: fragment 1, texel 0.5
    // and grey 0.2 give 0.6.
    const GLfloat colour[4] = {grey, grey, grey, 1.0f};
    glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, colour);
  } else {
    SetEnvMode(mode == kV3dBindAdd ? GL_ADD : GL_MODULATE);
  }
}

void V3dDisableTexturing() {
  for (GLenum gen : kGenSwitches) glDisable(gen);
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_TEXTURE_1D);
}

void V3dResetTextureUnits() {
  glDisable(GL_ALPHA_TEST);
  glDepthFunc(GL_LEQUAL);
  // Unit 1 goes first so that unit 0 is the active one at the end.
  for (int unit : {1, 0}) {
    V3dActiveTexture(unit);
    SetEnvMode(GL_MODULATE);
    V3dDisableTexturing();
  }
}

void V3dLoadTextureImage(int width, int height, std::span<const uint8_t> rgba, bool mipmaps) {
  LoadTexture2D(width, height, rgba, mipmaps, kV3dTextureRGBA);
}

// ---- Environment cube maps -------------------------------------------------

void V3dEnvCubeFace(int face, int size, std::span<const uint8_t> pixels, V3DTexture* texture, bool reflection,
                    bool firstLoad, float strength) {
  if (pixels.empty() && !texture) {
    glBindTexture(GL_TEXTURE_CUBE_MAP, 0);
    return;
  }
  if (texture && !texture->name) {
    V3dCreateTextureHandle(*texture);
    if (!texture->name) return;
    glBindTexture(GL_TEXTURE_CUBE_MAP, texture->name);
    SetEnvMode(strength > 1 ? GL_ADD : GL_MODULATE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    const GLint generation = reflection ? GL_REFLECTION_MAP : GL_NORMAL_MAP;
    for (size_t i = 0; i < 3; ++i) glTexGeni(kGenCoords[i], GL_TEXTURE_GEN_MODE, generation);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  } else if (texture) {
    glBindTexture(GL_TEXTURE_CUBE_MAP, texture->name);
  }
  // A call without pixels ends here, having only set up or bound the texture.
  if (pixels.empty() || face < 0 || face > 5 || !ValidSize(size, size)) return;
  if (pixels.size() / (size_t(size) * 4) < size_t(size)) return;
  std::vector<uint8_t> scaled;
  const int limit = V3dMaxTextureSize();
  if (size > limit) {
    scaled = ImageResize32(pixels, size, size, limit, limit);
    pixels = scaled;
    size = limit;
  }
  // The six face targets are consecutive: face 3 is GL_TEXTURE_CUBE_MAP_POSITIVE_X + 3, the -y
  // face.
  const GLenum target = GL_TEXTURE_CUBE_MAP_POSITIVE_X + GLenum(face);
  // Replacing needs a face already defined at least this large, so the first load of each face
  // must pass firstLoad.
  if (firstLoad)
    glTexImage2D(target, 0, GL_RGB8, size, size, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  else
    glTexSubImage2D(target, 0, 0, 0, size, size, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
}

void V3dEnableEnvMap() {
  glEnable(GL_TEXTURE_CUBE_MAP);
  for (size_t i = 0; i < 3; ++i) glEnable(kGenSwitches[i]);
}

void V3dDisableEnvMap() {
  glDisable(GL_TEXTURE_CUBE_MAP);
  for (size_t i = 0; i < 3; ++i) glDisable(kGenSwitches[i]);
}

// ---- Projected textures ----------------------------------------------------

void V3dSetupProjectedTexture(bool ramp, V3DTexture& texture, const Matrix4& projection, const Matrix4& view) {
  if (ramp) {
    const bool fresh = texture.name == 0;
    if (fresh) V3dCreateTextureHandle(texture);
    glBindTexture(GL_TEXTURE_1D, texture.name);
    if (fresh && texture.name) LoadDepthRamp();
    glEnable(GL_TEXTURE_1D);
    // GL prefers 2D over 1D texturing when both are enabled on a unit, so the ramp is sampled only
    // with 2D off.
    glDisable(GL_TEXTURE_2D);
  } else if (texture.name) {
    glBindTexture(GL_TEXTURE_2D, texture.name);
    glEnable(GL_TEXTURE_2D);
  }
  Matrix4 projectionView;
  Matrix4 planes;
  MultiplyMatrices(projection, view, projectionView);
  // The fourth row yields q = w, and GL divides by q when sampling. On the ramp, z = 1 and w = 2
  // give s = 1.5 and 1.5 / 2 = 0.75.
  MultiplyMatrices(ramp ? kRampBias : kMapBias, projectionView, planes);
  for (size_t i = 0; i < kGenCoords.size(); ++i) {
    glTexGeni(kGenCoords[i], GL_TEXTURE_GEN_MODE, GL_EYE_LINEAR);
    // Each matrix row is one plane, so no transposing is needed. GL multiplies the plane by the
    // inverse of the model view matrix current at this moment, so that matrix must be in place
    // before the call.
    glTexGenfv(kGenCoords[i], GL_EYE_PLANE, planes[i]);
    glEnable(kGenSwitches[i]);
  }
}

void V3dStartTwoTextureBlend(V3DTexture& ramp, V3DTexture& map, const Matrix4& projection, const Matrix4& view) {
  // Only fragments matching the stored depth pass, so the same geometry must already be in the
  // depth buffer.
  glDepthFunc(GL_EQUAL);
  V3dActiveTexture(0);
  V3dSetupProjectedTexture(false, map, projection, view);
  V3dActiveTexture(1);
  V3dSetupProjectedTexture(true, ramp, projection, view);

  // Unit 0: the primary colour, and the map's value as alpha.
  V3dActiveTexture(0);
  SetEnvMode(GL_COMBINE_ARB);
  SetCombiner(GL_COMBINE_RGB_ARB, GL_REPLACE);
  SetCombiner(GL_SOURCE0_RGB_ARB, GL_PRIMARY_COLOR_ARB);
  SetCombiner(GL_OPERAND0_RGB_ARB, GL_SRC_COLOR);
  SetCombiner(GL_COMBINE_ALPHA_ARB, GL_REPLACE);
  // Reads the map's alpha channel, so the depths to compare must be stored there.
  SetCombiner(GL_SOURCE0_ALPHA_ARB, GL_TEXTURE);
  SetCombiner(GL_OPERAND0_ALPHA_ARB, GL_SRC_ALPHA);
  // Unit 1: alpha = map + (1 - ramp) - 0.5, above 0.5 where map > ramp.
  V3dActiveTexture(1);
  SetEnvMode(GL_COMBINE_ARB);
  SetCombiner(GL_COMBINE_RGB_ARB, GL_REPLACE);
  SetCombiner(GL_SOURCE0_RGB_ARB, GL_PREVIOUS_ARB);
  SetCombiner(GL_OPERAND0_RGB_ARB, GL_SRC_COLOR);
  SetCombiner(GL_COMBINE_ALPHA_ARB, GL_ADD_SIGNED_ARB);
  SetCombiner(GL_SOURCE0_ALPHA_ARB, GL_PREVIOUS_ARB);
  SetCombiner(GL_OPERAND0_ALPHA_ARB, GL_SRC_ALPHA);
  SetCombiner(GL_SOURCE1_ALPHA_ARB, GL_TEXTURE);
  SetCombiner(GL_OPERAND1_ALPHA_ARB, GL_ONE_MINUS_SRC_ALPHA);

  V3dActiveTexture(0);
  // Map 0.8 against ramp 0.6 gives 0.8 + 0.4 - 0.5 = 0.7 and is kept; equal values give exactly
  // 0.5 and are dropped.
  glAlphaFunc(GL_GREATER, 0.5f);
  glEnable(GL_ALPHA_TEST);
}
