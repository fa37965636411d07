// The hypertext layout: wrapping by mode, words cut by characters, tabs,
// justification, and plain text turned into a hypertext.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "engine/app/app_context.h"
#include "engine/core/memory.h"
#include "engine/script/types/obj_type.h"
#include "engine/geometry/geo_scalar.h"
#include "engine/platform/draw/drawing_module.h"
#include "engine/platform/draw/font_node.h"
#include "engine/platform/drawable_clip_support.h"
#include "engine/platform/outline_curves.h"
#include "engine/text/hypertext/ht_element_font.h"
#include "engine/text/hypertext/ht_elements.h"
#include "engine/text/hypertext/ht_navigation.h"
#include "engine/text/hypertext/ht_styles.h"
#include "engine/text/hypertext/hyper_text.h"
#include "engine/text/text_module.h"
#include "engine/ui/controls/paint/paint_device.h"
#include "engine/ui/ui_module.h"

namespace {

// Lays out small hypertexts and checks where lines, runs and embedded objects end up. Text reads
// markup under a shared host, Lay places it in a band of a given width, and LineTexts and
// LineLefts read the result back from the runs, which point at the lines they lie on. Widths are
// mostly given as multiples of Blank, so the expectations follow the font in use. After a change
// of style or size the text is laid out again before its lines are read. Box and SizedBox serve as
// embedded drawables of known size, and a Box as parent records the notices it gets.
constexpr EngineModule kLayoutTestModules[] = {kDrawingModule, kUiModule, kTextModule};

// A drawable of a fixed size, to embed.
class Box : public NamedDrawingObject {
 public:
  using NamedDrawingObject::NamedDrawingObject;
  WH MySize() override { return size; }
  // The code is recorded before the base class handles it, so codes lists the notices in the order
  // they arrived.
  int ActionNotify(NamedObject* sender, unsigned short code, void* data) override {
    codes.push_back(code);
    return NamedDrawingObject::ActionNotify(sender, code, data);
  }
  // Tests change this directly; the new size shows in the text only after another layout.
  WH size{0, 0};
  std::vector<unsigned short> codes;
};

// A box that takes the sizes it is given.
class SizedBox : public Box {
 public:
  using Box::Box;
  // Accepts whatever size is asked for and reports success, so a test can see which size the
  // layout gave the object.
  bool SizeConfigure(float w, float h, unsigned char) override {
    size = WH{w, h};
    return true;
  }
};

// No display and no app model are set up here: the tests only measure, and the loaded fonts are
// enough for that. The host is a plain drawable, so the width comes from Lay and not from the
// host.
class HyperTextLayout : public testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterModules(kLayoutTestModules); }
  HyperTextLayout() {
    context_.LoadAppFonts();
    host_ = dynamic_cast<NamedDrawingObject*>(context_.GetObjectClass("Drawable")->NewObject("host", nullptr));
  }
  ~HyperTextLayout() override { TreeNode::Free(host_); }

  // A format of 0 leaves the paragraph styles as the markup gave them. Any other value is written
  // into the style of each paragraph, which therefore must have one.
  HyperText* Text(const std::string& markup, unsigned format = 0) {
    auto* text = dynamic_cast<HyperText*>(context_.GetObjectClass("HyperText")->NewObject("page", host_));
    text->ReadMarkup(markup, true);
    if (format)
      for (HTPara* p = GetFirstPara(text); p; p = GetNextPara(text, p)) p->style->format = format;
    return text;
  }
  void Lay(HyperText* text, float width) {
    XY origin{0, 0};
    WH size{width, 100};
    text->RenderSelf(origin, size, nullptr);
  }
  // Measures with the font of the first element of the first paragraph, so that paragraph must not
  // be empty. It needs no layout, and tests call it before Lay to choose the band's width.
  float Blank(HyperText* text) {
    HTPara* paragraph = GetFirstPara(text);
    FontNode* font = ElementFont(*GetParaFirstElement(paragraph, false), ParagraphTextStyle(*text, *paragraph), 1);
    return font->StringSize(" ", 1).w;
  }
  // The characters each line holds, from the runs placed on it.
  static std::vector<std::string> LineTexts(HyperText* text) {
    std::vector<std::string> lines;
    // A line does not list its runs here, so all runs are walked once for each line. A run wrapped
    // over three lines has three pieces and adds one of them to each line's text.
    for (const auto& line : text->Lines()) {
      std::string shown;
      for (HTPara* p = GetFirstPara(text); p; p = GetNextPara(text, p))
        for (HTElement* e = GetParaFirstElement(p, false); e; e = GetParaNextElement(p, e, false))
          if (auto* run = dynamic_cast<HTString*>(e))
            for (const HTRun& piece : run->runs)
              if (piece.line == line.get()) shown += std::string(run->text + piece.offset, size_t(piece.count));
      // A line without text still adds an empty string, so entry i belongs to line i.
      lines.push_back(shown);
    }
    return lines;
  }

  // An embedded object of that size and attachment at the end of
  // `parent` (a paragraph, or the hypertext).
  template <typename Shown = Box>
  HTObject* Embed(NamedObject* parent, uint32_t attach, float width, float height) {
    auto* holder = dynamic_cast<HTObject*>(context_.GetObjectClass("HTObject")->NewObject(nullptr, parent));
    // The shown object is a child of its holder and is also named by the holder's obj field. As
    // that field is set by hand, the holder is registered as a referrer by hand too.
    auto* shown = new Shown(context_.GetObjectClass("Drawable")->ClassID(), nullptr, holder);
    shown->size = WH{width, height};
    holder->obj = shown;
    shown->AddRefObject(holder);
    holder->attach = attach;
    return holder;
  }
  // The left edge of the first run of each line, relative to the hypertext.
  static std::vector<float> LineLefts(HyperText* text) {
    std::vector<float> lefts;
    // Positions are nested: a piece lies relative to its run, the run to its paragraph and the
    // paragraph to the hypertext, so the three are added. Pieces of no width are passed over.
    for (const auto& line : text->Lines()) {
      float left = 1e9f;
      for (HTPara* p = GetFirstPara(text); p; p = GetNextPara(text, p))
        for (HTElement* e = GetParaFirstElement(p, false); e; e = GetParaNextElement(p, e, false))
          if (auto* run = dynamic_cast<HTString*>(e))
            for (const HTRun& piece : run->runs)
              if (piece.line == line.get() && piece.width > 0) left = std::min(left, p->x + run->x + piece.x);
      // A line with no visible text keeps the huge starting value, which would satisfy a check for
      // "at least" but fail one for "less than".
      lefts.push_back(left);
    }
    return lefts;
  }
  // Words(12) gives "w0 w1" and so on up to "w9 w0 w1". Taking the index modulo ten keeps each
  // word at two characters, so the words differ little in width.
  static std::string Words(int count) {
    std::string words;
    for (int i = 0; i < count; ++i) words += (i ? " w" : "w") + std::to_string(i % 10);
    return words;
  }

  AppContext context_;
  NamedDrawingObject* host_ = nullptr;
};

TEST_F(HyperTextLayout, NormalModeWrapsAtBlanksAndLinesStayInsideTheBand) {
  HyperText* text = Text("<ht>one two three four five six seven eight nine ten</ht>");
  const float width = 24 * Blank(text);
  Lay(text, width);
  const std::vector<std::string> lines = LineTexts(text);
  ASSERT_GT(lines.size(), 1u);
  std::string joined;
  // Joining the lines must give back the source text: wrapping loses no character, and the blank
  // at a wrap stays at the end of the line before it.
  for (const std::string& line : lines) joined += line;
  EXPECT_EQ(joined, "one two three four five six seven eight nine ten");
  for (const auto& line : text->Lines()) EXPECT_LE(line->width, width + 0.001f);
  EXPECT_EQ(lines[0].substr(0, 4), "one ");
  EXPECT_EQ(text->Lines().front()->firstLine, true);
  EXPECT_EQ(text->Lines().back()->firstLine, false);
}

TEST_F(HyperTextLayout, NoWrapNeverWrapsAndEveryReturnStartsALine) {
  HyperText* text = Text("<ht>one two three four five six seven eight nine ten</ht>", kParaNoWrap);
  // The band is only four blanks wide, far less than the text, so a single line can only come from
  // the format.
  Lay(text, 4 * Blank(text));
  EXPECT_EQ(LineTexts(text), std::vector<std::string>{"one two three four five six seven eight nine ten"});

  HTString* run = dynamic_cast<HTString*>(GetFirstElement(text, false));
  ASSERT_NE(run, nullptr);
  // Runs hold offsets into the text, so the layout is dropped before the text is exchanged.
  // Otherwise the pieces would go on pointing into a string that has been freed.
  text->UnRender();
  EXPECT_TRUE(run->runs.empty());
  MemFree(run->text);
  run->text = NewString("alpha beta\ngamma");
  Lay(text, 4 * Blank(text));
  // The return character stays on the line it ends, in the same way as a blank at a wrap.
  EXPECT_EQ(LineTexts(text), (std::vector<std::string>{"alpha beta\n", "gamma"}));
}

TEST_F(HyperTextLayout, AWordWiderThanTheBandIsCutIntoPiecesWithNoEmptyLine) {
  const std::string word = "abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz";
  HyperText* text = Text("<ht>" + word + " end</ht>");
  // The word has 52 letters and no blank, and the band is six blanks wide, so the only way to fit
  // it is to cut between characters.
  const float width = 6 * Blank(text);
  Lay(text, width);
  const std::vector<std::string> lines = LineTexts(text);
  ASSERT_GT(lines.size(), 3u);
  std::string joined;
  for (const std::string& line : lines) {
    EXPECT_FALSE(line.empty());
    joined += line;
  }
  EXPECT_EQ(joined, word + " end");
  for (const auto& line : text->Lines()) EXPECT_LE(line->width, width + 0.001f);
  // The line where the cut word begins carries split 1, and the line that continues it carries 2.
  EXPECT_EQ(text->Lines()[0]->split, 1);
  EXPECT_EQ(text->Lines()[1]->split, 2);
  // A band narrower than one character still takes a character a line.
  text->UnRender();
  // No character fits in this band. Taking one anyway is what lets the layout move forward;
  // otherwise it would make empty lines without using up the word.
  Lay(text, 0.001f);
  for (const std::string& line : LineTexts(text)) EXPECT_FALSE(line.empty());
}

TEST_F(HyperTextLayout, ATabBeyondAllStopsAdvancesFiveBlanks) {
  HyperText* text = Text("<ht>abcdef<tab>x</ht>");
  HTPara* paragraph = GetFirstPara(text);
  ParaStyleFields fields = paragraph->style->Fields();
  // The stop lies half a blank from the left, already behind the end of "abcdef", so the tab finds
  // no stop ahead of it and falls back to its fixed advance.
  fields.tabs = {TabStop{Blank(text) * 0.5f, kTabAlignBegin}};
  paragraph->style->SetFields(fields);
  Lay(text, 100 * Blank(text));
  auto* tab = dynamic_cast<HTTab*>(GetParaNextElement(paragraph, GetParaFirstElement(paragraph, false), false));
  ASSERT_NE(tab, nullptr);
  EXPECT_FLOAT_EQ(tab->placedWidth, 5 * Blank(text));

  // A stop right of the text is reached.
  text->UnRender();
  // This stop lies ahead of the text, so the "x" after the tab must start exactly at 40 blanks,
  // however wide "abcdef" is.
  fields.tabs = {TabStop{Blank(text) * 40, kTabAlignBegin}};
  paragraph->style->SetFields(fields);
  Lay(text, 100 * Blank(text));
  auto* after = dynamic_cast<HTString*>(GetParaLastElement(paragraph, false));
  EXPECT_FLOAT_EQ(after->x, Blank(text) * 40);
}

TEST_F(HyperTextLayout, EveryLineSearchesTheTabStopsFromTheFirst) {
  // The second line's tab reaches the stop the first line's tab took, on a
  // line after a break and on one the band wrapped.
  for (const char* markup : {"<ht>ab<tab>cd<br>ef<tab>gh</ht>", "<ht>ab<tab>cd ef<tab>gh</ht>"}) {
    HyperText* text = Text(markup);
    HTPara* paragraph = GetFirstPara(text);
    ParaStyleFields fields = paragraph->style->Fields();
    // The stop is at 20 blanks in a band of 24, so "cd ef" does not fit behind it and wraps at its
    // blank. Were the search to go on from the stop already taken, the second tab would find none
    // left, and "gh" would not start at 20.
    fields.tabs = {TabStop{Blank(text) * 20, kTabAlignBegin}};
    paragraph->style->SetFields(fields);
    Lay(text, 24 * Blank(text));
    ASSERT_EQ(text->Lines().size(), 2u) << markup;
    auto* last = dynamic_cast<HTString*>(GetParaLastElement(paragraph, false));
    ASSERT_NE(last, nullptr) << markup;
    EXPECT_FLOAT_EQ(last->x, Blank(text) * 20) << markup;
  }
}

TEST_F(HyperTextLayout, JustifiedLinesFillTheBandButTheTrailingBlankGetsNothing) {
  HyperText* text = Text("<ht>aa bb cc dd ee ff gg hh ii jj kk ll</ht>");
  GetFirstPara(text)->style->align = 128;  // Justify
  const float width = 10 * Blank(text);
  Lay(text, width);
  ASSERT_GT(text->Lines().size(), 1u);
  const HTLineInfo& first = *text->Lines().front();
  // The filled line ends one pixel short of the band, so with a band of 10 blanks the end is
  // expected at 10 blanks less a pixel, give or take 0.01.
  EXPECT_NEAR(first.startX + first.width, width - PixelLength(1), 0.01f) << "the last word ends at the band's end";
}

TEST_F(HyperTextLayout, AnEmptyParagraphTakesOneLineOfItsFontSize) {
  HyperText* text = Text("<ht>a</ht>");
  text->AddParagraph(DocParagraph{}, true);
  DocParagraph last;
  last.elements.push_back(DocElement{});
  last.elements.back().text = "b";
  text->AddParagraph(last, true);
  Lay(text, 100);
  ASSERT_EQ(text->Lines().size(), 2u) << "a line without anything placed is dropped";
  EXPECT_NEAR(text->Lines()[1]->y - text->Lines()[0]->y, 2 * text->Lines()[0]->height, 0.001f)
      << "but its height counts";
}

TEST_F(HyperTextLayout, PlainTextBecomesOneParagraphWithBreaksForEmptyLines) {
  // Two returns in a row give a single break between the two strings, and both strings stay in the
  // same paragraph.
  HyperText* text = CreateHypertextFromText("a\n\nb", host_);
  ASSERT_NE(text, nullptr);
  HTPara* paragraph = GetFirstPara(text);
  ASSERT_NE(paragraph, nullptr);
  EXPECT_EQ(GetNextPara(text, paragraph), nullptr);
  std::vector<ElementKind> kinds;
  for (HTElement* e = GetParaFirstElement(paragraph, false); e; e = GetParaNextElement(paragraph, e, false))
    kinds.push_back(e->Kind());
  EXPECT_EQ(kinds, (std::vector<ElementKind>{ElementKind::kString, ElementKind::kBreak, ElementKind::kString}));
  EXPECT_STREQ(dynamic_cast<HTString*>(GetParaFirstElement(paragraph, false))->text, "a");
  ASSERT_NE(paragraph->style, nullptr);
  Lay(text, 100);
  EXPECT_EQ(text->Lines().size(), 2u) << "the break ends the first line";
}

// ---- Objects in and beside the text

TEST_F(HyperTextLayout, AFloatTallerThanItsLinePushesWordsRightUntilTheLinesPassBelowIt) {
  HyperText* text = Text("<ht>" + Words(60) + "</ht>");
  HTPara* paragraph = GetFirstPara(text);
  const float blank = Blank(text);
  HTObject* float_ = Embed(paragraph, kAttachFloat, 8 * blank, 1.0f);
  // Embed appends at the end, so the float is moved ahead of the words; it then stands at the
  // first line and the words have to flow around it.
  float_->FrontToBack(0);
  Lay(text, 30 * blank);
  ASSERT_TRUE(float_->placed);
  // Elements are placed relative to their paragraph but lines relative to the hypertext, so the
  // paragraph's position is added before the two are compared.
  const float right = paragraph->x + float_->x + float_->layoutWidth;
  const float bottom = paragraph->y + float_->y + float_->layoutHeight;
  const std::vector<float> lefts = LineLefts(text);
  bool below = false;
  for (size_t i = 0; i < lefts.size(); ++i) {
    const HTLineInfo& line = *text->Lines()[i];
    // A line that crosses the float's bottom is checked by neither branch. With a bottom at 1.0, a
    // line from 0.9 to 1.1 is neither fully beside the float nor below it.
    if (line.y + line.height <= bottom) {
      EXPECT_GE(lefts[i], right - 0.001f) << "line " << i << " overlaps the float";
    } else if (line.y >= bottom) {
      EXPECT_LT(lefts[i], right) << "line " << i << " lies below the float";
      below = true;
    }
  }
  // Makes sure the 60 words reach past the float; without a line below it, half of the check above
  // would never have run.
  EXPECT_TRUE(below);
}

TEST_F(HyperTextLayout, ABreakClearingLeftTurnsTheLastFloatIntoTheBandsLeftEdge) {
  // The width is measured on a text of its own, which is removed again before the loop builds the
  // texts under test.
  const float blank = [&] {
    HyperText* probe = Text("<ht>x</ht>");
    const float width = Blank(probe);
    // Objects that still have a parent go through RemoveForDelete before Free in these tests;
    // those without a parent, such as the host, are freed directly.
    probe->RemoveForDelete();
    TreeNode::Free(probe);
    return width;
  }();
  for (const bool clear : {false, true}) {
    HyperText* text = Text("<ht>first<br>" + Words(20) + "</ht>");
    HTPara* paragraph = GetFirstPara(text);
    HTObject* float_ = Embed(paragraph, kAttachFloat, 6 * blank, 1.0f);
    float_->FrontToBack(0);
    // The float now comes first and the word "first" second, so the break is two steps on from the
    // float.
    auto* brk = dynamic_cast<HTBreak*>(GetParaNextElement(paragraph, GetParaNextElement(paragraph, float_, false), false));
    ASSERT_NE(brk, nullptr);
    brk->clear = clear ? kClearLeft : kClearNone;
    Lay(text, 30 * blank);
    ASSERT_GT(text->Lines().size(), 1u);
    const float floatRight = float_->x + float_->layoutWidth;
    const HTLineInfo& second = *text->Lines()[1];
    if (clear)
      EXPECT_GE(second.startX, floatRight - 0.001f) << "the band starts right of the float";
    else
      EXPECT_LT(second.startX, floatRight) << "the words step over it, the band stays";
    // In both cases the words start right of the float. The difference lies only in startX: with
    // the clear the band itself begins there, without it the words are pushed within an unchanged
    // band.
    EXPECT_GE(LineLefts(text)[1], floatRight - 0.001f);
    text->RemoveForDelete();
    TreeNode::Free(text);
  }
}

TEST_F(HyperTextLayout, SideObjectsHangBelowTheirLineAndTheLastParagraphReachesDownToThem) {
  HyperText* text = Text("<ht>before after</ht>");
  HTPara* paragraph = GetFirstPara(text);
  const float blank = Blank(text);
  const float width = 40 * blank;
  HTObject* right = Embed(paragraph, kAttachRight, 5 * blank, 0.3f);
  right->PlaceInBackOf(GetParaLastElement(paragraph, false), 0);
  HTObject* centred = Embed(paragraph, kAttachCenter | kAttachFloat, 4 * blank, 2.0f);
  Lay(text, width);
  const HTLineInfo& line = *text->Lines().front();
  // Counted in blanks, the right object starts at 40 - 5 = 35 and the centred one at (40 - 4) / 2
  // = 18. The right one has its top at the bottom of the line.
  EXPECT_NEAR(right->x, width - 5 * blank, 0.001f);
  EXPECT_NEAR(paragraph->y + right->y, line.y + line.height, 0.001f);
  EXPECT_NEAR(centred->x, (width - 4 * blank) * 0.5f, 0.001f);
  EXPECT_NEAR(paragraph->layoutBox.y + paragraph->layoutBox.h, paragraph->y + centred->y + 2.0f, 0.001f)
      << "the float hangs below the last line; the paragraph reaches its bottom";
  EXPECT_GE(text->LayoutSize().h, paragraph->y + centred->y + 2.0f - 0.001f);
}

TEST_F(HyperTextLayout, ParagraphRowsAndColumnsNarrowTheLines) {
  HyperText* text = Text("<ht>" + Words(40) + "</ht>");
  HTPara* paragraph = GetFirstPara(text);
  const float blank = Blank(text);
  // Attached to top and left, the object takes a corner: it narrows the band only for lines beside
  // its height of 0.25, and later lines get the full width back.
  HTObject* corner = Embed(paragraph, kAttachTop | kAttachLeft, 6 * blank, 0.25f);
  Lay(text, 30 * blank);
  EXPECT_FLOAT_EQ(corner->x, 0);
  EXPECT_GE(text->Lines().front()->startX, 6 * blank - 0.001f) << "a side obstacle of the band";
  EXPECT_LT(text->Lines().back()->startX, 6 * blank) << "lines below it use the whole band";

  corner->RemoveForDelete();
  TreeNode::Free(corner);
  // Top, bottom and left together make a column along the whole paragraph. Its own height of 0.1
  // does not count; it is stretched from the top of the first line to the bottom of the last.
  HTObject* column = Embed(paragraph, kAttachTop | kAttachBottom | kAttachLeft, 6 * blank, 0.1f);
  Lay(text, 30 * blank);
  for (const auto& line : text->Lines()) EXPECT_GE(line->startX, 6 * blank - 0.001f);
  const HTLineInfo& last = *text->Lines().back();
  EXPECT_NEAR(column->layoutHeight, last.y + last.height - text->Lines().front()->y, 0.001f)
      << "the column reaches down to the end of the content";

  // The column is now 40 blanks wide in a band of 30, so no line can be placed at all, and the
  // layout must end with none instead of trying forever.
  dynamic_cast<Box*>(column->obj)->size = WH{40 * blank, 0.1f};
  text->UnRender();
  Lay(text, 30 * blank);
  EXPECT_TRUE(text->Lines().empty()) << "a column as wide as the band leaves no room";
}

TEST_F(HyperTextLayout, ObjectsOutsideTheFlowWidenTheTextAndTextSizedObjectsKeepTheirShape) {
  HyperText* text = Text("<ht>a</ht>");
  // The parent is the hypertext and not a paragraph, so the object is outside the flow. At y 3
  // with a height of 1 it reaches down to 4, far below the single line of text, and sets the
  // text's height.
  HTObject* outside = Embed(text, kAttachAbsolute, 1, 1);
  outside->x = 0.5f;
  outside->y = 3;
  HTObject* small = Embed(GetFirstPara(text), kAttachTextSize, 4, 2);
  Lay(text, 10);
  EXPECT_NEAR(text->LayoutSize().h, 4, 0.001f);
  HTPara* paragraph = GetFirstPara(text);
  FontNode* font = ElementFont(*small, ParagraphTextStyle(*text, *paragraph), 1);
  // The text size is the height of this sample string. The object of 4 by 2 keeps its ratio, so it
  // becomes twice that height wide, and the line is just as high.
  const float height = font->StringSize("fgM", 3).h;
  EXPECT_NEAR(small->layoutHeight, height, 0.0001f);
  EXPECT_NEAR(small->layoutWidth, 2 * height, 0.0001f);
  EXPECT_NEAR(text->Lines().front()->height, height, 0.0001f);

  // Moved by its holder's consent, the object takes the text's size along.
  EXPECT_TRUE(text->ChildRequestMove(outside, 0.5f, 5));
  // The move has dropped the old layout, so the text must be laid out by hand before its size is
  // read. The object then reaches from 5 to 6.
  EXPECT_FALSE(text->LaidOut()) << "the host has no client area to lay out in";
  Lay(text, 10);
  EXPECT_NEAR(text->LayoutSize().h, 6, 0.001f);
}

// ---- Openings

TEST_F(HyperTextLayout, OrderedListItemsAreNumberedFromTheirOpeningsForTheLayoutOnly) {
  HyperText* text = Text("<ht><ol><li>one<li>two<li>three</ol></ht>");
  // Written before the first layout, to be compared with the markup written while the generated
  // openings are in the tree.
  const std::string written = text->WriteMarkup();
  Lay(text, 100);
  std::vector<std::string> numbers;
  for (HTPara* p = GetFirstPara(text); p; p = GetNextPara(text, p)) {
    std::string digits;
    // Generated elements stand at the front of the paragraph, so the walk ends at the first one
    // that is not. Only digits are kept, and any punctuation around the number is ignored.
    for (HTElement* e = GetParaFirstElement(p, false); e && e->generated; e = GetParaNextElement(p, e, false))
      if (auto* run = dynamic_cast<HTString*>(e); run && run->text)
        for (const char* c = run->text; *c; ++c)
          if (std::isdigit(static_cast<unsigned char>(*c))) digits += *c;
    numbers.push_back(digits);
  }
  EXPECT_EQ(numbers, (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_EQ(LineTexts(text).front().find("one"), LineTexts(text).front().size() - 3) << "the opening comes first";
  EXPECT_EQ(text->WriteMarkup(), written) << "openings are not written";
  // The holder hears of the layout and of the openings thrown away.
  auto* holder = new Box(context_.GetObjectClass("Drawable")->ClassID(), "holder", nullptr);
  // The text moves from host_ to the recording box, which also takes over its lifetime: freeing
  // the holder at the end is all the cleanup there is.
  text->Reparent(holder);
  // The first layout is still standing here. It is thrown away before the new one is made, so this
  // call sends two notices, and UnRender then sends the third.
  Lay(text, 100);
  text->UnRender();
  // The earlier layout goes first.
  EXPECT_EQ(holder->codes, (std::vector<unsigned short>{kActionHyperTextOpeningsGone, kActionHyperTextLaidOut,
                                                         kActionHyperTextOpeningsGone}));
  // Once the layout is gone, no generated element may be left in any paragraph; a leftover would
  // be taken for the text's own content.
  for (HTPara* p = GetFirstPara(text); p; p = GetNextPara(text, p))
    for (HTElement* e = GetParaFirstElement(p, false); e; e = GetParaNextElement(p, e, false))
      EXPECT_FALSE(e->generated);
  TreeNode::Free(holder);
}

// ---- Hits on placed elements

TEST_F(HyperTextLayout, ElementsAreHitInsideTheirBoxAndEmptyOnesJustRightOfTheirEdge) {
  HyperText* text = Text("<ht>a<tab>b</ht>");
  HTPara* paragraph = GetFirstPara(text);
  HTObject* object = Embed(paragraph, 0, 0.5f, 0.25f);
  Lay(text, 100);
  auto* tab = dynamic_cast<HTTab*>(GetParaNextElement(paragraph, GetParaFirstElement(paragraph, false), false));
  ASSERT_NE(tab, nullptr);
  unsigned long code = 0;
  // Hit coordinates are relative to the element's own corner, so half the placed width is the
  // middle of the tab and 0.01 past the width is already outside.
  EXPECT_EQ(tab->LHitTest(tab->placedWidth * 0.5f, 0.01f, code, 0), tab);
  EXPECT_EQ(tab->LHitTest(tab->placedWidth + 0.01f, 0.01f, code, 0), nullptr);
  // The width is forced to nothing to reach the rule for empty elements. These would otherwise
  // have no area to hit, so a strip of 0.05 to their right counts as theirs.
  tab->placedWidth = 0;
  EXPECT_EQ(tab->LHitTest(0.04f, 0.01f, code, 0), tab) << "within 0.05 of an empty tab";
  EXPECT_EQ(tab->LHitTest(0.06f, 0.01f, code, 0), nullptr);
  EXPECT_EQ(object->LHitTest(0.25f, 0.1f, code, 0), object->obj) << "the embedded object answers";
  EXPECT_EQ(object->LHitTest(0.75f, 0.1f, code, 0), nullptr);
}

TEST_F(HyperTextLayout, AnOutlinedObjectIsHitOnlyInsideItsOutline) {
  HyperText* text = Text("<ht>a</ht>");
  HTPara* paragraph = GetFirstPara(text);
  HTObject* object = Embed(paragraph, 0, 0.5f, 0.5f);
  Lay(text, 100);
  // A triangle over the top left half of the element.
  auto* shape = new OutlineCurveLine(nullptr, object);
  // The points are fractions of the element's box, and a point is inside when its two fractions
  // add up to less than 1. So 0.2 and 0.2 hit, while 0.8 and 0.8 miss although they lie within the
  // box.
  const XYZ points[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  shape->SetControlPoints(points);
  object->outline = shape;
  const WH size = object->MySize();
  unsigned long code = 0;
  EXPECT_EQ(object->LHitTest(0.2f * size.w, 0.2f * size.h, code, 0), object->obj);
  EXPECT_EQ(object->LHitTest(0.8f * size.w, 0.8f * size.h, code, 0), nullptr) << "inside the box, outside the outline";
  EXPECT_EQ(code, 0u);
  // Takes fractions of the box, unlike LHitTest, which takes lengths: 0.1 + 0.8 = 0.9 is inside
  // and 0.6 + 0.6 = 1.2 is outside.
  EXPECT_TRUE(object->InsideOutline(0.1f, 0.8f));
  EXPECT_FALSE(object->InsideOutline(0.6f, 0.6f));
  // Picked from its window the same way: the box answers only inside.
  const XY origin = object->DrawPositionBeforeTransform(nullptr);
  NamedDrawingObject* child = nullptr;
  XY local;
  // Takes window coordinates, hence the added origin, and hands back the point relative to the
  // element in local. A miss also sets code back to 0, as the second call shows.
  object->CheckHitState(origin.x + 0.2f * size.w, origin.y + 0.2f * size.h, code, child, &local, 1);
  EXPECT_NE(code, 0u);
  EXPECT_NEAR(local.x, 0.2f * size.w, 1e-4);
  EXPECT_EQ(object->CheckHitState(origin.x + 0.8f * size.w, origin.y + 0.8f * size.h, code, child, &local, 1),
            kHitMissDistance);
  EXPECT_EQ(code, 0u);

  // The hints: every element is marked, a blank too, an object passes a
  // graphic encloser search on.
  EXPECT_EQ(object->SizeHint(), 1056u);
  // The object's parent is the holder, but the holder does not answer as encloser, and the search
  // ends at the paragraph.
  EXPECT_EQ(object->obj->GetGraphicEncloser(), paragraph);
  auto* first = GetParaFirstElement(paragraph, false);
  EXPECT_TRUE(first->SizeHint() & 0x200);
  NamedObject* blank = context_.GetObjectClass("HTBlank")->NewObject(nullptr, paragraph);
  ASSERT_NE(dynamic_cast<HTBlank*>(blank), nullptr);
  EXPECT_TRUE(blank->SizeHint() & 0x400);
}

TEST_F(HyperTextLayout, AnAnchorIsASmallSquareThatCanBeHit) {
  HyperText* text = Text("<ht>text<anchor #here>more</ht>");
  HTPara* paragraph = GetFirstPara(text);
  Lay(text, 100);
  // The anchor is found by its name without the "#" that the markup puts before it.
  HTAnchor* anchor = FindHTAnchor(text, "here");
  ASSERT_NE(anchor, nullptr);
  const WH size = anchor->MySize();
  EXPECT_NEAR(size.w, PixelLength(8), 1e-6);
  EXPECT_EQ(size.w, size.h);
  ASSERT_TRUE(anchor->placed);
  unsigned long code = 0;
  EXPECT_EQ(anchor->LHitTest(size.w / 2, size.h / 2, code, 0), anchor);
  EXPECT_EQ(anchor->LHitTest(size.w * 2, size.h / 2, code, 0), nullptr);
  EXPECT_EQ(paragraph, NamedObjectOf(anchor->parent));
}

TEST_F(HyperTextLayout, AnOutlinedCornerShapesTheLineStartsAlongItsEdge) {
  HyperText* text = Text("<ht>" + Words(80) + "</ht>");
  HTPara* paragraph = GetFirstPara(text);
  const float blank = Blank(text);
  const float width = 12 * blank;
  HTObject* corner = Embed(paragraph, kAttachTop | kAttachLeft, width, 1.0f);
  // A triangle: the full width at the top, nothing at the bottom left.
  auto* shape = new OutlineCurveLine(nullptr, corner);
  // The slanted edge runs from the top right corner to the bottom left one, so the corner takes up
  // less width the further down a line lies.
  const XYZ points[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  shape->SetControlPoints(points);
  corner->outline = shape;
  Lay(text, 40 * blank);
  EXPECT_NEAR(corner->wrapTop.y, paragraph->y + corner->y, 0.001f);
  EXPECT_NEAR(corner->wrapBottom.y, paragraph->y + corner->y + 1.0f, 0.001f);
  std::vector<float> starts;
  for (const auto& line : text->Lines())
    if (line->y + line->height < 1.0f) starts.push_back(line->startX);
  ASSERT_GT(starts.size(), 2u);
  EXPECT_NEAR(starts.front(), width, 0.001f) << "at the top the whole box";
  for (size_t i = 1; i < starts.size(); ++i) {
    EXPECT_LT(starts[i], starts[i - 1]) << "line " << i << " starts along the slanted edge";
    const HTLineInfo& line = *text->Lines()[i];
    // The edge is taken at the top of the line, where the corner is widest for that line. The
    // corner is 12 blanks wide, so a line a quarter of the way down starts at 0.75 * 12 = 9
    // blanks.
    EXPECT_NEAR(starts[i], (1.0f - (line.y - paragraph->y - corner->y)) * width, 0.001f);
  }
  EXPECT_TRUE(corner->turnsRight) << "the point before the top lies straight below it, the next one right";
}

TEST_F(HyperTextLayout, AHolderGainingAbsoluteLeavesItsParagraphAndLosingItJoinsTheOneAtItsHeight) {
  HyperText* text = Text("<ht>first<p>second</ht>");
  HTPara* first = GetFirstPara(text);
  HTPara* second = GetNextPara(text, first);
  HTObject* held = Embed(second, 0, 0.1f, 0.1f);
  held->Initialize();
  Lay(text, 10);
  held->attach = kAttachAbsolute;
  // The field is set directly, so the element has to be told; the address says which attribute
  // changed. This call is what moves the holder to its new parent and drops the layout.
  held->WhenAttributeChanged(&held->attach);
  EXPECT_EQ(held->parent, text);
  EXPECT_FALSE(text->LaidOut());
  // The paragraphs need their places again before the next change, because the holder then joins a
  // paragraph by height.
  Lay(text, 10);
  // The holder came from the second paragraph, but a y of 0 lies within the first, so it joins
  // that one and does not return to where it was.
  held->y = 0;
  held->attach = 0;
  held->WhenAttributeChanged(&held->attach);
  EXPECT_EQ(held->parent, first) << "the first paragraph reaches down to its y";
}

TEST_F(HyperTextLayout, CountsGoOnFromEarlierParagraphsOfTheirCategoryByTheirFormats) {
  HyperText* text = Text("<ht>a<p>b<p>c<p>d<p>e<p>f</ht>");
  struct Item {
    const char* category;
    int format;
    int number;
  };
  // Relative counts add up, a fixed one starts afresh, another category is
  // passed over, SamedAsAbove starts at 1 and adds what the walk finds.
  const Item items[] = {{"x", kCountRelative, 1}, {"x", kCountRelative, 1}, {"y", kCountRelative, 5},
                        {"x", kCountFixed, 10},   {"x", kCountRelative, 1}, {"x", kCountSameAsAbove, 0}};
  size_t i = 0;
  for (HTPara* p = GetFirstPara(text); p; p = GetNextPara(text, p), ++i) {
    ParaStyleFields fields = p->style->Fields();
    // Without a base style, each paragraph's category and opening come from the fields set here.
    fields.base_style.clear();
    fields.category = items[i].category;
    DocElement count;
    count.kind = ElementKind::kCount;
    count.count_format = items[i].format;
    count.number = items[i].number;
    fields.opening = {count};
    p->style->SetFields(fields);
  }
  Lay(text, 100);
  std::vector<std::string> shown;
  for (HTPara* p = GetFirstPara(text); p; p = GetNextPara(text, p)) {
    auto* first = dynamic_cast<HTString*>(GetParaFirstElement(p, false));
    shown.push_back(first && first->generated && first->text ? first->text : "-");
  }
  // The second item gives 1 + 1 = 2, and the one of category y stands alone at 5. The fixed one
  // shows 10 whatever came before, the next gives 10 + 1 = 11, and the last starts at 1 and adds
  // those 11 to show 12.
  EXPECT_EQ(shown, (std::vector<std::string>{"1", "2", "5", "10", "11", "12"}));
}

TEST_F(HyperTextLayout, ATextSizedObjectIsScaledEvenlyToTheTextOnce) {
  HyperText* text = Text("<ht>a</ht>");
  HTPara* paragraph = GetFirstPara(text);
  // A SizedBox is needed because the layout resizes the shown object itself; a plain Box would not
  // record the new size.
  HTObject* small = Embed<SizedBox>(paragraph, kAttachTextSize, 4, 2);
  Lay(text, 10);
  FontNode* font = ElementFont(*small, ParagraphTextStyle(*text, *paragraph), 1);
  const float height = font->StringSize("fgM", 3).h;
  const WH shown = DrawableOf(small->obj)->Size();
  EXPECT_NEAR(shown.h, height, 1e-4f);
  EXPECT_NEAR(shown.w, 2 * height, 1e-4f) << "its shape is kept";
  // The second layout starts from the size the first one set. That is already the text's height,
  // so the scale is 1 and the object neither shrinks nor grows from one layout to the next.
  text->UnRender();
  Lay(text, 10);
  EXPECT_NEAR(DrawableOf(small->obj)->Size().h, height, 1e-4f) << "a second layout leaves it as it is";
  EXPECT_NEAR(small->layoutWidth, 2 * height, 1e-4f);
}

TEST_F(HyperTextLayout, TheTextSizeReachesAroundBlanksObjectsAndRuns) {
  HyperText* text = Text("<ht>a<p>b</ht>");
  HTPara* second = GetNextPara(text, GetFirstPara(text));
  auto* blank = dynamic_cast<HTBlank*>(context_.GetObjectClass("HTBlank")->NewObject(nullptr, second));
  blank->width = 2;
  blank->height = 0.5f;
  Embed(GetFirstPara(text), 0, 0.25f, 3);
  Lay(text, 10);
  const WH size = text->LaidOutSize();
  // The size is that of the content and not of the band, which is 10 wide. The width comes from
  // the blank of 2; the height is at least the object's 3 in the first paragraph plus the blank's
  // 0.5 in the second.
  EXPECT_GE(size.w, 2.0f);
  EXPECT_GE(size.h, 3.5f);
  EXPECT_LT(size.w, 3.0f);
}

// A paragraph style whose opening is a hypertext with paragraph styles of
// its own, level upon level: each level's opening begins with a bold "k".
std::string NestedStyles(int levels) {
  std::string markup;
  for (int i = 0; i < levels; ++i) {
    // Built from the inside out: each turn puts the markup so far into the opening of a new style,
    // right after its "k". The style added last is therefore the outermost, the one the test
    // reads.
    markup = "<p : HTParaStyle{ align = (Center); opening : HyperText { <ht><t : HTTextStyle{ font_weight = 700; }>k</t>" +
             markup + "</ht> }; }>y";
  }
  return "<ht>" + markup + "</ht>";
}

TEST_F(HyperTextLayout, StyleDefinitionsNestInsideOneAnotherToTheirBoundedDepth) {
  for (int levels : {1, 2, 3, 8}) {
    HyperText* text = Text(NestedStyles(levels));
    HTPara* paragraph = GetFirstPara(text);
    ASSERT_NE(paragraph, nullptr) << levels;
    ASSERT_NE(paragraph->style, nullptr) << levels;
    EXPECT_EQ(paragraph->style->align, kAlignCenter) << levels;
    const ParaStyleFields fields = paragraph->style->Fields();
    ASSERT_FALSE(fields.opening.empty()) << levels;
    EXPECT_EQ(fields.opening[0].text, "k") << levels;
    ASSERT_TRUE(fields.opening[0].style.has_value()) << levels;
    EXPECT_EQ(fields.opening[0].style->font_weight, 700) << levels;
    Lay(text, 100);
    // The line is the same at every depth: "k" from the opening of the outermost style and "y"
    // from the paragraph. The styles nested deeper add no text to it.
    EXPECT_EQ(LineTexts(text), (std::vector<std::string>{"ky"})) << levels;
  }
  // Beyond the bound the definition is refused as a whole, reported, and
  // the paragraph reads the default style.
  for (int levels : {9, 40}) {
    // Built by hand because Text drops the errors that ReadMarkup returns. Eight levels are the
    // deepest that is accepted, so 9 is the first count to be refused.
    auto* text = dynamic_cast<HyperText*>(context_.GetObjectClass("HyperText")->NewObject("page", host_));
    const std::vector<MarkupError> errors = text->ReadMarkup(NestedStyles(levels), true);
    HTPara* paragraph = GetFirstPara(text);
    ASSERT_NE(paragraph, nullptr) << levels;
    // The outermost style asks for Center, so Left shows that nothing of the refused definition
    // was kept, not even the part within the bound.
    EXPECT_EQ(paragraph->style->align, kAlignLeft) << levels;
    ASSERT_FALSE(errors.empty()) << levels;
    EXPECT_EQ(errors[0].key, "ErrHyperTextParaStyleReading") << levels;
  }
}

// A paragraph that has lost its style, as a script may leave one.
void DropStyle(HTPara* paragraph) {
  // The pointer is kept in a local because removing and freeing the style also clears the
  // paragraph's own pointer, as the test below asserts.
  HTParaStyle* style = paragraph->style;
  style->RemoveForDelete();
  TreeNode::Free(style);
}

std::vector<float> LineHeights(HyperText* text) {
  std::vector<float> heights;
  for (const auto& line : text->Lines()) heights.push_back(line->height);
  return heights;
}

TEST_F(HyperTextLayout, AParagraphWithoutAStyleTakesTheDefaultStyle) {
  const std::string markup = "<ht>one two three four five six seven eight nine ten<p>eleven twelve</ht>";
  HyperText* marked = Text(markup);
  HyperText* bare = Text(markup);
  for (HTPara* p = GetFirstPara(bare); p; p = GetNextPara(bare, p)) DropStyle(p);
  ASSERT_EQ(GetFirstPara(bare)->style, nullptr);
  const float width = 24 * Blank(marked);
  // With the standard sheet it lies exactly as the paragraphs the markup
  // gave the default style, and is written as they are.
  Lay(marked, width);
  Lay(bare, width);
  // Makes sure the text really wraps at this width, so that the comparisons below cover several
  // lines.
  ASSERT_GT(LineTexts(marked).size(), 2u);
  EXPECT_EQ(LineTexts(bare), LineTexts(marked));
  EXPECT_EQ(LineHeights(bare), LineHeights(marked));
  EXPECT_EQ(LineLefts(bare), LineLefts(marked));
  EXPECT_EQ(bare->LaidOutSize().h, marked->LaidOutSize().h);
  // The layout has given the bare paragraph a style again, one based on the default style. That is
  // why it is then written exactly like the marked one.
  ASSERT_NE(GetFirstPara(bare)->style, nullptr);
  EXPECT_EQ(GetFirstPara(bare)->style->Fields().base_style, "Default Style");
  EXPECT_EQ(bare->WriteMarkup(), marked->WriteMarkup());
  // A sheet whose "Default Style" is large and does not wrap: both kinds of
  // paragraph take it, styles of their own do not.
  HyperText* own = Text("<ht><p : HTParaStyle{ font_size = 16; }>one two three four five six seven eight nine ten</ht>");
  // Starts from a copy of the standard style, so only the font size and the wrapping differ from
  // the sheet used before.
  ParaStyleFields large = *StandardParaStyle(kStyleDefault, 1);
  large.font_size = 48;
  large.format = kParaNoWrap;
  for (HyperText* text : {marked, bare, own}) {
    text->DefineSheetStyle(large);
    Lay(text, width);
  }
  EXPECT_EQ(LineTexts(bare), (std::vector<std::string>{"one two three four five six seven eight nine ten", "eleven twelve"}));
  EXPECT_EQ(LineTexts(marked), LineTexts(bare));
  EXPECT_EQ(LineHeights(marked), LineHeights(bare));
  // The sheet's font is 48 against 16 in the paragraph's own style, about three times the height,
  // so twice is a bound with room to spare. That paragraph also goes on wrapping.
  EXPECT_GT(LineHeights(bare)[0], 2 * LineHeights(own)[0]);
  EXPECT_GT(LineTexts(own).size(), 2u);
}

// How many hypertexts lie one inside the other through the objects their
// first paragraphs embed.
int EmbeddedDepth(HyperText* text) {
  int depth = 0;
  for (HyperText* inner = text; inner;) {
    HTPara* paragraph = GetFirstPara(inner);
    inner = nullptr;
    // The walk stops at the first holder whose object is a hypertext and goes on inside it. The
    // outermost text is not counted, so a plain text gives 0.
    for (HTElement* e = GetParaFirstElement(paragraph, false); e && !inner; e = GetParaNextElement(paragraph, e, false))
      if (auto* holder = dynamic_cast<HTObject*>(e)) inner = dynamic_cast<HyperText*>(holder->obj);
    if (inner) ++depth;
  }
  return depth;
}

TEST_F(HyperTextLayout, HypertextsEmbeddedInOneAnotherAreFollowedToTheBoundedDepth) {
  for (const auto& [levels, depth] : {std::pair{3, 3}, std::pair{8, 8}, std::pair{9, 8}, std::pair{3000, 8}}) {
    std::string markup = "x";
    // Wraps the markup once more on each turn. Up to 8 levels the depth equals the nesting; 9 and
    // 3000 both stop at 8, and the flag passed to ReadMarkup makes no difference.
    for (int i = 0; i < levels; ++i) markup = "<object : HyperText { <ht>" + markup + "</ht> }>";
    for (bool trusted : {true, false}) {
      auto* text = dynamic_cast<HyperText*>(context_.GetObjectClass("HyperText")->NewObject("page", host_));
      text->ReadMarkup("<ht>" + markup + "</ht>", trusted);
      EXPECT_EQ(EmbeddedDepth(text), depth) << levels;
    }
  }
}

TEST_F(HyperTextLayout, TheTextOfANestedBodyMayHoldBracesAndQuotes) {
  // The body holds a closing brace and an unpaired quote. If either counted as syntax, the body
  // would end early or run on past its end, and the alignment and the opening would not both be
  // read.
  HyperText* text = Text("<ht><p : HTParaStyle{ align = (Center); opening : HyperText { <ht>{a} \"b</ht> }; }>y</ht>");
  HTPara* paragraph = GetFirstPara(text);
  ASSERT_NE(paragraph, nullptr);
  ASSERT_NE(paragraph->style, nullptr);
  EXPECT_EQ(paragraph->style->align, kAlignCenter);
  const ParaStyleFields fields = paragraph->style->Fields();
  ASSERT_EQ(fields.opening.size(), 1u);
  EXPECT_EQ(fields.opening[0].text, "{a} \"b");
}

}  // namespace

namespace {

TEST_F(HyperTextLayout, ABlankResizedByTheUserKeepsTheKindOfItsLengths) {
  auto* holder = new Box(context_.GetObjectClass("Drawable")->ClassID(), "holder", nullptr);
  holder->size = WH{4, 3};
  auto* text = dynamic_cast<HyperText*>(context_.GetObjectClass("HyperText")->NewObject("page", holder));
  text->ReadMarkup("<ht>a</ht>", true);
  auto* blank = dynamic_cast<HTBlank*>(context_.GetObjectClass("HTBlank")->NewObject(nullptr, GetFirstPara(text)));
  const float pixel = PixelLength(1);
  const WH reference = text->MySize();
  ASSERT_GT(reference.w, 0);
  // Lengths carry their kind as an offset. Above kGeoPixelZero they count pixels; above
  // kGeoRelativeZero they count ten-thousandths of the hypertext, so 5000 is half of its height.
  blank->width = kGeoPixelZero + 10;       // 10 pixels
  blank->height = kGeoRelativeZero + 5000;  // half the hypertext
  EXPECT_NEAR(blank->MySize().w, 10 * pixel, 0.0001f);
  // The new size is given in plain lengths and turned back into the kind each field had: 20 pixels
  // are stored as pixel zero plus 20, a quarter of the height as relative zero plus 2500.
  EXPECT_TRUE(blank->SizeConfigure(20 * pixel, reference.h * 0.25f, 1));
  EXPECT_FLOAT_EQ(blank->width, kGeoPixelZero + 20);
  EXPECT_NEAR(blank->height, kGeoRelativeZero + 2500, 0.5f);
  // A plain length this time. Asking for 1 and the same quarter again matches what is already
  // there, and the result is false.
  blank->width = 1;
  EXPECT_FALSE(blank->SizeConfigure(1, reference.h * 0.25f, 1)) << "nothing changed";
  // With the size locked the request is refused, and the width keeps its earlier value of 1.
  blank->state |= kDrawStateSizeLocked;
  EXPECT_FALSE(blank->SizeConfigure(3, 3, 1));
  EXPECT_FLOAT_EQ(blank->width, 1);
  TreeNode::Free(holder);
}

}  // namespace
