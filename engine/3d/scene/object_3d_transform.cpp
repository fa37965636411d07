#include "engine/3d/scene/object_3d.h"
#include "engine/3d/scene/object_modified.h"

ObjectModified* Object3D::ClearParModified() {
  ObjectModified* nearest = nullptr;
  for (NamedObject* up = ParentObject(); up; up = up->ParentObject()) {
    auto* holder = dynamic_cast<ObjectModified*>(up);
    if (!holder) break;
    holder->ClearModified();
    if (!nearest) nearest = holder;
  }
  return nearest;
}
