// The script classes of the editor module: the sets "TEOption" and
// "TextEditStyle", the settings "TESetting" and "TECodeSetting", the
// document "MultilineText" and the editors "TextEditFrame" and
// "CodeEditFrame".
#include <initializer_list>
#include <string>

#include "engine/core/memory.h"
#include "engine/script/objects/object_natives.h"
#include "engine/script/script_context.h"
#include "engine/script/types/class_events.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/native_methods.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/type_set.h"
#include "engine/text/editor/code_edit_frame.h"
#include "engine/text/editor/find_dialogue.h"
#include "engine/text/editor/input_history.h"
#include "engine/text/editor/multiline_text.h"
#include "engine/text/editor/te_setting.h"
#include "engine/text/editor/text_edit_frame.h"

namespace {

void AddSetNames(const char* setName, std::initializer_list<const char*> names) {
  auto* set = new TypeSet(setName);
  unsigned short bit = 0;
  for (const char* name : names) set->AddName(name, bit++);
}

void AddSettingFields(ObjClass* cls) {
  SampleFields<TESetting> fields(cls);
  ObjType* colour = KernelType(kKernelColor);
  fields.Add("option", RegisteredTypeOr("TEOption", kKernelInt), &TESetting::option);
  fields.AddAsMade("tabspan", KernelType(kKernelInt), &TESetting::tabspan);
  fields.AddAsMade("font_size", KernelType(kKernelFontSize), &TESetting::font_size);
  fields.AddAsMade("undo_level", KernelType(kKernelInt), &TESetting::undo_level);
  fields.AddAsMade("c_mark", colour, &TESetting::c_mark);
  fields.AddAsMade("c_paper", colour, &TESetting::c_paper);
  fields.Add("c_text", colour, &TESetting::c_text);
  fields.AddAsMade("c_select", colour, &TESetting::c_select);
}

void AddCodeSettingFields(ObjClass* cls) {
  SampleFields<TECodeSetting> fields(cls);
  ObjType* colour = KernelType(kKernelColor);
  fields.AddAsMade("c_keyword", colour, &TECodeSetting::c_keyword);
  fields.AddAsMade("c_comment", colour, &TECodeSetting::c_comment);
  fields.AddAsMade("c_string", colour, &TECodeSetting::c_string);
  fields.AddAsMade("c_number", colour, &TECodeSetting::c_number);
  fields.AddAsMade("c_operator", colour, &TECodeSetting::c_operator);
  fields.AddAsMade("c_char", colour, &TECodeSetting::c_char);
}

void AddDocumentFields(ObjClass* cls) {
  SampleFields<MultilineText> fields(cls);
  ObjType* colour = KernelType(kKernelColor);
  fields.Add("text", KernelType(kKernelString), &MultilineText::text);
  fields.Add("font_name", KernelType(kKernelString), &MultilineText::font_name);
  fields.Add("font_style", RegisteredTypeOr("FontStyle", kKernelAny), &MultilineText::font_style);
  fields.AddAsMade("font_weight", KernelType(kKernelFontWeight), &MultilineText::font_weight);
  fields.AddAsMade("font_size", KernelType(kKernelFontSize), &MultilineText::font_size);
  fields.Add("char_set", RegisteredTypeOr("CharSet", kKernelAny), &MultilineText::char_set);
  fields.Add("language", KernelType(kKernelString), &MultilineText::language);
  fields.Add("spacing", KernelType(kKernelGeoScalar), &MultilineText::spacing);
  fields.Add("color", colour, &MultilineText::color);
  fields.Add("mark_color", colour, &MultilineText::mark_color);
  fields.Add("deco", RegisteredTypeOr("TextDeco", kKernelAny), &MultilineText::deco);
  fields.AddAsMade("deco_color", colour, &MultilineText::deco_color);
  fields.Add("tab_span", KernelType(kKernelInt), &MultilineText::tab_span);
}

unsigned long SetEditTextNative(NamedObject* self, NativeArguments* args, TaggedValue& result, ObjEnvironment* env) {
  enum Parameter : size_t { kText };
  (void)result;
  (void)env;
  if (self) self->SetText(object_natives::TextArg(args, kText), 1);
  return 0;
}

unsigned long GetEditTextNative(NamedObject* self, NativeArguments* args, TaggedValue& result, ObjEnvironment* env) {
  (void)args;
  (void)env;
  auto* document = dynamic_cast<MultilineText*>(self);
  char* joined = document ? document->GetRegiterString() : nullptr;
  object_natives::SetText(result, joined ? joined : "", kKernelString);
  MemFree(joined);
  return 0;
}

// Field flag of an attribute that names a drawable.
constexpr unsigned kDrawableField = 0x400;

void AddFrameFields(ObjClass* cls) {
  SampleFields<TextEditFrame> fields(cls);
  ObjType* colour = KernelType(kKernelColor);
  fields.Add("style", RegisteredTypeOr("TextEditStyle", kKernelInt), &TextEditFrame::style);
  MarkField(fields.Add("caret", KernelType(kKernelDrawable), &TextEditFrame::caret), kDrawableField);
  fields.Add("text", KernelType(kKernelString), &TextEditFrame::text);
  fields.Add("spacing", KernelType(kKernelGeoScalar), &TextEditFrame::spacing);
  fields.Add("text_color", colour, &TextEditFrame::text_color);
  fields.Add("mark_color", colour, &TextEditFrame::mark_color);
  fields.Add("font_name", KernelType(kKernelString), &TextEditFrame::font_name);
  fields.Add("font_style", RegisteredTypeOr("FontStyle", kKernelAny), &TextEditFrame::font_style);
  fields.Add("font_weight", KernelType(kKernelFontWeight), &TextEditFrame::font_weight);
  fields.Add("font_size", KernelType(kKernelFontSize), &TextEditFrame::font_size);
  fields.Add("tab_span", KernelType(kKernelInt), &TextEditFrame::tab_span);
  fields.Add("char_set", RegisteredTypeOr("CharSet", kKernelAny), &TextEditFrame::char_set);
}

unsigned long FrameSetTextNative(NamedObject* self, NativeArguments* args, TaggedValue& result, ObjEnvironment* env) {
  enum Parameter : size_t { kText };
  (void)result;
  (void)env;
  if (TextEditFrame* frame = TextEditFrameOf(self)) frame->SetEditorText(object_natives::TextArg(args, kText), 1);
  return 0;
}

unsigned long OpenTextNative(NamedObject* self, NativeArguments* args, TaggedValue& result, ObjEnvironment* env) {
  enum Parameter : size_t { kFile };
  (void)result;
  (void)env;
  if (TextEditFrame* frame = TextEditFrameOf(self)) frame->OpenText(object_natives::TextArg(args, kFile));
  return 0;
}

unsigned long IsEmptyNative(NamedObject* self, NativeArguments* args, TaggedValue& result, ObjEnvironment* env) {
  (void)args;
  (void)env;
  TextEditFrame* frame = TextEditFrameOf(self);
  object_natives::SetBool(result, !frame || frame->IsEmpty());
  return 0;
}

unsigned long CurrentWordNative(NamedObject* self, NativeArguments* args, TaggedValue& result, ObjEnvironment* env) {
  (void)args;
  (void)env;
  TextEditFrame* frame = TextEditFrameOf(self);
  const std::string word = frame ? frame->WordAt(frame->caretLine, frame->caretColumn, false) : std::string();
  object_natives::SetText(result, word.c_str(), kKernelString);
  return 0;
}

unsigned long MarkedTextNative(NamedObject* self, NativeArguments* args, TaggedValue& result, ObjEnvironment* env) {
  (void)args;
  (void)env;
  TextEditFrame* frame = TextEditFrameOf(self);
  object_natives::SetText(result, frame ? frame->MarkedText().c_str() : "", kKernelString);
  return 0;
}

unsigned long CurrentLineNative(NamedObject* self, NativeArguments* args, TaggedValue& result, ObjEnvironment* env) {
  (void)args;
  (void)env;
  TextEditFrame* frame = TextEditFrameOf(self);
  const char* line = frame && frame->caretLine ? frame->caretLine->Text().c_str() : "";
  object_natives::SetText(result, line, kKernelString);
  return 0;
}

unsigned long GetTextinputNative(NamedObject* self, NativeArguments* args, TaggedValue& result, ObjEnvironment* env) {
  (void)args;
  (void)env;
  TextEditFrame* frame = TextEditFrameOf(self);
  object_natives::SetText(result, frame && !frame->IsEmpty() ? frame->GetText() : "", kKernelString);
  return 0;
}

void RegisterTextEditFrame(ObjType* frame) {
  auto* editor = new MakingClass<TextEditFrame>("TextEditFrame", frame);
  RedeclareAsMade(RegisteredType("TextEditFrame"), {"show_style", "draw_style"});
  DeclareEvents(editor, {
      {"OnLineDClicked", {}},
  });
  AddFrameFields(editor);
  AddNativeMethods(editor,
                   {
                       {"SetText", nullptr, FrameSetTextNative, {{"text", "String"}}},
                       {"OpenText", nullptr, OpenTextNative, {{"file", "FileName"}}},
                       {"IsEmpty", "Bool", IsEmptyNative, {}},
                       {"CurrentWord", "String", CurrentWordNative, {}},
                       {"MarkedText", "String", MarkedTextNative, {}},
                       {"CurrentLine", "String", CurrentLineNative, {}},
                       {"GetTextinput", "String", GetTextinputNative, {}},
                   },
                   1, RegisteredTypeOrObject);
  auto* code = new MakingClass<CodeEditFrame>("CodeEditFrame", editor);
  SampleFields<CodeEditFrame>(code).Add("code_lang", KernelType(kKernelString), &CodeEditFrame::code_lang);
}

}  // namespace

void InitializeTextEditorClasses() {
  ObjType* drawable = KernelType(kKernelDrawable);
  if (!g_scriptContext || RegisteredType("MultilineText") || !drawable) return;
  AddSetNames("TEOption", {"DragDrop", "HideMargin", "SmartIndent"});
  auto* setting = new MakingClass<TESetting>("TESetting", KernelType(kKernelObject));
  AddSettingFields(setting);
  auto* codeSetting = new MakingClass<TECodeSetting>("TECodeSetting", setting);
  RedeclareAsMade(RegisteredType("TECodeSetting"), {"option", "c_select"});
  AddCodeSettingFields(codeSetting);
  auto* document = new MakingClass<MultilineText>("MultilineText", drawable);
  AddDocumentFields(document);
  AddNativeMethods(document,
                   {
                       {"SetEditText", nullptr, SetEditTextNative, {{"text", "String"}}},
                       {"GetEditText", "String", GetEditTextNative, {}},
                   },
                   1, RegisteredTypeOrObject);
  AddSetNames("TextEditStyle", {"NoMarkLine", "NoCarret", "ReadOnly", "SingleLine", "FindDialog", "ReplaceDialog"});
  if (ObjType* frame = RegisteredType("Frame")) RegisterTextEditFrame(frame);
  RegisterInputHistory();
  RegisterFindDialogue();
}
