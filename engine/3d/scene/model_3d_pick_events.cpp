// Pointer events of the world: presses and releases go to the 2D child or
// the 3D node under the pointer, moves track the node under the pointer
// (leave to the old one, then enter to the new one) and set the cursor;
// a picture with links shown on a node's texture takes the pointer over
// its hotspots.
#include <cctype>
#include <cstring>
#include <utility>

#include "engine/3d/scene/model_3d.h"
#include "engine/3d/scene/texture_object.h"
#include "engine/app/app_context.h"
#include "engine/app/app_model.h"
#include "engine/geometry/matrix.h"
#include "engine/platform/cursor_stock.h"
#include "engine/platform/drawable_clip_support.h"
#include "engine/platform/draw/draw_gc.h"
#include "engine/platform/image/objects/animate_image.h"
#include "engine/platform/image/objects/image_object_hotspots.h"
#include "engine/platform/outline.h"
#include "engine/platform/win_constants.h"
#include "engine/platform/win_event_struct.h"
#include "engine/platform/win_object.h"
#include "engine/platform/win_os_object.h"
#include "engine/platform/wym_cursor.h"
#include "engine/script/module_registry.h"
#include "engine/vector/hotspots.h"

namespace {

XY EventPoint(WinEventStruct* event) {
  if (event) return event->Position();
  return g_platformContext ? g_platformContext->lastPointerPosition : XY{0, 0};
}

// Moves the world's registration from the object a field holds to `now`.
void TrackObject(Model3D* world, NamedObject*& field, NamedObject* now) {
  if (field == now) return;
  if (field) field->SubRefObject(world);
  field = now;
  if (now) now->AddRefObject(world);
}

NamedDrawingObject* AsDrawing(NamedObject* object) { return dynamic_cast<NamedDrawingObject*>(object); }

NamedDrawingObject* MemberNamed(NamedObject* holder, const char* name) {
  for (TreeNode* node : ChildrenOf(holder))
    if (NamedObject* member = NamedObjectOf(node); member && !member->IsAnonymous() && member->Name() &&
                                                   std::strcmp(member->Name(), name) == 0)
      return AsDrawing(member);
  return nullptr;
}

// A hot spot given in pixel codes (120000 + n) in logical units; other
// unset values count as 0.
float HotSpotLength(float value) {
  if (value >= 110000 && value <= 200000) return drawable_clip::PixelLength(int(value - 120000));
  return value >= kNoPick ? 0 : value;
}

WYMCursor* ObjectCursor(NamedObject* cursor) {
  auto* shown = dynamic_cast<WYMCursor*>(cursor);
  return shown && shown->kind == kCursorKindObject ? shown : nullptr;
}

// While an object cursor moves its move sound plays (on, not started again
// at every move) and, with AnimateWhenMove, its move animation runs; both
// stop when it rests.
void CursorMoving(CursorObject& cursor, bool moving) {
  if (cursor.moveAnimation && (cursor.cursorStyle & kCursorAnimateWhenMove))
    cursor.moveAnimation->ExecuteAnimation(moving ? kAnimatePlay : kAnimateStop);
  const SoundHooks sounds = RegisteredSoundHooks();
  if (!cursor.moveSound) return;
  if (!moving) {
    if (sounds.stop) sounds.stop(cursor.moveSound);
  } else if (sounds.play && !(sounds.playing && sounds.playing(cursor.moveSound))) {
    sounds.play(cursor.moveSound, nullptr, 0);
  }
}

// Text after a case-insensitive prefix, leading blanks skipped; null when
// the text does not begin with it.
const char* AfterPrefix(const char* text, const char* prefix) {
  const size_t length = std::strlen(prefix);
  for (size_t i = 0; i < length; ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return nullptr;
  const char* rest = text + length;
  while (*rest == ' ' || *rest == '\t') ++rest;
  return rest;
}

// The info text of a hotspot shape decides what entering it does: "voice:"
// plays, "do:" runs the rest; true when a handler took the action.
bool RunInfoAction(NamedDrawingObject* node, const char* info) {
  const char* action = nullptr;
  const char* rest = nullptr;
  if ((rest = AfterPrefix(info, "voice:"))) {
    action = "play";
  } else if ((rest = AfterPrefix(info, "do:"))) {
    action = "do";
  }
  if (!action || !*rest) return false;
  return RaiseOnActionEvent(node, action, rest);
}

// The world's client window hands its input on to the enclosing composite,
// moved into the composite's coordinates.
void ForwardClientWindowEvent(Model3D& world, int code, WinEventStruct* event) {
  NamedDrawingObject* holder = world.GetViewHolder();
  if (!holder) return;
  switch (code) {
    case kEventButtonPress:
    case kEventButtonRelease:
    case kEventDoubleClick:
    case kEventMoving:
    case kEventCursorEnter:
    case kEventCursorLeave:
    case kEventDrag:
    case kEventPointerMove:
    case kEventWheel: {
      // Hosted, a move off the client window's area is the pointer leaving.
      if (code == kEventPointerMove && g_platformContext && g_platformContext->IsHosted() && world.clientWindow) {
        const XY at = event->Position();
        const WH client = world.clientWindow->ClientSize();
        if (at.x < 0 || at.y < 0 || at.x > client.w || at.y > client.h) {
          code = kEventCursorLeave;
          while (ShowCursorCount(true) < 0) continue;
        }
      }
      if (code == kEventCursorEnter && ObjectCursor(world.GetCursor())) HideCursorCompletely();
      event->SetPosition(world.ActualDrawPosition(), true);
      holder->WhenEvent(holder->Window(), code, event);
      return;
    }
    case kEventSizing:
    case kEventCharacter:
    case kEventFunctionKey:
    case kEventKeyDown:
    case kEventKeyUp:
      holder->WhenEvent(holder->Window(), code, event);
      return;
    default:
      return;
  }
}

}  // namespace

float Model3D::CheckHitState(float px, float py, unsigned long& code, NamedDrawingObject*& child, XY* local,
                             unsigned char boxOnly) {
  code = 0;
  child = nullptr;
  if ((flags & kObjMarkedDestroy) || !HitBox(px, py, local, boxOnly)) return kHitMissDistance;
  if (auto* clip = dynamic_cast<Outline*>(viewClip)) {
    const XY at = ActualDrawPosition();
    const std::optional<os::Region> area = clip->GetClipRegion(at.x, at.y, Size());
    const DrawGC& gc = CurrentDrawGC();
    if (!area || !area->Contains(int(gc.PixelX(px)), int(gc.PixelY(py)))) return kHitMissDistance;
  }
  code = kHitCodeBox;
  return 0;
}

NamedDrawingObject* Model3D::GetTextureDrawable(NamedDrawingObject* node) {
  auto* object3D = AsObject3D(node);
  auto* texture = object3D ? dynamic_cast<TextureObject*>(object3D->GetTexture()) : nullptr;
  NamedDrawingObject* shown = texture ? AsDrawing(texture->obj) : nullptr;
  if (!shown || !g_appContext) return nullptr;
  const PickStruct& pick = g_appContext->pickInfo;
  if (pick.u == PickStruct::kNone || pick.v == PickStruct::kNone || !shown->firstChild) return nullptr;
  // Hotspot shapes lie on the picture's unit square, topmost last.
  for (TreeNode* n = shown->LastChild();; n = n->Prev()) {
    if (auto* shape = AsDrawing(NamedObjectOf(n)); shape && HotspotShapeCovers(shape, pick.u, 1 - pick.v))
      return shape;
    if (n == shown->firstChild) break;
  }
  return nullptr;
}

int Model3D::WhenEvent(WinObject* window, int code, WinEventStruct* event) {
  if (clientWindow && window == clientWindow) {
    if (code == kEventDisplay) {
      WH size = Size();
      DrawClientWindowFrame(size);
    } else if (event && code != kEventMoved && code != kEventResized) {
      const WinEventStruct* outer = std::exchange(forwarding_, event);
      ForwardClientWindowEvent(*this, code, event);
      forwarding_ = outer;
    }
    return 0;
  }
  PlatformContext* context = g_platformContext;
  const XY p = EventPoint(event);
  NamedDrawingObject* holder = GetViewHolder();
  auto targetAt = [&]() -> NamedDrawingObject* {
    unsigned long hitCode = 0;
    if (NamedDrawingObject* child = CatchChild(p.x, p.y, hitCode, context ? context->pickFlags : 0, nullptr))
      return child;
    return Pick(p, nullptr, 0);
  };
  switch (code) {
    case kEventButtonPress: {
      if (context) context->HideHintInfo(nullptr);
      NamedDrawingObject* target = targetAt();
      if ((draw_style & kDrawStyleGrabKeyboard) || (target && (target->draw_style & kDrawStyleGrabKeyboard))) {
        TrackObject(this, focusObject, target);
        if (holder) holder->ChildRequestGrab(this, 0);
      }
      if ((draw_style & kDrawStyleGrabMouse) || (target && (target->draw_style & kDrawStyleGrabMouse))) {
        TrackObject(this, pressedObject, target);
        if (holder) holder->ChildRequestFocus(this, 0, 1);
      } else if (pressedObject) {
        TrackObject(this, pressedObject, nullptr);
        if (holder) holder->ChildReleaseFocus();
      }
      if (target) {
        NamedDrawingObject* linked = event && event->Button() == 1 ? GetTextureDrawable(target) : nullptr;
        if (linked && linked->link) {
          if (context) context->HideHintInfo(nullptr);
          RunImageLink(linked->link, nullptr, target);
        } else {
          target->WhenEvent(window, code, event);
        }
      } else if (holder && holder->FocusChild()) {
        holder->ChildReleaseFocus();
      }
      return NamedDrawingObject::WhenEvent(window, code, event);
    }
    case kEventButtonRelease:
      if (NamedDrawingObject* pressed = AsDrawing(pressedObject)) {
        TrackObject(this, pressedObject, nullptr);
        pressed->WhenEvent(window, code, event);
      } else if (NamedDrawingObject* target = targetAt()) {
        target->WhenEvent(window, code, event);
      }
      if (!(flags & kObjMarkedDestroy)) NamedDrawingObject::WhenEvent(window, code, event);
      return 0;
    case kEventCursorEnter:
    case kEventCursorLeave:
      // The pointer leaving the world leaves the node under it too: that
      // node would otherwise keep its hover until the pointer came back.
      if (code == kEventCursorLeave) {
        if (NamedDrawingObject* left = AsDrawing(hoverObject)) {
          TrackObject(this, hoverObject, nullptr);
          left->WhenEvent(window, kEventCursorLeave, event);
        }
      }
      if (auto* cursor = dynamic_cast<CursorObject*>(ObjectCursor(GetCursor())); cursor && cursor->object) {
        if (code == kEventCursorEnter) {
          HideCursorCompletely();
          cursor->object->Show(0);
        } else {
          cursor->object->Hide(0);
          while (ShowCursorCount(true) < 0) continue;
        }
        UpdateSelf(false);
      }
      return NamedDrawingObject::WhenEvent(window, code, event);
    case kEventDrag:
      if (!(draw_style & kDrawStyleGrabMouse) && pressedObject) {
        if (NamedDrawingObject* pressed = AsDrawing(pressedObject)) pressed->WhenEvent(window, code, event);
        return NamedDrawingObject::WhenEvent(window, code, event);
      }
      if (draw_style & kDrawStyleGrabMouse) {
        NamedDrawingObject::WhenEvent(window, code, event);
      } else if (NamedDrawingObject* target = targetAt()) {
        target->WhenEvent(window, code, event);
      } else {
        NamedDrawingObject::WhenEvent(window, code, event);
      }
      UpdateCursor(event);
      return 0;
    case kEventPointerMove:
      WhenPointerMove(window, event);
      return 0;
    default:
      return NamedDrawingObject::WhenEvent(window, code, event);
  }
}

void Model3D::WhenPointerMove(WinObject* window, WinEventStruct* event) {
  PlatformContext* context = g_platformContext;
  const XY p = EventPoint(event);
  bool cursorSet = false;
  unsigned long hitCode = 0;
  NamedDrawingObject* linked = nullptr;
  NamedDrawingObject* node = nullptr;
  NamedDrawingObject* over = CatchChild(p.x, p.y, hitCode, context ? context->pickFlags : 0, nullptr);
  if (!over) {
    node = Pick(p, nullptr, 1);
    over = node;
    linked = node ? GetTextureDrawable(node) : nullptr;
    if (linked && linked->link && context) {
      context->ChangeCursor(this, context->StockCursor(kStockHandPoint));
      cursorSet = true;
      over = linked;
    }
  }
  if (over != hoverObject) {
    if (!linked && context) context->HideHintInfo(AsDrawing(hoverObject));
    if (over == linked && linked) {
      const char* info = linked->GetInfoText();
      if (info && !RunInfoAction(node, info) && context) context->HintInfoPending(linked);
    }
    NamedDrawingObject* left = AsDrawing(hoverObject);
    TrackObject(this, hoverObject, over);
    if (left) left->WhenEvent(window, kEventCursorLeave, event);
    if (over) over->WhenEvent(window, kEventCursorEnter, event);
  } else if (over && (over->draw_style & kDrawStyleCursorSensitive)) {
    if (over->WhenEvent(window, kEventPointerMove, event)) return;
  }
  if (!cursorSet) UpdateCursor(event);
}

void Model3D::UpdateCursor(WinEventStruct* event) {
  PlatformContext* context = g_platformContext;
  const XY p = EventPoint(event);
  NamedObject* cursor = GetCursor();
  if (NamedDrawingObject* over = AsDrawing(hoverObject)) {
    if (over->flags & kObjStatementRun) over->CallCursorHandler("OnCursorMove", event);
    over->TellSensor(nullptr, kEventPointerMove, event);
    if (over->user_cursor) cursor = over->user_cursor;
  } else if (draw_style & kDrawStyleCursorSensitive) {
    NamedDrawingObject* mainGroup = MemberNamed(this, "maingroup");
    if (!(mainGroup && mainGroup->CallCursorHandler("OnCursorMove", event))) CallCursorHandler("OnCursorMove", event);
    TellSensor(nullptr, kEventPointerMove, event);
  }
  if (!context) return;
  auto* objectCursor = dynamic_cast<CursorObject*>(ObjectCursor(cursor));
  if (!objectCursor) {
    context->ChangeCursor(this, cursor);
    return;
  }
  objectCursor->host = this;
  context->ChangeCursor(this, cursor);
  const XY at = DrawPosition();
  const XY q{p.x - at.x, p.y - at.y};
  if (q.x == objectCursor->lastPosition.x && q.y == objectCursor->lastPosition.y) {
    CursorMoving(*objectCursor, false);
    return;
  }
  objectCursor->lastPosition = q;
  NamedDrawingObject* shown = objectCursor->object;
  if (!shown) return;
  if (Object3D* node = AsObject3D(shown)) {
    XYZ target{q.x, Size().h - q.y, 0};
    Matrix4 m;
    GetModel3DMatrix(m);
    if (GetInverseMatrix(m)) Transform(m, target);
    node->SetCenter(target);
    node->PlacementChanged();
  } else {
    const XY hot{HotSpotLength(objectCursor->xHot), HotSpotLength(objectCursor->yHot)};
    shown->PositionConfigure(q.x - hot.x, q.y - hot.y, 1);
  }
  CursorMoving(*objectCursor, true);
  if (!(objectCursor->cursorStyle & kCursorNoUpdate)) UpdateSelf(false);
}
