// Printing to PDF files: the layout of wrapped text lines and of pictures
// at each scaling, read from the job's record of what went where.
#include "engine/platform/printing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "engine/os/surface.h"
#include "tests/support/temp_folder.h"

namespace {

class PrintingTest : public ::testing::Test {
 protected:
  std::unique_ptr<PrintJob> Job() {
    std::unique_ptr<PrintJob> job = PrintJob::ToPdfFile(folder_ / "out.pdf", os::PaperSize{8.5, 11});
    EXPECT_NE(job, nullptr);
    return job;
  }
  // The text items of a layout.
  static std::vector<std::string> Texts(const PrintJob& job) {
    std::vector<std::string> texts;
    for (const PrintedItem& item : job.Layout())
      if (item.kind == PrintedItem::Kind::kText) texts.push_back(item.text);
    return texts;
  }
  // Meant to be read after Finish. The buffer begins as five zero bytes, so a file that is short
  // or can't be opened doesn't match the PDF mark.
  std::string FileStart() {
    std::ifstream file(folder_ / "out.pdf");
    std::string start(5, '\0');
    file.read(start.data(), 5);
    return start;
  }

  TempFolder folder_;
};

TEST_F(PrintingTest, ALongLineWrapsAtThePaperWidthAndATabIsFourSpaces) {
  std::unique_ptr<PrintJob> job = Job();
  job->SetFont("Liberation Mono", 60);
  std::string longLine;
  for (int i = 0; i < 40; ++i) longLine += "word" + std::to_string(i) + " ";
  const std::vector<std::string> lines = {"a\tb", "", longLine};
  ASSERT_TRUE(PrintTextLines(*job, lines));
  // The empty line prints no item, so the texts are the first line and then the pieces of the long
  // one, from index 1 on.
  const std::vector<std::string> texts = Texts(*job);
  ASSERT_GE(texts.size(), 3u);
  EXPECT_EQ(texts[0], "a    b");
  std::string joined;
  for (size_t i = 1; i < texts.size(); ++i) {
    EXPECT_LE(job->TextWidth(texts[i]), job->Width()) << texts[i];
    // Each cut line was full: its next character would not have fitted.
    if (i + 1 < texts.size()) {
      EXPECT_GT(job->TextWidth(texts[i] + texts[i + 1][0]), job->Width());
    }
    joined += texts[i];
  }
  // Joined again, the pieces give the line exactly: it is cut between characters, and the spaces
  // at a cut are kept.
  EXPECT_EQ(joined, longLine);
  // The empty line moved the next one down by one line.
  const std::vector<PrintedItem>& layout = job->Layout();
  // The line height is cut to a whole number before it is doubled: a font height of 63 gives 75.6,
  // so 75 and then 150, where doubling first would give 151.
  EXPECT_EQ(layout[1].rect.top - layout[0].rect.top, 2 * static_cast<int>(job->FontHeight() * 1.2));
  std::string error;
  EXPECT_TRUE(job->Finish(error)) << error;
  EXPECT_EQ(FileStart(), "%PDF-");
}

TEST_F(PrintingTest, ATabThatDoesNotFitStartsTheNextLine) {
  std::unique_ptr<PrintJob> job = Job();
  job->SetFont("Liberation Mono", 60);
  // The line is filled until about two spaces still fit. The four spaces of a tab don't, and they
  // move to the next line together instead of being split.
  std::string filled;
  while (job->TextWidth(filled + "x") <= job->Width() - job->TextWidth("  ")) filled += "x";
  ASSERT_TRUE(PrintTextLines(*job, std::vector<std::string>{filled + "\tz"}));
  const std::vector<std::string> texts = Texts(*job);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[1], "    z");
}

TEST_F(PrintingTest, TextContinuesOnTheNextPageWhenOneIsFull) {
  std::unique_ptr<PrintJob> job = Job();
  job->SetFont("Liberation Mono", 300);
  const int perPage = job->Height() / static_cast<int>(job->FontHeight() * 1.2);
  // One line more than whole lines fit on a page, so the last one must open the second page, whose
  // index is 1, at the very top.
  const std::vector<std::string> lines(perPage + 1, "line");
  ASSERT_TRUE(PrintTextLines(*job, lines));
  EXPECT_EQ(job->Layout().back().page, 1);
  EXPECT_EQ(job->Layout().back().rect.top, 0);
}

TEST_F(PrintingTest, FitToPaperFillsThePortraitWidthAndCentresAWideImage) {
  std::unique_ptr<PrintJob> job = Job();
  std::unique_ptr<os::Surface> image = os::Surface::Create(200, 100);
  ASSERT_TRUE(PrintPicture(*job, *image, kPrintFitToPaper, 96, 96));
  ASSERT_EQ(job->Layout().size(), 1u);
  const os::IRect r = job->Layout()[0].rect;
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.Width(), job->Width());
  // The picture is twice as wide as high, so at full paper width its height is half of that. The
  // space left over is shared above and below, with a difference of one allowed for an odd rest.
  EXPECT_EQ(r.Height(), job->Width() / 2);
  EXPECT_NEAR(r.top, job->Height() - r.bottom, 1);
  std::string error;
  EXPECT_TRUE(job->Finish(error));
}

TEST_F(PrintingTest, PixelToPixelAndActualSizeKeepTheTopLeftCornerAndCutOrContinue) {
  std::unique_ptr<PrintJob> job = Job();
  std::unique_ptr<os::Surface> small = os::Surface::Create(40, 30);
  ASSERT_TRUE(PrintPicture(*job, *small, kPrintPixelToPixel, 96, 96));
  // One picture pixel becomes one printer dot; the screen resolution of 96 changes nothing in this
  // mode.
  EXPECT_EQ(job->Layout()[0].rect, (os::IRect{0, 0, 40, 30}));

  std::unique_ptr<PrintJob> actual = Job();
  // 12 inches wide and 15 inches high on the screen: cut at the right edge,
  // continued on a second page.
  std::unique_ptr<os::Surface> big = os::Surface::Create(96 * 12, 96 * 15);
  ASSERT_TRUE(PrintPicture(*actual, *big, kPrintActualSize, 96, 96));
  const std::vector<PrintedItem>& layout = actual->Layout();
  ASSERT_EQ(layout.size(), 2u);
  EXPECT_EQ(layout[0].rect.Width(), actual->Width());
  EXPECT_EQ(layout[0].rect.Height(), actual->Height());
  EXPECT_EQ(layout[1].page, 1);
  EXPECT_EQ(layout[1].rect.Height(), 15 * actual->DotsPerInch() - actual->Height());
}

TEST_F(PrintingTest, AJobThatCannotBeWrittenFailsAndWithoutAPrinterThereIsNone) {
  // The folder is not created for the job; a path that can't be written gives no job at all.
  EXPECT_EQ(PrintJob::ToPdfFile(folder_ / "missing/out.pdf"), nullptr);
  std::string error;
  std::unique_ptr<PrintJob> job = DefaultPrinterJob(error);
  // Whether a printer exists depends on the machine, so both outcomes pass and the message is
  // checked just when there is none.
  if (!job) {
    EXPECT_EQ(error, "No printer is installed");
  }
}

// Renders pieces of a frame as white pictures of the asked size at the
// printer's resolution, recording where each piece was scrolled to.
struct PieceRecorder {
  std::vector<float> scrolls;
  // The returned function keeps a pointer to this recorder, which must outlive the printing. Sizes
  // come in inches and are rounded to pixels: half an inch at 96 per inch makes 48.
  FramePieceRenderer Renderer(float dpiX, float dpiY) {
    return [this, dpiX, dpiY](float scrollY, float width, float height, float, float) {
      scrolls.push_back(scrollY);
      return os::Surface::Create(static_cast<int>(std::lround(width * dpiX)),
                                 static_cast<int>(std::lround(height * dpiY)));
    };
  }
};

TEST_F(PrintingTest, AFrameShorterThanAStripPrintsAsOnePieceInsideTheMargins) {
  std::unique_ptr<PrintJob> job = Job();
  PieceRecorder recorder;
  FramePrint frame;
  frame.width = 2;
  frame.height = 0.5f;
  ASSERT_TRUE(PrintFrame(*job, frame, recorder.Renderer(96, 96)));
  ASSERT_EQ(job->Layout().size(), 1u);
  const os::IRect r = job->Layout()[0].rect;
  EXPECT_EQ(r.left, static_cast<int>(job->Width() * 0.075f));
  // The top margin is a share of the paper's width, not of its height.
  EXPECT_EQ(r.top, static_cast<int>(job->Width() * 0.0625f));
  // At its size on the screen: two inches wide, half an inch high.
  EXPECT_EQ(r.Width(), 2 * job->DotsPerInch());
  EXPECT_EQ(r.Height(), job->DotsPerInch() / 2);
  EXPECT_EQ(recorder.scrolls, (std::vector<float>{0}));
}

TEST_F(PrintingTest, ATallFrameGoesDownInStripsOverSeveralPages) {
  std::unique_ptr<PrintJob> job = Job();
  PieceRecorder recorder;
  FramePrint frame;
  frame.width = 3;
  frame.height = 25;
  std::vector<int> progress;
  frame.progress = [&](int percent) { progress.push_back(percent); };
  ASSERT_TRUE(PrintFrame(*job, frame, recorder.Renderer(96, 96)));
  // Both margins are again taken from the width. The result is compared with positions counted
  // from the top of the sheet.
  const int top = static_cast<int>(job->Width() * 0.0625f);
  const int usable = job->Height() - top - static_cast<int>(job->Width() * 0.05f);
  int printed = 0;
  int page = 0;
  int y = top;
  // Follows the pieces down the page: each must begin where the last one ended, be at most an inch
  // high, and on a new page begin again at the top margin.
  for (const PrintedItem& item : job->Layout()) {
    if (item.page != page) {
      EXPECT_EQ(y, usable) << "a page ends where its usable height ends";
      page = item.page;
      y = top;
    }
    EXPECT_EQ(item.rect.top, y);
    EXPECT_LE(item.rect.Height(), job->DotsPerInch());
    y = item.rect.bottom;
    printed += item.rect.Height();
  }
  // The piece that fills a page keeps its height in printer pixels and
  // moves on by whole screen rows: up to one row per page is printed twice.
  EXPECT_GE(printed, 25 * job->DotsPerInch());
  // By now page is the index of the last page, which is also the number of page changes, each of
  // which may repeat a screen row.
  EXPECT_LE(printed, 25 * job->DotsPerInch() + 4 * page);
  // 25 inches on sheets of 11 need at least three pages, so the last index is 2 or more.
  EXPECT_GE(page, 2);
  // Each piece is rendered scrolled to where the last one ended.
  for (size_t i = 1; i < recorder.scrolls.size(); ++i) EXPECT_GT(recorder.scrolls[i], recorder.scrolls[i - 1]);
  EXPECT_EQ(progress.back(), 100);

  std::unique_ptr<PrintJob> one = PrintJob::ToPdfFile(folder_ / "one.pdf", os::PaperSize{8.5, 11});
  // A frame of 25 inches doesn't fit, yet the call succeeds: the printing stops at the bottom of
  // the first page and leaves the rest out.
  frame.onePage = true;
  ASSERT_TRUE(PrintFrame(*one, frame, recorder.Renderer(96, 96)));
  EXPECT_EQ(one->Layout().back().page, 0);
  EXPECT_EQ(one->Layout().back().rect.bottom, usable);
}

TEST_F(PrintingTest, AFrameThatCannotBeRenderedFailsAndFitModeUsesAWholeFactor) {
  std::unique_ptr<PrintJob> job = Job();
  FramePrint frame;
  frame.width = 1;
  frame.height = 1;
  // A renderer that answers null ends the printing with false. The job stays usable, and the next
  // call prints to it.
  EXPECT_FALSE(PrintFrame(*job, frame, [](float, float, float, float, float) { return nullptr; }));
  float factor = 0;
  frame.mode = 1;
  // The factor arrives as the renderer's fourth argument. It must equal its own floor, so 2 would
  // pass and 1.5 would not, and it must not shrink the frame below 1.
  ASSERT_TRUE(PrintFrame(*job, frame, [&](float, float w, float h, float fx, float) {
    factor = fx;
    return os::Surface::Create(static_cast<int>(w * 96), static_cast<int>(h * 96));
  }));
  EXPECT_EQ(factor, std::floor(factor));
  EXPECT_GE(factor, 1);
}

}  // namespace
