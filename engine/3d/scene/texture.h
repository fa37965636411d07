// A picture mapped onto 3D geometry (script class "Texture") and its clone
// ("TextureClone"). The base class keeps the mapping settings the geometry's
// texture-coordinate generator reads, the picture's pixels in a size OpenGL
// takes (rows bottom-up, RGBA unless the format says otherwise) and two
// OpenGL textures. The pixels are dropped after upload unless something
// still needs them (KeepImageBits, brushes).
//
// Main thread only; EnableTexture expects the caller's rendering context to
// be current.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "engine/3d/scene/object_3d.h"
#include "engine/core/geo_types.h"
#include "engine/platform/draw/texture_style.h"
#include "engine/platform/draw/v3d_textures.h"
#include "engine/script/objects/named_object.h"

// The set "TextureStyle" beyond the flips and Mirror of texture_style.h.
enum : uint32_t {
  kTextureUClamp = 1u << 3,
  kTextureVClamp = 1u << 4,
  kTextureUEye = 1u << 5,
  kTextureVEye = 1u << 6,
  kTextureUSphere = 1u << 7,
  kTextureVSphere = 1u << 8,
  kTextureAntialiasing = 1u << 11,
  kTextureAlwaysUpdate = 1u << 12,
  kTextureTransparent = 1u << 14,
  kTextureReflective = 1u << 15,
  kTextureUseMipmaps = 1u << 16,
  kTextureTranspose = 1u << 17,
  kTextureKeepRatio = 1u << 18,
  kTextureKeepPixmap = 1u << 20,
};

// WrapAxis and WrapMode.
enum : int { kWrapDimensionX = 4, kWrapDimensionY = 5, kWrapDimensionZ = 6 };
enum : int {
  kWrapUseDefault = 0,
  kWrapCylinder = 1,
  kWrapSphere = 2,
  kWrapBox = 3,
  kWrapPlane = 4,
  kWrapBoxSix = 5,
  kWrapPerFace = 6,
};

// ObjTag2 of the texture kinds.
constexpr unsigned long kTagTextureImage = 90;
constexpr unsigned long kTagTextureObject = 92;
constexpr unsigned long kTagTextureClone = 93;

// EnableTexture's pass types: 0 ordinary, 1 to 6 bump passes, 7 additive,
// 8 decal.
enum : int { kTexturePassNormal = 0, kTexturePassAdd = 7, kTexturePassDecal = 8 };

// The largest texture side OpenGL takes: the driver's once it was probed,
// 1024 before.
int OpenGLMaxTextureSize();
// The picture size to load for a load hint: hint x the larger side of the
// screen, at most OpenGLMaxTextureSize().
float GetScaledTextureExtent(float hint);
// The largest side a texture picture is fitted to: OpenGLMaxTextureSize(),
// or the application's texture_size when that is positive and smaller.
int TextureSideLimit();
// GL_LINEAR magnification and minification of the bound 2D texture.
void SetLinearTextureFilters();

// The world and its nodes reach a texture as a SceneTexture.
class Texture : public NamedObject, public SceneTexture {
 public:
  Texture(unsigned long classId, const char* name, NamedObject* parent);

  void Clearance() override;
  void BeforeChildClearance() override;
  void TransferChildren(Object* target, Dictionary* map) override;
  void* RefObjectDeleted(NamedObject* gone) override;
  void RefObjectChanged(NamedObject* old, NamedObject* now) override;
  void WhenAttributeChanged(void* field) override;

  // Must the pixels be kept after upload?
  virtual bool KeepImageBits() { return true; }
  // Makes the pixels of a kind that renders them on request.
  virtual void SetTextureImage() {}
  bool IsTransparentMaterial() override { return transparency > 0; }
  // The pixels to upload; empty when there are none.
  virtual std::span<const uint8_t> GetImagePixels() { return pixels_; }
  // Makes the texture current for a pass (see the pass types); `other` is
  // read by pass 6 only. Without pixels nothing is bound.
  virtual void EnableTexture(int type, Texture* other);
  // Releases both OpenGL textures.
  void ClearDeviceHandle() override;

  static void DisableTexture();
  // The coordinate generation and filters of the ordinary pass on their own.
  void SetTextureEnv() { SetGenerationAndFilters(true); }
  // New pixels: `pixels` holds a width x height picture of `format` (the
  // codes of V3dTexture2D). With `adjust` they are fitted to power-of-two
  // sides first. Refused, with an error logged and nothing changed, when
  // the buffer is shorter than the size says.
  bool SetTexture(std::vector<uint8_t> pixels, int width, int height, uint16_t format, bool adjust);
  // The lower-left width x height pixels of the current read buffer, scaled
  // to power-of-two sides, become the pixels.
  void GetTextureFromViewPort(int x, int y, int width, int height);
  // Frees the pixels and releases the OpenGL textures.
  void ClearImageAdj();
  // width / height of the picture, 1 without one.
  virtual float Aspect();

  int PixelWidth() const { return width_; }
  int PixelHeight() const { return height_; }
  uint16_t PixelFormat() const { return format_; }
  bool HasPixels() const { return !pixels_.empty(); }
  const V3DTexture& MainTexture() const { return main_; }
  // Frees the working copies of every brush child.
  void FreeBrushCopies();
  // Pastes the picture of `image` (a drawable's pixels, or another
  // texture's) into the uploaded texture with its top-left corner at
  // (x, y), y counting from the top, through the rendering context of the
  // enclosing "World3D". The texture's own pixels stay, so Revert undoes
  // it. Nothing without a picture or without an enclosing world.
  void MergeImage(NamedObject* image, int x, int y);
  // Uploads the texture's own pixels again over the rectangle (x, y, w, h),
  // y from the top; w and h default to the texture's size.
  void Revert(int x, int y, std::optional<int> w, std::optional<int> h);

  // Script fields.
  uint32_t style = 0;
  float transparency = 0;
  int32_t u_number = -1;
  int32_t v_number = -1;
  int32_t wrap_axis = kWrapDimensionY;
  int32_t wrap_mode = kWrapUseDefault;
  XY start_xy{0, 0};
  XY end_xy{1, 1};
  double start_angle = 1.5707963;  // Angle
  NamedObject* modifier = nullptr;

 protected:
  // The pixels a subclass made (owned), with their size and format.
  void StorePixels(std::vector<uint8_t> pixels, int width, int height, uint16_t format);
  void DropPixels();
  void InvalidateDevice() { devicesValid_ = false; }
  // The parent "Material" learns that its picture changed.
  void TellMaterial();

  std::vector<uint8_t> pixels_;
  int width_ = 0;
  int height_ = 0;

 private:
  void SetGenerationAndFilters(bool alwaysPlanes);
  void UploadPass(int type, Texture* other, std::span<const uint8_t> pixels);
  bool HasBrush();
  void RunPendingBrushes();
  // Runs `upload` with this texture bound in the enclosing world's
  // rendering context: the world's window's when it has one (the own
  // pixels are uploaded first when the texture has none there yet), else
  // the context that made the texture. Then the world is drawn again.
  void InWorldContext(const std::function<void()>& upload);

  uint16_t format_ = kV3dTextureRGBA;
  bool devicesValid_ = true;
  // Set by MergeImage and Revert: the own pixels stay after upload, for
  // Revert to read.
  bool keepOwnPixels_ = false;
  V3DTexture main_;
  V3DTexture second_;
};

// A texture with mapping settings of its own over another texture's picture.
class TextureClone : public Texture {
 public:
  using Texture::Texture;

  unsigned long ObjTag2() override { return kTagTextureClone; }
  void BeforeChildClearance() override;
  void* RefObjectDeleted(NamedObject* gone) override;
  void RefObjectChanged(NamedObject* old, NamedObject* now) override;
  bool KeepImageBits() override { return !source; }
  bool IsTransparentMaterial() override;
  std::span<const uint8_t> GetImagePixels() override;
  void EnableTexture(int type, Texture* other) override;
  float Aspect() override;

  NamedObject* source = nullptr;

 private:
  Texture* Source();
};

// Sends the rectangle (x, y from the top-left, w x h) of a width x height
// RGBA picture (rows bottom-up) to the bound 2D texture, clipped to the
// picture; nothing when it comes out empty.
void UploadTextureRect(std::span<const uint8_t> picture, int width, int height, int x, int y, int w, int h);
// Sends a pw x ph RGBA picture (rows bottom-up) to the bound width x height
// 2D texture with its top-left corner at (x, y) from the texture's
// top-left, clipped to the texture; nothing when nothing of it lies inside.
void UploadPictureAt(std::span<const uint8_t> picture, int pw, int ph, int width, int height, int x, int y);
// Asks the nearest "World3D" above the object to draw its whole area again.
void EraseEnclosingWorld(NamedObject* from);
