#include "engine/os/print_document.h"

#include <cairo-pdf.h>
#include <cairo.h>
#ifdef WYM_HAVE_CUPS
#include <cups/cups.h>
#endif
#include <langinfo.h>

#include <array>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/os/shared_library.h"
#include "engine/os/surface.h"

namespace os {

namespace {

#ifdef WYM_HAVE_CUPS
#define WYM_CUPS_FUNCTIONS(X) X(cupsGetDests2) X(cupsFreeDests) X(cupsPrintFile2) X(cupsLastErrorString)

struct CupsFunctions {
  WYM_CUPS_FUNCTIONS(WYM_LIBRARY_SLOT)
  auto Slots() { return std::to_array({WYM_CUPS_FUNCTIONS(WYM_LIBRARY_SYMBOL)}); }
};

// The CUPS client library, loaded when printers are first asked for.
const LibraryFunctions<CupsFunctions>& CupsLibrary() {
  static const LibraryFunctions<CupsFunctions> cups("printing to printers", {"libcups.so.2"});
  return cups;
}

const CupsFunctions* Cups() { return CupsLibrary().Get(); }
#endif

constexpr double kPointsPerInch = 72.0;

// The locale's paper width in millimetres; 0 when it does not say.
int LocalePaperWidthMm() {
#ifdef _NL_PAPER_WIDTH
  locale_t locale = newlocale(LC_PAPER_MASK, "", static_cast<locale_t>(0));
  if (!locale) return 0;
  const char* width = nl_langinfo_l(_NL_PAPER_WIDTH, locale);
  const int mm = static_cast<int>(reinterpret_cast<intptr_t>(width));
  freelocale(locale);
  return mm;
#else
  return 0;
#endif
}

}  // namespace

PaperSize DefaultPaperSize() {
  // Letter is 216 mm wide; every other locale paper counts as A4.
  if (LocalePaperWidthMm() == 216) return PaperSize{8.5, 11.0};
  return PaperSize{};
}

struct PrintDocument::Cairo {
  cairo_surface_t* surface = nullptr;
  cairo_t* cr = nullptr;
  ~Cairo() {
    if (cr) cairo_destroy(cr);
    if (surface) cairo_surface_destroy(surface);
  }
};

std::unique_ptr<PrintDocument> PrintDocument::CreatePdf(const std::string& path, PaperSize paper) {
  if (path.empty() || paper.width <= 0 || paper.height <= 0) return nullptr;
  auto cairo = std::make_unique<Cairo>();
  cairo->surface = cairo_pdf_surface_create(path.c_str(), paper.width * kPointsPerInch, paper.height * kPointsPerInch);
  if (cairo_surface_status(cairo->surface) != CAIRO_STATUS_SUCCESS) return nullptr;
  cairo->cr = cairo_create(cairo->surface);
  if (cairo_status(cairo->cr) != CAIRO_STATUS_SUCCESS) return nullptr;
  // Printer pixels are the drawing unit.
  cairo_scale(cairo->cr, kPointsPerInch / kPrintDotsPerInch, kPointsPerInch / kPrintDotsPerInch);
  const int width = static_cast<int>(std::lround(paper.width * kPrintDotsPerInch));
  const int height = static_cast<int>(std::lround(paper.height * kPrintDotsPerInch));
  return std::unique_ptr<PrintDocument>(new PrintDocument(std::move(cairo), width, height));
}

PrintDocument::PrintDocument(std::unique_ptr<Cairo> cairo, int width, int height)
    : cairo_(std::move(cairo)), width_(width), height_(height) {
  SetFont("Liberation Sans", kPrintDotsPerInch / 6);
}

PrintDocument::~PrintDocument() = default;

bool PrintDocument::StartPage() {
  if (pageOpen_ || !cairo_) return false;
  pageOpen_ = true;
  return true;
}

bool PrintDocument::EndPage() {
  if (!pageOpen_) return false;
  cairo_show_page(cairo_->cr);
  pageOpen_ = false;
  ++pages_;
  return cairo_status(cairo_->cr) == CAIRO_STATUS_SUCCESS;
}

void PrintDocument::SetFont(const std::string& family, int height) {
  cairo_select_font_face(cairo_->cr, family.c_str(), CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cairo_->cr, height > 0 ? height : 1);
}

int PrintDocument::FontHeight() const {
  cairo_font_extents_t extents;
  cairo_font_extents(cairo_->cr, &extents);
  return static_cast<int>(std::ceil(extents.height));
}

int PrintDocument::FontMaxCharWidth() const {
  cairo_font_extents_t extents;
  cairo_font_extents(cairo_->cr, &extents);
  return std::max(1, static_cast<int>(std::ceil(extents.max_x_advance)));
}

int PrintDocument::TextWidth(std::string_view text) const {
  const std::string owned(text);
  cairo_text_extents_t extents;
  cairo_text_extents(cairo_->cr, owned.c_str(), &extents);
  return static_cast<int>(std::lround(extents.x_advance));
}

void PrintDocument::DrawText(int x, int y, std::string_view text) {
  if (!pageOpen_) return;
  cairo_font_extents_t font;
  cairo_font_extents(cairo_->cr, &font);
  const std::string owned(text);
  cairo_set_source_rgb(cairo_->cr, 0, 0, 0);
  cairo_move_to(cairo_->cr, x, y + font.ascent);
  cairo_show_text(cairo_->cr, owned.c_str());
}

void PrintDocument::DrawImage(const Surface& image, const IRect& source, const IRect& target) {
  if (!pageOpen_ || source.IsEmpty() || target.IsEmpty()) return;
  // The surface's BGRx rows are Cairo's RGB24 layout; Cairo only reads them.
  cairo_surface_t* picture = cairo_image_surface_create_for_data(const_cast<uint8_t*>(image.Data()), CAIRO_FORMAT_RGB24,
                                                                 image.Width(), image.Height(), image.Stride());
  cairo_t* cr = cairo_->cr;
  cairo_save(cr);
  cairo_rectangle(cr, target.left, target.top, target.Width(), target.Height());
  cairo_clip(cr);
  cairo_translate(cr, target.left, target.top);
  cairo_scale(cr, double(target.Width()) / source.Width(), double(target.Height()) / source.Height());
  cairo_set_source_surface(cr, picture, -source.left, -source.top);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
  cairo_paint(cr);
  cairo_restore(cr);
  cairo_surface_destroy(picture);
}

bool PrintDocument::Finish() {
  if (!cairo_) return false;
  if (pageOpen_) EndPage();
  cairo_surface_finish(cairo_->surface);
  const bool written = cairo_surface_status(cairo_->surface) == CAIRO_STATUS_SUCCESS;
  cairo_.reset();
  return written;
}

std::vector<std::string> ListPrinters() {
  std::vector<std::string> printers;
#ifdef WYM_HAVE_CUPS
  if (!Cups()) return printers;
  cups_dest_t* dests = nullptr;
  const int count = Cups()->cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
  for (int i = 0; i < count; ++i) {
    if (dests[i].instance) continue;
    if (dests[i].is_default)
      printers.insert(printers.begin(), dests[i].name);
    else
      printers.push_back(dests[i].name);
  }
  Cups()->cupsFreeDests(count, dests);
#endif
  return printers;
}

std::optional<std::string> SendToPrinter(const std::string& printer, const std::string& pdfPath,
                                         const std::string& title) {
#ifdef WYM_HAVE_CUPS
  if (!Cups()) return CupsLibrary().Error();
  if (Cups()->cupsPrintFile2(CUPS_HTTP_DEFAULT, printer.c_str(), pdfPath.c_str(), title.c_str(), 0, nullptr) > 0)
    return std::nullopt;
  const char* reason = Cups()->cupsLastErrorString();
  return std::string(reason && reason[0] ? reason : "the printer refused the job");
#else
  (void)printer;
  (void)pdfPath;
  (void)title;
  return std::string("this engine was built without CUPS printing");
#endif
}

}  // namespace os
