// Arrow heads at the ends of a vector shape's outline. A head is either
// one of nine built-in shapes named "#1" to "#9", sized by the pen width,
// or a named head graph kept once in the arrow dictionary of the shape's
// enclosing VGraph and shared by every shape there that names it. Heads
// are built in pixels with the tip toward +x and placed by a matrix that
// turns them along the path at its end and brings them into the
// outline's normalized coordinates.
#pragma once

#include <string>

#include "engine/core/geo_types.h"
#include "engine/platform/point_stream_spare.h"

class Outline;
class VGraph;

// The longest arrow name a script or a file may give.
constexpr size_t kArrowNameLimit = 255;

// The points (x, y pairs, pixels) of built-in head `kind` for a pen
// `width` wide; `filled` tells a closed, filled polygon from an open line.
// None for a kind other than 1 to 9.
OwnedGeoStream MakeArrowHead(int kind, float width, unsigned char& filled);
// The built-in kind a name stands for: the number after '#', 0 for a name
// that is not built in or reads as no number.
int BuiltInArrowKind(const char* name);
bool IsBuiltInArrowName(const char* name);
// The placement of a head at the start (turned half round) or at the end
// of the outline; a size with a zero side leaves out the scaling.
void StartArrowMatrix(Outline* outline, const WH& size, Matrix3& out);
void EndArrowMatrix(Outline* outline, const WH& size, Matrix3& out);
// Why a script may not give `name` as an arrow of a shape in `graph`
// (null: the shape is not placed yet, so only the form of the name is
// checked); empty when it may.
std::string ArrowNameFault(const char* name, VGraph* graph);
