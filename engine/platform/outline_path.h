// The drawn points of a group's outlines joined into one closed path.
#pragma once

#include "engine/geometry/geo_stream.h"
#include "engine/script/objects/named_object.h"

// A new stream of 2D points: the drawn points of the group's outline
// children in child order (x and y of 3D ones), each joint written once,
// closed with the first point. Null without a group or without an outline
// child that has points.
GeoStream* CombinePath(NamedObject* group);
