// The chart's items: navigation, the current item and its showing effects,
// the pointer focus, item colours and the script events.
#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/3d/objects/charts/graph_3d.h"
#include "engine/3d/scene/material.h"
#include "engine/platform/drawable_child_search.h"
#include "engine/platform/key_point_animation.h"
#include "engine/platform/platform_context.h"
#include "engine/platform/win_constants.h"
#include "engine/script/eval/eval_nodes.h"
#include "engine/script/objects/dictionary.h"
#include "engine/script/types/key_code.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/object_value.h"
#include "engine/script/types/value.h"

namespace {

// Runs the chart's items once they are built. Items are marked children in a closed sibling ring,
// and a top item such as a cluster can hold sub-items; the navigation methods walk the ring and
// pass over unmarked children. Keys, the advance action and the end of a hide animation move
// currentItem_, while ApplyLevelToItem turns show_level into scale, transparency, offset or sweep.
// Separately, WhenEvent tracks pointerItem_ and has SetPointerFocus apply and undo the focus
// effects. Both paths report to scripts through FireItemEvent.
TreeNode* RingNext(TreeNode* node) { return static_cast<TreeNode*>(node->next); }
TreeNode* RingPrevious(TreeNode* node) { return static_cast<TreeNode*>(node->prev); }

// The first item from `start` on, up to the end of the ring that begins at
// `first`.
Object3D* ItemAfter(TreeNode* start, TreeNode* first) {
  for (TreeNode* node = start; node; node = RingNext(node)) {
    if (IsGraphItem(node)) return AsObject3D(node);
    // The ring has no null end, so coming round to `first` is what stops a search that finds
    // nothing.
    if (RingNext(node) == first) break;
  }
  return nullptr;
}

// Looks one level down and keeps the ring's order, so a position in the result can serve as the
// slice number for SliceAngles and SweepSlice.
std::vector<Object3D*> SubItems(Object3D* item) {
  std::vector<Object3D*> found;
  for (TreeNode* node : ChildrenOf(item))
    if (IsGraphItem(node)) found.push_back(AsObject3D(node));
  return found;
}

Material* OwnMaterial(Object3D* object) {
  auto* geometry = dynamic_cast<Geometry3D*>(object);
  return geometry ? AsMaterial(geometry->material) : nullptr;
}

// The offset is replaced, not added to, so repeated calls don't pile up and a zero offset undoes
// an earlier move.
void MoveTo(Object3D* object, XYZ offset) {
  object->offset = offset;
  object->PlacementChanged();
}

void ScaleTo(Object3D* object, XYZ scale) {
  object->scale = scale;
  object->PlacementChanged();
}

}  // namespace

// ---- Navigation

Object3D* Graph3D::FirstItem() { return firstChild ? ItemAfter(firstChild, firstChild) : nullptr; }

// The first child's prev is the ring's last node, so the walk starts there and goes backwards
// until it returns to that node.
Object3D* Graph3D::LastItem() {
  if (!firstChild) return nullptr;
  TreeNode* last = RingPrevious(firstChild);
  TreeNode* node = last;
  do {
    if (IsGraphItem(node)) return AsObject3D(node);
    node = RingPrevious(node);
  } while (node != last);
  return nullptr;
}

// Counts from 1, unlike ItemIndex, which counts from 0. Because of the short circuit n drops only
// at items, so titles and other children aren't counted.
Object3D* Graph3D::NthItem(int n) {
  if (n < 1) return nullptr;
  for (TreeNode* node : ChildrenOf(this))
    if (IsGraphItem(node) && --n == 0) return AsObject3D(node);
  return nullptr;
}

// Gives null after the last item instead of wrapping round; StepWithKey adds the wrap for the
// arrow keys and space.
Object3D* Graph3D::NextItem(Object3D* item) {
  if (!item || !item->parent) return nullptr;
  TreeNode* first = item->parent->firstChild;
  return RingNext(item) == first ? nullptr : ItemAfter(RingNext(item), first);
}

Object3D* Graph3D::PreviousItem(Object3D* item) {
  if (!item || !item->parent) return nullptr;
  TreeNode* first = item->parent->firstChild;
  for (TreeNode* node = item; node != first;) {
    node = RingPrevious(node);
    if (IsGraphItem(node)) return AsObject3D(node);
  }
  return nullptr;
}

// Only items are counted, so titles between them don't shift the index. The result is -1 for null,
// for an object without a parent and for a child that isn't an item.
int Graph3D::ItemIndex(Object3D* item) {
  if (!item || !item->parent) return -1;
  int index = 0;
  for (TreeNode* node : ChildrenOf(item->parent)) {
    if (node == item) return IsGraphItem(node) ? index : -1;
    if (IsGraphItem(node)) ++index;
  }
  return -1;
}

// ---- Marking, showing, colours

void Graph3D::MarkItem(Object3D* object) {
  object->state |= kDrawStateChartItem;
  object->flags |= kObjInternal;
  // Only top items wait to be shown one by one: the bars and slices inside them
  // show with their item.
  ShowObject(object, !((graph_style & kGraphShowOneByOne) && object->parent == this));
}

void Graph3D::ShowObject(Object3D* object, bool show) {
  if (!object) return;
  // Both bits change together, so a hidden item can't be picked by the pointer either.
  if (show)
    object->draw_style &= ~(kDrawStyleHidden | kDrawStylePickDisable);
  else
    object->draw_style |= kDrawStyleHidden | kDrawStylePickDisable;
}

void Graph3D::RequestRedraw() {
  if (g_platformContext) g_platformContext->RequestUpdate(this, std::nullopt);
}

// False means there is no key-point animation of that name below the chart; the callers then
// finish the change themselves and ask for a redraw.
bool Graph3D::StartAnimation(const char* name) {
  NamedObject* animation = FindChildDeep(this, name);
  if (!animation || animation->ObjTag2() != kKindKPAnimation) return false;
  animation->ExecuteAnimation(2);
  return true;
}

void Graph3D::SetItemColor(Object3D* object, RGBA colour) {
  auto* geometry = dynamic_cast<Geometry3D*>(object);
  if (!geometry) return;
  Material* paint = AsMaterial(geometry->material);
  if (!paint) {
    Material* own = AsMaterial(material);
    // The new material is made with the geometry as its parent, from a copy of the chart's
    // material if it has one, so the colour set below doesn't spread to the chart's own material.
    paint = own ? dynamic_cast<Material*>(own->Copy(geometry, nullptr, 0, 1)) : new Material(nullptr, geometry);
    if (!paint) return;
    paint->flags |= kObjSharedReference;
    if (!(paint->flags & kObjInitialized)) paint->Initialize();
    geometry->material = paint;
    paint->AddRefObject(geometry);
  }
  paint->diffuse = colour;
  paint->WhenAttributeChanged(&paint->diffuse);
}

// ---- Events

void Graph3D::FireItemEvent(Object3D* object, int kind) {
  // The position is the `kind` argument: 0 for focus, 1 for lost focus, 2 for show.
  static const char* const kHandlers[] = {"OnItemFocus", "OnItemLoseFocus", "OnItemShow"};
  if (!object || kind < 0 || kind > 2) return;
  Dictionary* args = NewInputDictionary();
  if (args) {
    const bool topItem = object->parent == this;
    auto* parentItem = topItem ? nullptr : AsObject3D(object->parent);
    TaggedValue item;
    SetObjectValue(item, object);
    new ObjectValue("item", args, item);
    if (ObjType* integer = KernelType(kKernelInt)) {
      Value line = ZeroValue();
      // `line` is the top item's index and `col` the index inside it: the third bar of the second
      // cluster gives 1 and 2. This holds whether clusters stand for lines or columns.
      line.i = ItemIndex(topItem ? object : parentItem);
      TaggedValue lineValue(integer, line);
      new ObjectValue("line", args, lineValue);
      Value col = ZeroValue();
      col.i = topItem ? -1 : ItemIndex(object);
      TaggedValue colValue(integer, col);
      new ObjectValue("col", args, colValue);
    }
  }
  TaggedValue result;
  CallScript(kHandlers[kind], args, result);
  result.Clearance();
}

// ---- The current item

void Graph3D::SetCurrentItem(Object3D* item) {
  bool redraw = false;
  const bool pie = graph_type == kGraphPie;
  if (currentItem_) {
    ShowPieTexts(currentItem_, true, true);
    // currentItem_ has to stay on the old item while it is being hidden, because KPAnimationStop
    // hides that item at the end and looks for its successor from there.
    if (StartAnimation("hide_animation")) return;  // the stop advances
    // A pie chart shows one top item at a time whatever the style says.
    if (pie || (graph_style & kGraphShowCurrentOnly)) {
      ShowObject(currentItem_, false);
      redraw = true;
    }
  }
  currentItem_ = item;
  // Null is allowed: the old item is put away and the chart is left without a current one.
  if (item) {
    ShowObject(item, true);
    if (!StartAnimation("show_animation")) {
      ShowPieTexts(item, false, false);
      redraw = true;
    }
    FireItemEvent(item, 2);
  }
  if (redraw) RequestRedraw();
}

// Sorts the stops by looking the two named animations up again. The end of the hide animation
// swaps items and returns at once; the end of the show animation settles the pie texts and, like
// an unrelated stop, goes on to Group3D.
void Graph3D::KPAnimationStop(KPAnimationInterface* animation) {
  NamedObject* stopped = animation ? animation->AnimationObject() : nullptr;
  if (stopped && currentItem_ && stopped == FindChildDeep(this, "hide_animation")) {
    bool redraw = false;
    if (graph_type == kGraphPie || (graph_style & kGraphShowCurrentOnly)) {
      ShowObject(currentItem_, false);
      redraw = true;
    }
    // Null after the last item, so an animated run ends there with nothing current.
    currentItem_ = NextItem(currentItem_);
    if (currentItem_) {
      ShowObject(currentItem_, true);
      if (!StartAnimation("show_animation")) redraw = true;
      FireItemEvent(currentItem_, 2);
    }
    if (redraw) RequestRedraw();
    return;
  }
  if (stopped && currentItem_ && stopped == FindChildDeep(this, "show_animation"))
    ShowPieTexts(currentItem_, false, false);
  Group3D::KPAnimationStop(animation);
}

// Returns 1 when the chart moved on and 0 when it is not in one-by-one mode or has no further
// item, which tells the sender that the chart is through.
int Graph3D::ActionNotify(NamedObject* sender, unsigned short code, void* data) {
  if (code != kActionAdvanceItem) return Group3D::ActionNotify(sender, code, data);
  if (!(graph_style & kGraphShowOneByOne)) return 0;
  Object3D* next = currentItem_ ? NextItem(currentItem_) : FirstItem();
  if (!next) return 0;
  SetCurrentItem(next);
  return 1;
}

bool Graph3D::StepWithKey(unsigned key) {
  switch (key) {
    case kKeyEnter: {
      // Typing 1, 2 and Enter jumps to the twelfth item. A number beyond the last item finds
      // nothing and leaves the current one in place.
      if (typedNumber_ >= 1) {
        Object3D* typed = NthItem(typedNumber_);
        typedNumber_ = -1;
        if (typed && typed != currentItem_) SetCurrentItem(typed);
      } else {
        // Unlike the arrow keys, Enter doesn't wrap: after the last item it passes null.
        SetCurrentItem(currentItem_ ? NextItem(currentItem_) : FirstItem());
      }
      return true;
    }
    case kKeyLeft:
    case kKeyUp: {
      // Stepping back from the first item, or with no current item, lands on the last one.
      Object3D* before = currentItem_ ? PreviousItem(currentItem_) : nullptr;
      SetCurrentItem(before ? before : LastItem());
      return true;
    }
    case kKeyRight:
    case kKeyDown:
    case kKeySpace: {
      Object3D* after = currentItem_ ? NextItem(currentItem_) : nullptr;
      SetCurrentItem(after ? after : FirstItem());
      return true;
    }
    default:
      break;
  }
  if (key >= '0' && key <= '9') {
    // The cap also keeps the sum within int: the largest next step is 100000000 * 10 + 9, just
    // over a thousand million.
    const int digit = int(key - '0');
    // A typed number beyond any item count stops growing.
    typedNumber_ = typedNumber_ < 0 ? digit : std::min(typedNumber_ * 10 + digit, 100000000);
    return true;
  }
  typedNumber_ = -1;
  return false;
}

bool Graph3D::WhenKey(unsigned key, const char* text) {
  if (!(graph_style & kGraphShowOneByOne) && graph_type != kGraphPie) return Group3D::WhenKey(key, text);
  StepWithKey(key);
  return false;
}

// ---- Showing level

void Graph3D::ApplyShowLevel() {
  const float level = std::clamp(show_level, 0.0f, 1.0f);
  // Set directly and not through SetCurrentItem, so no animation starts and OnItemShow doesn't
  // fire for this first item.
  if ((graph_style & kGraphShowOneByOne) && !currentItem_) currentItem_ = FirstItem();
  // With a current item the level applies to it alone; otherwise each top item gets it.
  if (currentItem_) {
    ApplyLevelToItem(currentItem_, level, ItemIndex(currentItem_));
    return;
  }
  int row = 0;
  for (TreeNode* node : ChildrenOf(this))
    if (IsGraphItem(node)) ApplyLevelToItem(AsObject3D(node), level, row++);
}

void Graph3D::ApplyLevelToItem(Object3D* item, float level, int row) {
  if (!item) return;
  // What is still missing from the full display: at level 0.75 it is 0.25, so the transparency is
  // 0.25 and a quarter of show_offset remains.
  const float c = 1 - level;
  const std::vector<Object3D*> subItems = SubItems(item);
  // The level replaces the item's y scale. Bars keep their proportions because their own scales
  // sit one level down, inside the cluster.
  if (graph_style & kGraphShowByHeight) ScaleTo(item, XYZ{item->scale.x, level, item->scale.z});
  if (graph_style & kGraphShowByOpacity) {
    auto fade = [c](Object3D* object) {
      if (Material* paint = OwnMaterial(object)) {
        paint->transparency = c;
        paint->WhenAttributeChanged(&paint->transparency);
      }
    };
    fade(item);
    for (Object3D* sub : subItems) fade(sub);
  }
  if (graph_style & kGraphShowByOffset) {
    if (subItems.empty()) MoveTo(item, XYZ{c * show_offset.x, c * show_offset.y, c * show_offset.z});
    for (size_t k = 0; k < subItems.size(); ++k) {
      double start = 0, sweep = 0;
      if (graph_type == kGraphPie && SliceAngles(row, int(k), start, sweep)) {
        // A slice comes in along its middle angle. With start 0 and sweep pi / 2, m is pi / 4, so
        // at level 0 a show_offset.x of 10 moves it about 7.07 in x.
        const double m = start + sweep / 2;
        MoveTo(subItems[k], XYZ{float(c * std::cos(m) * show_offset.x), c * show_offset.y,
                                   float(c * std::sin(m) * show_offset.z)});
      } else {
        MoveTo(subItems[k], XYZ{c * show_offset.x, c * show_offset.y, c * show_offset.z});
      }
    }
  }
  if (graph_style & kGraphShowBySweep) {
    if (graph_type == kGraphPie) {
      for (size_t k = 0; k < subItems.size(); ++k) SweepSlice(subItems[k], row, int(k), level * kGraphTurn);
    } else if (graph_type == kGraphLine) {
      if (subItems.empty()) SweepLineItem(item, level);
      for (Object3D* sub : subItems) SweepLineItem(sub, level);
    } else {
      // Charts without a sweep of their own grow in x instead. The y scale is read afresh, so a
      // height set above survives.
      ScaleTo(item, XYZ{level, item->scale.y, item->scale.z});
    }
  }
  ShowObject(item, true);
}

// ---- Pointer focus

void Graph3D::SetPointerFocus(Object3D* item, bool on) {
  if (!item) return;
  Object3D* parentItem = nullptr;
  if (dataBuilt_ && graph_type != kGraphPie && IsGraphItem(item->parent)) parentItem = AsObject3D(item->parent);
  bool applied = false;
  if (graph_style & kGraphFocusByScale) {
    // The focus scale multiplies the item's own (a bar is scaled to its
    // value), which comes back when the focus leaves.
    if (on) {
      // There is one saved scale for the whole chart, so the old item must lose focus before
      // another gains it; WhenEvent keeps to that order.
      focusRestoreScale_ = item->scale;
      ScaleTo(item, XYZ{item->scale.x * focus_scale.x, item->scale.y * focus_scale.y, item->scale.z * focus_scale.z});
    } else {
      ScaleTo(item, focusRestoreScale_);
    }
    applied = true;
  }
  if (graph_style & kGraphFocusByEmission) {
    std::vector<Object3D*> targets{item};
    if ((graph_style & kGraphFocusByGroup) && parentItem) {
      targets = SubItems(parentItem);
      targets.insert(targets.begin(), parentItem);
    }
    for (Object3D* target : targets)
      if (Material* paint = OwnMaterial(target)) {
        // The focused item glows in its own diffuse colour. Losing focus sets the emission to
        // black, not to an earlier value.
        paint->emission = on ? paint->diffuse : RGBA{0, 0, 0, 255};
        paint->WhenAttributeChanged(&paint->emission);
      }
    // From here on the whole group is the target: the offset below moves it and the event names
    // it, while the focus scale above went to the picked item alone.
    if ((graph_style & kGraphFocusByGroup) && parentItem) item = parentItem;
    applied = true;
  }
  if (graph_style & kGraphFocusByOffset) {
    XYZ moved{0, 0, 0};
    if (on) {
      moved = focus_offset;
      double start = 0, sweep = 0;
      if (graph_type == kGraphPie && IsGraphItem(item->parent) &&
          SliceAngles(ItemIndex(AsObject3D(item->parent)), ItemIndex(item), start, sweep)) {
        const double m = start + sweep / 2;
        moved = XYZ{float(std::cos(m) * focus_offset.x), focus_offset.y, float(std::sin(m) * focus_offset.z)};
      }
    }
    // Without focus `moved` is still zero, which puts the item back.
    MoveTo(item, moved);
    applied = true;
  }
  // Scripts hear of a focus change only if at least one of the scale, emission and offset styles
  // is on.
  if (applied) FireItemEvent(item, on ? 0 : 1);
}

int Graph3D::WhenEvent(WinObject* window, int code, WinEventStruct* event) {
  Object3D* picked = AsObject3D(pickedChild);
  const bool itemPicked = picked && IsGraphItem(picked) && graph_type != kGraphSurface && graph_type != kGraphCube;
  if (itemPicked || code == kEventCursorLeave) {
    if (code == kEventCursorLeave) {
      if (pointerItem_) {
        SetPointerFocus(pointerItem_, false);
        RequestRedraw();
        pointerItem_ = nullptr;
      }
    } else if (code == kEventButtonPress || code == kEventButtonRelease || code == kEventDrag ||
               (code == kEventPointerMove && (draw_style & kDrawStyleCursorSensitive))) {
      // Events on the item that already has focus are passed over. Otherwise a focus_scale of 2
      // would double the item again with each one, and the saved scale would be lost.
      if (picked != pointerItem_) {
        if (pointerItem_) SetPointerFocus(pointerItem_, false);
        pointerItem_ = picked;
        SetPointerFocus(picked, true);
        RequestRedraw();
      }
    }
  }
  return Group3D::WhenEvent(window, code, event);
}
