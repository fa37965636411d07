#include "engine/ui/containers/docking/window_list.h"

#include <algorithm>

#include "engine/app/app_context.h"
#include "engine/core/memory.h"
#include "engine/geometry/geo_scalar.h"
#include "engine/platform/app_dialogue.h"
#include "engine/platform/sizable.h"
#include "engine/script/objects/dictionary.h"
#include "engine/script/script_context.h"
#include "engine/script/types/obj_type.h"
#include "engine/ui/border_style.h"
#include "engine/ui/containers/docking/caption.h"
#include "engine/ui/containers/docking/dock_codes.h"
#include "engine/ui/containers/docking/work_sheet.h"
#include "engine/ui/containers/docking/workspace.h"
#include "engine/ui/controls/buttons/button_shape.h"
#include "engine/ui/controls/buttons/drawing_button.h"
#include "engine/ui/controls/label/label.h"

using dock_units::U;

namespace {

NamedDrawingObject* NewOf(const char* className, NamedObject* parent) {
  ObjType* type = g_scriptContext ? g_scriptContext->GetObjectClass(className) : nullptr;
  auto* made = type ? DrawableOf(type->NewObject(nullptr, parent)) : nullptr;
  if (made) made->flags |= kObjInternal;
  return made;
}

void SetOwnedText(char*& slot, const char* text) {
  MemFree(slot);
  slot = NewString(text);
}

Frame* NewFrame(NamedObject* parent, unsigned long layout) {
  auto* frame = new Frame(ClassIdByName("Frame"), nullptr, parent);
  frame->flags |= kObjInternal;
  frame->layout = layout;
  return frame;
}

}  // namespace

WindowListFrame::WindowListFrame(unsigned long classId, const char* name, NamedObject* parent)
    : Frame(classId, name, parent) {}

void WindowListFrame::Initialize() {
  layout = kLayVertical | kLayUseMaxW | kLayUseMaxH;
  hmargin = U(12);
  vmargin = U(8);
  if (!list) BuildContent();
  Frame::Initialize();
}

NamedDrawingObject* WindowListFrame::MakeButton(Frame* column, const char* text, float y) {
  NamedDrawingObject* button = NewOf("ButtonText", column);
  if (!button) return nullptr;
  button->SetText(text, false);
  button->x = U(8);
  button->y = y;
  if (auto* shaped = dynamic_cast<DrawingButton*>(button)) shaped->shape = kButtonShapePush;
  if (auto* sized = dynamic_cast<Sizable*>(button)) {
    sized->width = U(100);
    sized->height = U(25);
  }
  button->Initialize();
  button->AddConnect(this, 1);
  return button;
}

void WindowListFrame::BuildContent() {
  Frame* header = NewFrame(this, kLayFixedH | kLayUseMaxW | kLayAttachTop);
  header->height = U(30);
  if (auto* label = dynamic_cast<Label*>(NewOf("Label", header))) {
    label->x = U(2);
    label->y = U(10);
    label->SetText("Select windows:", false);
    label->text.font_weight = 700;
    label->text.font_size = 18;
    label->Initialize();
  }
  header->Initialize();
  Frame* body = NewFrame(this, kLayHorizontal | kLayUseMaxW | kLayUseMaxH | kLayAttachBottom);
  list = NewFrame(body, kLayVertical | kLayUseMaxW | kLayUseMaxH | kLayAttachLeft);
  list->show_style |= kShowHScroll | kShowVScroll | kShowScrollDefaultColor;
  list->bkg_color = dock_units::DefaultColour(1, 0xFFFFFF);
  list->border_style = kBorderEmboss;
  WorkSheet* active = workspace ? workspace->ActiveSheet() : nullptr;
  NamedDrawingObject* activeItem = nullptr;
  if (workspace)
    for (WorkSheet* sheet : workspace->Worksheets()) {
      if ((sheet->draw_style & kDrawStyleHidden) || sheet->file_path.empty()) continue;
      NamedDrawingObject* item = NewOf("StringIcon", list);
      if (!item) break;
      item->SetText(sheet->file_path.c_str(), false);
      item->Initialize();
      items_.emplace_back(item, sheet);
      if (sheet == active) activeItem = item;
    }
  list->Initialize();
  if (activeItem) list->Select(activeItem, kSelectAloneQuiet, 0, 0);
  Frame* column = NewFrame(body, kLayFixedW | kLayFloatingX | kLayUseMaxH | kLayAttachRight);
  column->width = U(110);
  okay_button = MakeButton(column, "Okay", 0);
  close_button = MakeButton(column, "Close", U(35));
  save_button = MakeButton(column, "Save", U(70));
  activate_button = MakeButton(column, "Activate", U(105));
  column->Initialize();
  body->Initialize();
}

std::pair<NamedDrawingObject*, WorkSheet*> WindowListFrame::Chosen() {
  NamedDrawingObject* item = list ? list->FirstSelected() : nullptr;
  for (const auto& entry : items_)
    if (entry.first == item) return entry;
  return {nullptr, nullptr};
}

void WindowListFrame::CloseDialogue() {
  if (auto* dialogue = dynamic_cast<DrawingComposite*>(GetViewHolder())) dialogue->CloseWindow();
}

void WindowListFrame::CloseChosen() {
  // Plain locals: clang 14 lets no lambda capture a structured binding.
  const auto [chosenItem, sheet] = Chosen();
  NamedDrawingObject* item = chosenItem;
  if (!item) return;
  if (sheet && sheet->caption) sheet->ActionNotify(sheet->caption, kCaptionClose, nullptr);
  auto at = std::find_if(items_.begin(), items_.end(), [item](const auto& entry) { return entry.first == item; });
  NamedDrawingObject* next = nullptr;
  if (at + 1 != items_.end())
    next = (at + 1)->first;
  else if (items_.front().first != item)
    next = items_.front().first;
  items_.erase(at);
  list->Deselect(item);
  if (next) list->Select(next, kSelectAloneQuiet, 0, 0);
  item->RemoveForDelete();
  TreeNode::Free(item);
  list->ConfigureChildren(nullptr);
  list->UpdateSelf(1);
}

int WindowListFrame::ActionNotify(NamedObject* sender, unsigned short code, void* data) {
  if (code != kNotifyPushActivated || !sender) return Frame::ActionNotify(sender, code, data);
  if (sender == activate_button) {
    if (WorkSheet* sheet = Chosen().second; sheet && workspace) workspace->ActivateWorksheet(sheet, true);
    CloseDialogue();
  } else if (sender == save_button) {
    if (WorkSheet* sheet = Chosen().second) sheet->FilePathHook(nullptr);
  } else if (sender == close_button) {
    CloseChosen();
  } else if (sender == okay_button) {
    CloseDialogue();
  } else {
    return Frame::ActionNotify(sender, code, data);
  }
  return 0;
}

void VWorkspace::ListWindows() {
  auto* owner = dynamic_cast<DrawingComposite*>(GetViewHolder());
  auto* dialogue = new AppDialogue(nullptr, owner);
  dialogue->win_style |= kCompositeStyleEnableEsc;
  dialogue->win_width = GEO_SCALAR_X(600);
  dialogue->win_height = GEO_SCALAR_Y(400);
  SetOwnedText(dialogue->title, "Document Windows");
  SetOwnedText(dialogue->settingsName, "winlist");
  auto* content = new WindowListFrame(ClassIdByName("Frame"), nullptr, dialogue);
  content->flags |= kObjInternal;
  content->workspace = this;
  content->Initialize();
  dialogue->SetDynamic();
  dialogue->Initialize();
  dialogue->ConfigureChildren(nullptr);
  dialogue->OpenWindow(nullptr, 1);
  dialogue->RunModal(owner);
  dialogue->RemoveForDelete();
  TreeNode::Free(dialogue);
}
