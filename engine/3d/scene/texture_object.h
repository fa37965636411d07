// A texture that shows a 2D drawing object (script class "TextureObject"):
// the object is drawn into the texture, and drawn again when it reports a
// change or, with AlwaysUpdate, at every request.
#pragma once

#include "engine/3d/scene/texture.h"

class NamedDrawingObject;

// Codes a drawn object sends its texture: redraw the drawing (38, 39), a
// changed region to redraw the drawing (96) or the world (97) for.
enum : unsigned short {
  kTextureObjectChanged = 38,
  kTextureObjectChangedAll = 39,
  kTextureRegionChanged = 96,
  kTextureRegionChangedWorld = 97,
};

// Sets or clears the drawn-into-a-texture mark on the object and every
// object below it.
void SetTextureDrawFlag(NamedObject* drawable, bool on);

class TextureObject : public Texture {
 public:
  using Texture::Texture;

  unsigned long ObjTag2() override { return kTagTextureObject; }
  void Initialize() override;
  void BeforeChildClearance() override;
  void* RefObjectDeleted(NamedObject* gone) override;
  void RefObjectChanged(NamedObject* old, NamedObject* now) override;
  bool AllowAttrChange(void* member, TaggedValue& newValue) override;
  void WhenAttributeChanged(void* field) override;
  int ActionNotify(NamedObject* sender, unsigned short code, void* data) override;

  bool KeepImageBits() override { return !obj; }
  bool IsTransparentMaterial() override;
  std::span<const uint8_t> GetImagePixels() override;
  void SetTextureImage() override { GetImagePixels(); }
  // The object draws itself into the texture for the ordinary, additive and
  // decal passes; one without a texture of its own is uploaded from its
  // pixels.
  void EnableTexture(int type, Texture* other) override;
  void ClearDeviceHandle() override;
  float Aspect() override;

  // Script fields.
  NamedObject* obj = nullptr;
  XY bkg_offset{0, 0};

 private:
  NamedDrawingObject* Drawing() const;
  bool ObjectHoldsTexture() const;
  void TakeObject(NamedObject* object);
};
