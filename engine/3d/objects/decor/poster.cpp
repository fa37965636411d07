/*
 * Cuts a picture into stacked frames and shows the one that matches the direction the poster is
 * seen from. PrepareFrames keeps a copy of the pixels, and the first draw builds a plane with a
 * material and texture from them. Each draw then takes the viewing angle from PushPosterFacing,
 * turns it into an index with PosterFrameFor and lets SelectFrame upload that frame if its pixels
 * differ. A new picture or frame count throws the shape away, and the next draw builds it again.
 */
#include "engine/3d/objects/decor/poster.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/3d/geometry/surface_kinds.h"
#include "engine/3d/objects/decor/facing_matrix.h"
#include "engine/3d/scene/material.h"
#include "engine/3d/scene/shape_3d.h"
#include "engine/3d/scene/texture_image.h"
#include "engine/files/thumb_spec.h"
#include "engine/geometry/matrix.h"
#include "engine/geometry/vector_geometry.h"
#include "engine/pixels/image_struct.h"
#include "engine/platform/draw/v3d_primitives.h"
#include "engine/platform/drawable_natives.h"
#include "engine/platform/image/image_types.h"
#include "engine/script/objects/data_pool.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"

namespace {

constexpr float kPosterFullTurn = 6.2831852f;
constexpr float kPosterDefaultSide = 10.0f;
constexpr RGBA kPosterWhite{255, 255, 255, 255};

// Makes `part` an embedded part referenced by `holder` through `field`.
template <class Part>
void EmbedPart(Part* part, NamedObject* holder, NamedObject*& field) {
  part->flags |= kObjSharedReference;
  field = part;
  part->AddRefObject(holder);
}

}  // namespace

// With 4 frames a sector is about 1.571 wide, so v = 3.5 gives 2.23 and frame 2, while a full turn
// gives 4, which wraps to 0.
int PosterFrameFor(float v, int number) {
  if (number <= 0) return -1;
  const float k = std::floor(std::fabs(v / (kPosterFullTurn / float(number))));
  if (!std::isfinite(k)) return 0;
  // The wrap is done in floating point because a very large quotient would not fit an int.
  return int(std::fmod(k, float(number)));
}

Poster::Poster(unsigned long classId, const char* name, NamedObject* parent) : BillBoard(classId, name, parent) {}

// ---- Frames

void Poster::PrepareFrames() {
  // The old frames go first, so every early return below leaves the poster without frames:
  // FrameRows is then empty and BuildShape makes no texture.
  pixels_.clear();
  frameWidth_ = frameHeight_ = pictureHeight_ = 0;
  ImageStruct* picture = pixmap && number > 0 ? PictureOf(pixmap) : nullptr;
  if (!picture) return;
  int w = 0;
  int h = 0;
  std::vector<uint8_t> pixels = PicturePixels(*picture, nullptr, 1.0f, 0, w, h);
  if (pixels.empty() || w <= 0 || h < number) {
    if (g_scriptContext && h < number)
      g_scriptContext->LogRefusal(std::string("Poster \"") + (Name() ? Name() : "") + "\": a picture of " +
                                  std::to_string(h) + " rows cannot hold " + std::to_string(number) + " frames");
    return;
  }
  pixels_ = std::move(pixels);
  pictureHeight_ = h;
  frameWidth_ = w;
  // The division drops the remainder: 10 rows in 3 frames give 3 rows each, and the bottom row of
  // the picture is in no frame.
  frameHeight_ = h / number;
}

// The result is a view into pixels_ and is valid only until PrepareFrames or Clearance changes
// that buffer.
std::span<const uint8_t> Poster::FrameRows(int k) const {
  if (pixels_.empty() || k < 0 || k >= number) return {};
  // The rows run bottom-up: frame 0 is the top frame.
  const size_t row = size_t(pictureHeight_ - (k + 1) * frameHeight_);
  const size_t rowBytes = size_t(frameWidth_) * 4;
  return std::span<const uint8_t>(pixels_).subspan(row * rowBytes, rowBytes * size_t(frameHeight_));
}

std::vector<uint8_t> Poster::FramePixels(int k) const {
  const std::span<const uint8_t> rows = FrameRows(k);
  return std::vector<uint8_t>(rows.begin(), rows.end());
}

// Follows shape, material and diffuse map, and answers null as soon as one of them is missing or
// of another type.
TextureImage* Poster::FrameTexture() {
  Material* paint = shape_ ? AsMaterial(shape_->material) : nullptr;
  return paint ? dynamic_cast<TextureImage*>(paint->diffuse_map) : nullptr;
}

void Poster::SelectFrame(int k) {
  if (k < 0 || k == currentFrame_) return;
  TextureImage* texture = FrameTexture();
  // currentFrame_ stays as it is here, so it keeps naming the frame that BuildShape will upload.
  if (!texture) return;
  // A frame with the pixels of the one shown (a picture that repeats
  // frames) needs no new upload.
  const std::span<const uint8_t> shown = FrameRows(currentFrame_);
  const std::span<const uint8_t> next = FrameRows(k);
  if (shown.empty() || !std::equal(shown.begin(), shown.end(), next.begin(), next.end()))
    texture->SetTexture(FramePixels(k), frameWidth_, frameHeight_, kV3dTextureRGBA, true);
  currentFrame_ = k;
}

// ---- The plane

void Poster::SizePlane() {
  auto* plane = shape_ ? dynamic_cast<Plane*>(shape_->surface) : nullptr;
  if (!plane) return;
  plane->x_size = width > 0 ? width : kPosterDefaultSide;
  plane->y_size = height > 0 ? height : kPosterDefaultSide;
  plane->i_num = plane->j_num = detail_level;
  // One notification after all four fields are set lets the plane react to the finished state.
  plane->WhenAttributeChanged(&plane->x_size);
  shape_->ClearInternalPoints();
  shape_->ClearTexCoord();
}

void Poster::BuildShape() {
  ObjType* planeClass = RegisteredType("Plane");
  ObjType* textureClass = RegisteredType("TextureImage");
  // shape_ stays null when a class is not registered, so each later draw tries again.
  if (!planeClass || !textureClass) return;
  auto* shape = new Shape3D(nullptr, this);
  shape->flags |= kObjInternal;
  if (auto* plane = dynamic_cast<Plane*>(planeClass->NewObject(nullptr, shape))) {
    plane->x_size = width > 0 ? width : kPosterDefaultSide;
    plane->y_size = height > 0 ? height : kPosterDefaultSide;
    plane->i_num = plane->j_num = detail_level;
    plane->flags |= kObjSharedReference;
    shape->surface = plane;
    plane->AddRefObject(shape);
    plane->Initialize();
  }
  auto* paint = new Material("material", shape);
  paint->diffuse = kPosterWhite;
  paint->emission = kPosterWhite;
  EmbedPart(paint, shape, shape->material);
  // Without pixels the material stays plain white, and SelectFrame has no texture to change.
  if (!pixels_.empty()) {
    auto* texture = new TextureImage(textureClass->ClassID(), nullptr, paint);
    EmbedPart(texture, paint, paint->diffuse_map);
    texture->Initialize();
    // Uploading currentFrame_ keeps the texture in step with what SelectFrame later compares
    // against.
    texture->SetTexture(FramePixels(currentFrame_), frameWidth_, frameHeight_, kV3dTextureRGBA, true);
  }
  paint->Initialize();
  shape->Initialize();
  // This reference is given back in DeleteShape.
  shape->AddRefObject(this);
  shape_ = shape;
}

void Poster::DeleteShape() {
  if (!shape_) return;
  Shape3D* gone = shape_;
  // The field is cleared before the release, so a RefObjectDeleted call for this shape during the
  // teardown no longer matches it.
  shape_ = nullptr;
  gone->SubRefObject(this);
  gone->RemoveForDelete();
  TreeNode::Free(gone);
}

void* Poster::RefObjectDeleted(NamedObject* gone) {
  if (gone && gone == shape_) {
    // The shape was deleted from elsewhere; forgetting it makes the next draw build a new one and
    // keeps DeleteShape from freeing it twice.
    shape_ = nullptr;
    return nullptr;
  }
  return BillBoard::RefObjectDeleted(gone);
}

// ---- Object model

void Poster::Initialize() {
  if (number < 0 || number > kMaxPosterFrames) {
    if (g_scriptContext)
      g_scriptContext->LogRefusal(std::string("Poster \"") + (Name() ? Name() : "") + "\": " +
                                  std::to_string(number) + " frames are refused; the poster shows none");
    // This must come before PrepareFrames, which divides by the number of frames.
    number = 0;
  }
  detail_level = std::clamp(detail_level, 2, kMaxPosterDetail);
  if (pixmap && number > 0) PrepareFrames();
  BillBoard::Initialize();
}

void Poster::Clearance() {
  DeleteShape();
  pixels_.clear();
  BillBoard::Clearance();
}

void Poster::BeforeChildClearance() {
  // The registration is undone while pixmap still names the picture.
  if (pixmap) UnregisterSharedData(pixmap, this);
  pixmap = nullptr;
  BillBoard::BeforeChildClearance();
}

// Only number and detail_level are checked here. With a picture of 100 rows, 100 frames are taken
// and 101 are refused, since a frame needs at least one row.
bool Poster::AllowAttrChange(void* member, TaggedValue& newValue) {
  if (member != &number && member != &detail_level) return BillBoard::AllowAttrChange(member, newValue);
  const std::optional<double> value = drawable_natives::NumberOf(newValue);
  // A value that is no finite number leaves the reason empty, which selects the "a number is
  // wanted" message.
  bool fits = value && std::isfinite(*value);
  std::string reason;
  if (fits && member == &number) {
    ImageStruct* picture = pixmap ? PictureOf(pixmap) : nullptr;
    fits = *value >= 0 && *value <= kMaxPosterFrames && (!picture || *value <= picture->Height());
    reason = "a number of frames from 0 to the picture's rows (at most " + std::to_string(kMaxPosterFrames) + ")";
  } else if (fits) {
    // There is no lower bound here: a level below 2 is accepted and then raised to 2 in
    // WhenAttributeChanged.
    fits = *value <= kMaxPosterDetail;
    reason = "a detail level of at most " + std::to_string(kMaxPosterDetail);
  }
  if (fits) return true;
  if (g_scriptContext)
    g_scriptContext->LogRefusal(std::string("Poster \"") + (Name() ? Name() : "") + "\": " +
                                (reason.empty() ? std::string("a number is wanted") : "it takes " + reason) +
                                "; the value is not taken");
  return false;
}

void Poster::WhenAttributeChanged(void* member) {
  // Before initialisation a new value is merely stored; Initialize prepares the frames and the
  // first draw reads the sizes.
  const bool initialised = flags & kObjInitialized;
  if (member == &width || member == &height) {
    if (initialised) SizePlane();
  } else if (member == &detail_level) {
    detail_level = std::max(detail_level, 2);
    if (initialised) SizePlane();
  } else if (member == &pixmap || member == &number || (pixmap && member == pixmap)) {
    // The branch also covers a notification that names the picture object itself instead of the
    // field holding it.
    if (initialised) {
      PrepareFrames();
      DeleteShape();
      // The new picture may have fewer frames, so the old index could lie beyond the last one.
      currentFrame_ = 0;
    }
  }
  BillBoard::WhenAttributeChanged(member);
}

// ---- Drawing and picking

float Poster::PushPosterFacing() {
  // The matrix pushed here is popped by DrawSelf after the children are drawn.
  glPushMatrix();
  Matrix4 view;
  V3dGetModelViewMatrix(view);
  XYZ origin{0, 0, 0};
  XYZ depth{0, 0, 1};
  TransformVector(view, origin, depth);
  // The angle is taken from the poster's z axis as seen in eye space, ignoring its height
  // component, so only a turn in the x-z plane picks another frame.
  const float v = AngleWithX(XY{depth.x, depth.z});
  XYZ eyeUp{0, 1, 0};
  // TransformVector rewrites the origin as well, so it is reset before the second call.
  origin = XYZ{0, 0, 0};
  TransformVector(view, origin, eyeUp);
  Matrix4 n;
  translation_3d(origin.x, origin.y, origin.z, n);
  if (KeepsUp()) AlignUpVector(this, eyeUp, n);
  // Loading a matrix made from the translation alone discards the rotation gathered so far, which
  // is what turns the plane to the viewer.
  V3dLoadMatrix(n);
  return v;
}

void Poster::DrawSelf(Model3D* world, DrawStyle style, ModifierStack3D* stack) {
  if (!shape_) BuildShape();
  const float v = PushPosterFacing();
  // The angle has to be read before the frame is chosen, and the frame uploaded before the
  // children, the built-in plane among them, are drawn.
  SelectFrame(PosterFrameFor(v, number));
  Group3D::DrawSelf(world, style, stack);
  glPopMatrix();
}

NamedDrawingObject* Poster::PickSelf(XY point, Matrix4* matrix, unsigned long mode, float& value, XYZ& hit,
                                     XYZ& normal, XY& texcoord, bool flag) {
  // Before the first draw there is no plane, so nothing can be picked.
  if (!shape_) return nullptr;
  Matrix4 turn;
  TurnAbout(-shape_->angle, shape_->axis, shape_->center, turn);
  if (matrix) array_multiplication_444(*matrix, turn, turn);
  // A hit on the built-in shape is reported as the poster itself.
  return shape_->PickSelf(point, &turn, mode, value, hit, normal, texcoord, flag) ? this : nullptr;
}
