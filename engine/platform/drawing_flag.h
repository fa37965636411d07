// The context's drawing flag (kStateDrawing): while it is set, a drawable
// drawn under a matrix pushed on the drawing device takes that matrix as
// its whole transform. Each window holds it from its outermost StartDraw to
// its EndDraw, and so does a capture drawn under a device matrix. A window
// may draw inside another's drawing: the flag stays until the last holder
// lets go. Main thread only.
#pragma once

void HoldDrawingFlag();
void ReleaseDrawingFlag();
