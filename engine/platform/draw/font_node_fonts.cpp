/*
 * Answers the drawing device's questions about fonts from font nodes, and makes scaled or turned
 * copies on demand. TransformedFont derives a request from the node's os font, looks for it among
 * the kept copies and otherwise opens a new font in a node that the cache owns. Callers must not
 * free that node or keep it for long: newer copies push it out, and a hit does not renew its age.
 */
#include "engine/platform/draw/font_node_fonts.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/platform/draw/font_node.h"

namespace {

// Scaled and turned copies kept at once; the oldest goes first.
constexpr size_t kMaxCopies = 32;

}  // namespace

FontNodeFonts::FontNodeFonts() = default;

FontNodeFonts::~FontNodeFonts() {
  // Another object may have been installed since; it stays in place.
  if (GetDeviceFonts() == this) SetDeviceFonts(nullptr);
  for (Copy& c : copies_) TreeNode::Free(c.node);
}

std::shared_ptr<os::Font> FontNodeFonts::OsFont(FontNode* font) { return font ? font->fontHandle : nullptr; }

void FontNodeFonts::StoreMetrics(FontNode* font, const os::FontMetrics&) {
  // The node keeps the metrics of its own font in logical units.
  if (font && font->fontHandle) font->SetFont(font->fontHandle);
}

float FontNodeFonts::Angle(FontNode* font) { return font ? float(font->angle * 180.0 / std::numbers::pi) : 0.0f; }

FontNode* FontNodeFonts::TransformedFont(FontNode* font, float scale, float angle) {
  if (!font || !font->fontHandle || !(scale > 0) || !std::isfinite(scale) || !std::isfinite(angle)) return nullptr;
  os::FontRequest request = font->fontHandle->Request();
  // A height of 0 leaves nothing to scale, so the negated em height stands in. For example, -16 at
  // scale 1.5 becomes -24.
  const int base = request.height != 0 ? request.height : -font->fontHandle->Metrics().emHeight;
  const double scaled = std::clamp(double(base) * scale, -4096.0, 4096.0);
  request.height = int(std::lround(scaled));
  // Very small scales round to 0, which would ask for no particular height; the sign is kept.
  if (request.height == 0) request.height = base < 0 ? -1 : 1;
  // Tenths of a degree within one turn: 450 degrees give 900.
  request.escapement = int(std::lround(std::fmod(double(angle), 360.0) * 10));
  for (const Copy& c : copies_) {
    const os::FontRequest& r = c.request;
    if (c.original == font && r.face == request.face && r.height == request.height && r.weight == request.weight &&
        r.italic == request.italic && r.charset == request.charset && r.escapement == request.escapement)
      return c.node;
  }
  std::shared_ptr<os::Font> made = os::Font::Open(request);
  if (!made) return nullptr;
  if (copies_.size() >= kMaxCopies) {
    // Pointers handed out for this copy end here.
    TreeNode::Free(copies_.front().node);
    copies_.erase(copies_.begin());
  }
  auto* node = new FontNode(nullptr, nullptr);
  node->style = font->style;
  node->weight = font->weight;
  node->size = font->size;
  node->char_set = font->char_set;
  node->extraSpacing = font->extraSpacing;
  // Taken from the rounded escapement, so Angle() reports the turn the os font really has.
  node->angle = double(request.escapement) / 10.0 * std::numbers::pi / 180.0;
  node->SetFont(std::move(made));
  copies_.push_back(Copy{font, request, node});
  return node;
}

int FontNodeFonts::CharBytes(FontNode* font, const char* text) {
  if (!text || !*text) return 0;
  if (!font) return 1;
  const char* cursor = text;
  font->GetChar(cursor);
  return int(cursor - text);
}
