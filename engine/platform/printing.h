// Printing: a print job puts text lines and pictures on the printable area
// of its pages and keeps a record of what went where. A job writes a PDF
// file, which is the result itself or is then sent to a CUPS printer.
#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/os/print_document.h"
#include "engine/os/types.h"

namespace os {
class Surface;
}
class NamedDrawingObject;

// How a picture is scaled on paper (script enumeration "PrintOption").
enum PrintOption : int { kPrintPixelToPixel = 0, kPrintActualSize = 1, kPrintFitToPaper = 2 };

// One thing put on paper: a line of text or a picture, on page `page`
// (from 0), in printer pixels of the printable area.
struct PrintedItem {
  enum class Kind { kText, kPicture };
  Kind kind;
  int page;
  std::string text;
  os::IRect rect;
};

class PrintJob {
 public:
  // The band around the page that printers cannot reach, left blank.
  static constexpr double kUnprintableInches = 0.25;

  // A job whose pages become the PDF file `path`; null when it cannot be
  // made.
  static std::unique_ptr<PrintJob> ToPdfFile(const std::string& path, os::PaperSize paper = os::DefaultPaperSize());
  // A job for the CUPS printer `printer`, through a private temporary file.
  static std::unique_ptr<PrintJob> ToPrinter(const std::string& printer);
  ~PrintJob();

  // The printable area (HORZRES and VERTRES) and the printer's resolution.
  int Width() const { return width_; }
  int Height() const { return height_; }
  int DotsPerInch() const { return os::kPrintDotsPerInch; }

  bool StartPage();
  bool EndPage();
  void SetFont(const std::string& family, int height) { document_->SetFont(family, height); }
  int FontHeight() const { return document_->FontHeight(); }
  int FontMaxCharWidth() const { return document_->FontMaxCharWidth(); }
  int TextWidth(std::string_view text) const { return document_->TextWidth(text); }
  void Text(int x, int y, std::string_view text);
  void Picture(const os::Surface& image, const os::IRect& source, const os::IRect& target);

  // Writes the document and, for a printer, hands it over. False, with the
  // reason in `error`, when the pages did not reach their destination.
  bool Finish(std::string& error);
  const std::vector<PrintedItem>& Layout() const { return layout_; }

 private:
  PrintJob(std::unique_ptr<os::PrintDocument> document, std::string path, std::string printer,
           std::string temporaryFolder);

  std::unique_ptr<os::PrintDocument> document_;
  std::string path_;
  std::string printer_;
  std::string temporaryFolder_;  // removed at the end; empty for a file job
  int margin_;
  int width_;
  int height_;
  int page_ = 0;
  bool pageOpen_ = false;
  std::vector<PrintedItem> layout_;
};

// The print dialogue: the job of the printer the user chose, or null when
// cancelled. The dialogue subsystem installs it; installing one forgets the
// answer to printing without the dialogue.
using PrintDialogue = std::unique_ptr<PrintJob> (*)();
void SetPrintDialogue(PrintDialogue dialogue);
// The job of the default CUPS printer; null with the reason in `error`
// when there is none. With WYM_PRINT_FILE set (a hook for tests) the pages
// become that PDF file instead.
std::unique_ptr<PrintJob> DefaultPrinterJob(std::string& error);
// The job a script's printing goes to: the dialogue's when `show` and one
// is installed, else the default printer's once the user allowed printing
// without the dialogue (asked the first time in the run; nobody to answer
// refuses). Null with the reason in `error` when there is none.
std::unique_ptr<PrintJob> StartPrintJob(bool show, std::string& error);

// The lines with the job's font, each wrapped at the printable width, a tab
// printed as four spaces, pages following as they fill. False when a page
// could not be started.
bool PrintTextLines(PrintJob& job, std::span<const std::string> lines);
// A picture of screen pixels: one printer pixel per screen pixel, at its
// size on the screen (cut at the right edge and continued on further
// pages), or fitted to the paper and centred. `screenDpiX` and `screenDpiY`
// are the screen's pixels per inch. False when a page could not be started.
bool PrintPicture(PrintJob& job, const os::Surface& image, PrintOption option, float screenDpiX, float screenDpiY);

// The drawable on the job's pages, drawn over white: pictures and movies
// stretched with the PrintOption scaling, any other drawable inside the
// page margins at its size on the screen ("ActualSize"), fitted to the page
// ("FitToPaper") or one printer pixel a screen pixel. False when it could
// not be drawn or a page could not be started.
bool PrintDrawable(PrintJob& job, NamedDrawingObject& object, unsigned short option);

// A frame printed at printer resolution in strips about one inch of paper
// high, with page margins (fractions of the printable width; -1 takes the
// default) and page breaks.
struct FramePrint {
  float width = 0;  // the frame's size in logical units (inches)
  float height = 0;
  // 0 and 2 print at the frame's size on the screen; any other value fits
  // the frame to the page by a whole factor (a frame too large for a factor
  // of 1 is shrunk to fit).
  int mode = 0;
  bool onePage = false;  // stop after the first full page
  float top = -1, bottom = -1, left = -1, right = -1;
  float screenDpiX = 96, screenDpiY = 96;
  // Told the percentage printed so far; may be empty.
  std::function<void(int)> progress;
};
// Renders the piece of the frame scrolled `scrollY` logical units down, of
// `width` × `height` logical units drawn scaled by (`fx`, `fy`), as printer
// pixels; null when it cannot be rendered.
using FramePieceRenderer =
    std::function<std::unique_ptr<os::Surface>(float scrollY, float width, float height, float fx, float fy)>;
// False when a piece could not be rendered or a page could not be started;
// the pages already made stay in the job.
bool PrintFrame(PrintJob& job, const FramePrint& frame, const FramePieceRenderer& render);
