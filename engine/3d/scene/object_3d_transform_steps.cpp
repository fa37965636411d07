// The steps that move a scene node from outside: the collision test of a
// move against another object, and one key-frame step of a key-point
// animation.
#include <algorithm>
#include <array>

#include "engine/3d/geometry/surface_render.h"
#include "engine/3d/scene/geometry_3d.h"
#include "engine/3d/scene/model_3d.h"
#include "engine/3d/scene/object_3d.h"
#include "engine/geometry/collision/collision.h"
#include "engine/geometry/collision/collision_2d.h"
#include "engine/geometry/collision/collision_response.h"
#include "engine/geometry/matrix.h"
#include "engine/platform/drawable_class.h"
#include "engine/platform/key_point_animation.h"
#include "engine/platform/platform_context.h"

namespace {

// The depth at which a window rectangle is taken into the world.
constexpr float kWindowRectDepth = 20.0f;

bool HasUnset(const XYZ& p) { return p.x == kNoPick || p.y == kNoPick || p.z == kNoPick; }

// The unset components of `p` taken from `fallback`.
XYZ Completed(XYZ p, const XYZ& fallback) {
  if (p.x == kNoPick) p.x = fallback.x;
  if (p.y == kNoPick) p.y = fallback.y;
  if (p.z == kNoPick) p.z = fallback.z;
  return p;
}

Geometry3D* DragonMover(TreeNode* object) {
  Geometry3D* geometry = AsGeometry3D(object);
  return geometry && (geometry->style & kFaceDragonMove) ? geometry : nullptr;
}

// The drawable's window rectangle as a closed outline in the world's
// z = 0 plane: its corners taken into the world at the window depth.
// False when the world's view cannot be inverted.
bool WindowRectInWorld(Model3D* world, NamedDrawingObject* drawable, std::array<XY, 5>& corners) {
  Matrix4 toWorld;
  world->GetModel3DMatrix(toWorld);
  if (!GetInverseMatrix(toWorld)) return false;
  XY position;
  WH size;
  drawable->BoundRect(position, size, nullptr, nullptr);
  // The world's picture has y up from its bottom left corner; the window's
  // y grows downward.
  const XY drawn = world->ActualDrawPosition();
  const float height = world->Size().h;
  const XY window[4] = {position,
                        {position.x + size.w, position.y},
                        {position.x + size.w, position.y + size.h},
                        {position.x, position.y + size.h}};
  for (int i = 0; i < 4; ++i) {
    const XYZ p = Mapped(toWorld, XYZ{window[i].x - drawn.x, drawn.y + height - window[i].y, kWindowRectDepth});
    corners[size_t(i)] = XY{p.x, p.y};
  }
  corners[4] = corners[0];
  return true;
}

}  // namespace

// ---- Collision

void Object3D::CollisionTest(const XYZ& newPosition, NamedDrawingObject* other, unsigned short response,
                             HitStruct* hit) {
  if (!other) return;
  Model3D* world = GetOutmostModel();
  CollisionStruct record;
  record.from = center;
  record.to = newPosition;
  record.axis = axis;
  record.angle = angle;
  bool collided = false;
  if (other->ObjTag() & kTag3DObject) {
    Object3D* obstacle = AsObject3D(other);
    if (!obstacle || !world || obstacle->GetOutmostModel() != world) return;
    record.radius = Get3DRange(obstacle);
    const ParticleState* particle = nullptr;
    collided = Collision3D(record, obstacle, 0, particle, this);
  } else {
    std::array<XY, 5> corners;
    if (!world || !WindowRectInWorld(world, other, corners)) return;
    XYZWHD own;
    BoundBox(own, 0);
    record.radius = std::max(own.w, own.h) / 2;
    record.from.z = 0;
    record.to.z = 0;
    PolylineOutline outline(corners);
    collided = CollisionOutline(record, &outline);
  }
  if (!collided || !hit) return;
  hit->hit = other;
  switch (response) {
    case kBounceStick:
      hit->new_pos = record.contact;
      hit->new_dir = XYZ{0, 0, 0};
      break;
    case kBounceSlide:
      hit->new_pos = record.contact;
      GetNewSlidePos(record, hit->new_dir);
      break;
    default:
      GetNewBouncePos(record, hit->new_pos, hit->new_dir);
      break;
  }
}

// ---- Key-frame steps

void Object3D::StepKPAnimation(KPSectionInterface* section, InterpolatorInterface* interpolator) {
  if (!section || !interpolator) return;
  if (interpolator->TargetMode() != 0) {
    NamedDrawingObject::StepKPAnimation(section, interpolator);
    return;
  }
  const unsigned long style = section->Style();
  if (interpolator->ToGroup()) {
    NamedObject* sectionObject = section->SectionObject();
    NamedObject* node = interpolator->InterpolatorObject();
    if (!sectionObject || sectionObject->IsAnonymous() || !node || node->IsAnonymous() || !g_platformContext) return;
    interpolator->SetToGroup(false);
    for (NamedDrawingObject* member : g_platformContext->ObjectGroupMembers(node->Name())) {
      member->StepKPAnimation(section, interpolator);
      // The member's change is redrawn with this node.
      if (member->state & kDrawStateChanged) {
        member->state &= ~kDrawStateChanged;
        state |= kDrawStateChanged;
      }
    }
    interpolator->SetToGroup(true);
    return;
  }
  switch (interpolator->ValueKind()) {
    case kInterpolateScale: {
      XYZ unused;
      const XYZ factors = interpolator->PointAt(section, unused);
      if (HasUnset(factors)) return;
      if (style & kInterpolateScaleRelative) {
        XYZ about = Completed(interpolator->CentreOfChange(), center);
        Scale(factors.x, factors.y, factors.z, &about);
      } else {
        scale = factors;
      }
      break;
    }
    case kInterpolatePosition: {
      if (Geometry3D* mover = DragonMover(parent)) {
        mover->StepKPAnimation(section, interpolator);
        return;
      }
      XYZ direction{0, 0, 0};
      const XYZ p = interpolator->PointAt(section, direction);
      if (HasUnset(p)) return;
      XYZ step = p;
      if (style & kInterpolatePositionRelative) {
        center = XYZ{center.x + p.x, center.y + p.y, center.z + p.z};
      } else {
        step = XYZ{p.x - center.x, p.y - center.y, p.z - center.z};
        center = p;
      }
      if (Geometry3D* geometry = AsGeometry3D(this)) FollowTrack(geometry, step);
      if (style & kInterpolateOrientationChange) SetOrientation(direction);
      break;
    }
    case kInterpolateRotation: {
      XYZ unused;
      const XYZ turnAxis = interpolator->PointAt(section, unused);
      const double turn = interpolator->AngleAt(section);
      if (style & kInterpolateAngleRelative) {
        RotateSimple(turn, turnAxis, Completed(interpolator->CentreOfChange(), XYZ{0, 0, 0}), false);
      } else {
        // Without angle keys the axis stays as it was.
        if (!HasUnset(turnAxis)) axis = turnAxis;
        angle = turn;
      }
      state &= ~kDrawStateMatrixValid;
      break;
    }
    default:
      NamedDrawingObject::StepKPAnimation(section, interpolator);
      return;
  }
  state |= kDrawStateChanged;
  // The next draw builds the placement again from the fields.
  selfMatrix.reset();
  box.w = -1;
}
