/*
 * Draws a flare as one central plane plus a single wedge-shaped strip repeated once per ray under
 * a different matrix. The plane is remade or refreshed on each draw, while the strip, its texture
 * coordinates and its colour array are built on first need and kept until a field they depend on
 * changes. Range checks guard the counts and the size, which the geometry uses as array dimensions
 * and divisors. Random spreads are drawn anew for each ray, so only the unscattered strip is
 * cached.
 */
#include "engine/3d/objects/decor/lens_flare.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>

#include "engine/3d/geometry/surface_arithmetic.h"
#include "engine/3d/geometry/surface_kinds.h"
#include "engine/3d/geometry/surface_render.h"
#include "engine/3d/scene/material.h"
#include "engine/3d/scene/model_3d.h"
#include "engine/geometry/distribution.h"
#include "engine/geometry/matrix.h"
#include "engine/platform/draw/modifier_stack_3d.h"
#include "engine/platform/draw/v3d_pixels.h"
#include "engine/platform/draw/v3d_primitives.h"
#include "engine/platform/drawable_natives.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"

namespace {

constexpr double kFlareFullTurn = 6.2831852;

// The world's special passes (shadow, reflection and the like) leave
// flares out.
bool IsFlarelessPass(int renderMode) {
  switch (renderMode) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 7:
    case 11:
    case 12:
      return true;
    default:
      return false;
  }
}

std::string FlareNumberText(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

// Clamps before the cast, since converting an out-of-range float to uint8_t is undefined in C++.
// The fraction is cut off: 0.5 gives 127.
uint8_t TintedComponent(float tint) {
  const float x = NormalDistribution(tint, 1.0f);
  if (x > 1.0f) return 255;
  if (x < 0) return 0;
  return uint8_t(x * 255);
}

}  // namespace

// From phase 0 a speed of 1 gives -0.01, which wraps to 6.2731852. A single correction suffices
// only while one step is shorter than a full turn, that is for speeds below about 628 either way.
double NextFlarePhase(double phase, float rotateSpeed) {
  phase -= double(rotateSpeed) * 0.01;
  if (phase > kFlareFullTurn) phase -= kFlareFullTurn;
  if (phase < 0) phase += kFlareFullTurn;
  return phase;
}

LensFlare::LensFlare(unsigned long classId, const char* name, NamedObject* parent) : Shape3D(classId, name, parent) {
  // RayMatrix multiplies the evolved value by 0.01, so a constant 100 leaves a ray at flare_length
  // and 400 makes it four times as long.
  length_evolve.base.style = kEvolvePercentage;
  length_evolve.constValue = 100;
  length_evolve.maxValue = 400;
  length_evolve.minValue = 0;
}

// ---- Object model

void LensFlare::Clearance() {
  length_evolve.base.Clearance();
  rayTexCoords_.reset();
  rayColours_.reset();
  Shape3D::Clearance();
}

// The strip is a child of the flare, so only the reference is given up here; DropRaySurface is the
// path that also frees it.
void LensFlare::BeforeChildClearance() {
  if (flare_mat) flare_mat->SubRefObject(this);
  flare_mat = nullptr;
  if (raySurface_) raySurface_->SubRefObject(this);
  raySurface_ = nullptr;
  Shape3D::BeforeChildClearance();
}

// Only flare_mat, a script field, is reported by its address. Losing the strip just empties the
// pointer, and the next draw builds another.
void* LensFlare::RefObjectDeleted(NamedObject* gone) {
  if (gone && gone == flare_mat) {
    flare_mat = nullptr;
    return &flare_mat;
  }
  if (gone && gone == raySurface_) {
    raySurface_ = nullptr;
    return nullptr;
  }
  return Shape3D::RefObjectDeleted(gone);
}

void LensFlare::RefObjectChanged(NamedObject* old, NamedObject* now) {
  if (old && old == flare_mat) flare_mat = now;
  Shape3D::RefObjectChanged(old, now);
}

// The member's address selects the rule. An empty value and NaN both fail the comparisons and are
// refused. The size must be strictly positive because MakeRaySurface divides by it. A refusal
// holds even when there is no script context to log it.
bool LensFlare::FitsRange(void* member, std::optional<double> value) {
  const char* rule = "size";
  double low = 0;
  double high = 1e30;
  if (member == &flare_num) {
    rule = "flare_num";
    high = kMaxFlareRays;
  } else if (member == &flare_detail || member == &detail_level) {
    rule = member == &flare_detail ? "flare_detail" : "detail_level";
    low = 1;
    high = kMaxFlareDetail;
  }
  const bool above = member == &size ? value && *value > low : value && *value >= low;
  if (above && *value <= high) return true;
  const std::string range = member == &size ? std::string("above 0")
                                            : "from " + FlareNumberText(low) + " to " + FlareNumberText(high);
  if (g_scriptContext)
    g_scriptContext->LogRefusal(std::string("LensFlare \"") + (Name() ? Name() : "") + "\": " + rule + " " +
                                (value ? FlareNumberText(*value) : std::string("(not a number)")) +
                                " is refused: it runs " + range);
  return false;
}

bool LensFlare::AllowAttrChange(void* member, TaggedValue& newValue) {
  if (member != &flare_num && member != &flare_detail && member != &detail_level && member != &size)
    return Shape3D::AllowAttrChange(member, newValue);
  return FitsRange(member, drawable_natives::NumberOf(newValue));
}

void LensFlare::Initialize() {
  for (auto [member, initial] : {std::pair{&flare_num, 24}, std::pair{&flare_detail, 1}, std::pair{&detail_level, 1}})
    if (!FitsRange(member, *member)) *member = initial;
  if (!FitsRange(&size, size)) size = 10;
  // A surface left in place would stop MakeCentralPlane from making its own plane, since that
  // method keeps whatever surface it finds.
  if (surface) {
    Surface* carried = surface;
    surface = nullptr;
    carried->SubRefObject(this);
    if (carried->flags & kObjSharedReference) {
      carried->RemoveForDelete();
      TreeNode::Free(carried);
    }
  }
  Shape3D::Initialize();
}

// The field is emptied before the strip is released, so a RefObjectDeleted call for it no longer
// matches. The strip must be detached from the tree before it is freed.
void LensFlare::DropRaySurface() {
  if (!raySurface_) return;
  Surface* gone = raySurface_;
  raySurface_ = nullptr;
  gone->SubRefObject(this);
  gone->RemoveForDelete();
  TreeNode::Free(gone);
}

void LensFlare::DropRayParts() {
  rayTexCoords_.reset();
  rayColours_.reset();
}

void LensFlare::WhenAttributeChanged(void* member) {
  if (member == &detail_level) {
    if (surface) MakeCentralPlane();
  } else if (member == &size || member == &flare_start || member == &flare_width || member == &flare_length ||
             member == &flare_detail) {
    DropRaySurface();
    // Both arrays are sized 2 by c from flare_detail. DrawFlareRays fills 2 * c colours, so an
    // array kept from a smaller detail would be overrun.
    if (member == &flare_detail) DropRayParts();
  }
  Shape3D::WhenAttributeChanged(member);
}

void LensFlare::ClearDeviceHandle() {
  if (SceneMaterial* paint = AsSceneMaterial(flare_mat)) paint->ClearDeviceHandle();
  Shape3D::ClearDeviceHandle();
}

// ---- Geometry

void LensFlare::MakeCentralPlane() {
  // Counts points, not segments: detail 1 gives 2 points a side and detail 4 gives 5.
  const int side = std::max(2, detail_level + 1);
  if (auto* plane = dynamic_cast<Plane*>(surface)) {
    plane->i_num = plane->j_num = side;
    plane->WhenAttributeChanged(&plane->i_num);
    ClearInternalPoints();
    ClearShapeCaches();
    return;
  }
  // A surface of another kind is left untouched.
  if (surface) return;
  ObjType* planeClass = RegisteredType("Plane");
  auto* plane = planeClass ? dynamic_cast<Plane*>(planeClass->NewObject(nullptr, this)) : nullptr;
  if (!plane) return;
  plane->x_size = plane->y_size = size;
  plane->i_num = plane->j_num = side;
  plane->flags |= kObjInternal;
  surface = plane;
  plane->AddRefObject(this);
  plane->Initialize();
  ClearShapeCaches();
}

void LensFlare::MakeRaySurface() {
  if (raySurface_) return;
  const int c = std::max(2, flare_detail + 1);
  XYZMatrix* grid = NewXYZMatrix(2, c, 0, 0);
  if (!grid) return;
  // The half width grows in proportion to the distance from the flare's centre. With the initial
  // values (size 10, 24 rays, length 1.5, width 1, start 0) k is about 0.0262, so the strip runs
  // from a point at x = 0 to x = 15 with edges at y = 0.393 and -0.393. The max keeps zero rays
  // from dividing by zero.
  const double k = flare_width * kFlareFullTurn / (double(std::max(flare_num, 1)) * size);
  const float s0 = flare_start * size;
  const float s1 = flare_length * size + s0;
  XYZ* points = grid->Points();
  for (int j = 0; j < c; ++j) {
    const float x = s0 + (s1 - s0) * float(j) / float(c - 1);
    const float y = float(x * k);
    points[j] = XYZ{x, y, 0};
    // The second row starts c points on and mirrors the first; c is at least 2, so c - 1 above is
    // never zero.
    points[c + j] = XYZ{x, -y, 0};
  }
  auto* strip = new Surface(nullptr, this);
  strip->points = grid;
  strip->flags |= kObjInternal;
  strip->AddRefObject(this);
  strip->Initialize();
  raySurface_ = strip;
}

RGBA LensFlare::RayColour() const {
  return RGBA{TintedComponent(red_tint), TintedComponent(green_tint), TintedComponent(blue_tint), 255};
}

// Needs flare_num of at least 1, which DrawFlareRays checks before its loop. Each call takes new
// random values where a spread is set, so two calls for the same ray can differ.
void LensFlare::RayMatrix(int i, Matrix4& m) {
  const double step = kFlareFullTurn / flare_num;
  // A rotating crown uses even spacing plus the phase and ignores start_angle and space_shift.
  // With 24 rays and phase 0, ray 6 stands at a quarter turn.
  const double a = (flare_style & kFlareRotating) ? i * step + phase_
                                                   : NormalDistribution(space_shift, float(i * step + start_angle));
  float reach = float(length_evolve.base.GetEvolveValue(i, flare_num)) * flare_length * 0.01f;
  if (length_shift > 0) reach = NormalDistribution(length_shift, reach);
  // The strip already has flare_length built in, so only the ratio is applied: an evolved 200 with
  // length 1.5 gives reach 3 and a factor of 2. A zero length keeps the factor at 1 instead of
  // dividing by zero.
  const float sx = flare_length != 0 ? reach / flare_length : 1.0f;
  const float sy = width_shift > 0 ? NormalDistribution(width_shift, 1.0f) : 1.0f;
  InitialMatrix(m);
  // Scaling about the ray's start keeps that end in place while the far end moves.
  if (std::fabs(sy - 1) > 0.001f || std::fabs(sx - 1) > 0.001f)
    scale_3d(sx, sy, 1, XYZ{flare_start * size, 0, 0}, m);
  if (start_shift > 0) {
    Matrix4 shift;
    translation_3d(NormalDistribution(start_shift, 0), 0, 0, shift);
    array_multiplication_444(shift, m, m);
  }
  // The turn is multiplied on last, so the shift before it, made along x, ends up along the ray.
  Matrix4 turn;
  rotation_z(float(a), turn);
  array_multiplication_444(turn, m, m);
}

// ---- Drawing

void LensFlare::DrawFlareRays(Model3D* world, ModifierStack3D* stack) {
  Material* paint = AsMaterial(flare_mat);
  if (!paint || flare_num < 1) return;
  MakeRaySurface();
  if (!raySurface_) return;
  // Must equal the count used in MakeRaySurface, because coordinates and colours are matched to
  // the strip's points.
  const int c = std::max(2, flare_detail + 1);
  if (!rayTexCoords_) {
    XYMatrix* coords = NewXYMatrix(2, c);
    GetTexCoord(coords, 0);
    rayTexCoords_.reset(coords);
  }
  if (!rayColours_) rayColours_.reset(NewColorMatrix(2, c));
  if (!rayTexCoords_ || !rayColours_) return;
  // No return may be added between here and DisableMaterial, or the material would stay enabled.
  paint->EnableMaterial(this);
  SurfaceRenderStruct render;
  InitSurfaceRenderStruct(&render);
  render.face_style = style;
  render.world = world;
  render.material = paint;
  render.colors = rayColours_.get();
  render.tex_coords = rayTexCoords_.get();
  render.modifier_stack = stack;
  RGBA* colours = rayColours_->Colors();
  for (int i = 0; i < flare_num; ++i) {
    // The render structure points at this one array, so refilling it recolours the strip for the
    // next ray.
    std::fill(colours, colours + 2 * c, RayColour());
    Matrix4 m;
    RayMatrix(i, m);
    // The matrix goes to the modifier stack when there is one, otherwise to OpenGL; the pop below
    // must take the same branch.
    if (stack)
      stack->PushMatrix(m);
    else
      V3dPushMatrix(m);
    raySurface_->DrawSelf(&render);
    if (stack)
      stack->PopMatrix();
    else
      V3dPopMatrix();
  }
  paint->DisableMaterial();
}

// Returning early for a special pass leaves both the OpenGL state and the phase untouched.
// Otherwise lighting, blending and depth test are recorded, changed and put back, so later objects
// are not affected.
void LensFlare::DrawSelf(Model3D* world, DrawStyle drawStyle, ModifierStack3D* stack) {
  if (!world || IsFlarelessPass(world->renderMode)) return;
  MakeCentralPlane();
  const bool lit = glIsEnabled(GL_LIGHTING);
  glDisable(GL_LIGHTING);
  int32_t oldSource = 0;
  int32_t oldDestination = 0;
  V3dEnableBlend(oldSource, oldDestination, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  bool depthTested = false;
  if (!(flare_style & kFlareNoWashOut)) {
    depthTested = glIsEnabled(GL_DEPTH_TEST);
    // With the test off OpenGL also writes no depth, so the flare shows through nearer objects and
    // hides nothing drawn later.
    glDisable(GL_DEPTH_TEST);
  }
  // Without a depth test the later drawing covers the earlier, so the order decides which part
  // lies on top.
  if (flare_style & kFlareRayOnTop) {
    Shape3D::DrawSelf(world, drawStyle, stack);
    DrawFlareRays(world, stack);
  } else {
    DrawFlareRays(world, stack);
    Shape3D::DrawSelf(world, drawStyle, stack);
  }
  if (depthTested) glEnable(GL_DEPTH_TEST);
  V3dDisableBlend(oldSource, oldDestination);
  if (lit) glEnable(GL_LIGHTING);
  // Advances once per completed call, so a flare drawn in two views turns twice as far.
  if (flare_style & kFlareRotating) phase_ = NextFlarePhase(phase_, rotate_speed);
}
