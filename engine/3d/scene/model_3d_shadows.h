// The world's shadow, environment-map and mirror passes (see model_3d.h for
// GetShadowTexture, DrawShadows and UpdateEnvironmentMaps): the operations
// they share, open to the tests.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/3d/scene/model_3d.h"

class Light3D;

// Cube faces: +x, -x, +y, -y, +z, -z; face i is the bit 1 << i of the
// "CubDir" set.
constexpr int kCubeFaceCount = 6;
// The largest side of a rendered cube face, and of a mirror or refraction
// texture, whatever the script asks for.
constexpr int kLargestCubeFace = 1024;
constexpr int kLargestMirrorTexture = 2048;

// Called instead of DrawContents by these passes while set (tests).
using ScenePassHook = std::function<void(Model3D& world, unsigned char drawFlag, unsigned long drawArgument)>;
void SetScenePassHookForTesting(ScenePassHook hook);

// The side of the shadow light's depth image: 128 without a setting, else
// the setting within 1.1 x the world's smaller side in device pixels,
// rounded down to a power of two.
int ShadowMapSize(Model3D& world);
// The colour laid over shadowed pixels: black at 0.3 alpha, red, green and
// blue from the light's colour list when it has one.
std::array<float, 4> ShadowShade(Light3D* light);
// Lays the colour over the whole view port, blended by its alpha.
void DrawFullViewQuad(const std::array<float, 4>& colour);

// The fixed cube face i, else its opposite, else the first set face.
NamedObject* GetFaceTexture(Model3D& world, int face);
// The material the node draws with.
Material* FindObjectMaterial(Object3D* node);

// One view rendered for a texture.
struct TextureView {
  Material* material = nullptr;
  unsigned long faceBit = 16;
  int width = 128;
  int height = 128;
  XYZ position{};
  XYZ target{};
  float nearDistance = 0.01f;
  double fieldOfView = 90;  // degrees
  double aspect = 1;
  V3DTexture* texture = nullptr;
  bool square = false;
  bool readBack = false;
  bool tint = false;
};
// Renders the view from position toward target (turned for the cube face)
// and either answers its RGBA pixels (square with readBack), copies it into
// the face of the cube texture (square) or into a new 2D texture.
std::vector<uint8_t> RenderViewToTexture(Model3D& world, const TextureView& view);
// Renders what a flat mirror (reflect) or refracting surface of the node
// shows into the material's reflection or refraction texture; false when
// nothing could be seen, leaving the texture dropped.
bool RenderMirrorTexture(Model3D& world, Material& material, const Matrix4& matrix, WH size, XYZ normal, bool reflect);
