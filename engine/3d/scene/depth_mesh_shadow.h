// Depth-mesh shadow volumes in the stencil buffer, rebuilt every frame from
// the shadow light's depth image (depth_mesh_grid.h holds the grids and the
// passes). In one frame, on the thread that draws the world:
// 1. with the light's projection and view current and its depth image read
//    back into the grid, MarkDepthEdges, then GetDepthMeshMatrix;
// 2. in the camera's shadow pass, DrawDepthMeshShadow with that matrix.
// A false answer from any of them means no shadow this frame.
#pragma once

#include "engine/3d/scene/depth_mesh_grid.h"
#include "engine/core/geo_types.h"

// The depth-mesh matrix (row-major floats): grid points to world points,
// from the current OpenGL projection and modelview and the grid size. False
// when either matrix is singular or the result is not finite.
bool GetDepthMeshMatrix(Matrix4& matrix, int size);

// MarkDepthEdges with the thresholds of the current context's depth buffer;
// false, marking nothing, unless it has 16 to 32 bits.
bool MarkDepthEdges(DepthMeshGrid& grid);

// Draws the shadow volume's walls, then its cap on the camera's near plane,
// inverting bit 0 of the stencil for each fragment in front of the scene.
// Expects the camera's view in the modelview and its projection current,
// the stencil test inverting bit 0, the depth test on (GL_LEQUAL) with depth
// and colour writes, lighting and face culling off. Afterwards the modelview
// and projection are as before, the matrix mode is GL_PROJECTION and the
// depth test is off. False, drawing nothing, when the camera's matrices
// give no inverse.
bool DrawDepthMeshShadow(const Matrix4& matrix, DepthMeshGrid& grid);
