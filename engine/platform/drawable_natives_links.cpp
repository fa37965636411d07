// The natives of "Drawable" for cursors, keyboard grab and focus requests,
// replacing an object or a child by a newly compiled one, hyperlinks, forms
// and HTTP requests, the child hit test, frames and the memo pop-up.
#include <cstring>
#include <string>

#include "engine/core/memory.h"
#include "engine/core/paths.h"
#include "engine/platform/drawable_class.h"
#include "engine/platform/drawable_natives.h"
#include "engine/platform/drawing_composite.h"
#include "engine/platform/form_data.h"
#include "engine/platform/named_drawing_object.h"
#include "engine/platform/platform_context.h"
#include "engine/platform/transition_interface.h"
#include "engine/platform/wym_cursor.h"
#include "engine/script/compiler/sy_compiler.h"
#include "engine/script/load/script_loader.h"
#include "engine/script/objects/dictionary.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/value_blocks.h"

TransitionInterface* AsTransition(NamedObject* object) {
  return object && object->ObjTag2() == kKindTransition ? dynamic_cast<TransitionInterface*>(object) : nullptr;
}

namespace drawable_natives {

namespace {

// Cursor file names that scripts give are plain names of at most this many
// bytes.
constexpr size_t kMaxScriptFileName = 255;

NamedDrawingObject* AsDrawable(NamedObject* self) { return dynamic_cast<NamedDrawingObject*>(self); }

// The object's own cursor: the old one forgets the object, the new one
// remembers it, and it is shown.
void UseCursor(NamedDrawingObject* object, NamedObject* cursor) {
  if (cursor == object->user_cursor) return;
  if (object->user_cursor) object->user_cursor->SubRefObject(object);
  object->user_cursor = cursor;
  if (cursor) cursor->AddRefObject(object);
  if (g_platformContext) g_platformContext->ChangeCursor(object, cursor);
}

bool IsPlainFileName(const char* name) {
  return name && std::strlen(name) <= kMaxScriptFileName && IsSafeComponent(name);
}

// Compiles an object of the type under `parent`, named `name`, with the
// running scripts set aside; the new object is dynamic and loaded content,
// starts hidden when it comes with a transition, runs its start-up scripts
// and is announced to `parent`. `transition` receives its "NewTransition".
NamedObject* CompileReplacement(NamedObject* parent, ObjType* type, const char* name, NativeArguments* args,
                                ObjEnvironment* env, TransitionInterface*& transition) {
  transition = nullptr;
  g_scriptContext->PushScripts();
  NamedObject* made = nullptr;
  {
    SYCompiler compiler;
    made =
        compiler.CreateObjectFromDynamicSpec(type->Name(), parent, name, kLoadReport | kLoadInitialize,
                                             ObjectArg(args, "%static_scope%"), ObjectArg(args, "%static_owner%"), env);
  }
  if (made) {
    transition = AsTransition(NamedObjectOf(made->MyChild("NewTransition")));
    made->SetDynamic();
    made->flags |= kObjContent;
    if (transition)
      if (NamedDrawingObject* drawable = AsDrawable(made)) drawable->Hide(false);
    g_scriptContext->DoScript(env);
    parent->WhenChildAdded(made, true);
  }
  g_scriptContext->PopScripts();
  return made;
}

void RedrawIf(NamedObject* object, bool update) {
  if (NamedDrawingObject* drawable = AsDrawable(object); drawable && update) drawable->UpdateSelf(false);
}

float GeoScalarArg(NativeArguments* args, size_t position) {
  const TaggedValue* value = ValueArg(args, position);
  return value && value->tag ? value->value.f : 0.0f;
}

const char* MethodText(NativeArguments* args) { return IntArg(args, "method", kHttpGet) == kHttpPost ? "POST" : "GET"; }

// Sends the request: with wait, here and now, answering the response;
// else on a worker thread for the object, answering nothing now. A request
// to a host the application may not reach fails as an unanswered one.
void SendRequest(NamedDrawingObject* object, HttpRequest request, bool wait, TaggedValue& result) {
  request.refused = !g_platformContext || !g_platformContext->ScriptMaySend(request.url);
  std::string answer;
  if (wait && !request.refused)
    answer = SendHttpRequest(request);
  else if (!wait && g_platformContext)
    g_platformContext->StartHttpCommand(object, request);
  SetText(result, answer.empty() ? nullptr : answer.c_str(), kKernelString);
}

}  // namespace

// ---- Cursors ----------------------------------------------------------------------------------

unsigned long ChangeCursor(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  enum Parameter : size_t { kName };
  NamedDrawingObject* object = AsDrawable(self);
  const char* name = TextArg(args, kName);
  NamedObject* cursor = object && name && g_platformContext ? g_platformContext->GetCursor(name) : nullptr;
  if (cursor) UseCursor(object, cursor);
  return 0;
}

unsigned long ChangeToCursor(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  enum Parameter : size_t { kCursor };
  NamedDrawingObject* object = AsDrawable(self);
  NamedObject* cursor = ObjectArg(args, kCursor);
  if (object && cursor) UseCursor(object, cursor);
  return 0;
}

unsigned long ChangeCursorRes(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  enum Parameter : size_t { kResource };
  NamedDrawingObject* object = AsDrawable(self);
  const char* resource = TextArg(args, kResource);
  if (!object || !g_platformContext || !IsPlainFileName(resource)) return 0;
  const std::string path = g_platformContext->SearchFile(resource, object, "cursor");
  Dictionary* cursors = g_platformContext->CursorDictionary();
  if (path.empty() || !cursors) return 0;
  NamedObject* cursor = cursors->Lookup(path.c_str());
  if (!cursor) {
    // A cursor file is loaded once; later calls find it by its path.
    auto* loaded = new CursorRes(path.c_str(), cursors);
    loaded->resource = NewString(path.c_str());
    loaded->Initialize();
    if (!loaded->Handle()) {
      loaded->Remove();
      TreeNode::Free(loaded);
      return 0;
    }
    cursor = loaded;
  }
  UseCursor(object, cursor);
  return 0;
}

unsigned long ShowCursor(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  enum Parameter : size_t { kCursor };
  NamedDrawingObject* object = AsDrawable(self);
  const char* name = TextArg(args, kCursor);
  if (!object || !g_platformContext) return 0;
  if (!name)
    g_platformContext->ShowWaitingCursor(false, nullptr);
  else if (std::strcmp(name, "Wait") == 0)
    g_platformContext->ShowWaitingCursor(true, object);
  else
    g_platformContext->ChangeCursor(object, g_platformContext->GetCursor(name));
  return 0;
}

unsigned long ChangeCursorObject(NamedObject* self, NativeArguments* args, TaggedValue& result, ObjEnvironment* env) {
  enum Parameter : size_t { kObjType, kXHot, kYHot };
  NamedDrawingObject* object = AsDrawable(self);
  ObjType* type = TypeArg(args, kObjType);
  SetEmpty(result, "Object");
  if (!object || !type || !g_scriptContext) return 0;
  auto* cursor = new CursorObject(nullptr, object);
  NamedObject* made = nullptr;
  {
    SYCompiler compiler;
    made =
        compiler.CreateObjectFromDynamicSpec(type->Name(), cursor, nullptr, kLoadReport | kLoadInitialize,
                                             ObjectArg(args, "%static_scope%"), ObjectArg(args, "%static_owner%"), env);
  }
  NamedDrawingObject* drawn = AsDrawable(made);
  if (!drawn) {
    cursor->Remove();
    TreeNode::Free(cursor);
    return 0;
  }
  drawn->SetDynamic();
  cursor->xHot = GeoScalarArg(args, kXHot);
  cursor->yHot = GeoScalarArg(args, kYHot);
  cursor->SetObject(drawn);
  cursor->Initialize();
  UseCursor(object, cursor);
  SetObject(result, drawn);
  return 0;
}

// ---- Keyboard grab and focus ----------------------------------------------------------------

unsigned long GrabKeyboard(NamedObject* self, NativeArguments*, TaggedValue&, ObjEnvironment*) {
  NamedDrawingObject* object = AsDrawable(self);
  if (NamedDrawingObject* holder = object ? object->GetViewHolder() : nullptr) holder->ChildRequestGrab(object, false);
  return 0;
}

unsigned long ReleaseKeyboard(NamedObject* self, NativeArguments*, TaggedValue& result, ObjEnvironment*) {
  NamedDrawingObject* object = AsDrawable(self);
  auto* holder = object ? dynamic_cast<DrawingComposite*>(object->GetViewHolder()) : nullptr;
  SetBool(result, holder && holder->GrabChild() == object);
  if (holder) holder->ChildReleaseGrab();
  return 0;
}

unsigned long GrabMouse(NamedObject* self, NativeArguments*, TaggedValue&, ObjEnvironment*) {
  NamedDrawingObject* object = AsDrawable(self);
  if (NamedDrawingObject* holder = object ? object->GetViewHolder() : nullptr)
    holder->ChildRequestFocus(object, 0, true);
  return 0;
}

unsigned long ReleaseMouse(NamedObject* self, NativeArguments*, TaggedValue&, ObjEnvironment*) {
  NamedDrawingObject* object = AsDrawable(self);
  if (NamedDrawingObject* holder = object ? object->GetViewHolder() : nullptr) holder->ChildReleaseFocus();
  return 0;
}

// ---- Replacing objects ----------------------------------------------------------------------

unsigned long Replace(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment* env) {
  enum Parameter : size_t { kName, kObjType, kUpdate };
  NamedObject* parent = self->ParentObject();
  ObjType* type = TypeArg(args, kObjType);
  if (!parent || !type || !g_scriptContext) return 0;
  TransitionInterface* transition = nullptr;
  NamedObject* made = CompileReplacement(parent, type, TextArg(args, kName), args, env, transition);
  if (!made) return 0;
  NamedDrawingObject* in = AsDrawable(made);
  NamedDrawingObject* out = AsDrawable(self);
  if (transition && in && out) {
    // The transition takes this object out when it is done.
    transition->SetObjectInTransition(in, out, AsDrawable(parent));
    transition->StartTransition(true);
    return 0;
  }
  parent->DeleteChild(self, false, false);
  RedrawIf(made, UpdateArg(args, kUpdate));
  return 0;
}

unsigned long ReplaceChild(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment* env) {
  enum Parameter : size_t { kChild, kName, kObjType, kUpdate };
  ObjType* type = TypeArg(args, kObjType);
  if (!type || !g_scriptContext) return 0;
  const char* childName = TextArg(args, kChild);
  NamedObject* old = childName ? NamedObjectOf(self->MyChild(childName)) : nullptr;
  TransitionInterface* transition = nullptr;
  NamedObject* made = CompileReplacement(self, type, TextArg(args, kName), args, env, transition);
  if (!made) return 0;
  const bool update = UpdateArg(args, kUpdate);
  NamedDrawingObject* in = AsDrawable(made);
  if (old) {
    NamedDrawingObject* out = AsDrawable(old);
    if (transition && in && out) {
      transition->SetObjectInTransition(in, out, AsDrawable(self));
      transition->StartTransition(true);
    } else {
      self->DeleteChild(old, true, true);
      RedrawIf(made, update);
    }
  } else if (transition) {
    if (in) {
      transition->SetObjectInTransition(in, nullptr, AsDrawable(self));
      transition->StartTransition(true);
    }
  } else {
    RedrawIf(made, update);
  }
  return 0;
}

// ---- Links, forms and requests --------------------------------------------------------------

unsigned long LoadHyperLink(NamedObject* self, NativeArguments* args, TaggedValue& result, ObjEnvironment*) {
  enum Parameter : size_t { kLink, kTarget };
  NamedDrawingObject* object = AsDrawable(self);
  const char* link = TextArg(args, kLink);
  NamedDrawingObject* shown = object && link && g_platformContext
                                  ? g_platformContext->LoadHyperTarget(link, TextArg(args, kTarget), object)
                                  : nullptr;
  SetTypedObject(result, shown, "Drawable");
  return 0;
}

unsigned long Submit(NamedObject* self, NativeArguments* args, TaggedValue& result, ObjEnvironment*) {
  enum Parameter : size_t { kAction, kMethod, kWait };
  NamedDrawingObject* object = AsDrawable(self);
  const char* action = TextArg(args, kAction);
  if (!object || !action) {
    SetText(result, nullptr, kKernelString);
    return 0;
  }
  std::string form;
  CollectFormData(object, form);
  SendRequest(object, MakeHttpRequest(MethodText(args), action, std::move(form), true), BoolArg(args, kWait, false),
              result);
  return 0;
}

unsigned long HTTPCommand(NamedObject* self, NativeArguments* args, TaggedValue& result, ObjEnvironment*) {
  enum Parameter : size_t { kPath, kMethod, kData, kWait };
  NamedDrawingObject* object = AsDrawable(self);
  const char* path = TextArg(args, kPath);
  if (!object || !path) {
    SetText(result, nullptr, kKernelString);
    return 0;
  }
  const char* data = TextArg(args, kData);
  SendRequest(object, MakeHttpRequest(MethodText(args), path, data ? data : "", false), BoolArg(args, kWait, false),
              result);
  return 0;
}

// ---- Child hit test, frames and the memo pop-up ----------------------------------------------

unsigned long HitChild(NamedObject* self, NativeArguments* args, TaggedValue& result, ObjEnvironment*) {
  enum Parameter : size_t { kX, kY };
  SetEmpty(result, "Object");
  NamedDrawingObject* object = AsDrawable(self);
  const std::optional<double> x = NumberArg(args, kX);
  const std::optional<double> y = NumberArg(args, kY);
  // 3D objects pick in their own frame, which comes with the 3D scene.
  if (!object || !x || !y || (object->ObjTag() & kTag3DObject)) return 0;
  NamedDrawingObject* holder = object->GetViewHolder();
  unsigned long code = 0;
  NamedDrawingObject* caught =
      holder ? holder->CatchChild(ScriptLength(float(*x)), ScriptLength(float(*y)), code, 0, nullptr) : nullptr;
  SetTypedObject(result, caught, "Object");
  return 0;
}

unsigned long SetFrameMap(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  enum Parameter : size_t { kMap };
  NamedDrawingObject* object = AsDrawable(self);
  TaggedValue* map = ValueArg(args, kMap);
  if (!object || !map) return 0;
  std::vector<int> frames;
  if (map->tag && map->Kind() == kValueStream && map->value.p) {
    const StreamView view = ViewStream(map->Type(), map->value.p);
    if (view.count > uint32_t(NamedDrawingObject::kMaxFrameMapEntries)) {
      if (g_scriptContext)
        g_scriptContext->LogRefusal("a frame map of " + std::to_string(view.count) + " entries (the most is " +
                                    std::to_string(NamedDrawingObject::kMaxFrameMapEntries) + ")");
      return 0;
    }
    frames.resize(view.count);
    for (uint32_t i = 0; i < view.count; ++i) std::memcpy(&frames[i], view.data + i * sizeof(int32_t), sizeof(int32_t));
  }
  object->SetFrameMap(std::move(frames));
  return 0;
}

unsigned long SetFrame(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  enum Parameter : size_t { kFrame };
  NamedDrawingObject* object = AsDrawable(self);
  const std::optional<double> frame = NumberArg(args, kFrame);
  // "loop" is read when a caller put it in the dictionary.
  if (object && frame) object->SetFrame(int(*frame), BoolArg(args, "loop", false));
  return 0;
}

unsigned long EditMemo(NamedObject* self, NativeArguments* args, TaggedValue& result, ObjEnvironment*) {
  enum Parameter : size_t { kCategory, kMemo, kCurrent, kTitle, kHelp };
  NamedDrawingObject* object = AsDrawable(self);
  std::optional<std::string> chosen;
  if (object && g_platformContext) {
    const char* help = TextArg(args, kHelp);
    chosen = g_platformContext->StartCookieEditDialogue(TextArg(args, kCategory), TextArg(args, kMemo),
                                                        TextArg(args, kCurrent), TextArg(args, kTitle),
                                                        help ? help : "cookieedit", object);
  }
  SetText(result, chosen ? chosen->c_str() : nullptr, kKernelString);
  return 0;
}

}  // namespace drawable_natives
