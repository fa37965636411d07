// The hypertext layout: wrapping by mode, words cut by characters, tabs,
// justification, and plain text turned into a hypertext.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/app_context.h"
#include "engine/core/memory.h"
#include "engine/script/types/obj_type.h"
#include "engine/platform/draw/drawing_module.h"
#include "engine/platform/draw/font_node.h"
#include "engine/text/hypertext/ht_element_font.h"
#include "engine/text/hypertext/ht_elements.h"
#include "engine/text/hypertext/ht_navigation.h"
#include "engine/text/hypertext/ht_styles.h"
#include "engine/text/hypertext/hyper_text.h"
#include "engine/text/text_module.h"
#include "engine/ui/controls/paint/paint_device.h"
#include "engine/ui/ui_module.h"

namespace {

constexpr EngineModule kLayoutTestModules[] = {kDrawingModule, kUiModule, kTextModule};

class HyperTextLayout : public testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterModules(kLayoutTestModules); }
  HyperTextLayout() {
    context_.LoadAppFonts();
    host_ = dynamic_cast<NamedDrawingObject*>(context_.GetObjectClass("Drawable")->NewObject("host", nullptr));
  }
  ~HyperTextLayout() override { TreeNode::Free(host_); }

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
  float Blank(HyperText* text) {
    HTPara* paragraph = GetFirstPara(text);
    FontNode* font = ElementFont(*GetParaFirstElement(paragraph, false), ParagraphTextStyle(*text, *paragraph), 1);
    return font->StringSize(" ", 1).w;
  }
  // The characters each line holds, from the runs placed on it.
  static std::vector<std::string> LineTexts(HyperText* text) {
    std::vector<std::string> lines;
    for (const auto& line : text->Lines()) {
      std::string shown;
      for (HTPara* p = GetFirstPara(text); p; p = GetNextPara(text, p))
        for (HTElement* e = GetParaFirstElement(p, false); e; e = GetParaNextElement(p, e, false))
          if (auto* run = dynamic_cast<HTString*>(e))
            for (const HTRun& piece : run->runs)
              if (piece.line == line.get()) shown += std::string(run->text + piece.offset, size_t(piece.count));
      lines.push_back(shown);
    }
    return lines;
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
  for (const std::string& line : lines) joined += line;
  EXPECT_EQ(joined, "one two three four five six seven eight nine ten");
  for (const auto& line : text->Lines()) EXPECT_LE(line->width, width + 0.001f);
  EXPECT_EQ(lines[0].substr(0, 4), "one ");
  EXPECT_EQ(text->Lines().front()->firstLine, true);
  EXPECT_EQ(text->Lines().back()->firstLine, false);
}

TEST_F(HyperTextLayout, NoWrapNeverWrapsAndEveryReturnStartsALine) {
  HyperText* text = Text("<ht>one two three four five six seven eight nine ten</ht>", kParaNoWrap);
  Lay(text, 4 * Blank(text));
  EXPECT_EQ(LineTexts(text), std::vector<std::string>{"one two three four five six seven eight nine ten"});

  HTString* run = dynamic_cast<HTString*>(GetFirstElement(text, false));
  ASSERT_NE(run, nullptr);
  text->UnRender();
  EXPECT_TRUE(run->runs.empty());
  MemFree(run->text);
  run->text = NewString("alpha beta\ngamma");
  Lay(text, 4 * Blank(text));
  EXPECT_EQ(LineTexts(text), (std::vector<std::string>{"alpha beta\n", "gamma"}));
}

TEST_F(HyperTextLayout, AWordWiderThanTheBandIsCutIntoPiecesWithNoEmptyLine) {
  const std::string word = "abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz";
  HyperText* text = Text("<ht>" + word + " end</ht>");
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
  EXPECT_EQ(text->Lines()[0]->split, 1);
  EXPECT_EQ(text->Lines()[1]->split, 2);
  // A band narrower than one character still takes a character a line.
  text->UnRender();
  Lay(text, 0.001f);
  for (const std::string& line : LineTexts(text)) EXPECT_FALSE(line.empty());
}

TEST_F(HyperTextLayout, ATabBeyondAllStopsAdvancesFiveBlanks) {
  HyperText* text = Text("<ht>abcdef<tab>x</ht>");
  HTPara* paragraph = GetFirstPara(text);
  ParaStyleFields fields = paragraph->style->Fields();
  fields.tabs = {TabStop{Blank(text) * 0.5f, kTabAlignBegin}};
  paragraph->style->SetFields(fields);
  Lay(text, 100 * Blank(text));
  auto* tab = dynamic_cast<HTTab*>(GetParaNextElement(paragraph, GetParaFirstElement(paragraph, false), false));
  ASSERT_NE(tab, nullptr);
  EXPECT_FLOAT_EQ(tab->placedWidth, 5 * Blank(text));

  // A stop right of the text is reached.
  text->UnRender();
  fields.tabs = {TabStop{Blank(text) * 40, kTabAlignBegin}};
  paragraph->style->SetFields(fields);
  Lay(text, 100 * Blank(text));
  auto* after = dynamic_cast<HTString*>(GetParaLastElement(paragraph, false));
  EXPECT_FLOAT_EQ(after->x, Blank(text) * 40);
}

TEST_F(HyperTextLayout, JustifiedLinesFillTheBandButTheTrailingBlankGetsNothing) {
  HyperText* text = Text("<ht>aa bb cc dd ee ff gg hh ii jj kk ll</ht>");
  GetFirstPara(text)->style->align = 128;  // Justify
  const float width = 10 * Blank(text);
  Lay(text, width);
  ASSERT_GT(text->Lines().size(), 1u);
  const HTLineInfo& first = *text->Lines().front();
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

}  // namespace
