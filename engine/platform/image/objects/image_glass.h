// The glass image (script class "ImageGlass", under "Image"): an image
// object that shows a window cut out of another drawable (by default its
// parent), like a magnifying or tinted glass laid over it. The window is
// given by an origin and a size in the source; the glass shows it at its
// own displayed size, optionally rewritten by an image modifier, shaped by
// a mask drawable and tinted by a texture. With "glass_drag", moving or
// resizing the glass moves or resizes the window instead; with "enclose"
// the window stays inside the source.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/platform/image/image_create.h"
#include "engine/platform/image/objects/image_object.h"

class ImageModifier;

// Values of "MaskBlendMode".
enum GlassMaskMode : uint16_t { kGlassMaskNormal = 0, kGlassMaskPictureFrame = 1 };

class ImageGlass : public ImageObject {
 public:
  ImageGlass(unsigned long classId, const char* name, NamedObject* parent);

  // ---- Object
  // Without source and pixmap the drawable parent becomes the source, and
  // its size the window's.
  void Initialize() override;
  void BeforeChildClearance() override;
  void* RefObjectDeleted(NamedObject* gone) override;
  void RefObjectChanged(NamedObject* old, NamedObject* now) override;
  // Rebuilds the picture for the attributes that shape it.
  void WhenAttributeChanged(void* field) override;
  unsigned long GetRenderCap() override { return 63; }

  // ---- Window
  // With glass_drag (and no picture frame) the window moves and is resized
  // over the source; the glass keeps its place where the window stops. A
  // placement without overwrite is the drawable's.
  bool PositionConfigure(float px, float py, unsigned char overwrite) override;
  bool SizeConfigure(float w, float h, unsigned char force) override;
  // The window's size.
  WH RawSize() override { return GlassSize(); }
  // The source's size before its transform, else the pixmap's.
  WH SourceSize();
  // The window's size decoded (relative sides against the source).
  WH GlassSize();
  // The window's origin in the source.
  XY GlassOrigin();

  using NamedDrawingObject::DrawSelf;
  // ---- Picture
  void DrawSelf(XY& pos, WH& size) override;
  void DrawLocal(const XY& to, const WH& toSize, const XY& from, const WH& fromSize) override;
  // The glass picture, built first when missing.
  ImageStruct* GetPixmapImageStruct() override;
  // Builds the picture of the window; false without pixels or while a
  // build runs.
  bool BuildGlassImage();

  // The largest picture a glass makes, in pixels.
  static constexpr int64_t kMaxGlassPixels = int64_t(1) << 26;

  float startX = 0;
  float startY = 0;
  float glassWidth = 0;
  float glassHeight = 0;
  DataShared* texture = nullptr;  // shared: the glass is one of its users
  float softEdge = 0;
  NamedObject* source = nullptr;      // referenced drawable
  NamedObject* maskObject = nullptr;  // referenced drawable ("mask")
  NamedObject* modifier = nullptr;    // referenced image modifier
  uint16_t maskMode = kGlassMaskNormal;
  uint16_t glassDrag = 1;
  uint16_t enclose = 1;

 private:
  NamedDrawingObject* SourceDrawable() const;
  // The source's RGBA pixels (bottom row first) and their size; false
  // without.
  bool SourcePixels(const uint8_t*& pixels, int& width, int& height, WH& size);
  // The window's pixels, modified when there is a modifier.
  PixelBlock WindowPixels(const uint8_t* pixels, int width, int height, const WH& sourceSize, int& gw, int& gh);
  ImageStruct* MaskPicture();
  void ShapeAndTint(ImageStruct* glass);
  // The displayed size with relative sides against the source; sides of 0
  // or less take the window's.
  WH ShownSize(const WH& window);
  void DropPictures(bool mask, bool sourceCache);

  ImagePtr glass_;
  ImagePtr ownMask_;  // rendered from a mask that is no image object
  std::vector<uint8_t> sourceCache_;
  int sourceCacheWidth_ = 0;
  int sourceCacheHeight_ = 0;
  bool building_ = false;
};

// Registers "ImageGlass" under "Image".
void AddImageGlassClass(ObjType* image);
