// Camera (script class "Camera"): the viewer of a 3D world. The script
// fields say where the eye is, the point it looks at, which way is up, the
// view volume and the projection; a working view (eye, centre, up), which
// navigation and animations change and a reset copies back from the fields,
// is what the world draws with while the camera is its current camera. A
// camera can carry a headlight and move along navigation points sampled
// from an outline.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/3d/scene/model_3d.h"
#include "engine/3d/scene/object_3d.h"

class Outline;

// The default and the largest number of navigation points.
constexpr int32_t kDefaultCameraSteps = 1000;
constexpr int32_t kMaxCameraSteps = 1000000;

class Camera : public Object3D, public ViewerSource {
 public:
  Camera(unsigned long classId, const char* name, NamedObject* parent);

  // ---- Object model
  void Initialize() override;
  void WhenAttributeChanged(void* member) override;
  bool AllowAttrChange(void* member, TaggedValue& newValue) override;
  void* RefObjectDeleted(NamedObject* gone) override;
  void RefObjectChanged(NamedObject* old, NamedObject* now) override;
  void BeforeChildClearance() override;
  void SetRotation(const XYZ& axis, double angle) override;
  void SetAngle(double angle) override;
  void StepKPAnimation(KPSectionInterface* section, InterpolatorInterface* interpolator) override;
  Viewer3D CameraViewer() override;

  // ---- View volume
  void SetViewAngle();
  // Fits the view volume to the aspect of `size` (or of the world with
  // `useWorldSize`): `fill` widens the short side instead of narrowing the
  // long one.
  void SetViewer(Model3D* world, WH size, bool fill, bool useWorldSize);

  // ---- Navigation points
  void SetNavagatingPoints(Outline* outline, bool keepReference);
  void ClearNavagatingPoints();
  void GetNavagatingPointsFromPath(Outline* outline);
  // The point and direction of the current step; false without one.
  bool GetNavagatingPoint(XYZ& point, XYZ& direction);
  // "SetPath": the step count (when given), then the points of `outline`.
  void SetPath(Outline* outline, const int32_t* stepCount);
  // "SetCamera": moves to the point of step `step`.
  void MoveToStep(int32_t step);
  // Puts the eye at `position` looking along `direction`.
  void SetCamera(XYZ position, XYZ direction);
  // Points the headlight along the working view.
  void SetCameraLight();

  // ---- Navigation of the working view
  void RotateWorld(double angle, int axisMode);
  void RotateWorld(XYZ a, XYZ b, int dragMode);
  void ZoomWorld(double amount);
  void ResetWorld();
  using Object3D::Rotate;
  virtual void Rotate(double angle, XYZ axis, XYZ point);

  // Script fields.
  XYZ eye_position{0, 10, 100};
  XYZ look_center{0, 0, 0};  // "center"
  XYZ up_vector{0, 1, 0};
  float view_right = 5.0f;
  float view_top = 5.0f;
  float view_left = -5.0f;
  float view_bottom = -5.0f;
  float view_near = 10.0f;
  float view_far = 1000.0f;
  uint16_t orthogonal = 0;
  NamedObject* light = nullptr;  // referenced
  int32_t steps = kDefaultCameraSteps;

  XYZ workingEye{0, 10, 100};
  XYZ workingCentre{0, 0, 0};
  XYZ workingUp{0, 1, 0};
  double viewAngle = 0;
  std::vector<XYZ> navigationPoints;
  std::vector<XYZ> navigationDirections;
  int32_t stepIndex = 0;
  bool closedPath = false;
  NamedObject* path = nullptr;  // referenced

 private:
  // Turns the working up vector and eye by `angle` about `axis` through
  // the working centre.
  void TurnAboutCentre(double angle, XYZ axis);
  // The world above takes the working view when this is its camera.
  void HandViewToWorld();
};

Camera* AsCamera(NamedObject* object);
