#include "engine/3d/scene/model_3d.h"

// The scene passes draw no node until the traversal of the nodes is there.
void Model3D::DrawContents(unsigned char /*drawFlag*/, unsigned long /*drawArgument*/) {}
