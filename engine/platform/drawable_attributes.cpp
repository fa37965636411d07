// Attribute changes, copies and transfers, registry-bound values, action
// notifications and the questions a drawable passes on to its children.
#include <string_view>

#include "engine/core/memory.h"
#include "engine/core/paths.h"
#include "engine/platform/draw/modifier.h"
#include "engine/platform/key_point_animation.h"
#include "engine/platform/named_drawing_object.h"
#include "engine/platform/platform_context.h"
#include "engine/script/compiler/sy_compiler.h"

namespace {

// Names longer than this are cut before they are split.
constexpr size_t kRegistryNameLimit = 511;

// The first underscore from `start` that cuts a registry name: one that is
// followed by a digit is passed over for the next underscore after it.
size_t FindRegistryCut(std::string_view name, size_t start) {
  size_t cut = name.find('_', start);
  if (cut == std::string_view::npos) return cut;
  if (cut + 1 < name.size() && name[cut + 1] >= '0' && name[cut + 1] <= '9') cut = name.find('_', cut + 1);
  return cut;
}

bool IsFocusActionLeaving(unsigned short code) { return code == kActionLeaveActor || code == kActionEnterActorCleared; }

// A changed object asks for its area to be redrawn with the next screen
// update; a top-level window shows its own changes.
void RequestRedrawOf(NamedDrawingObject* object) {
  if (!(object->flags & kObjInitialized) || (object->ObjTag() & kTagTopLevelWindow) || !g_platformContext) return;
  g_platformContext->RequestUpdate(object, std::nullopt);
}

}  // namespace

bool SplitRegistryKeyPath(const char* objectName, RegistryKeyPath& path) {
  if (!objectName) return false;
  std::string_view name(objectName);
  name = name.substr(0, kRegistryNameLimit);
  const size_t first = FindRegistryCut(name, 0);
  if (first == std::string_view::npos) return false;
  const size_t second = FindRegistryCut(name, first + 1);
  path.group = std::string(name.substr(0, first));
  if (second == std::string_view::npos) {
    path.name = path.group;
    path.key = std::string(name.substr(first + 1));
  } else {
    path.name = std::string(name.substr(first + 1, second - first - 1));
    path.key = std::string(name.substr(second + 1));
  }
  return true;
}

// ---- Attribute changes ------------------------------------------------------------------------

bool NamedDrawingObject::AllowAttrChange(void* member, TaggedValue&) {
  if (member == &group && group && *group && g_platformContext) g_platformContext->LeaveObjectGroup(group, this);
  // The area the object leaves is redrawn too.
  RequestRedrawOf(this);
  return true;
}

void NamedDrawingObject::WhenAttributeChanged(void* member) {
  // A position reaches the subtree; any other attribute may reach further
  // (sizes, margins, styles and the parent's fit of its children).
  if (member == &x || member == &y)
    InvalidateGeometry();
  else
    InvalidateAllDrawableGeometry();
  if (member == &group && group && *group && g_platformContext) g_platformContext->JoinObjectGroup(group, this);
  if (member == &draw_style) {
    if ((draw_style & kDrawStyleBlink) && !(state & kDrawStateBlinking)) {
      StartBlink();
    } else if (!(draw_style & kDrawStyleBlink) && (state & kDrawStateBlinking)) {
      StopBlink(1);
      draw_style &= ~kDrawStyleHidden;
    }
  }
  if (flags & kObjInitialized) {
    ReleaseTexture();
    state &= ~kDrawStateTextureValid;
  }
  MemFree(pixelCache);
  pixelCache = nullptr;
  NamedObject::WhenAttributeChanged(member);
  RequestRedrawOf(this);
  if ((state & kDrawStateInAncestorTexture) && !(flags & kObjSharedReference))
    if (NamedObject* holder = ParentObject()) holder->WhenAttributeChanged(this);
}

// ---- Identifiers and persistence --------------------------------------------------------------

void NamedDrawingObject::ReplaceChildrenID() {
  NamedObject::ReplaceChildrenID();
  if (controlNodes) controlNodes->ReplaceID(id);
}

bool NamedDrawingObject::SavePersistentObj(unsigned char force) {
  const bool saved = NamedObject::SavePersistentObj(force);
  if (controlNodes) {
    for (TreeNode* node : ChildrenOf(controlNodes)) {
      NamedObject* control = NamedObjectOf(node);
      if (control && !control->IsExpr()) control->SavePersistentObj(force);
    }
  }
  return saved;
}

// ---- Registry-bound values --------------------------------------------------------------------

bool NamedDrawingObject::ReadRegistryBoundValue() {
  RegistryKeyPath path;
  if (!g_platformContext || IsAnonymous() || !SplitRegistryKeyPath(Name(), path)) return false;
  const char* value =
      g_platformContext->GetRegistryValue(path.group.c_str(), path.name.c_str(), path.key.c_str(), nullptr);
  if (!value) return false;
  SetRegiterString(value, 0);
  return true;
}

void NamedDrawingObject::WriteRegistryBoundValue() {
  RegistryKeyPath path;
  if (!g_platformContext || IsAnonymous() || !SplitRegistryKeyPath(Name(), path)) return;
  char* value = GetRegiterString();
  if (!value) return;
  g_platformContext->SetRegistryValue(path.group.c_str(), path.name.c_str(), path.key.c_str(), value, false);
  MemFree(value);
}

// ---- Copies and transfers ---------------------------------------------------------------------

Object* NamedDrawingObject::CopyObject(Object* source, NamedObject* dest) {
  NamedObject* named = source ? source->AsNamedObject() : nullptr;
  if (DrawableOf(named)) return NamedObject::CopyObject(source, dest);
  if ((ObjTag() & kTagTopLevelWindow) && dest != this) {
    NamedObject* holder = ParentObject();
    return holder ? holder->CopyObject(source, dest) : nullptr;
  }
  return source ? source->Copy(this, nullptr, 0, 1) : nullptr;
}

void NamedDrawingObject::TransferObject(Object* target, Dictionary* map) {
  NamedDrawingObject* drawable = DrawableOf(target ? target->AsNamedObject() : nullptr);
  if (drawable && (state & kDrawStateTransferred)) drawable->state |= kDrawStateTransferred;
  NamedObject::TransferObject(target, map);
}

void NamedDrawingObject::TransferChildren(Object* target, Dictionary* map) {
  NamedObject::TransferChildren(target, map);
  NamedDrawingObject* drawable = DrawableOf(target ? target->AsNamedObject() : nullptr);
  if (!controlNodes || !drawable || !g_scriptContext) return;
  ScriptContext* context = g_scriptContext;
  Object* const savedTarget = context->CopyTarget;
  Object* const savedSource = context->CopySource;
  Object* copy = controlNodes->Copy(drawable, map, controlNodes->Name(), 0, 1);
  context->CopyTarget = savedTarget;
  context->CopySource = savedSource;
  auto* dictionary = dynamic_cast<Dictionary*>(copy);
  if (!dictionary) return;
  // The copy entered the target's control nodes as it was made; it becomes
  // them instead, belonging to the object as the original does, and keeps
  // no link to the dictionary it leaves, which goes.
  dictionary->Detach();
  dictionary->parent = drawable;
  if (drawable->controlNodes && drawable->controlNodes != dictionary) TreeNode::Free(drawable->controlNodes);
  drawable->controlNodes = dictionary;
}

void NamedDrawingObject::SetCompileInfo(SYCompiler* compiler) {
  if (!compiler) return;
  // The folder of the file read, or of the compiled file a text came from;
  // other text has none.
  const char* source = compiler->Lexer().SourcePath();
  if (!source || !*source) return;
  MemFree(sourceFolder);
  sourceFolder = NewString(GetFilePath(source).c_str());
}

// ---- Notifications ----------------------------------------------------------------------------

int NamedDrawingObject::ActionNotify(NamedObject* sender, unsigned short code, void* data) {
  if (code >= 37 && code <= 40) {
    NamedObject* holder = ParentObject();
    if (!NotifyConnection(sender, code, data) && holder && holder != sender) holder->ActionNotify(sender, code, data);
    return 0;
  }
  if (code != kActionEnterActor && !IsFocusActionLeaving(code)) return 1;
  NamedObject* animation = g_platformContext ? g_platformContext->FocusAnimation(this) : nullptr;
  KPAnimationInterface* focus = AsKPAnimation(animation);
  if (!focus) return 0;
  if (code == kActionEnterActor) {
    if (NamedObject* previous = focus->Actor(); previous && previous != this) previous->SubRefObject(animation);
    if (focus->Actor() != this) AddRefObject(animation);
    focus->SetActor(this);
    focus->Start(1);
  } else if (focus->Actor() == this) {
    focus->Stop(0);
    SubRefObject(animation);
    focus->SetActor(nullptr);
  }
  return 0;
}

bool NamedDrawingObject::EnvironmentChanged(unsigned short code) {
  bool changed = false;
  for (TreeNode* node : ChildrenOf(this))
    if (NamedDrawingObject* child = DrawableOf(node)) changed = child->EnvironmentChanged(code) || changed;
  return changed;
}

bool NamedDrawingObject::Need3DDrawDevice() {
  bool needed = false;
  for (TreeNode* node : ChildrenOf(this)) {
    NamedDrawingObject* child = DrawableOf(node);
    if (child && child->IsObjectOf("Drawable")) needed = child->Need3DDrawDevice() || needed;
  }
  return needed;
}

bool HasRunningModifier(NamedObject* object) {
  NamedDrawingObject* drawable = DrawableOf(object);
  if (!drawable || !drawable->controlNodes) return false;
  for (TreeNode* node : ChildrenOf(drawable->controlNodes)) {
    NamedObject* control = NamedObjectOf(node);
    if (!control || !(control->ObjTag() & kTagModifier)) continue;
    if (auto* modifier = dynamic_cast<ModifierBase*>(control); modifier && modifier->ModifierRunning()) return true;
  }
  return false;
}
