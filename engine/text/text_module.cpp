#include "engine/text/text_module.h"

#include <optional>
#include <string>

#include "engine/text/editor/multiline_text.h"
#include "engine/text/editor/text_file.h"
#include "engine/text/flow/text_flow_class.h"
#include "engine/text/hypertext/ht_elements.h"
#include "engine/text/hypertext/hyper_text.h"
#include "engine/text/hypertext/hypertext_class.h"
#include "engine/ui/controls/text/text_line.h"

namespace {

// The hypertext that a link to a hypertext file shows.
NamedDrawingObject* HyperTextOfFile(NamedObject* container, const char* path) {
  return MakeHypertextOfFile(path, container);
}

// The hypertext that a link to a plain text file shows: its lines.
NamedDrawingObject* HyperTextOfTextFile(NamedObject* container, const char* path) {
  const std::optional<std::string> text = ReadTextFile(path, 0);
  return text ? MakeHypertextFromText(text->c_str(), container) : nullptr;
}

void ScrollHyperTextToAnchor(NamedDrawingObject* hypertext, const char* anchor) {
  if (auto* text = dynamic_cast<HyperText*>(hypertext)) ScrollToHTAnchor(text, anchor);
}

}  // namespace

void RegisterTextModule(ModuleRegistrar& registrar) {
  // Units of the 2D classes.
  registrar.ClassUnit("InitializeHyperTextClasses", InitializeHyperTextClasses);
  registrar.ClassUnit("InitializeTextFlowClasses", InitializeTextFlowClasses);
  registrar.ClassUnit("InitializeTextEditorClasses", InitializeTextEditorClasses);
  // Text inputs paste the text of copied hypertext objects too.
  TextInputClipboardReader() = RetrieveTextFromClipboard;
  registrar.HyperTextContents({HyperTextOfFile, HyperTextOfTextFile, ScrollHyperTextToAnchor});
  registrar.TextFiles(FindAndReadTextFile);
}
