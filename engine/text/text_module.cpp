#include "engine/text/text_module.h"

#include "engine/text/editor/multiline_text.h"
#include "engine/text/flow/text_flow_class.h"
#include "engine/text/hypertext/hyper_text.h"
#include "engine/text/hypertext/hypertext_class.h"
#include "engine/ui/controls/text/text_line.h"

void RegisterTextModule(ModuleRegistrar& registrar) {
  // With the 2D classes, after the interface's frames, which a hypertext
  // scrolls to its anchors.
  registrar.Classes(ClassLevel::kLibrary, InitializeHyperTextClasses);
  registrar.Classes(ClassLevel::kLibrary, InitializeTextFlowClasses);
  registrar.Classes(ClassLevel::kLibrary, InitializeTextEditorClasses);
  // Text inputs paste the text of copied hypertext objects too.
  TextInputClipboardReader() = RetrieveTextFromClipboard;
}
