// Shaded patches are a Cairo mesh pattern painted into an image of the
// patches' box (within the clip); the image is then blended over the canvas.
#include "engine/os/shaded_patches.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/os/canvas.h"
#include "engine/os/canvas_paint.h"
#include "engine/os/patch_box.h"
#include "engine/os/region.h"
#include "engine/os/surface.h"

namespace os {
namespace {

// Destroys the surface on each return path of FillShadedPatches; Cairo reports a failed creation
// through a surface in an error state, which is destroyed the same way.
struct CairoImage {
  cairo_surface_t* surface = nullptr;
  ~CairoImage() {
    if (surface) cairo_surface_destroy(surface);
  }
};

// Corners are shifted so that the box's top left is the image's origin. Three lines give three
// sides and ending the patch closes the fourth; colour i belongs to corner i in the order the
// corners were drawn.
void AddPatch(cairo_pattern_t* mesh, const ShadedPatch& patch, const IRect& box) {
  cairo_mesh_pattern_begin_patch(mesh);
  for (int i = 0; i < 4; ++i) {
    const double x = patch.corners[i].x - box.left, y = patch.corners[i].y - box.top;
    if (i == 0)
      cairo_mesh_pattern_move_to(mesh, x, y);
    else
      cairo_mesh_pattern_line_to(mesh, x, y);
  }
  for (unsigned i = 0; i < 4; ++i) {
    const Color32 c = patch.colours[i];
    cairo_mesh_pattern_set_corner_color_rgba(mesh, i, c.r / 255.0, c.g / 255.0, c.b / 255.0, c.a / 255.0);
  }
  cairo_mesh_pattern_end_patch(mesh);
}

// Cairo's premultiplied pixels into a surface of straight alpha.
std::unique_ptr<Surface> StraightCopy(cairo_surface_t* image, int width, int height) {
  std::unique_ptr<Surface> out = Surface::Create(width, height);
  if (!out) return nullptr;
  cairo_surface_flush(image);
  const unsigned char* data = cairo_image_surface_get_data(image);
  const int stride = cairo_image_surface_get_stride(image);
  for (int y = 0; y < height; ++y) {
    const auto* in = reinterpret_cast<const uint32_t*>(data + size_t(y) * size_t(stride));
    uint32_t* row = out->Row(y);
    for (int x = 0; x < width; ++x) {
      const uint32_t p = in[x];
      const uint32_t a = p >> 24;
      // Opaque pixels are the same in both forms, and clear ones have no colour to recover;
      // handling them here also avoids dividing by a zero alpha.
      if (a == 0 || a == 255) {
        row[x] = a == 0 ? 0 : p;
        continue;
      }
      uint32_t v = a << 24;
      // Undoes the premultiplication with rounding: a channel of 64 at alpha 128 gives (64 * 255 +
      // 64) / 128 = 128. The cap stops a channel above its alpha from spilling into the next byte.
      for (int shift = 0; shift < 24; shift += 8) v |= std::min<uint32_t>(255, ((p >> shift & 0xFF) * 255 + a / 2) / a) << shift;
      row[x] = v;
    }
  }
  return out;
}

}  // namespace

bool FillShadedPatches(Canvas& canvas, std::span<const ShadedPatch> patches) {
  if (patches.empty() || patches.size() > kMostShadedPatches) return false;
  IRect box = Intersect(PatchCornersBox(patches), canvas.Target().Bounds());
  // Only the clip's bounding box limits the image; a clip of several boxes is not cut out of it
  // here.
  if (const Region* clip = canvas.ClipRegionView()) box = Intersect(box, clip->Box());
  if (box.IsEmpty()) return false;
  CairoImage image;
  image.surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, box.Width(), box.Height());
  if (cairo_surface_status(image.surface) != CAIRO_STATUS_SUCCESS) return false;
  cairo_pattern_t* mesh = cairo_pattern_create_mesh();
  for (const ShadedPatch& patch : patches) AddPatch(mesh, patch, box);
  cairo_t* cr = cairo_create(image.surface);
  cairo_set_source(cr, mesh);
  cairo_paint(cr);
  // Mesh errors also reach the context's status, which has to be read before the context is
  // destroyed.
  const bool painted = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
  cairo_destroy(cr);
  cairo_pattern_destroy(mesh);
  if (!painted) return false;
  std::unique_ptr<Surface> straight = StraightCopy(image.surface, box.Width(), box.Height());
  if (!straight) return false;
  canvas.AlphaBlend(box, *straight, straight->Bounds());
  return true;
}

}  // namespace os
