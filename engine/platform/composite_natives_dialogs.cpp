// The natives of "Composite" that open dialogues over the window: dialogues
// made from a class or loaded from a file, the file browser, message boxes
// and first-time messages; and the recording and playback of user actions.
#include <array>
#include <cctype>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/text_utils.h"
#include "engine/platform/app_dialogue.h"
#include "engine/platform/composite_natives.h"
#include "engine/platform/message_dialogue.h"
#include "engine/platform/platform_context.h"
#include "engine/platform/tool_message_dialogues.h"
#include "engine/platform/user_actions.h"
#include "engine/script/compiler/sy_compiler.h"
#include "engine/script/eval/obj_environment.h"
#include "engine/script/load/script_loader.h"
#include "engine/script/module_registry.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"

namespace composite_natives {

namespace {

DrawingComposite* AsComposite(NamedObject* self) { return dynamic_cast<DrawingComposite*>(self); }

void SetTyped(TaggedValue& result, const char* typeName, unsigned long number) {
  result.Clearance();
  ObjType* type = g_scriptContext ? g_scriptContext->GetObjectClass(typeName) : nullptr;
  result = TaggedValue(type ? type : KernelType(kKernelAny), ZeroValue());
  result.value.u = number;
}

// The dialogue arguments other than its content: title, settings name
// ("memo"), style (absent: modal) and size (absent: the application's
// default window size, which is none).
struct DialogueRequest {
  const char* title;
  const char* memo;
  unsigned long style;
  WH size;
};

DialogueRequest ReadDialogueRequest(NativeArguments* args) {
  DialogueRequest request{TextArg(args, "title"), TextArg(args, "memo"), kDialogStyleModal, WH{0, 0}};
  if (TaggedValue* style = ValueArg(args, "style"); style && style->tag) request.style = style->value.u;
  if (std::optional<double> w = NumberArg(args, "width")) request.size.w = float(*w);
  if (std::optional<double> h = NumberArg(args, "height")) request.size.h = float(*h);
  return request;
}

unsigned short OpenDialogue(DrawingComposite* composite, NamedObject* content, DialogueRequest& request,
                            ObjEnvironment* env) {
  if (!content) return kCloseReason6;
  return VCreateDialog(composite, content, request.title, request.memo, request.style, request.size, env);
}

// The text of a message: the "message" page of the tool information of
// that name when there is one.
std::optional<std::string> ToolMessage(const char* name) {
  PlatformContext* context = g_platformContext;
  return name && context ? context->GetToolMessage(name) : std::nullopt;
}

// Whether `text` begins with the first `count` letters of `prefix`, in
// either case.
bool BeginsWithLetters(std::string_view text, std::string_view prefix, size_t count) {
  if (text.size() < count) return false;
  for (size_t i = 0; i < count; ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  return true;
}

// The browser of OpenBrowser: the file dialogue, or for the categories
// "image" and "object" ("<category>/<sub-kind>") the thumbnail browser of
// object files. The chosen paths; none when nothing was chosen.
StringStream* RunBrowserDialogue(DrawingComposite* composite, NativeArguments* args) {
  const char* caption = TextArg(args, "caption");
  const char* path = TextArg(args, "path");
  const char* filename = TextArg(args, "filename");
  const std::string given = TextArg(args, "category") ? TextArg(args, "category") : "";
  const size_t slash = given.find('/');
  const std::string category = given.substr(0, slash);
  const std::string subKind = slash == std::string::npos ? "" : given.substr(slash + 1);
  unsigned long kind = filename ? kFileDialogueSave : kFileDialogueLoad;
  uint32_t flags = 0;
  if (BeginsWithLetters(subKind, "org", 3)) {
    kind = kFileDialogueFolderOrder;
    flags = 8;
  } else if (BeginsWithLetters(subKind, "folder", 5)) {
    kind = kFileDialoguePickFileOrFolder;
  } else if (BeginsWithLetters(subKind, "dir", 3)) {
    kind = kFileDialoguePickFolder;
  }
  if (category.empty())
    return StartRegisteredFileDialogue(caption, path, nullptr, nullptr, filename, nullptr, kind, composite);
  if (BeginsWithLetters(category, "folder", 5))
    return StartRegisteredFileDialogue(caption, path, nullptr, category.c_str(), filename, nullptr,
                                       kFileDialoguePickFolder, composite);
  const bool folderKind = kind == kFileDialoguePickFileOrFolder || kind == kFileDialoguePickFolder;
  const char* objectKind = !filename && BeginsWithLetters(category, "image", 5) && !folderKind ? "image"
                           : !filename && BeginsWithLetters(category, "object", 6)               ? "object"
                                                                                                  : nullptr;
  // The other categories are data kinds: their filters and titles.
  if (!objectKind)
    return StartRegisteredDataFileDialogue(path, category.c_str(), filename, kind, composite, caption);
  return StartRegisteredObjectFileDialogue(caption, path, objectKind, subKind.empty() ? nullptr : subKind.c_str(), 1,
                                           composite, TextArg(args, "setting"), flags, ObjectArg(args, "owner"));
}

// What CreateDialog makes its dialogue from: a class text ("Dialogue
// { ... }", its body the dialogue's specification) as it is, else the name
// of a registered class; none for anything else.
std::optional<std::string> DialogueSpecification(NativeArguments* args) {
  const char* given = TextArg(args, "dialog_type");
  if (given && std::strchr(given, '{')) return std::string(given);
  if (ObjType* type = TypeArg(args, "dialog_type")) return std::string(type->Name());
  return std::nullopt;
}

}  // namespace

unsigned long CreateDialog(NamedObject* self, NativeArguments* args, TaggedValue& result, ObjEnvironment* env) {
  DrawingComposite* composite = AsComposite(self);
  const std::optional<std::string> specification = DialogueSpecification(args);
  unsigned short reason = kCloseReason6;
  if (composite && specification && g_scriptContext) {
    DialogueRequest request = ReadDialogueRequest(args);
    g_scriptContext->PushScripts();
    NamedObject* content = nullptr;
    {
      SYCompiler compiler;
      content = compiler.CreateObjectFromDynamicSpec(specification->c_str(), composite, nullptr,
                                                     kLoadReport | kLoadInitialize,
                                                     ObjectArg(args, "%static_scope%"),
                                                     ObjectArg(args, "%static_owner%"), env);
    }
    reason = OpenDialogue(composite, content, request, env);
    g_scriptContext->PopScripts();
  }
  SetTyped(result, "CloseReason", reason);
  return 0;
}

unsigned long LoadDialog(NamedObject* self, NativeArguments* args, TaggedValue& result, ObjEnvironment* env) {
  enum Parameter : size_t { kPath, kTitle, kMemo, kStyle, kWidth, kHeight };
  DrawingComposite* composite = AsComposite(self);
  const char* path = TextArg(args, kPath);
  unsigned short reason = kCloseReason6;
  if (composite && path && g_scriptContext) {
    DialogueRequest request = ReadDialogueRequest(args);
    g_scriptContext->PushScripts();
    // A relative path is found beside the calling script.
    const char* folder = env ? env->sourceFolder : nullptr;
    NamedObject* content = composite->LoadContent(path, nullptr, nullptr, folder, nullptr);
    reason = OpenDialogue(composite, content, request, env);
    g_scriptContext->PopScripts();
  }
  SetTyped(result, "CloseReason", reason);
  return 0;
}

unsigned long OpenBrowser(NamedObject* self, NativeArguments* args, TaggedValue& result, ObjEnvironment*) {
  DrawingComposite* composite = AsComposite(self);
  Value chosen = ZeroValue();
  chosen.p = composite ? RunBrowserDialogue(composite, args) : nullptr;
  result.Clearance();
  result = TaggedValue(KernelType(kKernelStrings), chosen);
  return 0;
}

unsigned long FirstTimeMessage(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  enum Parameter : size_t { kMessage, kCaption };
  DrawingComposite* composite = AsComposite(self);
  const char* message = TextArg(args, kMessage);
  // Shown until the user ticks its box ("0" kept under its name).
  if (composite && message) DisplayFirstTimeMessage(message, message, TextArg(args, kCaption), composite);
  return 0;
}

unsigned long MessageBox(NamedObject* self, NativeArguments* args, TaggedValue& result, ObjEnvironment*) {
  enum Parameter : size_t { kMessage, kCaption, kButtons, kEnteract, kFile, kSupp1, kSupp2, kSupp3, kSupp4 };
  DrawingComposite* composite = AsComposite(self);
  const char* file = TextArg(args, kFile);
  const char* message = TextArg(args, kMessage);
  std::optional<std::string> text = ToolMessage(file);
  if (!text && message) text = message;
  if (!text && file) text = file;
  int answer = -1;
  if (composite && text) {
    // "%s" takes the supplements, and only with the first one given; the
    // text itself is never a format. Supplements are data: their markup
    // characters show as written.
    std::array<std::string, 4> escaped;
    std::array<std::string_view, 4> supplements;
    size_t count = 0;
    for (const char* name : {"supp1", "supp2", "supp3", "supp4"}) {
      const char* supplement = TextArg(args, name);
      if (!supplement) break;
      escaped[count] = EscapeMarkup(supplement);
      supplements[count] = escaped[count];
      ++count;
    }
    const std::string shown = count ? FormMessageText(*text, std::span(supplements.data(), count)) : *text;
    answer = StartMessageDialogue(shown.c_str(), TextArg(args, kCaption), TextArg(args, kButtons), composite,
                                  IntArg(args, kEnteract, 0), kInformingQuestion, MessageText::kMarkup);
  }
  object_natives::SetInt(result, answer);
  return 0;
}

unsigned long StartRecord(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  enum Parameter : size_t { kFile, kRestart };
  if (DrawingComposite* composite = AsComposite(self))
    StartWindowRecording(composite, TextArg(args, kFile), BoolArg(args, kRestart, true));
  return 0;
}

unsigned long StopRecord(NamedObject* self, NativeArguments*, TaggedValue&, ObjEnvironment*) {
  if (DrawingComposite* composite = AsComposite(self)) StopWindowRecording(composite);
  return 0;
}

unsigned long StartPlayRecord(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  enum Parameter : size_t { kFile };
  if (DrawingComposite* composite = AsComposite(self)) StartWindowPlayback(composite, TextArg(args, kFile));
  return 0;
}

unsigned long StopPlayRecord(NamedObject* self, NativeArguments*, TaggedValue&, ObjEnvironment*) {
  if (DrawingComposite* composite = AsComposite(self)) StopWindowPlayback(composite);
  return 0;
}

}  // namespace composite_natives
