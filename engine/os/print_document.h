// Printed documents: pages drawn into a PDF file, which is either the
// result itself or handed to a CUPS printer. Lengths on a page are printer
// pixels at kPrintDotsPerInch, measured from the page's top left corner.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/os/types.h"

namespace os {

class Surface;

constexpr int kPrintDotsPerInch = 300;

// The paper in inches; A4 unless the locale's paper is Letter.
struct PaperSize {
  double width = 8.27;
  double height = 11.69;
};
PaperSize DefaultPaperSize();

class PrintDocument {
 public:
  // A PDF document of pages of `paper` at `path`; null when the file
  // cannot be made.
  static std::unique_ptr<PrintDocument> CreatePdf(const std::string& path, PaperSize paper);
  ~PrintDocument();
  PrintDocument(const PrintDocument&) = delete;
  PrintDocument& operator=(const PrintDocument&) = delete;

  // The page in printer pixels.
  int PageWidth() const { return width_; }
  int PageHeight() const { return height_; }

  // Pages begin and end explicitly; drawing outside a page is ignored.
  bool StartPage();
  bool EndPage();
  int PagesEnded() const { return pages_; }

  // The font of the text that follows: a family and a cell height in
  // printer pixels.
  void SetFont(const std::string& family, int height);
  // The font's line height and widest character, in printer pixels.
  int FontHeight() const;
  int FontMaxCharWidth() const;
  // The advance of `text` in printer pixels.
  int TextWidth(std::string_view text) const;
  // Draws `text` with its cell's top left corner at (x, y).
  void DrawText(int x, int y, std::string_view text);
  // Stretches the part `source` of `image` onto the page rectangle `target`.
  void DrawImage(const Surface& image, const IRect& source, const IRect& target);

  // Ends the open page and writes the file; false when writing failed.
  bool Finish();

 private:
  struct Cairo;
  PrintDocument(std::unique_ptr<Cairo> cairo, int width, int height);

  std::unique_ptr<Cairo> cairo_;
  int width_;
  int height_;
  bool pageOpen_ = false;
  int pages_ = 0;
};

// The printers CUPS offers, the default first; empty without CUPS or
// without a printer.
std::vector<std::string> ListPrinters();
// Sends a PDF file to a CUPS printer as job `title`; the reason when it was
// not accepted.
std::optional<std::string> SendToPrinter(const std::string& printer, const std::string& pdfPath,
                                         const std::string& title);

}  // namespace os
