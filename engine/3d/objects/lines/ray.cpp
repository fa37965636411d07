/*
 * Turns two ends, each a point or an outline, into line segments, then draws, bounds, picks, flips
 * and modifies them. Outlines are first sampled into point lists; ComputeRayPoints joins those
 * lists or the lone points into six floats per ray, and drawing, picking and the bound box read
 * that kept result. A changed field drops only what depends on it, so the samples outlive a moved
 * point. Rays become coloured GL lines without a material, or one reused four-corner surface with
 * it.
 */
#include "engine/3d/objects/lines/ray.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/3d/geometry/surface.h"
#include "engine/3d/geometry/surface_render.h"
#include "engine/3d/objects/lines/outline_3d.h"
#include "engine/3d/scene/material.h"
#include "engine/3d/scene/model_3d.h"
#include "engine/3d/scene/pick_3d.h"
#include "engine/core/memory.h"
#include "engine/geometry/collision/collision_frame.h"
#include "engine/geometry/hit_settings.h"
#include "engine/geometry/matrix.h"
#include "engine/geometry/path_measure.h"
#include "engine/geometry/vector_geometry.h"
#include "engine/platform/draw/v3d_context.h"
#include "engine/platform/draw/v3d_pixels.h"
#include "engine/platform/draw/v3d_primitives.h"
#include "engine/platform/drawable_clip_support.h"
#include "engine/platform/outline.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/type_matrix.h"
#include "engine/vector/modifiers/modifier.h"

namespace {

constexpr float kUnsetSample = 100000.0f;
// Samples beyond this count are not taken from an outline.
constexpr int kMaxRaySamples = 4096;
// The default end width, in pixels.
constexpr int kDefaultSashPixels = 6;

uint8_t ScaledChannel(uint8_t channel, float factor) {
  return uint8_t(std::clamp(float(channel) * factor, 0.0f, 255.0f));
}

uint8_t Between(uint8_t a, uint8_t b, float t) { return uint8_t(float(a) + (float(b) - float(a)) * t); }

RGBA Blend(RGBA a, RGBA b, float t) {
  return RGBA{Between(a.red, b.red, t), Between(a.green, b.green, t), Between(a.blue, b.blue, t),
              Between(a.alpha, b.alpha, t)};
}

XYZ Along(XYZ s, XYZ d, float t) { return XYZ{s.x + (d.x - s.x) * t, s.y + (d.y - s.y) * t, s.z + (d.z - s.z) * t}; }

// Reflects v about middle: with middle 6, 2 becomes 10 and 10 becomes 2, so the range they span
// stays put.
float Mirrored(float v, float middle) { return 2 * middle - v; }

// Axis codes 4, 5 and 6 mean x, y and z, as in Coordinate. A two-dimensional outline is left alone
// for 6.
void FlipOutline(Outline& shape, unsigned short axis, float middle) {
  if (axis == 4) shape.HFlip(middle);
  if (axis == 5) shape.VFlip(middle);
  if (axis == 6 && shape.Dimension() == 3) {
    Matrix4 mirror = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, -1, 2 * middle}, {0, 0, 0, 1}};
    shape.Transform(mirror);
  }
}

float& Coordinate(XYZ& p, unsigned short axis) { return axis == 4 ? p.x : axis == 5 ? p.y : p.z; }

}  // namespace

void CutRay(XYZ start, XYZ end, int widthStart, int widthEnd, RGBA colourStart, RGBA colourEnd, bool neon,
            std::vector<RayPiece>& out) {
  out.clear();
  // One piece per pixel of width change. From 1 to 5, k is 4 and t runs 0.25, 0.5, 0.75, 1, giving
  // widths 2, 3, 4, 5. The max keeps equal widths from dividing by zero below.
  const int k = std::max(1, std::abs(widthEnd - widthStart));
  const float dt = 1.0f / float(k);
  float t = 0;
  XYZ previous = start;
  RGBA previousColour = colourStart;
  for (int piece = 0; piece < k; ++piece) {
    t += dt;
    const XYZ current = Along(start, end, t);
    const int width = int(float(widthStart) + t * float(widthEnd - widthStart));
    const RGBA colour = Blend(colourStart, colourEnd, t);
    if (neon) {
      RGBA faintFrom = previousColour, faintTo = colour;
      faintFrom.alpha = uint8_t(float(faintFrom.alpha) * 0.3f);
      faintTo.alpha = uint8_t(float(faintTo.alpha) * 0.3f);
      out.push_back(RayPiece{previous, current, faintFrom, faintTo, width});
      // Pushed after the faint piece so that it is drawn over it. Widths below 5 have a fifth of 0
      // and get no core: of 2, 3, 4, 5 only the last does, one pixel wide.
      if (width / 5 > 0) out.push_back(RayPiece{previous, current, previousColour, colour, width / 5});
    } else {
      out.push_back(RayPiece{previous, current, previousColour, colour, width});
    }
    previous = current;
    previousColour = colour;
  }
}

std::vector<XYZ> SampleOutlinePoints(Outline& outline, int n) {
  if (n < 1) return {};
  n = std::min(n, kMaxRaySamples);
  const float length = outline.CurveLength();
  std::vector<float> lengths(size_t(n), 0.0f);
  // Positions run from 0 to the full length inclusive: a length of 100 with n = 5 gives 0, 25, 50,
  // 75, 100. A single sample stays at 0, since n - 1 would be a zero divisor.
  if (n >= 2)
    for (int i = 0; i < n; ++i) lengths[size_t(i)] = float(i) * length / float(n - 1);
  std::vector<XYZ> points(size_t(n), XYZ{kUnsetSample, kUnsetSample, kUnsetSample});
  std::vector<XYZ> directions(size_t(n), XYZ{0, 0, 0});
  outline.CalculatePointsAtLength(n, 0, lengths.data(), points.data(), directions.data(), true);
  const GeoStream* drawn = outline.GetDrawPoints();
  const int d = outline.Dimension();
  const int count = PointCount(drawn, d);
  if (count < 1) return points;
  XYZ last = PathPoint(drawn, d, count - 1);
  if (d == 2) last.z = 0;
  auto unset = [](const XYZ& p) { return p.x == kUnsetSample || p.y == kUnsetSample || p.z == kUnsetSample; };
  // Walks back from the end and stops at the first filled point, so only an unfilled tail is
  // replaced.
  for (auto p = points.rbegin(); p != points.rend() && unset(*p); ++p) *p = last;
  return points;
}

std::vector<XYZ> SimplifyOutlinePoints(Outline& outline) {
  const GeoStream* drawn = outline.GetDrawPoints();
  const int d = outline.Dimension();
  const int count = std::min(PointCount(drawn, d), kMaxRaySamples);
  const float pixel = drawable_clip::PixelLength(1);
  std::vector<XYZ> taken;
  for (int k = 0; k < count; ++k) {
    XYZ p = PathPoint(drawn, d, k);
    if (d == 2) p.z = 0;
    if (!taken.empty()) {
      // Compared with the last point taken, not the last one seen, so a run of tiny steps still
      // yields points. With a pixel of 1, x values 0, 0.4, 0.8, 1.2 give 0 and 1.2.
      const XYZ& last = taken.back();
      const bool close = std::fabs(p.x - last.x) < pixel && std::fabs(p.y - last.y) < pixel &&
                         (d == 2 || std::fabs(p.z - last.z) < pixel);
      if (close) continue;
    }
    taken.push_back(p);
  }
  if (taken.size() >= 2) {
    const XYZ& first = taken.front();
    const XYZ& last = taken.back();
    // A closed outline ends where it began, and keeping both points would double a ray. This match
    // is exact, unlike the pixel test above.
    if (first.x == last.x && first.y == last.y && (d == 2 || first.z == last.z)) taken.pop_back();
  }
  return taken;
}

Ray::Ray(unsigned long classId, const char* name, NamedObject* parent) : Geometry3D(classId, name, parent) {
  start_size = drawable_clip::PixelLength(1);
  end_size = drawable_clip::PixelLength(kDefaultSashPixels);
}

Ray::Ray(const char* name, NamedObject* parent)
    : Ray(RegisteredType("Ray") ? RegisteredType("Ray")->ClassID() : 0, name, parent) {}

Ray* AsRay(TreeNode* node) { return dynamic_cast<Ray*>(node); }

Outline* Ray::SourceOutline() const { return dynamic_cast<Outline*>(source_outline); }
Outline* Ray::DestOutline() const { return dynamic_cast<Outline*>(dest_outline); }

// ---- Object model

void Ray::Initialize() {
  currentStartColour = start_color;
  currentEndColour = end_color;
  Geometry3D::Initialize();
}

void Ray::Clearance() {
  ClearRaySamples();
  Geometry3D::Clearance();
}

void Ray::BeforeChildClearance() {
  for (NamedObject** held : {&source_outline, &dest_outline}) {
    if (*held) (*held)->SubRefObject(this);
    *held = nullptr;
  }
  Geometry3D::BeforeChildClearance();
}

// No reference is given back here, unlike in BeforeChildClearance, because the object itself is
// going. That end's samples go too, so the next ComputeRayPoints falls back to the lone point.
void* Ray::RefObjectDeleted(NamedObject* gone) {
  if (gone && gone == source_outline) {
    source_outline = nullptr;
    sourceSamples_.clear();
    sourceSampled_ = false;
    ClearRayPoints();
    return &source_outline;
  }
  if (gone && gone == dest_outline) {
    dest_outline = nullptr;
    destSamples_.clear();
    destSampled_ = false;
    ClearRayPoints();
    return &dest_outline;
  }
  return Geometry3D::RefObjectDeleted(gone);
}

void Ray::RefObjectChanged(NamedObject* old, NamedObject* now) {
  if (old && source_outline == old) source_outline = now;
  if (old && dest_outline == old) dest_outline = now;
  Geometry3D::RefObjectChanged(old, now);
}

// `member` is the address of the changed field or, for an outline, may be the held object itself.
// A new ray_num drops the samples of both ends, a moved point or a new t1 or t2 drops only the
// rays, and an outline drops its own samples and the rays. The sizes need nothing here, as rays_
// holds centre lines without width.
void Ray::WhenAttributeChanged(void* member) {
  const bool initialised = flags & kObjInitialized;
  auto within = [member](XYZ& p) { return member == &p || member == &p.x || member == &p.y || member == &p.z; };
  if (member == &ray_num) {
    if (initialised) ClearRaySamples();
  } else if (within(source) || within(dest) || member == &t1 || member == &t2) {
    if (initialised) ClearRayPoints();
  } else if (member == &start_color) {
    currentStartColour = start_color;
  } else if (member == &end_color) {
    currentEndColour = end_color;
  } else if (member == &source_outline || (member && member == source_outline)) {
    sourceSamples_.clear();
    sourceSampled_ = false;
    if (initialised) ClearRayPoints();
  } else if (member == &dest_outline || (member && member == dest_outline)) {
    destSamples_.clear();
    destSampled_ = false;
    if (initialised) ClearRayPoints();
  }
  Geometry3D::WhenAttributeChanged(member);
}

void Ray::ClearRayPoints() {
  rays_.clear();
  raysMade_ = false;
  ClearDrawList();
  // A width of -1 marks a box as not worked out, since BoundBoxBeforeTransform reuses only one
  // whose width is above 0.
  box.w = -1;
  boxBeforeTransform.w = -1;
}

void Ray::ClearRaySamples() {
  sourceSamples_.clear();
  destSamples_.clear();
  sourceSampled_ = destSampled_ = false;
  ClearRayPoints();
}

// ---- Colours

RGBA Ray::GetRGBA() {
  return currentEndColour.alpha < currentStartColour.alpha ? currentStartColour : currentEndColour;
}

RGBA Ray::GetRGBAIntensity() {
  auto ratio = [](uint8_t now, uint8_t base) { return base == 0 ? uint8_t(255) : uint8_t(now / base); };
  return RGBA{ratio(currentStartColour.red, start_color.red), ratio(currentStartColour.green, start_color.green),
              ratio(currentStartColour.blue, start_color.blue), ratio(currentStartColour.alpha, start_color.alpha)};
}

void Ray::SetRGBAIntensity(float* rgba) {
  if (!rgba) return;
  auto scaled = [rgba](RGBA c) {
    return RGBA{ScaledChannel(c.red, rgba[0]), ScaledChannel(c.green, rgba[1]), ScaledChannel(c.blue, rgba[2]), ScaledChannel(c.alpha, rgba[3])};
  };
  currentStartColour = scaled(start_color);
  currentEndColour = scaled(end_color);
}

// Without changeAlpha each end keeps its own alpha, so a fade survives recolouring. Resetting the
// drawn colours discards a scale set by SetRGBAIntensity.
void Ray::SetFillColor(const RGBA& colour, bool changeAlpha) {
  for (RGBA* held : {&start_color, &end_color}) {
    held->red = colour.red;
    held->green = colour.green;
    held->blue = colour.blue;
    if (changeAlpha) held->alpha = colour.alpha;
  }
  currentStartColour = start_color;
  currentEndColour = end_color;
}

// ---- Rays

void Ray::MakeSamples() {
  Outline* to = DestOutline();
  Outline* from = SourceOutline();
  // The destination goes first because, with ray_num 0, the source is sampled to match its count.
  // The flags, not empty lists, tell what is done, so an outline without points is not sampled
  // again.
  if (to && !destSampled_) {
    destSamples_ = ray_num != 0 ? SampleOutlinePoints(*to, ray_num) : SimplifyOutlinePoints(*to);
    destSampled_ = true;
  }
  if (from && !sourceSampled_) {
    // A negative ray_num makes SampleOutlinePoints return nothing, which leaves the lone point in
    // use.
    if (ray_num != 0)
      sourceSamples_ = SampleOutlinePoints(*from, ray_num);
    else if (!destSamples_.empty())
      sourceSamples_ = SampleOutlinePoints(*from, int(destSamples_.size()));
    else
      sourceSamples_ = SimplifyOutlinePoints(*from);
    sourceSampled_ = true;
  }
}

// The contents of the returned list last only until ClearRayPoints. It holds at least one ray,
// since without samples `source` and `dest` are joined.
const std::vector<float>& Ray::ComputeRayPoints() {
  if (raysMade_) return rays_;
  MakeSamples();
  rays_.clear();
  auto add = [this](XYZ s, XYZ d) {
    // Both cuts are measured on the uncut ray: from (0, 0, 0) to (10, 10, 0), t1 = 0.25 and t2 =
    // 0.5 leave (2.5, 2.5, 0) to (5, 5, 0). The values 0 and 1 take the end itself, free of
    // rounding.
    const XYZ a = t1 == 0 ? s : Along(s, d, t1);
    const XYZ b = t2 == 1.0f ? d : Along(s, d, t2);
    rays_.insert(rays_.end(), {a.x, a.y, a.z, b.x, b.y, b.z});
  };
  const bool fromSamples = !sourceSamples_.empty();
  const bool toSamples = !destSamples_.empty();
  if (fromSamples && toSamples) {
    // Source samples made for an earlier destination count may be fewer:
    // only the pairs both lists hold are joined.
    const size_t n = std::min(sourceSamples_.size(), destSamples_.size());
    for (size_t i = 0; i < n; ++i) add(sourceSamples_[i], destSamples_[i]);
  } else if (toSamples) {
    for (const XYZ& d : destSamples_) add(source, d);
  } else if (fromSamples) {
    for (const XYZ& s : sourceSamples_) add(s, dest);
  } else {
    add(source, dest);
  }
  raysMade_ = true;
  return rays_;
}

// ---- Scene node

void Ray::BoundBoxBeforeTransform(XYZWHD& out, int) {
  // Rays that share one x give a width of 0, which does not count as kept, so their box is worked
  // out at each call.
  if (boxBeforeTransform.w > 0) {
    out = boxBeforeTransform;
    return;
  }
  const std::vector<float>& rays = ComputeRayPoints();
  if (rays.empty()) return;
  XYZ low{rays[0], rays[1], rays[2]}, high = low;
  for (size_t k = 0; k + 2 < rays.size(); k += 3) {
    low = XYZ{std::min(low.x, rays[k]), std::min(low.y, rays[k + 1]), std::min(low.z, rays[k + 2])};
    high = XYZ{std::max(high.x, rays[k]), std::max(high.y, rays[k + 1]), std::max(high.z, rays[k + 2])};
  }
  boxBeforeTransform = XYZWHD{low.x, low.y, low.z, high.x - low.x, high.y - low.y, high.z - low.z};
  out = boxBeforeTransform;
}

void Ray::Modify(Modifier* modifier) {
  if (!modifier) return;
  auto* change = static_cast<ModifierBase*>(modifier);
  for (auto [held, point] : {std::pair{&source_outline, &source}, std::pair{&dest_outline, &dest}}) {
    Outline* shape = dynamic_cast<Outline*>(*held);
    if (!shape) {
      modifier->Modify(*point);
      continue;
    }
    Outline* before = shape;
    change->Modify(shape, static_cast<unsigned char>(0));
    // The modifier may change the outline in place or put another in `shape`; only a replacement
    // has references to move.
    if (shape == before) continue;
    if (*held) (*held)->SubRefObject(this);
    *held = shape;
    if (*held) (*held)->AddRefObject(this);
  }
  // A change made in place does not show in the pointers, so the samples are dropped in every
  // case.
  ClearRaySamples();
}

// The settings go to a new ray and the outlines are copied, not shared, so the modifier leaves
// this ray as it was. Initialize has to follow the colour copies, because it takes the drawn
// colours from those fields.
Object3D* Ray::CreateModified(Modifier* modifier, Object3D* owner) {
  if (!modifier) return nullptr;
  auto* made = new Ray(nullptr, owner);
  made->center = center;
  made->scale = scale;
  made->axis = axis;
  made->angle = angle;
  made->PlacementChanged();
  made->start_size = start_size;
  made->end_size = end_size;
  made->start_color = start_color;
  made->end_color = end_color;
  made->ray_style = ray_style;
  made->ray_num = ray_num;
  made->source = source;
  made->dest = dest;
  made->t1 = t1;
  made->t2 = t2;
  for (auto [from, to] : {std::pair{source_outline, &made->source_outline}, std::pair{dest_outline, &made->dest_outline}}) {
    Object* copied = from ? from->Copy(made, nullptr, 0, 1) : nullptr;
    *to = copied ? copied->AsNamedObject() : nullptr;
    if (*to) (*to)->AddRefObject(made);
  }
  made->flags |= kObjInternal;
  made->Initialize();
  made->Modify(modifier);
  return made;
}

// Tests the rays in order and returns at the first hit, which need not be the nearest. `depth` is
// written only on a hit; the hit point, normal and texture coordinate are not set.
NamedDrawingObject* Ray::PickSelf(XY point, Matrix4* matrix, unsigned long, float& depth, XYZ&, XYZ&, XY&, bool) {
  const std::vector<float>& rays = ComputeRayPoints();
  if (rays.empty()) return nullptr;
  Matrix4 placement, product;
  Matrix4* m = matrix;
  if (GetGeometryMatrix(placement)) {
    if (matrix) {
      Multiply4(*matrix, placement, product);
      m = &product;
    } else {
      m = &placement;
    }
  }
  const float tolerance = GetHitSettings().hitTolerance;
  for (size_t k = 0; k + 5 < rays.size(); k += 6) {
    XYZ a{rays[k], rays[k + 1], rays[k + 2]}, b{rays[k + 3], rays[k + 4], rays[k + 5]};
    unsigned long kind = 0;
    int index = -1;
    float hitDepth = kNoPickDepth;
    if (PickOnLine(point, tolerance, tolerance, tolerance, m, a, b, kind, index, hitDepth)) {
      depth = hitDepth;
      return this;
    }
  }
  return nullptr;
}

// An outline is flipped itself and its samples dropped. A lone point facing an outline is mirrored
// with it; with outlines at both ends `source` and `dest` stay as they are.
void Ray::FlipPoints(unsigned short axis, float middle) {
  Outline* from = SourceOutline();
  Outline* to = DestOutline();
  auto mirror = [&](XYZ& p) {
    float& v = Coordinate(p, axis);
    v = Mirrored(v, middle);
  };
  auto dropSource = [this] {
    sourceSamples_.clear();
    sourceSampled_ = false;
  };
  auto dropDest = [this] {
    destSamples_.clear();
    destSampled_ = false;
  };
  // A flat outline lies in z = 0: the lone point is mirrored about it.
  auto mirrorAcross = [&](Outline& shape, XYZ& p) {
    if (axis == 6 && shape.Dimension() == 2)
      p.z = -p.z;
    else
      mirror(p);
  };
  if (from) {
    FlipOutline(*from, axis, middle);
    dropSource();
  }
  if (to) {
    FlipOutline(*to, axis, middle);
    dropDest();
  }
  if (from && !to) mirrorAcross(*from, dest);
  if (to && !from) mirrorAcross(*to, source);
  if (!from && !to) {
    mirror(source);
    mirror(dest);
  }
}

// Mirrors about the middle of the ray's own box and ignores the position argument. The box is read
// before anything moves: x from 2 to 10 gives b.x = 2, b.w = 8 and a middle of 6. Codes outside 4
// to 6 move nothing here but are still passed to the children.
void Ray::Flip(unsigned short axisCode, float) {
  if (axisCode >= 4 && axisCode <= 6) {
    XYZWHD b{0, 0, 0, 0, 0, 0};
    BoundBoxBeforeTransform(b, 0);
    const float middle = axisCode == 4 ? b.x + b.w / 2 : axisCode == 5 ? b.y + b.h / 2 : b.z + b.d / 2;
    FlipPoints(axisCode, middle);
  }
  ClearRayPoints();
  for (TreeNode* child : ChildrenOf(this))
    if (Object3D* node = AsObject3D(child)) node->Flip(axisCode, 0);
}

// ---- Drawing

void Ray::DrawSelf(Model3D* world, DrawStyle drawStyle, ModifierStack3D* stack) {
  const std::vector<float>& rays = ComputeRayPoints();
  if (rays.empty()) return;
  if (material)
    DrawRayBands(world, drawStyle, stack, rays);
  else
    DrawRayLines(rays);
}

void Ray::DrawRayLines(const std::vector<float>& rays) {
  const GLboolean lit = glIsEnabled(GL_LIGHTING);
  if (lit) glDisable(GL_LIGHTING);
  int32_t oldSource = 0, oldDestination = 0;
  V3dEnableBlend(oldSource, oldDestination, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  const int ws = int(LineWidthInPixels(start_size, 1, 1000));
  const int we = int(LineWidthInPixels(end_size, 1, 1000));
  auto ray = [&rays](size_t k, int end) { return XYZ{rays[k + 3 * end], rays[k + 3 * end + 1], rays[k + 3 * end + 2]}; };
  // One width and one colour need no cutting, so the rays share a single batch. Neon sets a style
  // bit and therefore goes through CutRay.
  if (ray_style == 0 && ws == we && currentStartColour == currentEndColour) {
    glLineWidth(float(ws));
    V3dStartRenderLine();
    V3dColor(currentStartColour);
    for (size_t k = 0; k + 5 < rays.size(); k += 6) {
      V3dVertex(&rays[k]);
      V3dVertex(&rays[k + 3]);
    }
    V3dEndRender();
  } else {
    for (size_t k = 0; k + 5 < rays.size(); k += 6) {
      CutRay(ray(k, 0), ray(k, 1), ws, we, currentStartColour, currentEndColour, ray_style & kRayNeon, pieces_);
      for (const RayPiece& piece : pieces_) {
        // OpenGL does not accept a width change inside a begin/end pair, so each piece is a batch
        // of its own.
        glLineWidth(float(piece.width));
        V3dStartRenderLine();
        V3dColor(piece.fromColour);
        V3dVertex(piece.from.x, piece.from.y, piece.from.z);
        V3dColor(piece.toColour);
        V3dVertex(piece.to.x, piece.to.y, piece.to.z);
        V3dEndRender();
      }
    }
  }
  glLineWidth(1.0f);
  glDepthMask(GL_TRUE);
  V3dDefaultColor();
  V3dDisableBlend(oldSource, oldDestination);
  if (lit) glEnable(GL_LIGHTING);
}

// Once EnableMaterial has run, each way out has to call DisableMaterial. The ray ends are taken
// into the turned space of `m`, widened there in the x-y plane, and brought back by the inverse,
// because the band takes its corners in the ray's own coordinates.
void Ray::DrawRayBands(Model3D* world, DrawStyle, ModifierStack3D* stack, const std::vector<float>& rays) {
  Material* paint = AsMaterial(material);
  if (!paint) return;
  paint->EnableMaterial(this);
  const bool mirrored = CurrentV3dState().flags & kV3dFlipNormals;
  if (!(mirrored ? SetDrawSide(world, style) : SetInverseDrawSide(world, style))) {
    paint->DisableMaterial();
    return;
  }
  Matrix4 m;
  if (!CameraTurn(world, m)) InitialMatrix(m);
  Matrix4 placement;
  if (GetGeometryMatrix(placement)) array_multiplication_444(m, placement, m);
  Matrix4 back;
  std::memcpy(back, m, sizeof(Matrix4));
  if (!GetInverseMatrix(back)) {
    paint->DisableMaterial();
    return;
  }
  OwnedBlock<XYMatrix> coords(NewXYMatrix(2, 2));
  OwnedBlock<ColorMatrix> colours(NewColorMatrix(2, 2));
  // A plain pointer until the band takes it, so the failure path frees it by hand.
  XYZMatrix* grid = NewXYZMatrix(2, 2, 0, 0);
  if (!coords || !colours || !grid) {
    MemFree(grid);
    paint->DisableMaterial();
    return;
  }
  std::unique_ptr<Surface, void (*)(Surface*)> band(new Surface(nullptr, this), [](Surface* s) {
    s->RemoveForDelete();
    TreeNode::Free(s);
  });
  band->points = grid;
  band->flags |= kObjInternal;
  band->Initialize();
  // Corners 0 and 2 lie at the start, 1 and 3 at the end, so the colours and the first texture
  // coordinate run along the ray and the second runs across it.
  XY* uv = coords->Points();
  uv[0] = XY{0, 0};
  uv[1] = XY{1, 0};
  uv[2] = XY{0, 1};
  uv[3] = XY{1, 1};
  RGBA* c = colours->Colors();
  c[0] = c[2] = currentStartColour;
  c[1] = c[3] = currentEndColour;
  const float hs = start_size * 0.5f, he = end_size * 0.5f;
  SurfaceRenderStruct render;
  InitSurfaceRenderStruct(&render);
  render.face_style = style;
  render.world = world;
  render.modifier_stack = stack;
  render.material = paint;
  render.scale_matrix = GetScaleMatrix();
  render.colors = colours.get();
  render.tex_coords = coords.get();
  XYZ* corners = grid->Points();
  for (size_t k = 0; k + 5 < rays.size(); k += 6) {
    XYZ s{rays[k], rays[k + 1], rays[k + 2]}, e{rays[k + 3], rays[k + 4], rays[k + 5]};
    Transform(m, s);
    Transform(m, e);
    const float a = AngleWithX(XY{e.x - s.x, e.y - s.y});
    // The unit normal to the ray in the x-y plane. A ray along +x has angle 0 and n = (0, -1, 0);
    // with start_size 2 its start corners lie 1 below and 1 above the start point.
    const XYZ n{std::sin(a), -std::cos(a), 0};
    corners[0] = XYZ{s.x + hs * n.x, s.y + hs * n.y, s.z};
    corners[1] = XYZ{e.x + he * n.x, e.y + he * n.y, e.z};
    corners[2] = XYZ{s.x - hs * n.x, s.y - hs * n.y, s.z};
    corners[3] = XYZ{e.x - he * n.x, e.y - he * n.y, e.z};
    for (int q = 0; q < 4; ++q) Transform(back, corners[q]);
    // The same surface held the previous ray's corners, so what it derived from them is dropped
    // before drawing.
    band->ClearInternalPoints();
    band->DrawSelf(&render);
  }
  paint->DisableMaterial();
}
