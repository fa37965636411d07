/*
 * Prepares a text editor for program text through the hooks of its base class. Creating the
 * document switches it to the code font, and attaching one supplies keywords and colour settings
 * where the document has none yet.
 */
#include "engine/text/editor/code_edit_frame.h"

#include <memory>

#include "engine/app/persistent_registry.h"
#include "engine/core/memory.h"
#include "engine/script/types/kernel_types.h"
#include "engine/text/editor/code_keyword_set.h"
#include "engine/text/editor/multiline_text.h"
#include "engine/text/editor/te_setting.h"
#include "engine/ui/controls/paint/paint_device.h"

namespace {

constexpr char kCodeSettingsGroup[] = "settings";
constexpr char kCodeEditorSettings[] = "CodeEditor";

}  // namespace

void CodeEditFrame::Clearance() {
  MemFree(code_lang);
  code_lang = nullptr;
  TextEditFrame::Clearance();
}

void CodeEditFrame::CreateDocument() {
  TextEditFrame::CreateDocument();
  if (!document) return;
  // The size comes from the settings when there are any; style, weight and character set are kept
  // from the document.
  const int size = document->settings ? document->settings->font_size : document->font_size;
  document->SetFont(kCodeFontName, size, document->font_style, document->font_weight, document->char_set);
}

void CodeEditFrame::AttachDocument(MultilineText* attached) {
  if (!attached->keywords) {
    auto keywords = std::make_unique<CodeKeywordSet>();
    keywords->Load(code_lang);
    attached->keywords = std::move(keywords);
  }
  bkg_color = PaintWhite();
  if (!attached->settings) {
    // A registry object of another type casts to null, and the background then stays white.
    attached->settings = dynamic_cast<TESetting*>(
        LoadRegistry(kCodeSettingsGroup, kCodeEditorSettings, RegisteredType("TECodeSetting"), true));
    if (attached->settings) bkg_color = attached->settings->c_paper;
  }
  attached->codeFlag = true;
}

bool CodeEditFrame::SmartIndentEnabled() {
  TESetting* settings = Settings();
  // Without settings the answer is true.
  return !settings || (settings->option & kTESmartIndent);
}
