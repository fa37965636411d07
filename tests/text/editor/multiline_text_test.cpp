// The editor document's lines: splitting a text at its line feeds (a
// return before a feed goes, a final feed makes no empty line), joining
// them back, the block-comment depth at the start of every line with
// strings that stay open across a line end, carrying a changed depth down
// until a line already agrees, and the caps on line count and depth.
#include "engine/text/editor/multiline_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class EditorDocumentLines : public testing::Test {
 protected:
  void TearDown() override { TreeNode::Free(document_); }

  std::vector<CodeLine*> Split(const char* text) {
    document_->SplitTextIntoLines(text);
    std::vector<CodeLine*> lines;
    CodeLine* line = document_->FirstLine();
    do {
      lines.push_back(line);
      line = static_cast<CodeLine*>(line->next);
    } while (line != document_->FirstLine());
    return lines;
  }
  std::vector<std::string> Texts(const char* text) {
    std::vector<std::string> texts;
    for (CodeLine* line : Split(text)) texts.push_back(line->Text());
    return texts;
  }
  std::vector<int> StartDepths(const char* text) {
    std::vector<int> depths;
    for (CodeLine* line : Split(text)) depths.push_back(line->startDepth);
    return depths;
  }

  MultilineText* document_ = new MultilineText(0, "document", nullptr);
};

using Lines = std::vector<std::string>;

TEST_F(EditorDocumentLines, SplitsAtLineFeedsAndJoinsWithAFeedAfterEveryLine) {
  const struct {
    const char* text;
    Lines lines;
    const char* joined;
  } cases[] = {
      {"a\r\nb", {"a", "b"}, "a\nb\n"},
      {"a\n", {"a"}, "a\n"},
      {"", {""}, "\n"},
      {nullptr, {""}, "\n"},
      {"a\n\nb\n", {"a", "", "b"}, "a\n\nb\n"},
      {"a\rb\r", {"a\rb\r"}, "a\rb\r\n"},
      {"\r\n\r\n", {"", ""}, "\n\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Texts(c.text), c.lines) << (c.text ? c.text : "(none)");
    EXPECT_EQ(document_->JoinLineTexts(), c.joined) << (c.text ? c.text : "(none)");
  }
}

TEST_F(EditorDocumentLines, BlockCommentsNestAndStringsHideThemAcrossLines) {
  const struct {
    const char* text;
    std::vector<int> depths;
  } cases[] = {
      {"/* a /* b */\nnext\n", {0, 1}},
      {"/* a */ // /*\nnext", {0, 0}},
      {"\"/*\nx /* y\nz", {0, 0, 1}},
      {"s = \"a\\\"/*\";\nnext", {0, 0}},
      {"*/ */\n/*\n*/\nend", {0, 0, 1, 0}},
      {"/*\x1e/*\nnext", {0, 1}},
  };
  for (const auto& c : cases) EXPECT_EQ(StartDepths(c.text), c.depths) << c.text;

  const std::vector<CodeLine*> lines = Split("say \"/* open\ncontinued\" /*\nnext");
  EXPECT_EQ(lines[1]->inString, 0) << "the line closed the string it was given";
  EXPECT_EQ(lines[2]->startDepth, 1) << "after the closing quote the opener counts";
}

TEST_F(EditorDocumentLines, AChangedDepthRunsDownUntilALineAgrees) {
  const char* text = "/*\na\n*/\nc\nd";
  EXPECT_EQ(StartDepths(text), (std::vector<int>{0, 1, 1, 0, 0}));
  const std::vector<CodeLine*> lines = Split(text);
  lines[4]->startDepth = 7;  // beyond the first line that agrees: untouched
  lines[0]->SetText("x");
  document_->PropagateCommentDepth(lines[0]);
  EXPECT_EQ(lines[1]->startDepth, 0);
  EXPECT_EQ(lines[2]->startDepth, 0);
  EXPECT_EQ(lines[3]->startDepth, 0);
  EXPECT_EQ(lines[4]->startDepth, 7);
}

TEST_F(EditorDocumentLines, HugeTextsStayWithinTheCapsAndKeepTheirBytes) {
  std::string many;
  for (int i = 0; i < kMaxDocumentLines + 3; ++i) many += "x\n";
  document_->SplitTextIntoLines(many.c_str());
  EXPECT_EQ(document_->LineCount(), kMaxDocumentLines);
  EXPECT_EQ(document_->JoinLineTexts(), many) << "the rest stays in the last line";

  std::string openers;
  for (int i = 0; i < 0x10000; ++i) openers += "/*";
  openers += "\nnext";
  EXPECT_EQ(StartDepths(openers.c_str())[1], int(kUnknownCommentDepth) - 1) << "never reads as unknown";
}

}  // namespace
