/*
 * Builds and takes down the parts of the multi-line editor and keeps its measures in step with its
 * text. Initialize relies on SetEditorText to make the document, and the settings are reached
 * through that document, so marks and font size come after it. Changes of text or font drop the
 * remembered line top with LinesCameOrWent and then, when a redraw is asked for, let Refresh
 * measure the content and the scroll bars again. Teardown is shared: BeforeChildClearance lets go
 * of caret, panel and children, while Clearance frees the owned strings and the undo list.
 */
#include "engine/text/editor/text_edit_frame.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/app/persistent_registry.h"
#include "engine/core/memory.h"
#include "engine/platform/draw/color.h"
#include "engine/platform/form_data.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/text/editor/multiline_text.h"
#include "engine/text/editor/te_setting.h"
#include "engine/text/editor/text_file.h"
#include "engine/ui/containers/frame/frame_scalars.h"
#include "engine/ui/controls/paint/paint_device.h"
#include "engine/ui/controls/text/carret.h"
#include "engine/ui/controls/text/edit_mark.h"

namespace {

constexpr char kSettingsGroup[] = "settings";
constexpr char kTextEditorSettings[] = "TextEditor";
constexpr int kUndoLevelWithoutSettings = 200;

// Turns each channel round within 0 to 255: yellow (255, 255, 0) becomes blue (0, 0, 255).
uint32_t Complement(uint32_t colour) {
  uint32_t r = 0, g = 0, b = 0;
  DecomposeColor(colour, r, g, b);
  return AllocColor(255 - r, 255 - g, 255 - b);
}

}  // namespace

TextEditFrame* TextEditFrameOf(NamedObject* object) { return dynamic_cast<TextEditFrame*>(object); }

TextEditFrame::TextEditFrame(unsigned long classId, const char* name, NamedObject* parent)
    : Frame(classId, name, parent) {
  draw_style |= kDrawStyleDoubleClick;
  show_style = kShowHScroll | kShowVScroll | kShowScrollDefaultColor;
}

// ---- Object ----------------------------------------------------------------

void TextEditFrame::Initialize() {
  Frame::Initialize();
  // The flag keeps a second Initialize from registering again and tells StopTakingDrops that there
  // is something to take back.
  if (NamedDrawingObject* holder = GetViewHolder(); holder && !takesDrops_) {
    holder->RegisterDragDrop(this);
    takesDrops_ = true;
  }
  if (!undo) {
    undo = std::make_unique<VUndo>();
    TESetting* settings = Settings();
    undo->SetMaxUndos(settings ? settings->undo_level : kUndoLevelWithoutSettings);
  }
  // On the first run this makes the document, and Settings() answers null until then, so the marks
  // and the font size must wait for it.
  SetEditorText(text, 0);
  CreateSelectionMark();
  if (!markLine && !(style & kTextEditNoMarkLine)) CreateMarkLine();
  if (TESetting* settings = Settings()) {
    if (markLine) ShowMarkLine(!(settings->option & kTEHideMargin), 0);
    // The shared size replaces the frame's own font_size, which CreateDocument used; a stored size
    // outside the range is clamped and written back.
    SetFontSize(settings->font_size, 0);
  }
}

void TextEditFrame::Clearance() {
  StopAutoScroll();
  StopTakingDrops();
  // The undo records were made with a pointer to this frame, so they go before the base class
  // clears it.
  undo.reset();
  MemFree(font_name);
  font_name = nullptr;
  MemFree(text);
  text = nullptr;
  Frame::Clearance();
}

void TextEditFrame::MarkDestroy() {
  StopTakingDrops();
  Frame::MarkDestroy();
}

// The caret's reference, taken in CreateCaret, and the tool panel's are given back; the other
// members are plain pointers to children or to the document's lines and are only set to null. With
// the document null, Settings() answers null from here on.
void TextEditFrame::BeforeChildClearance() {
  StopAutoScroll();
  if (caret) caret->SubRefObject(this);
  caret = nullptr;
  if (toolPanel) toolPanel->SubRefObject(this);
  toolPanel = nullptr;
  markLine = nullptr;
  selectionMark = nullptr;
  document = nullptr;
  topLine = firstLine = caretLine = nullptr;
  Frame::BeforeChildClearance();
}

// Without this, BeforeChildClearance would call SubRefObject on an object that is gone.
void* TextEditFrame::RefObjectDeleted(NamedObject* gone) {
  if (gone == caret) caret = nullptr;
  if (gone == toolPanel) toolPanel = nullptr;
  return Frame::RefObjectDeleted(gone);
}

void TextEditFrame::RefObjectChanged(NamedObject* old, NamedObject* now) {
  if (old == caret) caret = now;
  if (old == toolPanel) toolPanel = now;
  Frame::RefObjectChanged(old, now);
}

bool TextEditFrame::Realised() { return (flags & kObjInitialized) && (flags & kObjStatementRun); }

void TextEditFrame::WhenAttributeChanged(void* member) {
  Frame::WhenAttributeChanged(member);
  // Until the object is both initialized and run, a change reaches the base class only.
  if (!Realised()) return;
  if (member == &border_style || member == &vmargin || member == &hmargin || member == &border_width) {
    PlaceMarkLine();
  } else if (member == &text) {
    // A new value for the member also empties the undo list and puts the caret at the start.
    SetEditorText(text, 1);
  } else if (TESetting* settings = Settings()) {
    // The last colours chosen become those of the next editor.
    if (member == &bkg_color) settings->c_paper = bkg_color;
    if (member == &color) settings->c_text = color;
  }
}

void TextEditFrame::StopTakingDrops() {
  // The window may be going already; the list of targets is the
  // platform's.
  if (takesDrops_) UnRegisterDragDrop(this);
  takesDrops_ = false;
}

// ---- Document and settings -------------------------------------------------

TESetting* TextEditFrame::Settings() { return document ? document->settings : nullptr; }

// AttachDocument gets the new document as an argument because the member is still null, and it
// must come first for its settings to be there when the document is initialized. The member is set
// last, so Settings() works only after that.
void TextEditFrame::CreateDocument() {
  auto* made = new MultilineText(KernelType(kKernelDrawable)->ClassID(), nullptr, this);
  made->flags |= kObjInternal;
  // Presses in the text are the frame's.
  made->draw_style |= kDrawStylePickDisable;
  AttachDocument(made);
  made->PositionConfigure(PixelLength(1), 0, 1);
  made->ownerFrame = this;
  // A font_size of 0 or less means unset and leaves the document its own size.
  made->SetFont(font_name, font_size > 0 ? font_size : made->font_size, font_style, font_weight, char_set);
  made->tab_span = tab_span;
  made->mark_color = mark_color;
  made->spacing = spacing;
  made->Initialize();
  document = made;
  if (markLine) markLine->document = made;
  if (!(style & (kTextEditNoCarret | kTextEditReadOnly))) CreateCaret();
}

// Keywords or settings that the document already has are kept; only missing ones are loaded.
void TextEditFrame::AttachDocument(MultilineText* attached) {
  if (!attached->keywords) {
    attached->keywords = std::make_unique<KeywordSet>();
    attached->keywords->Load(nullptr);
  }
  if (!attached->settings) {
    attached->settings =
        dynamic_cast<TESetting*>(LoadRegistry(kSettingsGroup, kTextEditorSettings, RegisteredType("TESetting"), true));
    if (TESetting* settings = attached->settings) {
      // A colour of 0 counts as not chosen: the frame's own colour wins, then the stored one, and
      // for the paper white comes last.
      if (!bkg_color && settings->c_paper) bkg_color = settings->c_paper;
      if (!color && settings->c_text) color = settings->c_text;
    }
  }
  if (!bkg_color) bkg_color = PaintWhite();
  attached->codeFlag = false;
}

void TextEditFrame::CreateCaret() {
  if (caret) return;
  auto* made = new VCarret(nullptr, this);
  made->flags |= kObjInternal;
  made->draw_style |= kDrawStyleHidden;
  made->AddRefObject(this);
  made->Initialize();
  caret = made;
}

void TextEditFrame::CreateSelectionMark() {
  if (selectionMark) return;
  auto* made = new VEditMark(KernelType(kKernelDrawable)->ClassID(), nullptr, this);
  made->flags |= kObjInternal;
  made->draw_style |= kDrawStyleHidden;
  made->Initialize();
  // The first colour that is not 0 wins: the frame's, the document's, then the settings'. The mark
  // takes its complement, so a black selection colour gives a white mark.
  uint32_t selection = mark_color;
  if (!selection && document) selection = document->mark_color;
  if (!selection && Settings()) selection = Settings()->c_select;
  made->colour = document && Settings() ? Complement(selection) : PaintWhite();
  selectionMark = made;
}

void TextEditFrame::CreateMarkLine() {
  auto* made = new MarkLine(KernelType(kKernelDrawable)->ClassID(), nullptr, this);
  made->flags |= kObjInternal | kObjDynamic;
  made->draw_style |= kDrawStyleNonClient;
  made->Initialize();
  made->document = document;
  made->colour = Settings() ? Settings()->c_mark : AllocColor(255, 255, 0);
  if (Settings() && (Settings()->option & kTEHideMargin)) made->draw_style |= kDrawStyleHidden;
  // PlaceMarkLine works on the member, so it must be set before the call.
  markLine = made;
  PlaceMarkLine();
}

void TextEditFrame::PlaceMarkLine() {
  // Asks the base class for the margin, since the override adds the strip's own width and would
  // push the strip to the right by itself.
  if (markLine) markLine->PositionConfigure(Frame::LeftFrameMargin(), TopFrameMargin(), 1);
}

// The frame's text_color goes before its color, and both before the settings; 0 in either of the
// first two means unset.
unsigned long TextEditFrame::GetTextColor() {
  if (text_color) return text_color;
  if (color) return color;
  if (TESetting* settings = Settings()) return settings->c_text;
  return PaintBlack();
}

// ---- Text ------------------------------------------------------------------

void TextEditFrame::SetEditorText(const char* value, unsigned char redraw) {
  // Makes whatever is missing: the document, with its caret if the style allows one, or the caret
  // alone when the style has come to allow it later.
  if (!document)
    CreateDocument();
  else if (!caret && !(style & (kTextEditNoCarret | kTextEditReadOnly)))
    CreateCaret();
  // Selection and undo records point at lines of the old text, so they are dropped before SetText
  // replaces it.
  if (selectionMark) selectionMark->ClearMark();
  selection = TextSelection{};
  if (undo) undo->ClearUndoList();
  document->SetText(value, 0);
  LinesCameOrWent();
  firstLine = topLine = document->FirstLine();
  start_xy = XY{0, 0};
  if (firstLine) {
    caretLine = firstLine;
    caretColumn = 0;
    lineCount = document->LineCount();
    caretLineIndex = 0;
  }
  if (redraw) Refresh(1);
}

void TextEditFrame::OpenText(const char* file) {
  if (std::optional<std::string> read = FindAndReadTextFile(file, this)) SetEditorText(read->c_str(), 1);
}

bool TextEditFrame::IsEmpty() {
  CodeLine* first = document ? document->FirstLine() : nullptr;
  // A lone line is its own successor in the ring; two empty lines do not count as empty.
  return !first || (first->next == first && first->Text().empty());
}

// The pointer stays good only until the next call, which overwrites joined_.
const char* TextEditFrame::GetText() {
  joined_ = document ? document->JoinLineTexts() : std::string();
  return joined_.c_str();
}

char* TextEditFrame::GetRegiterString() {
  if (IsEmpty()) return nullptr;
  return NewString(GetText());
}

void TextEditFrame::SetRegiterString(const char* value, unsigned char redraw) {
  // Copied before the old text is freed, so that value may point at the member itself.
  char* copy = NewString(value);
  MemFree(text);
  text = copy;
  SetEditorText(text, redraw);
}

char* TextEditFrame::GetObjectValue(int& length, unsigned char& encoded) {
  const std::string form = PercentEncode(GetText());
  length = int(form.size());
  encoded = 1;
  return NewString(form.c_str());
}

std::string TextEditFrame::WordAt(CodeLine* line, int column, bool skipBlanks) {
  if (!line) return {};
  const std::string& s = line->Text();
  // In "a  b", column 1 moves on to 3, the start of "b".
  if (skipBlanks)
    while (column >= 0 && column < int(s.size()) && (s[size_t(column)] == ' ' || s[size_t(column)] == '\t')) ++column;
  int from = 0, to = 0;
  if (!line->GetWordInPos(column, from, to) || to <= from) return {};
  constexpr int kLongestWord = 1020;
  return s.substr(size_t(from), size_t(std::min(to - from, kLongestWord)));
}

// ---- Looks -----------------------------------------------------------------

float TextEditFrame::LeftFrameMargin() {
  float margin = Frame::LeftFrameMargin();
  if (markLine && !(markLine->draw_style & kDrawStyleHidden)) margin += markLine->width;
  return margin;
}

void TextEditFrame::SetFontSize(int size, unsigned char redraw) {
  TESetting* settings = Settings();
  if (!settings) return;
  // From 16, smaller gives floor(12.8 + 0.5) = 13 and bigger floor(19.2 + 0.5) = 19. At 4, smaller
  // comes to 3 and the clamp brings it back to 4.
  if (size == kFontSizeSmaller) size = int(std::floor(settings->font_size * 0.8 + 0.5));
  if (size == kFontSizeBigger) size = int(std::floor(settings->font_size * 1.2 + 0.5));
  settings->font_size = std::clamp(size, kEditorFontSizeMin, kEditorFontSizeMax);
  document->SetFont(nullptr, settings->font_size, document->font_style, document->font_weight, document->char_set);
  LinesCameOrWent();
  if (selectionMark) selectionMark->UpdateMarkSize();
  if (redraw) Refresh(1);
  PlaceCaret(0);
}

// An empty or null name, a size or weight of -1 and a style of all one bits leave the current
// value; the character set has no such value and is taken as given. The shared settings are not
// touched.
void TextEditFrame::SetTextFont(const char* name, int size, unsigned long fontStyle, long weight,
                                unsigned short charSet, unsigned char redraw) {
  if (name && name[0]) {
    char* copy = NewString(name);
    MemFree(font_name);
    font_name = copy;
  }
  if (size != -1) font_size = size;
  if (fontStyle != ~0ul) font_style = uint32_t(fontStyle);
  if (weight != -1) font_weight = int(weight);
  char_set = charSet;
  if (document) document->SetFont(font_name, font_size, font_style, font_weight, char_set);
  LinesCameOrWent();
  if (redraw) Refresh(1);
}

void TextEditFrame::ShowMarkLine(bool shown, unsigned char redraw) {
  TESetting* settings = Settings();
  if (!settings || !markLine) return;
  if (shown) {
    settings->option &= ~uint32_t(kTEHideMargin);
    markLine->draw_style &= ~kDrawStyleHidden;
  } else {
    settings->option |= kTEHideMargin;
    markLine->draw_style |= kDrawStyleHidden;
  }
  if (redraw) Refresh(1);
}

float TextEditFrame::LineTop(CodeLine* line) {
  if (line == toppedLine_ && line) return toppedAt_;
  float top = 0;
  for (CodeLine* at = firstLine; at && at != line; at = at->NextLine()) {
    top += at->UpdateLineSize().h;
    // The lines form a ring, so coming back to the first one is the end.
    if (at->NextLine() == firstLine) break;
  }
  toppedLine_ = line;
  toppedAt_ = top;
  return top;
}

void TextEditFrame::RefreshLine(CodeLine* line, WH before, bool below) {
  // `before` must be measured ahead of the edit: a changed height moves the lines below, and then
  // painting one line is not enough.
  if (!document || !line || below || line->UpdateLineSize().h != before.h) {
    Refresh(1);
    return;
  }
  // Copied first, because only the growth of the document's width is added: from 300 to 320, the
  // frame's content gains 20.
  const WH content = document->content;
  if (document->LineWidened(*line)) {
    content_size.w += document->content.w - content.w;
    const float unit = frame_scalars::Unit();
    float x = 0, y = 0;
    ResetScrolls(start_xy.x, start_xy.y, unit, unit, content_size.w, content_size.h, x, y);
  }
  const XY at = DrawPosition();
  XYWH box{at.x, document->DrawPosition().y + LineTop(line), Size().w, before.h};
  Erase(&box, true, nullptr, nullptr);
}

void TextEditFrame::Refresh(unsigned char redraw) {
  // Heights may have changed but not the order of the lines, so indexStale_ is left alone.
  toppedLine_ = nullptr;
  if (document) document->ContentChanged();
  // The document measures itself afresh, and the scroll bars follow.
  content_size = WH{0, 0};
  content_size = ChildrenSize(false);
  const float unit = frame_scalars::Unit();
  float x = 0, y = 0;
  ResetScrolls(start_xy.x, start_xy.y, unit, unit, content_size.w, content_size.h, x, y);
  if (redraw) UpdateSelf(1);
}

// ---- Pointer ---------------------------------------------------------------

float TextEditFrame::CheckHitState(float x, float y, unsigned long& code, NamedDrawingObject*& child, XY* local,
                                   unsigned char boxOnly) {
  const float distance = Frame::CheckHitState(x, y, code, child, local, boxOnly);
  // What the base class hit stands; otherwise a point in the box counts as the frame itself, even
  // below the last line.
  if (child || code) return distance;
  if (HitBox(x, y, local, boxOnly)) {
    code = 1;
    return 0;
  }
  return 100000;
}

bool TextEditFrame::ChildRequestMove(NamedDrawingObject* child, float x, float y) {
  // The strip that the frame made itself stays where PlaceMarkLine put it.
  if (child == markLine && (child->flags & kObjInternal)) return false;
  return Frame::ChildRequestMove(child, x, y);
}
