// Drawing and picking of extrusions: the generated shapes and the caps.
#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "engine/3d/geometry/polygon_face_draw.h"
#include "engine/3d/geometry/surface_render.h"
#include "engine/3d/objects/extrusions/extrusion.h"
#include "engine/3d/scene/decal.h"
#include "engine/3d/scene/material.h"
#include "engine/3d/scene/shape_3d.h"
#include "engine/3d/scene/shape_3d_texcoord.h"
#include "engine/3d/scene/texture.h"
#include "engine/geometry/geo_stream.h"
#include "engine/geometry/hit_settings.h"
#include "engine/geometry/matrix.h"
#include "engine/geometry/rectangle.h"
#include "engine/platform/draw/modifier_stack_3d.h"
#include "engine/platform/draw/v3d_context.h"
#include "engine/platform/draw/v3d_primitives.h"
#include "engine/platform/outline.h"
#include "engine/vector/modifiers/modifier.h"

namespace {

// The flag test is turned into a plain bool, so callers can compare it with another bool using ==
// and !=.
bool InMirroredPass() { return CurrentV3dState().flags & kV3dFlipNormals; }

unsigned char ChooseDrawSide(Model3D* world, uint32_t faceStyle, bool inverse) {
  return inverse ? SetInverseDrawSide(world, faceStyle) : SetDrawSide(world, faceStyle);
}

void CopyCapMatrix(const Matrix4& from, Matrix4& to) { std::copy(&from[0][0], &from[0][0] + 16, &to[0][0]); }

XYZ Normalised(XYZ v) {
  const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  return length > 0 ? XYZ{v.x / length, v.y / length, v.z / length} : v;
}

}  // namespace

// ---- Caps

bool Extrusion::DrawCap(bool top, Model3D* world, DrawStyle drawStyle, Material* material, FaceRenderStruct& render) {
  const uint32_t faceStyle = render.face_style;
  // The caps face opposite ways, so one of them needs the inverse side. In a normal pass the top
  // gives true == false, not inverse, and the bottom false == false, inverse; a mirrored pass
  // swaps them.
  const bool inverse = top == InMirroredPass();
  if (!ChooseDrawSide(world, faceStyle, inverse)) return false;
  RGBA colour = top ? top_color : bottom_color;
  // Alpha 0 stands for no colour of its own: with a material the cap keeps the material's colour,
  // without one it is drawn opaque, so the default white of alpha 0 gets alpha 255.
  const bool colourMaterial = !material || colour.alpha != 0;
  if (!material && colour.alpha == 0) colour.alpha = 255;
  if (colourMaterial) V3dEnableColorMaterial(0);
  Matrix4 made;
  const Matrix4* placement = GetCapMatrix(top, made);
  Matrix4 identity;
  InitialMatrix(identity);
  Matrix4 capMatrix;
  CopyCapMatrix(placement ? *placement : identity, capMatrix);
  Outline* outline = CapOutline(top);
  NamedObject* decalObject = top ? top_decal : bottom_decal;
  auto* decal = dynamic_cast<Decal*>(decalObject);
  NamedObject* diffuse = material ? material->diffuse_map : nullptr;
  // While a decal is enabled the material's own map is taken away, and put back after drawing.
  // This must come before CapTextureRect, which then sees no texture and uses the outline's
  // rectangle.
  if (decal && decal->EnableDecal() && material) material->diffuse_map = nullptr;
  const XYWH bounds = CapTextureRect(outline, material);
  render.left = bounds.x;
  render.top = bounds.y;
  render.width = bounds.w;
  render.height = bounds.h;
  XYZ point{0, 0, 0}, direction{0, 0, 1};
  // Only the direction is used, as the cap's normal. On a spine 200 long with both indents at 0.1,
  // the top samples at 20 and the bottom at 180; without a spine the direction starts as +z.
  if (Outline* spine = record.Spine())
    spine->CalculatePointAtLength(top ? spine->CurveLength() * top_indent
                                      : spine->CurveLength() * (1 - bottom_indent),
                                  point, direction);
  if (!(style & kFaceClockwise)) direction = XYZ{-direction.x, -direction.y, -direction.z};
  // The bottom cap is drawn from its other side, whose normals the device
  // turns round.
  render.normal = Normalised(direction);
  render.matrix = &capMatrix;
  render.stream = (top || bottom_cap.empty()) ? std::span<const float>(top_cap) : std::span<const float>(bottom_cap);
  render.colour = colour;
  if ((faceStyle & kFaceDrawWire) || int32_t(drawStyle) < 0) DrawPolygonStreamWire(&render);
  else DrawPolygonStreamShaded(&render);
  if (decal) {
    Texture::DisableTexture();
    if (material) material->diffuse_map = diffuse;
  }
  if (colourMaterial) glDisable(GL_COLOR_MATERIAL);
  V3dDefaultColor();
  return true;
}

void Extrusion::DrawCaps(Model3D* world, DrawStyle drawStyle, uint32_t faceStyle, Material* material,
                         ModifierStack3D* stack) {
  // One struct serves both caps: what is set here is shared, while DrawCap refills the frame,
  // normal, matrix, strips and colour each time. The matrices reflect and placement are lent by
  // pointer, so they are declared at this level to outlast both calls.
  FaceRenderStruct render;
  InitFaceRenderStruct(&render);
  render.world = world;
  render.material = material;
  render.owner = this;
  render.face_style = faceStyle;
  render.modifier_stack = stack;
  render.color_modifiers = stack ? &stack->ColorModifiers() : nullptr;
  Matrix4 reflect{};
  Matrix4 placement{};
  if (material) {
    material->EnableMaterial(this);
    if (material->style & kMaterialPlaneReflect) {
      render.plane_mapping = 1;
      render.plane_normal = material->plane_normal;
    } else if (material->reflectionTexture.name || material->refractionTexture.name) {
      GetViewProjectedTextureMatrix(this, reflect);
      render.reflect_matrix = &reflect;
    }
    auto* colouring = dynamic_cast<Modifier*>(material->clr_modifier);
    if (colouring && (colouring->style & kModifierSpace))
      if (Object3D* above = AsObject3D(ParentObject()); above && above->GetGeometryMatrix(placement))
        render.geometry_matrix = &placement;
  }
  // A top left out by style counts as drawn, so the bottom still gets its turn; a top refused by
  // the side test skips the bottom too.
  const bool topDrawn = (faceStyle & kFaceNoTop) || DrawCap(true, world, drawStyle, material, render);
  if (topDrawn && !(faceStyle & kFaceNoBottom)) DrawCap(false, world, drawStyle, material, render);
  if (material) material->DisableMaterial();
}

// For a plane-wrapped texture, takes the two box sides across the wrap axis: a box 10 wide, 20
// high and 30 deep gives 10 by 30 for Y, 30 by 20 for X and 10 by 20 otherwise.
XYWH Extrusion::CapTextureRect(Outline* outline, Material* material) {
  auto* texture = material ? dynamic_cast<Texture*>(material->diffuse_map) : nullptr;
  if ((record.style & kExtrusionMultiCrossSection) && texture && texture->wrap_mode == kWrapPlane) {
    XYZWHD box{0, 0, 0, 0, 0, 0};
    BoundBoxBeforeTransform(box, 0);
    if (texture->wrap_axis == kWrapDimensionY) return XYWH{box.x, box.z, box.w, box.d};
    if (texture->wrap_axis == kWrapDimensionX) return XYWH{box.z, box.y, box.d, box.h};
    return XYWH{box.x, box.y, box.w, box.h};
  }
  return outline ? outline->BoundRect(0) : XYWH{0, 0, 0, 0};
}

// ---- Drawing

bool Extrusion::DrawPass(Model3D* world, DrawStyle drawStyle, ModifierStack3D* stack, Material* material) {
  const uint32_t faceStyle = style | ((drawStyle & kDrawStyleWireFrame) ? uint32_t(kFaceDrawWire) : 0u);
  if (!top_cap.empty()) DrawCaps(world, drawStyle, faceStyle, material, stack);
  // DrawCaps ends by disabling the material, so it is enabled again for the shapes.
  if (material) material->EnableMaterial(this);
  bool drawn = true;
  for (size_t k = 0; k < shapes_.size(); ++k) {
    Shape3D* shape = shapes_[k];
    if (!shape->surface) continue;
    // The two flips cancel out: a shape marked inverse takes the inverse side in a normal pass and
    // the plain side in a mirrored one. Refusal breaks rather than returns, so the material is
    // still disabled below.
    if (!ChooseDrawSide(world, faceStyle, InMirroredPass() != bool(inverseSides_[k]))) {
      drawn = false;
      break;
    }
    SurfaceRenderStruct render;
    InitSurfaceRenderStruct(&render);
    render.face_style = faceStyle;
    render.material = material;
    render.scale_matrix = GetScaleMatrix();
    render.colors = shape->GetInternalColors();
    render.world = world;
    render.alpha = 1.0f;
    render.object = shape;
    render.modifier_stack = stack;
    render.color_modifiers = stack ? &stack->ColorModifiers() : nullptr;
    render.crease_angle = shape->crease_angle;
    if (material && (material->diffuse_map || material->bump_map)) render.tex_coords = shape->GetInternalTexCoord();
    Matrix4 reflect{};
    if (material && (material->style & kMaterialPlaneReflect)) {
      render.plane_mapping = 1;
      render.plane_normal = material->plane_normal;
      if (material->reflectionTexture.name || material->refractionTexture.name)
        render.tex_coords = shape->GetInternalTexCoord();
    } else if (material && (material->reflectionTexture.name || material->refractionTexture.name)) {
      GetViewProjectedTextureMatrix(this, reflect);
      render.reflect_matrix = &reflect;
    }
    shape->surface->DrawSelf(&render);
  }
  if (material) material->DisableMaterial();
  return drawn;
}

void Extrusion::DrawSelf(Model3D* world, DrawStyle drawStyle, ModifierStack3D* stack) {
  if ((drawStyle & kDrawStylePassBit) != (draw_style & kDrawStylePassBit)) return;
  BuildExtrusion();
  if (shapes_.empty()) return;
  const uint32_t savedStyle = style;
  // With a back material the front faces are drawn first with the main material, then the back
  // faces with the other. A style already limited to one side gets a single pass, using the main
  // material.
  const bool twoPasses = back_material && !(style & (kFaceFrontFaceOnly | kFaceBackFaceOnly));
  if (twoPasses) style |= kFaceFrontFaceOnly;
  const bool drawn = DrawPass(world, drawStyle, stack, dynamic_cast<Material*>(GetMaterial()));
  if (twoPasses && drawn) {
    style = (style & ~uint32_t(kFaceFrontFaceOnly)) | kFaceBackFaceOnly;
    CullFrontFaces();
    DrawPass(world, drawStyle, stack, dynamic_cast<Material*>(back_material));
    glDisable(GL_CULL_FACE);
  }
  // DrawPass takes its side flags from this member, which is why it was changed for each pass; the
  // saved value goes back whichever passes ran.
  style = savedStyle;
}

// ---- Picking

bool Extrusion::HitTestCap(bool top, XY point, Matrix4* matrix) {
  // Tests the outline's drawn points, not the cap's strips. Each point takes dimension floats, so
  // 12 floats make 4 points in 3D and 6 in 2D; a missing outline or fewer than 3 points is a miss.
  Outline* outline = CapOutline(top);
  const GeoStream* drawn = outline ? outline->GetDrawPoints() : nullptr;
  const int dimension = outline ? outline->Dimension() : 2;
  const int count = drawn ? int(ElementCount(drawn)) / dimension : 0;
  if (count < 3) return false;
  Matrix4 made, placement, whole;
  const Matrix4* cap = GetCapMatrix(top, made);
  if (cap) CopyCapMatrix(*cap, whole);
  else InitialMatrix(whole);
  // The cap's placement comes first, then the extrusion's own, then the caller's matrix if given.
  // Changing this order would move the flattened points.
  if (GetGeometryMatrix(placement)) array_multiplication_444(placement, whole, whole);
  if (matrix) array_multiplication_444(*matrix, whole, whole);
  OwnedGeoStream flat(NewGeoStream(count * 2));
  if (!flat) return false;
  for (int k = 0; k < count; ++k) {
    // The outline is taken as flat at z 0; after the transform x and y are kept and the depth is
    // dropped, for a 2D test.
    XYZ p{drawn->Elements()[k * dimension], drawn->Elements()[k * dimension + 1], 0};
    Transform(whole, p);
    flat->Elements()[2 * k] = p.x;
    flat->Elements()[2 * k + 1] = p.y;
  }
  uint32_t hit = 0;
  int index = 0;
  CommonHitTest(flat.get(), point.x, point.y, hit, GetHitSettings().interiorTest, GetHitSettings().hitTolerance, index);
  return hit != 0;
}

NamedDrawingObject* Extrusion::PickSelf(XY point, Matrix4* matrix, unsigned long mode, float& value, XYZ& hit,
                                        XYZ& normal, XY& texcoord, bool flag) {
  // The shapes must exist before picking, since nothing may have been drawn yet. A hit on one
  // answers this extrusion, not the hidden shape, and the caps are tried after all shapes miss.
  BuildExtrusion();
  for (Shape3D* shape : shapes_)
    if (shape->PickSelf(point, matrix, mode, value, hit, normal, texcoord, flag)) return this;
  if ((style & kFaceNoTop) && (style & kFaceNoBottom)) return nullptr;
  if (!record.Spine() || !record.CrossSection()) return nullptr;
  if (!(style & kFaceNoTop) && HitTestCap(true, point, matrix)) return this;
  if (!(style & kFaceNoBottom) && HitTestCap(false, point, matrix)) return this;
  return nullptr;
}

