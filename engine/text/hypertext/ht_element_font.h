// The font a hypertext element shows its text in: its own text style merged
// over the text style its paragraph derives, the size resolved against the
// paragraph's and scaled by the hypertext's font scale.
#pragma once

#include "engine/text/hypertext/text_style_fields.h"

class FontNode;
class NamedObject;
class HTPara;
class HyperText;

// The text style a paragraph derives from its style and the hypertext's
// style sheet; the plain fields without a style.
TextStyleFields ParagraphTextStyle(HyperText& hypertext, HTPara& paragraph);
// The element's font for a paragraph deriving `paragraphStyle`; an element
// without a style of its own takes the paragraph's. Null without fonts.
FontNode* ElementFont(NamedObject& element, const TextStyleFields& paragraphStyle, float fontScale);
