#include "engine/ui/containers/docking/work_sheet.h"

#include <algorithm>

#include "engine/app/app_context.h"
#include "engine/app/interface_style.h"
#include "engine/geometry/geo_scalar.h"
#include "engine/platform/drawing_composite.h"
#include "engine/script/objects/dictionary.h"
#include "engine/ui/border_style.h"
#include "engine/ui/containers/docking/caption.h"
#include "engine/ui/containers/docking/dock_codes.h"
#include "engine/ui/containers/docking/workspace.h"
#include "engine/ui/containers/frame/frame_scalars.h"

using dock_units::U;

namespace {

// Every edge and corner, and the sizing bit.
constexpr unsigned long kSheetSashPositions = 511;
constexpr float kCaptionDefaultHeight = 20;
constexpr float kCaptionMaxHeight = 32;
constexpr float kIconSide = 64;

// The border style of the interface style's window border image, and the
// interface kinds that pick other borders.
constexpr unsigned short kBorderStyleImage = 8;
constexpr unsigned short kInterfaceMac = 0x40;
constexpr unsigned short kInterfaceX = 0x80;

}  // namespace

WorkSheet* WorkSheetOf(NamedObject* node) { return dynamic_cast<WorkSheet*>(node); }

WorkSheet::WorkSheet(unsigned long classId, const char* name, NamedObject* parent) : Frame(classId, name, parent) {}

VWorkspace* WorkSheet::Workspace() { return WorkspaceOf(NamedObjectOf(parent)); }

Caption* WorkSheet::SheetCaption() { return CaptionOf(caption); }

Frame* WorkSheet::Content() { return FrameOf(sheet); }

void WorkSheet::SetMaximizedChild(WorkSheet* child) {
  if (child == maximized_child) return;
  if (maximized_child) maximized_child->SubRefObject(this);
  maximized_child = child;
  if (child) child->AddRefObject(this);
}

WorkSheet* WorkSheet::EnclosingSheet() {
  for (TreeNode* up = parent; up; up = up->parent)
    if (WorkSheet* found = WorkSheetOf(NamedObjectOf(up))) return found;
  return nullptr;
}

WH WorkSheet::ThumbnailSize(WH content) {
  if (content.w <= 0 || content.h <= 0) return WH{0, 0};
  const float side = U(kSheetThumbnailSide);
  const float scale = side / std::max(content.w, content.h);
  return WH{content.w * scale, content.h * scale};
}

// ---- Object side -----------------------------------------------------------------------

std::string WorkSheet::InitialTitle() {
  if (const char* text = TitleString()) return text;
  const size_t slash = file_path.find_last_of('/');
  return slash == std::string::npos ? file_path : file_path.substr(slash + 1);
}

void WorkSheet::MakeCaption() {
  const char* className = IsWindowFilling() ? "CaptionTopLevel" : "Caption";
  Caption* made = IsWindowFilling() ? new CaptionTopLevel(ClassIdByName(className), nullptr, this)
                                    : new Caption(ClassIdByName(className), nullptr, this);
  made->flags |= kObjInternal;
  made->bkg_style = kBkgFit;
  made->Initialize();
  made->SetTitle(InitialTitle().c_str(), false);
  caption = made;
  made->AddRefObject(this);
}

void WorkSheet::MakeContent() {
  auto* content = new Frame(ClassIdByName("Frame"), nullptr, this);
  content->flags |= kObjInternal;
  content->Initialize();
  sheet = content;
  content->AddRefObject(this);
}

void WorkSheet::Initialize() {
  sash_pos = kSheetSashPositions;
  NamedObject* up = NamedObjectOf(parent);
  if (up && up->IsObjectOf("Composite")) {
    sheet_state |= kSheetActive;
    layout |= kLayTopLevel;
    draw_style |= kDrawStyleSenseActive;
  }
  Frame::Initialize();
  if (!caption && !(style & kSheetNoCaption)) MakeCaption();
  Caption* bar = SheetCaption();
  if (bar) bar->Attach(static_cast<NamedObject*>(this));
  if (style & kSheetStartFullScreen) sheet_state |= kSheetFullScreen;
  if (bar && IsMaximized()) {
    bar->SetCaptionButtonIcon(bar->maximize_button, "Restore", kCapButtonRestore);
    draw_style |= kDrawStyleSizeDisable;
  }
  if (bar) bar->SetActive(IsActive());
  if (!sheet) MakeContent();
  sheet->AddConnect(this, 1);
  if (VWorkspace* space = Workspace()) space->SetNewSheetPosition(this);
}

bool WorkSheet::AllowAttrChange(void* member, TaggedValue& newValue) {
  if (member == &sheet && sheet) sheet->Disconnect(this);
  return Frame::AllowAttrChange(member, newValue);
}

void WorkSheet::Clearance() {
  if (g_appContext) g_appContext->DeleteTimerEvents(this);
  icon_thumbnail.reset();
  file_path.clear();
  Frame::Clearance();
}

void WorkSheet::BeforeChildClearance() {
  for (NamedObject* part : {caption, sheet})
    if (part) part->SubRefObject(this);
  SetMaximizedChild(nullptr);
  Frame::BeforeChildClearance();
}

void* WorkSheet::RefObjectDeleted(NamedObject* gone) {
  for (NamedObject** part : {&caption, &sheet})
    if (gone && *part == gone) {
      *part = nullptr;
      return part;
    }
  if (gone && gone == maximized_child) {
    maximized_child = nullptr;
    return &maximized_child;
  }
  return Frame::RefObjectDeleted(gone);
}

void WorkSheet::RefObjectChanged(NamedObject* old, NamedObject* now) {
  for (NamedObject** part : {&caption, &sheet})
    if (old && *part == old) *part = now;
  Frame::RefObjectChanged(old, now);
}

bool WorkSheet::IsTopChild(NamedDrawingObject* child) {
  const bool automaticCaption = caption && (caption->flags & kObjInternal);
  if (child && child == caption) return automaticCaption;
  if (child && child == sheet) return !caption || automaticCaption;
  return false;
}

NamedDrawingObject* WorkSheet::GetHyperLinkTarget() { return DrawableOf(sheet); }

const char* WorkSheet::GetInfoFileSource() {
  const size_t slash = file_path.find_last_of('/');
  if (file_path.empty() || file_path.find("://") != std::string::npos || slash == std::string::npos) return nullptr;
  info_source_ = file_path.substr(0, slash);
  return info_source_.c_str();
}

bool WorkSheet::EnvironmentChanged(unsigned short code) {
  constexpr unsigned short kStyleChanged = 5;
  if (code == kStyleChanged) ConfigureChildren(nullptr);
  return NamedDrawingObject::EnvironmentChanged(code);
}

// ---- Layout -----------------------------------------------------------------------------

bool WorkSheet::ConfigureChildren(void*) {
  Frame* content = Content();
  if (!content || content == this || IsIconized()) return false;
  Caption* bar = SheetCaption();
  const bool maximizedInside = IsMaximized() && !IsWindowFilling();
  if (maximizedInside || (sheet_state & kSheetFullScreen)) {
    border_style = kBorderNone;
    if (bar) bar->Hide(0);
    content->PositionConfigure(0, 0, true);
    const WH size = maximizedInside ? SizeBeforeTransform() : ClientSize();
    content->SetGeometric(size.w, size.h);
  } else {
    LayoutNormal();
  }
  flags |= kObjConfigured;
  return true;
}

void WorkSheet::LayoutNormal() {
  if (IsMaximized()) {
    border_style = kBorderNone;
  } else {
    InterfaceStyle* interface = g_appContext ? g_appContext->GetInterfaceStyle(this) : nullptr;
    if (interface && interface->active_border) {
      border_style = kBorderStyleImage;
    } else {
      const unsigned short kind = GetInterfaceType(g_appContext ? g_appContext->GetEnvironment(this) : nullptr);
      border_style = kind == kInterfaceMac ? kBorderPlain : kind == kInterfaceX ? kBorderSizeSash : kBorderExtrude;
      border_width = U(4);
    }
  }
  InvalidateGeometry();
  const WH client = ClientSize();
  Caption* bar = SheetCaption();
  float c = 0;
  if (bar) {
    NamedDrawingObject* back = bar->GetBackgroundImage();
    c = back ? std::min(back->SizeBeforeTransform().h, U(kCaptionMaxHeight)) : U(kCaptionDefaultHeight);
    bar->PositionConfigure(0, 0, true);
    bar->SetGeometric(client.w, c);
    bar->ConfigureChildren(nullptr);
    bar->Show(0);
  }
  if (Frame* content = Content()) {
    content->PositionConfigure(0, c, true);
    content->SetGeometric(client.w, std::max(0.0f, client.h - c));
  }
}

// ---- Size and position ------------------------------------------------------------------

WH WorkSheet::MySize() {
  if (IsIconized()) {
    WH icon{U(kIconSide), U(kIconSide)};
    if (VWorkspace* space = Workspace()) space->AskIconSize(icon);
    return icon;
  }
  if (!(sheet_state & (kSheetMaximized | kSheetFullScreen))) return Frame::MySize();
  if (IsWindowFilling()) return WH{DisplayWidth(), DisplayHeight()};
  if (NamedDrawingObject* up = DrawableOf(parent)) {
    if (up->IsObjectOf("Composite")) return up->ClientSize4PercentChildren();
    return up->ClientSize();
  }
  return Frame::MySize();
}

XY WorkSheet::PositionBeforeTransform() {
  if (IsIconized()) {
    XY at = icon_position;
    if (VWorkspace* space = Workspace()) space->ActualIconPosition(at);
    return at;
  }
  if (sheet_state & (kSheetMaximized | kSheetFullScreen)) return XY{0, 0};
  return NamedDrawingObject::PositionBeforeTransform();
}

bool WorkSheet::PositionConfigure(float px, float py, unsigned char overwrite) {
  if (sheet_state & (kSheetMaximized | kSheetFullScreen)) return false;
  if (!IsIconized()) return Frame::PositionConfigure(px, py, overwrite);
  const XY before = icon_position;
  XY at{px, py};
  if (VWorkspace* space = Workspace()) space->VirtualIconPosition(at);
  icon_position = at;
  InvalidateGeometry();
  return before.x != at.x || before.y != at.y;
}

bool WorkSheet::SizeConfigure(float w, float h, unsigned char apply) {
  if (IsIconized()) return false;
  return Frame::SizeConfigure(w, h, apply);
}

void WorkSheet::MinimumXYWH(XYWH& rect) { rect = XYWH{kGeoUnset, U(-22), U(100), U(24)}; }

float WorkSheet::AdjustMoveX(float px, float limit) {
  const float w = SizeBeforeTransform().w;
  px = std::max(px, U(16) - w);
  return std::min(px, limit - U(32));
}

float WorkSheet::AdjustMoveY(float py, float limit) { return std::clamp(py, U(-16), std::max(U(-16), limit - U(8))); }

float WorkSheet::AdjustResizeW(float w, float limit) {
  const float px = PositionBeforeTransform().x;
  w = std::min(w, limit - px);
  return std::max(w, U(kSheetMinWidth));
}

float WorkSheet::AdjustResizeH(float h, float limit) {
  const float py = PositionBeforeTransform().y;
  h = std::min(h, limit - py);
  return std::max(h, U(kSheetMinHeight));
}

float WorkSheet::TopFrameMargin() { return IsIconized() ? 0 : Frame::TopFrameMargin(); }
float WorkSheet::LeftFrameMargin() { return IsIconized() ? 0 : Frame::LeftFrameMargin(); }
float WorkSheet::BottomFrameMargin() { return IsIconized() ? 0 : Frame::BottomFrameMargin(); }
float WorkSheet::RightFrameMargin() { return IsIconized() ? 0 : Frame::RightFrameMargin(); }

void WorkSheet::WhenMoved(bool reason) {
  Frame::WhenMoved(reason);
  if (NamedDrawingObject* content = DrawableOf(sheet)) content->WhenMoved(reason && !(draw_style & kDrawStyleHidden));
}

void WorkSheet::WhenResized(bool reason) {
  Frame::WhenResized(reason);
  if (NamedDrawingObject* content = DrawableOf(sheet)) content->WhenResized(reason && !(draw_style & kDrawStyleHidden));
}

// ---- Actions --------------------------------------------------------------------------

void WorkSheet::TellWorkspace(unsigned short code) {
  if (VWorkspace* space = Workspace()) space->ActionNotify(this, code, nullptr);
}

int WorkSheet::ActionNotify(NamedObject* sender, unsigned short code, void* data) {
  if (!sender || sender != caption) {
    if (code == kSheetPassedToContent && sheet) sheet->ActionNotify(this, kSheetPassedToContent, data);
    return Frame::ActionNotify(sender, code, data);
  }
  switch (code) {
    case kCaptionToolPressed: {
      NamedObject* target = maximized_child ? static_cast<NamedObject*>(maximized_child) : sheet;
      if (target) target->ActionNotify(this, kSheetPassedToContent, data);
      break;
    }
    case kCaptionClose:
      if (Caption* bar = SheetCaption(); IsMaximized() && bar && (bar->draw_style & kDrawStyleHidden))
        if (WorkSheet* outer = EnclosingSheet(); outer && outer->SheetCaption())
          outer->SheetCaption()->ClearToolButtons(false);
      Close();
      break;
    case kCaptionMinimize:
      Iconize(true);
      break;
    case kCaptionMaximize:
      if (IsWindowFilling() || IsMaximized() || IsActive()) {
        Maximize(true);
      } else if (VWorkspace* space = Workspace()) {
        space->ws_state |= kWorkspaceMaxClient;
        space->ActivateWorksheet(this, true);
      }
      break;
    case kCaptionSheetClose:
      if (maximized_child) maximized_child->Close();
      break;
    case kCaptionSheetMinimize:
      if (maximized_child) maximized_child->Iconize(true);
      SetMaximizedChild(nullptr);
      break;
    case kCaptionSheetRestore:
      if (maximized_child) maximized_child->Restore(true);
      SetMaximizedChild(nullptr);
      break;
    default:
      break;
  }
  return 0;
}
