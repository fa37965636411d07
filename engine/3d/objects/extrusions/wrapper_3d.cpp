/*
 * Shows a 2D object as a flat picture at a 3D point. GetWrappedPixels fills the picture cache on
 * demand, and FreePicture empties it when obj or its text changes. DrawSelf takes the cached
 * pixels, places them with ViewAnchor, cuts them with ShownPartOfPicture and writes them to the
 * screen. BoundBoxBeforeTransform and PickSelf read the cached size but do not make the picture,
 * so they find nothing until GetWrappedPixels has run. A derived class can override
 * GetWrappedPixels and store its own pixels with KeepPicture.
 */
#include "engine/3d/objects/extrusions/wrapper_3d.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/3d/scene/model_3d.h"
#include "engine/geometry/geo_scalar.h"
#include "engine/geometry/matrix.h"
#include "engine/platform/draw/draw_gc.h"
#include "engine/platform/draw/v3d_pixels.h"
#include "engine/platform/draw/v3d_primitives.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"

namespace {

float DisplayScaleX() { return CurrentDrawGC().displayScaleX; }
float DisplayScaleY() { return CurrentDrawGC().displayScaleY; }

// The whole pixels of a fraction of a side; a fraction that misses a whole
// pixel only by float rounding (1 - 0.8 is 0.19999999) still reaches it.
int WholePixels(int side, float fraction) { return int(double(side) * double(fraction) + 1e-3); }

// Cuts the size at the far edge of the picture: start 0.75 with size 1 leaves 0.25. A negative
// size becomes 0.
float ShownFraction(float start, float size) {
  float shown = size;
  if (start + shown > 1) shown = 1 - start;
  return std::max(shown, 0.0f);
}

void CopyViewMatrix(const Matrix4& from, Matrix4& to) { std::copy(&from[0][0], &from[0][0] + 16, &to[0][0]); }

}  // namespace

// For a picture 200 pixels wide, a start of 0.25 and a size of 1 give shownWidth 0.75, skipColumns
// 50 and columns 150.
WrappedPart ShownPartOfPicture(int width, int height, XY drawStart, XY drawSize) {
  WrappedPart part;
  const float startX = std::clamp(drawStart.x, 0.0f, 1.0f);
  const float startY = std::clamp(drawStart.y, 0.0f, 1.0f);
  part.shownWidth = ShownFraction(startX, drawSize.x);
  part.shownHeight = ShownFraction(startY, drawSize.y);
  part.skipColumns = WholePixels(width, startX);
  part.columns = WholePixels(width, part.shownWidth);
  part.rows = WholePixels(height, part.shownHeight);
  return part;
}

Wrapper3D::Wrapper3D(unsigned long classId, const char* name, NamedObject* parent)
    : Geometry3D(classId, name, parent) {
  axis = XYZ{1, 0, 0};
}

Wrapper3D::Wrapper3D(const char* name, NamedObject* parent)
    : Wrapper3D(RegisteredType("Wrapper3D") ? RegisteredType("Wrapper3D")->ClassID() : 0, name, parent) {}

Wrapper3D* AsWrapper3D(TreeNode* node) { return dynamic_cast<Wrapper3D*>(node); }

// ---- Object model

void Wrapper3D::Clearance() {
  FreePicture();
  Geometry3D::Clearance();
}

void Wrapper3D::BeforeChildClearance() {
  // The reference is given back while obj still points at the object, before the base class goes
  // on with the clearance.
  if (obj) obj->SubRefObject(this);
  obj = nullptr;
  Geometry3D::BeforeChildClearance();
}

bool Wrapper3D::SetText(const char* text, unsigned char flag) {
  // The inner call gets flag 0; the update is asked for here instead, once the old picture is
  // gone.
  if (!obj || !obj->SetText(text, 0)) return false;
  FreePicture();
  if (flag) UpdateSelf(1);
  return false;
}

// Returns the address of the field that was cleared, or leaves the answer to the base class when
// obj is not the object that went away.
void* Wrapper3D::RefObjectDeleted(NamedObject* gone) {
  if (gone && gone == obj) {
    obj = nullptr;
    FreePicture();
    return &obj;
  }
  return Geometry3D::RefObjectDeleted(gone);
}

void Wrapper3D::RefObjectChanged(NamedObject* old, NamedObject* now) {
  if (old && old == obj) {
    obj = now;
    FreePicture();
  }
  Geometry3D::RefObjectChanged(old, now);
}

void Wrapper3D::WhenAttributeChanged(void* member) {
  // Only obj matters here: draw_start, draw_size and scale are applied when drawing, so changing
  // them keeps the picture.
  if (member == &obj && Realized()) FreePicture();
  Geometry3D::WhenAttributeChanged(member);
}

bool Wrapper3D::IsAttribute(Object3D* object) {
  if (object && object == obj) return true;
  return Geometry3D::IsAttribute(object);
}

// ---- Picture

void Wrapper3D::FreePicture() {
  picture.clear();
  // clear() alone would keep the capacity; this asks for the memory back as well.
  picture.shrink_to_fit();
  pictureWidth = 0;
  pictureHeight = 0;
}

void Wrapper3D::KeepPicture(std::vector<uint8_t> pixels, int width, int height) {
  // A rejected picture leaves the one already kept untouched. A 100 x 50 picture needs at least
  // 20000 bytes; the size_t casts keep the product from overflowing int.
  if (width < 1 || height < 1 || pixels.size() < size_t(width) * size_t(height) * 4) return;
  picture = std::move(pixels);
  pictureWidth = width;
  pictureHeight = height;
}

// Null means no stretching, either because the style forbids it or because the wrapper lies in no
// model.
Model3D* Wrapper3D::StretchingWorld() {
  if (draw_style & kDrawStyleStretchDisable) return nullptr;
  return GetOutmostModel();
}

// Uses one of three sources: the object drawn at the world's scale, else its original pixels, else
// the object drawn at its own scale. If none gives pixels nothing is kept, so the next call tries
// again.
const uint8_t* Wrapper3D::GetWrappedPixels() {
  auto* drawing = dynamic_cast<NamedDrawingObject*>(obj);
  if (!drawing) return nullptr;
  if (HasPicture()) return picture.data();
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;
  AntialiasData transparent;
  transparent.colour = uint32_t(drawing->GetTransparentColor());
  if (Model3D* world = StretchingWorld()) {
    // The object belongs to the application, so its scale is changed only for this one rendering
    // and put back right after.
    const XY savedScale = drawing->GetScale();
    const WH worldSize = world->SizeBeforeTransform();
    // The object is drawn at the world's share of a 1024 x 768 screen.
    drawing->SetScale(XY{worldSize.w / GEO_SCALAR_X(1024), worldSize.h / GEO_SCALAR_Y(768)});
    pixels = drawing->GetObjectRGBAPixels(width, height, transparent, false, false);
    drawing->SetScale(savedScale);
  } else if (const uint8_t* original = drawing->GetOriginalRGBAPixels(width, height, true);
             original && width > 0 && height > 0) {
    pixels.assign(original, original + size_t(width) * size_t(height) * 4);
  } else {
    pixels = drawing->GetObjectRGBAPixels(width, height, transparent, false, false);
  }
  KeepPicture(std::move(pixels), width, height);
  return HasPicture() ? picture.data() : nullptr;
}

// ---- Placing

bool Wrapper3D::ViewAnchor(Model3D* world, XYZ& anchor) {
  if (!world) return false;
  anchor = XYZ{center.x + offset.x, center.y + offset.y, center.z + offset.z};
  Matrix4 placement;
  // The order matters: the geometry matrix brings the point into the world, and only then does the
  // view matrix apply.
  if (GetGeometryMatrix(placement)) Transform(placement, anchor);
  Matrix4 view;
  world->GetModel3DMatrix(view);
  Transform(view, anchor);
  return true;
}

// Builds the box in view space, where the picture lies flat, and takes two opposite corners back
// through the inverse of the view matrix. Without a picture or a world the box is empty.
void Wrapper3D::BoundBoxBeforeTransform(XYZWHD& result, int /*flag*/) {
  Model3D* world = GetOutmostModel();
  if (!HasPicture() || !world) {
    result = XYZWHD{0, 0, 0, 0, 0, 0};
    return;
  }
  XYZ anchor{center.x + offset.x, center.y + offset.y, center.z + offset.z};
  if (Matrix4* placement = GetSelfMatrix()) Transform(*placement, anchor);
  Matrix4 view;
  world->GetModel3DMatrix(view);
  Transform(view, anchor);
  // A 200 pixel wide picture at scale 0.5 and display scale 1 gives 100, so the corners lie 50 to
  // each side of the anchor. The 0.1 below and above in z keeps the box from being flat.
  const float w = float(pictureWidth) * scale.x * DisplayScaleX();
  const float h = float(pictureHeight) * scale.y * DisplayScaleY();
  XYZ corner{anchor.x - w / 2, anchor.y - h / 2, anchor.z - 0.1f};
  XYZ far{anchor.x + w / 2, anchor.y + h / 2, anchor.z + 0.1f};
  Matrix4 back;
  CopyViewMatrix(view, back);
  if (GetInverseMatrix(back)) {
    Transform(back, corner);
    Transform(back, far);
  }
  // The inverse view can swap the corners on an axis, hence the minimum for the origin and the
  // absolute difference for the size.
  result = XYZWHD{std::min(corner.x, far.x), std::min(corner.y, far.y), std::min(corner.z, far.z),
                  std::fabs(far.x - corner.x), std::fabs(far.y - corner.y), std::fabs(far.z - corner.z)};
}

// Tests the point against the rectangle of the whole picture around its anchor, edges included,
// whatever part draw_start and draw_size show. The hit outputs are left as they were.
NamedDrawingObject* Wrapper3D::PickSelf(XY point, Matrix4* matrix, unsigned long /*mode*/, float& /*value*/,
                                        XYZ& /*hit*/, XYZ& /*normal*/, XY& /*texcoord*/, bool /*flag*/) {
  if (!HasPicture()) return nullptr;
  XYZ anchor{center.x + offset.x, center.y + offset.y, center.z + offset.z};
  Matrix4 placement;
  if (GetGeometryMatrix(placement)) Transform(placement, anchor);
  if (matrix) Transform(*matrix, anchor);
  const float halfW = float(pictureWidth) * scale.x * DisplayScaleX() / 2;
  const float halfH = float(pictureHeight) * scale.y * DisplayScaleY() / 2;
  const bool inside = point.x >= anchor.x - halfW && point.x <= anchor.x + halfW && point.y >= anchor.y - halfH &&
                      point.y <= anchor.y + halfH;
  return inside ? this : nullptr;
}

// ---- Drawing

void Wrapper3D::DrawSelf(Model3D* world, DrawStyle /*drawStyle*/, ModifierStack3D* /*stack*/) {
  if (!world) return;
  // Has to come before the size check, because making the picture is what sets pictureWidth and
  // pictureHeight.
  const uint8_t* pixels = GetWrappedPixels();
  if (!pixels || pictureWidth < 1 || pictureHeight < 1) return;
  XYZ anchor;
  if (!ViewAnchor(world, anchor)) return;
  WrappedPart part = ShownPartOfPicture(pictureWidth, pictureHeight, draw_start, draw_size);
  if (part.columns < 1 || part.rows < 1) return;
  // The anchor lies in the world's rectangle, in logical units from its
  // bottom-left corner; the device turns it into pixels of the viewport.
  const DrawGC& gc = CurrentDrawGC();
  const float px = anchor.x * gc.logicalPitchX * gc.displayScaleX;
  const float py = anchor.y * gc.logicalPitchY * gc.displayScaleY;
  GLint viewport[4] = {0, 0, 0, 0};
  glGetIntegerv(GL_VIEWPORT, viewport);
  // Left edge of the shown part: px 300, a picture 200 wide, scale 1 and a start of 0.25 give 300
  // - 100 + 50 = 250.
  int rasterX = int(px - float(pictureWidth) * scale.x * 0.5f + float(pictureWidth) * std::clamp(draw_start.x, 0.0f, 1.0f));
  // The shown rows sit at the top of the picture's area: a shownHeight of 0.5 lifts the start by
  // half the picture's height.
  int rasterY = int(py - float(pictureHeight) * scale.y * 0.5f + float(pictureHeight) * (1 - part.shownHeight));
  // OpenGL draws no pixels from a raster position outside the view, so the start is moved to the
  // edge and the columns are cut: -30 with 200 columns skips 30 more and leaves 170.
  if (rasterX < 0) {
    part.skipColumns -= rasterX;
    part.columns += rasterX;
    rasterX = 0;
  }
  if (rasterY < 0) {
    part.rows += rasterY;
    rasterY = 0;
  }
  // The cuts above can bring the counts to zero or below when the picture lies outside the view.
  if (part.columns < 1 || part.rows < 1) return;

  const GLboolean lit = glIsEnabled(GL_LIGHTING);
  const GLboolean depthTested = glIsEnabled(GL_DEPTH_TEST);
  if (lit) glDisable(GL_LIGHTING);
  // Pixel rectangles take part in the depth test too; with it off, nearer objects drawn earlier do
  // not hide the picture.
  if (depthTested) glDisable(GL_DEPTH_TEST);
  int32_t oldSource = 0, oldDestination = 0;
  V3dEnableBlend(oldSource, oldDestination, kV3dBlendSrcAlpha, kV3dBlendOneMinusSrcAlpha);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  // One unit is now one viewport pixel, so rasterX and rasterY can be used directly. The raster
  // position passes through both matrices, which is why both are replaced.
  glOrtho(0, viewport[2], 0, viewport[3], -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  const XY oldZoom = V3dPixelZoom(XY{scale.x, scale.y});
  glRasterPos2f(float(rasterX), float(rasterY));
  V3dDrawPixels(part.skipColumns, 0, part.columns, part.rows, pictureWidth, pictureHeight,
                std::span<const uint8_t>(pixels, size_t(pictureWidth) * size_t(pictureHeight) * 4), true, pixelMode);
  // From here on the zoom, both matrices, the two tests and the blending are put back for whatever
  // is drawn next.
  V3dPixelZoom(oldZoom);
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
  if (depthTested) glEnable(GL_DEPTH_TEST);
  if (lit) glEnable(GL_LIGHTING);
  V3dDisableBlend(oldSource, oldDestination);
}
