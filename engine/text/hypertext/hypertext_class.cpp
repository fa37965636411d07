/*
 * Exposes the hypertext document to scripts: it registers the types, reads and writes the ht body,
 * and supplies the native methods. A body goes from the lexer through MarkupSource into
 * HyperText::ReadMarkup, and comes back out through WriteMarkup. Each native casts the script's
 * object to its C++ class first and changes nothing when the cast fails. Natives that replace the
 * whole text keep one order: erase, replace, reset the frame, update. Registration works by name,
 * so a type has to be registered before another type's field looks it up.
 */
#include "engine/text/hypertext/hypertext_class.h"

#include <cstring>
#include <string>

#include "engine/platform/drawable_natives.h"
#include "engine/script/compiler/lexica.h"
#include "engine/script/compiler/sy_compiler.h"
#include "engine/script/compiler/symbol_codes.h"
#include "engine/script/objects/object_natives.h"
#include "engine/script/objects/object_writer.h"
#include "engine/script/script_context.h"
#include "engine/script/types/class_events.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/native_methods.h"
#include "engine/script/types/obj_frozen_class.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/type_enum.h"
#include "engine/script/types/type_set.h"
#include "engine/script/types/type_stream.h"
#include "engine/script/types/type_tuple.h"
#include "engine/script/types/value_blocks.h"
#include "engine/text/hypertext/ht_elements.h"
#include "engine/text/hypertext/ht_styles.h"
#include "engine/text/hypertext/ht_variable.h"
#include "engine/text/hypertext/hyper_text.h"
#include "engine/text/hypertext/hyper_text_frame.h"
#include "engine/text/hypertext/markup_extent.h"
#include "engine/ui/alignment_set.h"

namespace {

using namespace object_natives::values;

// ---- The <ht> body

// The markup of an <ht> body, from the "<" the lexer stands on to its
// "</ht>" (or the end of the text), read character by character; the lexer
// is left on its last character.
std::string MarkupSource(Lexica& lexer) {
  // The lexer has already consumed the opening bracket, so it is put back by hand here and fed to
  // the extent as well. Without that first Take the extent would count the following letters as
  // plain body text and miss the opening tag.
  std::string text = "<";
  MarkupExtent extent(MarkupExtent::Start::kBody);
  bool complete = extent.Take('<');
  // The next character is peeked at before the lexer moves, so at the end of the text the loop
  // stops without stepping past it. An unfinished body is returned as far as it goes.
  while (!complete && lexer.PeerNextChar() != 0) {
    lexer.nextchar();
    text += lexer.CurrentChar();
    complete = extent.Take(lexer.CurrentChar());
  }
  return text;
}

// Differs from the plain making class only in the body, which is markup instead of a list of
// attributes.
class HyperTextClass : public MakingClass<HyperText> {
 public:
  using MakingClass::MakingClass;

  // "<ht> markup </ht>", or one string that becomes one paragraph.
  bool ReadClassBody(SYCompiler* compiler, NamedObject* object, unsigned char expectBrace) override {
    // The result tells whether a hypertext body was recognised, not whether it was free of errors:
    // false means nothing was read, while a body with markup errors or without its closing brace
    // is reported through the compiler and still gives true.
    auto* hypertext = dynamic_cast<HyperText*>(object);
    if (!compiler || !hypertext) return false;
    Lexica& lexer = compiler->Lexer();
    // Decided before anything is read, because MarkupSource moves the lexer on. Text() is tested
    // for null ahead of strcmp, which needs a real string.
    const bool markup = lexer.Sym() == kSymOperator && lexer.Text() && std::strcmp(lexer.Text(), "<") == 0;
    // A hypertext in a file read as data embeds passive objects only.
    const bool trusted = !(compiler->compileFlags & kCompileDataOnly);
    if (markup) {
      // Errors stand where they were found in the body.
      const MarkupPlace start{lexer.SourceLine(), lexer.SourceColumn()};
      // The start place had to be taken before this call, which leaves the lexer at the end of the
      // body. Error offsets count from the first character of body, so PlaceInMarkup needs both
      // the body and its start to turn them into a line and column of the source.
      const std::string body = MarkupSource(lexer);
      for (const MarkupError& error : hypertext->ReadMarkup(body, trusted)) {
        const MarkupPlace place = PlaceInMarkup(body, error.offset, start);
        lexer.ErrorRegisterAt(error.key.c_str(), place.line, place.column);
      }
    } else if (lexer.Sym() == kSymString) {
      std::string text = lexer.Element().string.value_or("");
      std::string escaped;
      // A plain string must not be read as markup, so both characters that start something in
      // markup are replaced: a<b&c becomes a&lt;b&amp;c. Escaping the ampersand too keeps a string
      // that already holds the letters of a reference literal.
      for (const char c : text) escaped += c == '<' ? std::string("&lt;") : c == '&' ? std::string("&amp;") : std::string(1, c);
      hypertext->ReadMarkup(escaped, trusted);
    } else {
      return false;
    }
    // Both branches leave the lexer on the last piece of the body, so one step leads to the symbol
    // that has to be the closing brace.
    lexer.GetSym();
    if (lexer.Sym() != kSymRBrace) {
      compiler->Error("RConBrExpected");
      return true;
    }
    // With expectBrace set the lexer stays on the closing brace for the caller; otherwise the
    // brace is consumed here.
    if (!expectBrace) lexer.GetSym();
    return true;
  }

  bool WriteClassBody(FILE* file, NamedObject* object) override {
    auto* hypertext = dynamic_cast<HyperText*>(object);
    if (!file || !hypertext) return false;
    // Attributes go out before the body.
    WriteClassAttributes(file, 1, object, nullptr);
    const std::string markup = hypertext->WriteMarkup();
    std::fputs("<ht>\n", file);
    std::fputs(markup.c_str(), file);
    // The closing tag gets a line of its own without adding a blank one: markup ending in a
    // newline is followed directly by the tag, other markup gets a newline first. empty() is
    // tested first because back() is undefined on an empty string.
    std::fputs(markup.empty() || markup.back() == '\n' ? "</ht>\n" : "\n</ht>\n", file);
    return true;
  }
};

// ---- Natives of HyperText

HyperText* AsHyperText(NamedObject* self) { return dynamic_cast<HyperText*>(self); }

// With update false the document has changed but nothing is redrawn from here, so a script can
// make several changes and ask for the update with the last.
void AfterChange(HyperText* hypertext, bool update) {
  if (update) hypertext->UpdateSelf(1);
}

// New text starts at the top of its frame; a hypertext frame showing it
// hears that its text changed.
void AfterNewText(HyperText* hypertext, bool update) {
  // A hypertext without a parent, or with one that is no frame, skips this block, since the cast
  // then gives null. The position is reset before AfterChange, so the update already sees the new
  // origin.
  if (auto* frame = dynamic_cast<Frame*>(hypertext->ParentObject())) {
    frame->SetStartXY(0, 0);
    // Being the parent is not enough: the frame's hypertext field may point to another text, and
    // then its attribute has not changed. The address of the field, not its value, tells the frame
    // which attribute is meant.
    if (auto* shower = dynamic_cast<HyperTextFrame*>(frame); shower && shower->hypertext == hypertext)
      shower->WhenAttributeChanged(&shower->hypertext);
  }
  AfterChange(hypertext, update);
}

// A shown text that is replaced is erased first: the new one draws over
// what lies behind it, not over the old text.
void BeforeNewText(HyperText* hypertext, bool update) {
  if (update) hypertext->Erase(nullptr, false, nullptr, nullptr);
}

// Text set from a script is data: it may embed passive objects only.
unsigned long SetTextInString(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  // The enumerators are positions in the argument list, so they must keep the order of the
  // parameters declared for this method in RegisterHyperText. The same holds for the enumerations
  // in the other natives.
  enum Parameter : size_t { kContent, kUpdate };
  HyperText* hypertext = AsHyperText(self);
  const char* content = TextArg(args, kContent);
  // Checked before the erase, so a call without content leaves the old text both shown and stored.
  if (!hypertext || !content) return 0;
  BeforeNewText(hypertext, BoolArg(args, kUpdate));
  // ReadMarkup adds to what the document holds, as AppendText relies on, so the old content has to
  // be cleared first.
  hypertext->ClearDocument();
  LogMarkupErrors(content, hypertext->ReadMarkup(content, false), nullptr);
  AfterNewText(hypertext, BoolArg(args, kUpdate));
  return 0;
}

// A file is found where the object's files are; one from outside the
// application's places is data.
unsigned long SetTextInFile(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  enum Parameter : size_t { kFilename, kUpdate };
  HyperText* hypertext = AsHyperText(self);
  const char* filename = TextArg(args, kFilename);
  if (!hypertext || !filename) return 0;
  // The erase precedes the load, while the old text is still there to be erased.
  BeforeNewText(hypertext, BoolArg(args, kUpdate));
  hypertext->SetTextInFile(filename);
  AfterNewText(hypertext, BoolArg(args, kUpdate));
  return 0;
}

unsigned long SetParaStyle(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  enum Parameter : size_t { kStyle, kUpdate };
  HyperText* hypertext = AsHyperText(self);
  // The script declares this parameter as a plain Object, so the cast is the only check of its
  // class; any other object leaves the styles as they were.
  auto* style = dynamic_cast<HTParaStyle*>(ObjectArg(args, kStyle));
  if (!hypertext || !style) return 0;
  hypertext->SetParaStyle(*style);
  AfterChange(hypertext, BoolArg(args, kUpdate));
  return 0;
}

// Takes no update argument and calls neither BeforeNewText nor AfterNewText: the frame keeps its
// position, and nothing is erased or updated from here.
unsigned long AppendText(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  enum Parameter : size_t { kText, kNewPara, kNewText };
  HyperText* hypertext = AsHyperText(self);
  const char* text = TextArg(args, kText);
  if (!hypertext || !text) return 0;
  // The explicit false makes appending the default; the document is emptied only when new_text is
  // given as true.
  if (BoolArg(args, kNewText, false)) hypertext->ClearDocument();
  // The last argument of ReadMarkup has the opposite sense of new_para, hence the negation:
  // new_para true passes false.
  LogMarkupErrors(text, hypertext->ReadMarkup(text, false, !BoolArg(args, kNewPara)), nullptr);
  return 0;
}

unsigned long MarkupText(NamedObject* self, NativeArguments*, TaggedValue& result, ObjEnvironment*) {
  HyperText* hypertext = AsHyperText(self);
  // The string from WriteMarkup is a temporary that ends with this statement, so its pointer is
  // valid only during the call. An object of another class gives an empty string, so the result is
  // set either way.
  SetText(result, hypertext ? hypertext->WriteMarkup().c_str() : "", kKernelString);
  return 0;
}

unsigned long TextSize(NamedObject* self, NativeArguments*, TaggedValue& result, ObjEnvironment*) {
  HyperText* hypertext = AsHyperText(self);
  if (!hypertext) return 0;
  // A size exists only after layout, so a text that has not been laid out yet is laid out now.
  // Asking for the size can therefore change the object's layout state.
  if (!hypertext->LaidOut()) hypertext->ConfigureChildren(nullptr);
  const WH size = hypertext->LaidOutSize();
  // Width first, then height, in the order the WH value holds them.
  const float values[] = {size.w, size.h};
  drawable_natives::SetFloats(result, kKernelWH, values, 2);
  return 0;
}

unsigned long SetFileInfo(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  // The script passes spec before path, while SetHyperTextFileInfo takes them the other way round.
  enum Parameter : size_t { kSpec, kPath };
  if (HyperText* hypertext = AsHyperText(self))
    SetHyperTextFileInfo(hypertext, TextArg(args, kPath), ObjectArg(args, kSpec));
  return 0;
}

unsigned long Unrender(NamedObject* self, NativeArguments*, TaggedValue&, ObjEnvironment*) {
  if (HyperText* hypertext = AsHyperText(self)) hypertext->UnRender();
  return 0;
}

// ---- Natives of HyperTextFrame

unsigned long SetHyperText(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  enum Parameter : size_t { kText };
  // Here self is the frame and the argument is the text. An argument that is no HyperText becomes
  // null in the cast, and the frame is handed that null.
  if (auto* frame = dynamic_cast<HyperTextFrame*>(self)) frame->SetHyperText(AsHyperText(ObjectArg(args, kText)));
  return 0;
}

// ---- Registration

struct BitName {
  const char* name;
  // In a set this is the number of the bit, counted from 0, not a mask; in an enumeration it is
  // the value itself.
  unsigned short bit;
};

// The new type is not returned or kept: creating it under its name is what matters, and later code
// fetches it by that name, as RegisterElements does with Attachment.
void RegisterSet(const char* name, std::initializer_list<BitName> bits) {
  auto* set = new TypeSet(name);
  for (const BitName& bit : bits) set->AddName(bit.name, bit.bit);
}

void RegisterEnum(const char* name, std::initializer_list<BitName> values) {
  auto* type = new TypeEnum(name);
  for (const BitName& value : values) type->AddName(value.name, value.bit);
}

ObjType* Kernel(int code) { return KernelType(code); }

// Must run before the elements are registered, because their style fields look up HTTextStyle by
// name.
void RegisterTextStyle() {
  auto* cls = new MakingClass<HTTextStyle>("HTTextStyle", Kernel(kKernelObject));
  DeclareEvents(cls, {
      {"OnLButtonRelease", {{"pos", "XY"}, {"key_status", "Int"}}},
  });
  // Each Add ties a script name and type to a C++ member, so the declared type has to agree with
  // how that member is stored.
  SampleFields<HTTextStyle> f(cls);
  f.Add("align", AlignmentSet(), &HTTextStyle::align);
  f.Add("spacing", Kernel(kKernelGeoScalar), &HTTextStyle::spacing);
  // Needs a default of its own, since zero would be a real position and could not be told from one
  // that was never set.
  f.Add("position", Kernel(kKernelGeoScalar), &HTTextStyle::position, FloatValue(kUnsetTextPosition));
  f.Add("font_name", Kernel(kKernelString), &HTTextStyle::font_name);
  f.AddAsMade("font_style", RegisteredTypeOrAny("FontStyle"), &HTTextStyle::font_style);
  f.Add("font_weight", Kernel(kKernelFontWeight), &HTTextStyle::font_weight);
  f.Add("font_size", Kernel(kKernelFontSize), &HTTextStyle::font_size);
  f.Add("char_set", RegisteredTypeOrAny("CharSet"), &HTTextStyle::char_set);
  f.AddAsMade("text_deco", RegisteredTypeOrAny("TextDeco"), &HTTextStyle::text_deco);
  f.Add("color", Kernel(kKernelColor), &HTTextStyle::color);
  f.Add("deco_color", Kernel(kKernelColor), &HTTextStyle::deco_color);
  f.Add("language", Kernel(kKernelLanguage), &HTTextStyle::language);
  f.Add("link", Kernel(kKernelFileName), &HTTextStyle::link);
  f.Add("target", Kernel(kKernelString), &HTTextStyle::target);
}

// Creates the script class for T and switches off inherited members that make no sense for it,
// named by the caller. The class is returned so that SampleFields can add T's own members.
template <typename T>
ObjClass* ElementClass(const char* name, ObjType* base, std::initializer_list<const char*> disabled = {}) {
  auto* cls = new MakingClass<T>(name, base);
  for (const char* member : disabled) cls->DisableMember(member);
  return cls;
}

void RegisterElements() {
  // A common base only: it is a plain ObjClass with no C++ type to make, unlike the classes
  // derived from it below.
  ObjType* element = new ObjClass("HTElement", Kernel(kKernelDrawable));
  ObjType* style = RegisteredTypeOrAny("HTTextStyle");
  {
    SampleFields<HTString> f(ElementClass<HTString>("HTString", element, {"link", "target", "x", "y"}));
    f.Add("style", style, &HTString::style);
    f.Add("text", Kernel(kKernelString), &HTString::text);
  }
  {
    // Found by name because the block above has just registered it. HTVariable derives from it and
    // so has style and text beside its own tag and key.
    ObjType* run = RegisteredTypeOrAny("HTString");
    // Has to precede the tag field below, which looks the enumeration up by name.
    RegisterEnum("HTVariableTag",
                 {{"FileName", kVarFileName},         {"FileNameAndExt", kVarFileNameAndExt},
                  {"FileType", kVarFileType},         {"FileDate", kVarFileDate},
                  {"FileTime", kVarFileTime},         {"FileSize", kVarFileSize},
                  {"FileSizeInKB", kVarFileSizeInKB}, {"FileSizeInMB", kVarFileSizeInMB},
                  {"FilePath", kVarFilePath},         {"CameraInfo", kVarCameraInfo},
                  {"ImageRes", kVarImageRes},         {"ImageWidth", kVarImageWidth},
                  {"ImageHeight", kVarImageHeight},   {"ImageColors", kVarImageColors},
                  {"ImageBitDepth", kVarImageBitDepth}, {"Today", kVarToday},
                  {"Now", kVarNow},                   {"Description", kVarDescription},
                  {"Registry", kVarRegistry},         {"Global", kVarGlobal},
                  {"UserName", kVarUserName},         {"UserDefined", kVarUserDefined}});
    SampleFields<HTVariable> f(ElementClass<HTVariable>("HTVariable", run, {"x", "y"}));
    f.Add("tag", RegisteredTypeOrAny("HTVariableTag"), &HTVariable::tag);
    f.Add("key", Kernel(kKernelString), &HTVariable::key);
  }
  {
    // No members are disabled here, so an embedded object keeps its x, y, link and target, unlike
    // the other elements.
    SampleFields<HTObject> f(ElementClass<HTObject>("HTObject", element));
    f.Add("attach", RegisteredTypeOrAny("Attachment"), &HTObject::attach);
    f.Add("obj", Kernel(kKernelDrawable), &HTObject::obj);
    f.Add("outline", RegisteredTypeOrAny("Outline"), &HTObject::outline);
    f.Add("margin", Kernel(kKernelGeoScalar), &HTObject::margin);
  }
  {
    SampleFields<HTBlank> f(ElementClass<HTBlank>("HTBlank", element, {"link", "target", "x", "y"}));
    f.Add("width", Kernel(kKernelGeoDimension), &HTBlank::width);
    f.Add("height", Kernel(kKernelGeoDimension), &HTBlank::height);
  }
  ElementClass<HTTab>("HTTab", element, {"x", "y", "link", "target"});
  {
    SampleFields<HTBreak> f(ElementClass<HTBreak>("HTBreak", element, {"link", "target", "x", "y"}));
    f.AddAsMade("clear", RegisteredTypeOrAny("Direction"), &HTBreak::clear);
  }
}

// Serves any T that has style, mode, format and value members. Only the script name and type of
// value differ: it is called time in HTTime and date in HTDate. The TimeMode enumeration must
// exist before this runs.
template <typename T>
void RegisterStamp(const char* name, const char* valueName, ObjType* valueType, ObjType* element) {
  SampleFields<T> f(ElementClass<T>(name, element, {"x", "y"}));
  f.Add("style", RegisteredTypeOrAny("HTTextStyle"), &T::style);
  f.Add("mode", RegisteredTypeOrAny("TimeMode"), &T::mode);
  f.Add("format", Kernel(kKernelString), &T::format);
  f.Add(valueName, valueType, &T::value);
}

void RegisterCountsAndStamps() {
  RegisterEnum("CountFormat", {{"SamedAsAbove", 0}, {"Fixed", 1}, {"Relative", 2}});
  RegisterEnum("TimeMode", {{"NoUpdate", 0}, {"UpdateOnSave", 1}, {"UpdateOnTime", 2}});
  // Registered by RegisterElements, which therefore has to run first.
  ObjType* element = RegisteredTypeOrAny("HTElement");
  RegisterStamp<HTTime>("HTTime", "time", Kernel(kKernelTime), element);
  RegisterStamp<HTDate>("HTDate", "date", Kernel(kKernelDate), element);
  {
    SampleFields<HTCount> f(ElementClass<HTCount>("HTCount", element, {"link", "target", "x", "y"}));
    f.Add("format", RegisteredTypeOrAny("CountFormat"), &HTCount::format);
    f.Add("number", Kernel(kKernelInt), &HTCount::number);
  }
  {
    SampleFields<HTAnchor> f(ElementClass<HTAnchor>("HTAnchor", element, {"link", "target", "x", "y"}));
    f.Add("name", Kernel(kKernelString), &HTAnchor::name);
  }
}

// A tab stop: its position and how text aligns on it.
void RegisterTabSpecs() {
  RegisterEnum("TabStyle", {{"AlignBegin", kTabAlignBegin}, {"AlignEnd", kTabAlignEnd}, {"AlignMiddle", kTabAlignMiddle}});
  auto* spec = new TypeTuple("TabSpec");
  // The offsets are given by hand and must match the layout in which the paragraph styles read a
  // tab stop.
  spec->AddElement("position", Kernel(kKernelGeoScalar), kTabSpecPositionOffset, static_cast<ObjExpr*>(nullptr));
  spec->AddElement("style", RegisteredTypeOrAny("TabStyle"), kTabSpecStyleOffset, static_cast<ObjExpr*>(nullptr));
  // The tuple is complete only after both elements are added; its size is asked for after this
  // step.
  spec->Initialize();
  // On a mismatch the stream type is never created, so the lookup for the tabs field in
  // RegisterParagraphs does not find it.
  if (ElementSize(spec) != kTabSpecBytes) return;  // a stream block's layout the styles could not read
  new TypeStream("TabSpecStream", spec);
}

void RegisterHyperText() {
  // HyperTextClass instead of a plain MakingClass, so that an ht body is read and written.
  auto* cls = new HyperTextClass("HyperText", Kernel(kKernelDrawable));
  constexpr NativeParameter kUpdate{"update", "Bool"};
  // Each entry holds the script name, the result type (null where nothing is returned), the
  // function and its parameters. The order of the parameters must match the enumeration inside the
  // function.
  AddNativeMethods(cls,
                   {
                       {"SetTextInFile", nullptr, SetTextInFile, {{"filename", "String"}, kUpdate}},
                       {"SetTextInString", nullptr, SetTextInString, {{"content", "String"}, kUpdate}},
                       {"AppendText",
                        nullptr,
                        AppendText,
                        {{"text", "String"}, {"new_para", "Bool"}, {"new_text", "Bool"}}},
                       {"MarkupText", "String", MarkupText, {}},
                       {"SetParaStyle", nullptr, SetParaStyle, {{"style", "Object"}, kUpdate}},
                       {"TextSize", "WH", TextSize, {}},
                       {"Unrender", nullptr, Unrender, {}},
                       {"SetFileInfo", nullptr, SetFileInfo, {{"spec", "Object"}, {"path", "String"}}},
                   },
                   1, RegisteredTypeOrAny);
  SampleFields<HyperText> f(cls);
  // Starting from a zeroed Value leaves no part of it undefined when only the u member is set.
  Value underline = ZeroValue();
  underline.u = kDecoUnderline;
  Value linkColour = ZeroValue();
  linkColour.u = kDefaultLinkColour;
  f.Add("link_deco", RegisteredTypeOrAny("TextDeco"), &HyperText::link_deco, underline);
  f.Add("link_color", Kernel(kKernelColor), &HyperText::link_color, linkColour);
  f.Add("ldeco_color", Kernel(kKernelColor), &HyperText::ldeco_color);
  f.Add("text_color", Kernel(kKernelColor), &HyperText::text_color);
  // The neutral factor: a default of zero would scale fonts away to nothing.
  f.Add("font_scale", Kernel(kKernelFloat), &HyperText::font_scale, FloatValue(1.0f));
}

void RegisterHyperTextFrame() {
  ObjType* frame = RegisteredType("Frame");
  // RegisteredType can give null, so without a Frame class the hypertext frame is left out
  // altogether.
  if (!frame) return;
  auto* cls = new MakingClass<HyperTextFrame>("HyperTextFrame", frame);
  // Works by name on the class created just above, so it cannot be moved before it.
  RedeclareAsMade(RegisteredType("HyperTextFrame"), {"bkg_style"});
  SampleFields<HyperTextFrame> f(cls);
  f.Add("hypertext", RegisteredTypeOrAny("HyperText"), &HyperTextFrame::hypertext);
  f.Add("caret", Kernel(kKernelDrawable), &HyperTextFrame::caret);
  AddNativeMethods(cls, {{"SetHyperText", nullptr, SetHyperText, {{"text", "HyperText"}}}}, 1, RegisteredTypeOrAny);
}

void RegisterParagraphs() {
  // The pointer is kept because the class refers to itself in next_style and is the type of
  // HTPara's style.
  auto* styleClass = new MakingClass<HTParaStyle>("HTParaStyle", Kernel(kKernelObject));
  {
    SampleFields<HTParaStyle> f(styleClass);
    f.Add("format", RegisteredTypeOrAny("HTParaFormat"), &HTParaStyle::format);
    f.AddAsMade("align", AlignmentSet(), &HTParaStyle::align);
    f.Add("font_name", Kernel(kKernelString), &HTParaStyle::font_name);
    f.AddAsMade("font_style", RegisteredTypeOrAny("FontStyle"), &HTParaStyle::font_style);
    f.Add("font_weight", Kernel(kKernelFontWeight), &HTParaStyle::font_weight);
    f.Add("font_size", Kernel(kKernelFontSize), &HTParaStyle::font_size);
    f.Add("position", Kernel(kKernelGeoScalar), &HTParaStyle::position, FloatValue(kUnsetTextPosition));
    f.Add("char_set", RegisteredTypeOrAny("CharSet"), &HTParaStyle::char_set);
    f.Add("color", Kernel(kKernelColor), &HTParaStyle::color);
    f.Add("letter_spacing", Kernel(kKernelGeoScalar), &HTParaStyle::letter_spacing);
    f.Add("first_indent", Kernel(kKernelGeoScalar), &HTParaStyle::first_indent);
    f.Add("begin_indent", Kernel(kKernelGeoScalar), &HTParaStyle::begin_indent);
    f.Add("end_indent", Kernel(kKernelGeoScalar), &HTParaStyle::end_indent);
    f.Add("spacing", Kernel(kKernelGeoScalar), &HTParaStyle::spacing);
    f.Add("spacing_before", Kernel(kKernelGeoScalar), &HTParaStyle::spacing_before);
    f.Add("spacing_after", Kernel(kKernelGeoScalar), &HTParaStyle::spacing_after);
    // Needs RegisterTabSpecs to have run.
    f.Add("tabs", RegisteredTypeOrAny("TabSpecStream"), &HTParaStyle::tabs);
    f.AddAsMade("text_deco", RegisteredTypeOrAny("TextDeco"), &HTParaStyle::text_deco);
    f.Add("deco_color", Kernel(kKernelColor), &HTParaStyle::deco_color);
    f.Add("category", Kernel(kKernelString), &HTParaStyle::category);
    f.Add("base_style", Kernel(kKernelString), &HTParaStyle::base_style);
    // Needs HyperText registered, which is why RegisterHyperText comes before this function.
    f.Add("opening", RegisteredTypeOrAny("HyperText"), &HTParaStyle::opening);
    f.Add("next_style", styleClass, &HTParaStyle::next_style);
    f.Add("language", Kernel(kKernelLanguage), &HTParaStyle::language);
  }
  SampleFields<HTPara> f(ElementClass<HTPara>("HTPara", Kernel(kKernelDrawable), {"link", "target", "x", "y"}));
  f.Add("style", styleClass, &HTPara::style);
}

}  // namespace

void InitializeHyperTextClasses() {
  // GetObjectClass gives the void type for an unknown name, so HTPara serves as the mark that
  // registration has been done. Without a script context the call does nothing and can be repeated
  // later.
  if (!g_scriptContext || g_scriptContext->GetObjectClass("HTPara") != KernelType(kKernelVoid)) return;
  RegisterSet("HTParaFormat", {{"NoCollapse", 0}, {"NoWrap", 1}, {"Hyphenation", 2}, {"SuppressCount", 3},
                               {"OrphanControl", 4}, {"LinesTogether", 5}, {"KeepWithNext", 6}});
  // Called for its effect of creating the set; the returned type is not needed here.
  AlignmentSet();
  RegisterSet("Attachment", {{"Left", 0}, {"Right", 1}, {"Top", 2}, {"Bottom", 3}, {"Center", 4}, {"Float", 5},
                             {"Background", 6}, {"Foreground", 7}, {"WordDeco", 8}, {"CharDeco", 9},
                             {"Absolute", 10}, {"TextSize", 11}});
  RegisterSet("Direction", {{"Right", 0}, {"Left", 1}, {"Up", 2}, {"Down", 3}});
  // The order follows the lookups: text style before elements, elements before counts and stamps,
  // tab specs and HyperText before paragraphs, HyperText before its frame.
  RegisterTextStyle();
  RegisterElements();
  RegisterCountsAndStamps();
  RegisterTabSpecs();
  RegisterHyperText();
  RegisterParagraphs();
  RegisterHyperTextFrame();
}
