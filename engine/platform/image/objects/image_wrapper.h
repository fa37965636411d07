// The image wrapper (script class "ImageWrapper", under "Drawable"): a
// drawable that freezes other drawables into one picture. Freezing draws a
// drawable into the wrapper's picture (the wrapper's size, over its
// background colour) and hides it when it is a descendant; from then on the
// wrapper shows the picture in place of the live objects, turned, sheared,
// scaled and made transparent as a whole. Melting shows the objects again
// and draws those still frozen into the picture again. The drawables are
// drawn through their own drawing into an off-screen device, so that what
// they draw beyond their box (an outline, a shadow, a child placed outside)
// stays in the picture as far as the wrapper reaches.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/geo_types.h"
#include "engine/platform/image/image_create.h"
#include "engine/platform/named_drawing_object.h"

class DrawDeviceContext;

// The set "WrapperStyle".
enum WrapperStyleBit : uint32_t {
  kWrapperCaptureAtStart = 0x1,  // the first drawing freezes every visible child
  kWrapperOpaque = 0x2,          // the background never becomes transparent
};

class ImageWrapper : public NamedDrawingObject {
 public:
  ImageWrapper(unsigned long classId, const char* name, NamedObject* parent);
  ~ImageWrapper() override;

  // ---- Object
  // The frozen drawables are referenced: one that goes leaves the list.
  void BeforeChildClearance() override;
  void* RefObjectDeleted(NamedObject* gone) override;

  // ---- Size and transform
  WH MySize() override { return WH{width, height}; }
  WH GetSize() override { return WH{width, height}; }
  void SetSize(float w, float h) override;
  // Unset sides take the children's size.
  void DefaSizeSettings() override;
  // The wrapper keeps its size and reaches a new one through its scale.
  bool SizeConfigure(float w, float h, unsigned char apply) override;
  void SetRotation(const XYZ& centre, double newAngle) override;
  void SetAngle(double newAngle) override;
  double GetAngle() override { return angle; }
  void SetShear(const XY& factors) override;
  Matrix3* GetSelfTransformMatrix() override;
  void ClearTransformMatrix() override;
  void SetTransformMatrix(const XY& position) override;
  bool PositionConfigure(float px, float py, unsigned char overwrite) override;
  unsigned long GetRenderCap() override { return 63; }

  // ---- Drawing
  using NamedDrawingObject::Draw;
  // Nothing while the wrapper makes its own picture.
  void Draw(XY& pos, WH& size, WinObject* win) override;
  using NamedDrawingObject::DrawSelf;
  void DrawSelf(XY& pos, WH& size) override;
  bool IsTransparent() override { return transparent; }
  unsigned long GetTransparentColor() override { return background; }

  // ---- Freezing
  // Draws the drawable into the picture, made first when missing; false
  // without a drawable or a picture. The shown picture follows at the end of
  // the freezing or melting that called it. `allTransparent` tells whether every
  // drawable captured so far is transparent.
  bool CaptureObject(NamedDrawingObject* object, bool& allTransparent);
  void FreezeObject(NamedDrawingObject* object);
  // Draws the drawable into the picture as it looks now, without listing
  // or hiding it: melting and recapturing leave out what it drew.
  void PaintObject(NamedDrawingObject* object);
  // Every visible drawable child.
  void FreezeAll();
  void MeltAll();
  // One listed entry of the drawable goes; the rest are drawn again.
  void MeltObject(NamedDrawingObject* object);
  void Recapture();
  const std::vector<NamedDrawingObject*>& Frozen() const { return frozen_; }
  // The picture (null while live).
  ImageStruct* Picture() { return shown_.get(); }

  float width = 100000.0f;
  float height = 100000.0f;
  uint32_t background = 0x00FFFFFF;
  uint8_t transparent = 1;
  double angle = 0;
  XY scale{1, 1};
  XY shear{0, 0};
  XY center{0.5f, 0.5f};
  float transparency = 0;
  uint32_t style = 0;  // a "WrapperStyle" set

 private:
  bool MakePicture();
  void DropPicture();
  // The shown picture taken again from the off-screen device.
  void UpdateShown();

  // The off-screen device the frozen drawables are drawn into, with the
  // wrapper's place and size when it was made.
  std::unique_ptr<DrawDeviceContext> picture_;
  XY pictureOrigin_{0, 0};
  WH pictureSize_{0, 0};
  bool capturing_ = false;
  // Every pixel of the background colour shows clear.
  bool clearBackground_ = false;
  ImagePtr shown_;
  std::vector<NamedDrawingObject*> frozen_;  // not owned
  Matrix3 matrix_{};
  bool hasMatrix_ = false;
};
