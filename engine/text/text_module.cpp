#include "engine/text/text_module.h"

#include "engine/text/editor/multiline_text.h"
#include "engine/text/editor/text_file.h"
#include "engine/text/flow/text_flow_class.h"
#include "engine/text/hypertext/hyper_text.h"
#include "engine/text/hypertext/hypertext_class.h"
#include "engine/ui/controls/text/text_line.h"

void RegisterTextModule(ModuleRegistrar& registrar) {
  // Units of the 2D classes.
  registrar.ClassUnit("InitializeHyperTextClasses", InitializeHyperTextClasses);
  registrar.ClassUnit("InitializeTextFlowClasses", InitializeTextFlowClasses);
  registrar.ClassUnit("InitializeTextEditorClasses", InitializeTextEditorClasses);
  // Text inputs paste the text of copied hypertext objects too.
  TextInputClipboardReader() = RetrieveTextFromClipboard;
  registrar.TextFiles(FindAndReadTextFile);
}
