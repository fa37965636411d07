/*
 * Gives a point with a radius a bound box and a pick test, without drawing. The box is kept once
 * made and a changed radius marks it stale, while a pick writes its result to the application's
 * shared pick record.
 */
#include "engine/3d/objects/lines/site_3d.h"

#include "engine/3d/scene/pick_3d.h"
#include "engine/app/app_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"

Site3D::Site3D(unsigned long classId, const char* name, NamedObject* parent) : Object3D(classId, name, parent) {}

Site3D::Site3D(const char* name, NamedObject* parent)
    : Site3D(RegisteredType("Site3D") ? RegisteredType("Site3D")->ClassID() : 0, name, parent) {}

Site3D* AsSite3D(TreeNode* node) { return dynamic_cast<Site3D*>(node); }

void Site3D::BoundBoxBeforeTransform(XYZWHD& out, int) {
  if (box.w > 0) {
    out = box;
    return;
  }
  const float r = radius;
  // With the centre at 0 and radius 1, this runs from -1 with sides of 2.
  box = XYZWHD{center.x - r, center.y - r, center.z - r, 2 * r, 2 * r, 2 * r};
  boxBeforeTransform = box;
  out = box;
}

void Site3D::WhenAttributeChanged(void* member) {
  if (member == &radius) box.w = -1.0f;
  Object3D::WhenAttributeChanged(member);
}

NamedDrawingObject* Site3D::Pick(XY point, Matrix4* matrix, unsigned long, float&, XYZ&, XYZ&, XY&, bool) {
  if (!g_appContext) return nullptr;
  unsigned long kind = 0;
  float depth = kNoPickDepth;
  PickStruct& record = g_appContext->pickInfo;
  if (!PickOnNode(point, radius, matrix, center, kind, depth)) return nullptr;
  // The first hit is recorded as it is; later ones replace it only with a greater depth.
  if (record.depth == PickStruct::kNone || depth > record.depth) {
    record.hitKind = kind;
    record.depth = depth;
  }
  // A site that missed is not reported for a hit code another object left.
  return record.hitKind ? this : nullptr;
}
