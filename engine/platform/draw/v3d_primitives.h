// The engine's thin layer over OpenGL 1.x immediate mode: primitives and
// vertex attributes, matrices and view ports, materials and points of a
// given size. Every 3D drawing goes through these so that one place records
// geometry for the render list (while the device records), honours the
// driver's capabilities and quirks and flips normals of mirrored geometry.
//
// They act on the current OpenGL context and, where they need a device, on
// the device of the current graphics context. Matrices are the engine's
// row-major 4 x 4 floats; they are transposed on their way to and from GL.
#pragma once

#include <cstdint>

#include "engine/core/geo_types.h"

namespace os {
class Region;
}

// ---- Primitives and attributes ---------------------------------------------
// glBegin with GL_POINTS ... GL_POLYGON; the render-list batch takes the
// primitive.
void V3dStartRenderPoint();
void V3dStartRenderLine();
void V3dStartRenderLineLoop();
void V3dStartRenderLineStrip();
void V3dStartRenderTriangle();
void V3dStartRenderTriangleStrip();
void V3dStartRenderTriangleFan();
void V3dStartRenderQuad();
void V3dStartRenderQuadStrip();
void V3dStartRenderPolygon();
// glEnd; the recorded batch becomes the device's buffers.
void V3dEndRender();

void V3dVertex(float x, float y);  // z is 0
void V3dVertex(float x, float y, float z);
void V3dVertex(const float* xyz);
// Negated when the normal-flip flag is set, for GL and the record alike.
void V3dNormal(float x, float y, float z);
void V3dNormal(const float* xyz);
void V3dColor(uint8_t red, uint8_t green, uint8_t blue);  // alpha 255
void V3dColor(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha);
void V3dColor(const RGBA& colour);
void V3dTexCoord(float s, float t);
// Draws vertex i of the builder's external arrays (indexed mode) and records
// the index; an index outside the external arrays draws and records nothing.
void V3dIndex(int32_t i);
void V3dDefaultColor();  // opaque white
void V3dFinish();

// ---- Matrices and view -------------------------------------------------------
// The current matrix becomes m.
void V3dLoadMatrix(const Matrix4& m);
// The current matrix becomes current × m.
void V3dMultMatrix(const Matrix4& m);
// Saves the current matrix, then multiplies it by m.
void V3dPushMatrix(const Matrix4& m);
// Restores the matrix the last V3dPushMatrix saved.
void V3dPopMatrix();
void V3dGetModelViewMatrix(Matrix4& m);
void V3dGetProjectionMatrix(Matrix4& m);
// Projection: glOrtho; model view: identity.
void V3dOrtho(float left, float right, float bottom, float top, float nearZ, float farZ);
// Projection: glOrtho or glFrustum; model view: looking from eye at centre
// with the up vector, or (0, -1, 0) with screenUp (y grows down the screen).
void V3dSetViewPort(float left, float right, float bottom, float top, float nearZ, float farZ, const XYZ& eye,
                    const XYZ& centre, const XYZ& up, bool orthographic, bool screenUp);
// The GL viewport on the rectangle (logical units, top-left origin) of the
// current graphics context's window; with a region, a scissor on its box
// within the rectangle (true). False without a graphics context or region.
bool V3dCreateViewPort(const XY& position, const WH& size, const os::Region* region);
// GL_LIGHT0 + i.
uint32_t V3dLightID(int i);

// ---- Materials ----------------------------------------------------------------
// Each non-null four-float colour goes to both faces; shininess 0-1.
void V3dMaterial(uint32_t flags, const float* ambient, const float* diffuse, const float* specular,
                 const float* emission, float shininess);
void V3dMaterial(uint32_t flags, RGBA ambient, RGBA diffuse, RGBA specular, RGBA emission, float shininess);
// Vertex colours become the ambient and diffuse material: front faces for
// flag 0x4 alone, back faces for 0x8 alone, both otherwise.
void V3dEnableColorMaterial(uint32_t flags);

// ---- Whole view
// The square (0, 0) to (1, 1) in the current colour, blended over what is
// drawn (source alpha); blending is off afterwards.
void V3dBlendedUnitSquare();

// ---- Points of a given size ----------------------------------------------------
struct V3dSizedPoint {
  XYZ position;
  float size;  // pixels
  uint8_t red;
  uint8_t green;
  uint8_t blue;
  uint8_t alpha;  // 0 draws nothing
};

// Unlit; drawn as a screen-aligned quad on drivers with the points-as-quads
// quirk. The default colour is current afterwards.
void V3dDrawSizedPoint(const V3dSizedPoint& point);
// One batch of points in one colour word (its red, green and blue bytes).
void V3dDrawSizedPoints(const XYZ* points, int count, float size, uint32_t colour);
