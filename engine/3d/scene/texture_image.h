// A texture that shows a picture file (script class "TextureImage"): the
// picture, an optional mask, the texture's opacity and image filter, fitted
// to power-of-two sides. Without KeepPixmap the picture is let go after the
// first conversion and the converted pixels are kept instead.
#pragma once

#include <atomic>
#include <memory>
#include <vector>

#include "engine/3d/scene/texture.h"
#include "engine/platform/named_drawing_object.h"

class DataShared;
class ImageStruct;
class ThumbSpec;

class TextureImage : public Texture {
 public:
  using Texture::Texture;

  unsigned long ObjTag2() override { return kTagTextureImage; }
  void BeforeChildClearance() override;
  void WhenAttributeChanged(void* field) override;
  // A style or language change loads "#" and "@" pictures again.
  bool EnvironmentChanged(unsigned short kind) override;
  // On a preload worker of a texture picture or mask (under the global
  // lock): the file, loaded at the size of the hint, becomes the picture
  // or the mask.
  NamedObject* LoadContent(const char* path, ObjType* type, const char* key, const char* folder,
                           ThreadPreload* worker) override;

  bool KeepImageBits() override { return !pixmap && !mask; }
  bool IsTransparentMaterial() override;
  std::span<const uint8_t> GetImagePixels() override;
  // A picture a worker loaded replaces the pixels first.
  void EnableTexture(int type, Texture* other) override;
  float Aspect() override;

  // Loads the file now at the size GetScaledTextureExtent gives for the
  // hint; false, with nothing changed and an error logged, when the file
  // is missing or cannot be read.
  bool LoadTextureImageNow(const char* file, float loadHint);
  // The script's LoadTexture: a worker load (the default) or LoadTextureImageNow.
  void LoadTexture(const char* file, bool forMask, bool preload, float loadHint);
  // Loads each non-empty name as the picture and the mask.
  void SetImage(const char* file, const char* maskFile);
  // The picture's record: the texture's own copy, else the record the
  // picture carries; null without either.
  ThumbSpec* GetImageSpec();
  // A copy of `spec` becomes the texture's record (null: none).
  void SetSpec(ThumbSpec* spec);

  // Script fields.
  DataShared* pixmap = nullptr;
  DataShared* mask = nullptr;
  int32_t mask_mode = 0;
  float hint = 0.5f;

 private:
  void Release(DataShared*& entry);
  void PictureChanged();
  void TakePictureSize();

  // Set by a worker that stored a new picture; the main thread drops the
  // old pixels at the next enable.
  std::atomic<bool> pictureArrived_{false};
  std::unique_ptr<ThumbSpec, NodeFree> spec_;
  int storedWidth_ = 0;
  int storedHeight_ = 0;
};

// The picture as 32-bit RGBA rows bottom-up, with the mask or the opacity
// applied to a copy (the picture itself is shared); empty when it cannot
// be converted.
std::vector<uint8_t> PicturePixels(ImageStruct& picture, ImageStruct* maskPicture, float opacity, int maskMode,
                                   int& width, int& height);

// Gives the picture texture that `target` shows (a 3D object's material's
// texture, a material's, a clone's source's) a copy of `spec` as its record;
// an "Image" target takes the record's hotspots instead.
void SetTextureImageFromObject(ThumbSpec* spec, NamedObject* target);
