// A label as a vector outline: the glyph of its first character, brought to
// the unit of the size asked for and turned as the label is turned.
#include <algorithm>

#include "engine/app/app_context.h"
#include "engine/geometry/matrix.h"
#include "engine/platform/draw/font_node.h"
#include "engine/platform/draw/glyph_outline.h"
#include "engine/platform/outline_group.h"
#include "engine/ui/controls/label/label.h"

namespace {

// The smallest side of a size the outline is brought to.
constexpr float kLabelOutlineMinSide = 0.00001f;

// The glyph's place: scaled by k, turned about the scaled centre, moved to
// the scaled position; each factor multiplied in front of the ones before.
void LabelOutlinePlacement(float k, double turn, const XY& pivot, const XY& position, Matrix3& m) {
  scale_2d(k, k, m);
  Matrix3 factor;
  rotation_2d(static_cast<float>(turn), pivot, factor);
  array_multiplication_333(factor, m, m);
  translation_2d(k * position.x, k * position.y, factor);
  array_multiplication_333(factor, m, m);
}

}  // namespace

Outline* Label::GetOutline(Outline* parent, XY& position, WH& size) {
  if (!text.string || !*text.string || !g_appContext) return nullptr;
  const float side = std::min(size.w, size.h);
  if (!(side >= kLabelOutlineMinSide)) return nullptr;
  ResolvedFontSize();
  const char* face = text.font_name && *text.font_name ? text.font_name : nullptr;
  FontNode* font = g_appContext->GetFont(this, face, text.font_style, text.font_weight, text.font_size,
                                         text.char_set, 0.0, nullptr, 0);
  if (!font) return nullptr;
  const char* cursor = text.string;
  const uint32_t character = font->GetChar(cursor);
  auto* glyph = new OutlineGroup(nullptr, parent);
  WH cell{0, 0};
  GetTextoutline(character, font, glyph, 0, cell);
  const float k = 1 / side;
  const XY pivot{k * center.x * cell.w, k * center.y * cell.h};
  Matrix3 placement;
  LabelOutlinePlacement(k, angle, pivot, position, placement);
  glyph->Transform(placement);
  glyph->Initialize();
  return glyph;
}
