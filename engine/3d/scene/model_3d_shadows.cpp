/*
 * Draws the scene from other viewpoints than the viewer's and keeps the results as shadow data,
 * mirror and refraction textures and cube maps. For shadows, GetShadowTexture renders depth from
 * the light and leaves either a depth texture or a depth mesh in the world, which DrawShadows then
 * uses on the viewer's image. For reflections, UpdateEnvironmentMaps walks the node tree and sends
 * each visible node's material to a mirror view, a plain view or six cube faces. The scene itself
 * is drawn through ScenePass, with world.renderMode telling the drawing code which pass is
 * running. The functions share the current OpenGL context and the current viewport, so an image
 * has to be copied or read back before the next view is drawn over it.
 */
#include "engine/3d/scene/model_3d_shadows.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/3d/scene/depth_mesh_shadow.h"
#include "engine/3d/scene/light_3d.h"
#include "engine/3d/scene/material.h"
#include "engine/3d/scene/mirror_view.h"
#include "engine/3d/scene/shape_3d.h"
#include "engine/3d/scene/texture.h"
#include "engine/geometry/matrix.h"
#include "engine/geometry/vector_geometry.h"
#include "engine/platform/draw/draw_device_interface.h"
#include "engine/platform/draw/draw_gc.h"
#include "engine/platform/draw/gl_context_record.h"
#include "engine/platform/draw/image_size_adjustment.h"
#include "engine/platform/draw/v3d_context.h"
#include "engine/platform/draw/v3d_extensions.h"
#include "engine/platform/draw/v3d_primitives.h"

namespace world_shadows {

// The hook is a function-local static, so it exists from the first use on. While it is empty,
// ScenePass draws the world's real contents.
ScenePassHook& PassHook() {
  static ScenePassHook hook;
  return hook;
}

void ScenePass(Model3D& world, unsigned char drawFlag, unsigned long drawArgument) {
  if (PassHook())
    PassHook()(world, drawFlag, drawArgument);
  else
    world.DrawContents(drawFlag, drawArgument);
}

// Without a current device the result is 0, so every capability test fails. UsesTextureShadows
// then answers false and the shadow code takes the depth-mesh path.
uint32_t DeviceCapabilities() {
  const DrawDeviceInterface* device = V3dCurrentDevice();
  return device ? device->capabilityBits : 0;
}

uint32_t DeviceSettings() {
  const DrawDeviceInterface* device = V3dCurrentDevice();
  return device ? device->settingBits : 0;
}

// GetShadowTexture decides by this which kind of shadow data it makes. The textureShadows argument
// of DrawShadows has to agree with it, since the texture path reads shadowTexture and the other
// one reads depthMesh.
bool UsesTextureShadows() {
  return (DeviceCapabilities() & kGLCapTextureEnvCombine) && !(DeviceSettings() & kGLSettingNoTextureShadows);
}

XYZ Subtract(const XYZ& a, const XYZ& b) { return XYZ{a.x - b.x, a.y - b.y, a.z - b.z}; }

// The matrices gluLookAt and gluPerspective make, row by row.
void LookAtMatrix(const XYZ& eye, const XYZ& target, XYZ up, Matrix4& m) {
  // Eye and target must differ, or f has no direction. GetShadowTexture rejects a light at the
  // centre before it calls this.
  XYZ f = Subtract(target, eye);
  Normalization(f);
  XYZ s{};
  CrossProduct(f, up, s);
  // A light straight above or below the centre takes z as its up vector.
  if (Distance(s) < 1e-6) {
    // With the sight line parallel to up, the cross product is near zero and would give no usable
    // side vector. For a light at (0, 10, 0) over the origin, f is (0, -1, 0), and z as up gives a
    // side vector of full length.
    up = XYZ{0, 0, 1};
    CrossProduct(f, up, s);
  }
  Normalization(s);
  XYZ u{};
  CrossProduct(s, f, u);
  // The third row is -f because OpenGL looks down the negative z axis.
  const float rows[3][3] = {{s.x, s.y, s.z}, {u.x, u.y, u.z}, {-f.x, -f.y, -f.z}};
  InitialMatrix(m);
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) m[r][c] = rows[r][c];
    // The fourth column is minus the eye's projection on each row, so the eye itself maps to the
    // origin. Translation sits in m[r][3], as Matrix4 is used row by row here.
    m[r][3] = -(rows[r][0] * eye.x + rows[r][1] * eye.y + rows[r][2] * eye.z);
  }
}

// The field of view is the full vertical angle in degrees, and nearZ and farZ must differ. At 90
// degrees and aspect 1, f is 1. With nearZ 1 and farZ 10, the third row holds -11/9 and -20/9, so
// a point at z = -1 lands on depth -1 and one at z = -10 on depth 1.
void PerspectiveMatrix(double fieldOfView, double aspect, double nearZ, double farZ, Matrix4& m) {
  const double f = 1 / std::tan(fieldOfView * 3.14159265358979 / 360);
  InitialMatrix(m);
  m[0][0] = float(f / aspect);
  m[1][1] = float(f);
  m[2][2] = float((farZ + nearZ) / (nearZ - farZ));
  m[2][3] = float(2 * farZ * nearZ / (nearZ - farZ));
  m[3][2] = -1;
  m[3][3] = 0;
}

// The depth mask comes on here as well, because glClear leaves the depth buffer untouched while
// the mask is off. Callers therefore run this before they clear, and GetShadowTexture switches the
// mask off again after its pass.
void EnableDepthTest() {
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
}

void SetColorMask(bool on) {
  const GLboolean v = on ? GL_TRUE : GL_FALSE;
  glColorMask(v, v, v, v);
}

// The depth image as bytes into the world's shadow texture, made (again)
// when it has no name or another size.
void UploadDepthTexture(V3DTexture& texture, int n) {
  std::vector<uint8_t> depth(size_t(n) * size_t(n));
  // The byte vector has no padding between rows, so rows are packed with alignment 1. The default
  // of 4 is put back at the end.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, n, n, GL_DEPTH_COMPONENT, GL_UNSIGNED_BYTE, depth.data());
  GLint width = 0;
  if (texture.name) {
    glBindTexture(GL_TEXTURE_2D, texture.name);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
  }
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Comparing the width is enough, since the texture is made square below. A texture that already
  // fits keeps its storage and just gets new texels.
  if (texture.name && width == n) {
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, n, n, GL_LUMINANCE, GL_UNSIGNED_BYTE, depth.data());
  } else {
    V3dClearTexture(texture);
    V3dCreateTextureHandle(texture);
    glBindTexture(GL_TEXTURE_2D, texture.name);
    // An intensity texture returns its value in alpha as well as in red, green and blue, so the
    // depth can be used as either. The sampling is nearest, because a blend of two neighbouring
    // depths would belong to neither surface.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_INTENSITY8, n, n, 0, GL_LUMINANCE, GL_UNSIGNED_BYTE, depth.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  }
  glBindTexture(GL_TEXTURE_2D, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
}

// The depth image read back as integers, its edges marked and the light's
// view turned into the matrix from depth-image cells to world points.
bool BuildDepthMesh(Model3D& world, int n) {
  // The grid is kept from frame to frame and replaced when the map size changes, since the read
  // below fills n x n cells.
  if (!world.depthMesh || world.depthMesh->Size() != n) world.depthMesh = DepthMeshGrid::Create(n);
  if (!world.depthMesh) return false;
  // Scale 1 and bias 0 keep pixel transfer state left by other code from altering the depths that
  // are read. GL_INT spreads depth 0 to 1 over the non-negative integers, which is much finer than
  // the bytes of UploadDepthTexture.
  glPixelTransferi(GL_DEPTH_SCALE, 1);
  glPixelTransferi(GL_DEPTH_BIAS, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(0, 0, n, n, GL_DEPTH_COMPONENT, GL_INT, world.depthMesh->DepthBlock().data());
  // lightViewMatrix must already hold the light's view, which GetShadowTexture puts there, and it
  // is overwritten here. If marking the edges fails, the matrix is left alone and the result is
  // false.
  return MarkDepthEdges(*world.depthMesh) && GetDepthMeshMatrix(*world.lightViewMatrix, n);
}

// A cutoff of 180 is OpenGL's value for a light that shines in all directions. Resetting it keeps
// a spotlight of one view from shaping whatever light takes the same number next.
void ResetUsedLights(const Model3D& world) {
  for (int i = 0; i < world.lightCount; ++i) {
    glLightf(GLenum(V3dLightID(i)), GL_SPOT_CUTOFF, 180);
    glDisable(GLenum(V3dLightID(i)));
  }
}

// The alpha is what the material does not reflect: a reflection of 0.8 lays the background colour
// over the image at alpha 0.2, so weaker mirrors fade toward the background.
std::array<float, 4> BackgroundTint(const Model3D& world, const Material& material) {
  return {world.bkgColor.red / 255.0f, world.bkgColor.green / 255.0f, world.bkgColor.blue / 255.0f,
          1 - material.reflection};
}

// While a texture view draws, a world that sets its scenery per view sees
// the view's eye, centre and up.
class SceneryForView {
 public:
  SceneryForView(Model3D& world, const XYZ& eye, const XYZ& centre, const XYZ& up) : world_(world) {
    if (!world.sceneryPerView) return;
    // saved_ stays empty when the world does not set scenery per view, and the destructor then
    // changes nothing. Restoring matters because later views read world.eye and world.centre again
    // as their own target or position.
    saved_ = {world.eye, world.centre, world.up};
    world.eye = eye;
    world.centre = centre;
    world.up = up;
    world.SetScenery();
  }
  ~SceneryForView() {
    if (!saved_) return;
    world_.eye = (*saved_)[0];
    world_.centre = (*saved_)[1];
    world_.up = (*saved_)[2];
  }
  SceneryForView(const SceneryForView&) = delete;
  SceneryForView& operator=(const SceneryForView&) = delete;

 private:
  Model3D& world_;
  std::optional<std::array<XYZ, 3>> saved_;
};

// A new 2D texture holding the lower-left width x height pixels of the view.
void CopyViewIntoTexture(V3DTexture& texture, int width, int height) {
  V3dClearTexture(texture);
  V3dCreateTextureHandle(texture);
  glBindTexture(GL_TEXTURE_2D, texture.name);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 0, 0, width, height, 0);
  glBindTexture(GL_TEXTURE_2D, 0);
}

// `target` turned by `angle` radians about the axis through `pivot`.
XYZ Turned(const XYZ& target, float angle, const XYZ& axis, const XYZ& pivot) {
  Matrix4 r;
  rotation_arbitrary(angle, axis, pivot, r);
  XYZ p = target;
  Transform(r, p);
  return p;
}

// The order here is shared: face i goes with bit 1 << i in the dynamic-side masks, with entry i of
// the list in GetFaceTexture and with half extent i / 2 in UpdateMaterialCube.
constexpr GLenum kCubeFaceTargets[kCubeFaceCount] = {GL_TEXTURE_CUBE_MAP_POSITIVE_X, GL_TEXTURE_CUBE_MAP_NEGATIVE_X,
                                                     GL_TEXTURE_CUBE_MAP_POSITIVE_Y, GL_TEXTURE_CUBE_MAP_NEGATIVE_Y,
                                                     GL_TEXTURE_CUBE_MAP_POSITIVE_Z, GL_TEXTURE_CUBE_MAP_NEGATIVE_Z};

// Face i's pixels from the world's fixed faces when they are side x side.
std::span<const uint8_t> FixedFacePixels(Model3D& world, int face, int side) {
  auto* texture = dynamic_cast<Texture*>(GetFaceTexture(world, face));
  if (!texture) return {};
  texture->SetTextureImage();
  const std::span<const uint8_t> pixels = texture->GetImagePixels();
  if (texture->PixelWidth() != side || texture->PixelHeight() != side) return {};
  if (pixels.size() < size_t(side) * size_t(side) * 4) return {};
  return pixels;
}

// A cube side the script asked for, as a power of two OpenGL takes.
int CubeSide(int asked) {
  const int side = asked < 1 ? 128 : std::min({asked, kLargestCubeFace, V3dMaxTextureSize()});
  return RoundDownToPowerOfTwo(side);
}

// The world's own cube from its dynamic and fixed faces; built only when
// all six faces have pixels of the size.
void UpdateWorldCube(Model3D& world) {
  const int side = CubeSide(world.envMapSize);
  // The spans in faces point into these vectors, so both arrays have to live until the upload loop
  // has run.
  std::array<std::vector<uint8_t>, kCubeFaceCount> rendered;
  std::array<std::span<const uint8_t>, kCubeFaceCount> faces;
  bool complete = true;
  for (int i = 0; i < kCubeFaceCount; ++i) {
    const unsigned long bit = 1ul << i;
    if (world.dynamicSides & bit) {
      TextureView view;
      view.faceBit = bit;
      view.width = view.height = side;
      // The cube is seen from the world's centre, and its positive z face looks toward the
      // viewer's eye. The other faces are turned from that direction in RenderViewToTexture.
      view.position = world.centre;
      view.target = world.eye;
      view.fieldOfView = -90;
      view.texture = &world.envTexture;
      view.square = true;
      // With readBack set the pixels come back as a vector and view.texture is not written. The
      // upload can then wait until it is known that all six faces exist.
      view.readBack = true;
      rendered[size_t(i)] = RenderViewToTexture(world, view);
      faces[size_t(i)] = rendered[size_t(i)];
    } else {
      faces[size_t(i)] = FixedFacePixels(world, i, side);
    }
    if (faces[size_t(i)].empty()) complete = false;
  }
  // The old cube is released after the six faces are rendered, and also when the new set is
  // incomplete. In that case the world is left without an environment cube rather than with an
  // outdated one.
  V3dClearTexture(world.envTexture);
  if (!complete) return;
  V3dEnableEnvMap();
  V3dActiveTexture(1);
  for (int i = 0; i < kCubeFaceCount; ++i)
    V3dEnvCubeFace(i, side, faces[size_t(i)], &world.envTexture, true, true, 1.0f);
  V3dActiveTexture(0);
  V3dDisableEnvMap();
}

// The node's box in its own space and its placement.
struct NodePlace {
  XYZWHD box{};
  Matrix4 matrix;
  XYZ centre{};
};

NodePlace PlaceOf(Object3D& node) {
  NodePlace place;
  node.BoundBoxBeforeTransform(place.box, 0);
  // A node without a matrix of its own is placed by the identity.
  if (!node.GetGeometryMatrix(place.matrix)) InitialMatrix(place.matrix);
  place.centre = XYZ{place.box.x + place.box.w / 2, place.box.y + place.box.h / 2, place.box.z + place.box.d / 2};
  Transform(place.matrix, place.centre);
  return place;
}

// The normal of the plane a node mirrors in, when it has one: the
// material's own, else the plane of a shape's surface.
std::optional<XYZ> ReflectionPlane(Material& material, Object3D& node) {
  if (material.MirrorFlags() & kMirrorFlagOwnNormal) return material.plane_normal;
  auto* shape = (node.ObjTag3D() & kTag3DSurfaceShape) ? dynamic_cast<Shape3D*>(&node) : nullptr;
  if (shape && shape->surface) {
    const XYZ normal = shape->surface->PlaneNormal();
    if (normal != XYZ{0, 0, 0}) return normal;
  }
  return std::nullopt;
}

// Unlike CubeSide this does not round to a power of two. Requests below 1 give 128, and larger
// ones are capped by both limits.
int MapSide(int asked) {
  return asked < 1 ? 128 : std::min(asked, std::min(kLargestMirrorTexture, V3dMaxTextureSize()));
}

// Hides the node while a view of its surroundings is rendered.
class HiddenWhileRendering {
 public:
  // hide_ is set only when this object really adds the flag. A node that was hidden before
  // therefore stays hidden after the destructor.
  HiddenWhileRendering(Object3D& node, bool hide) : node_(node), hide_(hide && !(node.draw_style & kDrawStyleHidden)) {
    if (hide_) node_.draw_style |= kDrawStyleHidden;
  }
  ~HiddenWhileRendering() {
    if (hide_) node_.draw_style &= ~kDrawStyleHidden;
  }
  HiddenWhileRendering(const HiddenWhileRendering&) = delete;
  HiddenWhileRendering& operator=(const HiddenWhileRendering&) = delete;

 private:
  Object3D& node_;
  bool hide_;
};

// The material's reflection (what lies before the node, seen from it) or
// refraction (what lies behind it, seen from the eye): a mirror view when
// the node lies in a plane, else a view toward or from the eye.
void UpdateMaterialView(Model3D& world, Object3D& node, Material& material, const NodePlace& place, bool reflect) {
  // The larger of height and depth is taken, so that a floor lying flat still has an area: a box 6
  // wide, 0 high and 4 deep counts as 6 x 4. Without an area there is nothing to show, and the
  // aspect below could divide by zero.
  const float width = place.box.w, height = std::max(place.box.h, place.box.d);
  if (width <= 0 || height <= 0) return;
  HiddenWhileRendering hidden(node, !(material.MirrorFlags() & kMirrorFlagKeepVisible));
  if (std::optional<XYZ> normal = ReflectionPlane(material, node)) {
    RenderMirrorTexture(world, material, place.matrix, WH{width, height}, *normal, reflect);
    return;
  }
  TextureView view;
  view.material = &material;
  view.width = MapSide(material.tex_width);
  view.height = MapSide(material.tex_height);
  view.aspect = width / height;
  if (reflect) {
    view.position = place.centre;
    view.target = world.eye;
    // This is the mean half extent of the box, so that the view starts about where the node ends.
    // A box of 2 x 4 x 6 gives 12 / 6 = 2.
    view.nearDistance = (place.box.w + place.box.h + place.box.d) / 6;
    view.fieldOfView = 120;
    view.texture = &material.reflectionTexture;
    view.tint = true;
  } else {
    view.position = world.eye;
    view.target = place.centre;
    // The near plane goes through the node's centre, which cuts away what lies between the eye and
    // the node. The lower limit keeps the distance positive for an eye at the centre, as the
    // division below and gluPerspective need.
    view.nearDistance = std::max(Distance(world.eye, place.centre), 0.001f);
    // atan gives half the angle that the width fills, in radians, and the factor turns it into the
    // full angle in degrees. A width of 2 seen from a distance of 1 gives atan(1), which is 45
    // degrees, and so a field of 90.
    view.fieldOfView = std::atan(width / 2 / view.nearDistance) * 114.59156;
    view.texture = &material.refractionTexture;
  }
  RenderViewToTexture(world, view);
}

// The material's own cube around the node; faces it does not render come
// from the world's fixed faces, and a face still without pixels borrows
// those of a neighbour.
void UpdateMaterialCube(Model3D& world, Object3D& node, Material& material, const NodePlace& place) {
  int side = CubeSide(material.tex_width);
  // The smaller request wins, but it is compared with the side already rounded. With limits large
  // enough, 512 x 200 gives 128, while 300 x 280 stays at 256 because 280 is not below 256.
  if (material.tex_height > 0 && material.tex_height < side) side = CubeSide(material.tex_height);
  const bool keepVisible = material.MirrorFlags() & kMirrorFlagKeepVisible;
  const float halfExtents[3] = {place.box.w / 2, place.box.h / 2, place.box.d / 2};
  std::array<std::vector<uint8_t>, kCubeFaceCount> rendered;
  std::array<std::span<const uint8_t>, kCubeFaceCount> faces;
  for (int i = 0; i < kCubeFaceCount; ++i) {
    const unsigned long bit = 1ul << i;
    if (material.dyn_sides & bit) {
      // The node is hidden for one face at a time, and it is back in its former state when the
      // next face begins.
      HiddenWhileRendering hidden(node, !keepVisible);
      TextureView view;
      view.faceBit = bit;
      view.width = view.height = side;
      view.position = place.centre;
      view.target = world.eye;
      // Faces 0 and 1 look along x, 2 and 3 along y, 4 and 5 along z, so i / 2 picks the matching
      // half extent and the view starts at the box's side. A node that stays visible gets a near
      // plane close to the centre, or its own surface would be cut away.
      view.nearDistance = keepVisible ? 0.01f : std::max(halfExtents[i / 2], 0.01f);
      view.fieldOfView = -90;
      view.texture = &material.cubeMapTexture;
      view.square = true;
      view.readBack = true;
      rendered[size_t(i)] = RenderViewToTexture(world, view);
      faces[size_t(i)] = rendered[size_t(i)];
    } else {
      faces[size_t(i)] = FixedFacePixels(world, i, side);
    }
  }
  V3dClearTexture(material.cubeMapTexture);
  const auto first = std::find_if(faces.begin(), faces.end(), [](auto f) { return !f.empty(); });
  if (first == faces.end()) return;
  // Starting from the first face with pixels also fills the empty faces before it. If just faces 2
  // and 4 have pixels, faces 0 to 3 show face 2 and faces 4 and 5 show face 4.
  std::span<const uint8_t> last = *first;
  V3dEnableEnvMap();
  V3dActiveTexture(1);
  for (int i = 0; i < kCubeFaceCount; ++i) {
    if (!faces[size_t(i)].empty()) last = faces[size_t(i)];
    V3dEnvCubeFace(i, side, last, &material.cubeMapTexture, material.MirrorFlags() & kMirrorFlagMirrorCube, true,
                   material.reflection);
  }
  V3dActiveTexture(0);
  V3dDisableEnvMap();
}

}  // namespace world_shadows

using namespace world_shadows;

// An empty hook brings back the normal drawing through DrawContents.
void SetScenePassHookForTesting(ScenePassHook hook) { PassHook() = std::move(hook); }

int ShadowMapSize(Model3D& world) {
  if (world.shadowMapSize <= 0) return 128;
  // The map is a little larger than the shorter side of the world on screen, and shadowMapSize is
  // its upper limit. A world of 400 x 300 gives 330; at one pixel per unit and a limit of 512 that
  // rounds down to 256. The cap of 1e7 keeps huge sizes within what the conversions can hold.
  const double side = std::max(0.0, 1.1 * std::min(world.width, world.height));
  const double pixels = std::min<double>(CurrentDrawGC().PixelX(float(std::min(side, 1e7))), world.shadowMapSize);
  return RoundDownToPowerOfTwo(int(std::max(0.0, pixels)));
}

std::array<float, 4> ShadowShade(Light3D* light) {
  // The alpha stays 0.3 whatever the light, so an ambient colour changes the tint of the shadow
  // but not its strength. A null light gives a black shade.
  std::array<float, 4> shade{0, 0, 0, 0.3f};
  if (light && light->ambient) {
    const std::array<float, 4> listed = light->AmbientColour();
    std::copy_n(listed.begin(), 3, shade.begin());
  }
  return shade;
}

// With identity matrices and this orthographic projection, the unit square fills the viewport.
// Both matrix stacks are restored and the mode is left at modelview. Lighting is on afterwards,
// whatever it was before.
void DrawFullViewQuad(const std::array<float, 4>& colour) {
  glDisable(GL_LIGHTING);
  glColor4fv(colour.data());
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glOrtho(0, 1, 0, 1, -1, 1);
  V3dBlendedUnitSquare();
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
  glEnable(GL_LIGHTING);
}

unsigned char Model3D::GetShadowTexture() {
  Light3D* light = AsLight(shadowLight);
  if (!light || !V3dCurrentDevice() || (DeviceSettings() & kGLSettingShadowsOff)) return 0;
  // The floor of 32 holds for tiny worlds too. As 32 is itself a power of two, the side remains
  // one.
  const int n = std::max(ShadowMapSize(*this), 32);
  glViewport(0, 0, n, n);
  glScissor(0, 0, n, n);
  glEnable(GL_SCISSOR_TEST);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();

  XYZ from{};
  light->GetLightPosition(from, this);
  // Unset clip distances follow from the light's distance to the origin: a light 10 away gets a
  // far plane at 20 and a near plane at 2. The test that follows is written as a negated whole, so
  // that a distance that is not a number fails it as well.
  const float farZ = shadowFar > 0 ? shadowFar : 2 * float(Distance(from));
  const float nearZ = shadowNear > 0 ? shadowNear : 0.1f * farZ;
  // A light at the centre, or clip distances the wrong way round, see no depth.
  if (!(nearZ > 0 && farZ > nearZ && std::isfinite(farZ)) || SamePoint(from, centre)) return 0;

  if (!lightViewMatrix) lightViewMatrix = NewOwnedMatrix(Matrix4{});
  if (!lightProjMatrix) lightProjMatrix = NewOwnedMatrix(Matrix4{});
  LookAtMatrix(from, centre, XYZ{0, 1, 0}, *lightViewMatrix);
  PerspectiveMatrix(90, 1, nearZ, farZ, *lightProjMatrix);
  glMatrixMode(GL_PROJECTION);
  V3dLoadMatrix(*lightProjMatrix);
  V3dGetProjectionMatrix(*lightProjMatrix);
  glMatrixMode(GL_MODELVIEW);
  V3dLoadMatrix(*lightViewMatrix);
  renderMode = 1;

  if (!UsesTextureShadows()) {
    EnableDepthTest();
    // The comparison that passes everything keeps stencil settings from earlier drawing from
    // rejecting fragments of the depth pass.
    glStencilFunc(GL_ALWAYS, 0, 0);
    glClear(GL_DEPTH_BUFFER_BIT);
    SetColorMask(false);
    glDisable(GL_LIGHTING);
    ScenePass(*this, 0, 0);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    SetColorMask(true);
    glEnable(GL_LIGHTING);
    // The mesh is built while the depth buffer still holds the light's view. If that fails,
    // renderMode goes back to 0 and the caller learns from the result 0 that there are no shadows
    // to draw.
    if (!BuildDepthMesh(*this, n)) {
      renderMode = 0;
      return 0;
    }
    return 1;
  }

  SetColorMask(false);
  glDisable(GL_LIGHTING);
  glEnable(GL_POLYGON_OFFSET_FILL);
  GLint bits = 0;
  glGetIntegerv(GL_DEPTH_BITS, &bits);
  // The depth is later stored in 8 bits, so the offset is scaled to about four steps of that size:
  // with a 24-bit buffer, 4 x 2^16 = 262144 units. Without it, lit surfaces would shadow
  // themselves in stripes through rounding.
  glPolygonOffset(1, float(4 * std::ldexp(1.0, std::clamp(bits, 8, 32) - 8)));
  EnableDepthTest();
  glClear(GL_DEPTH_BUFFER_BIT);
  glDepthFunc(GL_LEQUAL);
  ScenePass(*this, 0, 0);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_POLYGON_OFFSET_FILL);
  SetColorMask(true);
  glEnable(GL_LIGHTING);
  UploadDepthTexture(shadowTexture, n);
  return 1;
}

void DrawShadows(Model3D& world, bool textureShadows, unsigned long drawArgument) {
  // The scene is drawn in full first. Both ways of adding shadows work over this image, and the
  // stencil way also tests against its depths.
  ScenePass(world, 1, drawArgument);
  Light3D* light = AsLight(world.shadowLight);
  if (textureShadows) {
    if (light) light->SetLight();
    world.renderMode = 7;
    if (world.lightProjMatrix && world.lightViewMatrix)
      V3dStartTwoTextureBlend(world.shadowTexture2, world.shadowTexture, *world.lightProjMatrix,
                              *world.lightViewMatrix);
    ScenePass(world, 1, drawArgument);
    V3dResetTextureUnits();
    world.renderMode = 8;
    ScenePass(world, 1, drawArgument);
    world.renderMode = 0;
    return;
  }
  world.renderMode = 7;
  glStencilFunc(GL_ALWAYS, 1, 1);
  // Each volume face that passes the depth test flips the stencil bit, so it ends up odd where a
  // point lies inside a volume. A point behind a front face but before the back face is flipped
  // once and is shaded; one behind both is flipped twice and stays lit.
  glStencilOp(GL_KEEP, GL_KEEP, GL_INVERT);
  glClearStencil(0);
  glEnable(GL_STENCIL_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_LIGHTING);
  SetColorMask(false);
  // The volumes lie a little behind the surfaces that cast them.
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  GLdouble projection[16];
  glGetDoublev(GL_PROJECTION_MATRIX, projection);
  glLoadIdentity();
  // The translation stands to the left of the projection, so it adds 0.0005 to the depth after the
  // perspective division, at any distance from the eye.
  glTranslated(0, 0, 0.0005);
  glMultMatrixd(projection);
  glMatrixMode(GL_MODELVIEW);
  // Front and back faces both have to be drawn, since the parity in the stencil depends on
  // counting the two.
  glDisable(GL_CULL_FACE);
  if (world.depthMesh && world.lightViewMatrix) DrawDepthMeshShadow(*world.lightViewMatrix, *world.depthMesh);
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  SetColorMask(true);
  glFinish();
  // From here on the stencil is read and no longer changed, and the shade reaches just the pixels
  // whose bit is 1.
  glStencilFunc(GL_EQUAL, 1, 1);
  glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
  DrawFullViewQuad(ShadowShade(light));
  glDisable(GL_STENCIL_TEST);
  glEnable(GL_DEPTH_TEST);
  world.renderMode = 0;
}

NamedObject* GetFaceTexture(Model3D& world, int face) {
  NamedObject* const faces[kCubeFaceCount] = {world.xPosFace, world.xNegFace, world.yPosFace,
                                              world.yNegFace, world.zPosFace, world.zNegFace};
  if (face < 0 || face >= kCubeFaceCount) return nullptr;
  if (faces[face]) return faces[face];
  // Opposite faces are neighbours in the list, an even index and the odd one after it: face 2
  // borrows from 3, and 3 from 2. Failing that, the first face that is set serves, and null means
  // that none is.
  if (NamedObject* opposite = faces[face % 2 ? face - 1 : face + 1]) return opposite;
  for (NamedObject* any : faces)
    if (any) return any;
  return nullptr;
}

Material* FindObjectMaterial(Object3D* node) { return node ? AsMaterial(node->GetMaterial()) : nullptr; }

// Clears the flag that sends RenderMirrorTexture to its ground-mirror branch.
// UpdateEnvironmentMaps calls this before it renders a material's views.
void Model3D::SetObjectMaterial(Material* material, Object3D* /*node*/) {
  if (material) material->groundMirror = 0;
}

// Pixels are returned for a square view with readBack set; otherwise the result is empty and the
// image goes to view.texture, if there is one. A size below 1 also gives an empty result, which
// the cube builders treat as a missing face.
std::vector<uint8_t> RenderViewToTexture(Model3D& world, const TextureView& view) {
  int width = view.width, height = view.height;
  if (view.square) width = height = std::min(width, height);
  if (width < 1 || height < 1) return {};
  glViewport(0, 0, width, height);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // The cube builders pass -90 degrees. That negates both the x and the y scale, which turns the
  // image by 180 degrees to the layout of a cube face and leaves the winding of polygons as it is.
  gluPerspective(view.fieldOfView, view.aspect, view.nearDistance, 1000);
  glScissor(0, 0, width, height);
  glEnable(GL_SCISSOR_TEST);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();

  XYZ up = world.up;
  XYZ target = view.target;
  GLenum cubeFace = GL_TEXTURE_CUBE_MAP_POSITIVE_Z;
  constexpr float kQuarter = 1.5707963f;
  // The direction from position to target counts as positive z, so bit 16 needs no turn and takes
  // the default, as does a flat view. The other faces turn the target about the position.
  switch (view.faceBit) {
    case 1:
      target = Turned(target, kQuarter, up, view.position);
      cubeFace = kCubeFaceTargets[0];
      break;
    case 2:
      target = Turned(target, -kQuarter, up, view.position);
      cubeFace = kCubeFaceTargets[1];
      break;
    case 4:
    case 8: {
      XYZ sight = Subtract(view.target, view.position);
      Normalization(sight);
      XYZ across{};
      CrossProduct(world.up, sight, across);
      const float angle = view.faceBit == 4 ? -kQuarter : kQuarter;
      target = Turned(target, angle, across, view.position);
      Matrix4 r;
      rotation_arbitrary(angle, across, r);
      // Up has to turn along with the target. Looking straight up or down with the old up vector
      // would make the two parallel, and gluLookAt could not build a view from them.
      TransformVector(r, up);
      cubeFace = kCubeFaceTargets[view.faceBit == 4 ? 2 : 3];
      break;
    }
    case 32:
      target = Turned(target, 3.1415926f, up, view.position);
      cubeFace = kCubeFaceTargets[5];
      break;
    default:
      break;
  }
  gluLookAt(view.position.x, view.position.y, view.position.z, target.x, target.y, target.z, up.x, up.y, up.z);

  GLbitfield mask = GL_DEPTH_BUFFER_BIT;
  if (world.bkgColor.alpha != 0) {
    glClearColor(world.bkgColor.red / 255.0f, world.bkgColor.green / 255.0f, world.bkgColor.blue / 255.0f, 1);
    mask |= GL_COLOR_BUFFER_BIT;
  }
  // This comes before glClear, because it switches on the depth mask that the clear depends on.
  if (!(world.style & kView3DIgnoreDepthTest)) EnableDepthTest();
  glClear(mask);

  world.renderMode = 3;
  {
    // The scenery follows the turned target and up vector of this face. The block ends before
    // anything else reads the world's eye, so the viewer's own values are back by then.
    SceneryForView scenery(world, view.position, target, up);
    world.SetLights();
    ScenePass(world, 0, 0);
    world.renderMode = 11;
    ScenePass(world, 0, 0);
  }
  world.renderMode = 0;

  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CLIP_PLANE0);
  ResetUsedLights(world);
  glDisable(GL_SCISSOR_TEST);
  if (view.material && view.tint) DrawFullViewQuad(BackgroundTint(world, *view.material));
  glFinish();

  if (!view.square) {
    if (view.texture) CopyViewIntoTexture(*view.texture, width, height);
    return {};
  }
  if (view.readBack) {
    std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    return pixels;
  }
  // This branch writes into a cube that already exists: glCopyTexSubImage2D needs storage of the
  // right size and does not create any.
  if (view.texture && view.texture->name) {
    V3dActiveTexture(1);
    V3dEnableEnvMap();
    glBindTexture(GL_TEXTURE_CUBE_MAP, view.texture->name);
    glCopyTexSubImage2D(cubeFace, 0, 0, 0, 0, 0, width, height);
    V3dDisableEnvMap();
    V3dActiveTexture(0);
  }
  return {};
}

bool RenderMirrorTexture(Model3D& world, Material& material, const Matrix4& matrix, WH size, XYZ normal, bool reflect) {
  const int tw = MapSide(material.tex_width), th = MapSide(material.tex_height);
  V3DTexture& target = reflect ? material.reflectionTexture : material.refractionTexture;
  // The old image goes first, so a view that cannot be built leaves the material with no texture
  // in place of an outdated one.
  V3dClearTexture(target);
  glViewport(0, 0, tw, th);
  glScissor(0, 0, tw, th);
  glEnable(GL_SCISSOR_TEST);

  std::optional<MirrorView> view;
  if (material.groundMirror) {
    // Unset clip distances are the viewer's effective ones: a frustum with
    // a zero distance is no frustum at all.
    view = GroundMirrorView(world.eye, world.centre, world.up, world.viewRight, world.viewTop, world.EffectiveNear(),
                            world.EffectiveFar());
    // The tangent of 45 degrees is 1, so the half extent is practically the distance from eye to
    // centre: 10 away gives a plane reaching 10 to either side.
    const float extent = float(std::tan(0.78539815) * Distance(world.centre, world.eye));
    material.planeHalfExtent = XY{extent, extent};
  } else {
    MirrorSurface surface;
    std::copy(&matrix[0][0], &matrix[0][0] + 16, &surface.matrix[0][0]);
    surface.size = size;
    surface.normal = normal;
    surface.eye = world.eye;
    view = PlanarMirrorView(surface, reflect, material.MirrorFlags(), material.transparency);
    if (view) {
      (reflect ? material.reflectionPlane : material.refractionPlane) = view->record;
      material.planeFactors[0] = view->clamp.x;
      material.planeFactors[1] = view->clamp.y;
    }
  }
  if (!view) {
    glDisable(GL_SCISSOR_TEST);
    return false;
  }

  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // A reflection swaps the left and right bounds, which mirrors the image. That also reverses the
  // winding of polygons, and kV3dFlipNormals is set for the same passes below.
  const double r = view->right, t = view->top;
  if (reflect)
    glFrustum(r, -r, -t, t, view->nearDistance, view->farDistance);
  else
    glFrustum(-r, r, -t, t, view->nearDistance, view->farDistance);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  gluLookAt(view->eye.x, view->eye.y, view->eye.z, view->target.x, view->target.y, view->target.z, view->up.x,
            view->up.y, view->up.z);
  // OpenGL transforms the plane by the modelview matrix in force at this call. It therefore has to
  // come after gluLookAt, and later matrix changes do not move it.
  glClipPlane(GL_CLIP_PLANE0, view->clipPlane.data());
  glEnable(GL_CLIP_PLANE0);

  GLbitfield mask = GL_DEPTH_BUFFER_BIT;
  if (world.bkgColor.alpha != 0 || material.diffuse_map) {
    glClearColor(world.bkgColor.red / 255.0f, world.bkgColor.green / 255.0f, world.bkgColor.blue / 255.0f, 1);
    mask |= GL_COLOR_BUFFER_BIT;
  }
  if (!(world.style & kView3DIgnoreDepthTest)) EnableDepthTest();
  glClear(mask);

  if (DeviceCapabilities() & kGLCapTextureCubeMap) V3dDisableEnvMap();
  world.SetLights();
  // The alpha-test flag is added just for these passes, and the saved style also brings back a
  // flag that was set before.
  const unsigned long savedStyle = world.style;
  world.style |= kView3DIgnoreAlphaTest;
  world.renderMode = reflect ? 3 : 4;
  {
    SceneryForView scenery(world, view->eye, view->target, view->up);
    uint32_t& flags = CurrentV3dState().flags;
    if (reflect) flags |= kV3dFlipNormals;
    ScenePass(world, 0, 0);
    world.renderMode = reflect ? 11 : 12;
    ScenePass(world, 0, 0);
    if (reflect) flags &= ~uint32_t(kV3dFlipNormals);
  }
  world.style = savedStyle;
  world.renderMode = 0;

  // The clip plane and the depth test have to be off before the quad is drawn, or parts of the
  // tint could be cut away. The tint in turn has to precede the copy to become part of the
  // texture.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CLIP_PLANE0);
  if (reflect) DrawFullViewQuad(BackgroundTint(world, material));
  ResetUsedLights(world);
  glFinish();
  CopyViewIntoTexture(target, tw, th);
  glDisable(GL_SCISSOR_TEST);
  return true;
}

// A null node means the whole world: its own cube is updated first and then its children are
// visited. The recursion passes real nodes, so the world's cube is handled once per walk.
void UpdateEnvironmentMaps(Model3D& world, Object3D* node) {
  if (!node && world.dynamicSides) UpdateWorldCube(world);
  NamedObject* holder = node ? static_cast<NamedObject*>(node) : &world;
  for (TreeNode* child : ChildrenOf(holder)) {
    Object3D* geometry = AsObject3D(child);
    // Skipping a node skips everything below it too, since the recursion is at the end of the loop
    // body.
    if (!geometry || !(geometry->ObjTag3D() & kTag3DGeometry) || (geometry->draw_style & kDrawStyleHidden)) continue;
    if (Material* material = FindObjectMaterial(geometry)) {
      world.SetObjectMaterial(material, geometry);
      const NodePlace place = PlaceOf(*geometry);
      // A material marked for a cube gets no flat reflection, while a refraction view is possible
      // alongside either. The cube is rendered only if at least one side is dynamic.
      const uint8_t flags = material->MirrorFlags();
      if (material->reflection > 0 && !(flags & kMirrorFlagCubeMap))
        UpdateMaterialView(world, *geometry, *material, place, true);
      // A refraction of 1.0 bends nothing and its texture is never drawn.
      if (material->transparency != 1 && material->refraction > 0 && material->refraction != 1.0f)
        UpdateMaterialView(world, *geometry, *material, place, false);
      if ((flags & kMirrorFlagCubeMap) && material->dyn_sides) UpdateMaterialCube(world, *geometry, *material, place);
    }
    UpdateEnvironmentMaps(world, geometry);
  }
}
