/*
 * Keeps a 3D world's state consistent from construction to teardown; the drawing itself happens
 * elsewhere. Initialize settles the viewer, size and view volume, letting a camera that offers a
 * viewer override the world's own, and then saves the viewer. From then on WhenAttributeChanged
 * drops the cached textures, stencil or depth data that the changed field had shaped. Deletion and
 * replacement of referenced objects both walk the one list from ReferenceFields, while
 * BeforeChildClearance gives the registrations back. Colour requests go to the material and, for
 * changes, on down the shown 3D children.
 */
#include "engine/3d/scene/model_3d.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "engine/geometry/matrix.h"
#include "engine/geometry/vector_geometry.h"
#include "engine/platform/draw/color.h"
#include "engine/platform/draw/image_size_adjustment.h"
#include "engine/platform/draw/v3d_pixels.h"
#include "engine/platform/win_os_object.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"

namespace {

// The kinds (ObjTag2) among a world's control objects that hold OpenGL
// textures: the textures and the materials.
constexpr unsigned long kFirstTextureKind = 90;
constexpr unsigned long kLastTextureKind = 93;
constexpr unsigned long kMaterialKind = 100;
// The drawing-state bits of a world: its name is not shown; one of its
// materials is transparent.
constexpr unsigned long kWorldStateTransparentMaterial = 0x800;


// The incoming number as a field of the kernel type in `slot` stores it (an
// angle given in degrees, an integer given for a float).
template <class T>
T AsStored(int slot, const TaggedValue& incoming, T fallback) {
  // The kernel type writes straight into `stored`, so T must be the type that the slot stores:
  // float for kKernelFloat, double for kKernelAngle360. Without a registered type or a number the
  // fallback comes back, and a caller that passes the current value then tests that one.
  ObjType* type = KernelType(slot);
  if (!type || !IsNumberKind(incoming.Kind())) return fallback;
  T stored = fallback;
  TaggedValue copy = incoming;
  type->SetInstanceValue(&stored, copy, nullptr);
  return stored;
}

}  // namespace

// Builds a translation by -from followed by one turn. From (0, 0, 5) to the origin the direction
// is (0, 0, -1): without flip that is a half turn, with flip the angle is 0 and the translation
// alone remains.
void MakeLookAlongMatrix(XYZ from, XYZ to, Matrix4& matrix, unsigned char flip) {
  translation_3d(-from.x, -from.y, -from.z, matrix);
  XYZ d{to.x - from.x, to.y - from.y, to.z - from.z};
  Normalization(d);
  const XYZ z{0, 0, flip ? -1.0f : 1.0f};
  // Rounding can push the dot product of unit vectors just past 1, where acos would give NaN;
  // hence the clamp.
  const double cosine = std::clamp(double(d.x) * z.x + double(d.y) * z.y + double(d.z) * z.z, -1.0, 1.0);
  const double a = std::acos(cosine);
  if (std::fabs(a) <= 0.001) return;
  Matrix4 r;
  // For opposite directions the cross product below shrinks to nearly zero and gives no usable
  // axis, so the half turn is made about y, which is perpendicular to z.
  if (std::fabs(a - 3.1415926) < 0.001) {
    rotation_y(3.1415925f, r);
  } else {
    // The cross product d × z, about which d turns onto z by the angle a. For d = (1, 0, 0) and z
    // = (0, 0, 1) it is (0, -1, 0) with a quarter turn.
    const XYZ turnAxis{d.y * z.z - d.z * z.y, d.z * z.x - d.x * z.z, d.x * z.y - d.y * z.x};
    rotation_arbitrary(float(a), turnAxis, r);
  }
  array_multiplication_444(r, matrix, matrix);
}

// ---- Model3D

Model3D::Model3D(const char* name, NamedObject* parent)
    : Model3D(RegisteredType("World3D") ? RegisteredType("World3D")->ClassID() : 0, name, parent) {}

Model3D::Model3D(unsigned long classId, const char* name, NamedObject* parent)
    : NamedDrawingObject(classId, name, parent), fogColor(AllocColor(229, 229, 229)) {
  state &= ~kDrawStateShowName;
}

// Leaves the viewer untouched when the camera is null or is no ViewerSource. The saved viewer is
// not updated here, so a camera set after Initialize does not alter the saved place.
void Model3D::CopyCameraViewer() {
  auto* source = dynamic_cast<ViewerSource*>(camera);
  if (!source) return;
  const Viewer3D v = source->CameraViewer();
  eye = v.eye;
  centre = v.centre;
  up = v.up;
  viewRight = v.right;
  viewLeft = v.left;
  viewTop = v.top;
  viewBottom = v.bottom;
  viewNear = v.near;
  viewFar = v.far;
  orthogonal = v.orthogonal;
}

void Model3D::Initialize() {
  NamedDrawingObject::Initialize();
  CopyCameraViewer();
  // An eye on the centre has no line of sight, so it is moved 100 along z. This comes before the
  // viewer is saved, so that the saved one is usable too.
  if (SamePoint(eye, centre)) eye.z = centre.z + 100;
  savedEye = eye;
  savedUp = up;
  savedCentre = centre;
  if (width == 0) width = 4;
  if (height == 0) height = 4;
  sizeSetting = WH{width, height};
  if (orthogonal) {
    // Each side is filled in separately, so sides that were set, or that the camera supplied,
    // survive.
    if (viewLeft == kUnsetValue) viewLeft = -10;
    if (viewRight == kUnsetValue) viewRight = 10;
    if (viewTop == kUnsetValue) viewTop = 10;
    if (viewBottom == kUnsetValue) viewBottom = -10;
  } else {
    SetViewer(&sizeSetting, 0, 0);
    // A distance of 0 means unset and is left alone. Near is raised first because far is compared
    // with the result: near 0.05 and far 0.08 become 0.1 and 100.1.
    if (viewNear > 0 && viewNear < 0.1f) viewNear = 0.1f;
    if (viewFar > 0 && viewFar < viewNear) viewFar = viewNear + 100;
  }
  if (HasTransparentMaterial()) state |= kWorldStateTransparentMaterial;
}

// `member` may be the address of a field or the object that a reference field holds; the null
// tests keep an empty field from matching a null member.
void Model3D::WhenAttributeChanged(void* member) {
  NamedObject** const faceFields[] = {&xPosFace, &xNegFace, &yPosFace, &yNegFace, &zPosFace, &zNegFace};
  const bool face = std::any_of(std::begin(faceFields), std::end(faceFields),
                                [member](NamedObject** field) { return member == field || (*field && member == *field); });
  if (member == &camera || (camera && member == camera)) {
    if (Realized()) CopyCameraViewer();
  } else if (member == &viewClip || (viewClip && member == viewClip)) {
    if (Realized()) ResetClientRegion();
  } else if (member == &bkgColor) {
    if (clientWindow) clientWindow->SetBackgroundColor(AllocColor(bkgColor.red, bkgColor.green, bkgColor.blue));
  } else if (member == &width || member == &height) {
    sizeSetting = WH{width, height};
  } else if (member == &envMapSize) {
    // The rounded size is written back even before the world is realized; the texture of the old
    // size is dropped only afterwards.
    envMapSize = RoundDownToPowerOfTwo(envMapSize);
    if (Realized()) V3dClearTexture(envTexture);
  } else if (member == &shadowMapSize) {
    if (Realized()) V3dClearTexture(shadowTexture);
    FreeDepthMatrices();
  } else if (member == &background || (background && member == background)) {
    if (Realized()) DropBackgroundPicture();
  } else if (face) {
    // The faces and the environment texture are dropped together, even when just one face changed.
    for (NamedObject** field : faceFields)
      if (SceneTexture* texture = AsSceneTexture(*field)) texture->ClearDeviceHandle();
    V3dClearTexture(envTexture);
  } else if (member == &material || (material && member == material)) {
    // The shapes that use the material drop their internal points once
    // the shapes are there to ask.
  } else {
    // Reached only by attributes without a branch of their own; the ones above keep the stencil
    // data.
    stencilCache.clear();
    stencilCache.shrink_to_fit();
    V3dResetStencilBuffer(false);
  }
  NamedDrawingObject::WhenAttributeChanged(member);
}

// Returns the addresses of the fields, so that callers can clear or replace them in place. The
// order decides which field RefObjectDeleted reports.
std::vector<NamedObject**> Model3D::ReferenceFields() {
  return {&material, &shadowLight, &xPosFace,    &xNegFace,    &yPosFace,      &yNegFace,  &zPosFace,
          &zNegFace, &viewClip,    &camera,      &hoverObject, &focusObject,   &pressedObject, &background,
          &captureTexture};
}

// Every field that holds the deleted object lets it go (one texture may be
// two cube faces); the first of them answers.
void* Model3D::RefObjectDeleted(NamedObject* gone) {
  // A null would match every empty field below, so it goes straight to the base class.
  if (!gone) return NamedDrawingObject::RefObjectDeleted(gone);
  // The client window is not among the reference fields and needs its own test.
  if (clientWindow && gone == clientWindow) {
    clientWindow = nullptr;
    return &clientWindow;
  }
  void* first = nullptr;
  for (NamedObject** field : ReferenceFields()) {
    if (*field != gone) continue;
    *field = nullptr;
    if (!first) first = field;
    if (field == &background) DropBackgroundPicture();
  }
  return first ? first : NamedDrawingObject::RefObjectDeleted(gone);
}

// Without the test for a null `old`, every empty field would be filled with `now`.
void Model3D::RefObjectChanged(NamedObject* old, NamedObject* now) {
  if (old)
    for (NamedObject** field : ReferenceFields())
      if (*field == old) *field = now;
  NamedDrawingObject::RefObjectChanged(old, now);
}

void Model3D::BeforeChildClearance() {
  // One registration is given back per field, so a texture that serves as two cube faces is
  // released twice. The capture texture has its own release, which also empties its field.
  for (NamedObject* held : {xPosFace, xNegFace, yPosFace, yNegFace, zPosFace, zNegFace, camera, viewClip, hoverObject,
                            focusObject, pressedObject, material, shadowLight, background})
    if (held) held->SubRefObject(this);
  ReleaseCaptureTexture();
  CloseClientWin();
  NamedDrawingObject::BeforeChildClearance();
}

void Model3D::ReleaseCaptureTexture() {
  // The field is emptied before the registration is given back, so a repeated call does nothing.
  if (NamedObject* texture = std::exchange(captureTexture, nullptr)) texture->SubRefObject(this);
}

void Model3D::DropBackgroundPicture() { V3dClearTexture(backgroundTexture); }

void Model3D::DropTextures() {
  for (V3DTexture* texture : {&backgroundTexture, &shadowTexture, &shadowTexture2, &envTexture})
    V3dClearTexture(*texture);
}

void Model3D::FreeDepthMatrices() { depthMesh.reset(); }

void Model3D::MarkDestroy() {
  stencilCache = {};
  DropTextures();
  lightViewMatrix.reset();
  lightProjMatrix.reset();
  FreeDepthMatrices();
  CloseClientWin();
  NamedDrawingObject::MarkDestroy();
}

// Frees the same drawing data as MarkDestroy but does not touch the client window.
void Model3D::Clearance() {
  stencilCache = {};
  DropTextures();
  lightViewMatrix.reset();
  lightProjMatrix.reset();
  FreeDepthMatrices();
  NamedDrawingObject::Clearance();
}

NamedDrawingObject* Model3D::KeyTarget() { return DrawableOf(focusObject); }

// Covers the world's own textures first, then the textures and materials among its control
// objects; type objects there are skipped.
void Model3D::ClearDeviceHandle() {
  DropTextures();
  if (controlNodes) {
    for (TreeNode* node : ChildrenOf(controlNodes)) {
      NamedObject* control = NamedObjectOf(node);
      if (!control || control->IsType()) continue;
      const unsigned long kind = control->ObjTag2();
      if (kind >= kFirstTextureKind && kind <= kLastTextureKind) {
        if (SceneTexture* texture = AsSceneTexture(control)) texture->ClearDeviceHandle();
      } else if (kind == kMaterialKind) {
        if (SceneMaterial* held = AsSceneMaterial(control)) held->ClearDeviceHandle();
      }
    }
  }
  NamedDrawingObject::ClearDeviceHandle();
}

// ---- Colours

RGBA Model3D::GetRGBA() {
  SceneMaterial* held = AsSceneMaterial(material);
  return held ? held->MaterialRGBA() : RGBA{255, 255, 255, 255};
}

RGBA Model3D::GetRGBAIntensity() {
  SceneMaterial* held = AsSceneMaterial(material);
  return held ? held->MaterialRGBAIntensity() : RGBA{255, 255, 255, 255};
}

// Hidden children, and with them whatever lies below, keep their colours; SetFillColor follows the
// same rule.
void Model3D::SetRGBAIntensity(float* factors) {
  if (SceneMaterial* held = AsSceneMaterial(material)) held->MaterialSetRGBAIntensity(factors);
  for (TreeNode* node : ChildrenOf(this))
    if (Object3D* child = AsObject3D(node); child && !(child->draw_style & kDrawStyleHidden))
      child->SetRGBAIntensity(factors);
}

void Model3D::SetFillColor(const RGBA& colour, bool changeAlpha) {
  if (SceneMaterial* held = AsSceneMaterial(material)) held->MaterialSetFillColor(colour, changeAlpha);
  for (TreeNode* node : ChildrenOf(this))
    if (Object3D* child = AsObject3D(node); child && !(child->draw_style & kDrawStyleHidden))
      child->SetFillColor(colour, changeAlpha);
}

bool Model3D::IsTransparent() { return bkgColor == RGBA{0, 0, 0, 0}; }

// Wider than IsTransparent, which needs all four channels to be 0: a background of (10, 20, 30,
// 128) is not transparent there, yet counts here.
bool Model3D::PictureShowsUnder() { return IsTransparent() || bkgColor.alpha != 255; }

unsigned long Model3D::GetBackgroundColor(unsigned char /*inherit*/) {
  return AllocColor(bkgColor.red, bkgColor.green, bkgColor.blue);
}

NamedObject* Model3D::GetTexture() {
  SceneMaterial* held = AsSceneMaterial(material);
  return held ? held->MaterialTexture() : nullptr;
}

// Stops at the first transparent material or texture found. Unlike the colour setters it asks
// hidden children too.
bool Model3D::HasTransparentMaterial() {
  if (SceneMaterial* held = AsSceneMaterial(material)) {
    if (held->IsTransparentMaterial()) return true;
    if (SceneTexture* texture = AsSceneTexture(held->MaterialTexture()); texture && texture->IsTransparentMaterial())
      return true;
  }
  for (TreeNode* node : ChildrenOf(this))
    if (Object3D* child = AsObject3D(node); child && child->HasTransparentMaterial()) return true;
  return false;
}

// ---- Orthogonal and Perspective

Orthogonal::Orthogonal(const char* name, NamedObject* parent)
    : Orthogonal(RegisteredType("Orthogonal") ? RegisteredType("Orthogonal")->ClassID() : 0, name, parent) {}

Orthogonal::Orthogonal(unsigned long classId, const char* name, NamedObject* parent)
    : Model3D(classId, name, parent) {
  orthogonal = 1;
}

void Orthogonal::Initialize() {
  // One unset side resets all four, so a partly given volume is not mixed with defaults. A
  // camera's viewer still replaces them, since the base copies it afterwards.
  if (viewLeft == kUnsetValue || viewRight == kUnsetValue || viewTop == kUnsetValue || viewBottom == kUnsetValue) {
    viewLeft = -10;
    viewRight = 10;
    viewTop = 10;
    viewBottom = -10;
  }
  Model3D::Initialize();
}

Perspective::Perspective(const char* name, NamedObject* parent)
    : Perspective(RegisteredType("Perspective") ? RegisteredType("Perspective")->ClassID() : 0, name, parent) {}

Perspective::Perspective(unsigned long classId, const char* name, NamedObject* parent)
    : Model3D(classId, name, parent) {
  orthogonal = 0;
}

// Checks the value as it would be stored, not as it was given, and refuses it before the field
// changes.
bool Perspective::AllowAttrChange(void* member, TaggedValue& newValue) {
  if (member == &viewNear) {
    const float v = AsStored(kKernelFloat, newValue, viewNear);
    // Far limits near only once it is set. With far 50, a near distance of 60 is refused; with far
    // 0 it passes.
    if (v < 0 || (viewFar > 0 && v > viewFar)) return false;
  } else if (member == &viewFar) {
    const float v = AsStored(kKernelFloat, newValue, viewFar);
    // Near applies even to a far distance of 0, so far can return to unset only while near is 0.
    if (v < 0 || v < viewNear) return false;
  } else if (member == &viewAngle) {
    const double v = AsStored(kKernelAngle360, newValue, viewAngle);
    // The limits are radians: 45 degrees is stored as about 0.785 and passes, 180 degrees as about
    // 3.1416 and fails. The negated form refuses NaN as well.
    if (!(v > 0.001 && v < 3.14)) return false;
  }
  return Model3D::AllowAttrChange(member, newValue);
}
