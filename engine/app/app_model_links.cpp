// The application's services to its objects: following hyperlinks into a
// target, script actions, help pop-ups ("What is this") and hints.
#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "engine/app/app_context.h"
#include "engine/app/app_model.h"
#include "engine/core/memory.h"
#include "engine/core/paths.h"
#include "engine/core/text_utils.h"
#include "engine/geometry/geo_scalar.h"
#include "engine/geometry/screen_metrics.h"
#include "engine/platform/drawing_composite.h"
#include "engine/platform/named_drawing_object.h"
#include "engine/platform/wrapping_rows.h"
#include "engine/script/load/script_loader.h"
#include "engine/script/objects/dictionary.h"
#include "engine/script/system/file_type.h"
#include "engine/script/system/global_timeout.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/native_binding.h"
#include "engine/script/types/object_value.h"
#include "engine/script/types/value.h"

namespace {

// An action name is at most this long.
constexpr size_t kActionLength = 14;
// The frame style (ShowStyle "HyperLinkFrame") of a frame that shows links.
constexpr unsigned long kShowStyleHyperLinkFrame = 0x200000;
// The kind of a 3D world view, which loads a link as its content.
constexpr unsigned long kKindWorldViewTag = 37;
// The help pop-up's width without one of its own, in points.
constexpr int kDefaultHelpWidth = 300;
// Widths beyond this are not taken from a help text.
constexpr int kMaxHelpWidth = 10000;
// The global time-out slot of hints, and how long a hidden hint lets the
// next one show at once.
constexpr int kHintSlot = 3;
constexpr uint32_t kHintResetDelay = 500;
// The window style of the hint container, and the pop-up style bits.
constexpr unsigned long kHintWindowStyle = 0x410381d;
constexpr unsigned long kPopupWindowStyle = 0x40000000;
constexpr unsigned long kPopupStaysStyle = 0x8;
// The hint frame's margins in pixels and its text's font size.
constexpr int kHintMargin = 4;
constexpr int kHintFontSize = 16;
// Flags of a layout under way and done, and the pixel-unit entry of the
// gap between wrapped windows (4 pixels).
constexpr unsigned long kObjConfiguringChildren = 0x400;
constexpr unsigned long kObjChildrenConfigured = 0x800;
constexpr int kWindowGapEntry = 3;
// The height of the pointer below which a hint shows.
constexpr float kHintPointerHeight = 20.0f;

AppModel* Application() { return g_appContext ? dynamic_cast<AppModel*>(g_appContext->appModel) : nullptr; }

void AddText(Dictionary* args, const char* name, const char* text) {
  ObjType* type = KernelType(kKernelString);
  if (!type) return;
  Value v = ZeroValue();
  v.p = text && *text ? NewString(text) : nullptr;
  TaggedValue value(type, v);
  new ObjectValue(name, args, value);
}

// Calls the handler with "action" and "link"; the handler's answer.
bool CallActionHandler(NamedObject* object, const char* handler, const char* action, const char* link, bool& ran) {
  auto* args = new Dictionary("$input", object);
  args->Detach();
  AddText(args, "action", action);
  AddText(args, "link", link);
  TaggedValue result;
  ran = object->CallScript(handler, args, result);
  const bool answer = ran && (result.value.u & 0xFFFF) != 0;
  result.Clearance();
  return answer;
}

NamedDrawingObject* FirstDrawableOf(NamedObject* object) {
  for (TreeNode* child : ChildrenOf(object))
    if (NamedDrawingObject* drawable = DrawableOf(child)) return drawable;
  return nullptr;
}

bool IsInside(TreeNode* node, TreeNode* ancestor) {
  for (TreeNode* n = node; n; n = n->parent)
    if (n == ancestor) return true;
  return false;
}

NamedObject* ChildNamed(NamedObject* object, const std::string& name) {
  SearchResult found;
  object->SearchDown(name.c_str(), found);
  return found.Found() ? NamedObjectOf(found.FirstFound()) : nullptr;
}

// The object a target text names from `source`: the first name upwards
// through the drawing enclosers (the object itself or a child of that name),
// then "self", "owner" or a child for each further name.
NamedDrawingObject* FindNamedTarget(const char* target, NamedDrawingObject* source) {
  std::string text(target);
  for (char& c : text)
    if (c == '.') c = ',';
  std::vector<std::string> names;
  for (size_t start = 0;;) {
    const size_t comma = text.find(',', start);
    names.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  NamedObject* found = nullptr;
  for (NamedObject* up = source; up && DrawableOf(up) && !found; up = up->Encloser()) {
    if (!up->IsAnonymous() && names[0] == up->Name())
      found = up;
    else
      found = ChildNamed(up, names[0]);
  }
  for (size_t i = 1; found && i < names.size(); ++i) {
    if (names[i] == "self") continue;
    found = names[i] == "owner" ? found->Encloser() : ChildNamed(found, names[i]);
  }
  return DrawableOf(found);
}

// Without a named target: the first ancestor frame that shows links, else
// the outermost ancestor frame that is not dynamic, else the graphic
// encloser.
NamedDrawingObject* FindFrameTarget(NamedDrawingObject* source) {
  NamedDrawingObject* outermost = nullptr;
  for (NamedDrawingObject* up = DrawableOf(source->parent); up; up = DrawableOf(up->parent)) {
    if (!InClassNamed(up, "Frame")) continue;
    if (up->GetShowStyle() & kShowStyleHyperLinkFrame) return up;
    if (!(up->flags & 0x40)) outermost = up;
  }
  return outermost ? outermost : DrawableOf(source->GetGraphicEncloser());
}

DrawingComposite* HolderWindow(NamedObject* object) {
  if (NamedDrawingObject* drawable = DrawableOf(object))
    return dynamic_cast<DrawingComposite*>(drawable->GetOSWinHolder());
  return Application();
}

void SetAttribute(NamedObject* object, const char* name, ObjType* type, Value v) {
  if (!object || !type) return;
  TaggedValue value(type, v);
  object->SetAttributeValue(name, value);
  value.Clearance();
}

void SetInteger(NamedObject* object, const char* name, int number) {
  Value v = ZeroValue();
  v.i = number;
  SetAttribute(object, name, KernelType(kKernelInt), v);
}

void SetText(NamedObject* object, const char* name, const char* text) {
  Value v = ZeroValue();
  v.p = NewString(text);
  SetAttribute(object, name, KernelType(kKernelString), v);
}

NamedObject* NewOfClass(const char* className, NamedObject* parent) {
  ObjType* type = g_scriptContext ? g_scriptContext->GetObjectClass(className) : nullptr;
  return type && g_scriptContext ? g_scriptContext->CreateObject(type, nullptr, parent) : nullptr;
}

// The hint of an object that has no hint file: its info text ('@' names a
// translation) on a frame in the hint colours. False without a text.
bool MakeHintFrame(NamedObject* container, NamedDrawingObject* object) {
  const char* info = object->GetInfoText();
  if (!info || !*info) return false;
  std::string text = info;
  if (text[0] == '@') {
    FontNode* font = nullptr;
    const char* translated = g_appContext->NationTranslation(object, text.c_str() + 1, font);
    text = translated ? translated : text.substr(1);
  }
  NamedObject* frame = NewOfClass("Frame", container);
  NamedObject* label = frame ? NewOfClass("Label", frame) : nullptr;
  if (!label) {
    if (frame) TreeNode::Free(frame);
    return false;
  }
  SetInteger(frame, "hmargin", kHintMargin);
  SetInteger(frame, "vmargin", kHintMargin);
  SetInteger(label, "font_size", kHintFontSize);
  SetText(label, "text", text.c_str());
  frame->Initialize();
  label->Initialize();
  frame->ConfigureChildren(nullptr);
  return true;
}

void HintDelayExpired(void* argument) {
  auto* application = static_cast<AppModel*>(argument);
  ClearGlobalTimeOut(kHintSlot);
  if (NamedDrawingObject* object = application->pendingHintTarget) application->PopupHintInfo(object);
  application->modelFlags |= kModelHintHidden;
}

void HintResetExpired(void* argument) {
  ClearGlobalTimeOut(kHintSlot);
  static_cast<AppModel*>(argument)->modelFlags &= ~kModelHintHidden;
}

}  // namespace

bool HyperLinkEvent(NamedObject* target, const char* action, const char* link) {
  bool ran = false;
  return target && CallActionHandler(target, "OnHyperLink", action, link, ran);
}

bool RaiseOnActionEvent(NamedObject* object, const char* action, const char* link) {
  for (NamedObject* up = object; up; up = up->ParentObject()) {
    if (!HasScriptMethod(up, "OnAction")) continue;
    bool ran = false;
    CallActionHandler(up, "OnAction", action, link, ran);
    return true;
  }
  return false;
}

// ---- Hyperlinks ------------------------------------------------------------------------------

NamedDrawingObject* AppModel::LoadHyperTarget(const char* linkText, const char* target, NamedDrawingObject* source) {
  AppContext* context = g_appContext;
  if (!linkText || !context) return nullptr;
  if (!source) source = FirstDrawableOf(this);
  std::string action;
  std::string link = linkText;
  if (link[0] == '!') {
    const size_t blank = link.find(' ');
    action = link.substr(1, std::min(blank == std::string::npos ? link.size() : blank, kActionLength + 1) - 1);
    link = blank == std::string::npos ? std::string() : link.substr(blank + 1);
  }
  if (!action.empty() && action != "link") {
    if (action == "quit") {
      QuitApplication(this);
      return nullptr;
    }
    return RaiseOnActionEvent(source, action.c_str(), link.c_str()) ? source : nullptr;
  }
  uint16_t category = 0;
  if (!link.empty() && CheckFileType(link.c_str(), category) == kFileTypeWeb) {
    context->OpenOutsideEngine(link.c_str());
    return nullptr;
  }

  NamedDrawingObject* found = nullptr;
  if (source) {
    if (context->popupMenu && context->popupMenuTarget && IsInside(source, context->popupMenu))
      source = context->popupMenuTarget;
    if (target && *target) found = FindNamedTarget(target, source);
    if (!found) found = FindFrameTarget(source);
  }
  if (found == this && !HasScriptMethod(this, "OnHyperLink")) found = FirstDrawableOf(this);
  if (!found) return nullptr;
  if (!found->IsAnonymous() && std::strcmp(found->Name(), "__tf") == 0) {
    auto* dialogue = dynamic_cast<DrawingComposite*>(found->GetOSWinHolder());
    if (dialogue && InClassNamed(dialogue, "Dialogue")) {
      // A dialogue closed this way closes with its default reason, Cancel.
      dialogue->CloseWindow();
      found = source = FirstDrawableOf(this);
      if (!found) return nullptr;
    }
  }
  if (!HyperLinkEvent(found, action.c_str(), link.c_str())) {
    context->ShowWaitingCursor(true, found);
    if (found->ObjTag2() == kKindWorldViewTag) {
      found->DeleteAllChildren(1, 0, 1);
      found->LoadContent(link.c_str(), nullptr, nullptr, nullptr, nullptr);
    } else {
      std::string path;
      found->LoadHyperLink(link.c_str(), source, path);
    }
    context->ShowWaitingCursor(false, found);
  }
  return found;
}

// ---- Help pop-ups ----------------------------------------------------------------------------

HelpPopup ParseHelpText(const std::string& help) {
  size_t digits = 1;
  while (digits < help.size() && std::isdigit(static_cast<unsigned char>(help[digits]))) ++digits;
  if (help.size() < 2 || help[0] != '#' || digits == 1 || digits > 6) return {kDefaultHelpWidth, help};
  const int width = std::stoi(help.substr(1, digits - 1));
  return {std::min(width, kMaxHelpWidth), help.substr(digits)};
}

std::string HelpPopupSource(const HelpPopup& help) {
  return "DropSheet{object info:Frame{hmargin=8p;layout=(UseMaxH);border_style=Extrude;"
         "show_style=(VScroll,ThinScroll,ScrollDefaultColor);bkg_color=gray;width=" +
         std::to_string(help.width) + "p;object text: HyperText{<ht>" + EscapeMarkup(help.text) + "</ht>}}};";
}

void AppModel::WhatIsThis(NamedObject* object, uint8_t flag, const char* spec) {
  AppContext* context = g_appContext;
  if (!context || !object) return;
  context->DeletePopMenu();
  DrawingComposite* holder = HolderWindow(object);
  if (!holder) return;
  NamedDrawingObject* drawable = DrawableOf(object);
  NamedObject* made = nullptr;
  if (spec) {
    made = holder->LoadContent(spec, nullptr, nullptr, nullptr, nullptr);
  } else {
    const char* name = drawable ? drawable->IndexName() : (object->IsAnonymous() ? nullptr : object->Name());
    if (!name || !*name) return;
    const std::optional<std::string> help = context->GetToolInformation(name, "help", nullptr);
    if (!help || strcasecmp(help->c_str(), name) == 0) return;
    made = CreateObject(nullptr, holder, HelpPopupSource(ParseHelpText(*help)).c_str(), 0);
  }
  auto* popup = dynamic_cast<DrawingComposite*>(made);
  if (made && !(popup && (popup->ObjTag() & kTagTopLevelWindow))) {
    made->RemoveForDelete();
    TreeNode::Free(made);
    return;
  }
  if (!popup) return;
  popup->Initialize();
  popup->ConfigureChildren(nullptr);
  popup->win_style |= kPopupWindowStyle | (flag ? kPopupStaysStyle : 0);
  context->popupMenu = popup;
  context->popupMenuOwner = holder;
  context->popupMenuTarget = drawable;
  if (drawable) {
    const os::IPoint at = drawable->AbsPosition();
    const WH size = drawable->Size();
    popup->PositionConfigure(float(at.x), float(at.y) + size.h, 1);
  }
  popup->OpenWindow(nullptr, 1);
}

// ---- Hints -----------------------------------------------------------------------------------

void AppModel::HintInfoPending(NamedDrawingObject* object) {
  if (!object || object == pendingHintTarget || object == hintTarget) return;
  if (pendingHintTarget) {
    KillGlobalTimeOut(kHintSlot);
  } else if (modelFlags & kModelHintHidden) {
    KillGlobalTimeOut(kHintSlot);
    HideHintInfo(nullptr);
    PopupHintInfo(object);
    return;
  }
  pendingHintTarget = object;
  hintOwner = object->GetOSWinHolder();
  const uint32_t delay = g_appContext ? g_appContext->hintDelay : 1000;
  SetGlobalTimeOut(delay, HintDelayExpired, kHintSlot, this);
}

void AppModel::PopupHintInfo(NamedDrawingObject* object) {
  HideHintInfo(nullptr);
  hintTarget = object;
  pendingHintTarget = nullptr;
  hintOwner = object ? object->GetOSWinHolder() : nullptr;
  AppContext* context = g_appContext;
  if (!object || !context || context->workingPath.empty()) return;
  hintWindow = MakeHintWindow(object);
}

DrawingComposite* AppModel::MakeHintWindow(NamedDrawingObject* object) {
  AppContext* context = g_appContext;
  auto* container = new DrawingComposite("$_helper", this);
  container->win_style = kHintWindowStyle;
  bool made = false;
  const char* name = object->IsAnonymous() ? nullptr : object->Name();
  if (name && IsSafeComponent(name)) {
    const std::string file = context->workingPath + "/supp/hint/" + name + ".yobj";
    if (FilePathAvailable(file.c_str(), false))
      made = container->LoadContent(file.c_str(), nullptr, nullptr, nullptr, nullptr) != nullptr;
  }
  if (!made) made = MakeHintFrame(container, object);
  if (!made) {
    container->RemoveForDelete();
    TreeNode::Free(container);
    return nullptr;
  }
  container->Initialize();
  container->ConfigureChildren(nullptr);
  // Below the pointer or below the object, whichever is lower, at the
  // pointer's x.
  const os::IPoint at = object->AbsPosition();
  const WH size = object->Size();
  const float below = std::max(context->lastPointerPosition.y + kHintPointerHeight, float(at.y) + size.h);
  container->PositionConfigure(context->lastPointerPosition.x, below, 1);
  container->OpenWindow(container->Name(), 0);
  return container;
}

void AppModel::HideHintInfo(NamedDrawingObject* object) {
  if (pendingHintTarget && (!object || object == pendingHintTarget)) {
    KillGlobalTimeOut(kHintSlot);
    pendingHintTarget = nullptr;
  }
  if (!hintTarget || (object && object != hintTarget)) return;
  KillGlobalTimeOut(kHintSlot);
  hintTarget = nullptr;
  hintOwner = nullptr;
  if (object) {
    modelFlags |= kModelHintHidden;
    SetGlobalTimeOut(kHintResetDelay, HintResetExpired, kHintSlot, this);
  }
  if (DrawingComposite* window = hintWindow) {
    hintWindow = nullptr;
    window->CloseWindow();
    if (g_appContext) g_appContext->DeleteObject(window);
  }
}

void AppModel::ForgetHints() {
  KillGlobalTimeOut(kHintSlot);
  hintTarget = pendingHintTarget = hintOwner = nullptr;
  hintWindow = nullptr;
  modelFlags &= ~kModelHintHidden;
}

// ---- Window-wrapping applications -------------------------------------------------------------

bool AppModel::ConfigureChildren(void* data) {
  if (!(win_style & kCompositeStyleWinWrapper)) return DrawingComposite::ConfigureChildren(data);
  flags |= kObjConfiguringChildren;
  std::vector<NamedDrawingObject*> windows;
  for (TreeNode* node : ChildrenOf(this)) {
    NamedDrawingObject* child = DrawableOf(node);
    if (!child || !(child->ObjTag() & kTagTopLevelWindow)) continue;
    child->SetGeometric(0, 0);
    windows.push_back(child);
  }
  PlaceInWrappingRows(windows, DisplayWidth(), GetScreenMetrics().pixelUnit[kWindowGapEntry]);
  DefaSizeSettings();
  flags &= ~kObjConfiguringChildren;
  flags |= kObjChildrenConfigured;
  return true;
}

void AppModel::LogException(uint32_t code, void* data) {
  if (exceptionCode) return;
  exceptionCode = code;
  exceptionData = data;
}
