/*
 * Turns text, pictures and rendered frames into pages of a PDF document and, when a printer was
 * named, sends the finished file to it. StartPrintJob gets the job from the installed dialogue or,
 * once the user has agreed, from DefaultPrinterJob; the print functions then draw on it. Drawing
 * needs an open page, so these functions start and end pages themselves, but none of them calls
 * Finish, which is left to the caller. Coordinates are printer pixels counted from the corner of
 * the printable area, and PrintJob adds the margin.
 */
#include "engine/platform/printing.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "engine/os/surface.h"
#include "engine/os/system_places.h"
#include "engine/platform/draw/draw_gc.h"
#include "engine/platform/drawing_composite.h"
#include "engine/platform/message_dialogue.h"
#include "engine/platform/platform_context.h"

namespace {

// An output line holds at most this many characters.
constexpr size_t kLineLimit = 4095;
constexpr int kTabSpaces = 4;

PrintDialogue g_printDialogue = nullptr;
// The user's answer to printing without the dialogue, once given.
std::optional<bool> g_printingAllowed;

// These match the positions of the answers in "Allow,Refuse", so the order of that text and these
// values must change together.
constexpr int kAllowPrinting = 0;
constexpr int kRefusePrinting = 1;

// Pages sent to a printer leave the application's hands: the user is asked
// the first time, and the answer holds for the rest of the run.
bool PrintingWithoutDialogueAllowed() {
  if (!g_printingAllowed) {
    auto* owner = g_platformContext ? dynamic_cast<DrawingComposite*>(g_platformContext->appModel) : nullptr;
    g_printingAllowed = StartMessageDialogue("The application wants to print on the default printer.\nAllow?",
                                             "Confirmation", "Allow,Refuse", owner, kAllowPrinting,
                                             kRefusePrinting) == kAllowPrinting;
  }
  // A refusal is logged on each attempt, although the question is put only once.
  if (!*g_printingAllowed && g_scriptContext) g_scriptContext->LogRefusal("printing on the default printer");
  return *g_printingAllowed;
}

// Cuts one line of text into the lines that fit `width` pixels; see
// PrintTextLines.
class LineCutter {
 public:
  // sure_ is the number of widest characters that fit: 2000 pixels at 40 per character give 50, so
  // shorter lines need no measuring. It is at least 1. The cutter keeps a reference and a view, so
  // job and text must outlive it.
  LineCutter(const PrintJob& job, std::string_view text)
      : job_(job), text_(text), sure_(static_cast<size_t>(std::max(1, job.Width() / job.FontMaxCharWidth()))) {}

  bool Done() const { return next_ >= text_.size(); }

  // Returns the next output line and moves next_ past what it used. A character that did not fit
  // stays unread and opens the following line; a newline is used up without being printed.
  std::string Next() {
    std::string out;
    while (next_ < text_.size()) {
      const char c = text_[next_];
      if (c == '\n') {
        ++next_;
        break;
      }
      if (c == '\t' ? !AppendTab(out) : !AppendChar(out, c)) break;
      if (out.size() >= kLineLimit) break;
    }
    return out;
  }

 private:
  enum class Fit { kRoom, kFull, kOver };

  Fit Measure(const std::string& out) const {
    if (out.size() < sure_) return Fit::kRoom;
    const int width = job_.TextWidth(out);
    return width > job_.Width() ? Fit::kOver : width == job_.Width() ? Fit::kFull : Fit::kRoom;
  }

  // False when the line ends before the character.
  bool AppendChar(std::string& out, char c) {
    out += c;
    switch (Measure(out)) {
      case Fit::kRoom:
        ++next_;
        return true;
      // The line is exactly full, so the character is kept and the line ends without trying
      // another one.
      case Fit::kFull:
        ++next_;
        return false;
      case Fit::kOver:
        // A character wider than the paper on its own is printed anyway,
        // so that the text always moves on.
        if (out.size() > 1) {
          out.pop_back();
        } else {
          ++next_;
        }
        return false;
    }
    return false;
  }

  // A tab that does not fit whole starts the next line again.
  bool AppendTab(std::string& out) {
    // The length before the tab tells whether the line can be given up. With text in front, spaces
    // that overflow are removed and the tab stays unread for the next line. On an empty line the
    // tab is used up even if it is too wide, since otherwise the same tab would come back forever.
    const size_t before = out.size();
    for (int i = 0; i < kTabSpaces; ++i) {
      out += ' ';
      const Fit fit = Measure(out);
      if (fit == Fit::kRoom) continue;
      if (fit == Fit::kOver) out.resize(before == 0 ? out.size() : before);
      if (before == 0) ++next_;
      return false;
    }
    ++next_;
    return true;
  }

  const PrintJob& job_;
  std::string_view text_;
  size_t sure_;  // so many characters always fit
  size_t next_ = 0;
};

}  // namespace

// ---- PrintJob ----------------------------------------------------------------------------------

PrintJob::PrintJob(std::unique_ptr<os::PrintDocument> document, std::string path, std::string printer,
                   std::string temporaryFolder)
    : document_(std::move(document)),
      path_(std::move(path)),
      printer_(std::move(printer)),
      temporaryFolder_(std::move(temporaryFolder)),
      margin_(static_cast<int>(kUnprintableInches * os::kPrintDotsPerInch)),
      width_(document_->PageWidth() - 2 * margin_),
      height_(document_->PageHeight() - 2 * margin_) {}

PrintJob::~PrintJob() {
  // The document goes first because its file lies in the temporary folder. The error code overload
  // keeps a failed removal from throwing out of the destructor; a job without a temporary folder
  // leaves its file in place.
  document_.reset();
  std::error_code error;
  if (!temporaryFolder_.empty()) std::filesystem::remove_all(temporaryFolder_, error);
}

std::unique_ptr<PrintJob> PrintJob::ToPdfFile(const std::string& path, os::PaperSize paper) {
  std::unique_ptr<os::PrintDocument> document = os::PrintDocument::CreatePdf(path, paper);
  if (!document) return nullptr;
  // An empty printer name makes Finish stop once the file is written.
  return std::unique_ptr<PrintJob>(new PrintJob(std::move(document), path, "", ""));
}

// Writes the pages to a PDF in a private folder that the job then owns and removes. If the
// document cannot be created there is no job to do that, so the folder is removed here.
std::unique_ptr<PrintJob> PrintJob::ToPrinter(const std::string& printer) {
  const std::string folder = os::MakePrivateTempFolder();
  if (folder.empty()) return nullptr;
  const std::string path = folder + "/print.pdf";
  std::unique_ptr<os::PrintDocument> document = os::PrintDocument::CreatePdf(path, os::DefaultPaperSize());
  if (!document) {
    std::error_code error;
    std::filesystem::remove_all(folder, error);
    return nullptr;
  }
  return std::unique_ptr<PrintJob>(new PrintJob(std::move(document), path, printer, folder));
}

bool PrintJob::StartPage() {
  // Pages do not nest: a second start fails and leaves the open page as it is.
  if (pageOpen_ || !document_->StartPage()) return false;
  pageOpen_ = true;
  return true;
}

bool PrintJob::EndPage() {
  if (!pageOpen_) return false;
  // The page counts as closed even when the document reports a failure, so a later StartPage is
  // not blocked by it.
  pageOpen_ = false;
  ++page_;
  return document_->EndPage();
}

void PrintJob::Text(int x, int y, std::string_view text) {
  if (!pageOpen_) return;
  document_->DrawText(margin_ + x, margin_ + y, text);
  // The layout record keeps the caller's coordinates, without the margin, and the index of the
  // page being drawn.
  layout_.push_back(
      {PrintedItem::Kind::kText, page_, std::string(text), os::IRect{x, y, x + TextWidth(text), y + FontHeight()}});
}

void PrintJob::Picture(const os::Surface& image, const os::IRect& source, const os::IRect& target) {
  if (!pageOpen_) return;
  const os::IRect onPaper{margin_ + target.left, margin_ + target.top, margin_ + target.right, margin_ + target.bottom};
  document_->DrawImage(image, source, onPaper);
  layout_.push_back({PrintedItem::Kind::kPicture, page_, {}, target});
}

bool PrintJob::Finish(std::string& error) {
  // Lets a caller finish without having ended its last page.
  if (pageOpen_) EndPage();
  if (!document_->Finish()) {
    error = "The printed pages could not be written";
    return false;
  }
  if (printer_.empty()) return true;
  // SendToPrinter answers with a text only when it fails, and that text becomes the error.
  if (std::optional<std::string> refused = os::SendToPrinter(printer_, path_, "Corlund print")) {
    error = *refused;
    return false;
  }
  return true;
}

// ---- Starting a job ----------------------------------------------------------------------------

std::unique_ptr<PrintJob> DefaultPrinterJob(std::string& error) {
  // The test hook: the pages become that PDF file instead.
  if (const char* file = std::getenv("WYM_PRINT_FILE"); file && *file) {
    // A variable that is set but empty counts as not set.
    std::unique_ptr<PrintJob> job = PrintJob::ToPdfFile(file);
    if (!job) error = "The print file could not be made";
    return job;
  }
  const std::vector<std::string> printers = os::ListPrinters();
  if (printers.empty()) {
    error = "No printer is installed";
    return nullptr;
  }
  std::unique_ptr<PrintJob> job = PrintJob::ToPrinter(printers.front());
  if (!job) error = "The print job could not be made";
  return job;
}

void SetPrintDialogue(PrintDialogue dialogue) {
  g_printDialogue = dialogue;
  // An answer given under the previous dialogue setting no longer holds, so the user is asked
  // again.
  g_printingAllowed.reset();
}

std::unique_ptr<PrintJob> StartPrintJob(bool show, std::string& error) {
  // When a dialogue is wanted but none is installed, the call goes on to the permission question.
  // A null job from the dialogue is taken as cancelled.
  if (show && g_printDialogue) {
    std::unique_ptr<PrintJob> job = g_printDialogue();
    if (!job) error = "Printing was cancelled";
    return job;
  }
  if (!PrintingWithoutDialogueAllowed()) {
    error = "Printing was refused";
    return nullptr;
  }
  return DefaultPrinterJob(error);
}

// ---- Text --------------------------------------------------------------------------------------

bool PrintTextLines(PrintJob& job, std::span<const std::string> lines) {
  // Line spacing is 1.2 times the font height: a height of 42 gives 50 pixels, and a printable
  // height of 3000 then holds 60 lines. Both values are at least 1, which rules out a division by
  // zero and a page that takes no line.
  const int lineHeight = std::max(1, static_cast<int>(job.FontHeight() * 1.2));
  const int linesPerPage = std::max(1, job.Height() / lineHeight);
  // The page is opened before the lines are looked at, so an empty list still prints one blank
  // page.
  if (!job.StartPage()) return false;
  int y = 0;
  int count = 0;
  // A full page is ended before the next output line, also inside a
  // wrapped line, so that no text runs off the paper.
  const auto nextLine = [&]() {
    if (count < linesPerPage) return true;
    if (!job.EndPage() || !job.StartPage()) return false;
    y = 0;
    count = 0;
    return true;
  };
  for (const std::string& line : lines) {
    if (!nextLine()) return false;
    if (line.empty()) {
      y += lineHeight;
      ++count;
      continue;
    }
    LineCutter cutter(job, line);
    // The first pass skips nextLine because the outer loop has already made room; only the
    // continuation lines have to ask again.
    for (bool first = true; first || !cutter.Done(); first = false) {
      if (!first && !nextLine()) return false;
      job.Text(0, y, cutter.Next());
      y += lineHeight;
      ++count;
    }
  }
  job.EndPage();
  return true;
}

// ---- Pictures ----------------------------------------------------------------------------------

namespace {

bool FitToPaper(PrintJob& job, const os::Surface& image) {
  const int W = job.Width();
  const int V = job.Height();
  const int iw = image.Width();
  const int ih = image.Height();
  // The smaller of the two ratios is used so that the whole picture fits, enlarging it if need be.
  // On 2000 x 3000 pixels a 1000 x 1000 picture gets min(2, 3) = 2, so it prints 2000 x 2000 with
  // 500 pixels free above and below.
  double scale = double(W) / iw;
  if (double(V) / ih <= scale) scale = double(V) / ih;
  const long width = RoundPixel(static_cast<float>(scale * iw));
  const long height = RoundPixel(static_cast<float>(scale * ih));
  const long left = RoundPixel(static_cast<float>((W - scale * iw) * 0.5));
  const long top = RoundPixel(static_cast<float>((V - scale * ih) * 0.5));
  if (!job.StartPage()) return false;
  job.Picture(image, image.Bounds(), os::IRect{int(left), int(top), int(left + width), int(top + height)});
  return job.EndPage();
}

// Prints the picture scaled by fx and fy, spreading its height over as many pages as it needs.
// Width is never spread: what passes the right edge is cut off.
bool PrintInStrips(PrintJob& job, const os::Surface& image, double fx, double fy) {
  const int W = job.Width();
  const int V = job.Height();
  int dw = static_cast<int>(image.Width() * fx);
  const int dh = static_cast<int>(image.Height() * fy);
  int sourceWidth = image.Width();
  if (dw > W) {
    dw = W;
    // Only the source columns that fit are copied, which keeps the scale: with W = 2000 and fx = 2
    // that is 1000 columns.
    sourceWidth = static_cast<int>(W / fx);
  }
  int strip = dh > V ? V : dh;
  int left = dh > V ? dh - V : 0;
  const float g = static_cast<float>(1.0 / fy);
  if (!job.StartPage()) return false;
  // With dh = 2500 and V = 1000 the strips are 1000, 1000 and 500 high, and left goes 1500, 500,
  // 0. Each source top is computed from the page number, so rounding does not add up from page to
  // page.
  for (int page = 0;; ++page) {
    const int sourceTop = static_cast<int>(page * V * g);
    job.Picture(image, os::IRect{0, sourceTop, sourceWidth, sourceTop + static_cast<int>(strip * g)},
                os::IRect{0, 0, dw, strip});
    if (left <= 0) return job.EndPage();
    strip = std::min(strip, left);
    left -= strip;
    if (!job.EndPage() || !job.StartPage()) return false;
  }
}

}  // namespace

bool PrintPicture(PrintJob& job, const os::Surface& image, PrintOption option, float screenDpiX, float screenDpiY) {
  // An empty picture counts as printed and produces no page; it would also divide by zero in
  // FitToPaper.
  if (image.Width() <= 0 || image.Height() <= 0) return true;
  if (option == kPrintFitToPaper) return FitToPaper(job, image);
  if (option == kPrintPixelToPixel || screenDpiX <= 0 || screenDpiY <= 0) return PrintInStrips(job, image, 1, 1);
  // Keeps the size the picture has on the screen: 600 printer dots over 75 screen dots enlarge it
  // 8 times.
  return PrintInStrips(job, image, job.DotsPerInch() / screenDpiX, job.DotsPerInch() / screenDpiY);
}

// ---- Frames ------------------------------------------------------------------------------------

namespace {

// Margins are fractions of the printable width, and that includes the top and bottom ones.
constexpr float kDefaultTopMargin = 0.0625f;
constexpr float kDefaultBottomMargin = 0.05f;
constexpr float kDefaultLeftMargin = 0.075f;
constexpr float kDefaultRightMargin = 0.0625f;

// Exactly -1 stands for a margin that was not given; 0 is a real margin.
float MarginOr(float margin, float fallback) { return margin == -1 ? fallback : margin; }

struct Piece {
  int rows = 0;    // screen rows of the frame
  int height = 0;  // printer pixels
};

// Copies a rendered piece 1:1 to (x, y), no larger than the picture.
void PlacePiece(PrintJob& job, const os::Surface& image, int x, int y, int width, int height) {
  const int w = std::min(width, image.Width());
  const int h = std::min(height, image.Height());
  if (w <= 0 || h <= 0) return;
  job.Picture(image, os::IRect{0, 0, w, h}, os::IRect{x, y, x + w, y + h});
}

}  // namespace

// Prints a frame, whose size is in inches, as a series of strips that are rendered one at a time,
// so the whole enlarged frame is never held as one picture. Returns false for unusable sizes, for
// margins that leave no room, and when rendering or a page fails.
bool PrintFrame(PrintJob& job, const FramePrint& frame, const FramePieceRenderer& render) {
  if (frame.width <= 0 || frame.height <= 0 || frame.screenDpiX <= 0 || frame.screenDpiY <= 0) return false;
  const int W = job.Width();
  const int V = job.Height();
  const int dpi = job.DotsPerInch();
  // Inches per screen pixel; it turns pixel counts into the inches that the renderer is given.
  const float u = 1.0f / frame.screenDpiX;
  const int leftPx = static_cast<int>(W * MarginOr(frame.left, kDefaultLeftMargin));
  const int topPx = static_cast<int>(W * MarginOr(frame.top, kDefaultTopMargin));
  const int usableHeight = V - topPx - static_cast<int>(W * MarginOr(frame.bottom, kDefaultBottomMargin));
  const int usableWidth = W - leftPx - static_cast<int>(W * MarginOr(frame.right, kDefaultRightMargin));
  if (usableHeight <= 0 || usableWidth <= 0) return false;

  float fx = dpi / frame.screenDpiX;
  float fy = dpi / frame.screenDpiY;
  // Modes 0 and 2 keep the physical size; the others fit the frame to the page with one factor for
  // both directions. A fit of 6.25 becomes 6, while 0.8 stays 0.8.
  if (frame.mode != 0 && frame.mode != 2) {
    float fit = (usableWidth * u) / frame.width;
    if ((usableHeight * u) / frame.height <= fit) fit = (usableHeight * u) / frame.height;
    // A whole factor; a frame that does not fit at 1 is shrunk instead of
    // printing nothing.
    fx = fy = fit >= 1 ? std::floor(fit) : fit;
  }
  const int imageWidth = static_cast<int>(RoundPixel(frame.width * frame.screenDpiX));
  const int totalRows = static_cast<int>(RoundPixel(frame.height * frame.screenDpiY));
  int copyWidth = static_cast<int>(imageWidth * fx);
  float renderWidth = frame.width * fx;
  // A frame that is too wide is cut at the right margin, and only the part that will be copied is
  // rendered.
  if (imageWidth * fx > usableWidth) {
    copyWidth = usableWidth;
    renderWidth = usableWidth * u;
  }
  const float g = 1.0f / fy;
  // A strip is about one inch of paper: at 600 dots and a factor of 8 it takes 75 screen rows and
  // is 600 pixels high. At least one row is taken so that the loop advances.
  const int stripRows = std::max(1, static_cast<int>(dpi * g));
  const int stripHeight = static_cast<int>(stripRows * fy);

  Piece piece{totalRows, static_cast<int>(totalRows * fy)};
  int remaining = 0;
  if (totalRows > stripRows) {
    piece = Piece{stripRows, stripHeight};
    remaining = totalRows - stripRows;
  }
  const float share = remaining > 0 ? float(piece.rows) / float(remaining) : 100.0f;
  int progress = 0;
  int y = topPx;
  int printedRows = 0;
  // The first piece is rendered before the page is started, so a failure here leaves no open page.
  std::unique_ptr<os::Surface> image = render(0, renderWidth, piece.height * u, fx, fy);
  if (!image) return false;
  if (frame.progress) frame.progress(progress);
  if (!job.StartPage()) return false;
  for (;;) {
    PlacePiece(job, *image, leftPx, y, copyWidth, piece.height);
    printedRows += piece.rows;
    y += piece.height;
    if (remaining <= 0) {
      if (frame.progress) frame.progress(100);
      return job.EndPage();
    }
    progress = static_cast<int>(100 * share + progress);
    if (frame.progress) frame.progress(std::min(progress, 100));
    bool pageEnded = false;
    // The full page is ended at once, but the next one starts only after its first piece has been
    // rendered. With onePage set, the rest of the frame is dropped and the call succeeds.
    if (y >= usableHeight) {
      y = topPx;
      pageEnded = true;
      if (!job.EndPage()) return false;
      if (frame.onePage) return true;
    }
    if (y + stripHeight > usableHeight) {
      // The last strip of a page is shortened to the space left: 200 pixels at a factor of 8 take
      // 25 rows.
      piece = Piece{static_cast<int>((usableHeight - y) * g), usableHeight - y};
    } else {
      piece = Piece{stripRows, stripHeight};
    }
    // The final piece gets just the rows that are left, and remaining = 0 makes the next pass end
    // the job after placing it.
    if (remaining <= piece.rows) {
      piece = Piece{remaining, static_cast<int>(remaining * fy)};
      remaining = 0;
    } else {
      remaining -= piece.rows;
    }
    image = render(printedRows * u, renderWidth, piece.height * u, fx, fy);
    if (!image) {
      // pageEnded tells whether the page is already closed, so that it is not ended twice.
      if (!pageEnded) job.EndPage();
      return false;
    }
    if (pageEnded && !job.StartPage()) return false;
  }
}
