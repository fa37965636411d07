// A canvas draws on a Surface with the aliased rules of the Windows drawing
// device the engine was designed on:
// - boxes of rectangles and ellipses exclude their right and bottom edges (one
//   more pixel each way with a null pen), a line excludes its last pixel;
// - one-pixel pens are our own Bresenham lines with dash patterns in pixels;
//   wider pens are stroked by Cairo without anti-aliasing;
// - polygons and paths take the pixels whose centres lie inside, by the
//   alternate (even-odd) or winding rule;
// - every pen and brush pixel goes through the binary raster operation, blits
//   through a ternary one; hatches and patterns are anchored at the origin;
// - in opaque background mode the gaps of dashes and hatches and the cells of
//   text are painted in the background colour;
// - the clip region applies to everything.
// While a path is being recorded, MoveTo, LineTo, PolyBezierTo, Polyline,
// Polygon and Rectangle add figures to the path instead of drawing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/os/brush.h"
#include "engine/os/font.h"
#include "engine/os/mask1.h"
#include "engine/os/path.h"
#include "engine/os/pen.h"
#include "engine/os/raster_op.h"
#include "engine/os/region.h"
#include "engine/os/surface.h"
#include "engine/os/types.h"

namespace os {

enum class BackgroundMode : uint8_t { Transparent, Opaque };

class Canvas {
 public:
  explicit Canvas(Surface& target);
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  Surface& Target() { return *surface_; }

  // State.
  void SetPen(const Pen& pen) { pen_ = pen; }
  const Pen& GetPen() const { return pen_; }
  void SetBrush(const Brush& brush) { brush_ = brush; }
  const Brush& GetBrush() const { return brush_; }
  void SetRop2(Rop2 op) { rop2_ = op; }
  Rop2 GetRop2() const { return rop2_; }
  void SetTextColor(Color32 c) { textColor_ = c; }
  Color32 TextColor() const { return textColor_; }
  void SetBackgroundColor(Color32 c) { backgroundColor_ = c; }
  Color32 BackgroundColor() const { return backgroundColor_; }
  void SetBackgroundMode(BackgroundMode m) { backgroundMode_ = m; }
  BackgroundMode GetBackgroundMode() const { return backgroundMode_; }
  void SetPolyFillMode(FillMode m) { fillMode_ = m; }
  FillMode PolyFillMode() const { return fillMode_; }
  // Without a font of its own the canvas draws with the stock system font.
  void SetFont(std::shared_ptr<Font> font) { font_ = std::move(font); }
  const std::shared_ptr<Font>& GetFont() const { return font_; }
  void SetCharacterExtra(int extra) { charExtra_ = extra; }
  int CharacterExtra() const { return charExtra_; }

  // Clipping. Without a clip region the whole surface is drawn on.
  void SetClipRegion(const Region& region);
  void RemoveClipRegion();
  std::optional<Region> GetClipRegion() const {
    MakeClipRegion();
    return clip_;
  }
  // The clip region without a copy (valid until the clip changes); null
  // without one.
  const Region* ClipRegionView() const {
    MakeClipRegion();
    return clip_ ? &*clip_ : nullptr;
  }
  // Whether there is a clip, not empty, that lies inside `box`.
  bool ClipLiesWithin(const IRect& box) const;
  // Narrows the clip for a while: `region` is cut by the clip in force and
  // becomes the clip; PopClip puts the clip in force before back as it was,
  // without computing it again.
  void PushClip(Region& region);
  // The same for one rectangle (its corners put in order): while the clip in force
  // is one rectangle too, no region is made until one is asked for.
  void PushClipBox(const IRect& box);
  void PopClip();
  // The clip region (the whole surface when there is none) combined with
  // `region`; false when the result is empty.
  bool CombineClip(const Region& region, RegionOp op);
  bool PointVisible(int x, int y) const;
  bool RectVisible(const IRect& rect) const;

  // Lines with the pen.
  void MoveTo(int x, int y);
  IPoint CurrentPosition() const { return position_; }
  void LineTo(int x, int y);  // the last pixel is not drawn
  void Polyline(const IPoint* points, size_t count);
  void PolyPolyline(const IPoint* points, const int* counts, size_t lines);
  // Cubic Bezier curves from the current position: three points per curve.
  void PolyBezierTo(const IPoint* points, size_t count);

  // Shapes, outlined with the pen and filled with the brush.
  void Rectangle(IRect box);
  void Polygon(const IPoint* points, size_t count);
  void Ellipse(IRect box);
  // Arcs run counter-clockwise from the ray through `start` to the ray
  // through `end` (equal rays: the whole ellipse).
  void Arc(IRect box, IPoint start, IPoint end);
  void Pie(IRect box, IPoint start, IPoint end);
  void Chord(IRect box, IPoint start, IPoint end);

  // Pixels: set as given (no raster operation), inside the clip region only.
  void SetPixel(int x, int y, Color32 c);
  // SetPixel for loops of single points: inside a clip of one box the pixel
  // is stored at once.
  void StorePixel(int x, int y, Color32 c) {
    if (clipIsBox_ && clipBox_.Contains(x, y)) {
      surface_->Row(y)[x] = (c.Packed() & kColorBits) | kOpaqueByte;
      return;
    }
    SetPixel(x, y, c);
  }
  Color32 GetPixel(int x, int y) const;

  // Regions.
  void FillRegion(const Region& region, const Brush& brush);
  void FrameRegion(const Region& region, const Brush& brush, int width, int height);
  void InvertRegion(const Region& region);

  // Text in the font's code page; (x, y) is the top left of the text cell.
  void TextOut(int x, int y, std::string_view text);
  TextSize TextExtent(std::string_view text) const;

  // Paths.
  void BeginPath();
  void EndPath();
  void AbortPath();
  void CloseFigure();
  bool IsRecordingPath() const { return recording_; }
  // These use up the ended path; false when there is none.
  bool FillPath();
  bool StrokePath();
  bool StrokeAndFillPath();
  std::optional<Region> PathToRegion();
  bool ClipToPath(RegionOp op);

  // Blits with a ternary raster operation over the brush (pattern), the
  // source and this surface. `source` may be null when the code does not
  // read it; it may be this canvas's own surface.
  void BitBlt(int x, int y, int w, int h, const Surface* source, int sx, int sy, uint8_t rop);
  // Nearest-neighbour stretching; negative sizes mirror.
  void StretchBlt(int x, int y, int w, int h, const Surface* source, int sx, int sy, int sw, int sh, uint8_t rop);
  // `foreRop` where the mask bit is 1, `backRop` where it is 0.
  void MaskBlt(int x, int y, int w, int h, const Surface* source, int sx, int sy, const Mask1& mask, int mx, int my,
               uint8_t foreRop, uint8_t backRop);
  // The source rectangle mapped onto the parallelogram whose upper-left,
  // upper-right and lower-left corners are given; copies where the mask
  // (when given) has a 1 bit.
  void PlgBlt(const IPoint corners[3], const Surface& source, int sx, int sy, int w, int h, const Mask1* mask, int mx,
              int my);
  // The same mapping as PlgBlt for a source whose fourth byte is straight
  // alpha, blended over this surface.
  void PlgAlphaBlend(const IPoint corners[3], const Surface& source, int sx, int sy, int w, int h);
  // Blends a source whose fourth byte is straight alpha, stretched to dest.
  void AlphaBlend(IRect dest, const Surface& source, IRect sourceRect);

 private:
  struct PaintSource;
  struct SpanWriter;
  struct DashState;

  // Painting primitives: all apply the clip.
  template <class F>
  void ForClipped(int y, int x0, int x1, F&& f) const;
  void PaintSpans(const std::vector<Span>& spans, const PaintSource& source);
  void PaintRect(const IRect& rect, const PaintSource& source);
  void PaintPixel(int x, int y, uint32_t color);
  PaintSource PenSource() const;
  PaintSource BrushSource(const Brush& brush) const;

  // Outlines.
  void ThinLine(IPoint a, IPoint b, DashState& dash);
  void ThinPolyline(const std::vector<IPoint>& points, bool closed);
  void StrokeFigures(const Path& path);
  void StrokeWide(const Path& path);
  void FillContours(const std::vector<Contour>& contours, FillMode mode);
  void EllipseShape(IRect box, int kind, IPoint start, IPoint end);

  // Blit helpers.
  template <class Each>
  void ForParallelogram(const IPoint corners[3], const Surface& source, int sx, int sy, int w, int h, Each each);
  uint32_t PatternAt(const PaintSource& pattern, int x, int y) const;
  void CopyOpaque(const IRect& dest, const Surface& source, int ox, int oy);

  Surface* surface_;
  Pen pen_;
  Brush brush_;
  Rop2 rop2_ = Rop2::CopyPen;
  Color32 textColor_{0, 0, 0, 255};
  Color32 backgroundColor_{255, 255, 255, 255};
  BackgroundMode backgroundMode_ = BackgroundMode::Opaque;
  FillMode fillMode_ = FillMode::Alternate;
  std::shared_ptr<Font> font_;
  int charExtra_ = 0;
  IPoint position_{};

  void KeepClipRects(const Region& region);
  void KeepClipBox(const IRect& box);
  static void NarrowRegion(Region& region, const Region& clip);
  // The clip region of a clip pushed as a box, made when first asked for.
  void MakeClipRegion() const;
  void SaveClip();

  mutable std::optional<Region> clip_;
  // Set while the clip is this one rectangle and clip_ is not made yet.
  mutable std::optional<IRect> clipAsBox_;
  std::vector<IRect> clipRects_;  // the clip region within the surface, in bands
  IRect clipBox_;
  bool clipIsBox_ = true;
  // The clips that PushClip narrowed, the latest last.
  struct ClipState {
    std::optional<Region> clip;
    std::optional<IRect> clipAsBox;
    std::vector<IRect> rects;
    IRect box;
    bool isBox;
  };
  std::vector<ClipState> clipStack_;
  size_t clipDepth_ = 0;  // the states in force; those above wait for reuse

  Path path_;
  bool recording_ = false;
  bool pathReady_ = false;

  // The last filled polygon and its spans, kept for the next while they are
  // small: a canvas fills many small shapes.
  static constexpr size_t kKeptSpans = 4096;
  std::vector<Contour> polygon_;
  std::vector<Span> spans_;
  // A row of this surface taken aside by a copy within the row.
  std::vector<uint32_t> rowAside_;
  // The source column of each destination column of a stretch.
  std::vector<int> stretchColumns_;
};

}  // namespace os
