// The script classes of the 3D scene: the unit "Initialize3DClasses" of the
// 2D classes registers them in their binding order.
#pragma once

#include "engine/script/types/value.h"

// A default of three floats, which the field's descriptor owns.
Value XYZDefault(float x, float y, float z);

// The set "View3DStyle".
void RegisterView3DStyle();
// The set "DrawStyle3D" and the class "Object3D" (on "Drawable").
void RegisterObject3DClass();
// "Light", "DirectionalLight", "PointLight", "SpotLight" and "Camera" (on
// "Object3D").
void InitializeLightCameraClasses();
// The set "MaterialStyle" and the class "Material" (on "Object").
void RegisterMaterialClass();
// The set "FaceStyle" and the class "Geometry" (on "Object3D").
void RegisterGeometryClass();
// The class "Shape3D" (on "Geometry").
void RegisterShape3DClass();
// The class "Group3D" (on "Geometry").
void RegisterGroup3DClass();
// The classes "World3D" (on "Drawable"), "Orthogonal" and "Perspective".
void RegisterWorld3DClasses();
// Every 3D class, once per context and only after "Drawable".
void Initialize3DClasses();
