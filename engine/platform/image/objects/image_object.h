// The image object (script class "Image"): a drawable that shows a shared
// picture. It owns no pixels: its picture and its optional mask are
// entries of the application's shared-data pool, of which it is one user.
// On top of the picture it keeps a displayed size (geometric scalars), a
// rotation about a centre, a shear, a four-corner distortion, channel
// intensities, a transparency, a blend mode and a hit threshold.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/geo_types.h"
#include "engine/platform/draw/v3d_textures.h"
#include "engine/pixels/image_struct.h"
#include "engine/platform/named_drawing_object.h"

class DataShared;
class ImageStruct;
struct DistortPoints;

// The object kind (ObjTag2) of image objects.
constexpr unsigned long kKindImageObject = 35;
// Sizes that are not set: the picture's own.
constexpr float kImageSideUnset = 100000.0f;
// A full turn; setters keep angles within [0, kFullTurn).
constexpr double kFullTurn = 6.2831852;

// Values of the enumeration "Quality": High draws smoothed.
enum ImageQuality : uint16_t { kQualityLow = 0, kQualityHigh = 4 };

// Environment changes that load "#" and "@" pictures again.
constexpr unsigned short kLanguageChange = 1;
constexpr unsigned short kStyleChange = 5;
// The file-name part of an environment-dependent entry's name with its
// mark ("#" or "@"), for the environment change of its kind; empty
// otherwise.
std::string EnvironmentReloadName(DataShared* entry, unsigned short kind);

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
  using NamedDrawingObject::Copy;
  // The generic copy; with hard_copy the copy shows clones of the
  // picture and the mask, registered for it alone.
  Object* Copy(Object* parent, Dictionary* map, const char* name, int anonymousId, unsigned char configure) override;
  // A width or height equal to the picture's own is written as unset.
  void WriteToFileWhenEditing(const char* fileName, const char* name, NamedObject* root, FILE* f, int& lines,
                              int indent, unsigned long options) override;

  // Set by a host program (the engine never sets it): copies of image
  // objects get pictures of their own instead of sharing the original's.
  static unsigned char hard_copy;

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
  // The picture is drawn into the quadrilateral: the object moves to the
  // corners' top left, keeps them relative to it, shows the picture at its
  // own size and drops its rotation, shear and scale.
  void SetDistort(const std::array<XY, 4>& corners) override;
  // The corners drawn into (the box's without a distortion), in the
  // parent's coordinates under the object's transform; always true.
  bool GetDistort(std::array<XY, 4>& corners) override;

  using NamedDrawingObject::DrawSelf;
  // ---- Drawing and hits
  void DrawSelf(XY& pos, WH& size) override;
  bool IsTransparent() override;
  bool Need3DDrawDevice() override;
  RGBA GetRGBAIntensity() override;
  void SetRGBAIntensity(float* rgba) override;
  const char* GetInfoText() override;
  unsigned long GetTransparentColor() override;
  // A press on a hotspot shape with a link follows the link, else a press
  // follows the picture record's "ImgLink"; over either the cursor is the
  // hand and the shape's hint is armed (image_object_hotspots.cpp).
  int WhenEvent(WinObject* window, int code, WinEventStruct* event) override;
  // With a distortion, its quadrilateral in the context's outline colour.
  void DrawOutline(unsigned long flags, unsigned long colour) override;
  // A hit (0, code 0x8001) in the box where the picture is hit.
  float CheckHitState(float x, float y, unsigned long& code, NamedDrawingObject*& child, XY* local,
                      unsigned char boxOnly) override;
  // Whether the picture is hit at the local point: a pixel whose
  // transparency (1 - alpha) is below the threshold.
  virtual bool HitImage(float px, float py);

  // ---- Pixels for other code (image_object_raster.cpp)
  // The picture's pixels with the object's effects (the picture's own
  // buffer, w x h, bottom row first); with `generic` the object as the
  // drawable renders it. Null without a picture.
  const uint8_t* GetOriginalRGBAPixels(int& w, int& h, bool generic) override;
  // A new copy of the pixels as shown: with `transformed` scaled, sheared
  // and turned. With `checkRotation`, a distortion, a shear or a turn that
  // is no quarter turn is rendered by the drawable (untransformed or
  // distorted) or mapped through the object's matrix.
  std::vector<uint8_t> GetObjectRGBAPixels(int& w, int& h, AntialiasData& ad, bool transformed,
                                           bool checkRotation) override;
  // Bakes the object's appearance into a new picture, which its shared
  // entry holds from now on (for every user of the entry); the transform,
  // the effects and the distortion are cleared and the object stands where
  // the baked picture's box stood. The result belongs to the entry; null
  // when there are no pixels.
  virtual ImageStruct* Rasterize();
  // The source rectangle of the picture (units) drawn scaled onto the
  // destination rectangle on the current device.
  virtual void DrawLocal(const XY& to, const WH& toSize, const XY& from, const WH& fromSize);

  // The pixels as the drawable renders them, as an OpenGL texture of the
  // current device's rendering context (with the environment `mode`):
  // bound again while it is valid, else loaded anew. Null without a
  // picture or without a rendering context.
  V3DTexture* CreateTextureHandle(int mode, bool mipmap) override;
  void ReleaseTexture() override;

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

 protected:
  // The from-rectangle of the picture (units) drawn scaled onto the
  // to-rectangle on the current device; the picture's effects are the
  // caller's.
  void DrawPictureLocal(ImageStruct* picture, const XY& to, const WH& toSize, const XY& from, const WH& fromSize,
                        bool smoothing);
  // The picture takes the mask, transparency and intensities.
  void ApplyEffects(ImageStruct* picture);
  // The distortion's corners as coded scalars for drawing; false without
  // one.
  bool DistortCorners(DistortPoints& corners);

 private:
  // Leaves a shared entry this object uses.
  void Release(DataShared*& entry);
  // The slot's entry is left for a clone of its data, registered
  // anonymously (with the same source) for this object alone.
  void TakeOwnClone(DataShared*& slot);
  // The displayed size: width and height decoded (the raw size where
  // unset).
  WH DisplayedSize();
  // The distortion's four corners from the object's position, relative
  // ones as shares of the displayed size, in units; false without one.
  bool ResolvedDistort(std::array<XY, 4>& corners);
  // Whether the local point lies in (or on) the distorted quadrilateral.
  bool HitDistorted(const std::array<XY, 4>& corners, float px, float py);
  // Whether the pixels as shown need more than a quarter turn and a scale.
  bool NeedsMatrixCapture();
  // The baked picture replaces the data of the shared entry (a new
  // anonymous one without a picture); false without a pool.
  bool ShowBakedPicture(ImageStruct* baked);

  V3DTexture texture_;
  Matrix3 matrix_{};
  bool hasMatrix_ = false;
};

// A geometric scalar as a length: relative values (from 200000) against
// `reference` when there is one, the display codes, scale units (110000 to
// 200000); other values of 100000 and more are 0.
float DecodeImageSide(float value, const float* reference);
