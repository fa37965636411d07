// How a world turns its scene into pixels: the entry from the 2D drawing,
// one frame's set-up (view, lights, fog, background), the ordered passes
// over the scene nodes, the 2D children laid over the frame and the mask.
#include <GL/gl.h>

#include <algorithm>
#include <optional>
#include <span>
#include <utility>

#include "engine/3d/scene/light_3d.h"
#include "engine/3d/scene/material.h"
#include "engine/3d/scene/model_3d.h"
#include "engine/3d/scene/texture.h"
#include "engine/platform/draw/color.h"
#include "engine/platform/draw/draw_device_interface.h"
#include "engine/platform/draw/gl_context_record.h"
#include "engine/platform/draw/image_drawing.h"
#include "engine/platform/draw/image_from_device.h"
#include "engine/platform/draw/image_size_adjustment.h"
#include "engine/platform/draw/modifier_stack_3d.h"
#include "engine/platform/draw/v3d_color_buffer.h"
#include "engine/platform/draw/v3d_context.h"
#include "engine/platform/draw/v3d_pixels.h"
#include "engine/platform/draw/v3d_primitives.h"
#include "engine/platform/draw/v3d_textures.h"
#include "engine/platform/draw/win_draw_gc.h"
#include "engine/platform/image/image_create.h"
#include "engine/platform/outline.h"

namespace {

// While set on a drawable, its transform matrix is read for a texture quad.
constexpr unsigned long kStateTransformForTexture = 0x8000;

bool HiddenByStyle(NamedDrawingObject* node) { return node->draw_style & kDrawStyleHidden; }

// Whether a node takes part in the passes of the render mode.
bool DrawnInMode(int16_t renderMode, unsigned long style3d) {
  const bool luminous = style3d & kDraw3DLuminous;
  switch (renderMode) {
    case 1:
      return !(style3d & kDraw3DNoShadow);
    case 2:
    case 7:
    case 8:
      return !luminous;
    case 3:
    case 4:
      return !(style3d & kDraw3DNoReflect);
    case 10:
      return luminous;
    case 11:
    case 12:
      return luminous && !(style3d & kDraw3DNoReflect);
    default:
      return true;
  }
}

// The unit square over the whole view port in one colour, blended.
void DrawUnitQuad(RGBA colour) {
  glDisable(GL_LIGHTING);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0, 1, 0, 1, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glColor4ub(colour.red, colour.green, colour.blue, colour.alpha);
  V3dBlendedUnitSquare();
}

void SwitchLight(int index, bool on) {
  if (on)
    glEnable(V3dLightID(index));
  else
    glDisable(V3dLightID(index));
}

int MaxLights() {
  GLint available = 0;
  glGetIntegerv(GL_MAX_LIGHTS, &available);
  return std::max<int>(available, 8);
}

// The world drawn in an off-screen picture of its own (which has a
// rendering context), on `background` when that is not 0. The picture is
// kept in `kept` for the next frame: making a rendering context costs far
// more than drawing a frame.
ImagePtr WorldPicture(Model3D& world, unsigned long background, std::unique_ptr<DrawDeviceContext>& kept) {
  XY at;
  WH extent;
  std::unique_ptr<DrawDeviceContext> picture = world.GetObjectRasterImage(at, extent, background, nullptr, kept.get());
  kept = std::move(picture);
  if (!kept || !kept->GetDrawDevice()) return nullptr;
  return ImagePtr(CreateImage(kept.get()));
}

}  // namespace

// ---- Entry

void Model3D::DrawSelf(XY& position, WH& size) {
  if ((style & kView3DUse3DAcc) && !(state & kDrawStateTempDevice) && DrawsInClientWindow()) {
    if (!Window()) CreateClientWin();
    return;
  }
  if (Window()) return;
  DrawDeviceInterface* device = V3dCurrentDevice();
  if (!device) return;
  // The world's own off-screen picture is drawn whole; the view clip cuts
  // it where it is laid in.
  const bool capturing = state & kDrawStateCapturing;
  if (!capturing && DrawViewClipped(*device, position, size)) return;
  if (!device->Is3DAvailable()) {
    // A device without a rendering context (a window's own picture): the
    // frame is drawn in an off-screen picture of the world's size, which
    // has one, and laid in at the world's place.
    if (!capturing) DrawThroughPicture(position);
    return;
  }
  WH scaled = size;
  if (const Matrix3* m = device->GetTransformMatrix()) {
    scaled.w *= (*m)[0][0];
    scaled.h *= (*m)[1][1];
  }
  std::optional<os::Region> clip = device->GetClipRegion();
  // The device's rendering context draws on its own picture: what lies
  // under the world goes to GL first, and GL's frame comes back after.
  device->BeginDraw3D();
  DrawWorld(position, scaled, clip ? &*clip : nullptr);
  device->EndDraw3D();
}

void Model3D::DrawThroughPicture(XY& position) {
  ImagePtr shown = WorldPicture(*this, 0, picture_);
  if (shown) DrawImagePart(shown.get(), position.x, position.y, 0, 0, 0, 0, false, 0, nullptr, 0);
}

bool Model3D::DrawViewClipped(DrawDeviceInterface& device, XY& position, WH& size) {
  auto* clip = dynamic_cast<Outline*>(viewClip);
  std::optional<os::Region> area = clip ? clip->GetClipRegion(position.x, position.y, size) : std::nullopt;
  if (!area) return false;
  ImagePtr shown = WorldPicture(*this, AllocColor(bkgColor.red, bkgColor.green, bkgColor.blue), picture_);
  if (!shown) return false;
  const std::optional<os::Region> old = device.GetClipRegion();
  if (old) area->Combine(*area, *old, os::RegionOp::And);
  device.SetClipRegion(&*area);
  DrawImagePart(shown.get(), position.x, position.y, 0, 0, 0, 0, false, 0, nullptr, 0);
  device.SetClipRegion(old ? &*old : nullptr);
  return true;
}

// ---- One frame

void Model3D::DrawWorld(XY& position, WH& size, const os::Region* clip) {
  DrawDeviceInterface* device = V3dCurrentDevice();
  const uint32_t caps = device ? device->capabilityBits : 0;
  const uint32_t settings = device ? device->settingBits : 0;
  const bool textureShadows = (caps & kGLCapTextureEnvCombine) && !(settings & kGLSettingNoTextureShadows);
  drawSide = 0;
  if (caps & kGLCapTextureCubeMap) UpdateEnvironmentMaps(*this, nullptr);
  SetScenery();
  const bool shadows = GetShadowTexture();
  if (shadows && textureShadows) renderMode = 2;
  if (auto* texture = dynamic_cast<Texture*>(captureTexture)) {
    const DrawGC& gc = CurrentDrawGC();
    texture->GetTextureFromViewPort(0, 0, int(gc.PixelX(size.w)), int(gc.PixelY(size.h)));
  }
  ReleaseCaptureTexture();
  const bool scissor = V3dCreateViewPort(position, size, clip);
  SetOpenGL(1, size);
  glDisable(GL_STENCIL_TEST);
  if (Object3D* backdrop = AsObject3D(background)) {
    glDepthMask(GL_FALSE);
    ModifierStack3D stack;
    backdrop->DrawSelf(this, DrawStyle(draw_style), &stack);
    stack.Clearance();
    glDepthMask(GL_TRUE);
  }
  if (shadows) {
    DrawShadows(*this, textureShadows, 0);
    renderMode = 10;
    DrawContents(0, 0);
    renderMode = 0;
  } else {
    DrawContents(0, 0);
  }
  glDisable(GL_STENCIL_TEST);
  if (scissor) glDisable(GL_SCISSOR_TEST);
  glDisable(GL_DEPTH_TEST);
  DrawOverlayChildren(size.w, size.h);
  if (material) Material::ResetMaterial();
  for (int i = 0; i < lightCount; ++i) {
    glLightf(V3dLightID(i), GL_SPOT_CUTOFF, 180.0f);
    glDisable(V3dLightID(i));
  }
  glDisable(GL_CULL_FACE);
  if (maskColor.alpha != 0) DrawUnitQuad(maskColor);
  // The 2D drawing that shares the context draws unlit and without fog.
  glDisable(GL_LIGHTING);
  glDisable(GL_FOG);
  glFinish();
}

// ---- Frame set-up

void Model3D::SetOpenGL(unsigned char withBackground, WH& /*size*/) {
  if (!(style & kView3DUse3DAcc)) fullClear = 0;
  bool cleared = false;
  auto* picture = dynamic_cast<NamedDrawingObject*>(background);
  if (withBackground && picture && !AsObject3D(picture)) {
    cleared = LayBackgroundPicture(*picture);
  } else if (withBackground && !(CurrentV3dState().flags & kV3dNoBackgroundQuad) && bkgColor.alpha != 0 &&
             bkgColor.alpha != 255) {
    RGBA colour = bkgColor;
    if (fullClear) colour.alpha = 255;
    DrawUnitQuad(colour);
    cleared = true;
  }
  fullClear = 0;
  SetViewPort();
  // The lit pass before texture shadows has the shadow light shine dimly.
  Light3D* dimmed = renderMode == 2 ? AsLight(shadowLight) : nullptr;
  const uint16_t shadowLightState = dimmed ? std::exchange(dimmed->on, uint16_t(2)) : 0;
  SetLights();
  if (dimmed) dimmed->on = shadowLightState;
  if (withBackground)
    SetFog();
  else
    glDisable(GL_FOG);
  GLbitfield mask = GL_DEPTH_BUFFER_BIT;
  if ((bkgColor.alpha != 0 || clientFrame_) && !cleared) {
    glClearColor(bkgColor.red / 255.0f, bkgColor.green / 255.0f, bkgColor.blue / 255.0f, 1.0f);
    mask |= GL_COLOR_BUFFER_BIT;
  }
  if (!(style & kView3DIgnoreDepthTest)) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
  }
  glClear(mask);
  DrawDeviceInterface* device = V3dCurrentDevice();
  if (device && (device->capabilityBits & kGLCapTextureCubeMap)) V3dDisableEnvMap();
}

bool Model3D::LayBackgroundPicture(NamedDrawingObject& picture) {
  std::vector<uint8_t> pixels;
  int width = 0, height = 0;
  // The texture, once made, keeps the picture until the background changes.
  if (backgroundTexture.name == 0) {
    const uint8_t* original = picture.GetOriginalRGBAPixels(width, height, false);
    if (!original || width <= 0 || height <= 0) return false;
    pixels.assign(original, original + size_t(width) * size_t(height) * 4);
    int fittedWidth = width, fittedHeight = height;
    if (ImageSizeAdjustment(width, height, pixels, fittedWidth, fittedHeight, 32, 1)) {
      width = fittedWidth;
      height = fittedHeight;
    }
  }
  glDepthMask(GL_FALSE);
  V3dSetColorBuffer(pixels, width, height, backgroundTexture);
  glDepthMask(GL_TRUE);
  return true;
}

void Model3D::SetFog() {
  if (fogDensity == 0) {
    glDisable(GL_FOG);
    return;
  }
  glEnable(GL_FOG);
  uint32_t r = 0, g = 0, b = 0;
  DecomposeColor(fogColor, r, g, b);
  const float colour[4] = {r / 255.0f, g / 255.0f, b / 255.0f, 1.0f};
  if (style & kView3DLinearFog) {
    const float end = visibleRange > 0 ? visibleRange : 1 / fogDensity;
    if (end <= fogStart) return;
    glFogi(GL_FOG_MODE, GL_LINEAR);
    glFogf(GL_FOG_START, fogStart);
    glFogf(GL_FOG_END, end);
  } else {
    glFogi(GL_FOG_MODE, GL_EXP2);
    glFogf(GL_FOG_DENSITY, fogDensity);
  }
  glFogfv(GL_FOG_COLOR, colour);
  glHint(GL_FOG_HINT, GL_NICEST);
}

// ---- Lights

namespace {

// Numbers one light and switches its OpenGL light; true when it shines.
bool SetOneLight(Light3D* light, int index, bool placed) {
  light->lightIndex = index;
  if (!light->Shines()) {
    SwitchLight(index, false);
    return false;
  }
  Matrix4* own = placed ? light->GetSelfMatrix() : nullptr;
  if (own) V3dPushMatrix(*own);
  light->SetLight();
  if (own) V3dPopMatrix();
  SwitchLight(index, true);
  return true;
}

}  // namespace

int Model3D::SetLights() {
  lightCount = 0;
  litLights_ = 0;
  unsigned char anyOn = 0;
  const int limit = MaxLights();
  for (TreeNode* child : ChildrenOf(this)) {
    if (lightCount >= limit) break;
    Light3D* light = AsLight(NamedObjectOf(child));
    if (!light) continue;
    if (SetOneLight(light, lightCount, true)) {
      anyOn = 1;
      ++litLights_;
    }
    ++lightCount;
  }
  for (TreeNode* child : ChildrenOf(this)) {
    if (lightCount >= limit) break;
    Object3D* node = AsObject3D(child);
    if (node && !AsLight(node) && SetChdLights(node, anyOn)) break;
  }
  if (anyOn)
    glEnable(GL_LIGHTING);
  else
    glDisable(GL_LIGHTING);
  return litLights_;
}

unsigned char Model3D::SetChdLights(Object3D* node, unsigned char& anyOn) {
  const int limit = MaxLights();
  for (TreeNode* child : ChildrenOf(node)) {
    if (lightCount >= limit) return 1;
    Light3D* light = AsLight(NamedObjectOf(child));
    if (!light) continue;
    if (SetOneLight(light, lightCount, false)) {
      anyOn = 1;
      ++litLights_;
    }
    ++lightCount;
  }
  for (TreeNode* child : ChildrenOf(node)) {
    if (lightCount >= limit) return 1;
    Object3D* inner = AsObject3D(child);
    if (inner && !AsLight(inner) && SetChdLights(inner, anyOn)) return 1;
  }
  return lightCount >= limit;
}

// ---- Scene passes

bool Model3D::TakesPart(Object3D* node, int sweep) {
  if (!node || node == background || HiddenByStyle(node) || !(node->ObjTag3D() & kTag3DDrawableGeometry)) return false;
  if (bool(node->draw_style & kDrawStyleTopLevel) != (sweep == 1)) return false;
  return DrawnInMode(renderMode, node->draw3d_style);
}

void Model3D::DrawSweep(int sweep, int transparency, unsigned char drawFlag, unsigned long drawArgument,
                        ModifierStack3D& stack) {
  for (TreeNode* child : ChildrenOf(this)) {
    Object3D* node = AsObject3D(child);
    if (!TakesPart(node, sweep)) continue;
    if (transparency >= 0 && node->HasTransparentMaterial() != (transparency == 1)) continue;
    node->Draw(drawFlag, this, DrawStyle(draw_style), &stack, uint32_t(drawArgument));
  }
  stack.Clearance();
}

void Model3D::DrawAlphaTestedSweep(int sweep, unsigned char drawFlag, unsigned long drawArgument,
                                   ModifierStack3D& stack) {
  drawSide = 0;
  DrawSweep(sweep, 0, drawFlag, drawArgument, stack);
  glEnable(GL_ALPHA_TEST);
  glAlphaFunc(GL_EQUAL, 1.0f);
  DrawSweep(sweep, 1, drawFlag, drawArgument, stack);
  glAlphaFunc(GL_LESS, 1.0f);
  glDepthMask(GL_FALSE);
  for (int16_t side : {1, 2}) {
    drawSide = side;
    DrawSweep(sweep, 1, drawFlag, drawArgument, stack);
  }
  drawSide = 0;
  glDisable(GL_ALPHA_TEST);
}

void Model3D::DrawContents(unsigned char drawFlag, unsigned long drawArgument) {
  ModifierStack3D stack;
  ModifierBase* savedModifier = nullptr;
  ModifierBase* savedColourModifier = nullptr;
  const bool pushed = Push3DModifier(this, stack, savedModifier, savedColourModifier);
  const bool fogWasOn = renderMode == 10 && glIsEnabled(GL_FOG);
  const bool lightingWasOn = renderMode == 10 && glIsEnabled(GL_LIGHTING);
  if (renderMode == 10) {
    glDisable(GL_FOG);
    glDisable(GL_LIGHTING);
  }
  int32_t oldSource = 0, oldDestination = 0;
  if (!(style & kView3DIgnoreAlphaTest) && renderMode != 1 && renderMode != 7 && renderMode != 8) {
    V3dEnableBlend(oldSource, oldDestination, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    DrawAlphaTestedSweep(0, drawFlag, drawArgument, stack);
    // Nodes above the others neither test nor write depth.
    glDisable(GL_DEPTH_TEST);
    DrawAlphaTestedSweep(1, drawFlag, drawArgument, stack);
    glEnable(GL_DEPTH_TEST);
    V3dDisableBlend(oldSource, oldDestination);
  } else {
    V3dState& v3d = CurrentV3dState();
    if (renderMode == 8) {
      v3d.flags |= kV3dSecondShadowPass;
      glDepthFunc(GL_EQUAL);
    }
    if (renderMode != 1) V3dEnableBlend(oldSource, oldDestination, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    drawSide = 0;
    DrawSweep(0, -1, drawFlag, drawArgument, stack);
    if (renderMode != 1) {
      glDisable(GL_DEPTH_TEST);
      DrawSweep(1, -1, drawFlag, drawArgument, stack);
      glEnable(GL_DEPTH_TEST);
      glDepthFunc(GL_LEQUAL);
      glDepthMask(GL_TRUE);
      V3dDisableBlend(oldSource, oldDestination);
    }
    if (renderMode == 8) {
      v3d.flags &= ~kV3dSecondShadowPass;
      glDepthFunc(GL_LEQUAL);
    }
  }
  if (fogWasOn) glEnable(GL_FOG);
  if (lightingWasOn) glEnable(GL_LIGHTING);
  if (pushed) stack.PopModifier(savedModifier, savedColourModifier);
}

// ---- 2D children over the frame

namespace {

void DrawChildAsTexture(NamedDrawingObject* child, float w, float h) {
  V3DTexture* texture = child->CreateTextureHandle(8, false);
  if (!texture || texture->name == 0) return;
  const XY at = child->Position();
  const WH extent = child->SizeBeforeTransform();
  XY corners[4] = {{at.x, at.y}, {at.x + extent.w, at.y}, {at.x + extent.w, at.y + extent.h}, {at.x, at.y + extent.h}};
  Matrix3 m;
  child->state |= kStateTransformForTexture;
  const bool transformed = child->GetTransformMatrix(m);
  child->state &= ~kStateTransformForTexture;
  if (transformed) {
    for (XY& p : corners) p = XY{m[0][0] * p.x + m[0][1] * p.y + m[0][2], m[1][0] * p.x + m[1][1] * p.y + m[1][2]};
  }
  static constexpr float kTexCoords[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, texture->name);
  glColor4ub(255, 255, 255, 255);
  glBegin(GL_QUADS);
  for (int i = 0; i < 4; ++i) {
    glTexCoord2f(kTexCoords[i][0], kTexCoords[i][1]);
    glVertex2f(corners[i].x / w, 1 - corners[i].y / h);
  }
  glEnd();
  glBindTexture(GL_TEXTURE_2D, 0);
  glDisable(GL_TEXTURE_2D);
}

void DrawChildAsPixels(NamedDrawingObject* child, float w, float h) {
  int width = 0, height = 0;
  const uint8_t* pixels = child->GetOriginalRGBAPixels(width, height, true);
  if (!pixels || width <= 0 || height <= 0) return;
  const DrawGC& gc = CurrentDrawGC();
  const XY at = child->Position();
  const float pixelsPerUnitX = float(gc.PixelX(1000)) / 1000;
  const float pixelsPerUnitY = float(gc.PixelY(1000)) / 1000;
  // Columns left of the window and rows below it are cut off.
  const int skipX = at.x < 0 ? int(-at.x * pixelsPerUnitX) : 0;
  const float bottom = at.y + (pixelsPerUnitY > 0 ? height / pixelsPerUnitY : 0);
  const int skipY = bottom > h ? int((bottom - h) * pixelsPerUnitY) : 0;
  const int drawnWidth = width - skipX;
  const int drawnHeight = height - skipY;
  if (drawnWidth <= 0 || drawnHeight <= 0) return;
  glRasterPos2f(std::max(at.x, 0.0f) / w, 1 - std::min(bottom, h) / h);
  V3dDrawPixels(skipX, 0, drawnWidth, drawnHeight, width, height,
                std::span<const uint8_t>(pixels, size_t(width) * size_t(height) * 4), true, 0);
}

}  // namespace

void Model3D::DrawOverlayChildren(float w, float h) {
  if (w <= 0 || h <= 0) return;
  bool started = false;
  int32_t oldSource = 0, oldDestination = 0;
  for (TreeNode* item : ChildrenOf(this)) {
    auto* child = dynamic_cast<NamedDrawingObject*>(NamedObjectOf(item));
    if (!child || child == background || HiddenByStyle(child) || !(child->flags & kObjInitialized)) continue;
    const unsigned long tag = child->ObjTag();
    if (!(tag & kTagDrawing) || (tag & kTag3DObject)) continue;
    if (!started) {
      started = true;
      V3dEnableBlend(oldSource, oldDestination, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      glDisable(GL_LIGHTING);
      glEnable(GL_CULL_FACE);
      glCullFace(GL_FRONT);
      glDisable(GL_DEPTH_TEST);
      glMatrixMode(GL_PROJECTION);
      glLoadIdentity();
      glOrtho(0, 1, 0, 1, -1, 1);
      glMatrixMode(GL_MODELVIEW);
      glLoadIdentity();
    }
    if (child->draw_style & kDrawStyleDrawInTexture)
      DrawChildAsTexture(child, w, h);
    else
      DrawChildAsPixels(child, w, h);
  }
  if (started) V3dDisableBlend(oldSource, oldDestination);
}
