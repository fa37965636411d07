// The layout of a hypertext: one pass over its paragraphs that cuts each
// into tokens (measured once), fills lines with them by the paragraph's
// wrap mode, aligns and justifies each line, and leaves line records, runs
// of characters and element positions behind.
#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/geometry/geo_scalar.h"
#include "engine/platform/draw/font_node.h"
#include "engine/text/hypertext/ht_element_font.h"
#include "engine/text/hypertext/ht_elements.h"
#include "engine/text/hypertext/ht_styles.h"
#include "engine/text/hypertext/ht_variable.h"
#include "engine/text/hypertext/hyper_text.h"
#include "engine/ui/controls/paint/paint_device.h"

namespace {

// What text sits on in a line when nothing taller is there: four times a
// paragraph spacing of four pixels.
constexpr int kStartTextHeightPixels = 16;
constexpr int kDefaultTabBlanks = 5;
constexpr float kFitSlack = 0.0001f;
// Lines left empty by floats in the way before the next line goes straight
// below the nearest of them.
constexpr int kEmptyLinesBeforeJump = 8;

enum WrapMode { kWrapNormal = 0, kWrapNone = 1, kWrapNoCollapse = 2 };

template <typename Visit>
void ForEachChildNode(TreeNode* node, Visit visit) {
  TreeNode* first = node ? node->firstChild : nullptr;
  for (TreeNode* child = first; child; child = child->Next() == first ? nullptr : child->Next()) visit(child);
}

bool IsTextSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

int TokenKindOf(ElementKind kind) {
  switch (kind) {
    case ElementKind::kBlank: return kTokenBlankElement;
    case ElementKind::kBreak: return kTokenBreak;
    case ElementKind::kCount: return kTokenCount;
    case ElementKind::kAnchor: return kTokenAnchor;
    case ElementKind::kTab: return kTokenTab;
    case ElementKind::kTime: return kTokenTime;
    case ElementKind::kDate: return kTokenDate;
    case ElementKind::kVariable: return kTokenVariable;
    default: return kTokenObject;
  }
}

int WrapModeOf(HTParaStyle* style, const StyleSheet& sheet) {
  if (!style) return kWrapNormal;
  auto modeOf = [](unsigned format) {
    if (format & kParaNoWrap) return int(kWrapNone);
    if (format & kParaNoCollapse) return int(kWrapNoCollapse);
    return -1;
  };
  if (int own = modeOf(style->format); own >= 0) return own;
  if (style->base_style) {
    if (const ParaStyleFields* base = FindParaStyle(sheet, style->base_style)) {
      if (int inherited = modeOf(base->format); inherited >= 0) return inherited;
    }
  }
  return kWrapNormal;
}

}  // namespace

// One layout pass over a hypertext.
class HTLayoutPass {
 public:
  HTLayoutPass(HyperText& text, XY origin, WH reference) : text_(text), origin_(origin), reference_(reference) {}

  void Run() {
    ObjectsOutsideFlow();
    ForEachChildNode(&text_, [&](TreeNode* child) {
      if (auto* paragraph = dynamic_cast<HTPara*>(NamedObjectOf(child))) Paragraph(*paragraph);
    });
    if (lastParagraph_) {
      XYWH& box = lastParagraph_->layoutBox;
      box.h = std::max(box.h, greatestBottom_ - box.y);
    }
    text_.layoutSize_ = WH{std::max({reference_.w, greatestWidth_, absoluteRight_}),
                           std::max({greatestBottom_, y_, absoluteBottom_})};
  }

 private:
  struct Token {
    int kind = 0;
    HTElement* element = nullptr;
    FontNode* font = nullptr;
    int offset = 0;
    int count = 0;
    float width = 0;
    float height = 0;
    float blank = 0;     // the width of " " in the token's font
    bool glued = false;  // a word that runs on into the next element's first word
    uint32_t attach = 0;  // embedded objects
  };
  // An object that text steps over (a float) or that narrows the band (a
  // side obstacle), in layout coordinates.
  struct Obstacle {
    float left = 0, top = 0, right = 0, bottom = 0;
    float margin = 0;
    int side = 0;  // side obstacles: kSideRight or kSideLeft
    HTObject* object = nullptr;  // its outline shapes the band's edge
  };
  // An object hung below the line being filled.
  struct Hung {
    HTObject* object = nullptr;
    WH size;
  };
  // What filling a line changes, kept to fill it again for a taller band.
  struct LineState {
    size_t next = 0;
    int nextOffset = 0;
    int split = 0;
    size_t nextStop = 0;
    float lastTextHeight = 0;
    float defaultTab = 0;
    size_t floats = 0, sides = 0;
  };
  // A token (or the piece of one) on the line being filled.
  struct Placed {
    size_t token = 0;
    int offset = 0;
    int count = 0;
    float x = 0;
    float width = 0;
    int gapsBefore = 0;
    bool gap = false;
    int obstacle = -1;  // the float the item put on the list
  };

  static constexpr int kSideRight = 1, kSideLeft = 2;

  float Horizontal(float v) const { return v >= kGeoUnset ? ModifiedGeoScalar(v, reference_.w) : v; }
  float Vertical(float v) const { return v >= kGeoUnset ? ModifiedGeoScalar(v, reference_.h) : v; }

  void Paragraph(HTPara& paragraph) {
    lastParagraph_ = &paragraph;
    paragraph_ = &paragraph;
    HTParaStyle* style = paragraph.style;
    paragraphText_ = ParagraphTextStyle(text_, paragraph);
    paragraphFont_ = ElementFont(paragraph, paragraphText_, text_.font_scale);
    mode_ = WrapModeOf(style, text_.Sheet());
    align_ = style ? style->align : kAlignLeft;
    firstIndent_ = style ? Horizontal(style->first_indent) : 0;
    lineSpacing_ = style ? Vertical(style->spacing) : 0;
    tabs_.clear();
    if (style && style->tabs) {
      for (const TabStop& stop : style->Fields().tabs) tabs_.push_back(Horizontal(stop.position));
    }
    const float top = y_;
    left_ = origin_.x + (style ? Horizontal(style->begin_indent) : 0);
    right_ = origin_.x + reference_.w - (style ? Horizontal(style->end_indent) : 0);
    const float spacingBefore = style ? Vertical(style->spacing_before) : 0;
    y_ += spacingBefore;
    paragraph.x = origin_.x;
    paragraph.y = top;
    paragraphTop_ = top;

    const float defaultLeft = left_, defaultRight = right_;
    kept_.clear();
    columns_.clear();
    background_ = nullptr;
    const bool room = AttachedObjectsBefore(paragraph);
    contentTop_ = y_;
    Tokenize(paragraph);
    if (room) Lines();
    AttachedObjectsAfter(defaultLeft, defaultRight);
    left_ = defaultLeft;
    right_ = defaultRight;

    y_ += style ? Vertical(style->spacing_after) : 0;
    greatestBottom_ = std::max(greatestBottom_, y_);
    greatestWidth_ = std::max(greatestWidth_, right_ - origin_.x);
    paragraph.layoutBox = XYWH{origin_.x, top, right_ - origin_.x, y_ - top};
    if (background_) SizeObject(*background_, right_ - left_, y_ - top);
    paragraph.laidOut = true;
    ForEachChildNode(&paragraph, [](TreeNode* child) {
      if (auto* run = dynamic_cast<HTString*>(NamedObjectOf(child))) FixRunBox(*run);
    });
  }

  // ---- Embedded objects

  // The object's size as the text shows it: sized to the height of "fgM" in
  // its paragraph's font when it follows the text size, keeping its shape.
  WH ObjectSize(HTObject& object) {
    WH size = object.ShownSize();
    if (!(object.attach & kAttachTextSize) || size.h <= 0) return size;
    FontNode* font = ElementFont(object, paragraphText_, text_.font_scale);
    if (!font) return size;
    const float height = font->StringSize("fgM", 3).h;
    return WH{size.w * height / size.h, height};
  }

  // Places the object at (atX, atY) of the layout with that size.
  void PlaceObject(HTObject& object, float atX, float atY, float width, float height) {
    const XY base = ObjectBase(object);
    object.RenderSelf(atX - base.x, atY - base.y, width, height);
    SizeObject(object, width, height);
    if (object.attach & kAttachTextSize) object.ScaleShownTo(height);
  }

  static void SizeObject(HTObject& object, float width, float height) {
    object.layoutWidth = width;
    object.layoutHeight = height;
    object.placedWidth = width;
    object.lineHeight = height;
  }

  // Where the object's own position counts from: its paragraph, or the
  // hypertext's origin.
  XY ObjectBase(HTObject& object) const {
    if (auto* paragraph = dynamic_cast<HTPara*>(NamedObjectOf(object.parent))) return XY{paragraph->x, paragraph->y};
    return origin_;
  }

  // Objects directly under the hypertext, then the absolute ones of the
  // paragraphs: each where its own position says, and a float of the text.
  void ObjectsOutsideFlow() {
    auto outside = [&](HTObject& object) {
      const XY at{object.x + origin_.x, object.y + origin_.y};
      const WH size = object.ShownSize();
      object.placed = true;
      SizeObject(object, size.w, size.h);
      absoluteRight_ = std::max(absoluteRight_, at.x + size.w);
      absoluteBottom_ = std::max(absoluteBottom_, at.y + size.h);
      floats_.push_back(ObstacleOf(object, at.x, at.y, size.w, size.h, Horizontal(object.margin)));
    };
    ForEachChildNode(&text_, [&](TreeNode* child) {
      if (auto* object = dynamic_cast<HTObject*>(NamedObjectOf(child))) outside(*object);
    });
    ForEachChildNode(&text_, [&](TreeNode* child) {
      if (!dynamic_cast<HTPara*>(NamedObjectOf(child))) return;
      ForEachChildNode(child, [&](TreeNode* node) {
        auto* object = dynamic_cast<HTObject*>(NamedObjectOf(node));
        if (object && object->obj && (object->attach & kAttachAbsolute)) outside(*object);
      });
    });
  }

  // The paragraph's rows and columns placed before its lines; false when
  // the columns leave the lines no room.
  bool AttachedObjectsBefore(HTPara& paragraph) {
    bool room = true;
    ForEachChildNode(&paragraph, [&](TreeNode* child) {
      auto* object = dynamic_cast<HTObject*>(NamedObjectOf(child));
      if (!object || !object->obj || (object->attach & kAttachAbsolute)) return;
      const uint32_t bits = object->attach & (kAttachLeft | kAttachRight | kAttachTop | kAttachBottom);
      if (!(bits & (kAttachTop | kAttachBottom))) return;
      const WH size = ObjectSize(*object);
      const float bandWidth = right_ - left_;
      switch (bits) {
        case kAttachTop | kAttachLeft:
        case kAttachTop | kAttachRight: {
          const bool left = bits & kAttachLeft;
          const float at = left ? left_ : right_ - size.w;
          PlaceObject(*object, at, paragraphTop_, size.w, size.h);
          const Obstacle box = ObstacleOf(*object, at, paragraphTop_, size.w, size.h, Horizontal(object->margin),
                                          left ? kSideLeft : kSideRight);
          floats_.push_back(box);
          sides_.push_back(box);
          greatestBottom_ = std::max(greatestBottom_, box.bottom);
          break;
        }
        case kAttachTop | kAttachLeft | kAttachRight:
          PlaceObject(*object, left_, y_, bandWidth, size.h);
          y_ += size.h;
          break;
        case kAttachBottom | kAttachTop | kAttachLeft:
          PlaceObject(*object, left_, y_, size.w, size.h);
          columns_.push_back(object);
          left_ += size.w;
          room = room && bandWidth > size.w;
          break;
        case kAttachBottom | kAttachTop | kAttachRight:
          right_ -= size.w;
          PlaceObject(*object, right_, y_, size.w, size.h);
          columns_.push_back(object);
          room = room && bandWidth > size.w;
          break;
        case kAttachLeft | kAttachRight | kAttachTop | kAttachBottom:
          PlaceObject(*object, left_, paragraphTop_, bandWidth, size.h);
          background_ = object;
          break;
        case kAttachTop:
          break;
        default:  // the other rows below the lines
          kept_.push_back(object);
          break;
      }
    });
    return room;
  }

  // The rows kept for below the lines, at the defaults the paragraph
  // started with; the columns reach down to the end of the content.
  void AttachedObjectsAfter(float defaultLeft, float defaultRight) {
    for (HTObject* object : kept_) {
      const WH size = ObjectSize(*object);
      const uint32_t sides = object->attach & (kAttachLeft | kAttachRight);
      if (sides == kAttachLeft || sides == kAttachRight) {
        const bool left = sides == kAttachLeft;
        const float at = left ? defaultLeft : defaultRight - size.w;
        PlaceObject(*object, at, y_, size.w, size.h);
        sides_.push_back(ObstacleOf(*object, at, y_, size.w, size.h, Horizontal(object->margin),
                                    left ? kSideLeft : kSideRight));
      } else {
        PlaceObject(*object, defaultLeft, y_, defaultRight - defaultLeft, size.h);
      }
      y_ += size.h;
    }
    for (HTObject* column : columns_) SizeObject(*column, column->layoutWidth, y_ - contentTop_);
  }

  // ---- Tokens

  void Tokenize(HTPara& paragraph) {
    tokens_.clear();
    ForEachChildNode(&paragraph, [&](TreeNode* child) {
      auto* element = dynamic_cast<HTElement*>(NamedObjectOf(child));
      if (!element) return;
      if (auto* variable = dynamic_cast<HTVariable*>(element)) {
        TokenizeVariable(*variable);
        return;
      }
      if (auto* run = dynamic_cast<HTString*>(element)) {
        TokenizeText(*run);
        return;
      }
      if (auto* stamp = dynamic_cast<HTStamp*>(element)) {
        TokenizeStamp(*stamp);
        return;
      }
      // A word glued to an element that is no text stands alone.
      if (!tokens_.empty()) tokens_.back().glued = false;
      Token token;
      token.kind = TokenKindOf(element->Kind());
      token.element = element;
      if (auto* blank = dynamic_cast<HTBlank*>(element)) {
        token.width = Horizontal(blank->width);
        token.height = Vertical(blank->height);
      } else if (auto* embedded = dynamic_cast<HTObject*>(element)) {
        // Rows and columns of the paragraph are placed around its lines;
        // backgrounds, foregrounds and empty holders not at all.
        constexpr uint32_t kNotInLine = kAttachTop | kAttachBottom | kAttachBackground | kAttachForeground;
        if (!embedded->obj || (embedded->attach & kNotInLine)) return;
        const WH size = ObjectSize(*embedded);
        token.attach = embedded->attach;
        token.width = size.w + ((embedded->attach & kAttachFloat) ? Horizontal(embedded->margin) : 0);
        token.height = size.h;
      }
      tokens_.push_back(token);
    });
    if (!tokens_.empty()) tokens_.back().glued = false;
  }

  // A variable's text is one word that never breaks; an empty one takes
  // no room.
  void TokenizeVariable(HTVariable& variable) {
    if (!tokens_.empty()) tokens_.back().glued = false;
    FontNode* font = variable.EnsureText() ? ElementFont(variable, paragraphText_, text_.font_scale) : nullptr;
    if (!font) return;
    Token token;
    token.kind = kTokenVariable;
    token.element = &variable;
    token.font = font;
    token.count = int(std::strlen(variable.text));
    const WH size = font->GetMixedStringSize(variable.text, token.count, 8);
    token.width = size.w;
    token.height = size.h;
    tokens_.push_back(token);
  }

  // A time or date is one word of its formatted text.
  void TokenizeStamp(HTStamp& stamp) {
    if (!tokens_.empty()) tokens_.back().glued = false;
    FontNode* font = ElementFont(stamp, paragraphText_, text_.font_scale);
    const std::string& shown = stamp.Text();
    if (!font || shown.empty()) return;
    Token token;
    token.kind = TokenKindOf(stamp.Kind());
    token.element = &stamp;
    token.font = font;
    token.count = int(shown.size());
    const WH size = font->GetMixedStringSize(shown.c_str(), token.count, 8);
    token.width = size.w;
    token.height = size.h;
    tokens_.push_back(token);
  }

  void TokenizeText(HTString& run) {
    const char* text = run.text;
    if (!text || !text[0]) return;
    FontNode* font = ElementFont(run, paragraphText_, text_.font_scale);
    if (!font) return;
    const WH blank = font->StringSize(" ", 1);
    const int length = int(std::strlen(text));
    bool first = true;
    for (int i = 0; i < length;) {
      Token token;
      token.element = &run;
      token.font = font;
      token.offset = i;
      token.blank = blank.w;
      if (IsTextSpace(text[i])) {
        if (mode_ == kWrapNone && text[i] == '\n') {
          token.kind = kTokenNewline;
          token.count = 1;
          token.height = blank.h;
        } else {
          int end = i;
          const bool keepReturns = mode_ == kWrapNone;
          while (end < length && IsTextSpace(text[end]) && !(keepReturns && text[end] == '\n')) ++end;
          token.kind = kTokenBlank;
          token.count = end - i;
          token.width = float(token.count) * blank.w;
          const bool loneReturn = token.count == 1 && (text[i] == '\n' || text[i] == '\r');
          token.height = mode_ == kWrapNormal && loneReturn ? 0 : blank.h;
        }
      } else {
        int step = 0;
        font->NextCharAfterWord(text + i, step);
        step = std::max(step, 1);
        // A word stops at the next blank even when the font's step runs on.
        int end = i;
        while (end < i + step && end < length && !IsTextSpace(text[end])) ++end;
        token.kind = kTokenWord;
        token.count = std::max(end - i, 1);
        token.width = font->StringSize(text + i, token.count).w;
        token.height = blank.h;
      }
      // The first word of a text element joins the word the previous text
      // element ended with.
      if (first && !tokens_.empty()) {
        Token& before = tokens_.back();
        before.glued = before.glued && token.kind == kTokenWord;
      }
      first = false;
      const int end = token.offset + token.count;
      token.glued = token.kind == kTokenWord && end >= length && !FontNode::IsSeperator(uint8_t(text[token.offset]));
      tokens_.push_back(token);
      i = end;
    }
  }

  // ---- Lines

  void Lines() {
    next_ = 0;
    nextOffset_ = 0;
    split_ = 0;
    firstLine_ = true;
    lastTextHeight_ = PixelLength(1) * kStartTextHeightPixels;
    defaultTab_ = kDefaultTabBlanks * (paragraphFont_ ? paragraphFont_->StringSize(" ", 1).w : PixelLength(4));
    do {
      Line();
    } while (next_ < tokens_.size());
  }

  float ParagraphLineHeight() const {
    const int size = ShownFontSize(ResolveFontSize(paragraphText_.font_size, 0, 16), text_.font_scale);
    return float(std::max(size, 1)) * PixelLength(1);
  }

  // The width of a glued word chain from the token at `index` (from
  // `offset` into it).
  float ChainWidth(size_t index, int offset) {
    float width = TokenRestWidth(index, offset);
    while (tokens_[index].glued && index + 1 < tokens_.size() && tokens_[index + 1].kind == kTokenWord)
      width += tokens_[++index].width;
    return width;
  }

  float TokenRestWidth(size_t index, int offset) {
    const Token& token = tokens_[index];
    if (offset == 0) return token.width;
    return token.width - PrefixWidths(index)[size_t(offset)];
  }

  // The widths of the token's first n bytes for every n, worked out once
  // for the word being cut.
  const std::vector<float>& PrefixWidths(size_t index) {
    if (prefixToken_ == index && !prefix_.empty()) return prefix_;
    const Token& token = tokens_[index];
    const char* word = static_cast<HTString*>(token.element)->text + token.offset;
    prefix_.assign(size_t(token.count) + 1, 0.0f);
    float sum = 0;
    for (int pos = 0; pos < token.count;) {
      int next = pos;
      token.font->NextChar(word, next);
      next = std::clamp(next, pos + 1, token.count);
      sum += token.font->StringSize(word + pos, next - pos).w;
      for (int k = pos + 1; k <= next; ++k) prefix_[size_t(k)] = sum;
      pos = next;
    }
    prefixToken_ = index;
    return prefix_;
  }

  float TabTarget(float x) {
    while (nextStop_ < tabs_.size() && tabs_[nextStop_] < x) ++nextStop_;
    if (nextStop_ < tabs_.size()) return tabs_[nextStop_++];
    return x + defaultTab_;
  }

  // ---- Floats and the band

  // The obstacle an object placed at (left, top) makes: its box, and with
  // an outline the heights of the outline's top and bottom.
  static Obstacle ObstacleOf(HTObject& object, float left, float top, float width, float height, float margin,
                             int side = 0) {
    Obstacle box{left, top, left + width, top + height, margin, side, &object};
    if (!object.outline) return box;
    object.ComputeWrapPoints();
    box.top = object.WrapTop();
    box.bottom = object.WrapBottom();
    return box;
  }

  // The edge a side obstacle with an outline gives the band [top, bottom]:
  // where its outline crosses the band's top and bottom, the outermost on
  // the text's side; its box's edge without a crossing inside the object.
  static float OutlineEdge(const Obstacle& side, float top, float bottom) {
    const float boxEdge = side.side == kSideRight ? side.left : side.right;
    HTObject* object = side.object;
    const float height = side.bottom - side.top;
    const float width = side.right - side.left;
    if (!object || !object->outline || height <= 0 || width <= 0) return boxEdge;
    const bool greatest = side.side == kSideLeft;
    const float boxTop = object->WrapOrigin().y;
    const float boxHeight = object->MySize().h;
    if (boxHeight <= 0) return boxEdge;
    bool found = false;
    float edge = 0;
    for (const float y : {top, bottom}) {
      float crossing = 0;
      if (!object->OutlineCrossing((y - boxTop) / boxHeight, greatest, crossing)) continue;
      if (!found || (greatest ? crossing > edge : crossing < edge)) edge = crossing;
      found = true;
    }
    if (!found || edge < 0 || edge > 0.999f) return boxEdge;
    return side.left + edge * width;
  }

  static bool Overlaps(const Obstacle& o, float top, float bottom) {
    return o.bottom > top && (o.top < bottom || o.top <= top);
  }

  // The limits of the band [top, bottom]: the defaults narrowed by the side
  // obstacles it meets.
  void Band(float top, float bottom, float& left, float& right) const {
    left = left_;
    right = right_;
    for (const Obstacle& side : sides_) {
      if (!Overlaps(side, top, bottom)) continue;
      if (side.side == kSideRight)
        right = std::min(right, OutlineEdge(side, top, bottom));
      else
        left = std::max(left, OutlineEdge(side, top, bottom));
    }
  }

  // `x` moved past every float of the band [top, bottom] that the span
  // [x, x + width] meets, the margin widening each on the left.
  float StepOverFloats(float x, float width, float top, float bottom) const {
    for (size_t round = 0; round <= floats_.size(); ++round) {
      bool moved = false;
      for (const Obstacle& f : floats_) {
        if (!Overlaps(f, top, bottom) || f.left - f.margin >= x + width || f.right <= x) continue;
        x = f.right + f.margin;
        moved = true;
      }
      if (!moved) break;
    }
    return x;
  }

  bool FloatsMeet(float top, float bottom) const {
    return std::any_of(floats_.begin(), floats_.end(), [&](const Obstacle& f) { return Overlaps(f, top, bottom); });
  }

  // The lowest bottom of the floats the band meets; `fallback` for none.
  float LowestFloatBottom(float top, float bottom, float fallback) const {
    float lowest = fallback;
    bool any = false;
    for (const Obstacle& f : floats_) {
      if (!Overlaps(f, top, bottom)) continue;
      lowest = any ? std::min(lowest, f.bottom) : f.bottom;
      any = true;
    }
    return lowest;
  }

  // Floats and side obstacles that end above `top` meet no later line.
  void DropFloatsAbove(float top) {
    std::erase_if(floats_, [&](const Obstacle& f) { return f.bottom < top; });
    std::erase_if(sides_, [&](const Obstacle& f) { return f.bottom < top; });
  }

  // ---- Lines

  LineState Save() const {
    return LineState{next_, nextOffset_, split_, nextStop_, lastTextHeight_, defaultTab_, floats_.size(), sides_.size()};
  }
  void Restore(const LineState& state) {
    next_ = state.next;
    nextOffset_ = state.nextOffset;
    split_ = state.split;
    nextStop_ = state.nextStop;
    lastTextHeight_ = state.lastTextHeight;
    defaultTab_ = state.defaultTab;
    floats_.resize(state.floats);
    sides_.resize(state.sides);
  }

  struct Filled {
    float start = 0, end = 0, height = 0;
    int gaps = 0;
    bool splitPiece = false;
  };

  // One line: filled in the band its height so far asks for, and filled
  // again (at most twice) when it grew into a band of other limits.
  void Line() {
    DropFloatsAbove(y_);
    // Every line searches the paragraph's tab stops from the first.
    nextStop_ = 0;
    const LineState saved = Save();
    float asked = firstLine_ ? 0 : previousHeight_;
    Filled filled;
    for (int attempt = 0;; ++attempt) {
      Band(y_, y_ + asked, lineLeft_, lineRight_);
      filled = Fill();
      if (attempt == 2 || filled.height <= asked) break;
      float left = 0, right = 0;
      Band(y_, y_ + filled.height, left, right);
      if (std::abs(left - lineLeft_) <= 0.01f && std::abs(right - lineRight_) <= 0.01f) break;
      Restore(saved);
      asked = filled.height;
    }
    previousHeight_ = filled.height;
    FinishLine(filled);
  }

  Filled Fill() {
    placed_.clear();
    hung_.clear();
    lineRight_ = std::max(lineRight_, lineLeft_);
    const float start = lineLeft_ + (firstLine_ ? firstIndent_ : 0);
    float x = start;
    float height = 0;
    float carried = 0;
    int gaps = 0;
    float lastGap = 0;
    bool endsOnBlank = false;
    bool anyPlaced = false;  // words, objects: not blanks
    bool splitPiece = false;
    blockedByFloat_ = false;
    auto place = [&](int offset, int count, float width, bool gap) {
      placed_.push_back(Placed{next_, offset, count, x, width, gaps, gap, -1});
    };
    auto fits = [&](float width) { return mode_ == kWrapNone || x + width <= lineRight_ + kFitSlack; };
    // Moves x past the floats the token would meet; true when the line may
    // end before it: something stands on the line, or floats are in the way.
    auto stepOver = [&](float width, float tokenHeight) {
      const float bottom = y_ + std::max(height, tokenHeight);
      x = StepOverFloats(x, width, y_, bottom);
      return anyPlaced || FloatsMeet(y_, bottom);
    };
    auto advance = [&] {
      ++next_;
      nextOffset_ = 0;
    };
    bool ended = false;
    while (!ended && next_ < tokens_.size()) {
      const Token& token = tokens_[next_];
      switch (token.kind) {
        case kTokenWord: {
          const float width = TokenRestWidth(next_, nextOffset_);
          const float chain = ChainWidth(next_, nextOffset_);
          const bool mayEnd = stepOver(chain, token.height);
          if (mayEnd && !fits(chain)) {
            carried = token.height;
            blockedByFloat_ = !anyPlaced;
            ended = true;
            break;
          }
          if (!fits(width)) {
            splitPiece = CutWord(x, height, token);
            ended = true;
            break;
          }
          place(token.offset + nextOffset_, token.count - nextOffset_, width, false);
          x += width;
          height = std::max(height, token.height);
          lastTextHeight_ = token.height;
          defaultTab_ = kDefaultTabBlanks * token.blank;
          anyPlaced = true;
          endsOnBlank = false;
          split_ = 0;
          advance();
          break;
        }
        case kTokenBlank:
          stepOver(token.width, token.height);
          if (mode_ != kWrapNone && x + token.width > lineRight_ + kFitSlack) {
            place(token.offset, token.count, 0, false);
          } else {
            place(token.offset, token.count, token.width, true);
            x += token.width;
            ++gaps;
            lastGap = token.width;
          }
          height = std::max(height, token.height);
          if (token.height > 0) lastTextHeight_ = token.height;
          endsOnBlank = true;
          advance();
          break;
        case kTokenNewline:
          place(token.offset, token.count, 0, false);
          height = std::max(height, token.height);
          advance();
          ended = true;
          break;
        case kTokenTab: {
          const float target = TabTarget(x);
          place(0, 0, target - x, false);
          x = target;
          advance();
          break;
        }
        case kTokenBreak: {
          if (height == 0) height = lastTextHeight_;
          place(0, 0, 0, false);
          const auto* brk = static_cast<const HTBreak*>(token.element);
          if (!floats_.empty() && (brk->clear & (kClearLeft | kClearRight))) {
            Obstacle side = floats_.back();
            side.side = (brk->clear & kClearLeft) ? kSideLeft : kSideRight;
            sides_.push_back(side);
          }
          gaps = 0;
          advance();
          ended = true;
          break;
        }
        case kTokenObject:
          if (token.attach & kAttachAbsolute) {
            advance();
            break;
          }
          if (token.attach & (kAttachLeft | kAttachRight | kAttachCenter)) {
            auto* object = static_cast<HTObject*>(token.element);
            hung_.push_back(Hung{object, ObjectSize(*object)});
            advance();
            break;
          }
          [[fallthrough]];
        case kTokenBlankElement:
        case kTokenTime:
        case kTokenDate:
        case kTokenVariable: {
          const bool isFloat = token.kind == kTokenObject && (token.attach & kAttachFloat);
          const bool mayEnd = stepOver(token.width, isFloat ? 0 : token.height);
          if (mode_ == kWrapNormal && mayEnd && !fits(token.width)) {
            if (token.kind != kTokenBlankElement && token.kind != kTokenObject) carried = token.height;
            blockedByFloat_ = !anyPlaced;
            ended = true;
            break;
          }
          place(0, token.count, token.width, false);
          if (isFloat) {
            const float margin = Horizontal(static_cast<HTObject*>(token.element)->margin);
            placed_.back().obstacle = int(floats_.size());
            floats_.push_back(Obstacle{x, y_, x + token.width - margin, y_ + token.height, margin, 0,
                                       static_cast<HTObject*>(token.element)});
          } else {
            x += token.width;
            height = std::max(height, token.height);
          }
          if (token.kind == kTokenVariable || token.kind == kTokenTime || token.kind == kTokenDate)
            lastTextHeight_ = token.height;
          if (token.kind != kTokenBlankElement) {
            anyPlaced = true;
            endsOnBlank = false;
          }
          advance();
          break;
        }
        default:  // counters and anchors take no room
          place(0, 0, 0, false);
          advance();
          break;
      }
    }
    if (height == 0) height = carried > 0 ? carried : (placed_.empty() ? ParagraphLineHeight() : 0);
    // A trailing blank is not stretched and does not count in the width.
    if (endsOnBlank && gaps > 1 && placed_.back().gap) {
      --gaps;
      x -= lastGap;
      placed_.back().gap = false;
      placed_.back().width = 0;
    }
    return Filled{start, x, height, gaps, splitPiece};
  }

  // Places the longest prefix of the word that fits (at least one
  // character) as a piece ending the line; the rest starts the next line.
  bool CutWord(float x, float& height, const Token& token) {
    const std::vector<float>& widths = PrefixWidths(next_);
    const float before = widths[size_t(nextOffset_)];
    int end = nextOffset_ + 1;
    while (end < token.count && x + widths[size_t(end) + 1] - before <= lineRight_ + kFitSlack) ++end;
    // Whole characters only: a double-byte character is not cut.
    while (end < token.count && widths[size_t(end)] == widths[size_t(end) - 1]) ++end;
    placed_.push_back(
        Placed{next_, token.offset + nextOffset_, end - nextOffset_, x, widths[size_t(end)] - before, 0, false, -1});
    height = std::max(height, token.height);
    lastTextHeight_ = token.height;
    ++split_;
    if (end >= token.count) {
      ++next_;
      nextOffset_ = 0;
    } else {
      nextOffset_ = end;
    }
    return true;
  }

  void FinishLine(const Filled& filled) {
    const float start = filled.start;
    const float contentWidth = filled.end - start;
    const float height = filled.height;
    float extra = 0;
    float shift = 0;
    const float inset = PixelLength(1);
    const float right = std::max(lineRight_, lineLeft_ + height);
    if ((align_ & kAlignJustify) && filled.gaps > 0) {
      extra = std::max(0.0f, (right - lineLeft_ - contentWidth - inset) / float(filled.gaps));
    } else if (align_ & kAlignRight) {
      float at = right - contentWidth;
      if (at > inset) at -= inset;
      shift = at - start;
    } else if (align_ & kAlignCenter) {
      shift = (right - lineLeft_ - contentWidth) * 0.5f + lineLeft_ - start;
    }
    auto line = std::make_unique<HTLineInfo>();
    line->para = paragraph_;
    line->firstLine = firstLine_;
    line->split = filled.splitPiece ? split_ : 0;
    line->startX = start + shift;
    line->y = origin_.y + y_;
    line->height = height;
    firstLine_ = false;
    float end = start + shift;
    for (const Placed& item : placed_) {
      const float at = item.x + shift + extra * float(item.gapsBefore);
      const float width = item.width + (item.gap ? extra : 0);
      PlaceItem(item, at, width, height, line.get());
      end = std::max(end, at + width);
    }
    const float hang = HangObjects(y_ + height);
    y_ += (height > 0 ? height : lastTextHeight_) + hang + lineSpacing_;
    if (placed_.empty()) {
      // Floats in the way: after a few such lines go straight below them.
      if (blockedByFloat_ && ++emptyLines_ > kEmptyLinesBeforeJump) y_ = std::max(y_, LowestFloatBottom(y_, y_, y_));
      return;
    }
    emptyLines_ = 0;
    line->start = PositionOf(placed_.front());
    line->end = PositionOf(placed_.back());
    line->width = end - line->startX;
    line->index = int(text_.lines_.size());
    paragraph_->lastLine = line.get();
    text_.lines_.push_back(std::move(line));
  }

  // Places the objects hung below the line at `top`: by their sides, floats
  // joining the float list; answers the height the others add.
  float HangObjects(float top) {
    float hang = 0;
    for (const Hung& item : hung_) {
      HTObject& object = *item.object;
      const uint32_t sides = object.attach & (kAttachLeft | kAttachRight | kAttachCenter);
      float at = origin_.x;
      float width = item.size.w;
      if (sides == kAttachRight) {
        at = right_ - width;
      } else if ((sides & kAttachLeft) && (sides & kAttachRight)) {
        at = left_;
        width = right_ - left_;
      } else if (sides & kAttachCenter) {
        at = (left_ + right_ - width) * 0.5f;
      }
      PlaceObject(object, at, top, width, item.size.h);
      if (object.attach & kAttachFloat) {
        const float margin = Horizontal(object.margin);
        floats_.push_back(ObstacleOf(object, at, top, width, item.size.h, margin));
      } else {
        hang = std::max(hang, item.size.h);
      }
      greatestBottom_ = std::max(greatestBottom_, top + item.size.h);
      greatestWidth_ = std::max(greatestWidth_, at + width - origin_.x);
    }
    return hang;
  }

  HTTokenPos PositionOf(const Placed& item) const {
    const Token& token = tokens_[item.token];
    HTTokenPos position;
    position.kind = token.kind;
    position.width = item.width;
    position.height = token.height;
    position.continued = token.glued;
    position.element = token.element;
    position.offset = item.offset;
    position.count = item.count;
    return position;
  }

  void PlaceItem(const Placed& item, float at, float width, float lineHeight, HTLineInfo* line) {
    const Token& token = tokens_[item.token];
    HTElement* element = token.element;
    element->line = line;
    const float lineTop = y_ - paragraphTop_;
    const float relativeX = at - origin_.x;
    if (token.kind == kTokenVariable || token.kind == kTokenTime || token.kind == kTokenDate) {
      // On the line's bottom, one pixel in.
      const float top = lineTop + lineHeight - token.height;
      const float atX = relativeX + PixelLength(1);
      if (auto* variable = dynamic_cast<HTVariable*>(element))
        variable->RenderOnLine(atX, top, token.height, lineHeight, width);
      else if (auto* stamp = dynamic_cast<HTStamp*>(element))
        stamp->RenderOnLine(atX, top, token.height, lineHeight, width);
      return;
    }
    if (auto* run = dynamic_cast<HTString*>(element)) {
      AddRun(*run, item, relativeX, width, token.height, lineTop, lineHeight, line);
      return;
    }
    if (token.kind == kTokenBreak) {
      element->RenderSelf(relativeX + PixelLength(1), lineTop, 0, lineHeight);
      return;
    }
    if (token.kind == kTokenObject) {
      auto* object = static_cast<HTObject*>(element);
      const bool isFloat = object->attach & kAttachFloat;
      const float margin = isFloat ? Horizontal(object->margin) : 0;
      float top = y_ + lineHeight - token.height;
      if (isFloat) top = std::max(top, y_);
      if (item.obstacle >= 0) {
        Obstacle& box = floats_[size_t(item.obstacle)];
        PlaceObject(*object, at, top, width - margin, token.height);
        box = ObstacleOf(*object, at, top, width - margin, token.height, margin);
        return;
      }
      PlaceObject(*object, at, top, width - margin, token.height);
      return;
    }
    element->RenderSelf(relativeX, lineTop, width, lineHeight);
    element->placedWidth = width;
  }

  void AddRun(HTString& run, const Placed& item, float at, float width, float height, float lineTop, float lineHeight,
              HTLineInfo* line) {
    float top = lineTop + lineHeight - height;
    if (const HTTextStyle* style = run.style) {
      if (style->align & kAlignVCenter)
        top = lineTop + (lineHeight - height) * 0.5f;
      else if (style->align & kAlignTop)
        top = lineTop;
      if (style->position != kUnsetTextPosition) top += ModifiedGeoScalar(style->position, lineHeight);
    }
    run.placed = true;
    if (!run.runs.empty()) {
      HTRun& last = run.runs.back();
      if (last.line == line && last.offset + last.count == item.offset) {
        last.count += item.count;
        last.width = std::max(last.width, at + width - last.x);
        last.y = std::min(last.y, top);
        return;
      }
    }
    HTRun piece;
    piece.x = at;
    piece.y = top;
    piece.width = width;
    piece.lineHeight = lineHeight;
    piece.lineTop = lineTop;
    piece.offset = item.offset;
    piece.count = item.count;
    piece.split = line->split;
    piece.line = line;
    run.runs.push_back(piece);
  }

  // The run box: from the least x and y of the runs to the greatest right
  // and bottom edge of those with a size; the runs become relative to it.
  static void FixRunBox(HTString& run) {
    if (run.runs.empty()) return;
    float left = run.runs.front().x, top = run.runs.front().y;
    for (const HTRun& piece : run.runs) {
      left = std::min(left, piece.x);
      top = std::min(top, piece.y);
    }
    float right = left, bottom = top;
    bool sized = false;
    for (HTRun& piece : run.runs) {
      const float pieceBottom = piece.lineTop + piece.lineHeight;
      if (piece.width > 0 && pieceBottom > piece.y) {
        right = std::max(right, piece.x + piece.width);
        bottom = std::max(bottom, pieceBottom);
        sized = true;
      }
      piece.x -= left;
      piece.y -= top;
    }
    run.x = left;
    run.y = top;
    run.runBox = sized ? XYWH{left, top, right - left, bottom - top} : XYWH{left, top, 0, 0};
  }

  HyperText& text_;
  XY origin_;
  WH reference_;
  float y_ = 0;
  float greatestBottom_ = 0;
  float greatestWidth_ = 0;
  HTPara* lastParagraph_ = nullptr;

  // The paragraph being laid out.
  HTPara* paragraph_ = nullptr;
  TextStyleFields paragraphText_;
  FontNode* paragraphFont_ = nullptr;
  int mode_ = kWrapNormal;
  unsigned align_ = kAlignLeft;
  float firstIndent_ = 0;
  float lineSpacing_ = 0;
  float paragraphTop_ = 0;
  float left_ = 0, right_ = 0;
  std::vector<float> tabs_;
  std::vector<Token> tokens_;

  // Objects of the pass: floats that text steps over, side obstacles of
  // the band, the extents of the objects outside the flow.
  std::vector<Obstacle> floats_;
  std::vector<Obstacle> sides_;
  float absoluteRight_ = 0, absoluteBottom_ = 0;
  // The paragraph's rows kept for below its lines, its columns and its
  // background; where its content started.
  std::vector<HTObject*> kept_;
  std::vector<HTObject*> columns_;
  HTObject* background_ = nullptr;
  float contentTop_ = 0;

  // The line being filled.
  float lineLeft_ = 0, lineRight_ = 0;
  float previousHeight_ = 0;
  std::vector<Hung> hung_;
  bool blockedByFloat_ = false;
  int emptyLines_ = 0;
  std::vector<Placed> placed_;
  size_t next_ = 0;
  int nextOffset_ = 0;
  int split_ = 0;
  bool firstLine_ = true;
  size_t nextStop_ = 0;
  float lastTextHeight_ = 0;
  float defaultTab_ = 0;
  std::vector<float> prefix_;
  size_t prefixToken_ = ~size_t(0);
};

// ---- Openings

namespace {

// What the counts of one category's latest opening paragraph carry down to
// the next: for the k-th count, the sum the walk back over earlier
// paragraphs of that category gives.
using CountCarry = std::vector<int>;

// The value of each count of an opening (in order), and what this
// paragraph carries for the next of its category.
std::vector<int> CountValues(const std::vector<const DocElement*>& counts, const CountCarry* before, CountCarry& after) {
  std::vector<int> values;
  after.assign(counts.size(), 0);
  for (size_t k = 0; k < counts.size(); ++k) {
    const DocElement& count = *counts[k];
    const int earlier = before && k < before->size() ? (*before)[k] : 0;
    switch (count.count_format) {
      case kCountFixed:
        values.push_back(count.number);
        after[k] = count.number;
        break;
      case kCountRelative:
        values.push_back(count.number + earlier);
        after[k] = count.number + earlier;
        break;
      default:
        values.push_back(1 + earlier);
        after[k] = earlier;
        break;
    }
  }
  return values;
}

}  // namespace

// Copies the opening of each paragraph's style (its own, else its base
// style's) in front of the paragraph's elements, counts written as numbers
// that go on from the earlier paragraphs of the same category.
void HyperText::MakeOpenings() {
  std::map<std::string, CountCarry> carried;
  ForEachChildNode(this, [&](TreeNode* child) {
    auto* paragraph = dynamic_cast<HTPara*>(NamedObjectOf(child));
    if (!paragraph || !paragraph->style) return;
    const ParaStyleFields own = paragraph->style->Fields();
    const ParaStyleFields* base = own.base_style.empty() ? nullptr : FindParaStyle(Sheet(), own.base_style);
    const std::vector<DocElement>& opening = !own.opening.empty() || !base ? own.opening : base->opening;
    if (opening.empty()) return;
    const std::string& category = !own.category.empty() || !base ? own.category : base->category;
    std::vector<const DocElement*> counts;
    for (const DocElement& element : opening)
      if (element.kind == ElementKind::kCount) counts.push_back(&element);
    std::vector<int> values;
    if (!counts.empty()) {
      auto found = carried.find(category);
      CountCarry after;
      values = CountValues(counts, found == carried.end() ? nullptr : &found->second, after);
      carried[category] = std::move(after);
    }
    TreeNode* firstOwn = paragraph->firstChild;
    HTElement* previous = nullptr;
    size_t nextCount = 0;
    for (const DocElement& element : opening) {
      DocElement copy = element;
      if (element.kind == ElementKind::kCount) {
        copy = DocElement{};
        copy.kind = ElementKind::kString;
        copy.style = element.style;
        copy.text = std::to_string(values[nextCount++]);
      }
      HTElement* made = AddElement(paragraph, copy, false);
      if (!made) continue;
      made->generated = true;
      // In front of the paragraph's own children, after the copies before
      // it: the first copy becomes the first child.
      if (previous)
        made->PlaceInBackOf(previous, 0);  // right after it in child order
      else if (firstOwn)
        paragraph->SetToFirst(made);
      previous = made;
    }
  });
}

void HyperText::GiveDefaultStyles() {
  ForEachChildNode(this, [&](TreeNode* child) {
    auto* paragraph = dynamic_cast<HTPara*>(NamedObjectOf(child));
    if (paragraph && !paragraph->style) GiveParagraphStyle(*paragraph, IndirectParaStyle(kStyleDefault));
  });
}

// Deletes the elements the openings put in front of the paragraphs.
bool HyperText::RemoveOpenings() {
  bool removed = false;
  ForEachChildNode(this, [&](TreeNode* child) {
    auto* paragraph = dynamic_cast<HTPara*>(NamedObjectOf(child));
    if (!paragraph) return;
    std::vector<HTElement*> copies;
    ForEachChildNode(paragraph, [&](TreeNode* node) {
      auto* element = dynamic_cast<HTElement*>(NamedObjectOf(node));
      if (element && element->generated) copies.push_back(element);
    });
    for (HTElement* copy : copies) {
      copy->RemoveForDelete();
      TreeNode::Free(copy);
      removed = true;
    }
  });
  return removed;
}

void HyperText::RenderSelf(XY& /*origin*/, WH& size, HTPara* /*paragraph*/) {
  NamedDrawingObject* holder = DrawableOf(parent);
  if (!holder || size.w <= 0) return;
  bool anyParagraph = false;
  ForEachChildNode(this, [&](TreeNode* child) { anyParagraph = anyParagraph || dynamic_cast<HTPara*>(NamedObjectOf(child)); });
  if (!anyParagraph) return;
  UnRender();
  lines_.clear();
  GiveDefaultStyles();
  MakeOpenings();
  laidOut_ = true;
  HTLayoutPass(*this, XY{0, 0}, size).Run();
  holder->ActionNotify(this, kActionHyperTextLaidOut, nullptr);
}

void HyperText::UnRender() {
  if (!laidOut_) return;
  laidOut_ = false;
  lines_.clear();
  if (RemoveOpenings())
    if (NamedDrawingObject* holder = DrawableOf(parent)) holder->ActionNotify(this, kActionHyperTextOpeningsGone, nullptr);
  ForEachChildNode(this, [](TreeNode* child) {
    auto* paragraph = dynamic_cast<HTPara*>(NamedObjectOf(child));
    if (!paragraph) return;
    paragraph->laidOut = false;
    paragraph->lastLine = nullptr;
    ForEachChildNode(paragraph, [](TreeNode* node) {
      if (auto* element = dynamic_cast<HTElement*>(NamedObjectOf(node))) element->UnPlace();
    });
  });
  laidOut_ = false;
  layoutSize_ = WH{0, 0};
}

void HyperText::WhenChildRingChanged() {
  NamedDrawingObject::WhenChildRingChanged();
  if (!makingMark_) UnRender();
}

void HTPara::WhenChildRingChanged() {
  NamedDrawingObject::WhenChildRingChanged();
  if (HyperText* text = FindParentHyperText(this)) text->UnRender();
}
