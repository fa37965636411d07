/*
 * Keeps a document as a ring of lines and derives its size, comment depths and drawing from them.
 * Text given as an attribute waits in `text` until EnsureLines splits it, on the first measuring,
 * drawing or reading; SetText splits at once. Splitting scans the lines in order, because each one
 * needs the comment depth and open-string flag left by the one before. The measured size is
 * cached, so whatever changes lines or their look must call ContentChanged, or MySize goes on
 * answering the old size.
 */
#include "engine/text/editor/multiline_text.h"

#include <algorithm>
#include <cstring>

#include "engine/core/memory.h"
#include "engine/platform/draw/color.h"
#include "engine/platform/draw/font_node.h"
#include "engine/script/script_context.h"
#include "engine/text/editor/code_token.h"
#include "engine/text/editor/te_setting.h"
#include "engine/text/editor/text_edit_frame.h"
#include "engine/ui/containers/frame/visible_area.h"
#include "engine/ui/controls/paint/paint_device.h"

namespace {

constexpr char kLineEndMark = 30;
// One below the unknown mark, so that a real depth is never taken for "not computed": at 0xfffe
// another opening gives 0xffff, which is cut back to 0xfffe.
constexpr uint16_t kDeepestComment = kUnknownCommentDepth - 1;

bool EndsText(char c) { return c == 0 || c == kLineEndMark; }

// A double quote at `at` that no backslash escapes.
bool OpenQuote(const char* s, size_t at) { return s[at] == '"' && (at == 0 || s[at - 1] != '\\'); }

}  // namespace

// ---- CodeLine --------------------------------------------------------------

CodeLine::CodeLine(MultilineText* owningDocument) : document(owningDocument) {}

WH CodeLine::GetStringSize(int from, int to) {
  if (document) ++document->linesMeasured;
  FontNode* f = GetStringFont(0);
  if (!f) return WH{0, 0};
  // An empty range has no width but keeps the height of a space, so an empty line still takes up a
  // row.
  if (from >= to) return WH{0, f->StringSize(" ", 1).h};
  const int span = GetTabSpan();
  const WH through = f->GetMixedStringSize(Text().c_str(), to, span);
  // The width is that of the text up to `to` less that of the text up to `from`, so tabs are
  // measured with what stands before them. With 50 up to `to` and 30 up to `from` the answer is
  // 20.
  const float before = from > 0 ? f->GetMixedStringSize(Text().c_str(), from, span).w : 0.0f;
  return WH{through.w - before, through.h};
}

// The document's own span wins over the shared settings, and 4 serves when neither is positive.
int CodeLine::GetTabSpan() {
  if (!document) return 4;
  if (document->tab_span > 0) return document->tab_span;
  if (document->settings && document->settings->tabspan > 0) return document->settings->tabspan;
  return 4;
}

unsigned long CodeLine::GetWordColor(const char*, int, const char*) {
  if (document && document->ownerFrame) return document->ownerFrame->GetTextColor();
  return document && document->plainColor ? document->plainColor : PaintBlack();
}

unsigned char CodeLine::IfDelimiter(char c) {
  if (document && document->keywords) return document->keywords->IsDelimiter(c);
  return EditLine::IfDelimiter(c);
}

uint16_t CodeLine::CommentDepthAfter(uint16_t depth) {
  startDepth = depth;
  const char* s = Text().c_str();
  size_t i = 0;
  while (!EndsText(s[i])) {
    const char next = s[i + 1];
    if (s[i] == '/' && next == '/') break;
    if (s[i] == '/' && next == '*') {
      depth = std::min<uint16_t>(uint16_t(depth + 1), kDeepestComment);
      i += 2;
    } else if (s[i] == '*' && next == '/') {
      if (depth > 0) --depth;
      i += 2;
    } else if (depth == 0 && OpenQuote(s, i)) {
      if (inString) {
        inString = 0;
        ++i;
        continue;
      }
      size_t close = i + 1;
      while (!EndsText(s[close]) && !OpenQuote(s, close)) ++close;
      if (EndsText(s[close])) {
        inString = 1;
        // Strings open only at depth 0, so that is also the depth at the end of the line.
        return 0;
      }
      i = close + 1;
    } else {
      ++i;
    }
  }
  return depth;
}

// ---- MultilineText ---------------------------------------------------------

MultilineText::MultilineText(unsigned long classId, const char* name, NamedObject* parent)
    : NamedDrawingObject(classId, name, parent), deco_color(AllocColor(0, 0, 255)) {}

void MultilineText::Initialize() {
  // A `color` of 0 counts as unset and gives way to the foreground colour.
  plainColor = color ? color : uint32_t(GetForegroundColor(1));
  if (language && g_scriptContext) languageSpec = g_scriptContext->GetLanguage(language, this);
  NamedDrawingObject::Initialize();
}

void MultilineText::Clearance() {
  MemFree(font_name);
  font_name = nullptr;
  MemFree(text);
  text = nullptr;
  MemFree(language);
  language = nullptr;
  FreeLines();
  NamedDrawingObject::Clearance();
}

// The ring has no null end, so the walk stops on coming back to the first line. `next` is read
// after `apply`, which therefore must not free the line it is given.
template <typename Apply>
void MultilineText::ForEachLine(Apply apply) const {
  if (!firstLine_) return;
  CodeLine* line = firstLine_;
  do {
    apply(*line);
    line = static_cast<CodeLine*>(line->next);
  } while (line != firstLine_);
}

int MultilineText::LineCount() const {
  int count = 0;
  ForEachLine([&](CodeLine&) { ++count; });
  return count;
}

void MultilineText::FreeLines() {
  RingNode::FreeChain(firstLine_);
  firstLine_ = nullptr;
  contentKnown_ = false;
}

CodeLine* MultilineText::NewLine(const char* begin, size_t length) {
  auto* line = new CodeLine(this);
  line->owner = this;
  // The piece points into a longer text and has no terminator at `length`, hence the copy.
  line->SetText(std::string(begin, length).c_str());
  line->SetFont(font_name, font_size, font_style, font_weight, char_set);
  line->SetTextDeco(deco, deco_color);
  line->SetSpacing(spacing);
  line->SetLanguage(languageSpec);
  if (firstLine_)
    firstLine_->Append(line);
  else
    firstLine_ = line;
  return line;
}

// The text "a\r\nb\n" gives the two lines "a" and "b": the return goes with its feed, and a
// closing feed starts no further line. An empty text still gives one line, so `firstLine_` is set
// after every split.
void MultilineText::SplitTextIntoLines(const char* value) {
  FreeLines();
  if (!value || !value[0]) {
    NewLine("", 0)->startDepth = 0;
    return;
  }
  uint16_t depth = 0;
  uint8_t inString = 0;
  int count = 0;
  const char* piece = value;
  while (*piece) {
    // Once the line limit is reached no feed is looked for, and the rest of the text becomes the
    // last line.
    const char* feed = ++count < kMaxDocumentLines ? std::strchr(piece, '\n') : nullptr;
    const char* end = feed ? feed : piece + std::strlen(piece);
    // A line's return before its feed goes; so does the feed that ends the
    // text kept whole in the last line of a long text.
    const char dropped = feed ? '\r' : '\n';
    const size_t length = size_t(end - piece) - (end > piece && end[-1] == dropped ? 1 : 0);
    CodeLine* line = NewLine(piece, length);
    line->inString = inString;
    depth = line->CommentDepthAfter(depth);
    inString = line->inString;
    if (!feed) break;
    piece = feed + 1;
  }
}

std::string MultilineText::JoinLineTexts() const {
  std::string joined;
  ForEachLine([&](CodeLine& line) {
    joined += line.Text();
    joined += '\n';
  });
  return joined;
}

bool MultilineText::PropagateCommentDepth(CodeLine* line) {
  if (!line || !firstLine_) return false;
  bool changed = false;
  uint16_t depth = line->CommentDepthAfter(line->startDepth);
  for (auto* n = static_cast<CodeLine*>(line->next); n != firstLine_ && n->startDepth != depth;
       n = static_cast<CodeLine*>(n->next)) {
    depth = n->CommentDepthAfter(depth);
    changed = true;
  }
  return changed;
}

bool MultilineText::LineWidened(CodeLine& line) {
  // The content only grows here: a widest line that got narrower leaves
  // the width until the lines are next measured together, rather than
  // every keystroke looking at every line.
  const WH now = line.UpdateLineSize();
  if (now.w <= content.w) return false;
  content.w = now.w;
  return true;
}

bool MultilineText::SetText(const char* value, unsigned char redraw) {
  SplitTextIntoLines(value);
  if (redraw) UpdateSelf(1);
  return true;
}

void MultilineText::EnsureLines() {
  if (firstLine_) return;
  SplitTextIntoLines(text);
  // The attribute goes once it is split; from then on the lines are the only copy of the text.
  MemFree(text);
  text = nullptr;
}

void MultilineText::WhenAttributeChanged(void* member) {
  // A new `text` is split when the lines are next needed.
  if (member == &text) FreeLines();
  if (member == &font_name || member == &font_size || member == &font_style || member == &font_weight ||
      member == &char_set)
    SetFont(nullptr, font_size, font_style, font_weight, char_set);
  NamedDrawingObject::WhenAttributeChanged(member);
}

// Returns a new string with a feed after every line, so "ab" comes back as "ab\n"; splitting that
// again gives the same single line.
char* MultilineText::GetRegiterString() {
  EnsureLines();
  const std::string joined = JoinLineTexts();
  return joined.empty() ? nullptr : NewString(joined.c_str());
}

void MultilineText::SetRegiterString(const char* value, unsigned char redraw) { SetText(value, redraw); }

void MultilineText::SetFont(const char* name, int size, unsigned long style, long weight, unsigned short charSet) {
  if (name) {
    // The copy is made before the old name is freed, since `name` may be that very string.
    char* copy = NewString(name);
    MemFree(font_name);
    font_name = copy;
  }
  font_size = size;
  font_style = uint32_t(style);
  font_weight = int(weight);
  char_set = charSet;
  ForEachLine([&](CodeLine& line) { line.SetFont(font_name, font_size, font_style, font_weight, char_set); });
  ContentChanged();
}

void MultilineText::SetTextDeco(unsigned long flags, unsigned long colour, unsigned char redraw) {
  if (flags != kEditLineNoDecoChange && deco != uint32_t(kEditLineNoDecoChange)) deco = uint32_t(flags);
  if (colour) deco_color = uint32_t(colour);
  ForEachLine([&](CodeLine& line) { line.SetTextDeco(deco, deco_color); });
  if (redraw) UpdateSelf(1);
}

void MultilineText::SetTextSpacing(float value, unsigned char redraw) {
  // A spacing of zero or less keeps the current one, though the lines are still given it and
  // measured again.
  if (value > 0) spacing = value;
  ForEachLine([&](CodeLine& line) { line.SetSpacing(spacing); });
  ContentChanged();
  if (redraw) UpdateSelf(1);
}

void MultilineText::SetTextLanguage(LanguageSpec* value, unsigned char redraw) {
  languageSpec = value;
  ForEachLine([&](CodeLine& line) { line.SetLanguage(languageSpec); });
  ContentChanged();
  if (redraw) UpdateSelf(1);
}

WH MultilineText::MySize() {
  if (!DrawableOf(parent)) return NamedDrawingObject::MySize();
  // The document's place is asked for often; its size stays known until
  // its lines change.
  if (contentKnown_ && firstLine_) return content;
  ++contentWalks;
  EnsureLines();
  WH size{0, 0};
  ForEachLine([&](CodeLine& line) {
    const WH lineSize = line.UpdateLineSize();
    size.w = std::max(size.w, lineSize.w);
    size.h += lineSize.h;
  });
  content = size;
  contentKnown_ = true;
  return size;
}

void MultilineText::DrawSelf(XY& position, WH&) {
  NamedDrawingObject* holder = DrawableOf(parent);
  if (!holder) return;
  EnsureLines();
  const float top = holder->DrawPosition().y;
  const float bottom = top + holder->ClientSize().h;
  // The widest line counts as well as the holder's width, so a line longer than the view still
  // meets a clip far to the right.
  const float width = std::max(holder->ClientSize().w, content.w);
  // A repaint of one line clips the device to it: only the lines it meets
  // are drawn.
  const VisibleArea clip;
  XY at = position;
  uint16_t tokenState = 0;
  ForEachLine([&](CodeLine& line) {
    const float height = line.UpdateLineSize().h;
    if (at.y < bottom && at.y + height > top && clip.Shows(position.x, at.y, width, height)) {
      DrawCodeLine(line, at, tokenState);
    } else {
      // A line left out still gets its place, and its string flag supplies the token state, so the
      // next drawn line starts in the right colours without this one being tokenized.
      line.position = at;
      tokenState = line.inString ? kCodeTokenString : kCodeTokenNormal;
    }
    at.y += height;
  });
}
