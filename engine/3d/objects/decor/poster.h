// Poster (script class "Poster"): a billboard showing one frame of a
// picture that holds "number" frames stacked from top to bottom, the frame
// chosen from the horizontal angle the viewer sees the poster from: a full
// turn is split into "number" equal sectors. The poster draws a built-in
// plane of width x height (10 when not above 0) with a white, self-lit
// material whose texture shows the current frame.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/3d/objects/decor/billboard.h"

class DataShared;
class Shape3D;
class TextureImage;

// The most frames a poster's picture may be split into, and the most
// points per side of its plane.
constexpr int32_t kMaxPosterFrames = 4096;
constexpr int32_t kMaxPosterDetail = 2048;

// The frame shown for the viewing angle v (radians, in [0, 2 pi)) with
// `number` frames: floor(|v / (2 pi / number)|), where a full turn gives
// frame 0; -1 for no frames.
int PosterFrameFor(float v, int number);

class Poster : public BillBoard {
 public:
  Poster(unsigned long classId, const char* name, NamedObject* parent);

  // ---- Object model
  // Splits the picture into frames before the node initialises; a declared
  // number of frames out of range is logged and taken as none, a detail
  // level is brought into 2 ... kMaxPosterDetail.
  void Initialize() override;
  void Clearance() override;
  // Lets go of the shared picture.
  void BeforeChildClearance() override;
  // A number of frames below 0, beyond kMaxPosterFrames or beyond the
  // picture's rows, and a detail level beyond kMaxPosterDetail, are
  // refused with a logged error; the old value stays.
  bool AllowAttrChange(void* member, TaggedValue& newValue) override;
  void WhenAttributeChanged(void* member) override;
  void* RefObjectDeleted(NamedObject* gone) override;

  using NamedDrawingObject::DrawSelf;
  // ---- Scene node
  // Builds the plane when missing, faces the viewer, selects the frame
  // for the viewing angle and draws the children.
  void DrawSelf(Model3D* world, DrawStyle style, ModifierStack3D* stack) override;
  // Drawn without a visibility check.
  bool VisibilityCheck(Model3D* /*world*/) override { return true; }
  // The poster when its plane lies under the point.
  NamedDrawingObject* PickSelf(XY point, Matrix4* matrix, unsigned long mode, float& value, XYZ& hit, XYZ& normal,
                               XY& texcoord, bool flag) override;
  bool HasTransparentMaterial() override { return pixmap != nullptr; }

  // Shows frame k (nothing without frames or a texture).
  void SelectFrame(int k);
  int CurrentFrame() const { return currentFrame_; }
  int FrameWidth() const { return frameWidth_; }
  int FrameHeight() const { return frameHeight_; }
  // The built-in plane's shape, or null before the first draw.
  Shape3D* PosterShape() const { return shape_; }
  // The texture showing the frames, or null.
  TextureImage* FrameTexture();

  // Script fields.
  DataShared* pixmap = nullptr;
  int32_t number = 0;
  float height = 0;
  float width = 0;
  int32_t detail_level = 2;

 private:
  // The picture's RGBA pixels and the frame size, when a picture and a
  // number of frames are set; none when the picture has fewer rows than
  // frames.
  void PrepareFrames();
  void BuildShape();
  void DeleteShape();
  // The RGBA pixels of frame k, rows bottom-up; empty for a frame there is
  // not.
  std::span<const uint8_t> FrameRows(int k) const;
  std::vector<uint8_t> FramePixels(int k) const;
  // Turns the model-view matrix to face the viewer; answers the viewing
  // angle about the parent's y axis.
  float PushPosterFacing();
  // The plane's sides for the current width, height and detail level.
  void SizePlane();

  std::vector<uint8_t> pixels_;
  int pictureHeight_ = 0;
  int frameWidth_ = 0;
  int frameHeight_ = 0;
  int currentFrame_ = 0;
  Shape3D* shape_ = nullptr;  // built-in child, referenced
};

// The class "Poster" (on "BillBoard").
void RegisterPosterClass();
