// The V3d layer over OpenGL: matrices to and from GL, view ports and their
// scissor, colour materials and points of a given size, read back from an
// off-screen context.
#include "engine/platform/draw/v3d_primitives.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include "engine/os/region.h"
#include "engine/platform/draw/win_draw_gc.h"
#include "tests/platform/draw/v3d_test_support.h"

namespace {

using V3dPrimitivesTest = V3dFixture;

// Turns pixels into logical units at the pitch of 96 set for the graphics contexts here: 8 pixels
// are 1/12 of a unit.
constexpr float Px(float n) { return n / 96.0f; }

// A row-major translation: its offsets sit in the last column.
const Matrix4 kShift = {{1, 0, 0, 5}, {0, 1, 0, 6}, {0, 0, 1, 7}, {0, 0, 0, 1}};

// The row-major Matrix4 has to reach GL's column-major storage whether or not the device reports
// the transpose capability, so both settings must give the same result.
TEST_F(V3dPrimitivesTest, MatricesAreTransposedOnTheirWayToAndFromGL) {
  for (bool transposeCapability : {false, true}) {
    if (transposeCapability)
      device.capabilityBits |= kGLCapTransposeMatrix;
    else
      device.capabilityBits &= ~uint32_t(kGLCapTransposeMatrix);
    V3dLoadMatrix(kShift);
    float raw[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, raw);
    // GL stores columns one after the other, so the translation sits at 12 to 14. Loaded without a
    // transpose, the 5 would be at index 3.
    EXPECT_EQ(raw[12], 5.0f) << transposeCapability;
    EXPECT_EQ(raw[14], 7.0f) << transposeCapability;
    Matrix4 back;
    V3dGetModelViewMatrix(back);
    EXPECT_EQ(back[0][3], 5.0f) << transposeCapability;
    EXPECT_EQ(back[1][3], 6.0f) << transposeCapability;
    EXPECT_EQ(back[3][0], 0.0f) << transposeCapability;
  }
  // A push multiplies onto the current matrix.
  V3dPushMatrix(kShift);
  Matrix4 twice;
  V3dGetModelViewMatrix(twice);
  // Two shifts of 7 along z add up to 14. The loop left the capability bit set, so the push is
  // tried with that setting only.
  EXPECT_EQ(twice[2][3], 14.0f);
  glPopMatrix();
  V3dOrtho(0, 2, 0, 4, -1, 1);
  Matrix4 projection;
  V3dGetProjectionMatrix(projection);
  // The x offset is -(2 + 0) / (2 - 0) = -1, and the y scale below is 2 / (4 - 0) = 0.5.
  EXPECT_EQ(projection[0][3], -1.0f);
  EXPECT_EQ(projection[1][1], 0.5f);
}

TEST_F(V3dPrimitivesTest, ScreenUpLooksWithYDown) {
  const XYZ eye{0, 0, 5}, centre{0, 0, 0}, up{0, 1, 0};
  Matrix4 m;
  V3dSetViewPort(-1, 1, -1, 1, 1, 10, eye, centre, up, true, false);
  V3dGetModelViewMatrix(m);
  EXPECT_FLOAT_EQ(m[1][1], 1.0f);
  EXPECT_FLOAT_EQ(m[2][3], -5.0f);
  V3dSetViewPort(-1, 1, -1, 1, 1, 10, eye, centre, up, true, true);
  V3dGetModelViewMatrix(m);
  // Looking with the up vector turned over also turns the sideways axis, so x and y both change
  // sign: the view is rotated by half a turn, not mirrored.
  EXPECT_FLOAT_EQ(m[1][1], -1.0f);
  EXPECT_FLOAT_EQ(m[0][0], -1.0f);
  Matrix4 projection;
  V3dGetProjectionMatrix(projection);
  EXPECT_FLOAT_EQ(projection[3][3], 1.0f);  // orthographic
  V3dSetViewPort(-1, 1, -1, 1, 1, 10, eye, centre, up, false, false);
  V3dGetProjectionMatrix(projection);
  EXPECT_FLOAT_EQ(projection[3][2], -1.0f);  // perspective
}

TEST_F(V3dPrimitivesTest, ViewPortsCountRowsFromTheWindowBottomAndScissorTheRegionBox) {
  SetCurrentDrawGC(nullptr);
  // Without a current graphics context there is no pitch or window height to convert with, and the
  // call reports false.
  EXPECT_FALSE(V3dCreateViewPort(XY{0, 0}, WH{Px(8), Px(8)}, nullptr));

  WinDrawGC window;
  window.logicalPitchX = 96;
  window.logicalPitchY = 96;
  window.SetBufferSize(Px(kSide), Px(kSide));
  SetCurrentDrawGC(&window);
  GLint viewport[4];
  EXPECT_FALSE(V3dCreateViewPort(XY{Px(4), Px(6)}, WH{Px(10), Px(8)}, nullptr));
  glGetIntegerv(GL_VIEWPORT, viewport);
  EXPECT_EQ(viewport[0], 4);
  // GL counts from the bottom: a rectangle 8 rows high, 6 below the top of a 32-row window, starts
  // at row 32 - 6 - 8 = 18.
  EXPECT_EQ(viewport[1], kSide - 6 - 8);
  EXPECT_EQ(viewport[2], 10);
  EXPECT_EQ(viewport[3], 8);
  EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));

  // The box reaches past the rectangle on the left and ends 2 rows above
  // its bottom.
  const os::Region region(os::IRect{0, 8, 12, 12});
  // True means a scissor was set. The region's box, columns 0 to 12 and rows 8 to 12, is cut to
  // the rectangle, columns 4 to 14 and rows 6 to 14. That leaves columns 4 to 12 and rows 8 to 12,
  // with its lowest GL row at 32 - 12 = 20.
  EXPECT_TRUE(V3dCreateViewPort(XY{Px(4), Px(6)}, WH{Px(10), Px(8)}, &region));
  EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
  GLint scissor[4];
  glGetIntegerv(GL_SCISSOR_BOX, scissor);
  EXPECT_EQ(scissor[0], 4);
  EXPECT_EQ(scissor[1], kSide - 12);
  EXPECT_EQ(scissor[2], 8);
  EXPECT_EQ(scissor[3], 4);
  // Only the box's pixels take a full-window quad.
  glViewport(0, 0, kSide, kSide);
  V3dStartRenderQuad();
  V3dColor(0, 0, 0);
  for (XY p : {XY{0, 0}, XY{32, 0}, XY{32, 32}, XY{0, 32}}) V3dVertex(p.x, p.y);
  V3dEndRender();
  glDisable(GL_SCISSOR_TEST);
  // The window is a local object and must not stay the current context after this test.
  SetCurrentDrawGC(&gc);
  EXPECT_EQ(CountNot(kWhite), 8 * 4);
  // GetPixel counts rows from the top, so these are the box's first and last pixels; its right and
  // bottom edges are exclusive.
  EXPECT_EQ(Picture().GetPixel(4, 8), os::Color32::FromRGB(0, 0, 0));
  EXPECT_EQ(Picture().GetPixel(11, 11), os::Color32::FromRGB(0, 0, 0));
}

TEST_F(V3dPrimitivesTest, ColourMaterialFacesAndMaterialColours) {
  // Bit 0x4 selects the front and 0x8 the back; neither or both means the two faces together.
  struct Case {
    uint32_t flags;
    GLint face;
  } cases[] = {{0, GL_FRONT_AND_BACK}, {0x4, GL_FRONT}, {0x8, GL_BACK}, {0xC, GL_FRONT_AND_BACK}};
  for (const Case& c : cases) {
    V3dEnableColorMaterial(c.flags);
    GLint face = 0;
    glGetIntegerv(GL_COLOR_MATERIAL_FACE, &face);
    EXPECT_EQ(face, c.face) << c.flags;
    EXPECT_TRUE(glIsEnabled(GL_COLOR_MATERIAL));
  }
  // While colour material is on, the parameters it tracks follow the current colour, and the
  // material set next would not stick.
  glDisable(GL_COLOR_MATERIAL);
  // The colours are ambient, diffuse, specular and emission. Flags of 0 write both faces, which is
  // why one is read from the back and the others from the front. An emission of 51 becomes 51 /
  // 255 = 0.2, and the shininess of 0.5 is scaled by GL's maximum of 128 to 64.
  V3dMaterial(0, RGBA{255, 0, 0, 255}, RGBA{0, 255, 0, 255}, RGBA{0, 0, 255, 255}, RGBA{51, 51, 51, 255}, 0.5f);
  float diffuse[4], emission[4], shininess = 0;
  glGetMaterialfv(GL_BACK, GL_DIFFUSE, diffuse);
  glGetMaterialfv(GL_FRONT, GL_EMISSION, emission);
  glGetMaterialfv(GL_FRONT, GL_SHININESS, &shininess);
  EXPECT_EQ(diffuse[1], 1.0f);
  EXPECT_FLOAT_EQ(emission[0], 0.2f);
  EXPECT_EQ(shininess, 64.0f);
  EXPECT_EQ(V3dLightID(3), uint32_t(GL_LIGHT0 + 3));
}

TEST_F(V3dPrimitivesTest, SizedPointsCoverTheirSizeUnlitAndInvisibleOnesNothing) {
  glEnable(GL_LIGHTING);
  // Points are drawn either as GL points or, with the quirk bit, as quads, and both ways must
  // cover the same pixels.
  for (uint32_t quirks : {0u, uint32_t(kGLQuirkPointsAsQuads)}) {
    device.quirkBits = quirks;
    Wipe();
    // An alpha of 0 draws nothing at all.
    V3dDrawSizedPoint(V3dSizedPoint{XYZ{10, 10, 0}, 4, 0, 0, 0, 0});
    EXPECT_EQ(CountNot(kWhite), 0) << quirks;
    V3dDrawSizedPoint(V3dSizedPoint{XYZ{10, 10, 0}, 4, 200, 0, 0, 255});
    EXPECT_EQ(CountNot(kWhite), 16) << quirks;
    // A size of 4 around (10, 10) covers 8 to 11 on both axes, 16 pixels. The exact red shows that
    // the enabled lighting did not touch it.
    EXPECT_EQ(At(9, 9), os::Color32::FromRGB(200, 0, 0)) << quirks;
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    const XYZ points[] = {{20, 20, 0}, {26, 26, 0}};
    V3dDrawSizedPoints(points, 2, 2, 0x02FF0000);
    // The packed colour has red in its low byte and blue in its third, so 0xFF there comes out as
    // pure blue.
    EXPECT_EQ(At(20, 20), os::Color32::FromRGB(0, 0, 255)) << quirks;
    EXPECT_EQ(CountNot(kWhite), 16 + 2 * 4) << quirks;
  }
  GLfloat colour[4];
  glGetFloatv(GL_CURRENT_COLOR, colour);
  // The blue of the last points does not remain GL's current colour, which is white again.
  EXPECT_EQ(colour[0], 1.0f);
  EXPECT_EQ(colour[2], 1.0f);
  glDisable(GL_LIGHTING);
}

}  // namespace
