#include "engine/3d/geometry/face_set_texcoord.h"

// Face sets generate no texture coordinates yet: picking reports none.
XYStream* PointTexCoordsByWrap(XYZStream*, Texture*) { return nullptr; }
