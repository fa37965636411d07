// "HyperText": the drawable that holds a hypertext document as its
// subtree of "HTPara" paragraphs. Markup read into it (its <ht> body, a
// string, a ".yht" file) becomes that subtree; the subtree is written back
// as markup. Laying the document out and drawing it are not done here.
#pragma once

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/os/region.h"
#include "engine/platform/named_drawing_object.h"
#include "engine/text/hypertext/ht_line.h"
#include "engine/text/hypertext/hyper_document.h"
#include "engine/text/hypertext/markup_reader.h"

class HTElement;
class HTObject;
class HTPara;
class HTParaStyle;
class HTString;
class VEditMark;

// The colour of linked text (blue) unless the hypertext names another.
inline constexpr uint32_t kDefaultLinkColour = 0x02FF0000;

// What a hypertext tells its parent once it is laid out, and when a layout
// with paragraph openings was thrown away.
inline constexpr unsigned short kActionHyperTextLaidOut = 3;
inline constexpr unsigned short kActionHyperTextOpeningsGone = 5;

class HyperText : public NamedDrawingObject {
 public:
  using NamedDrawingObject::NamedDrawingObject;
  unsigned long ObjTag2() override { return kKindHypertext; }

  // Reads markup into the document after its paragraphs (or continuing its
  // last one); `trusted` markup (the application's own) may carry embedded
  // objects with scripts, other markup only passive ones. Answers the
  // errors found.
  std::vector<MarkupError> ReadMarkup(std::string_view markup, bool trusted, bool continueLastParagraph = false);
  // Replaces the document by `markup` read as data (passive objects only);
  // with redraw the text is laid out and drawn again.
  bool SetText(const char* markup, unsigned char redraw) override;
  // The document as plain fields, the paragraphs' elements in order.
  HyperDocument Document();
  // The document as markup.
  std::string WriteMarkup();
  // A saved hypertext holds its document as an <ht> body of markup in
  // place of its children.
  void WriteChildrenToFile(const char* fileName, NamedObject* root, FILE* f, int& lines, int indent,
                           unsigned long options) override;
  // Deletes every child.
  void ClearDocument();
  // Replaces the document by the markup of the hypertext file `name`, found
  // where the object's files are looked for. A file outside the
  // application's places is read as data; one larger than
  // kHyperTextFileLimit is not read. Faults go to the error log.
  void SetTextInFile(const char* name);
  // Adds the markup of the hypertext file at `path` (found already) after
  // the paragraphs, read as SetTextInFile reads it.
  void ReadMarkupFromFile(const std::string& path);
  // Gives every paragraph its own copy of `style` in place of its style.
  void SetParaStyle(HTParaStyle& style);
  // Adds a paragraph made from `paragraph` after the others.
  void AddParagraph(const DocParagraph& paragraph, bool trusted);

  // The style sheet the paragraphs' indirect styles refer to: the standard
  // sheet, with the styles the application defines in place of the
  // standard ones of their names or beside them.
  const StyleSheet& Sheet();
  void DefineSheetStyle(const ParaStyleFields& style);

  // The parent's client size; nothing without a drawable parent.
  WH MySize() override;
  // The size the laid-out text takes (its last layout's); nothing before.
  WH DefaChildrenSize() override { return layoutSize_; }
  // Lays the text out again when the parent's client area moved or changed
  // size since the last layout, or there was none.
  bool ConfigureChildren(void* unused) override;
  // Lays the text out again when the parent's client width changed; true
  // when the client size changed.
  bool SizeConfigure(float w, float h, unsigned char force) override;
  using NamedDrawingObject::DrawSelf;
  // Lays the text out when needed and draws the runs of its text elements.
  void DrawSelf(XY& at, WH& size) override;
  // The highlight is drawn over the children.
  bool DrawAfterChild() override { return true; }
  void DrawSelfAfterChild(XY& at, WH& size) override;
  // The greatest right and bottom edge of the laid-out elements.
  WH LaidOutSize();
  // The text position nearest to `point` (relative to the hypertext): the
  // text element and the byte offset into its text (with `under`, of the
  // character under the point rather than the nearest gap); false without
  // lines.
  bool ClosestTextPosition(XY point, HTString*& element, int& offset, bool under = false);
  // The placed element other than plain text (an object, blank, tab,
  // variable...) under `point`; null when there is none.
  HTElement* ElementUnder(XY point);
  // The element under `point` (relative to the hypertext): a text element
  // whose run holds it, or any other placed element; null between them.
  HTElement* ElementAt(XY point);
  using NamedDrawingObject::HitTest;
  // The element under the window point, so that it takes the pointer's
  // events (a link follows itself) and hands them on to the hypertext; the
  // hypertext itself between elements; an embedded object for itself.
  NamedDrawingObject* HitTest(float x, float y, unsigned long& code, unsigned long flags) override;
  // The box of such an element relative to the hypertext, from the top of
  // its line and as high as the line; false when it is not placed.
  bool ElementBox(HTElement* element, XYWH& box);
  // The place of a text position: its x, the top and height of its line
  // and the line's index; false when the element is not laid out.
  bool TextPositionBox(HTString* element, int offset, float& atX, HTLineInfo*& line);

  // ---- Selection
  // A place in the text: a text element and a byte offset into its text,
  // or another element with 0 before it and 1 after it.
  struct TextPoint {
    HTElement* element = nullptr;
    int offset = 0;
    bool operator==(const TextPoint&) const = default;
  };
  // How much a selection takes: characters, one element, one word.
  enum SelectionUnit : int { kSelectCharacters = 1, kSelectElement = 2, kSelectWord = 8 };
  // A left press starts a selection, a drag moves its end (back onto the
  // start it clears it), a double click selects a word or an element;
  // other events go to the drawable's handling.
  int WhenEvent(WinObject* window, int code, WinEventStruct* event) override;
  // Ctrl+C copies the selection, Ctrl+A selects the whole text.
  bool WhenAcceleratorKey(unsigned key, const char* text) override;
  // No key is taken: the text has no caret, so its window's keys (Enter
  // pressing a dialogue's default button) still apply.
  bool WhenKey(unsigned /*key*/, const char* /*text*/) override { return false; }
  // Presses and drags at points relative to the hypertext; a drag answers
  // the area it repainted.
  void SelectionPress(XY point);
  os::Region SelectionDrag(XY point);
  // The place a press or drag at the point selects from or to: before or
  // after an element other than text under it (by which half is hit), else
  // the nearest text position; false when there is none.
  bool SelectionPoint(XY point, TextPoint& hit);
  // The word (or the blanks) under the point, or the element under it.
  void SelectionDoubleClick(XY point);
  SelectionUnit Unit() const { return unit_; }
  // From the first to the last element that is not generated.
  void SelectAll();
  // The selection in document order; false for none or a stale one.
  bool Selection(TextPoint& from, TextPoint& to);
  // The selected pieces as a document of their own, each paragraph with a
  // copy of its style; empty without a selection.
  HyperDocument SelectedDocument();
  // The highlight (made when missing).
  VEditMark* Mark();
  // The highlight when there is one.
  VEditMark* ExistingMark();
  // Rebuilds the highlight from the selection; with `redraw` the pixels
  // that changed (inside the hypertext) are repainted, and answered.
  os::Region ResetMark(bool redraw = false);
  // Puts the selection on the clipboard as a hypertext object and as its
  // plain text; false when there is nothing to copy or no clipboard.
  bool MarkCopy();

  // Lays the paragraphs out in lines `size.w` wide from `origin`; nothing
  // without a drawable parent, a width or a paragraph.
  virtual void RenderSelf(XY& origin, WH& size, HTPara* paragraph);
  // Throws the results of the last layout away.
  virtual void UnRender();
  // A paragraph added or taken away throws the layout away.
  void WhenChildRingChanged() override;
  // An object outside the flow moves or takes the size asked, and the text
  // is laid out again around it; always granted.
  bool ChildRequestMove(NamedDrawingObject* child, float x, float y) override;
  bool ChildRequestResize(NamedDrawingObject* child, float w, float h) override;
  bool LaidOut() const { return laidOut_; }
  // The lines of the last layout, in order.
  const std::vector<std::unique_ptr<HTLineInfo>>& Lines() const { return lines_; }
  // The size the last layout gave the text.
  WH LayoutSize() const { return layoutSize_; }

  // How linked text looks: its decoration (AsIs: its style's own), its
  // colour and its decoration's colour (none: the text colour).
  uint32_t link_deco = kDecoUnderline;
  uint32_t link_color = kDefaultLinkColour;
  uint32_t ldeco_color = 0;
  // The colour of text that has none of its own; none: the holder's.
  uint32_t text_color = 0;
  float font_scale = 1.0f;
  // The current file its variables show (owned), and a copy of its picture
  // record (an owned child, referenced).
  char* filePath = nullptr;
  NamedObject* fileInfo = nullptr;
  void Clearance() override;
  void BeforeChildClearance() override;
  void* RefObjectDeleted(NamedObject* gone) override;
  // A copy shows the same file.
  void TransferAttributes(Object* target, Dictionary* map) override;

 private:
  void ReadMarkupFromFile(FILE* file, const std::string& found);
  // Adds the elements after the paragraph's own; a text run of the style
  // of its last run joins that run, as the document is kept tidy.
  void ContinueParagraph(HTPara& paragraph, const std::vector<DocElement>& elements, bool trusted);
  // The element made in the paragraph; null when none could be.
  HTElement* AddElement(HTPara* paragraph, const DocElement& element, bool trusted);
  // In a frame whose vertical bar is hidden until needed, text taller than
  // the client area is laid out again narrower by the bar, which will come.
  void MakeRoomForComingBar(NamedDrawingObject& holder, XY origin, WH client);
  // An embedded object from its definition: a holder written out whole, or
  // an object wrapped in a new holder.
  HTObject* AddEmbeddedObject(HTPara* paragraph, const std::string& definition, bool trusted);
  // The fields of a style definition (": HTTextStyle{...}") compiled by the
  // script compiler; none when it is no style of that class.
  template <typename Style, typename Fields>
  std::optional<Fields> CompiledStyle(const std::string& definition);
  // Paragraphs without a style take an indirect "Default Style".
  void GiveDefaultStyles();
  // The elements a paragraph style's opening puts in front of each of its
  // paragraphs, made for a layout and removed with it.
  void MakeOpenings();
  // True when any was removed.
  bool RemoveOpenings();
  void GiveParagraphStyle(HTPara& paragraph, const ParaStyleFields& fields);

  friend class HTLayoutPass;

  StyleSheet sheet_;
  bool laidOut_ = false;
  std::vector<std::unique_ptr<HTLineInfo>> lines_;
  WH layoutSize_{0, 0};
  bool IsLiveText(HTElement* element);
  // The x and the line of a place in the text; false when not laid out.
  bool PointBox(const TextPoint& point, float& atX, HTLineInfo*& line);

  // Clears the highlight and repaints where it was, which it answers.
  os::Region ForgetMark();
  // The element a single-element selection holds; null when stale.
  HTElement* SelectedElement();

  TextPoint selectionStart_, selectionEnd_;
  SelectionUnit unit_ = kSelectCharacters;
  HTElement* selectedElement_ = nullptr;  // of kSelectElement
  bool dragging_ = false;
  bool makingMark_ = false;  // the highlight joining the children keeps the layout
  // The parent's client area at the last layout.
  XY layoutOrigin_{0, 0};
  WH layoutClient_{0, 0};
};

// The plain fields of an element object; none for other objects.
std::optional<DocElement> HTElementFields(NamedObject* object);

// A hypertext under `parent` showing plain text: one paragraph with a plain
// style of its own, each non-empty line a text element of exactly its
// characters, each empty line a break. Null without the hypertext classes.
HyperText* CreateHypertextFromText(const char* text, NamedDrawingObject* parent);
// The same hypertext not initialised yet.
HyperText* MakeHypertextFromText(const char* text, NamedObject* parent);
// A hypertext under `parent`, not initialised yet, showing the hypertext
// file at `path`.
HyperText* MakeHypertextOfFile(const char* path, NamedObject* parent);

// The line and column of a byte of markup whose first byte stands at
// (line, column) of its source.
struct MarkupPlace {
  int line = 1;
  int column = 1;
};
MarkupPlace PlaceInMarkup(std::string_view markup, size_t offset, MarkupPlace start = {});

// Writes the errors found in markup to the error log, each at its line and
// column: of the file at `path`, or of the markup itself without one.
void LogMarkupErrors(std::string_view markup, const std::vector<MarkupError>& errors, const char* path);

// The clipboard's text: its plain text when there is one, else the plain
// texts of the hypertext objects on it, joined; objects are read only when
// this process put them there. Empty when there is nothing.
std::string RetrieveTextFromClipboard();
