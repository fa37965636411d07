/*
 * Carries a drawable from construction through initialisation to teardown, together with its
 * control nodes, its texture and its value in the registry. Initialize brings up content and
 * control nodes before the object itself, then enters it in its window. Teardown is spread over
 * RemoveForDelete, BeforeChildClearance and Clearance, which save the value, free the control
 * nodes and take the object out of the records that point to it. Those records, in the window and
 * in the platform context, are plain pointers, so a new one needs its own clearing here.
 */
#include "engine/platform/named_drawing_object.h"

#include <vector>

#include "engine/core/memory.h"
#include "engine/platform/platform_context.h"
#include "engine/script/types/value.h"

namespace {

constexpr float kUnsetPosition = 100000.0f;

// Takes the pointer by reference so that the field itself becomes null and not a copy.
void FreeText(char*& text) {
  MemFree(text);
  text = nullptr;
}

// Clears the record only when it names this object; a record that has moved on to another object
// is kept.
template <typename T>
void ClearIfSame(T*& record, NamedObject* object) {
  if (record && static_cast<NamedObject*>(record) == object) record = nullptr;
}

}  // namespace

// The tag alone justifies the static_cast, so a class may carry kTagDrawing only if it derives
// from NamedDrawingObject.
NamedDrawingObject* DrawableOf(TreeNode* node) {
  NamedObject* object = NamedObjectOf(node);
  return object && (object->ObjTag() & kTagDrawing) ? static_cast<NamedDrawingObject*>(object) : nullptr;
}

// ---- Construction ------------------------------------------------------------------------

NamedDrawingObject::NamedDrawingObject(unsigned long classId, const char* name, NamedObject* parentObject)
    : NamedObject(classId, name, static_cast<NamedNode*>(parentObject)) {
  // Must come before the parent's bit is added, because initState assigns the whole of state and
  // would wipe it.
  initState();
  if (NamedDrawingObject* drawable = DrawableOf(parentObject)) state |= drawable->state & kDrawStateNoAncestorTransform;
}

NamedDrawingObject::NamedDrawingObject(unsigned long classId, const char* name) : NamedObject(classId, name) {
  initState();
}

void NamedDrawingObject::initState() {
  draw_style = 0;
  state = kDrawStateShowName;
  modeFlags = 0;
  x = kUnsetPosition;
  y = kUnsetPosition;
  pixelCacheWidth = 0;
  pixelCacheHeight = 0;
}

// ---- Initialisation ----------------------------------------------------------------------

void NamedDrawingObject::Initialize() {
  // Runs before controlNodes is read, so that control nodes added by the loading are initialised
  // below too.
  LoadControlledContent();
  if (controlNodes) {
    for (TreeNode* node : ChildrenOf(controlNodes)) {
      NamedObject* control = NamedObjectOf(node);
      // Only singletons not yet initialised are taken, so none is initialised twice.
      if (control && (control->flags & kObjSingleton) && !(control->flags & kObjInitialized)) control->Initialize();
    }
  }
  if (group && *group && g_platformContext) g_platformContext->JoinObjectGroup(group, this);
  NamedObject::Initialize();
  flags |= kObjSingleton;
  // A bit of its own: the loader's "needs a melted class" bit would stack a
  // fresh class on the object's next member declaration.
  if (KeepsRegistryValue() && ReadRegistryBoundValue()) flags |= kObjRegistryValueLoaded;
  // Null while the object is in no window; sensing and grabbing are then skipped.
  NamedDrawingObject* window = GetViewHolder();
  if ((draw_style & kDrawStyleSenseActive) && window) window->AddActiveSensor(this);
  if (draw_style & kDrawStyleBlink) StartBlink();
  GoBehindTopLevel();
  // The handler finds the registry value, the sensor and the blinking already set up. The grab
  // style is read after it, so a change the handler makes to that style counts.
  CallHandler("OnCreation", nullptr);
  if ((draw_style & kDrawStyleInitialGrab) && window) window->ChildRequestGrab(this, 0);
}

// The content comes from the "start_content" attribute of a content control that refers to this
// object; a value that is empty or no string loads nothing.
void NamedDrawingObject::LoadControlledContent() {
  NamedObject* control = GetReferredObject(this, kKindContentControl);
  if (!control) return;
  TaggedValue content;
  if (control->GetAttributeValue("start_content", content) && content.Kind() == kValueString && content.value.s &&
      *content.value.s)
    LoadContent(content.value.s, nullptr, nullptr, sourceFolder, nullptr);
  // Only now, since LoadContent reads the string that the value holds; it also runs for values
  // that were not used.
  content.Clearance();
}

// An object without a name keeps no value, even with the style set.
bool NamedDrawingObject::KeepsRegistryValue() { return (draw_style & kDrawStyleKeepValue) && !IsAnonymous(); }

// ---- Teardown ----------------------------------------------------------------------------

void NamedDrawingObject::MarkDestroy() {
  draw_style |= kDrawStyleHidden;
  if (controlNodes) controlNodes->MarkDestroy();
  NamedObject::MarkDestroy();
}

void NamedDrawingObject::BeforeChildClearance() {
  // Gives back the references held on the cursor and the sensor.
  if (user_cursor) user_cursor->SubRefObject(this);
  if (sensor) sensor->SubRefObject(this);
  // Written before the base step and before the control nodes are freed.
  if (KeepsRegistryValue()) WriteRegistryBoundValue();
  NamedObject::BeforeChildClearance();
  if (!controlNodes) return;
  for (TreeNode* node : ChildrenOf(controlNodes)) {
    NamedObject* control = NamedObjectOf(node);
    // Types stay in the dictionary until Clearance frees it, so they outlive the control nodes
    // freed here.
    if (!control || control->IsType()) continue;
    control->RemoveForDelete();
    TreeNode::Free(control);
  }
}

void NamedDrawingObject::Clearance() {
  MemFree(pixelCache);
  pixelCache = nullptr;
  FreeText(sourceFolder);
  ReleaseTexture();
  // The bit must not outlast the texture it vouches for.
  state &= ~kDrawStateTextureValid;
  FreeText(group);
  FreeText(link);
  FreeText(target);
  if (PlatformContext* context = g_platformContext) {
    if ((draw_style & kDrawStylePopHint) && context->appModel) context->HideHintInfo(this);
    // The region belongs to this root, so both are reset together.
    if (context->pendingUpdateRoot == this) {
      context->pendingUpdateRoot = nullptr;
      context->pendingUpdateRegion = os::Region();
    }
    // Otherwise a blink timer could still fire for the freed object.
    if (state & kDrawStateBlinking) context->DeleteTimerEvents(this);
    ClearIfSame(context->cursorOwner, this);
    ClearIfSame(context->cursorObject, this);
  }
  if (controlNodes) {
    TreeNode::Free(controlNodes);
    controlNodes = nullptr;
  }
  // Needs the parent links, because GetViewHolder climbs them to find the window.
  if (NamedDrawingObject* window = GetViewHolder()) LeaveWindowRecords(window);
  // Children are freed before their ring is cut: the parent's grid must not
  // keep the object.
  if (NamedDrawingObject* p = DrawableOf(parent); p && p->childGrid) p->childGrid->Forget();
  childGrid.reset();
  // Drag records and the event target also hold bare pointers to the object and must be cleared
  // before the base part goes.
  if (PlatformContext* context = g_platformContext) {
    ClearIfSame(context->dragSource, this);
    ClearIfSame(context->draggedObject, this);
    ForgetInDragRecord(context->drag, this);
    ClearIfSame(context->currentEventTarget, this);
  }
  NamedObject::Clearance();
}

void NamedDrawingObject::LeaveWindowRecords(NamedDrawingObject* window) {
  window->ClearFocusRecord(this);
  if (draw_style & kDrawStyleSenseActive) window->RemoveActiveSensor(this);
}

// Values are saved while the object is still in its tree. SaveRegistryBoundValues covers only what
// lies below its root, so the object's own value is written separately.
void NamedDrawingObject::RemoveForDelete() {
  if (KeepsRegistryValue()) WriteRegistryBoundValue();
  SaveRegistryBoundValues(this);
  ClearDeviceHandle();
  NamedObject::RemoveForDelete();
  ReleaseControlNodeNameIDs(this);
}

// A drawable child is looked up in its own window; any other child falls back to the window of
// this object.
void NamedDrawingObject::ClearChildRecord(NamedObject* child) {
  NamedDrawingObject* window = nullptr;
  if (NamedDrawingObject* drawable = DrawableOf(child))
    window = drawable->GetViewHolder();
  else
    window = GetViewHolder();
  if (window && child) {
    window->ClearFocusRecord(child);
    if (NamedDrawingObject* drawable = DrawableOf(child); drawable && (drawable->draw_style & kDrawStyleSenseActive))
      window->RemoveActiveSensor(drawable);
  }
  // Done even when no window was found.
  if (g_platformContext) ClearIfSame(g_platformContext->currentEventTarget, child);
}

// Returns the address of the field it cleared and clears one field per call: an object that is
// both cursor and sensor takes two calls, matching the two references that BeforeChildClearance
// gives back.
void* NamedDrawingObject::RefObjectDeleted(NamedObject* gone) {
  if (gone && gone == user_cursor) {
    user_cursor = nullptr;
    return &user_cursor;
  }
  if (gone && gone == sensor) {
    sensor = nullptr;
    return &sensor;
  }
  return NamedObject::RefObjectDeleted(gone);
}

// Unlike RefObjectDeleted, one call replaces both fields when both name the old object.
void NamedDrawingObject::RefObjectChanged(NamedObject* old, NamedObject* now) {
  if (user_cursor == old) user_cursor = now;
  if (sensor == old) sensor = now;
  NamedObject::RefObjectChanged(old, now);
}

// ---- Control nodes -----------------------------------------------------------------------

void NamedDrawingObject::AddControlNode(NamedObject* node) { AddControlNodeAfter(node, nullptr); }

// Creates the dictionary on first use. An `after` that is not in this dictionary is ignored and
// the node is added as if none were given.
void NamedDrawingObject::AddControlNodeAfter(NamedObject* node, NamedObject* after) {
  if (!node) return;
  if (!controlNodes) {
    // The dictionary belongs to the object (its names are qualified by the
    // object's) but is none of its children.
    controlNodes = new Dictionary("$CONTROL", this);
    controlNodes->Detach();
  }
  // The node leaves its old parent first, so it is never in two trees.
  if (node->parent) node->Remove();
  if (after && after->parent == controlNodes)
    controlNodes->AppendChildrenAfter(node, after->Next());
  else
    controlNodes->AppendChildren(node);
  node->ReplaceID(controlNodes->id);
  node->flags |= kObjControlNode;
  // A space modifier bends the geometry of the object's children.
  InvalidateAllDrawableGeometry();
}

// With a type but no name there is nothing to look up, so the answer is null.
NamedObject* NamedDrawingObject::GetControlNode(const char* name, ObjType* type) {
  // Without a name: the holder itself, where the object's script members live.
  if (!name) return type ? nullptr : controlNodes;
  return controlNodes ? controlNodes->GetControlNode(name, type) : nullptr;
}

void NamedDrawingObject::DeleteControlNode(const char* name) {
  if (controlNodes) controlNodes->DeleteControlNode(name);
  InvalidateAllDrawableGeometry();
}

// ---- Stacking and device handles --------------------------------------------------------

void NamedDrawingObject::GoBehindTopLevel() {
  // Objects being destroyed, top-level ones and those without a parent keep their place.
  if ((flags & kObjMarkedDestroy) || (draw_style & kDrawStyleTopLevel) || !parent) return;
  auto isTopLevel = [](TreeNode* node) {
    NamedDrawingObject* drawable = DrawableOf(node);
    return drawable && (drawable->draw_style & kDrawStyleTopLevel);
  };
  TreeNode* behind = Prev();
  bool skipped = false;
  // Siblings form a ring, so reaching this object again means every other one is top-level. With
  // A, T1, T2 and then this object, T1 and T2 being top-level, the walk stops at A.
  for (; behind != this && isTopLevel(behind); behind = behind->Prev()) skipped = true;
  // The object moves only if a top-level sibling was passed and an ordinary one found; otherwise
  // its place is already right.
  if (skipped && behind != this) TreeNode::PlaceInFrontOf(behind, 0);
}

// Goes down through the children, but a child that is not a "Drawable" ends its branch.
void NamedDrawingObject::ClearDeviceHandle() {
  ReleaseTexture();
  state &= ~kDrawStateTextureValid;
  for (TreeNode* node : ChildrenOf(this)) {
    NamedDrawingObject* child = DrawableOf(node);
    if (child && child->IsObjectOf("Drawable")) child->ClearDeviceHandle();
  }
}

// ---- Window and geometry -----------------------------------------------------------------

NamedDrawingObject* NamedDrawingObject::GetViewHolder() {
  // Starts with the object itself, so a top-level window is its own holder. A parent that is no
  // drawable ends the climb with null.
  for (NamedDrawingObject* d = this; d; d = DrawableOf(d->parent))
    if (d->ObjTag() & kTagTopLevelWindow) return d;
  return nullptr;
}

// ---- References and registry values ------------------------------------------------------

NamedObject* GetReferredObject(NamedObject* object, unsigned long kind) {
  // Gives the first referrer whose second tag equals `kind` exactly; it is compared as a whole,
  // not as a mask.
  if (!object) return nullptr;
  // Walked by links, so that the list's cursor stays where its user left it.
  List<NamedObject*>::Link* const head = object->referrers.Head();
  if (!head) return nullptr;
  List<NamedObject*>::Link* link = head;
  // The links form a ring and the head carries an item too, so the test comes after the first
  // look; testing first would end at once.
  do {
    if (link->item && link->item->ObjTag2() == kind) return link->item;
    link = link->Next();
  } while (link != head);
  return nullptr;
}

void SaveRegistryBoundValues(NamedObject* root) {
  if (!root) return;
  for (TreeNode* node : ChildrenOf(root)) {
    NamedObject* child = NamedObjectOf(node);
    if (!child) continue;
    // Recurses before the drawable test, so values below a child that is no drawable are saved
    // too.
    SaveRegistryBoundValues(child);
    NamedDrawingObject* drawable = DrawableOf(child);
    if (!drawable || !(drawable->draw_style & kDrawStyleKeepValue)) continue;
    if (!drawable->IsAnonymous()) drawable->WriteRegistryBoundValue();
    // With the bit gone KeepsRegistryValue is false, so the drawable's own teardown does not write
    // the value again.
    drawable->draw_style &= ~kDrawStyleKeepValue;
  }
}

// ---- Name release of removed subtrees ------------------------------------------------------

void ReleaseControlNodeNameIDs(NamedNode* root) {
  if (!root) return;
  // Walks the ordinary children only to find further control nodes; the type test must precede the
  // cast to NamedNode.
  for (TreeNode* child : ChildrenOf(root))
    if (child->StructureType() & kNamedStructure) ReleaseControlNodeNameIDs(static_cast<NamedNode*>(child));
  NamedDrawingObject* drawable = DrawableOf(root);
  if (!drawable || !drawable->controlNodes) return;
  // A control dictionary is detached and so is not among the children walked above. Control nodes
  // nested inside it are released first, then its own names.
  ReleaseControlNodeNameIDs(drawable->controlNodes);
  ReleaseSubtreeNameIDs(drawable->controlNodes);
}
