// The image object (script class "Image"): a drawable that shows a shared
// picture. It owns no pixels: its picture and its optional mask are
// entries of the application's shared-data pool, of which it is one user.
// On top of the picture it keeps a displayed size (geometric scalars), a
// rotation about a centre, a shear, a four-corner distortion, channel
// intensities, a transparency, a blend mode and a hit threshold.
#pragma once

#include <cstdint>

#include "engine/core/geo_types.h"
#include "engine/platform/named_drawing_object.h"

class DataShared;
class ImageStruct;

// The object kind (ObjTag2) of image objects.
constexpr unsigned long kKindImageObject = 35;
// Sizes that are not set: the picture's own.
constexpr float kImageSideUnset = 100000.0f;
// A full turn; setters keep angles within [0, kFullTurn).
constexpr double kFullTurn = 6.2831852;

// Values of the enumeration "Quality": High draws smoothed.
enum ImageQuality : uint16_t { kQualityLow = 0, kQualityHigh = 4 };

class ImageObject : public NamedDrawingObject {
 public:
  ImageObject(unsigned long classId, const char* name, NamedObject* parent);

  // ---- Life cycle and attributes
  // Makes a clear picture for a mask without picture; remembers the
  // centre as the original one.
  void Initialize() override;
  // Leaves the shared picture and mask.
  void BeforeChildClearance() override;
  void WhenAttributeChanged(void* field) override;
  unsigned long ObjTag2() override { return kKindImageObject; }
  unsigned long GetRenderCap() override { return 127; }
  // "#" and "@" pictures load again for the new interface style or
  // language.
  bool EnvironmentChanged(unsigned short kind) override;

  // ---- Size: the picture's, unless width or height says otherwise
  WH RawSize() override;
  WH MySize() override { return RawSize(); }
  WH SizeBeforeTransform() override;
  WH GetSize() override { return WH{width, height}; }
  void SetSize(float w, float h) override;
  // Stores a displayed size in the coding (relative, scale units, plain)
  // each side had; the picture's own size becomes unset. True when a side
  // changed.
  bool SizeConfigure(float w, float h, unsigned char force) override;
  void DefaSizeSettings() override;
  // Displayed size over the picture's size.
  XY GetScale() override;
  void SetScale(XY factors) override;

  // ---- Transform
  void SetRotation(const XYZ& centre, double angle) override;
  void SetAngle(double newAngle) override;
  double GetAngle() override { return angle; }
  void SetShear(const XY& factors) override;
  XY GetShear() override { return shear; }
  void GetCenterPosition(XYZ& point) override { point = XYZ{center.x, center.y, 0}; }
  void SetCenterPosition(const XYZ& point) override { center = XY{point.x, point.y}; }
  void SetOriginalCenter(const XY& point) override;
  XY GetOriginalCenter() override { return initialCenter; }
  // The object's own transform (rotation, shear, scale about the centre);
  // null when it has none.
  Matrix3* GetSelfTransformMatrix() override;
  void ClearTransformMatrix() override;
  void SetTransformMatrix(const XY& position) override;
  bool PositionConfigure(float px, float py, unsigned char overwrite) override;
  // Angle, shear and scale back to none.
  virtual void ClearTransform();

  // ---- Drawing and hits
  void DrawSelf(XY& pos, WH& size) override;
  bool IsTransparent() override;
  bool Need3DDrawDevice() override;
  RGBA GetRGBAIntensity() override;
  void SetRGBAIntensity(float* rgba) override;
  const char* GetInfoText() override;
  unsigned long GetTransparentColor() override;
  // A hit (0, code 0x8001) in the box where the picture is hit.
  float CheckHitState(float x, float y, unsigned long& code, NamedDrawingObject*& child, XY* local,
                      unsigned char boxOnly) override;
  // Whether the picture is hit at the local point: a pixel whose
  // transparency (1 - alpha) is below the threshold.
  virtual bool HitImage(float px, float py);

  // ---- Picture
  // The picture shown; everything the object does with its picture goes
  // through it.
  virtual ImageStruct* GetPixmapImageStruct();
  ImageStruct* GetMaskImageStruct();
  // The picture's resolution, 72 without a picture or a resolution.
  virtual int GetResolution();
  virtual void SetResolution(int dpi);
  // Shows the two files (an empty name: none) with the transparency
  // (kept within 0 and 1); the old picture and mask are left.
  virtual void SetImage(const char* pixmapFile, const char* maskFile, float newTransparency);
  // The file becomes the picture: at its full size, or (loadSize above 0)
  // a JPEG reduced towards it.
  void LoadPicture(const char* file, int loadSize, float scaleThreshold);
  // On a preload worker of a picture or a mask (under the global lock):
  // the file becomes the picture or the mask. Other loads are the
  // drawable's.
  NamedObject* LoadContent(const char* path, ObjType* type, const char* key, const char* folder,
                           ThreadPreload* worker) override;
  // Raises "OnLoadFail".
  void LoadFailed() { CallHandler("OnLoadFail", nullptr); }

  DataShared* pixmap = nullptr;  // shared: this object is one of its users
  DataShared* mask = nullptr;    // shared
  float transparency = 0.0f;
  float redIntensity = 1.0f;
  float greenIntensity = 1.0f;
  float blueIntensity = 1.0f;
  float threshold = 1.0f;
  uint16_t quality = kQualityLow;
  uint16_t blendMode = 0;
  float width = kImageSideUnset;
  float height = kImageSideUnset;
  XY shear{0, 0};
  XY scale{1, 1};
  double angle = 0;
  XY center{0, 0};
  XY initialCenter{0, 0};
  char* info = nullptr;     // owned
  void* distort = nullptr;  // owned XYStream block of four corners
  RGBA background{0, 0, 0, 0};

 private:
  // Leaves a shared entry this object uses.
  void Release(DataShared*& entry);
  // The displayed size: width and height decoded (the raw size where
  // unset).
  WH DisplayedSize();

  Matrix3 matrix_{};
  bool hasMatrix_ = false;
};

// A geometric scalar as a length: relative values (from 200000) against
// `reference` when there is one, the display codes, scale units (110000 to
// 200000); other values of 100000 and more are 0.
float DecodeImageSide(float value, const float* reference);
