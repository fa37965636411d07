// The world's own client window.
#include "engine/3d/scene/model_3d.h"

// Worlds draw off screen until they have client windows of their own.
void Model3D::CreateClientWin() {}
