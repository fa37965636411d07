// The layout of a hypertext: one pass over its paragraphs that cuts each
// into tokens (measured once), fills lines with them by the paragraph's
// wrap mode, aligns and justifies each line, and leaves line records, runs
// of characters and element positions behind.
#include <algorithm>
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

// Alignment bits of a paragraph and of a text style.
constexpr unsigned kAlignRightBit = 2, kAlignCenterBit = 16, kAlignVCenterBit = 32, kAlignJustifyBit = 128;
constexpr unsigned kAlignTopBit = kAlignTop;
// What text sits on in a line when nothing taller is there: four times a
// paragraph spacing of four pixels.
constexpr int kStartTextHeightPixels = 16;
constexpr int kDefaultTabBlanks = 5;
constexpr float kFitSlack = 0.0001f;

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
    ForEachChildNode(&text_, [&](TreeNode* child) {
      if (auto* paragraph = dynamic_cast<HTPara*>(NamedObjectOf(child))) Paragraph(*paragraph);
    });
    if (lastParagraph_) {
      XYWH& box = lastParagraph_->layoutBox;
      box.h = std::max(box.h, greatestBottom_ - box.y);
    }
    text_.layoutSize_ = WH{std::max(reference_.w, greatestWidth_), std::max(greatestBottom_, y_)};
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
  };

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
    y_ += style ? Vertical(style->spacing_before) : 0;
    paragraph.x = origin_.x;
    paragraph.y = top;
    paragraphTop_ = top;

    Tokenize(paragraph);
    Lines();

    y_ += style ? Vertical(style->spacing_after) : 0;
    greatestBottom_ = std::max(greatestBottom_, y_);
    greatestWidth_ = std::max(greatestWidth_, right_ - origin_.x);
    paragraph.layoutBox = XYWH{origin_.x, top, right_ - origin_.x, y_ - top};
    paragraph.laidOut = true;
    ForEachChildNode(&paragraph, [](TreeNode* child) {
      if (auto* run = dynamic_cast<HTString*>(NamedObjectOf(child))) FixRunBox(*run);
    });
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
      // A word glued to an element that is no text stands alone.
      if (!tokens_.empty()) tokens_.back().glued = false;
      Token token;
      token.kind = TokenKindOf(element->Kind());
      token.element = element;
      if (auto* blank = dynamic_cast<HTBlank*>(element)) {
        token.width = Horizontal(blank->width);
        token.height = Vertical(blank->height);
      } else if (auto* embedded = dynamic_cast<HTObject*>(element)) {
        if (auto* shown = DrawableOf(embedded->obj)) {
          const WH size = shown->Size();
          token.width = size.w;
          token.height = size.h;
        }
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
    nextStop_ = 0;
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

  void Line() {
    placed_.clear();
    const float start = left_ + (firstLine_ ? firstIndent_ : 0);
    float x = start;
    float height = 0;
    float carried = 0;
    int gaps = 0;
    float lastGap = 0;
    bool endsOnBlank = false;
    bool anyPlaced = false;  // words, objects: not blanks
    bool splitPiece = false;
    auto place = [&](int offset, int count, float width, bool gap) {
      placed_.push_back(Placed{next_, offset, count, x, width, gaps, gap});
    };
    auto fits = [&](float width) { return mode_ == kWrapNone || x + width <= right_ + kFitSlack; };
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
          if (anyPlaced && !fits(ChainWidth(next_, nextOffset_))) {
            carried = token.height;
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
          if (mode_ != kWrapNone && x + token.width > right_ + kFitSlack) {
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
        case kTokenBreak:
          if (height == 0) height = lastTextHeight_;
          place(0, 0, 0, false);
          gaps = 0;
          advance();
          ended = true;
          break;
        case kTokenBlankElement:
        case kTokenObject: {
          if (mode_ == kWrapNormal && anyPlaced && !fits(token.width)) {
            ended = true;
            break;
          }
          place(0, 0, token.width, false);
          x += token.width;
          height = std::max(height, token.height);
          if (token.kind == kTokenObject) {
            anyPlaced = true;
            endsOnBlank = false;
          }
          advance();
          break;
        }
        case kTokenVariable:
          if (mode_ == kWrapNormal && anyPlaced && !fits(token.width)) {
            carried = token.height;
            ended = true;
            break;
          }
          place(0, token.count, token.width, false);
          x += token.width;
          height = std::max(height, token.height);
          lastTextHeight_ = token.height;
          anyPlaced = true;
          endsOnBlank = false;
          advance();
          break;
        default:  // counters, anchors, times and dates take no room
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
    FinishLine(start, x - start, height, gaps, splitPiece);
  }

  // Places the longest prefix of the word that fits (at least one
  // character) as a piece ending the line; the rest starts the next line.
  bool CutWord(float x, float& height, const Token& token) {
    const std::vector<float>& widths = PrefixWidths(next_);
    const float before = widths[size_t(nextOffset_)];
    int end = nextOffset_ + 1;
    while (end < token.count && x + widths[size_t(end) + 1] - before <= right_ + kFitSlack) ++end;
    // Whole characters only: a double-byte character is not cut.
    while (end < token.count && widths[size_t(end)] == widths[size_t(end) - 1]) ++end;
    placed_.push_back(
        Placed{next_, token.offset + nextOffset_, end - nextOffset_, x, widths[size_t(end)] - before, 0, false});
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

  void FinishLine(float start, float contentWidth, float height, int gaps, bool splitPiece) {
    float extra = 0;
    float shift = 0;
    const float inset = PixelLength(1);
    if ((align_ & kAlignJustifyBit) && gaps > 0) {
      extra = std::max(0.0f, (right_ - left_ - contentWidth - inset) / float(gaps));
    } else if (align_ & kAlignRightBit) {
      float at = right_ - contentWidth;
      if (at > inset) at -= inset;
      shift = at - start;
    } else if (align_ & kAlignCenterBit) {
      shift = (right_ - left_ - contentWidth) * 0.5f + left_ - start;
    }
    auto line = std::make_unique<HTLineInfo>();
    line->para = paragraph_;
    line->firstLine = firstLine_;
    line->split = splitPiece ? split_ : 0;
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
    y_ += (height > 0 ? height : lastTextHeight_) + lineSpacing_;
    if (placed_.empty()) return;
    line->start = PositionOf(placed_.front());
    line->end = PositionOf(placed_.back());
    line->width = end - line->startX;
    line->index = int(text_.lines_.size());
    paragraph_->lastLine = line.get();
    text_.lines_.push_back(std::move(line));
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
    if (auto* run = dynamic_cast<HTString*>(element)) {
      AddRun(*run, item, relativeX, width, token.height, lineTop, lineHeight, line);
      return;
    }
    if (token.kind == kTokenBreak) {
      element->RenderSelf(relativeX + PixelLength(1), lineTop, 0, lineHeight);
      return;
    }
    const float top = token.kind == kTokenObject ? lineTop + lineHeight - token.height : lineTop;
    element->RenderSelf(relativeX, top, width, lineHeight);
    element->placedWidth = width;
  }

  void AddRun(HTString& run, const Placed& item, float at, float width, float height, float lineTop, float lineHeight,
              HTLineInfo* line) {
    float top = lineTop + lineHeight - height;
    if (const HTTextStyle* style = run.style) {
      if (style->align & kAlignVCenterBit)
        top = lineTop + (lineHeight - height) * 0.5f;
      else if (style->align & kAlignTopBit)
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

  // The line being filled.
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

void HyperText::RenderSelf(XY& /*origin*/, WH& size, HTPara* /*paragraph*/) {
  NamedDrawingObject* holder = DrawableOf(parent);
  if (!holder || size.w <= 0) return;
  bool anyParagraph = false;
  ForEachChildNode(this, [&](TreeNode* child) { anyParagraph = anyParagraph || dynamic_cast<HTPara*>(NamedObjectOf(child)); });
  if (!anyParagraph) return;
  lines_.clear();
  laidOut_ = true;
  HTLayoutPass(*this, XY{0, 0}, size).Run();
  holder->ActionNotify(this, kActionHyperTextLaidOut, nullptr);
}

void HyperText::UnRender() {
  if (!laidOut_) return;
  lines_.clear();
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
