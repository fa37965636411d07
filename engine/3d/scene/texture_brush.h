// A brush that paints on the texture above it while the texture is shown
// (script class "TextureBrush"): an image filter applied to a stamp
// rectangle of the picture, shaped by an optional brush picture, and only
// that rectangle sent to OpenGL again. The brush keeps the painted picture
// (its working copy) beside the texture's own pixels, so it can take back
// its last stamp, erase paint or start again.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/geo_types.h"
#include "engine/script/objects/named_object.h"

class Texture;

// The set "TexModifierStyle".
enum : uint32_t {
  kBrushProgressive = 1u << 0,
  kBrushEraser = 1u << 1,
  kBrushInactive = 1u << 2,
};

class TextureBrush : public NamedObject {
 public:
  TextureBrush(unsigned long classId, const char* name, NamedObject* parent);

  void Clearance() override;
  void BeforeChildClearance() override;
  void* RefObjectDeleted(NamedObject* gone) override;
  void RefObjectChanged(NamedObject* old, NamedObject* now) override;
  void WhenAttributeChanged(void* field) override;

  // Paints the picture unpainted again at the next application and asks
  // the world above to draw again.
  void Reset();
  bool ApplicationPending() const { return applicationPending_; }
  // Drops the working copy and the brush picture (the texture's picture
  // changed).
  void FreeWorkingCopies();
  // The painted picture; empty before the first stamp.
  const std::vector<uint8_t>& WorkingCopy() const { return working_; }

  // Script fields.
  NamedObject* modifier = nullptr;
  NamedObject* brush = nullptr;
  XY size{1, 1};
  XY center{0.5f, 0.5f};
  uint32_t style = 0;

 private:
  friend void ApplyTextureBrush(TextureBrush* brush);
  struct Stamp {
    int x, y, w, h;
  };
  Stamp StampAt(XY stampCenter, XY stampSize, int width, int height) const;
  // The texture's pixels of the rectangle go into the working copy and to
  // OpenGL.
  void Restore(const Stamp& stamp, std::span<const uint8_t> original, int width, int height);
  void Paint(Texture& texture, std::span<const uint8_t> original);
  void MakeBrushPicture(int w, int h);

  std::vector<uint8_t> working_;
  std::vector<uint8_t> brushPicture_;  // RGBA at stamp size
  int brushWidth_ = 0;
  int brushHeight_ = 0;
  XY lastCenter_{0, 0};
  XY lastSize_{0, 0};
  bool applicationPending_ = true;
  bool resetPending_ = false;
};

// One application of the brush, with the texture's OpenGL texture bound.
void ApplyTextureBrush(TextureBrush* brush);
