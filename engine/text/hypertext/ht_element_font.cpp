/*
 * Finds an element's font in two steps: the style its paragraph derives gives the starting values,
 * then the values set in the element's own style replace them one by one. The font itself comes
 * from g_appContext, so there is none without it.
 */
#include "engine/text/hypertext/ht_element_font.h"

#include "engine/app/app_context.h"
#include "engine/text/hypertext/ht_elements.h"
#include "engine/text/hypertext/ht_styles.h"
#include "engine/text/hypertext/hyper_text.h"

namespace {

constexpr int kDefaultHyperTextFontSize = 16;

}  // namespace

TextStyleFields ParagraphTextStyle(HyperText& hypertext, HTPara& paragraph) {
  if (!paragraph.style) return TextStyleFields{};
  return DerivedTextStyle(paragraph.style->Fields(), hypertext.Sheet());
}

FontNode* ElementFont(NamedObject& element, const TextStyleFields& paragraphStyle, float fontScale) {
  if (!g_appContext) return nullptr;
  auto* styled = dynamic_cast<HTStyledElement*>(&element);
  const HTTextStyle* own = styled ? styled->style : nullptr;
  const char* face = paragraphStyle.font_name.empty() ? nullptr : paragraphStyle.font_name.c_str();
  int size = paragraphStyle.font_size;
  int weight = paragraphStyle.font_weight;
  unsigned long fontStyle = unsigned(paragraphStyle.font_style);
  uint16_t charSet = paragraphStyle.char_set;
  // Zero, an empty face name and kFontRegular count as unset here and leave the paragraph's value
  // in place.
  if (own) {
    if (own->font_name && own->font_name[0]) face = own->font_name;
    if (own->font_size != 0) size = own->font_size;
    if (own->font_weight != 0) weight = own->font_weight;
    if (own->char_set != 0) charSet = own->char_set;
    if (own->font_style != unsigned(kFontRegular)) fontStyle = own->font_style;
  }
  // The size is resolved before it is scaled, so the font scale is applied once to the final size.
  const int resolved = ResolveFontSize(size, paragraphStyle.font_size, kDefaultHyperTextFontSize);
  return g_appContext->GetFont(&element, face, fontStyle, weight, ShownFontSize(resolved, fontScale), charSet, 0,
                               nullptr, 0);
}
