// Site3D (script class "Site3D"): an invisible marker in a 3D scene, a
// point (its `center`) with a radius. It draws nothing; its bound box is the
// cube of side 2 × radius around the point, and a pick of the point is
// recorded in the application's pick record.
//
// Main thread only.
#pragma once

#include "engine/3d/scene/object_3d.h"

class Site3D : public Object3D {
 public:
  Site3D(unsigned long classId, const char* name, NamedObject* parent);
  // A site of the registered class "Site3D".
  Site3D(const char* name, NamedObject* parent);

  uint32_t ObjTag3D() override { return kTag3DDrawableGeometry; }
  void BoundBoxBeforeTransform(XYZWHD& box, int flag) override;
  // Hits the centre within the radius; the site's children are not picked
  // and the caller's depth is left alone: the hit goes to the pick record.
  NamedDrawingObject* Pick(XY point, Matrix4* matrix, unsigned long mode, float& depth, XYZ& hit, XYZ& normal,
                           XY& texcoord, bool detail) override;
  void WhenAttributeChanged(void* member) override;

  // Script field.
  float radius = 1.0f;
};

Site3D* AsSite3D(TreeNode* node);

// Registers the class "Site3D" (on "Object3D").
void RegisterSite3DClass();
