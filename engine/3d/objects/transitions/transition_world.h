// TransitionWorld (script class "TransitionWorld", on "Perspective"): the
// small world a 3D transition plays in. It names the two shapes that show
// the pictures of the transition: shape_in the picture that is animated
// (the coming object, or the leaving one with "AnimateOut"), shape_out the
// other. The world is drawn only by its transition.
//
// Main thread only.
#pragma once

#include "engine/3d/scene/model_3d.h"

class Shape3D;

class TransitionWorld : public Perspective {
 public:
  TransitionWorld(unsigned long classId, const char* name, NamedObject* parent);

  void* RefObjectDeleted(NamedObject* gone) override;
  void RefObjectChanged(NamedObject* old, NamedObject* now) override;
  void BeforeChildClearance() override;

  Shape3D* ShapeIn() const;
  Shape3D* ShapeOut() const;

  NamedObject* shapeIn = nullptr;   // script "shape_in", a Shape3D, referenced
  NamedObject* shapeOut = nullptr;  // script "shape_out", a Shape3D, referenced
};
