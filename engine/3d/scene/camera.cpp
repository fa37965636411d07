/*
 * Keeps two views of the world: the script fields for eye, centre and up, and a working copy that
 * navigation and animation move about. CameraViewer hands out the working copy, a change to a
 * field overwrites the matching part of it, and ResetWorld copies all three back. Steps along an
 * outline go through sampled points and unit directions, which are made on first need and dropped
 * when the step count changes. Methods that move the working view finish with SetCameraLight, so
 * that a headlight follows the eye.
 */
#include "engine/3d/scene/camera.h"

#include <algorithm>
#include <cmath>

#include "engine/3d/scene/light_3d.h"
#include "engine/3d/scene/scene_members.h"
#include "engine/geometry/matrix.h"
#include "engine/geometry/path_measure.h"
#include "engine/geometry/vector_geometry.h"
#include "engine/platform/drawable_natives.h"
#include "engine/platform/key_point_animation.h"
#include "engine/platform/outline.h"

namespace {

constexpr double kDefaultCameraAngle = 0.785398;
constexpr float kLeastVolumeSpan = 0.00001f;
constexpr float kLeastZoomDistance = 0.1f;
// Bounds one outward zoom of an orthogonal view to a factor of e^6, about 403.
constexpr double kLeastOrthogonalZoom = -6;

XYZ Minus(const XYZ& a, const XYZ& b) { return XYZ{a.x - b.x, a.y - b.y, a.z - b.z}; }
XYZ Plus(const XYZ& a, const XYZ& b) { return XYZ{a.x + b.x, a.y + b.y, a.z + b.z}; }
XYZ Times(const XYZ& a, float f) { return XYZ{a.x * f, a.y * f, a.z * f}; }
XYZ Cross(const XYZ& a, const XYZ& b) {
  return XYZ{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float Length(const XYZ& a) { return std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z); }
// One unset coordinate is enough to make the whole point count as unset.
bool IsUnset(const XYZ& p) { return p.x == kUnsetValue || p.y == kUnsetValue || p.z == kUnsetValue; }

}  // namespace

Camera* AsCamera(NamedObject* object) { return dynamic_cast<Camera*>(object); }

Camera::Camera(unsigned long classId, const char* name, NamedObject* parent) : Object3D(classId, name, parent) {}

// ---- Object model

void Camera::Initialize() {
  workingEye = eye_position;
  workingCentre = look_center;
  workingUp = up_vector;
  // An eye on its centre gives no direction to look in, so it is moved back along z: both at
  // (0,0,0) puts the eye at (0,0,100). The field changes too, so a later reset does not bring the
  // coincidence back.
  if (SamePoint(eye_position, workingCentre)) {
    eye_position.z = workingCentre.z + 100;
    workingEye.z = eye_position.z;
  }
  // Must follow the loading of the volume fields, because the angle is derived from them and
  // SetViewer later rebuilds the perspective volume from the angle.
  SetViewAngle();
  Object3D::Initialize();
}

Viewer3D Camera::CameraViewer() {
  return Viewer3D{workingEye, workingCentre, workingUp, view_right, view_left,
                  view_top,   view_bottom,   view_near, view_far,   uint8_t(orthogonal ? 1 : 0)};
}

// Refuses any change of the projection by this way, and any number that is infinite or not a
// number, before the base class is asked.
bool Camera::AllowAttrChange(void* member, TaggedValue& newValue) {
  if (member == &orthogonal) return false;
  const std::optional<double> number = drawable_natives::NumberOf(newValue);
  if (number && !std::isfinite(*number)) return false;
  // The navigation arrays are made with this many entries.
  if (member == &steps && number && *number > kMaxCameraSteps) return false;
  return Object3D::AllowAttrChange(member, newValue);
}

void Camera::WhenAttributeChanged(void* member) {
  if (WithinField(member, eye_position) || WithinField(member, look_center) || WithinField(member, up_vector)) {
    // Only the vector that was changed is copied, so navigation already applied to the other two
    // survives.
    if (WithinField(member, eye_position)) workingEye = eye_position;
    if (WithinField(member, look_center)) workingCentre = look_center;
    if (WithinField(member, up_vector)) workingUp = up_vector;
    SetCameraLight();
  } else if (member == &steps) {
    // Points sampled for the old count are useless; the next GetNavagatingPoint finds the arrays
    // empty and samples `path` again.
    navigationPoints.clear();
    navigationDirections.clear();
    return;
  }
  Object3D::WhenAttributeChanged(member);
}

void* Camera::RefObjectDeleted(NamedObject* gone) {
  if (gone && light == gone) {
    light = nullptr;
    return &light;
  }
  if (gone && path == gone) {
    path = nullptr;
    return &path;
  }
  return Object3D::RefObjectDeleted(gone);
}

void Camera::RefObjectChanged(NamedObject* old, NamedObject* now) {
  if (old && light == old) light = now;
  if (old && path == old) path = now;
  Object3D::RefObjectChanged(old, now);
}

void Camera::BeforeChildClearance() {
  // The registration is given back before the pointer is cleared, for the light and the path
  // alike.
  for (NamedObject** held : {&light, &path}) {
    if (*held) (*held)->SubRefObject(this);
    *held = nullptr;
  }
  Object3D::BeforeChildClearance();
}

// ---- View volume

void Camera::SetViewAngle() { viewAngle = ViewAngleOfVolume(view_right, view_top, view_near, kDefaultCameraAngle); }

// For a perspective view the volume is first rebuilt as a square from the near distance and view
// angle, then one pair of edges is scaled to match the area. With edges at 5 and an area of 200 by
// 100, the ratio is 2: `fill` moves left and right out to 10, otherwise top and bottom come in to
// 2.5.
void Camera::SetViewer(Model3D* world, WH size, bool fill, bool useWorldSize) {
  WH area = size;
  if (useWorldSize && world) {
    area = world->MySize();
    ModifyObjectSize(world, area);
  }
  if (!orthogonal) {
    double h = view_near > 0 ? view_near : -200;
    if (useWorldSize && area.w > 0 && area.h > 0) {
      const double widened = h * std::max(area.w, area.h) / std::min(area.w, area.h);
      if (widened >= 0) h = widened;
    }
    const double half = std::tan(viewAngle / 2);
    h = h == 0 ? half * 10 : h * half;
    view_left = float(-h);
    view_right = float(h);
    view_top = float(h);
    view_bottom = float(-h);
  }
  // Without a height there is no ratio to divide out, so the volume stays as it is by now.
  if (!(area.h != 0)) return;
  double r = area.w / area.h;
  const float dx = view_right - view_left;
  const float dy = view_top - view_bottom;
  if (dx != dy) {
    if (dx > kLeastVolumeSpan && dy > kLeastVolumeSpan) {
      // Only the mismatch that remains is applied. An orthogonal volume of 20 by 10 in an area of
      // 2 to 1 gives 2 / 2 = 1 and is left alone, so repeated calls do not stretch it further.
      r /= dx / dy;
    } else {
      // A volume with almost no width or height cannot be scaled into shape and is replaced by a
      // square one.
      view_left = -5;
      view_right = 5;
      view_top = 5;
      view_bottom = -5;
      return;
    }
  }
  if (r == 1) return;
  const bool widen = fill ? r > 1 : r < 1;
  if (widen) {
    view_left = float(view_left * r);
    view_right = float(view_right * r);
  } else {
    view_top = float(view_top / r);
    view_bottom = float(view_bottom / r);
  }
}

// ---- Navigation points

void Camera::ClearNavagatingPoints() {
  navigationPoints.clear();
  navigationDirections.clear();
}

void Camera::GetNavagatingPointsFromPath(Outline* outline) {
  // The step count sizes four allocations and is a divisor below, hence the range check up front.
  if (!outline || steps <= 0 || steps > kMaxCameraSteps) return;
  const size_t count = size_t(steps);
  navigationPoints.assign(count, XYZ{0, 0, 0});
  navigationDirections.assign(count, XYZ{0, 0, 0});
  const float total = outline->CurveLength();
  std::vector<float> lengths(count);
  // Samples start at the beginning and stop one interval short of the end: 4 steps over a length
  // of 100 give 0, 25, 50 and 75. On a closed path the end would repeat the first point.
  for (size_t i = 0; i < count; ++i) lengths[i] = float(i) * (total / float(count));
  closedPath = outline->style & kOutlineClosePath;
  if (outline->CalculatePointsAtLength(steps, 0, lengths.data(), navigationPoints.data(),
                                       navigationDirections.data(), false) == -1) {
    // The arrays keep their size, filled with zeros, so the empty test in GetNavagatingPoint does
    // not start the sampling again on later calls.
    std::fill(navigationPoints.begin(), navigationPoints.end(), XYZ{0, 0, 0});
    std::fill(navigationDirections.begin(), navigationDirections.end(), XYZ{0, 0, 0});
    return;
  }
  SpreadRepeatedPoints(navigationDirections, closedPath);
  // SetCamera multiplies a direction by the viewing distance, which is right only for unit length.
  for (XYZ& d : navigationDirections) Normalization(d);
}

void Camera::SetNavagatingPoints(Outline* outline, bool keepReference) {
  ClearNavagatingPoints();
  // Without `keepReference` the outline is sampled at once and no pointer to it is kept; any later
  // sampling draws on `path`. With it, the registration moves from the old path to the new one,
  // and is left alone when both are the same.
  if (keepReference && outline != path) {
    if (path) path->SubRefObject(this);
    if (outline) outline->AddRefObject(this);
    path = outline;
  }
  GetNavagatingPointsFromPath(outline);
}

bool Camera::GetNavagatingPoint(XYZ& point, XYZ& direction) {
  if (steps <= 0) return false;
  if (navigationPoints.empty()) GetNavagatingPointsFromPath(dynamic_cast<Outline*>(path));
  if (navigationPoints.empty()) return false;
  const int32_t count = int32_t(navigationPoints.size());
  int32_t k = stepIndex;
  // A closed path wraps the step in both directions: with 1000 points, step 1003 is point 3 and
  // step -1 is point 999. An open path holds negative steps at point 0 and answers false from step
  // 1000 on.
  if (closedPath) {
    k %= count;
    // The C++ remainder keeps the sign of the dividend, so negative steps need lifting into range.
    if (k < 0) k += count;
  } else {
    if (k < 0) k = 0;
    if (k >= count) return false;
  }
  point = navigationPoints[size_t(k)];
  direction = navigationDirections[size_t(k)];
  return true;
}

void Camera::SetPath(Outline* outline, const int32_t* stepCount) {
  // The count is set before sampling, which depends on it. One above the limit is ignored and the
  // earlier count stays.
  if (stepCount && *stepCount <= kMaxCameraSteps) steps = *stepCount;
  if (outline)
    SetNavagatingPoints(outline, false);
  else
    ClearNavagatingPoints();
  stepIndex = 0;
}

void Camera::MoveToStep(int32_t step) {
  if (step <= 0) return;
  // The step is remembered even when no point exists for it and the camera stays put.
  stepIndex = step;
  XYZ point, direction;
  if (GetNavagatingPoint(point, direction)) SetCamera(point, direction);
}

void Camera::SetCamera(XYZ position, XYZ direction) {
  if (!IsUnset(position)) {
    // The distance is measured before the eye moves, so that the new centre lies equally far away.
    // With distance 100, position (0,0,50) and direction (0,0,-1), the centre becomes (0,0,-50).
    const float d = Length(Minus(workingEye, workingCentre));
    eye_position = workingEye = position;
    look_center = workingCentre = Plus(position, Times(direction, d));
  }
  HandViewToWorld();
  SetCameraLight();
}

void Camera::HandViewToWorld() {
  // Only the direct parent is considered, and only while this is its current camera; otherwise
  // another camera's view would be overwritten.
  if (auto* world = dynamic_cast<Model3D*>(ParentObject()); world && world->camera == this) world->CopyCameraViewer();
}

void Camera::SetCameraLight() {
  Light3D* headlight = AsLight(light);
  if (!headlight) return;
  const XYZ along = Minus(workingCentre, workingEye);
  // The tag tells which light class the object is, and the static casts below depend on that. A
  // directional light takes no location, a point light no direction. The direction passed on is
  // the full eye-to-centre vector, not a unit one.
  const uint32_t tag = headlight->ObjTag3D();
  if (tag & kTag3DDirectionalLight) {
    static_cast<DirectionalLight*>(headlight)->direction = along;
  } else if (tag & kTag3DSpotLight) {
    auto* spot = static_cast<SpotLight*>(headlight);
    spot->location = workingEye;
    spot->direction = along;
  } else if (tag & kTag3DPointLight) {
    static_cast<PointLight*>(headlight)->location = workingEye;
  }
}

// ---- Navigation of the working view

void Camera::TurnAboutCentre(double angle, XYZ axis) {
  Matrix4 turn;
  rotation_arbitrary(float(angle), axis, workingCentre, turn);
  // The up vector is turned as a direction and the eye as a point about the centre, which lies on
  // the axis and so does not move.
  TransformVector(turn, workingUp);
  Transform(turn, workingEye);
}

void Camera::RotateWorld(double angle, int axisMode) {
  if (angle == 0) return;
  // The axes come from the current working view. With up (0,1,0) and `back` (0,0,1), mode 0 turns
  // about (1,0,0), the view's horizontal axis; mode 1 turns about up, and mode 2 about the line of
  // sight, which rolls the view and leaves the eye in place.
  const XYZ back = Minus(workingEye, workingCentre);
  if (axisMode == 0)
    TurnAboutCentre(angle, Cross(workingUp, back));
  else if (axisMode == 1)
    TurnAboutCentre(angle, workingUp);
  else if (axisMode == 2)
    TurnAboutCentre(angle, back);
  SetCameraLight();
}

void Camera::RotateWorld(XYZ a, XYZ b, int dragMode) {
  switch (dragMode) {
    case 4:
      RotateWorld(2 * (a.y - b.y), 0);
      break;
    case 5:
      RotateWorld(2 * (a.x - b.x), 1);
      break;
    case 6: {
      Model3D* world = GetOutmostModel();
      const WH size = world ? world->MySize() : WH{0, 0};
      // This mode measures the angle swept around the middle of the world, so both points must be
      // in the units of the world's size. The sign comes from the cross product: in a 200 by 200
      // world, b at (150,100) and a at (100,150) give z = 2500 and a positive angle.
      const XYZ c{size.w / 2, size.h / 2, 0};
      const XYZ tob{b.x - c.x, b.y - c.y, 0};
      const XYZ toa{a.x - c.x, a.y - c.y, 0};
      double angle = VectorAngle(tob, toa);
      if (!(Cross(tob, toa).z > 0)) angle = -angle;
      RotateWorld(angle, 2);
      break;
    }
    default:
      // The second turn works on the view the first has already turned, so swapping them gives a
      // different result.
      RotateWorld(2 * (a.x - b.x), 1);
      RotateWorld(2 * (a.y - b.y), 2);
  }
}

void Camera::ZoomWorld(double amount) {
  if (amount == 0) return;
  if (orthogonal) {
    const double factor = std::exp(-std::max(amount, kLeastOrthogonalZoom));
    // Zooming an orthogonal view scales the volume fields themselves, which ResetWorld does not
    // restore; a positive amount shrinks the volume and so enlarges the picture.
    for (float* edge : {&view_left, &view_right, &view_top, &view_bottom}) *edge = float(*edge * factor);
  } else {
    const XYZ back = Minus(workingEye, workingCentre);
    const float distance = Length(back);
    // With eye and centre in one place there is no direction to move along, and the division below
    // would be by zero.
    if (distance == 0) return;
    // An amount of about 0.693 halves the distance, 100 to 50. The lower limit keeps the eye off
    // the centre, from where no later zoom could move it.
    const float now = std::max(float(distance / std::exp(amount)), kLeastZoomDistance);
    workingEye = Plus(workingCentre, Times(back, now / distance));
  }
  SetCameraLight();
}

void Camera::ResetWorld() {
  workingEye = eye_position;
  workingCentre = look_center;
  workingUp = up_vector;
  SetCameraLight();
}

// ---- Turning the view

void Camera::Rotate(double angle, XYZ axis, XYZ point) {
  // Unset arguments fall back to the line of sight and the working centre. The turn starts from
  // the script fields rather than the working view, so repeated calls do not add up.
  if (axis.x == kUnsetValue) axis = Minus(eye_position, look_center);
  if (point.x == kUnsetValue) point = workingCentre;
  Matrix4 turn;
  rotation_arbitrary(float(-angle), axis, point, turn);
  workingEye = eye_position;
  workingUp = up_vector;
  TransformVector(turn, workingUp);
  workingCentre = look_center;
  // A centre that is itself the pivot would not move, so it is left out of the transformation.
  if (!SamePoint(look_center, point)) Transform(turn, workingCentre);
  SetCameraLight();
}

void Camera::SetRotation(const XYZ& axis, double angle) {
  if (angle == 0) return;
  Matrix4 turn;
  rotation_arbitrary(float(-angle), XYZ{axis.x, -axis.y, axis.z}, workingEye, turn);
  // Turns the current working up vector, so successive calls accumulate, unlike SetAngle, which
  // starts again from the up field.
  TransformVector(turn, workingUp);
  SetCameraLight();
}

void Camera::SetAngle(double angle) {
  if (angle == 0) return;
  Matrix4 turn;
  rotation_arbitrary(float(-angle), Minus(look_center, eye_position), eye_position, turn);
  workingEye = eye_position;
  workingUp = up_vector;
  TransformVector(turn, workingUp);
  SetCameraLight();
}

// ---- Keyframe animation

void Camera::StepKPAnimation(KPSectionInterface* section, InterpolatorInterface* interpolator) {
  if (!section || !interpolator) return;
  const unsigned long style = section->Style();
  bool changed = false;
  if (interpolator->ValueKind() == kInterpolatePosition) {
    XYZ v;
    const XYZ p = interpolator->PointAt(section, v);
    if (!IsUnset(p)) {
      // Unless the section asks for the orientation to follow the path, the camera keeps the
      // direction its fields give.
      if (!(style & kInterpolateOrientationChange)) v = Minus(look_center, eye_position);
      // Both this distance and the direction above must be read before the eye is overwritten; the
      // centre is then set this far ahead of the new eye.
      const float d = Length(Minus(workingEye, workingCentre));
      eye_position = (style & kInterpolatePositionRelative) ? Plus(eye_position, p) : p;
      Normalization(v);
      workingEye = eye_position;
      look_center = workingCentre = Plus(eye_position, Times(v, d));
      changed = true;
    }
  } else if (interpolator->ValueKind() == kInterpolateRotation) {
    XYZ unused;
    const XYZ axis = interpolator->PointAt(section, unused);
    SetRotation(axis, interpolator->AngleAt(section));
    changed = true;
  } else {
    // Other kinds of value belong to the base class, and the return leaves light and world
    // untouched here.
    Object3D::StepKPAnimation(section, interpolator);
    return;
  }
  if (changed) {
    SetCameraLight();
    HandViewToWorld();
  }
}
