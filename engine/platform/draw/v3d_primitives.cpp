/*
 * Wraps immediate-mode OpenGL so that the same calls can also fill a render list. A batch runs
 * from a V3dStartRender call through attributes and vertices to V3dEndRender; each call goes to
 * OpenGL and, while the recording flag is set, to the builder of the current device. Other calls
 * convert between the engine's matrices and OpenGL's transposed layout, set viewport, scissor and
 * materials, and draw points of a given pixel size on top of the batch calls.
 */
#include "engine/platform/draw/v3d_primitives.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>

#include "engine/geometry/matrix.h"
#include "engine/os/region.h"
#include "engine/platform/draw/draw_device_interface.h"
#include "engine/platform/draw/draw_gc.h"
#include "engine/platform/draw/gl_context_record.h"
#include "engine/platform/draw/v3d_context.h"
#include "engine/platform/draw/v3d_extensions.h"
#include "engine/platform/draw/win_draw_gc.h"

namespace {

constexpr GLenum kTransposeModelViewMatrix = 0x84E3;
constexpr GLenum kTransposeProjectionMatrix = 0x84E4;

using LoadTransposeMatrixFn = void (*)(const GLfloat*);

// Looked up once: every vertex asks whether it records.
V3dState& g_v3dState = CurrentV3dState();

bool Recording() { return g_v3dState.flags & kV3dRecordRenderList; }

// The builder of the current device while the context records; else null.
RenderListBuilder* Recorder() {
  // The flag is tested before the device is looked up, so a vertex that is not recorded costs one
  // bit test.
  if (!Recording()) [[likely]]
    return nullptr;
  DrawDeviceInterface* device = V3dCurrentDevice();
  return device ? &device->renderListBuilder : nullptr;
}

void StartRender(GLenum primitive) {
  // The builder gets the primitive before the first vertex of the batch is appended.
  if (RenderListBuilder* b = Recorder()) b->primitive = uint16_t(primitive);
  glBegin(primitive);
}

void RecordVertex(float x, float y, float z) {
  if (RenderListBuilder* b = Recorder()) b->AppendVertex(XYZ{x, y, z});
}

void RecordColor(RGBA colour) {
  if (RenderListBuilder* b = Recorder()) b->AppendColor(colour);
}

bool HasTransposeMatrix(const DrawDeviceInterface* device) {
  return device && (device->capabilityBits & kGLCapTransposeMatrix);
}

void Transposed(const Matrix4& m, Matrix4& out) {
  // TransposeMatrix works in place, so the copy keeps the caller's matrix unchanged.
  std::copy(&m[0][0], &m[0][0] + 16, &out[0][0]);
  TransposeMatrix(out);
}

void GetMatrix(GLenum transposedName, GLenum plainName, Matrix4& m) {
  // The transposed query fills m in the engine's order directly; the plain one returns OpenGL's
  // order and has to be turned round.
  if (HasTransposeMatrix(V3dCurrentDevice())) {
    glGetFloatv(transposedName, &m[0][0]);
    return;
  }
  glGetFloatv(plainName, &m[0][0]);
  TransposeMatrix(m);
}

void SetMaterialColor(GLenum which, const float* colour) {
  // A null colour leaves that part of the material as it was.
  if (colour) glMaterialfv(GL_FRONT_AND_BACK, which, colour);
}

void ToFloats(RGBA c, float (&out)[4]) {
  out[0] = c.red / 255.0f;
  out[1] = c.green / 255.0f;
  out[2] = c.blue / 255.0f;
  out[3] = c.alpha / 255.0f;
}

// Each point as a quad of size pixels square facing the screen: the point
// goes through projection × model view and both matrices are identity while
// the quads draw.
void DrawPointsAsQuads(const XYZ* points, int count, float size, RGBA colour) {
  Matrix4 projection, modelView, both;
  // Both matrices must be read before the loop below replaces them with identity.
  V3dGetProjectionMatrix(projection);
  V3dGetModelViewMatrix(modelView);
  array_multiplication_444(projection, modelView, both);
  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  // The screen is 2 units wide after projection, so half of size pixels is size / 2 * 2 / width =
  // size / width. A size of 4 on 800 pixels gives 0.005 to each side, 0.01 in all, which is 4
  // pixels. An empty viewport gives 0 instead of a division by zero.
  const float hx = viewport[2] > 0 ? size / float(viewport[2]) : 0.0f;
  const float hy = viewport[3] > 0 ? size / float(viewport[3]) : 0.0f;
  // The loops change the matrix mode, so the caller's is kept and set again at the end.
  GLint mode = GL_MODELVIEW;
  glGetIntegerv(GL_MATRIX_MODE, &mode);
  for (GLenum which : {GLenum(GL_PROJECTION), GLenum(GL_MODELVIEW)}) {
    glMatrixMode(which);
    glPushMatrix();
    glLoadIdentity();
  }
  V3dStartRenderQuad();
  V3dColor(colour);
  for (int i = 0; i < count; ++i) {
    XYZ p = points[i];
    Transform(both, p);
    V3dVertex(p.x - hx, p.y - hy, p.z);
    V3dVertex(p.x + hx, p.y - hy, p.z);
    V3dVertex(p.x + hx, p.y + hy, p.z);
    V3dVertex(p.x - hx, p.y + hy, p.z);
  }
  V3dEndRender();
  for (GLenum which : {GLenum(GL_PROJECTION), GLenum(GL_MODELVIEW)}) {
    glMatrixMode(which);
    glPopMatrix();
  }
  glMatrixMode(GLenum(mode));
}

void DrawPointsOfSize(const XYZ* points, int count, float size, RGBA colour) {
  if (!points || count <= 0 || colour.alpha == 0) return;
  const GLboolean lit = glIsEnabled(GL_LIGHTING);
  // With lighting on, OpenGL would take the colour from the material and not from V3dColor.
  glDisable(GL_LIGHTING);
  const DrawDeviceInterface* device = V3dCurrentDevice();
  if (device && (device->quirkBits & kGLQuirkPointsAsQuads)) {
    DrawPointsAsQuads(points, count, size, colour);
  } else {
    glPointSize(size);
    V3dStartRenderPoint();
    V3dColor(colour);
    for (int i = 0; i < count; ++i) V3dVertex(points[i].x, points[i].y, points[i].z);
    V3dEndRender();
    glPointSize(1.0f);
  }
  if (lit) glEnable(GL_LIGHTING);
  // The current colour ends up white, not what it was before the points.
  V3dDefaultColor();
}

}  // namespace

// ---- Primitives and attributes ---------------------------------------------

void V3dStartRenderPoint() { StartRender(GL_POINTS); }
void V3dStartRenderLine() { StartRender(GL_LINES); }
void V3dStartRenderLineLoop() { StartRender(GL_LINE_LOOP); }
void V3dStartRenderLineStrip() { StartRender(GL_LINE_STRIP); }
void V3dStartRenderTriangle() { StartRender(GL_TRIANGLES); }
void V3dStartRenderTriangleStrip() { StartRender(GL_TRIANGLE_STRIP); }
void V3dStartRenderTriangleFan() { StartRender(GL_TRIANGLE_FAN); }
void V3dStartRenderQuad() { StartRender(GL_QUADS); }
void V3dStartRenderQuadStrip() { StartRender(GL_QUAD_STRIP); }
void V3dStartRenderPolygon() { StartRender(GL_POLYGON); }

void V3dEndRender() {
  // The batch's buffers are made after glEnd: making fast vertex memory
  // current is not allowed between glBegin and glEnd.
  glEnd();
  // The flag is read again here, so it must stay the same from start to end of a batch for the
  // batch to be recorded whole.
  if (!Recording()) return;
  if (DrawDeviceInterface* device = V3dCurrentDevice()) EndRenderListBatch(*device);
}

void V3dVertex(float x, float y) {
  glVertex2f(x, y);
  // The recorded z of 0 is what glVertex2f gives the vertex as well.
  RecordVertex(x, y, 0.0f);
}

void V3dVertex(float x, float y, float z) {
  glVertex3f(x, y, z);
  RecordVertex(x, y, z);
}

void V3dVertex(const float* xyz) {
  glVertex3fv(xyz);
  RecordVertex(xyz[0], xyz[1], xyz[2]);
}

void V3dNormal(float x, float y, float z) {
  // Flipping before both uses keeps the drawn and the recorded normal the same.
  if (g_v3dState.flags & kV3dFlipNormals) x = -x, y = -y, z = -z;
  glNormal3f(x, y, z);
  if (RenderListBuilder* b = Recorder()) b->AppendNormal(XYZ{x, y, z});
}

void V3dNormal(const float* xyz) { V3dNormal(xyz[0], xyz[1], xyz[2]); }

void V3dColor(uint8_t red, uint8_t green, uint8_t blue) {
  glColor3ub(red, green, blue);
  // glColor3ub sets full alpha, hence the recorded 255.
  RecordColor(RGBA{red, green, blue, 255});
}

void V3dColor(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha) {
  glColor4ub(red, green, blue, alpha);
  RecordColor(RGBA{red, green, blue, alpha});
}

void V3dColor(const RGBA& colour) {
  // OpenGL reads four bytes starting at red, so RGBA must keep red, green, blue and alpha next to
  // each other in this order.
  glColor4ubv(&colour.red);
  RecordColor(colour);
}

void V3dTexCoord(float s, float t) {
  glTexCoord2f(s, t);
  if (RenderListBuilder* b = Recorder()) b->AppendTexCoord(XY{s, t});
}

// Draws element i of the builder's external arrays. Arrays that are not set are skipped, and the
// current OpenGL value of that attribute then applies.
void V3dIndex(int32_t i) {
  DrawDeviceInterface* device = V3dCurrentDevice();
  if (!device) return;
  RenderListBuilder& b = device->renderListBuilder;
  // With a count of 4, the indices 0 to 3 pass; any other is dropped before it is recorded or used
  // to read an array.
  if (i < 0 || i >= b.ExternalCount()) return;
  if (Recording()) b.indices.Append(i);
  if (b.externalColors) glColor4ubv(&b.externalColors[i].red);
  if (b.externalTexCoords) {
    const XY& first = b.externalTexCoords[i];
    // Two sets feed texture units 0 and 1. A single set goes to unit 0 through the multitexture
    // call in mode 1, and through plain glTexCoord2f otherwise.
    if (b.texCoordSets == 2) {
      V3dMultiTexCoord(0, first.x, first.y);
      if (b.secondTexCoords) V3dMultiTexCoord(1, b.secondTexCoords[i].x, b.secondTexCoords[i].y);
    } else if (b.texCoordMode == 1) {
      V3dMultiTexCoord(0, first.x, first.y);
    } else {
      glTexCoord2f(first.x, first.y);
    }
  }
  if (b.externalNormals) V3dNormal(&b.externalNormals[i].x);
  // The vertex comes last because glVertex takes the colour, texture coordinates and normal that
  // are current at that moment.
  if (b.externalVertices) glVertex3fv(&b.externalVertices[i].x);
}

void V3dDefaultColor() { glColor4ub(255, 255, 255, 255); }
void V3dFinish() { glFinish(); }

// ---- Matrices and view -------------------------------------------------------

void V3dLoadMatrix(const Matrix4& m) {
  DrawDeviceInterface* device = V3dCurrentDevice();
  // The capability bit alone is not enough: without the entry point the code goes on to load a
  // transposed copy.
  if (HasTransposeMatrix(device) && device->GLContext()) {
    if (auto load = reinterpret_cast<LoadTransposeMatrixFn>(device->GLContext()->Entry(kGLEntryLoadTransposeMatrixf))) {
      load(&m[0][0]);
      return;
    }
  }
  Matrix4 t;
  Transposed(m, t);
  glLoadMatrixf(&t[0][0]);
}

void V3dMultMatrix(const Matrix4& m) {
  Matrix4 t;
  Transposed(m, t);
  // OpenGL multiplies on the right, so m acts on vertices before the matrix that was already
  // there.
  glMultMatrixf(&t[0][0]);
}

void V3dPushMatrix(const Matrix4& m) {
  // The push lands on the stack of the current matrix mode, so V3dPopMatrix must run in that same
  // mode.
  glPushMatrix();
  V3dMultMatrix(m);
}

void V3dPopMatrix() { glPopMatrix(); }

void V3dGetModelViewMatrix(Matrix4& m) { GetMatrix(kTransposeModelViewMatrix, GL_MODELVIEW_MATRIX, m); }

void V3dGetProjectionMatrix(Matrix4& m) { GetMatrix(kTransposeProjectionMatrix, GL_PROJECTION_MATRIX, m); }

void V3dOrtho(float left, float right, float bottom, float top, float nearZ, float farZ) {
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(left, right, bottom, top, nearZ, farZ);
  // Model view is left as the current mode and as identity, so callers can go straight on to place
  // objects.
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}

void V3dSetViewPort(float left, float right, float bottom, float top, float nearZ, float farZ, const XYZ& eye,
                    const XYZ& centre, const XYZ& up, bool orthographic, bool screenUp) {
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // glFrustum needs nearZ and farZ above zero; otherwise OpenGL raises an error and the projection
  // stays identity. glOrtho also takes negative ones.
  if (orthographic)
    glOrtho(left, right, bottom, top, nearZ, farZ);
  else
    glFrustum(left, right, bottom, top, nearZ, farZ);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  // An up vector of -y makes y grow down the screen. In either case up must not be parallel to the
  // line from eye to centre, or gluLookAt has no defined sideways direction.
  const XYZ u = screenUp ? XYZ{0.0f, -1.0f, 0.0f} : up;
  gluLookAt(eye.x, eye.y, eye.z, centre.x, centre.y, centre.z, u.x, u.y, u.z);
}

// Returns true only when a scissor was set from the region. Without a current graphics context it
// changes nothing.
bool V3dCreateViewPort(const XY& position, const WH& size, const os::Region* region) {
  if (!g_currentDrawGC) return false;
  const DrawGC& gc = *g_currentDrawGC;
  const auto* winGC = dynamic_cast<const WinDrawGC*>(&gc);
  const float windowHeight = winGC ? winGC->GetBufferSize().h : 0.0f;
  // OpenGL counts rows from the bottom of the window.
  float y = position.y;
  // In a window 600 high, a position of 100 with a height of 200 becomes 600 - 100 - 200 = 300,
  // the bottom edge counted from below. A position outside the window's height is used unchanged.
  if (y >= 0 && y <= windowHeight) y = windowHeight - y - size.h;
  const int left = int(gc.PixelX(position.x));
  const int bottom = int(gc.PixelY(y));
  const int width = int(gc.PixelX(size.w));
  const int height = int(gc.PixelY(size.h));
  glViewport(left, bottom, width, height);
  if (!region) {
    glDisable(GL_SCISSOR_TEST);
    return false;
  }
  // The region counts rows from the top, so the rectangle compared with it uses the position
  // before the turn.
  const int top = int(gc.PixelY(position.y));
  const os::IRect rect{left, top, left + width, top + height};
  const os::IRect area = region->Box();
  const os::IRect box{std::max(area.left, rect.left), std::max(area.top, rect.top), std::min(area.right, rect.right),
                      std::min(area.bottom, rect.bottom)};
  // The scissor covers exactly the box: its bottom row lies as far above
  // the viewport's bottom as the box ends above the rectangle's.
  const int scissorBottom = bottom + std::max(0, rect.bottom - box.bottom);
  // If the rectangle ends at row 300 and the box at 280, the scissor starts 20 rows above the
  // viewport's bottom. When the two do not meet, the size is held at 0 and nothing is drawn;
  // glScissor rejects negative sizes.
  glScissor(box.left, scissorBottom, std::max(0, box.Width()), std::max(0, box.Height()));
  glEnable(GL_SCISSOR_TEST);
  return true;
}

// OpenGL numbers its lights consecutively, so 2 gives GL_LIGHT2.
uint32_t V3dLightID(int i) { return GL_LIGHT0 + uint32_t(i); }

// ---- Materials ----------------------------------------------------------------

void V3dMaterial(uint32_t /*flags*/, const float* ambient, const float* diffuse, const float* specular,
                 const float* emission, float shininess) {
  SetMaterialColor(GL_AMBIENT, ambient);
  SetMaterialColor(GL_DIFFUSE, diffuse);
  SetMaterialColor(GL_SPECULAR, specular);
  SetMaterialColor(GL_EMISSION, emission);
  // OpenGL's exponent runs from 0 to 128, so shininess is a fraction from 0 to 1: 0.25 becomes 32.
  // A value outside that range raises an error and keeps the old exponent.
  glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, shininess * 128.0f);
}

void V3dMaterial(uint32_t flags, RGBA ambient, RGBA diffuse, RGBA specular, RGBA emission, float shininess) {
  float a[4], d[4], s[4], e[4];
  ToFloats(ambient, a);
  ToFloats(diffuse, d);
  ToFloats(specular, s);
  ToFloats(emission, e);
  V3dMaterial(flags, a, d, s, e, shininess);
}

void V3dEnableColorMaterial(uint32_t flags) {
  // Bit 0x4 alone picks the front and 0x8 alone the back; both or neither pick both faces.
  const uint32_t faces = flags & 0xC;
  const GLenum face = faces == 0x4 ? GL_FRONT : faces == 0x8 ? GL_BACK : GL_FRONT_AND_BACK;
  // The tracked properties are chosen before the enable, because from then on the current colour
  // overwrites whichever ones are selected.
  glColorMaterial(face, GL_AMBIENT_AND_DIFFUSE);
  glEnable(GL_COLOR_MATERIAL);
}

// ---- Points of a given size ----------------------------------------------------

void V3dBlendedUnitSquare() {
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // These calls go straight to OpenGL, so the square never enters the render list; it takes the
  // current colour.
  glBegin(GL_QUADS);
  glVertex2f(0, 0);
  glVertex2f(1, 0);
  glVertex2f(1, 1);
  glVertex2f(0, 1);
  glEnd();
  glDisable(GL_BLEND);
}

void V3dDrawSizedPoint(const V3dSizedPoint& point) {
  DrawPointsOfSize(&point.position, 1, point.size, RGBA{point.red, point.green, point.blue, point.alpha});
}

void V3dDrawSizedPoints(const XYZ* points, int count, float size, uint32_t colour) {
  // Red sits in the lowest byte: 0x00FF8040 gives red 64, green 128 and blue 255. The top byte is
  // ignored and the points are opaque.
  const RGBA c{uint8_t(colour & 0xFF), uint8_t(colour >> 8 & 0xFF), uint8_t(colour >> 16 & 0xFF), 255};
  DrawPointsOfSize(points, count, size, c);
}
