// Decals: a picture laid onto part of the grid of the shape that holds it,
// like a sticker. A rectangle in the parent grid's own coordinates
// (`center` and `size` as fractions of the column and row spans) is cut out
// of the parent's draw grid, textured with the decal's picture and drawn a
// hair in front of the parent so that it wins the depth test.
//
// "Decal" shows pixels handed in by other code (SetTexture); "DecalImage" a
// picture file with an optional mask; "DecalObject" a 2D drawing object it
// holds as a hidden child. A decal outside a shape, over a
// parent without a draw grid or outside the parent's drawn range draws
// nothing. Main thread only; DrawSelf needs the world's rendering context.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/3d/scene/shape_3d.h"
#include "engine/platform/draw/v3d_textures.h"

class ThreadPreload;

// The decal's kind word: a shape that is a decal.
constexpr uint32_t kTag3DDecalShape = 0x6021;

// Members of the set "DecalStyle".
enum DecalStyleBit : uint32_t { kDecalUFlip = 2, kDecalVFlip = 4 };

class Decal : public Shape3D {
 public:
  Decal(unsigned long classId, const char* name, NamedObject* parent);

  // ---- Object model
  void Initialize() override;
  void WhenAttributeChanged(void* member) override;
  void Clearance() override;
  void ClearDeviceHandle() override;

  // ---- Scene node
  uint32_t ObjTag3D() override { return kTag3DDecalShape; }
  bool IsTransparentMaterial() override;
  using NamedDrawingObject::DrawSelf;
  void DrawSelf(Model3D* world, DrawStyle drawStyle, ModifierStack3D* stack) override;
  // Drops the patch, its normals, its texture coordinates and the caches of
  // the decal children.
  void ClearInternalPoints() override;
  void ClearTexCoord() override;
  XYMatrix* GetInternalTexCoord() override { return GetTextureCoord(); }
  // The cut-out patch of the parent's draw grid, computed on first use;
  // null outside a shape or for an empty patch.
  XYZMatrix* GetDrawPoints() override;

  // ---- The decal's own operations
  // The texture coordinates of the patch, flipped as the style asks.
  virtual XYMatrix* GetTextureCoord();
  // The picture's RGBA pixels at texture size (cached); empty without one.
  virtual std::span<const uint8_t> GetImagePixels();
  // A new patch of the grid (the caller owns it); the patch normals become
  // the decal's.
  XYZMatrix* GetChildDrawPoints(XYZMatrix* grid, XYZMatrix* normals);
  // Takes width x height RGBA pixels; with `fit` they are turned by the
  // angle and brought to texture size first.
  void SetTexture(std::vector<uint8_t> pixels, int width, int height, bool fit);
  // Binds the picture as the current 2D texture; false without one.
  bool EnableDecal();
  // Brings the angle into [0, 2 pi) and raises a negative size to 0.
  void CheckInput();

  XYZMatrix* PatchNormals() { return patchNormals_.get(); }
  int TextureWidth() const { return textureWidth_; }
  int TextureHeight() const { return textureHeight_; }
  // The size the patch is cut with.
  WH WorkingSize() const { return workingSize_; }

  // Script fields.
  XY center{0.5f, 0.5f};
  WH size{1, 1};
  uint32_t decal_style = 0;  // DecalStyleBit
  double angle = 0;

 protected:
  // Drops the pixels and the uploaded texture.
  void DropPixels();
  // Turns the pixels by the angle and fits them to texture size; they
  // become the decal's.
  void StoreFitted(std::vector<uint8_t> pixels, int width, int height);
  // Takes pixels already at texture size.
  void StorePixels(std::vector<uint8_t> pixels, int width, int height);
  void SetWorkingSize(WH working) { workingSize_ = working; }
  bool HasPixels() const { return !pixels_.empty(); }
  std::span<const uint8_t> Pixels() const { return pixels_; }

 private:
  // The parent grid's patch for this decal, and for its decal children.
  void FillChildCaches(XYZMatrix* grid, XYZMatrix* normals);

  OwnedBlock<XYZMatrix> patch_;
  OwnedBlock<XYZMatrix> patchNormals_;
  OwnedBlock<XYMatrix> texCoords_;
  WH workingSize_{1, 1};
  std::vector<uint8_t> pixels_;
  int textureWidth_ = 0;
  int textureHeight_ = 0;
  V3DTexture texture_;
};

class DecalImage : public Decal {
 public:
  using Decal::Decal;

  unsigned long ObjTag2() override { return 91; }
  void WhenAttributeChanged(void* member) override;
  void BeforeChildClearance() override;
  bool EnvironmentChanged(unsigned short kind) override;
  bool IsTransparentMaterial() override;
  // On a preload worker (under the global lock): the file becomes the
  // picture or the mask.
  NamedObject* LoadContent(const char* path, ObjType* type, const char* key, const char* folder,
                           ThreadPreload* worker) override;
  std::span<const uint8_t> GetImagePixels() override;

  // Starts loading the file as the picture, or with `forMask` as the mask.
  void LoadImage(const char* file, bool forMask);
  // Loads each non-empty name as the picture and the mask; a name that
  // cannot be read is logged and changes nothing.
  void SetImage(const char* pixmapFile, const char* maskFile);

  // Script fields.
  DataShared* pixmap = nullptr;
  DataShared* mask = nullptr;

 private:
  void Release(DataShared*& entry);
  void LogPictureFault(const char* what);

  bool faultLogged_ = false;
};

class DecalObject : public Decal {
 public:
  using Decal::Decal;

  void Initialize() override;
  void WhenAttributeChanged(void* member) override;
  void BeforeChildClearance() override;
  void* RefObjectDeleted(NamedObject* gone) override;
  void RefObjectChanged(NamedObject* old, NamedObject* now) override;
  // 38: the object changed (the world is asked for an update); 39: it
  // changed all over (the world redraws at once).
  int ActionNotify(NamedObject* sender, unsigned short code, void* data) override;
  // Passes the text to the object; whether it took it.
  bool SetText(const char* text, unsigned char update) override;
  bool ChildDrawOutside(NamedDrawingObject* /*child*/) override { return true; }
  bool IsTransparentMaterial() override;
  // The object drawn at texture size, turned by the angle; the working size
  // becomes the box around the turned size.
  std::span<const uint8_t> GetImagePixels() override;

  // Script field: the 2D drawing object shown.
  NamedObject* obj = nullptr;

 private:
  NamedDrawingObject* Drawing() const;
};

// The set "DecalStyle" and the classes "Decal" (on "Shape3D"),
// "DecalImage" and "DecalObject" (on "Decal").
void RegisterDecalClasses();
