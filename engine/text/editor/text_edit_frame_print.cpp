// Printing the editor's text: its lines, not a picture of the frame.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/os/font.h"
#include "engine/platform/platform_context.h"
#include "engine/platform/printing.h"
#include "engine/text/editor/multiline_text.h"
#include "engine/text/editor/text_edit_frame.h"

namespace {

std::vector<std::string> DocumentLines(const MultilineText& document) {
  std::vector<std::string> lines;
  CodeLine* first = document.FirstLine();
  if (!first) return lines;
  CodeLine* line = first;
  do {
    lines.push_back(line->Text());
    line = line->NextLine();
  } while (line && line != first);
  return lines;
}

// The printer pixels of a font whose size is `size` screen pixels.
int PrinterFontHeight(const PrintJob& job, int size) {
  const float screenDpi = g_platformContext ? g_platformContext->displayMetrics.pixelsPerInchY : 0;
  const float perInch = screenDpi > 0 ? screenDpi : 96.0f;
  return std::max(1, int(float(job.DotsPerInch()) / perInch * float(size)));
}

}  // namespace

bool TextEditFrame::Print(unsigned short /*option*/, bool dialogue) {
  if (!document) return false;
  const std::vector<std::string> lines = DocumentLines(*document);
  if (lines.empty()) return false;
  std::string error;
  std::unique_ptr<PrintJob> job = StartPrintJob(dialogue, error);
  if (!job) return false;
  if (g_platformContext) g_platformContext->ShowWaitingCursor(true, this);
  job->SetFont(os::Font::ResolveFamily(document->font_name ? document->font_name : ""),
               PrinterFontHeight(*job, document->font_size));
  const bool printed = PrintTextLines(*job, lines);
  if (g_platformContext) g_platformContext->ShowWaitingCursor(false, this);
  return job->Finish(error) && printed;
}
