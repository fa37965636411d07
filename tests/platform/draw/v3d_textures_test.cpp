// Texture records, the registry of names per rendering context, 2D textures
// and their environments, the texture units, cube maps and projected
// textures, read back from an off-screen rendering context.
#include "engine/platform/draw/v3d_textures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "engine/platform/draw/gl_context_record.h"
#include "engine/platform/draw/v3d_extensions.h"
#include "engine/platform/draw/v3d_primitives.h"
#include "gl_state_support.h"

namespace {

using TextureTest = TextureFixture;

// Used as the view matrix, it leaves the projection alone to decide the generated texture
// coordinates.
constexpr Matrix4 kIdentity = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

// The table is indexed by texture name. It grows to the larger of a hundred more entries and just
// enough for the name: name 250 takes an empty table to 251, and name 260 then takes it to 251 +
// 100 = 351. The names are made up, since the registry itself only keeps records.
TEST_F(TextureTest, TheRegistryGrowsByAHundredOrToTheName) {
  V3dTextureRegistry registry;
  V3DTexture high;
  high.name = 250;
  high.context = device.GLContext();
  registry.Register(high);
  ASSERT_NE(registry.Find(device.GLContext()), nullptr);
  EXPECT_EQ(registry.Find(device.GLContext())->textures.size(), 251u);
  // The registry hands back the address of the caller's object, so a registered texture must stay
  // in place until it is unregistered or its context is forgotten.
  EXPECT_EQ(registry.TextureOf(device.GLContext(), 250), &high);
  EXPECT_EQ(registry.TextureOf(device.GLContext(), 251), nullptr);

  V3DTexture low;
  low.name = 5;
  low.context = device.GLContext();
  registry.Register(low);
  EXPECT_EQ(registry.Find(device.GLContext())->textures.size(), 251u);
  V3DTexture next;
  next.name = 260;
  next.context = device.GLContext();
  registry.Register(next);
  EXPECT_EQ(registry.Find(device.GLContext())->textures.size(), 351u);
  // All three textures share one context and therefore one record.
  EXPECT_EQ(registry.Contexts().size(), 1u);

  // Unregistering empties the table entry but leaves the texture's own name alone, which is why
  // ForgetContext later does not reach it.
  registry.Unregister(low);
  EXPECT_EQ(registry.TextureOf(device.GLContext(), 5), nullptr);
  // A context that goes away takes its names along, without GL calls.
  registry.ForgetContext(device.GLContext());
  EXPECT_EQ(registry.Find(device.GLContext()), nullptr);
  // Forgetting a context writes through the registered addresses and clears name and context in
  // the textures themselves.
  EXPECT_EQ(high.name, 0u);
  EXPECT_EQ(next.context, nullptr);
  EXPECT_EQ(low.name, 5u) << "no longer registered";
  low.name = 0;
}

TEST_F(TextureTest, AHandleComesFromTheCurrentDeviceAndIsRegistered) {
  V3DTexture texture;
  SetCurrentDrawGC(nullptr);
  V3dCreateTextureHandle(texture);
  EXPECT_EQ(texture.name, 0u) << "no current device";
  SetCurrentDrawGC(&gc);

  V3dCreateTextureHandle(texture);
  ASSERT_NE(texture.name, 0u);
  EXPECT_EQ(texture.context, device.GLContext());
  EXPECT_EQ(CurrentTextureRegistry().TextureOf(device.GLContext(), texture.name), &texture);
  const uint32_t name = texture.name;
  // Only a texture whose name is 0 gets a new one, so asking twice does not lose the first GL
  // texture.
  V3dCreateTextureHandle(texture);
  EXPECT_EQ(texture.name, name) << "a named texture keeps its name";

  // A generated name counts as a texture for glIsTexture only once it has been bound.
  glBindTexture(GL_TEXTURE_2D, texture.name);
  EXPECT_TRUE(glIsTexture(texture.name));
  // Clearing deletes the GL texture, resets the record and empties the registry entry. The name
  // was copied beforehand because the record reads 0 afterwards.
  V3dClearTexture(texture);
  EXPECT_EQ(texture.name, 0u);
  EXPECT_EQ(texture.context, nullptr);
  EXPECT_FALSE(glIsTexture(name));
  EXPECT_EQ(CurrentTextureRegistry().TextureOf(device.GLContext(), name), nullptr);
}

TEST_F(TextureTest, UnitZeroIsTheFirstAndEveryOtherUnitTheSecond) {
  V3dActiveTexture(2);
  EXPECT_EQ(Int(GL_ACTIVE_TEXTURE), GL_TEXTURE1);
  V3dActiveTexture(0);
  EXPECT_EQ(Int(GL_ACTIVE_TEXTURE), GL_TEXTURE0);
  // Here a negative unit means the second one, unlike in V3dBindTexture, where it keeps the active
  // unit.
  V3dActiveTexture(-1);
  EXPECT_EQ(Int(GL_ACTIVE_TEXTURE), GL_TEXTURE1);
  V3dActiveTexture(0);
}

TEST_F(TextureTest, EachFormatLoadsItsPixelLayout) {
  // 2 x 2 pixels red, green, blue, white in each layout; rows of 3-byte and
  // 2-byte pixels are padded to four bytes.
  const std::vector<uint8_t> wanted = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
  // Each layout spells the same four pixels. Two 3-byte pixels take 6 bytes and are padded to 8.
  // In RGB565 red is 0xF800, stored low byte first as 0x00, 0xF8. The fourth byte of 9 in the
  // BGRA-as-RGB case must be ignored, so alpha reads 255.
  struct Case {
    int format;
    std::vector<uint8_t> pixels;
  } cases[] = {
      {kV3dTextureRGBA, wanted},
      {kV3dTextureBGRA, {0, 0, 255, 255, 0, 255, 0, 255, 255, 0, 0, 255, 255, 255, 255, 255}},
      {kV3dTextureBGRAasRGB, {0, 0, 255, 9, 0, 255, 0, 9, 255, 0, 0, 9, 255, 255, 255, 9}},
      {kV3dTextureRGB, {255, 0, 0, 0, 255, 0, 0, 0, 0, 0, 255, 255, 255, 255, 0, 0}},
      {kV3dTextureBGR, {0, 0, 255, 0, 255, 0, 0, 0, 255, 0, 0, 255, 255, 255, 0, 0}},
      {kV3dTextureRGB565, {0x00, 0xF8, 0xE0, 0x07, 0x1F, 0x00, 0xFF, 0xFF}},
  };
  for (const Case& c : cases) {
    V3DTexture texture;
    V3dTexture2D(2, 2, c.pixels, texture, false, kV3dEnvModulate, c.format);
    ASSERT_NE(texture.name, 0u);
    EXPECT_EQ(Int(GL_TEXTURE_BINDING_2D), GLint(texture.name));
    EXPECT_EQ(Texels(GL_TEXTURE_2D), wanted) << "format " << c.format;
  }

  // Unknown formats and pixels too few for the size load nothing.
  for (const auto& [format, size] : {std::pair{6, size_t(16)}, std::pair{0, size_t(15)}, std::pair{3, size_t(14)}}) {
    V3DTexture texture;
    V3dTexture2D(2, 2, std::vector<uint8_t>(size, 7), texture, false, kV3dEnvModulate, format);
    // The texture gets its name even when the image is refused, so a name alone does not prove
    // that pixels were loaded; the level width of 0 tells.
    EXPECT_NE(texture.name, 0u);
    EXPECT_EQ(LevelWidth(GL_TEXTURE_2D, 0), 0) << "format " << format << ", " << size << " bytes";
  }
  EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
}

TEST_F(TextureTest, ImagesWiderThanTheDriverTakesAreScaledDown) {
  const int limit = V3dMaxTextureSize();
  ASSERT_LE(limit, 1 << 15) << "the image would be large";
  // At one and a half times the limit, each texel of the scaled image covers 1.5 source pixels.
  const int width = limit + limit / 2;
  // Grey levels that repeat every three pixels, averaging 100 over two.
  std::vector<uint8_t> rgba;
  std::vector<uint8_t> rgb;
  for (int x = 0; x < width; ++x) {
    // The levels run 125, 50, 125. The first texel averages (125 + 50 / 2) / 1.5 = 100 and the
    // second (50 / 2 + 125) / 1.5 = 100, whereas merely dropping pixels would leave 125 or 50.
    const uint8_t level = x % 3 == 1 ? 50 : 125;
    rgba.insert(rgba.end(), {level, level, level, 255});
    rgb.insert(rgb.end(), {level, level, level});
  }
  // Rows of 3-byte pixels must end on a multiple of four: 10 bytes would become 12. The image has
  // one row, so padding the end is enough.
  rgb.resize((rgb.size() + 3) & ~size_t(3));
  for (const auto& [format, pixels] : {std::pair{kV3dTextureRGBA, &rgba}, std::pair{kV3dTextureBGR, &rgb}}) {
    V3DTexture texture;
    V3dTexture2D(width, 1, *pixels, texture, false, kV3dEnvModulate, format);
    // The texels are indexed below, so the test has to stop here if the width is wrong.
    ASSERT_EQ(LevelWidth(GL_TEXTURE_2D, 0), limit) << "format " << format;
    const std::vector<uint8_t> texels = Texels(GL_TEXTURE_2D);
    for (size_t x = 0; x < 3; ++x) EXPECT_NEAR(texels[x * 4], 100, 1) << "format " << format << ", texel " << x;
    EXPECT_EQ(texels[3], 255);
  }
}

TEST_F(TextureTest, ANamedTextureIsBoundAndGivenItsEnvironmentButNotLoadedAgain) {
  V3DTexture texture;
  const std::vector<uint8_t> small(2 * 2 * 4, 200);
  V3dTexture2D(2, 2, small, texture, true, kV3dEnvModulate, kV3dTextureRGBA);
  // With mipmaps asked for, the 2 x 2 image has a second level one texel wide.
  EXPECT_EQ(LevelWidth(GL_TEXTURE_2D, 1), 1) << "mipmaps";
  // Binding and enabling are undone so that the next call has to do both again.
  glBindTexture(GL_TEXTURE_2D, 0);
  glDisable(GL_TEXTURE_2D);

  const std::vector<uint8_t> large(4 * 4 * 4, 50);
  V3dTexture2D(4, 4, large, texture, false, kV3dEnvDecal, kV3dTextureRGBA);
  EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
  EXPECT_EQ(Int(GL_TEXTURE_BINDING_2D), GLint(texture.name));
  EXPECT_EQ(EnvMode(), GL_DECAL);
  // The 4 x 4 image was ignored because the texture already had a name. To load other pixels, a
  // caller needs a texture without one.
  EXPECT_EQ(LevelWidth(GL_TEXTURE_2D, 0), 2);
  EXPECT_EQ(Texels(GL_TEXTURE_2D), small);
}

TEST_F(TextureTest, EnvironmentKinds) {
  V3DTexture texture;
  V3dTexture2D(1, 1, std::vector<uint8_t>(4, 1), texture, false, kV3dEnvModulate, kV3dTextureRGBA);
  // Sets wrapping and filters that differ from what a clamping kind chooses, so that a kind which
  // leaves them alone can be told from one that changes them.
  const auto setRepeatLinear = [] {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  };
  // Adding needs a device capability. Without it, kV3dEnvAdd falls back to modulate and leaves
  // wrapping and filters as they were, exactly like the unknown kind 3. The masks are worked out
  // before the loop changes the device, so each case starts from the original bits.
  struct Case {
    int kind;
    uint32_t capabilities;
    GLint mode;
    bool clampsNearest;
  } cases[] = {
      {kV3dEnvAdd, device.capabilityBits & ~kGLCapTextureEnvAdd, GL_MODULATE, false},
      {kV3dEnvAdd, device.capabilityBits | kGLCapTextureEnvAdd, GL_ADD, true},
      {kV3dEnvDecal, device.capabilityBits & ~kGLCapTextureEnvAdd, GL_DECAL, true},
      {3, device.capabilityBits, GL_MODULATE, false},
  };
  for (const Case& c : cases) {
    device.capabilityBits = c.capabilities;
    setRepeatLinear();
    // Replace is none of the expected modes, so a kind that set no mode at all would be noticed.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    V3dSetTextureEnv(c.kind);
    EXPECT_EQ(EnvMode(), c.mode) << c.kind;
    EXPECT_EQ(Parameter(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S), c.clampsNearest ? GL_CLAMP : GL_REPEAT) << c.kind;
    EXPECT_EQ(Parameter(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T), c.clampsNearest ? GL_CLAMP : GL_REPEAT) << c.kind;
    EXPECT_EQ(Parameter(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER), c.clampsNearest ? GL_NEAREST : GL_LINEAR) << c.kind;
    EXPECT_EQ(Parameter(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER), c.clampsNearest ? GL_NEAREST : GL_LINEAR) << c.kind;
  }
}

TEST_F(TextureTest, BindingChoosesUnitAndMode) {
  V3DTexture texture;
  V3dCreateTextureHandle(texture);
  V3DTexture unnamed;
  // The missing name is checked before the unit is switched, so the first unit stays active.
  V3dBindTexture(unnamed, 1, kV3dBindAdd, 0);
  EXPECT_EQ(Int(GL_ACTIVE_TEXTURE), GL_TEXTURE0) << "nothing for a texture without a name";

  // The last argument becomes the grey of the environment colour, with alpha fixed at 1.
  V3dBindTexture(texture, 1, kV3dBindBlend, 0.25f);
  EXPECT_EQ(Int(GL_ACTIVE_TEXTURE), GL_TEXTURE1);
  EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
  EXPECT_EQ(Int(GL_TEXTURE_BINDING_2D), GLint(texture.name));
  EXPECT_EQ(EnvMode(), GL_BLEND);
  std::array<GLfloat, 4> colour{};
  glGetTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, colour.data());
  EXPECT_EQ(colour, (std::array<GLfloat, 4>{0.25f, 0.25f, 0.25f, 1.0f}));

  V3dBindTexture(texture, -1, kV3dBindAdd, 0);
  EXPECT_EQ(Int(GL_ACTIVE_TEXTURE), GL_TEXTURE1) << "a negative unit keeps the active one";
  EXPECT_EQ(EnvMode(), GL_ADD);
  // An unknown mode falls back to modulate; it does not keep the GL_ADD of the call before.
  V3dBindTexture(texture, 0, 5, 0);
  EXPECT_EQ(Int(GL_ACTIVE_TEXTURE), GL_TEXTURE0);
  EXPECT_EQ(EnvMode(), GL_MODULATE);
}

TEST_F(TextureTest, ResettingTheUnitsLeavesBothModulatingWithoutTexturing) {
  // The loop ends on the second unit, so finding the first one active after the reset is a real
  // change.
  for (int unit : {0, 1}) {
    V3dActiveTexture(unit);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_TEXTURE_1D);
    glEnable(GL_TEXTURE_GEN_Q);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_DECAL);
  }
  glEnable(GL_ALPHA_TEST);
  // The reset also undoes what V3dStartTwoTextureBlend leaves behind. The depth test returns to
  // GL_LEQUAL, which is not GL's initial GL_LESS.
  glDepthFunc(GL_EQUAL);
  V3dResetTextureUnits();
  EXPECT_FALSE(glIsEnabled(GL_ALPHA_TEST));
  EXPECT_EQ(Int(GL_DEPTH_FUNC), GL_LEQUAL);
  EXPECT_EQ(Int(GL_ACTIVE_TEXTURE), GL_TEXTURE0);
  // Taken in this order, the checks finish with the first unit active.
  for (int unit : {1, 0}) {
    V3dActiveTexture(unit);
    EXPECT_EQ(EnvMode(), GL_MODULATE) << unit;
    for (GLenum cap : {GL_TEXTURE_2D, GL_TEXTURE_1D, GL_TEXTURE_GEN_Q}) EXPECT_FALSE(glIsEnabled(cap)) << unit;
  }
}

TEST_F(TextureTest, ATextureIsDeletedInItsOwnContextAndThePreviousOneComesBack) {
  // Both contexts give their first texture the same name.
  V3DTexture first;
  V3dCreateTextureHandle(first);
  glBindTexture(GL_TEXTURE_2D, first.name);
  WinDrawDevice other;
  other.CreateDeviceBitmap(4, 4);
  ASSERT_TRUE(other.Enable3DDevice(4, 4, nullptr));
  // Handles are made in the context of the current graphics context's device, so from here on new
  // textures belong to the other one.
  gc.device = &other;
  other.BeginDraw3D();
  V3DTexture second;
  V3dCreateTextureHandle(second);
  glBindTexture(GL_TEXTURE_2D, second.name);
  // The equal names are what makes the test meaningful: deleting the first texture in the wrong
  // context would destroy the second.
  ASSERT_EQ(first.name, second.name);
  ASSERT_NE(first.context, second.context);
  const uint32_t name = first.name;

  // Clearing must switch to the texture's own context, delete there and switch back to the one
  // that was current.
  V3dClearTexture(first);
  EXPECT_EQ(os::GLContext::Current(), other.GLContext()->Context());
  EXPECT_TRUE(glIsTexture(name)) << "the other context keeps its texture of that name";
  EXPECT_EQ(CurrentTextureRegistry().TextureOf(device.GLContext(), name), nullptr);
  EXPECT_EQ(CurrentTextureRegistry().TextureOf(other.GLContext(), name), &second);
  // glIsTexture answers for the current context only, so each context is made current before it is
  // asked.
  device.GLContext()->MakeCurrent();
  EXPECT_FALSE(glIsTexture(name));

  // With no context current, none is current afterwards.
  os::GLContext::ReleaseCurrent();
  V3dClearTexture(second);
  // The deletion needed a context for a moment, but the state found before the call, none current,
  // has to return.
  EXPECT_EQ(os::GLContext::Current(), nullptr);
  EXPECT_EQ(second.name, 0u);
  other.GLContext()->MakeCurrent();
  EXPECT_FALSE(glIsTexture(name));

  // A device that goes away leaves its textures without a name.
  V3DTexture third;
  V3dCreateTextureHandle(third);
  ASSERT_NE(third.name, 0u);
  other.EndDraw3D();
  // Disabling the device destroys the context and its GL textures with it, so the records must
  // lose their names or they would point at nothing.
  ASSERT_TRUE(other.Disable3DDevice());
  EXPECT_EQ(third.name, 0u);
  EXPECT_EQ(CurrentTextureRegistry().Find(other.GLContext()), nullptr);
  // The other device ends with this test, so the shared graphics context goes back to the
  // fixture's device, and its context must be current for TearDown.
  gc.device = &device;
  device.GLContext()->MakeCurrent();
}

TEST_F(TextureTest, CubeFaces) {
  glBindTexture(GL_TEXTURE_CUBE_MAP, 0);
  V3DTexture cube;
  const std::vector<uint8_t> red = {255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255};
  // The first face creates the texture and sets the environment, filters and coordinate
  // generation; the other five only add their pixels. With these arguments the mode is add and the
  // coordinates follow reflections.
  for (int face = 0; face < 6; ++face) V3dEnvCubeFace(face, 2, red, &cube, true, true, 2.0f);
  ASSERT_NE(cube.name, 0u);
  EXPECT_EQ(Int(GL_TEXTURE_BINDING_CUBE_MAP), GLint(cube.name));
  EXPECT_EQ(EnvMode(), GL_ADD);
  EXPECT_EQ(Parameter(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER), GL_LINEAR);
  EXPECT_EQ(Parameter(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_S), GL_CLAMP_TO_EDGE);
  for (GLenum coord : {GL_S, GL_T, GL_R}) {
    GLint mode = 0;
    glGetTexGeniv(coord, GL_TEXTURE_GEN_MODE, &mode);
    EXPECT_EQ(mode, GL_REFLECTION_MAP);
  }
  // Face 5 is the last in GL's order: positive and negative X, then Y, then Z.
  EXPECT_EQ(Texels(GL_TEXTURE_CUBE_MAP_NEGATIVE_Z), red);

  // A later load replaces the face; the state is set once only.
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_DECAL);
  const std::vector<uint8_t> blue = {0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255};
  V3dEnvCubeFace(1, 2, blue, &cube, false, false, 0.5f);
  // Decal was put there by hand; it survives because loading into a cube that already has a name
  // leaves the state alone.
  EXPECT_EQ(EnvMode(), GL_DECAL);
  EXPECT_EQ(Texels(GL_TEXTURE_CUBE_MAP_NEGATIVE_X), blue);
  // Face 1 is negative X, so its neighbour keeps the red.
  EXPECT_EQ(Texels(GL_TEXTURE_CUBE_MAP_POSITIVE_X), red);
  V3dEnvCubeFace(9, 2, blue, &cube, false, false, 0.5f);  // no such face: nothing

  // Neither pixels nor texture: the cube map is unbound.
  V3dEnvCubeFace(0, 2, {}, nullptr, false, false, 0);
  EXPECT_EQ(Int(GL_TEXTURE_BINDING_CUBE_MAP), 0);

  // A texture without a name runs the setup again, this time with arguments that lead to modulate
  // and normal mapping.
  V3DTexture normals;
  V3dEnvCubeFace(0, 2, red, &normals, false, true, 1.0f);
  EXPECT_EQ(EnvMode(), GL_MODULATE);
  GLint mode = 0;
  glGetTexGeniv(GL_S, GL_TEXTURE_GEN_MODE, &mode);
  EXPECT_EQ(mode, GL_NORMAL_MAP);

  V3dEnableEnvMap();
  EXPECT_TRUE(glIsEnabled(GL_TEXTURE_CUBE_MAP));
  EXPECT_TRUE(glIsEnabled(GL_TEXTURE_GEN_R));
  V3dDisableEnvMap();
  for (GLenum cap : {GL_TEXTURE_CUBE_MAP, GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T, GL_TEXTURE_GEN_R})
    EXPECT_FALSE(glIsEnabled(cap));
}

TEST_F(TextureTest, ProjectedTexturesGenerateFromBiasTimesProjectionTimesView) {
  // GL multiplies an eye plane by the inverse of the modelview matrix current when the plane is
  // set. With the identity the planes read back below are the ones that were passed in.
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  Matrix4 projection = {{2, 0, 0, 0}, {0, 2, 0, 0}, {0, 0, 1, 3}, {0, 0, 0, 1}};
  V3DTexture ramp;
  // With true the depth ramp is set up: the call creates a 1D texture whose 256 texels hold their
  // own index.
  V3dSetupProjectedTexture(true, ramp, projection, kIdentity);
  ASSERT_NE(ramp.name, 0u);
  EXPECT_TRUE(glIsEnabled(GL_TEXTURE_1D));
  EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
  EXPECT_EQ(Int(GL_TEXTURE_BINDING_1D), GLint(ramp.name));
  std::vector<uint8_t> levels(256);
  glGetTexImage(GL_TEXTURE_1D, 0, GL_LUMINANCE, GL_UNSIGNED_BYTE, levels.data());
  for (size_t i = 0; i < levels.size(); ++i) ASSERT_EQ(levels[i], i);
  EXPECT_EQ(Parameter(GL_TEXTURE_1D, GL_TEXTURE_WRAP_S), GL_CLAMP_TO_EDGE);

  // s = 0.5 z + 0.5 w of the projected point: (0, 0, 0.5, 2).
  std::array<GLfloat, 4> plane{};
  glGetTexGenfv(GL_S, GL_EYE_PLANE, plane.data());
  // Bias turns depth into 0.5 z + 0.5 w. The projection's z row (0, 0, 1, 3) halves to (0, 0, 0.5,
  // 1.5), and half of the w row adds 0.5 to its end.
  EXPECT_EQ(plane, (std::array<GLfloat, 4>{0, 0, 0.5f, 2.0f}));
  glGetTexGenfv(GL_Q, GL_EYE_PLANE, plane.data());
  EXPECT_EQ(plane, (std::array<GLfloat, 4>{0, 0, 0, 1}));
  for (GLenum cap : {GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T, GL_TEXTURE_GEN_R, GL_TEXTURE_GEN_Q})
    EXPECT_TRUE(glIsEnabled(cap));

  V3DTexture map;
  V3dTexture2D(1, 1, std::vector<uint8_t>(4, 9), map, false, kV3dEnvModulate, kV3dTextureRGBA);
  // Loading enabled 2D texturing, so it is switched off to see the next call enable it.
  glDisable(GL_TEXTURE_2D);
  V3dSetupProjectedTexture(false, map, projection, kIdentity);
  EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
  glGetTexGenfv(GL_S, GL_EYE_PLANE, plane.data());
  // For a map, s comes from the projected x: 0.5 times the row (2, 0, 0, 0) plus half of w gives
  // (1, 0, 0, 0.5). Depth moves to r.
  EXPECT_EQ(plane, (std::array<GLfloat, 4>{1, 0, 0, 0.5f}));
  glGetTexGenfv(GL_R, GL_EYE_PLANE, plane.data());
  EXPECT_EQ(plane, (std::array<GLfloat, 4>{0, 0, 0.5f, 2.0f}));
  GLint mode = 0;
  glGetTexGeniv(GL_T, GL_TEXTURE_GEN_MODE, &mode);
  EXPECT_EQ(mode, GL_EYE_LINEAR);
  V3dResetTextureUnits();
}

TEST_F(TextureTest, TheTwoTextureBlendComparesTheMapWithTheRampOfDepths) {
  V3DTexture ramp;
  V3DTexture map;
  V3dTexture2D(1, 1, std::vector<uint8_t>(4, 9), map, false, kV3dEnvModulate, kV3dTextureRGBA);
  V3dStartTwoTextureBlend(ramp, map, kIdentity, kIdentity);
  // With GL_EQUAL only fragments at exactly the depth already stored pass, so the same geometry
  // has to be drawn before this blend is used.
  EXPECT_EQ(Int(GL_DEPTH_FUNC), GL_EQUAL);
  EXPECT_TRUE(glIsEnabled(GL_ALPHA_TEST));
  EXPECT_EQ(Int(GL_ALPHA_TEST_FUNC), GL_GREATER);
  EXPECT_EQ(Int(GL_ACTIVE_TEXTURE), GL_TEXTURE0);
  EXPECT_EQ(EnvMode(), GL_COMBINE_ARB);
  // The first unit passes the lit colour on and takes only alpha from the map.
  EXPECT_EQ(EnvInt(GL_SOURCE0_RGB_ARB), GL_PRIMARY_COLOR_ARB);
  EXPECT_EQ(EnvInt(GL_SOURCE0_ALPHA_ARB), GL_TEXTURE);
  EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
  V3dActiveTexture(1);
  EXPECT_TRUE(glIsEnabled(GL_TEXTURE_1D));
  EXPECT_EQ(Int(GL_TEXTURE_BINDING_1D), GLint(ramp.name));
  // Signed add gives a + b - 0.5. With the map as a and one minus the ramp as b, that is 0.5 + map
  // - ramp: a map of 0.7 against a ramp of 0.6 gives 0.6, and against 0.8 it gives 0.4. The result
  // exceeds one half exactly where the map is larger.
  EXPECT_EQ(EnvInt(GL_COMBINE_ALPHA_ARB), GL_ADD_SIGNED_ARB);
  EXPECT_EQ(EnvInt(GL_SOURCE1_ALPHA_ARB), GL_TEXTURE);
  EXPECT_EQ(EnvInt(GL_OPERAND1_ALPHA_ARB), GL_ONE_MINUS_SRC_ALPHA);
  V3dResetTextureUnits();
  EXPECT_FALSE(glIsEnabled(GL_ALPHA_TEST));
}

// A quad over the whole viewport, lit by one directional light at N·L = 0.8
// and textured with 4 x 4 texels (modulated), against the picture computed
// texel by texel: texel × material diffuse × 0.8.
TEST_F(TextureTest, ALitTexturedQuadMatchesThePictureComputedByHand) {
  constexpr int kTexels = 4;
  std::vector<uint8_t> texels;
  for (int t = 0; t < kTexels; ++t)
    for (int s = 0; s < kTexels; ++s)
      texels.insert(texels.end(), {uint8_t(40 + 60 * s), uint8_t(250 - 50 * t), uint8_t((s + t) % 2 ? 255 : 90), 255});
  const float diffuse[4] = {0.9f, 0.7f, 0.5f, 1.0f};
  constexpr float kCosine = 0.8f;

  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // Replaces the fixture's one unit per pixel, so that corners from -1 to 1 fill the viewport.
  V3dOrtho(-1, 1, -1, 1, -1, 1);
  const float none[4] = {0, 0, 0, 1};
  const float white[4] = {1, 1, 1, 1};
  // A last component of 0 makes the light directional. The vector has length 1, and its product
  // with the normal (0, 0, 1) is the cosine of 0.8.
  const float direction[4] = {0, 0.6f, kCosine, 0};
  const GLenum light = V3dLightID(0);
  // GL's own ambient light is not zero and would brighten every pixel, so it is removed to leave
  // the diffuse term alone.
  glLightModelfv(GL_LIGHT_MODEL_AMBIENT, none);
  glLightfv(light, GL_AMBIENT, none);
  glLightfv(light, GL_DIFFUSE, white);
  glLightfv(light, GL_SPECULAR, none);
  glLightfv(light, GL_POSITION, direction);
  glEnable(light);
  glEnable(GL_LIGHTING);
  V3dMaterial(0, none, diffuse, none, none, 0);

  V3DTexture texture;
  // Decal is chosen for its clamping and nearest filter, which give each texel a sharp block of 8
  // x 8 pixels. The bind that follows only changes the mode to modulate, without which the
  // lighting would not reach the texture.
  V3dTexture2D(kTexels, kTexels, texels, texture, false, kV3dEnvDecal, kV3dTextureRGBA);
  V3dBindTexture(texture, 0, kV3dBindModulate, 0);
  V3dStartRenderQuad();
  V3dNormal(0, 0, 1);
  constexpr float kCorners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (const auto& corner : kCorners) {
    V3dTexCoord(corner[0], corner[1]);
    V3dVertex(corner[0] * 2 - 1, corner[1] * 2 - 1);
  }
  V3dEndRender();
  V3dResetTextureUnits();
  glDisable(GL_LIGHTING);

  // The device's bitmap after GL drew on it, top row first.
  const os::Surface& picture = Picture();
  // Only the largest deviation is kept, so a wrong picture reports one failure and not one for
  // each channel of 1024 pixels.
  int worst = 0;
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      // Here y counts from the bottom, as t does: pixel row 16 lies in texel row 16 x 4 / 32 = 2.
      // GetPixel counts from the top, hence the turned row below.
      const uint8_t* texel = &texels[size_t((y * kTexels / kSide) * kTexels + x * kTexels / kSide) * 4];
      const os::Color32 pixel = picture.GetPixel(x, kSide - 1 - y);
      const int channels[3] = {pixel.r, pixel.g, pixel.b};
      for (int c = 0; c < 3; ++c) {
        const int wanted = int(std::lround(texel[c] * diffuse[c] * kCosine));
        worst = std::max(worst, std::abs(channels[c] - wanted));
      }
    }
  // Two levels of 255 are allowed for rounding in the lighting and in the frame buffer.
  EXPECT_LE(worst, 2);
  // The centre pixel lies on texel (2, 2): (160, 150, 90).
  const os::Color32 centre = At(kSide / 2, kSide / 2);
  EXPECT_NEAR(centre.r, 115, 2);  // 160 × 0.9 × 0.8
  EXPECT_NEAR(centre.g, 84, 2);   // 150 × 0.7 × 0.8
  EXPECT_NEAR(centre.b, 36, 2);   // 90 × 0.5 × 0.8
}

}  // namespace
