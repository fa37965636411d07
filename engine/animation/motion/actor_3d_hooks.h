// What an animation needs of the 3D scene to move a 3D actor: its place and
// turn, the frame of its parent, the holder that carries it along a track,
// and turning it. The 3D module installs its hooks when it registers;
// without them a 3D actor only ages.
#pragma once

#include "engine/core/geo_types.h"

class NamedDrawingObject;

// An actor's stored placement: its centre in its parent's frame and its
// turn about an axis.
struct Actor3DPose {
  XYZ centre{0, 0, 0};
  XYZ axis{0, 1, 0};
  double angle = 0;
};

class Actor3DHooks {
 public:
  virtual ~Actor3DHooks() = default;
  virtual Actor3DPose Pose(NamedDrawingObject* actor) = 0;
  virtual void SetPose(NamedDrawingObject* actor, const Actor3DPose& pose) = 0;
  // A point of the world in the frame of the actor's parent.
  virtual XYZ ToParentFrame(NamedDrawingObject* actor, XYZ point) = 0;
  // The holder that moves the actor along a track: the actor itself or its
  // parent when that is a geometry that drags its track behind it; null
  // for none.
  virtual NamedDrawingObject* MovingHolder(NamedDrawingObject* actor) = 0;
  // Puts the holder's centre on the world point; its children follow the
  // move.
  virtual void MoveHolderTo(NamedDrawingObject* holder, XYZ point) = 0;
  // Whether the actor turns to face its way (groups do), and turning it so.
  virtual bool FacesItsWay(NamedDrawingObject* actor) = 0;
  virtual void Face(NamedDrawingObject* actor, XYZ direction) = 0;
  // Turns the actor by `angle` about `axis` through its own centre.
  virtual void Spin(NamedDrawingObject* actor, double angle, XYZ axis) = 0;
  // Redraws the actor's world.
  virtual void Redraw(NamedDrawingObject* actor) = 0;
  // The rectangle a 3D node covers in the drawing window its world draws in
  // (empty when it shows nowhere).
  virtual XYWH ScreenRect(NamedDrawingObject* node) = 0;
  // Whether the 3D node holds geometry of its own.
  virtual bool HasGeometry(NamedDrawingObject* node) = 0;
};

// The installed hooks (null: none).
Actor3DHooks* InstalledActor3DHooks();
void InstallActor3DHooks(Actor3DHooks* hooks);
