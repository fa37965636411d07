// Shadows and environment maps of a world's frame.
#include "engine/3d/scene/model_3d.h"

// Frames are drawn without shadows.
unsigned char Model3D::GetShadowTexture() { return 0; }

void DrawShadows(Model3D* /*world*/, unsigned char /*textureShadows*/, unsigned long /*drawArgument*/) {}

// The fixed environment faces need no update per frame.
void UpdateEnvironmentMaps(Model3D* /*world*/, Object3D* /*node*/) {}
