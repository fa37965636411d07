// What reaches the text edit frame from outside its text: the tool panel
// of a host window, files dropped on it, and a change of the device scale.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/platform/drag_record.h"
#include "engine/platform/tool_message_dialogues.h"
#include "engine/platform/win_object.h"
#include "engine/script/system/file_type.h"
#include "engine/text/editor/multiline_text.h"
#include "engine/text/editor/te_setting.h"
#include "engine/text/editor/text_edit_frame.h"
#include "engine/ui/controls/buttons/drawing_button.h"
#include "engine/ui/controls/text/edit_mark.h"
#include "engine/ui/controls/text/text_line.h"

namespace {

// Notification codes of the panel's controls.
constexpr unsigned short kCheckChanged = 30;
constexpr unsigned short kButtonClicked = 31;
constexpr unsigned short kTextEntered = 400;
// EnvironmentChanged: the scale of the drawing device changed.
constexpr unsigned short kEnvironmentScale = 2;

constexpr char kPictureRefused[] = "The picture <b>%s</b> cannot be put into the text.";
constexpr char kScriptRefused[] = "The script file <b>%s</b> is not opened as text.";

NamedObject* PanelChild(NamedObject* within, const char* name) {
  return within ? dynamic_cast<NamedObject*>(within->MyChild(name)) : nullptr;
}

DrawingButton* CheckButton(NamedObject* within, const char* name) {
  auto* button = dynamic_cast<DrawingButton*>(PanelChild(within, name));
  return button && button->ObjTag2() == kKindButton ? button : nullptr;
}

TextLine* PanelInput(NamedObject* within, const char* name) {
  NamedObject* child = PanelChild(within, name);
  return child && child->IsObjectOf("TextInput") ? dynamic_cast<TextLine*>(child) : nullptr;
}

bool Named(NamedObject* sender, const char* name) {
  return sender && sender->Name() && std::string(sender->Name()) == name;
}

}  // namespace

// ---- Tool panel --------------------------------------------------------------

void TextEditFrame::SetToolPanel(NamedObject* panel) {
  if (toolPanel == panel) return;
  if (toolPanel) toolPanel->SubRefObject(this);
  toolPanel = panel;
  if (!panel) return;
  panel->AddRefObject(this);
  NamedObject* options = PanelChild(panel, "TOption");
  const bool marginShown = markLine && !(markLine->draw_style & kDrawStyleHidden);
  if (DrawingButton* drag = CheckButton(options, "TDrag")) drag->SetState(DragDropEnabled() ? 1.0f : 0.0f, 0);
  if (DrawingButton* indent = CheckButton(options, "TIndent")) indent->SetState(SmartIndentEnabled() ? 1.0f : 0.0f, 0);
  if (DrawingButton* margin = CheckButton(options, "TMargin")) margin->SetState(marginShown ? 1.0f : 0.0f, 0);
  UpdateLineColumnDisplay(0);
}

void TextEditFrame::UpdateLineColumnDisplay(unsigned char redraw) {
  NamedObject* place = PanelChild(toolPanel, "LineCol");
  if (!place) return;
  const int line = caretLine ? caretLineIndex + 1 : 1;
  const int column = caretLine ? caretLine->GetColumn(caretColumn) + 1 : 1;
  if (TextLine* shown = PanelInput(place, "TLine")) shown->SetText(std::to_string(line).c_str(), redraw);
  if (TextLine* shown = PanelInput(place, "TCol")) shown->SetText(std::to_string(column).c_str(), redraw);
}

void TextEditFrame::ToolAction(NamedObject* sender, unsigned short code) {
  TESetting* settings = Settings();
  if (code == kCheckChanged && sender && sender->IsObjectOf("ButtonIcon")) {
    auto* button = dynamic_cast<DrawingButton*>(sender);
    const bool on = button && button->IsOn();
    const auto setOption = [settings, on](uint32_t bit) {
      if (settings) settings->option = on ? settings->option | bit : settings->option & ~bit;
    };
    if (Named(sender, "TMargin")) ShowMarkLine(on, 1);
    if (Named(sender, "TDrag")) setOption(kTEDragDrop);
    if (Named(sender, "TIndent")) setOption(kTESmartIndent);
  } else if (code == kTextEntered && sender && sender->IsObjectOf("TextInput")) {
    const char* entered = sender->GetText();
    const int n = entered ? std::atoi(entered) : 0;
    if (Named(sender, "TLine")) GoToLine(n);
    if (Named(sender, "TCol")) SetCaretColumn(n);
  } else if (code == kButtonClicked && sender && sender->IsObjectOf("ButtonIcon")) {
    if (Named(sender, "TSmaller")) SetFontSize(kFontSizeSmaller, 1);
    if (Named(sender, "TBigger")) SetFontSize(kFontSizeBigger, 1);
    if (markLine) markLine->UpdateSelf(1);
  }
}

void TextEditFrame::SetCaretColumn(int n) {
  if (!caretLine) return;
  const int column = std::min(caretLine->GetInternalColumn(n - 1), caretLine->Length());
  if (column == caretColumn) return;
  MoveCaretTo(caretLine, column);
}

// ---- Dropped files -------------------------------------------------------------

bool TextEditFrame::OnDragDropFiles(XY) {
  WinObject* window = DropWindowOf(this);
  if (!window) return false;
  std::vector<std::string> files;
  for (const char* name = window->GetFirstDragDropFile(); name; name = window->GetNextDragDropFile())
    files.emplace_back(name);
  OpenDroppedFiles(files);
  return !files.empty();
}

void TextEditFrame::OpenDroppedFiles(const std::vector<std::string>& files) {
  for (const std::string& file : files) {
    uint16_t category = 0;
    CheckFileType(file.c_str(), category);
    if (category == kFileCategoryImage)
      StartWarningMessage("pasteimg", file.c_str(), kPictureRefused, nullptr);
    else if (category == kFileCategoryText)
      OpenText(file.c_str());
    else if (category == kFileCategoryEngine)
      StartWarningMessage("pastesv", file.c_str(), kScriptRefused, nullptr);
  }
}

// ---- Environment -------------------------------------------------------------------

bool TextEditFrame::EnvironmentChanged(unsigned short code) {
  if (code != kEnvironmentScale) return false;
  if (!document) return true;
  // Setting the same font again marks every line's size stale.
  document->SetFont(nullptr, document->font_size, document->font_style, document->font_weight, document->char_set);
  Refresh(0);
  if (HasSelection()) ApplySelectionToLines(0);
  PlaceCaret(1);
  NotifySelection();
  return true;
}
