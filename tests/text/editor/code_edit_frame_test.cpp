// The code editor: lines cut into tokens of their kinds (keywords, block
// comments nested and running over lines, line comments cut by tabs,
// strings with escaped quotes and left open, numbers, operators), the
// keyword file read up to its first token of another kind, only plain
// language names making its path, and the drawn text coloured by kind.
#include "engine/text/editor/code_edit_frame.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/app/app_context.h"
#include "engine/core/memory.h"
#include "engine/platform/draw/color.h"
#include "engine/os/region.h"
#include "engine/platform/draw/drawing_module.h"
#include "engine/platform/win_constants.h"
#include "engine/script/types/key_code.h"
#include "engine/script/types/obj_type.h"
#include "engine/text/editor/code_keyword_set.h"
#include "engine/text/editor/code_token.h"
#include "engine/text/editor/multiline_text.h"
#include "engine/text/editor/te_setting.h"
#include "engine/text/text_module.h"
#include "engine/ui/ui_module.h"
#include "tests/ui/controls/paint/paint_test_support.h"

namespace {

using K = CodeTokenKind;

struct Token {
  std::string text;
  K kind;
  bool operator==(const Token&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Token& t) { return out << '[' << t.text << ' ' << int(t.kind) << ']'; }

// The tokens of lines in order, blanks skipped as when drawing, the token
// state and comment depth running on from line to line.
std::vector<Token> Tokens(const std::vector<std::string>& lines, KeywordSet* keywords, int16_t depth = 0) {
  std::vector<Token> found;
  uint16_t state = kCodeTokenNormal;
  for (const std::string& line : lines) {
    const char* s = line.c_str();
    size_t i = 0;
    for (;;) {
      while (s[i] == ' ' || s[i] == '\t') ++i;
      K kind = K::kPlain;
      const int length = NextCodeToken(s + i, state, depth, keywords, kind);
      if (length <= 0) break;
      found.push_back({line.substr(i, size_t(length)), kind});
      i += size_t(length);
    }
  }
  return found;
}

TEST(CodeEditorTokens, LinesCutIntoTokensOfTheirKinds) {
  CodeKeywordSet scriptWords;  // no keyword file: the script language's keywords
  const struct {
    std::vector<std::string> lines;
    int16_t startDepth;
    std::vector<Token> tokens;
  } cases[] = {
      {{"x = 0x1F;"}, 0, {{"x", K::kPlain}, {"=", K::kOperator}, {"0x1F", K::kNumber}, {";", K::kOperator}}},
      {{"while (x0 <= 2.5)"},
       0,
       {{"while", K::kKeyword}, {"(", K::kOperator}, {"x0", K::kPlain}, {"<=", K::kOperator}, {"2.5", K::kNumber},
        {")", K::kOperator}}},
      {{"a=b//c d"}, 0, {{"a", K::kPlain}, {"=", K::kOperator}, {"b", K::kPlain}, {"//c d", K::kComment}}},
      {{"// one\ttwo", "next"}, 0, {{"// one", K::kComment}, {"two", K::kComment}, {"next", K::kPlain}}},
      {{"s = \"a\\\"b\" + 'q' '\\''"},
       0,
       {{"s", K::kPlain}, {"=", K::kOperator}, {"\"a\\\"b\"", K::kString}, {"+", K::kOperator}, {"'q'", K::kChar},
        {"'\\''", K::kChar}}},
      {{"t = \"open", "still\" done"},
       0,
       {{"t", K::kPlain}, {"=", K::kOperator}, {"\"open", K::kString}, {"still\"", K::kString}, {"done", K::kPlain}}},
      {{"a /* one /* two */", "still */ b"},
       0,
       {{"a", K::kPlain}, {"/* one /* two */", K::kComment}, {"still */", K::kComment}, {"b", K::kPlain}}},
      {{"inside */ x"}, 1, {{"inside */", K::kComment}, {"x", K::kPlain}}},
      {{"\x01\x9f"}, 0, {{"\x01", K::kPlain}, {"\x9f", K::kPlain}}},
  };
  for (const auto& c : cases) EXPECT_EQ(Tokens(c.lines, &scriptWords, c.startDepth), c.tokens) << c.lines[0];
}

class CodeEditorKeywordFile : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() / ("wym_code_keywords_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  std::string Write(const std::string& bytes) {
    const std::string path = (folder_ / "keywords").string();
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  std::filesystem::path folder_;
};

TEST_F(CodeEditorKeywordFile, ReadingStopsAtTheFirstTokenOfAnotherKind) {
  CodeKeywordSet set;
  ASSERT_TRUE(set.LoadFile(Write("while // a comment\n\"end if\" 12 for").c_str()));
  EXPECT_TRUE(set.IsKeyword("while", 5));
  EXPECT_TRUE(set.IsKeyword("end if", 6));
  EXPECT_FALSE(set.IsKeyword("for", 3)) << "the number ended the list";
  EXPECT_FALSE(set.IsKeyword("if", 2)) << "a keyword file replaces the script's words";
  CodeKeywordSet missing;
  EXPECT_FALSE(missing.LoadFile((folder_ / "none").string().c_str()));
  EXPECT_FALSE(missing.HasKeywordList());
  EXPECT_TRUE(missing.IsKeyword("while", 5));
}

TEST_F(CodeEditorKeywordFile, OnlyAPlainLanguageNameMakesAPath) {
  EXPECT_EQ(KeywordFilePath("/w", "yscript"), "/w/supp/toolbox/code/CodeEditFrame/yscript/keywords");
  for (const char* bad : {"", "..", "../etc", "a/b", "a\\b", "c:x"})
    EXPECT_FALSE(KeywordFilePath("/w", bad).has_value()) << bad;
  EXPECT_FALSE(KeywordFilePath("/w", std::string(200, 'a').c_str()).has_value());
}

class CodeEditorDrawing : public testing::Test {
 protected:
  static constexpr EngineModule kModules[] = {kDrawingModule, kUiModule, kTextModule};
  static void SetUpTestSuite() { RegisterModules(kModules); }
  void SetUp() override {
    context_.LoadAppFonts();
    context_.deviceFonts->SetDefaultFont(context_.stockFont);
  }
  AppContext context_;
};

// Pixels leaning to one of blue, green and grey (smoothed glyph edges
// included).
struct Hues {
  int blue = 0, green = 0, grey = 0;
};

Hues CountHues(const os::Surface& s) {
  Hues h;
  for (int y = 0; y < s.Height(); ++y)
    for (int x = 0; x < s.Width(); ++x) {
      const os::Color32 c = s.GetPixel(x, y);
      const int r = c.r, g = c.g, b = c.b;
      h.blue += b > r + 80 && b > g + 80;
      h.green += g > r + 60 && g > b + 60;
      h.grey += r == g && g == b && r < 160;
    }
  return h;
}

TEST_F(CodeEditorDrawing, KeywordsAndCommentsTakeTheCodeColours) {
  auto* frame = dynamic_cast<CodeEditFrame*>(context_.GetObjectClass("CodeEditFrame")->NewObject(nullptr, nullptr));
  ASSERT_NE(frame, nullptr);
  frame->width = 300;
  frame->height = 100;
  frame->text = NewString("while xyz\n/* comment");
  frame->Initialize();
  ASSERT_NE(frame->document, nullptr);
  EXPECT_TRUE(frame->document->codeFlag);
  auto* code = dynamic_cast<TECodeSetting*>(frame->document->settings);
  ASSERT_NE(code, nullptr);
  EXPECT_STREQ(frame->document->font_name, kCodeFontName);
  PaintSurface surface(320, 120);
  XY at{0, 0};
  WH size{0, 0};
  frame->document->DrawSelf(at, size);
  const Hues drawn = CountHues(surface.Bitmap());
  EXPECT_GT(drawn.blue, 30) << "the keyword";
  EXPECT_GT(drawn.green, 30) << "the comment";
  EXPECT_GT(drawn.grey, 20) << "the plain word";
  frame->document->codeFlag = false;
  PaintSurface plainSurface(320, 120);
  frame->document->DrawSelf(at, size);
  EXPECT_EQ(CountHues(plainSurface.Bitmap()).blue, 0) << "a text editor's lines are one colour";
  TreeNode::Free(frame);
}

}  // namespace

namespace {

// One keystroke in a long program: only its line is measured, whatever the
// length of the document, and a repaint of that line's height draws that
// line alone.
class CodeEditorKeystroke : public CodeEditorDrawing {
 protected:
  CodeEditFrame* Program(int lines) {
    std::string text;
    for (int i = 0; i < lines; ++i) text += "while (x < " + std::to_string(i) + ") x = x + 1; // step\n";
    auto* frame = dynamic_cast<CodeEditFrame*>(context_.GetObjectClass("CodeEditFrame")->NewObject(nullptr, nullptr));
    frame->width = 300;
    frame->height = 100;
    frame->Initialize();
    frame->flags |= kObjStatementRun;
    frame->SetEditorText(text.c_str(), 0);
    frame->Refresh(0);
    CodeLine* third = frame->firstLine->NextLine()->NextLine();
    frame->MoveCaretTo(third, 5);
    return frame;
  }
  // Lines measured by typing one letter and taking it back with Backspace;
  // the lines' sizes are not summed up again meanwhile.
  uint64_t MeasuredByOneKeystroke(CodeEditFrame* frame) {
    frame->document->linesMeasured = 0;
    frame->document->contentWalks = 0;
    const char typed[] = "q";
    EXPECT_TRUE(frame->WhenKey('q', typed));
    frame->WhenKey(kKeyBack, "");
    EXPECT_EQ(frame->document->contentWalks, 0u) << "no walk over every line";
    return frame->document->linesMeasured;
  }
};

TEST_F(CodeEditorKeystroke, TypingMeasuresOnlyItsLineAndRepaintsOnlyItsLine) {
  CodeEditFrame* shortProgram = Program(30);
  CodeEditFrame* longProgram = Program(3000);
  const uint64_t few = MeasuredByOneKeystroke(shortProgram);
  const uint64_t many = MeasuredByOneKeystroke(longProgram);
  EXPECT_EQ(many, few) << "the length of the document does not count";
  EXPECT_LE(many, 8u) << "the edited line only, for its size and the caret's place";
  EXPECT_EQ(longProgram->caretLine->Text(), "while (x < 2) x = x + 1; // step") << "typed and taken back";

  // Typing "/*" comments out everything below: the depths change, and the
  // lines after it are drawn again, measured or not.
  longProgram->WhenKey('/', "/");
  longProgram->WhenKey('*', "*");
  CodeLine* below = longProgram->caretLine->NextLine();
  EXPECT_EQ(below->startDepth, 1);
  EXPECT_EQ(longProgram->firstLine->PreviousLine()->startDepth, 1) << "down to the last line";

  // The repaint of one line's box: the device clipped to it draws that line.
  const float top = longProgram->LineTop(longProgram->caretLine);
  const float height = longProgram->caretLine->UpdateLineSize().h;
  PaintSurface surface(320, 140);
  const os::Region line(os::IRect{0, int(top) + 1, 320, int(top + height) - 1});
  surface.device.SetClipRegion(&line);
  longProgram->document->linesDrawn = 0;
  XY at{0, 0};
  WH size{0, 0};
  longProgram->document->DrawSelf(at, size);
  EXPECT_EQ(longProgram->document->linesDrawn, 1u);
  surface.device.SetClipRegion(nullptr);
  longProgram->document->linesDrawn = 0;
  longProgram->document->DrawSelf(at, size);
  EXPECT_GT(longProgram->document->linesDrawn, 3u) << "unclipped, every line in view";
  TreeNode::Free(shortProgram);
  TreeNode::Free(longProgram);
}

}  // namespace
