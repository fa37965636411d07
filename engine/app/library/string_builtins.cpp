#include "engine/app/library/string_builtins.h"

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/app/app_model.h"
#include "engine/app/history_memo.h"
#include "engine/core/char_set_text.h"
#include "engine/core/files.h"
#include "engine/core/memory.h"
#include "engine/script/objects/language_spec.h"
#include "engine/script/objects/named_object.h"
#include "engine/script/objects/object_natives.h"
#include "engine/script/script_context.h"
#include "engine/script/types/dynamic_string.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/native_arguments.h"
#include "engine/script/types/value.h"
#include "engine/script/types/value_blocks.h"

namespace string_builtins {

namespace {

using namespace object_natives::values;

bool IsCharKind(ValueType kind) {
  return kind == kValueChar || kind == kValueWideChar || kind == kValueByte || kind == kValueWord;
}

// The value kinds that StrValueOf writes as their character; a Byte and a
// Word are numbers there and are written in decimal, as an object file
// writes them.
bool IsCharacterKind(ValueType kind) { return kind == kValueChar || kind == kValueWideChar; }

// A key code of the keys that type a character, space to '~'.
bool IsPrintableKey(const TaggedValue& value) {
  return value.Kind() == kValueKeySym && value.value.u >= ' ' && value.value.u <= '~';
}

// The natives read their arguments by their places in the interfaces of
// the library table: these are the places the texts and numbers share.
enum Place : size_t { kFirst, kSecond, kThird, kFourth, kFifth };

// The argument's value when the caller gave one (or it has a default).
const TaggedValue* GivenArg(NativeArguments* args, size_t position) {
  const TaggedValue* value = args ? args->At(position) : nullptr;
  return value && value->tag ? value : nullptr;
}

// A `String` argument, or a `String` or `Char` one, read as text of a mode:
// absent, a null text, or a text (a Char always has one).
class TextArgument {
 public:
  TextArgument(NativeArguments* args, size_t position, CharMode mode) {
    const TaggedValue* value = GivenArg(args, position);
    if (!value) return;
    given_ = true;
    if (IsCharKind(value->Kind())) {
      isChar_ = true;
      charValue_ = value->value.w;
      charText_ = CharArgText(charValue_, mode);
      hasText_ = true;
    } else if (value->Kind() == kValueString && value->value.s) {
      text_ = value->value.s;
      hasText_ = true;
    }
  }
  bool Given() const { return given_; }
  bool HasText() const { return hasText_; }
  bool IsZeroChar() const { return isChar_ && charValue_ == 0; }
  // Empty for a null text.
  std::string_view Text() const { return isChar_ ? std::string_view(charText_) : text_; }
  std::optional<std::string> Copy() const {
    return hasText_ ? std::optional<std::string>(std::string(Text())) : std::nullopt;
  }

 private:
  bool given_ = false;
  bool hasText_ = false;
  bool isChar_ = false;
  uint16_t charValue_ = 0;
  std::string charText_;
  std::string_view text_;
};

// The character set a built-in works in: the argument's, or the
// application's when none was given.
uint16_t CharSetArg(NativeArguments* args, size_t position) {
  const TaggedValue* value = GivenArg(args, position);
  const uint16_t code = value ? value->value.w : char_set::kUnset;
  return code == char_set::kUnset ? ApplicationCharSet() : code;
}

CharMode ModeArg(NativeArguments* args, size_t position) { return CharModeOf(CharSetArg(args, position)); }

// A new engine text of `bytes` that ends in a zero byte, or in a zero unit
// in the unit mode.
char* NewText(std::string_view bytes, CharMode mode) {
  const size_t zeros = mode == CharMode::kUnicode ? 2 : 1;
  char* text = NewString(bytes.size() + zeros - 1);
  if (!text) return nullptr;
  if (!bytes.empty()) std::memcpy(text, bytes.data(), bytes.size());
  std::memset(text + bytes.size(), 0, zeros);
  return text;
}

void SetResultText(TaggedValue& result, const std::optional<std::string>& text, CharMode mode) {
  result.Clearance();
  result = TaggedValue(KernelTag(kKernelString), ZeroValue());
  if (text) result.value.s = NewText(*text, mode);
}

void SetChar(TaggedValue& result, uint16_t c) {
  result.Clearance();
  result = TaggedValue(KernelTag(kKernelChar), ZeroValue());
  result.value.w = c;
}

// A "$TwoStringTuple" of two texts, either of them null.
void SetTwoTexts(TaggedValue& result, std::optional<std::string_view> first, std::optional<std::string_view> second,
                 CharMode mode) {
  result.Clearance();
  ObjType* type = g_scriptContext ? g_scriptContext->GetObjectClass("$TwoStringTuple") : nullptr;
  if (!type || type == KernelType(kKernelVoid)) return;
  char* block = static_cast<char*>(MemAlloc(2 * sizeof(char*)));
  if (!block) return;
  StorePointer(block, first ? NewText(*first, mode) : nullptr);
  StorePointer(block + sizeof(char*), second ? NewText(*second, mode) : nullptr);
  result = TaggedValue(static_cast<TypeTag*>(type), ZeroValue());
  result.value.p = block;
}

// The shared part of the four index searches (the text and the pattern
// first, the character set and "checkcase" at `charSet` and after it): -1
// without a text or a pattern, else what `search` finds.
template <class Search>
unsigned long SetSearchResult(NativeArguments* args, TaggedValue& result, size_t charSet, Search search) {
  const CharMode mode = ModeArg(args, charSet);
  const TextArgument text(args, kFirst, mode);
  const TextArgument pattern(args, kSecond, mode);
  const bool checkcase = BoolArg(args, charSet + 1, true);
  SetInt(result, text.HasText() && pattern.HasText() ? search(text.Text(), pattern.Text(), mode, checkcase) : -1);
  return 0;
}

// StrStartWith and StrEndWith: False without a text or a pattern, or for
// the Char 0.
template <class Test>
unsigned long SetEdgeTest(NativeArguments* args, TaggedValue& result, Test test) {
  const CharMode mode = ModeArg(args, kThird);
  const TextArgument text(args, kFirst, mode);
  const TextArgument pattern(args, kSecond, mode);
  SetBool(result, text.HasText() && pattern.HasText() && !pattern.IsZeroChar() &&
                      test(text.Text(), pattern.Text(), mode, BoolArg(args, kFourth, true)));
  return 0;
}

// StrAppend and StrInsert (the two texts first, the character set at
// `charSet`): `join` of both texts when both are given with texts; null
// when both are given and one is null; a copy of the one given.
template <class Join>
unsigned long SetJoined(NativeArguments* args, TaggedValue& result, size_t charSet, Join join) {
  const CharMode mode = ModeArg(args, charSet);
  const TextArgument first(args, kFirst, mode);
  const TextArgument second(args, kSecond, mode);
  std::optional<std::string> joined;
  if (first.Given() && second.Given()) {
    if (first.HasText() && second.HasText()) joined = join(first.Text(), second.Text(), mode);
  } else if (first.Given()) {
    joined = first.Copy();
  } else if (second.Given()) {
    joined = second.Copy();
  }
  SetResultText(result, joined, mode);
  return 0;
}

// The largest hypertext file that StrCombine reads as its format.
constexpr long kMaxCombineFile = 16L << 20;

// The format of StrCombine: with `fromFile`, the whole text of the
// hypertext file that the application finds by that name (carriage returns
// dropped, other control characters blanks); else, or when none is found
// or it is too big, the name itself.
std::string CombineFormat(std::string_view name, bool fromFile) {
  std::string format(name);
  auto* application = g_scriptContext ? dynamic_cast<AppModel*>(g_scriptContext->appModel) : nullptr;
  if (!fromFile || !application) return format;
  std::string found;
  FILE* file =
      application->SearchFile(format.c_str(), found, application, "hypertext", nullptr, nullptr, nullptr, nullptr);
  if (!file) return format;
  FileSeek(file, 0, SEEK_END);
  const long size = FileTell(file);
  if (size >= 0 && size <= kMaxCombineFile) {
    char* text = FileGetStr(file, 0, -1);
    if (text) format = text;
    MemFree(text);
  }
  CloseFile(file);
  return format;
}

}  // namespace

namespace {

// The context's application object as an AppModel, or null when it is
// another kind of object. Text natives ask on every call without a
// character set: the answer of the last check is kept for the object and
// its class.
AppModel* ApplicationModel() {
  NamedObject* model = g_scriptContext ? g_scriptContext->appModel : nullptr;
  if (!model) return nullptr;
  struct Checked {
    NamedObject* object = nullptr;
    unsigned long classId = 0;
    AppModel* application = nullptr;
  };
  thread_local Checked checked;
  if (checked.object != model || checked.classId != model->ClassID())
    checked = {model, model->ClassID(), dynamic_cast<AppModel*>(model)};
  return checked.application;
}

}  // namespace

uint16_t ApplicationCharSet() {
  AppModel* application = ApplicationModel();
  return application && application->nativeLanguage ? application->nativeLanguage->charSet : char_set::kDefault;
}

unsigned long StrValueOf(NamedObject*, NativeArguments* args, TaggedValue& result, ObjEnvironment*) {
  TaggedValue* x = object_natives::ValueArg(args, kFirst);
  std::optional<std::string> text;
  if (x && x->tag) {
    if (IsCharacterKind(x->Kind())) {
      text = CharToText(x->value.w);
    } else if (IsPrintableKey(*x)) {
      // A printable key is its own character, as a Char.
      text = CharToText(uint16_t(x->value.u));
    } else if (x->Kind() == kValueString) {
      text = x->value.s ? x->value.s : "";
    } else {
      DynamicString name;
      x->ValueName(name, nullptr);
      text = name.Text();
    }
  }
  SetResultText(result, text, CharMode::kSingleByte);
  return 0;
}

unsigned long StrCombine(NamedObject*, NativeArguments* args, TaggedValue& result, ObjEnvironment*) {
  const TextArgument str(args, kFirst, CharMode::kSingleByte);
  if (!str.HasText()) {
    SetResultText(result, std::nullopt, CharMode::kSingleByte);
    return 0;
  }
  const std::string format = CombineFormat(str.Text(), BoolArg(args, kSecond, false));
  // The supplements, after the format and "from_file", up to the first one
  // missing or empty.
  std::vector<TextArgument> used;
  for (size_t position = kThird; args && position < args->Count(); ++position) {
    TextArgument supplement(args, position, CharMode::kSingleByte);
    if (!supplement.HasText() || supplement.Text().empty()) break;
    used.push_back(std::move(supplement));
  }
  std::vector<std::string_view> supplements;
  for (const TextArgument& supplement : used) supplements.push_back(supplement.Text());
  SetResultText(result, CombineText(format, supplements), CharMode::kSingleByte);
  return 0;
}

unsigned long Translation(NamedObject* self, NativeArguments* args, TaggedValue& result, ObjEnvironment*) {
  const TextArgument str(args, kFirst, CharMode::kSingleByte);
  std::optional<std::string> translated;
  if (str.HasText()) {
    std::string key(str.Text());
    if (key.starts_with('@')) key.erase(0, 1);
    FontNode* font = nullptr;
    const char* text = g_scriptContext ? g_scriptContext->NationTranslation(self, key.c_str(), font) : key.c_str();
    // The translation may sit in a buffer that the next one reuses.
    translated = text ? text : "";
  }
  SetResultText(result, translated, CharMode::kSingleByte);
  return 0;
}

unsigned long StrEqual(NamedObject*, NativeArguments* args, TaggedValue& result, ObjEnvironment*) {
  const uint16_t charSet = CharSetArg(args, kThird);
  const TextArgument first(args, kFirst, CharModeOf(charSet));
  const TextArgument second(args, kSecond, CharModeOf(charSet));
  SetBool(result, first.HasText() && second.HasText() &&
                      TextEqual(first.Text(), second.Text(), charSet, BoolArg(args, kFourth, true)));
  return 0;
}

unsigned long StrContain(NamedObject*, NativeArguments* args, TaggedValue& result, ObjEnvironment*) {
  const uint16_t charSet = CharSetArg(args, kThird);
  const TextArgument text(args, kFirst, CharModeOf(charSet));
  const TextArgument part(args, kSecond, CharModeOf(charSet));
  SetBool(result, text.HasText() && part.HasText() &&
                      TextContains(text.Text(), part.Text(), charSet, BoolArg(args, kFourth, true)));
  return 0;
}

unsigned long StrLength(NamedObject*, NativeArguments* args, TaggedValue& result, ObjEnvironment*) {
  const CharMode mode = ModeArg(args, kSecond);
  SetInt(result, StrCharCount(TextArgument(args, kFirst, mode).Text(), mode));
  return 0;
}

unsigned long StrCharNth(NamedObject*, NativeArguments* args, TaggedValue& result, ObjEnvironment*) {
  const CharMode mode = ModeArg(args, kThird);
  const TextArgument text(args, kFirst, mode);
  SetChar(result, text.HasText() ? CharNth(text.Text(), IntArg(args, kSecond, 0), mode) : 0);
  return 0;
}

unsigned long StrCharAt(NamedObject*, NativeArguments* args, TaggedValue& result, ObjEnvironment*) {
  const CharMode mode = ModeArg(args, kThird);
  const TextArgument text(args, kFirst, mode);
  SetChar(result, text.HasText() ? CharAt(text.Text(), IntArg(args, kSecond, 0), mode) : 0);
  return 0;
}

unsigned long StrIndex(NamedObject*, NativeArguments* args, TaggedValue& result, ObjEnvironment*) {
  const CharMode mode = ModeArg(args, kThird);
  const TextArgument text(args, kFirst, mode);
  const bool hasIndex = GivenArg(args, kSecond) != nullptr;
  SetInt(result, text.HasText() && hasIndex ? CharIndex(text.Text(), IntArg(args, kSecond, 0), mode) : -1);
  return 0;
}

unsigned long StrFirstIndex(NamedObject*, NativeArguments* args, TaggedValue& result, ObjEnvironment*) {
  return SetSearchResult(args, result, kThird, FirstIndex);
}

unsigned long StrLastIndex(NamedObject*, NativeArguments* args, TaggedValue& result, ObjEnvironment*) {
  return SetSearchResult(args, result, kThird, LastIndex);
}

unsigned long StrNextIndex(NamedObject*, NativeArguments* args, TaggedValue& result, ObjEnvironment*) {
  const int index = IntArg(args, kThird, 0);
  return SetSearchResult(args, result, kFourth,
                         [index](std::string_view text, std::string_view pattern, CharMode mode, bool checkcase) {
                           return NextIndex(text, pattern, index, mode, checkcase);
                         });
}

unsigned long StrPrevIndex(NamedObject*, NativeArguments* args, TaggedValue& result, ObjEnvironment*) {
  const int index = IntArg(args, kThird, 0);
  return SetSearchResult(args, result, kFourth,
                         [index](std::string_view text, std::string_view pattern, CharMode mode, bool checkcase) {
                           return PrevIndex(text, pattern, index, mode, checkcase);
                         });
}

unsigned long StrStartWith(NamedObject*, NativeArguments* args, TaggedValue& result, ObjEnvironment*) {
  return SetEdgeTest(args, result, StartsWith);
}

unsigned long StrEndWith(NamedObject*, NativeArguments* args, TaggedValue& result, ObjEnvironment*) {
  return SetEdgeTest(args, result, EndsWith);
}

unsigned long StrSubString(NamedObject*, NativeArguments* args, TaggedValue& result, ObjEnvironment*) {
  const CharMode mode = ModeArg(args, kFourth);
  const TextArgument text(args, kFirst, mode);
  SetResultText(result,
                text.HasText()
                    ? SubText(text.Text(), IntArg(args, kSecond, 0), IntArg(args, kThird, 0), mode)
                    : std::nullopt,
                mode);
  return 0;
}

unsigned long StrSplit(NamedObject*, NativeArguments* args, TaggedValue& result, ObjEnvironment*) {
  const CharMode mode = ModeArg(args, kThird);
  const TextArgument text(args, kFirst, mode);
  const std::optional<size_t> cut =
      text.HasText() ? SplitPosition(text.Text(), IntArg(args, kSecond, 0), mode) : std::nullopt;
  if (cut)
    SetTwoTexts(result, text.Text().substr(0, *cut), text.Text().substr(*cut), mode);
  else
    SetTwoTexts(result, std::nullopt, std::nullopt, mode);
  return 0;
}

unsigned long StrAppend(NamedObject*, NativeArguments* args, TaggedValue& result, ObjEnvironment*) {
  return SetJoined(args, result, kThird, AppendText);
}

unsigned long StrInsert(NamedObject*, NativeArguments* args, TaggedValue& result, ObjEnvironment*) {
  const int index = IntArg(args, kThird, 0);
  return SetJoined(args, result, kFourth, [index](std::string_view text, std::string_view part, CharMode mode) {
    return InsertText(text, part, index, mode);
  });
}

unsigned long StrReplace(NamedObject*, NativeArguments* args, TaggedValue& result, ObjEnvironment*) {
  const CharMode mode = ModeArg(args, kFourth);
  const TextArgument text(args, kFirst, mode);
  const TextArgument pattern(args, kSecond, mode);
  const TextArgument replacement(args, kThird, mode);
  if (!text.Given() || !pattern.Given() || !replacement.Given()) {
    SetResultText(result, text.Copy(), mode);
    return 0;
  }
  if (!text.HasText()) {
    SetResultText(result, std::nullopt, mode);
    return 0;
  }
  // A null pattern or replacement counts as empty.
  const std::optional<std::string> replaced =
      ReplaceText(text.Text(), pattern.Text(), replacement.Text(), mode, BoolArg(args, kFifth, true));
  // Too big a result: the call fails without a result.
  if (!replaced) return 1;
  SetResultText(result, replaced, mode);
  return 0;
}

unsigned long StrUpperCase(NamedObject*, NativeArguments* args, TaggedValue& result, ObjEnvironment*) {
  const CharMode mode = ModeArg(args, kSecond);
  const TextArgument text(args, kFirst, mode);
  SetResultText(result, text.HasText() ? std::optional(UpperText(text.Text(), mode)) : std::nullopt, mode);
  return 0;
}

unsigned long StrLowerCase(NamedObject*, NativeArguments* args, TaggedValue& result, ObjEnvironment*) {
  const CharMode mode = ModeArg(args, kSecond);
  const TextArgument text(args, kFirst, mode);
  SetResultText(result, text.HasText() ? std::optional(LowerText(text.Text(), mode)) : std::nullopt, mode);
  return 0;
}

// The application object holds a requested history until a script
// releases it.
unsigned long RequestStringHistory(NamedObject*, NativeArguments* args, TaggedValue& result, ObjEnvironment*) {
  const TextArgument category(args, kFirst, CharMode::kSingleByte);
  const TextArgument name(args, kSecond, CharMode::kSingleByte);
  const std::string categoryText(category.Text());
  const std::string nameText(name.Text());
  VHistoryMemo* history = RequestPersistMemo(
      category.HasText() ? categoryText.c_str() : nullptr, name.HasText() ? nameText.c_str() : nullptr,
      g_scriptContext ? g_scriptContext->appModel : nullptr, IntArg(args, kThird, 20));
  result.Clearance();
  ObjType* type = g_scriptContext ? g_scriptContext->GetObjectClass("StringHistory") : nullptr;
  result = TaggedValue(
      static_cast<TypeTag*>(type && type != KernelType(kKernelVoid) ? type : KernelType(kKernelObject)), ZeroValue());
  result.value.p = static_cast<NamedObject*>(history);
  return 0;
}

unsigned long ReleaseStringHistory(NamedObject*, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  auto* history = dynamic_cast<VHistoryMemo*>(object_natives::ObjectArg(args, kFirst));
  if (history) ReleaseHistoryMemo(history, g_scriptContext ? g_scriptContext->appModel : nullptr);
  return 0;
}

unsigned long GetPathAndFilter(NamedObject*, NativeArguments* args, TaggedValue& result, ObjEnvironment*) {
  const TextArgument path(args, kFirst, CharMode::kSingleByte);
  if (!path.HasText() || path.Text().empty()) {
    SetTwoTexts(result, std::nullopt, std::nullopt, CharMode::kSingleByte);
    return 0;
  }
  const auto [folder, filter] = PathAndFilter(path.Text());
  SetTwoTexts(result, folder, filter, CharMode::kSingleByte);
  return 0;
}

}  // namespace string_builtins
