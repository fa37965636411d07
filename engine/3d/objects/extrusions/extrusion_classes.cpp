/*
 * Runs the script class registrations in turn, Extrusion first; that one quietly does nothing
 * unless "Geometry" is already registered, so call this afterwards.
 */
#include "engine/3d/objects/extrusions/extrusion_classes.h"

#include "engine/3d/objects/charts/graph_3d.h"
#include "engine/3d/objects/extrusions/extrusion.h"
#include "engine/3d/objects/extrusions/extrusion_text.h"
#include "engine/3d/objects/extrusions/label_3d.h"
#include "engine/3d/objects/extrusions/wrapper_3d.h"

void InitializeExtrusionClasses() {
  RegisterExtrusionClass();
  RegisterExtrusionTextClass();
  RegisterGraph3DClasses();
  RegisterWrapper3DClass();
  RegisterLabel3DClass();
}
