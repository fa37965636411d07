// The image cel (script class "ImageCel"): a drawable that shows one
// rectangle of a larger picture, the sheet of the cel animation that is its
// parent, without pixels of its own. On top of the rectangle it keeps a
// displayed size, a rotation about a centre, a shear, channel intensities,
// a transparency and a hit threshold against the alpha of its pixels.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/geo_types.h"
#include "engine/platform/image/objects/image_object.h"
#include "engine/platform/named_drawing_object.h"

class DataShared;
class ImageStruct;

// What a cel reads of the sheet it is cut from: the cel animation fills it
// (a higher layer), the cels only see this side.
class CelSheet {
 public:
  virtual ~CelSheet() = default;
  // Gives every cel its rectangle of the grid, in whole pixels.
  virtual void GetDefaultRect() = 0;
  ImageStruct* PixmapImage() const;

  DataShared* pixmap = nullptr;  // shared: the sheet is one of its users
  DataShared* mask = nullptr;    // shared
  bool pixmapTinted = false;     // a cel has tinted the shared picture
  int32_t rows = 0;
  int32_t cols = 0;
};

class ImageCell : public NamedDrawingObject {
 public:
  ImageCell(unsigned long classId, const char* name, NamedObject* parent);

  // ---- Life cycle
  // Keeps the centre as the original one; the rectangle becomes plain
  // units.
  void Initialize() override;
  unsigned long GetRenderCap() override { return 63; }

  // ---- Size: the rectangle's, unless width or height says otherwise
  WH MySize() override { return WH{rect.w, rect.h}; }
  WH RawSize() override;
  WH SizeBeforeTransform() override { return RawSize(); }
  bool SizeConfigure(float w, float h, unsigned char force) override;
  void DefaSizeSettings() override;
  XY GetScale() override;
  void SetScale(XY factors) override;

  // ---- Transform
  void SetRotation(const XYZ& centre, double newAngle) override;
  void SetAngle(double newAngle) override;
  double GetAngle() override { return angle; }
  void SetShear(const XY& factors) override;
  void GetCenterPosition(XYZ& point) override { point = XYZ{center.x, center.y, 0}; }
  void SetCenterPosition(const XYZ& point) override { center = XY{point.x, point.y}; }
  XY GetOriginalCenter() override { return initialCenter; }
  Matrix3* GetSelfTransformMatrix() override;
  void ClearTransformMatrix() override;
  void SetTransformMatrix(const XY& position) override;
  bool PositionConfigure(float px, float py, unsigned char overwrite) override;
  // Angle, shear and scale back to none.
  void ClearTransform();

  using NamedDrawingObject::DrawSelf;
  // ---- Drawing, pixels and hits
  void DrawSelf(XY& pos, WH& size) override;
  bool IsTransparent() override;
  bool Need3DDrawDevice() override;
  RGBA GetRGBAIntensity() override;
  void SetRGBAIntensity(float* rgba) override;
  // A copy of the cel's pixels, bottom row first, with its intensities and
  // transparency; `transformed` scales, shears and turns it.
  std::vector<uint8_t> GetObjectRGBAPixels(int& w, int& h, AntialiasData& ad, bool transformed,
                                           bool antialiasEdges) override;
  float CheckHitState(float x, float y, unsigned long& code, NamedDrawingObject*& child, XY* local,
                      unsigned char boxOnly) override;
  // Whether the local point hits a pixel whose transparency (1 - alpha) is
  // below the threshold.
  bool HitImage(float px, float py);

  // The sheet's picture; null without owner, pixmap or picture.
  ImageStruct* SheetImage() const { return owner ? owner->PixmapImage() : nullptr; }

  float transparency = 0.0f;
  float redIntensity = 1.0f;
  float greenIntensity = 1.0f;
  float blueIntensity = 1.0f;
  float threshold = 1.0f;
  uint16_t quality = kQualityLow;
  XY shear{0, 0};
  double angle = 0;
  XY center{0.5f, 0.5f};
  XY scale{1, 1};
  XY initialCenter{0.5f, 0.5f};
  float width = kImageSideUnset;
  float height = kImageSideUnset;
  XYWH rect{0, 0, 0, 0};      // in the sheet, in units
  CelSheet* owner = nullptr;  // the parent when it is a sheet; never owned

 private:
  // The rectangle in device pixels (each side truncated).
  struct PixelRect {
    int x, y, w, h;
  };
  PixelRect DevicePixelRect() const;
  // width and height as lengths (relative ones against the encloser).
  WH DecodedSize();
  // The shared picture's rectangle takes the cel's tint; neutral cels leave
  // it alone unless a tinted one drew before.
  void TintSheet(ImageStruct* picture, const PixelRect& area);

  Matrix3 matrix_{};
  bool hasMatrix_ = false;
};
