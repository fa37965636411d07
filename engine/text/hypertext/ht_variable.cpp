/*
 * Works out the text shown for a hypertext's variables, such as a file's name, a date or a
 * picture's width. EnsureText() gathers the facts about the current file, adds the language's date
 * and time patterns and lets HTVariableText() choose by tag. The result is cached in the variable
 * until Invalidate() drops it, so a change to the facts has to be followed by
 * InvalidHyperTextVariable(), as SetHyperTextFileInfo() does. Facts come from several sources
 * tried in a fixed order, and many missing ones show as a word in angle brackets.
 */
#include "engine/text/hypertext/ht_variable.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

#include "engine/app/app_context.h"
#include "engine/app/library/global_values.h"
#include "engine/core/date_time.h"
#include "engine/core/memory.h"
#include "engine/pixels/image_struct.h"
#include "engine/platform/image/files/shared_images.h"
#include "engine/platform/image/objects/image_object.h"
#include "engine/script/objects/data_pool.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/module_registry.h"
#include "engine/script/objects/map_dictionary.h"
#include "engine/script/types/dynamic_string.h"
#include "engine/script/types/value.h"
#include "engine/script/script_context.h"
#include "engine/script/system/date_time_format.h"
#include "engine/text/hypertext/ht_navigation.h"
#include "engine/text/hypertext/hyper_text.h"
#include "engine/text/hypertext/markup_values.h"

namespace {

std::string Placeholder(const std::string& word) { return "<" + word + ">"; }

// With the word "description", an empty key gives <description> and the key "title" gives <title>.
std::string KeyOr(const std::string& key, const char* word) { return Placeholder(key.empty() ? word : key); }

// The file's name after its folders.
std::string NameOfPath(const std::string& path) {
  // Both kinds of slash count as separators. A path that ends in one gives an empty name.
  const size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::optional<int64_t> FileSizeOf(const std::string& path) {
  struct stat info {};
  // Only regular files have a size here; a folder counts as unreadable, like a missing file.
  if (path.empty() || stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  return int64_t(info.st_size);
}

std::string Printed(const char* pattern, double value) {
  // The pattern must take exactly one double. Output longer than 63 characters is cut, and the
  // buffer still ends in a zero.
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, pattern, value);
  return buffer;
}

// Up to 8 bits the text is the number of values the depth can hold: 4 bits give 16. An unknown
// depth gives the placeholder.
std::optional<std::string> ColoursText(const std::optional<int>& depth) {
  if (!depth) return Placeholder("image color");
  switch (*depth) {
    case 1: return "2";
    case 2: return "4";
    case 4: return "16";
    case 8: return "256";
    case 16: return "16M";
    default: return "true color";
  }
}

// The key picks a part of the account's name, whatever its letter case: for "ab cd", "first" gives
// "ab" and "last" gives "cd". Any other key, or a name without blanks, gives the whole name.
std::optional<std::string> UserNameText(const std::string& key) {
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_name)
    return std::nullopt;
  // The entry's strings lie in the local buffer, so the name is copied out before it goes.
  std::string name = found->pw_name;
  if (EqualIgnoringCase(key, "first")) return name.substr(0, name.find(' '));
  if (EqualIgnoringCase(key, "last")) {
    // Trailing blanks would make the last part empty. For a name of blanks alone, npos + 1 wraps
    // to 0 and everything is erased.
    name.erase(name.find_last_not_of(' ') + 1);
    const size_t blank = name.rfind(' ');
    return blank == std::string::npos ? name : name.substr(blank + 1);
  }
  return name;
}

// Splits the key at commas, semicolons, form feeds and newlines. Three parts are passed as they
// stand, while two use the first part twice: "a,b" asks for a, a, b. Any other count, or a value
// that is not found, shows <registry>.
std::optional<std::string> RegistryText(const std::string& key) {
  std::vector<std::string> parts(1);
  for (char c : key) {
    if (c == ',' || c == ';' || c == '\f' || c == '\n')
      parts.emplace_back();
    else
      parts.back() += c;
  }
  const char* value = nullptr;
  if (g_appContext && parts.size() == 3)
    value = g_appContext->GetRegistryValue(parts[0].c_str(), parts[1].c_str(), parts[2].c_str(), nullptr);
  else if (g_appContext && parts.size() == 2)
    value = g_appContext->GetRegistryValue(parts[0].c_str(), parts[0].c_str(), parts[1].c_str(), nullptr);
  return value ? std::string(value) : Placeholder("registry");
}

// The file's last-write date and time, through the files module.
bool ModifiedTimeOf(const std::string& path, int32_t& date, int32_t& time) {
  // The file facts come through registered functions, and without one for the time the answer is
  // false, as for an empty path.
  const FileFactHooks hooks = RegisteredFileFactHooks();
  if (path.empty() || !hooks.modifiedTime || !hooks.modifiedTime(path.c_str(), date, time)) return false;
  return true;
}

// The application's language for date and time patterns; none without an
// application.
const LanguageSpec* AppLanguage(NamedObject* object) {
  return g_appContext ? g_appContext->GetLanguage(nullptr, object) : nullptr;
}

std::string DefaultDatePattern(const LanguageSpec* language) {
  return GetDateTimeFormat(language, kFieldYear | kFieldMonth | kFieldDay);
}

std::string DefaultTimePattern(const LanguageSpec* language) {
  return GetDateTimeFormat(language, kFieldHour | kFieldMinute | kFieldSecond);
}

// The value of an attribute as the script writes it; none without one.
std::optional<std::string> AttributeText(NamedObject* object, const std::string& name) {
  TaggedValue value;
  if (!object || name.empty() || !object->GetAttributeValue(name.c_str(), value)) return std::nullopt;
  if (value.Kind() == kValueString) {
    // The text is copied before Clearance() gives up the value that holds it.
    std::string text = value.value.s ? value.value.s : "";
    value.Clearance();
    return text;
  }
  DynamicString shown;
  value.ValueName(shown, object);
  value.Clearance();
  return std::string(shown.Text());
}

std::optional<std::string> LookedUp(NamedObject* dictionary, const std::string& key) {
  auto* map = dynamic_cast<MapDictionary*>(dictionary);
  const char* value = map && !key.empty() ? map->Map(key.c_str()) : nullptr;
  if (value) return std::string(value);
  return std::nullopt;
}

std::optional<std::string> PixelsText(const std::optional<int>& pixels, const char* word) {
  // A negative measure counts as unknown, just like a missing one.
  if (!pixels || *pixels < 0) return Placeholder(word);
  return std::to_string(*pixels);
}

void LogUnreadableFile(const std::string& path) {
  if (g_scriptContext) g_scriptContext->LogFault("The file \"" + path + "\" of a hypertext variable cannot be read");
}

// A key serves as the pattern. Without one, a file date uses the date pattern, while a file time
// shows date and time: the patterns "D" and "T" combine to "D T". An unreadable file is logged and
// shown as a placeholder.
std::optional<std::string> FileStampText(int tag, const std::string& key, const HTVariableFacts& facts) {
  const char* word = tag == kVarFileDate ? "file date" : "file time";
  const std::string& path = facts.path;
  if (path.empty()) return Placeholder(word);
  int32_t date = 0, time = 0;
  if (!ModifiedTimeOf(path, date, time)) {
    LogUnreadableFile(path);
    return Placeholder(word);
  }
  if (tag == kVarFileDate) return FormatDateString(date, (key.empty() ? facts.datePattern : key).c_str());
  const std::string pattern = key.empty() ? facts.datePattern + " " + facts.timePattern : key;
  return GetDateTimeString(nullptr, date, time, pattern.c_str());
}

// The facts of a picture record through the files module.
bool SpecFacts(NamedObject* spec, HTVariableFacts& facts) {
  const FileFactHooks hooks = RegisteredFileFactHooks();
  FileSpecFacts known;
  if (!spec || !hooks.specFacts || !hooks.specFacts(spec, known)) return false;
  // A path that is already known stays, and negative measures mean unknown and replace nothing.
  // When the answer is false, the facts have not been touched.
  if (facts.path.empty()) facts.path = known.path;
  if (known.width >= 0) facts.width = known.width;
  if (known.height >= 0) facts.height = known.height;
  facts.description = known.description;
  facts.exif = hooks.specExif ? hooks.specExif(spec) : nullptr;
  return true;
}

void PictureFacts(ImageStruct* picture, HTVariableFacts& facts) {
  if (!picture) return;
  facts.width = picture->Width();
  facts.height = picture->Height();
  facts.bitDepth = picture->BitsPerPixel();
}

// The picture the application shares for that path; false when it has none.
bool SharedPictureFacts(const std::string& path, HTVariableFacts& facts) {
  ObjType* still = KernelType(kKernelImageStruct);
  DataShared* entry = path.empty() ? nullptr : FindSharedDataByPath(path.c_str(), still, KernelType(kKernelImageStream));
  if (!entry) return false;
  ObjType* type = nullptr;
  void* data = entry->GetData(type);
  // Only a still picture gives its measures. An image stream still counts as found, so
  // CurrentFileFacts() then looks no further for a picture.
  if (type == still) PictureFacts(static_cast<ImageStruct*>(data), facts);
  return true;
}

ImageObject* ImageNamed(NamedObject* object, const char* name) {
  return object ? dynamic_cast<ImageObject*>(NamedObjectOf(object->MyChild(name))) : nullptr;
}

// The image object a hypertext shows the facts of: its holder, else the
// holder's holder, else that one's "image" or its "picture_frame"'s
// "image".
ImageObject* HolderImage(HyperText& hypertext) {
  // The nearest image wins: the holder itself is tried first, then the object around it, and after
  // that the named children of that outer object.
  NamedObject* holder = NamedObjectOf(hypertext.parent);
  if (auto* image = dynamic_cast<ImageObject*>(holder)) return image;
  NamedObject* outer = holder ? NamedObjectOf(holder->parent) : nullptr;
  if (auto* image = dynamic_cast<ImageObject*>(outer)) return image;
  if (ImageObject* image = ImageNamed(outer, "image")) return image;
  return ImageNamed(outer ? NamedObjectOf(outer->MyChild("picture_frame")) : nullptr, "image");
}

// Adds the path if none is known, from the shared picture's source or else its name, and then the
// measures. True means just that there was an image, even if its picture gave no facts.
bool ImageObjectFacts(ImageObject* image, HTVariableFacts& facts) {
  if (!image) return false;
  // The shared picture is named after its file.
  if (DataShared* shared = image->pixmap; facts.path.empty() && shared) {
    if (shared->source)
      facts.path = shared->source;
    else if (!shared->IsAnonymous())
      facts.path = shared->Name();
  }
  PictureFacts(image->GetPixmapImageStruct(), facts);
  return true;
}

NamedObject* GlobalObject(const char* name) {
  TaggedValue value;
  if (!GetGlobalValue(name, value)) return nullptr;
  // Kinds below kFirstClassCode are not objects, so their value must not be read as a pointer to
  // one.
  NamedObject* object = value.Kind() >= kFirstClassCode ? static_cast<NamedObject*>(value.value.p) : nullptr;
  value.Clearance();
  return object;
}

}  // namespace

// Also tells of an unreadable file in the log. No value makes the variable show nothing, unlike
// the placeholders of other tags.
std::optional<std::string> HTFileSizeText(int tag, const std::string& path) {
  const std::optional<int64_t> size = FileSizeOf(path);
  if (!size) {
    LogUnreadableFile(path);
    return std::nullopt;
  }
  switch (tag) {
    case kVarFileSize:
      // This form counts in thousands and drops the rest, so 999 bytes give "999" and 1500 give
      // "1K". The two forms below divide by 1024 and print six decimals: 1536 bytes give
      // "1.500000K".
      return *size < 1000 ? std::to_string(*size) : std::to_string(*size / 1000) + "K";
    case kVarFileSizeInKB: return Printed("%fK", double(*size) / 1024.0);
    default: return Printed("%fM", double(*size) / (1024.0 * 1024.0));
  }
}

// Chooses the text by tag from facts gathered beforehand, so only file sizes, file stamps, the
// clock and the lookups by key reach outside them.
std::optional<std::string> HTVariableText(int tag, const std::string& key, const HTVariableFacts& facts) {
  const std::string name = NameOfPath(facts.path);
  // The name with extension, the type and the path are shown only for a variable inside a
  // hypertext; the bare name needs just a path.
  const bool fileShown = !facts.path.empty() && facts.inHyperText;
  switch (tag) {
    case kVarFileName:
      // The bare name ends at the first dot but the type begins after the last: "a.tar.gz" gives
      // "a" here and "gz" as the type.
      return facts.path.empty() ? Placeholder("file name") : name.substr(0, name.find('.'));
    case kVarFileNameAndExt: return fileShown ? name : Placeholder("file name");
    case kVarFileType: {
      const size_t dot = name.rfind('.');
      return fileShown && dot != std::string::npos ? name.substr(dot + 1) : Placeholder("file type");
    }
    case kVarFilePath: return fileShown ? facts.path : Placeholder("file path");
    case kVarFileSize:
    case kVarFileSizeInKB:
    case kVarFileSizeInMB: return HTFileSizeText(tag, facts.path);
    case kVarFileDate:
    case kVarFileTime: return FileStampText(tag, key, facts);
    case kVarToday:
    case kVarNow: {
      int32_t date = 0, time = 0;
      GetCurrentDateTime(date, time);
      return tag == kVarToday ? FormatDateString(date, facts.datePattern.c_str())
                              : FormatTimeString(time, facts.timePattern.c_str());
    }
    case kVarImageRes: return facts.resolution ? std::to_string(*facts.resolution) : Placeholder("image dpi");
    case kVarImageWidth: return PixelsText(facts.width, "image width");
    case kVarImageHeight: return PixelsText(facts.height, "image height");
    case kVarImageColors: return ColoursText(facts.bitDepth);
    case kVarImageBitDepth: return facts.bitDepth ? std::to_string(*facts.bitDepth) : Placeholder("color depth");
    case kVarDescription: return LookedUp(facts.description, key).value_or(KeyOr(key, "description"));
    case kVarCameraInfo: return AttributeText(facts.exif, key).value_or(KeyOr(key, "camero info"));
    case kVarRegistry: return RegistryText(key);
    case kVarGlobal: {
      const char* value = key.empty() ? nullptr : GetGlobalString(key.c_str());
      // A key without a value shows itself: "abc" gives <abc>.
      return value ? std::string(value) : Placeholder(key);
    }
    case kVarUserName: return UserNameText(key);
    case kVarUserDefined:
      return LookedUp(g_appContext ? g_appContext->GetAppVariableDic() : nullptr, key).value_or(Placeholder(key));
    default: return Placeholder("variable");
  }
}

void HTVariable::Clearance() {
  MemFree(key);
  key = nullptr;
  HTString::Clearance();
}

void HTVariable::WhenAttributeChanged(void* field) {
  // The argument is the address of the changed member. Another tag means another text, so the
  // cached one is dropped.
  if (field == &tag) Invalidate();
  HTString::WhenAttributeChanged(field);
}

// Tries the text's own record, the shared picture for its path, a record in its holder, a nearby
// image object and last the global record, stopping at the first that answers. A path set on the
// hypertext is kept throughout, as later sources fill in only an empty one.
HTVariableFacts CurrentFileFacts(HyperText* hypertext) {
  HTVariableFacts facts;
  facts.inHyperText = hypertext != nullptr;
  if (hypertext && hypertext->filePath) facts.path = hypertext->filePath;
  bool found = hypertext && SpecFacts(hypertext->fileInfo, facts);
  if (!found) found = SharedPictureFacts(facts.path, facts);
  if (!found && hypertext) found = SpecFacts(NamedObjectOf(hypertext->parent), facts);
  if (!found && hypertext) found = ImageObjectFacts(HolderImage(*hypertext), facts);
  if (!found) SpecFacts(GlobalObject("CurrentFileSpec"), facts);
  // The global path is the last resort, used when a source answered without a path or none
  // answered.
  if (facts.path.empty())
    if (const char* path = GetGlobalString("CurrentFilePath")) facts.path = path;
  return facts;
}

// Replaces the file path and record that a text's variables describe. An empty path is stored as
// null, and without a record the old one is still removed.
void SetHyperTextFileInfo(HyperText* hypertext, const char* path, NamedObject* spec) {
  if (!hypertext) return;
  MemFree(hypertext->filePath);
  hypertext->filePath = path && *path ? NewString(path) : nullptr;
  if (NamedObject* old = hypertext->fileInfo) {
    // The link is emptied and the reference given back before the old record is freed, so the
    // hypertext does not point to it meanwhile.
    hypertext->fileInfo = nullptr;
    old->SubRefObject(hypertext);
    old->RemoveForDelete();
    TreeNode::Free(old);
  }
  const FileFactHooks hooks = RegisteredFileFactHooks();
  if (spec && hooks.copySpec) {
    // The hypertext gets a copy of its own, so the caller's record stays with the caller.
    hypertext->fileInfo = hooks.copySpec(spec, hypertext, path);
    if (hypertext->fileInfo) hypertext->fileInfo->AddRefObject(hypertext);
    // A record for the variables, never drawn among the paragraphs.
    if (NamedDrawingObject* record = DrawableOf(hypertext->fileInfo)) record->draw_style |= kDrawStyleHidden;
  }
  // Comes last, so that variables worked out again afterwards find the new path and record.
  InvalidHyperTextVariable(hypertext);
}

// Gives whether there is text to show, working it out on first need. Text already present is used
// as it is, even when empty.
bool HTVariable::EnsureText() {
  if (text) return *text != 0;
  HTVariableFacts facts = CurrentFileFacts(FindParentHyperText(this));
  const LanguageSpec* language = AppLanguage(this);
  facts.datePattern = DefaultDatePattern(language);
  facts.timePattern = DefaultTimePattern(language);
  const std::optional<std::string> shown = HTVariableText(tag, key ? key : "", facts);
  // An empty result is not cached, so the next call tries again, for instance after the file has
  // become readable.
  if (!shown || shown->empty()) return false;
  text = NewString(shown->c_str());
  return true;
}

void HTVariable::RenderOnLine(float atX, float atY, float height, float lineHeight, float width) {
  PlaceElementOnLine(*this, style, atX, atY, height, lineHeight);
  // Kept for MySize() and LHitTest(), which have no other record of the width the layout gave.
  placedWidth = width;
}

// Before it is placed, or after UnPlace(), a variable takes no room.
WH HTVariable::MySize() { return placed ? WH{placedWidth, lineHeight} : WH{0, 0}; }

void HTVariable::UnPlace() {
  HTString::UnPlace();
  placedWidth = 0;
}

// The point is relative to the variable's own corner, and its edges count as inside: at a width of
// 40, both 0 and 40 hit. A miss returns null with code 0.
NamedDrawingObject* HTVariable::LHitTest(float px, float py, unsigned long& code, unsigned long /*flags*/) {
  code = 0;
  const bool inText = FindParentHyperText(this) && dynamic_cast<HTPara*>(NamedObjectOf(parent));
  if (!placed || !inText || placedWidth <= 0 || lineHeight <= 0) return nullptr;
  if (px < 0 || py < 0 || px > placedWidth || py > lineHeight) return nullptr;
  code = kHitCodeHit;
  return this;
}

// Null is what makes EnsureText() work the text out again. The layout is not touched here, so a
// caller that needs new line breaks must ask for them.
void HTVariable::Invalidate() {
  MemFree(text);
  text = nullptr;
}

// Drops the cached text of every variable in the paragraphs, generated ones included, so those
// copied in from openings are renewed too.
void InvalidHyperTextVariable(HyperText* hypertext) {
  bool any = false;
  for (HTPara* paragraph = GetFirstPara(hypertext); paragraph; paragraph = GetNextPara(hypertext, paragraph)) {
    for (HTElement* e = GetParaFirstElement(paragraph, false); e; e = GetParaNextElement(paragraph, e, false)) {
      auto* variable = dynamic_cast<HTVariable*>(e);
      // A variable without text has nothing outdated to drop and gives no reason for a new layout.
      if (!variable || !variable->text) continue;
      variable->Invalidate();
      any = true;
    }
  }
  // The layout is dropped once after the walk, and only if some text went. For a null hypertext
  // the walk finds nothing, so the pointer is not used here.
  if (any) hypertext->UnRender();
}
