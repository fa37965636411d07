/*
 * Turns a text into placed glyph outlines in two stages: glyph children are laid out in the unit
 * square, then one matrix made from size, shear, angle and start moves them into place. Both
 * stages run on demand from BuildInterPoints. Changes to the text, font or flips discard the
 * glyphs, while changes to the placement discard only the points and the cached matrix. The
 * measures and hit tests request the points first, so that the group code they call finds the
 * glyphs made and placed.
 */
#include "engine/platform/outline_text.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/core/memory.h"
#include "engine/geometry/hit_test.h"
#include "engine/geometry/screen_metrics.h"
#include "engine/geometry/transform_2d.h"
#include "engine/platform/draw/device_fonts.h"
#include "engine/platform/draw/font_node.h"
#include "engine/platform/outline_glyph.h"
#include "engine/script/objects/dictionary.h"
#include "engine/script/script_context.h"

OutlineText::OutlineText(const char* name, NamedObject* parent)
    : OutlineGroup(ClassIdByName("OutlineText"), name, parent), spacing(2 * GetScreenMetrics().pixelUnit[0]) {}

void OutlineText::Clearance() {
  // Each pointer is nulled after its free, so the base class clearance runs with no pointer to
  // freed text left behind.
  for (char** owned : {&language, &fontName, &text}) {
    MemFree(*owned);
    *owned = nullptr;
  }
  OutlineGroup::Clearance();
}

bool OutlineText::SetText(const char* newText, unsigned char /*redraw*/) {
  if (!newText) return false;
  MemFree(text);
  text = NewString(newText);
  DropGlyphs();
  return true;
}

bool OutlineText::EnvironmentChanged(unsigned short code) {
  if (code != 1) return false;
  if (!OutlineChildren(this).empty()) DropGlyphs();
  return true;
}

// Fields are recognised by address. Before initialization a change neither drops glyphs nor clears
// points. Afterwards a glyph field costs a new layout and a placement field only new points.
void OutlineText::WhenAttributeChanged(void* field) {
  if (flags & kObjInitialized) {
    const void* glyphFields[] = {&text, &language, &fontName, &fontStyle, &fontWeight, &fontSize, &charSet, &spacing, &style, &step};
    const void* placeFields[] = {&start, &size, &shear, &angle};
    if (field == &step) PropagateOutlineStep(this, step);
    if (std::find(std::begin(glyphFields), std::end(glyphFields), field) != std::end(glyphFields))
      DropGlyphs();
    else if (std::find(std::begin(placeFields), std::end(placeFields), field) != std::end(placeFields))
      ClearInternalPoints();
  }
  // Runs for any field, because `style` itself may just have been set with the 3D bit.
  style &= ~uint32_t(kOutline3D);
  OutlineGroup::WhenAttributeChanged(field);
}

// ---- Glyphs ---------------------------------------------------------------------------------

FontNode* OutlineText::TextFont() {
  ScriptContext* context = g_scriptContext;
  FontNode* font = nullptr;
  if (context) {
    LanguageSpec* spoken = language && *language ? context->GetLanguage(language, this) : nullptr;
    font = context->GetFont(this, fontName, fontStyle, fontWeight, fontSize, charSet, 0.0, spoken, 0);
  }
  if (!font)
    if (DeviceFonts* fonts = GetDeviceFonts()) font = fonts->DefaultFont();
  return font;
}

void OutlineText::DropGlyphs() { ClearOutlineBuiltins(this); }

// The glyph has to exist as a child before its outline can be asked for. When SetChar leaves it
// without children it is taken out again, so Members() holds just the glyphs that have an outline.
bool OutlineText::AddGlyph(uint32_t code, FontNode* font, float x, WH& cell) {
  auto* glyph = new OutlineGlyph(nullptr, this);
  glyph->step = step;
  if (font->IsXorStroke(code)) glyph->style |= kOutlineXorRegion;
  glyph->Initialize();
  glyph->SetChar(code, font, style & kOutlineVFlip, cell);
  if (OutlineChildren(glyph).empty()) {
    glyph->RemoveForDelete();
    TreeNode::Free(glyph);
    return false;
  }
  if (x != 0) glyph->Translate(x, 0);
  return true;
}

// The glyphs stand side by side, each `spacing` after the one before; a
// space or a character without an outline advances by the width of a
// space. Then the row is scaled into the unit square.
void OutlineText::LayOutGlyphs() {
  if (!text || !*text) return;
  FontNode* font = TextFont();
  if (!font) return;
  if (g_scriptContext) g_scriptContext->LockFont(font);
  // A second terminator keeps a two-byte reader inside the copy.
  std::string shown(text, strnlen(text, kMaxTextBytes));
  shown.push_back('\0');
  const char* cursor = shown.c_str();
  // The size counts the added terminator: for "ab" it is 3, and `end` is cursor + 2, the first of
  // the two zeros.
  const char* const end = cursor + shown.size() - 1;
  const float space = font->StringSize(" ").w;
  float x = 0;
  float lineHeight = 0;
  while (cursor < end && *cursor) {
    // The loop has no step of its own and relies on GetChar to move the cursor. Codes below 32
    // take no room in the row.
    const uint32_t code = font->GetChar(cursor);
    if (code < 32) continue;
    WH cell{0, 0};
    if (code > 32 && AddGlyph(code, font, x, cell)) {
      x += cell.w + spacing;
      lineHeight = std::max(lineHeight, cell.h);
    } else {
      x += space;
    }
  }
  if (g_scriptContext) g_scriptContext->UnlockFont(font);
  const std::vector<Outline*> glyphs = Members();
  // x is the whole advance, including the spacing after the last glyph. Widths 3 and 5 with
  // spacing 1 give 10, so each glyph is scaled by 0.1 across. A row of spaces has no line height
  // and skips the division.
  if (x > 0 && lineHeight > 0)
    for (Outline* glyph : glyphs) glyph->ScaleAtOrigon(1 / x, 1 / lineHeight);
  if (style & kOutlineHFlip)
    for (Outline* glyph : glyphs) glyph->HFlip(0.5f);
}

// ---- Placement ------------------------------------------------------------------------------

const Matrix3* OutlineText::Placement() {
  if (placementMade_) return &placement_;
  Matrix3 m;
  InitialMatrix(m);
  bool any = false;
  Matrix3 factor;
  // Each factor is applied after those before it, so the order of the blocks matters. With width 2
  // and start 5, x = 1 goes to 2 and then 7; moving first would give 12.
  const auto then = [&] {
    array_multiplication_333(factor, m, m);
    any = true;
  };
  if (size.w != 1 || size.h != 1) {
    scale_2d(size.w, size.h, factor);
    then();
  }
  if (shear.x != 0) {
    shear_x(shear.x, 0, factor);
    then();
  }
  if (angle != 0) {
    rotation_2d(float(angle), factor);
    then();
  }
  if (shear.y != 0) {
    shear_y(shear.y, 0, factor);
    then();
  }
  if (start.x != 0 || start.y != 0) {
    translation_2d(start.x, start.y, factor);
    then();
  }
  if (!any) return nullptr;
  std::memcpy(placement_, m, sizeof m);
  placementMade_ = true;
  return &placement_;
}

OwnedGeoStream OutlineText::BuildInterPoints() {
  style &= ~uint32_t(kOutline3D);
  if (Members().empty()) LayOutGlyphs();
  // The glyphs' own points may have been placed before: they start again
  // from the unit square.
  const std::vector<Outline*> glyphs = Members();
  for (Outline* glyph : glyphs) glyph->ClearInternalPoints();
  OwnedGeoStream points = ChildPoints();
  const Matrix3* m = Placement();
  if (!points || !m) return points;
  ::Transform(*m, points.get());
  // The points were gathered before placement, so the glyphs' own draw points need the same matrix
  // to agree with them.
  for (Outline* glyph : glyphs) glyph->TransformDrawPoints(*m);
  return points;
}

// The matrix is dropped with the points, so the next Placement() reads the current fields.
void OutlineText::ClearInternalPoints() {
  placementMade_ = false;
  OutlineGroup::ClearInternalPoints();
}

// ---- Measures and tests ---------------------------------------------------------------------

float OutlineText::CurveLength() {
  GetInterPoints();
  return OutlineGroup::CurveLength();
}

XYWH OutlineText::BoundRect(int /*mode*/) {
  const GeoStream* points = GetInterPoints();
  if (!points) return XYWH{0, 0, 0, 0};
  return WithLeastOutlineExtent(GetRect(2, points));
}

void OutlineText::HitTest(float x, float y, unsigned long& status, unsigned long mode) {
  GetInterPoints();
  OutlineGroup::HitTest(x, y, status, mode);
}

float OutlineText::HitTest(float x, float y, unsigned long& status, Outline*& hit) {
  GetInterPoints();
  return OutlineGroup::HitTest(x, y, status, hit);
}

bool OutlineText::EdgeHitStatus(float x, float y, float tolerance, float& length, XY& hit, XY& direction) {
  GetInterPoints();
  return OutlineGroup::EdgeHitStatus(x, y, tolerance, length, hit, direction);
}

// ---- Editing --------------------------------------------------------------------------------

void OutlineText::Transform(const Matrix3& m) {
  Matrix3 joined;
  // The old placement is read before the fields are rewritten, and `m` is applied after it.
  if (const Matrix3* now = Placement())
    array_multiplication_333(m, *now, joined);
  else
    std::memcpy(joined, m, sizeof joined);
  // The points are placed by the old placement, then moved.
  TransformDrawPoints(m);
  XY scale{size.w, size.h};
  MatrixToPara(&joined, start, scale, shear, angle);
  size = WH{scale.x, scale.y};
  // The joined matrix is cached as it is, so the next Placement() returns it without a rebuild
  // from the fields.
  std::memcpy(placement_, joined, sizeof joined);
  placementMade_ = true;
  ClearSidePoints();
  cachedLength = -1.0f;
}

void OutlineText::Translate(float dx, float dy) {
  start.x += dx;
  start.y += dy;
  ClearInternalPoints();
}

void OutlineText::ScaleAtOrigon(float sx, float sy) {
  // Start scales together with size: start 3 and size 2 scaled by 2 become 6 and 4.
  start = XY{start.x * sx, start.y * sy};
  size = WH{size.w * sx, size.h * sy};
  ClearInternalPoints();
}

void OutlineText::ScaleAtOrigin(float sx, float sy, float /*sz*/) { OutlineText::ScaleAtOrigon(sx, sy); }

void OutlineText::HFlip(float /*axis*/) {
  style ^= kOutlineHFlip;
  DropGlyphs();
}

void OutlineText::VFlip(float /*axis*/) {
  style ^= kOutlineVFlip;
  DropGlyphs();
}
