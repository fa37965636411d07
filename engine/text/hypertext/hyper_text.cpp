/*
 * Turns markup, files and plain text into a tree of paragraph and element objects, and that tree
 * back into plain fields and markup. Reading passes through a HyperDocument, whose paragraphs are
 * then made into child objects; writing collects the same fields from the children and hands them
 * to the markup writer with the style sheet. Definitions inside the markup go through the script
 * loader, with a shared depth count that stops endless nesting. Methods that change the content
 * take the hypertext out of its layout first, and a new object gets its fields before it is
 * initialised.
 */
#include "engine/text/hypertext/hyper_text.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <type_traits>

#include "engine/core/memory.h"
#include "engine/platform/guest_policy.h"
#include "engine/platform/platform_context.h"
#include "engine/script/compiler/lexica.h"
#include "engine/script/system/file_search.h"
#include "engine/script/load/script_loader.h"
#include "engine/script/objects/object_writer.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/value.h"
#include "engine/text/hypertext/ht_elements.h"
#include "engine/text/hypertext/ht_styles.h"
#include "engine/text/hypertext/ht_variable.h"
#include "engine/text/hypertext/markup_writer.h"

namespace {

// The length of one unit, which the markup's positions are counted in.
constexpr float kMarkupUnitScale = 1.0f;
// How deep definitions read from markup may nest: a style's opening and an
// embedded object may be hypertexts whose markup holds definitions again.
constexpr int kDefinitionDepth = 8;

// One more level of definitions while it lives.
class DefinitionLevel {
 public:
  // Counts itself before TooDeep is asked, so with a limit of 8 the ninth nested level is refused.
  // The destructor lowers the count on every way out, the refusal included.
  DefinitionLevel() { ++depth_; }
  ~DefinitionLevel() { --depth_; }
  DefinitionLevel(const DefinitionLevel&) = delete;
  DefinitionLevel& operator=(const DefinitionLevel&) = delete;
  bool TooDeep() const { return depth_ > kDefinitionDepth; }

 private:
  static thread_local int depth_;
};

// One count for each thread, shared by style definitions and embedded objects, so a chain that
// alternates between the two is bounded as well.
thread_local int DefinitionLevel::depth_ = 0;

// Decides whether text read later may join the run already there; two missing styles match, one
// missing style does not.
bool SameRunStyle(const DocElement& a, const DocElement& b) {
  if (!a.style || !b.style) return !a.style && !b.style;
  return SameTextStyle(*a.style, *b.style, kMarkupUnitScale);
}

// Null when there is no script context, when the class is unknown or resolves to the void type, or
// when the object made is not a T. Callers must test the result.
template <typename T>
T* Make(const char* className, const char* name, NamedObject* parent) {
  ObjType* type = g_scriptContext ? g_scriptContext->GetObjectClass(className) : nullptr;
  if (!type || type == KernelType(kKernelVoid)) return nullptr;
  return dynamic_cast<T*>(g_scriptContext->CreateObject(type, name, parent));
}

// The children form a ring, so the walk ends when the next one is the first again. The next child
// is read after the visit, so a visit must not remove or free the child it is given.
template <typename Visit>
void ForEachChildOf(TreeNode* node, Visit visit) {
  TreeNode* first = node ? node->firstChild : nullptr;
  for (TreeNode* child = first; child; child = child->Next() == first ? nullptr : child->Next()) visit(child);
}

// Empty text is kept as a null pointer, which ElementFields turns back into an empty string.
char* CopyOrNone(const std::string& text) { return text.empty() ? nullptr : NewString(text.c_str()); }

// Whether an embedded object's definition is a holder of its own (": HTObject
// {...}", named or not) rather than the object to hold.
bool IsHolderDefinition(const std::string& definition) {
  // The colon must come before any brace, since a colon inside the braces belongs to the body: ":
  // HTObject {" is a holder, "Button { a: 1 }" is not. The character after the class name is
  // tested so that a longer name such as "HTObjectX" does not match.
  const size_t colon = definition.find(':');
  const size_t brace = definition.find('{');
  if (colon == std::string::npos || (brace != std::string::npos && brace < colon)) return false;
  const size_t start = definition.find_first_not_of(" \t\r\n", colon + 1);
  return start != std::string::npos && definition.compare(start, 8, "HTObject") == 0 &&
         (start + 8 >= definition.size() || !std::isalnum(static_cast<unsigned char>(definition[start + 8])));
}

// A holder as its definition: the object form without the leading keyword.
std::string HolderDefinition(HTObject& holder) {
  const std::string form = ObjectText(&holder, kWriteChangedOnly);
  // Without the keyword and the writer's remark, on one line: blanks, tabs
  // and line ends outside strings become one blank.
  size_t start = form.find_first_not_of(" \t\r\n");
  // The keyword is cut because AddEmbeddedObject puts "object " in front of a definition again
  // when it reads it.
  if (start != std::string::npos && form.compare(start, 6, "object") == 0) start += 6;
  std::string text;
  bool quoted = false;
  for (size_t i = start == std::string::npos ? form.size() : start; i < form.size(); ++i) {
    const char c = form[i];
    if (!quoted && c == '/' && i + 1 < form.size() && form[i + 1] == '/') {
      // A remark that ends the text has no line end; the smaller value then ends the loop.
      i = std::min(form.find('\n', i), form.size());
      continue;
    }
    // An escaped character is copied together with its backslash, so an escaped quote does not end
    // the string and the blanks after it are kept.
    if (quoted && c == '\\' && i + 1 < form.size()) {
      text += c;
      text += form[++i];
      continue;
    }
    if (c == '"') quoted = !quoted;
    const bool blank = !quoted && (c == ' ' || c == '\t' || c == '\r' || c == '\n');
    if (blank) {
      if (!text.empty() && text.back() != ' ') text += ' ';
    } else {
      text += c;
    }
  }
  while (!text.empty() && (text.back() == ' ' || text.back() == ';')) text.pop_back();
  return text;
}

// Null for kinds that cannot be made from a class name alone; AddElement sends embedded objects
// elsewhere before it asks.
const char* ElementClassName(ElementKind kind) {
  switch (kind) {
    case ElementKind::kString: return "HTString";
    case ElementKind::kTab: return "HTTab";
    case ElementKind::kBlank: return "HTBlank";
    case ElementKind::kBreak: return "HTBreak";
    case ElementKind::kCount: return "HTCount";
    case ElementKind::kAnchor: return "HTAnchor";
    case ElementKind::kTime: return "HTTime";
    case ElementKind::kDate: return "HTDate";
    case ElementKind::kVariable: return "HTVariable";
    default: return nullptr;
  }
}

// The plain fields of one element object; none for objects of other kinds.
std::optional<DocElement> ElementFields(NamedObject* object) {
  // A paragraph's children also include its style object, which is no element; the empty result
  // lets Document pass over it.
  auto* element = dynamic_cast<HTElement*>(object);
  if (!element) return std::nullopt;
  DocElement fields;
  fields.kind = element->Kind();
  fields.generated = element->generated;
  if (auto* styled = dynamic_cast<HTStyledElement*>(element); styled && styled->style)
    fields.style = styled->style->Fields();
  if (auto* run = dynamic_cast<HTString*>(element)) fields.text = run->text ? run->text : "";
  // A variable is also an HTString, so the line before has just stored its computed text. This
  // must come after it, so that the key is kept and not a value that was valid only for a moment.
  if (auto* variable = dynamic_cast<HTVariable*>(element)) {
    fields.text = variable->key ? variable->key : "";
    fields.variable_tag = variable->tag;
  }
  if (auto* blank = dynamic_cast<HTBlank*>(element)) {
    fields.width = blank->width;
    fields.height = blank->height;
  }
  if (auto* brk = dynamic_cast<HTBreak*>(element)) fields.clear = brk->clear;
  if (auto* count = dynamic_cast<HTCount*>(element)) {
    fields.count_format = count->format;
    fields.number = count->number;
  }
  if (auto* anchor = dynamic_cast<HTAnchor*>(element)) fields.text = anchor->name ? anchor->name : "";
  if (auto* stamp = dynamic_cast<HTStamp*>(element)) {
    fields.mode = stamp->mode;
    fields.format = stamp->format ? stamp->format : "";
    fields.stored = stamp->value;
  }
  if (auto* embedded = dynamic_cast<HTObject*>(element)) {
    // A holder that shows nothing is left out of the document, and so out of the written markup.
    if (!embedded->obj) return std::nullopt;
    fields.text = HolderDefinition(*embedded);
  }
  return fields;
}

}  // namespace

void HyperText::Clearance() {
  MemFree(filePath);
  filePath = nullptr;
  NamedDrawingObject::Clearance();
}

// Gives back the reference on the file information and clears the field before the base class goes
// on, so that nothing later uses it.
void HyperText::BeforeChildClearance() {
  if (fileInfo) fileInfo->SubRefObject(this);
  fileInfo = nullptr;
  NamedDrawingObject::BeforeChildClearance();
}

// The field is cleared here without giving the reference back, because the object itself is going.
// The address of the cleared field is returned; other objects are left to the base class.
void* HyperText::RefObjectDeleted(NamedObject* gone) {
  if (gone && gone == fileInfo) {
    fileInfo = nullptr;
    return &fileInfo;
  }
  return NamedDrawingObject::RefObjectDeleted(gone);
}

// The path is duplicated because each hypertext frees its own in Clearance. Copying onto itself
// stops early; otherwise the path would be freed before it is read.
void HyperText::TransferAttributes(Object* target, Dictionary* map) {
  NamedDrawingObject::TransferAttributes(target, map);
  auto* copy = dynamic_cast<HyperText*>(target);
  if (!copy || copy == this) return;
  MemFree(copy->filePath);
  copy->filePath = filePath ? NewString(filePath) : nullptr;
}

// Filled with the standard styles at first use; an empty sheet is what marks it as not yet filled.
const StyleSheet& HyperText::Sheet() {
  if (sheet_.empty()) sheet_ = StandardStyleSheet(kMarkupUnitScale);
  return sheet_;
}

void HyperText::DefineSheetStyle(const ParaStyleFields& style) {
  // Fills the sheet before the new style is added. If the style went into an empty sheet, the
  // sheet would no longer be empty and the standard styles would never be loaded.
  Sheet();
  UnRender();
  auto same = std::find_if(sheet_.begin(), sheet_.end(), [&](const ParaStyleFields& s) { return s.name == style.name; });
  if (same != sheet_.end()) *same = style;
  else sheet_.push_back(style);
}

// Gives the fields of the first object of the wanted style class, or none when the definition
// yields no such object. The fields are copied out, so nothing of the compiled objects outlives
// the call.
template <typename Style, typename Fields>
std::optional<Fields> HyperText::CompiledStyle(const std::string& definition) {
  // Nested definitions are bounded: deeper ones are refused.
  const DefinitionLevel level;
  if (level.TooDeep()) return std::nullopt;
  // Compiled as passive data under the hypertext, read and let go.
  const std::string text = "object " + definition;
  const std::vector<NamedObject*> made =
      LoadObjectsFromText(text.c_str(), this, static_cast<unsigned long>(kLoadNoScripts));
  std::optional<Fields> fields;
  for (NamedObject* object : made) {
    auto* style = dynamic_cast<Style*>(object);
    if constexpr (std::is_same_v<Style, HTParaStyle>) {
      // Spacings the definition names replace the application's default.
      if (style) style->spacingSet = definition.find("spacing_") != std::string::npos;
    }
    if (style && !fields) fields = style->Fields();
    // Each object made is removed and freed, not just the style that was used; any left over would
    // remain as children of the hypertext.
    object->RemoveForDelete();
    TreeNode::Free(object);
  }
  return fields;
}

// Collects the children first and frees them afterwards, because freeing one during the walk would
// break the ring being followed. The layout is undone before that, while the elements still exist.
void HyperText::ClearDocument() {
  UnRender();
  std::vector<NamedObject*> children;
  ForEachChildOf(this, [&](TreeNode* child) {
    if (NamedObject* object = NamedObjectOf(child)) children.push_back(object);
  });
  for (NamedObject* child : children) {
    child->RemoveForDelete();
    TreeNode::Free(child);
  }
}

// Adds to what is already there; callers that want to replace the content call ClearDocument
// first. Errors do not undo anything: the paragraphs that could be read are added and the errors
// are returned for the caller to log.
std::vector<MarkupError> HyperText::ReadMarkup(std::string_view markup, bool trusted, bool continueLastParagraph) {
  UnRender();
  HyperDocument document;
  HTPara* last = nullptr;
  ForEachChildOf(this, [&](TreeNode* child) {
    if (auto* paragraph = dynamic_cast<HTPara*>(NamedObjectOf(child))) last = paragraph;
  });
  MarkupReadOptions options;
  options.unitScale = kMarkupUnitScale;
  options.textStyleDefinition = [this](const std::string& definition) {
    return CompiledStyle<HTTextStyle, TextStyleFields>(definition);
  };
  options.paraStyleDefinition = [this](const std::string& definition) {
    return CompiledStyle<HTParaStyle, ParaStyleFields>(definition);
  };
  // Without an earlier paragraph there is nothing to continue, so the markup is then read as a
  // fresh document.
  options.continueLastParagraph = continueLastParagraph && last;
  if (options.continueLastParagraph) document.paragraphs.emplace_back();
  std::vector<MarkupError> errors = ReadHyperTextMarkup(markup, document, options);
  for (size_t i = 0; i < document.paragraphs.size(); ++i) {
    if (i == 0 && options.continueLastParagraph) {
      ContinueParagraph(*last, document.paragraphs[0].elements, trusted);
      continue;
    }
    AddParagraph(document.paragraphs[i], trusted);
  }
  return errors;
}

// Joins the first new run to the last old one when their styles agree, so "Hel" followed by "lo"
// becomes the single run "Hello". Whatever remains is added as new elements.
void HyperText::ContinueParagraph(HTPara& paragraph, const std::vector<DocElement>& elements, bool trusted) {
  auto next = elements.begin();
  auto* run = dynamic_cast<HTString*>(NamedObjectOf(paragraph.LastChild()));
  const std::optional<DocElement> tail = run ? ElementFields(run) : std::nullopt;
  // The kind is tested as well because a variable also passes the cast to HTString, and its text
  // must not be extended.
  if (next != elements.end() && tail && tail->kind == ElementKind::kString && next->kind == ElementKind::kString &&
      SameRunStyle(*tail, *next)) {
    // The joined text is built before the old one is freed.
    char* joined = NewString((tail->text + next->text).c_str());
    MemFree(run->text);
    run->text = joined;
    ++next;
  }
  for (; next != elements.end(); ++next) AddElement(&paragraph, *next, trusted);
}

// Null markup just empties the hypertext. The result is true even when the markup had errors;
// those go to the log. The markup is read with `trusted` off, so embedded objects are loaded with
// scripts disabled and as data only.
bool HyperText::SetText(const char* markup, unsigned char redraw) {
  ClearDocument();
  const std::string_view text = markup ? markup : "";
  LogMarkupErrors(text, ReadMarkup(text, false), nullptr);
  if (redraw) UpdateSelf(1);
  return true;
}

// The old content is cleared before the search, so a null name or a file that is not found leaves
// the hypertext empty.
void HyperText::SetTextInFile(const char* name) {
  ClearDocument();
  if (!name || !g_scriptContext) return;
  FileSearchPlaces places;
  g_scriptContext->GetSearchPlaces(this, places);
  FileSearchRequest request;
  request.name = name;
  request.subFolder = "hypertext";
  std::string found;
  FILE* file = ::SearchFile(request, places, found);
  if (!file) return;
  ReadMarkupFromFile(file, found);
}

// A file that cannot be opened is passed over without a message, and the content stays as it was.
void HyperText::ReadMarkupFromFile(const std::string& path) {
  if (FILE* file = std::fopen(path.c_str(), "rb")) ReadMarkupFromFile(file, path);
}

// Takes over the open file and closes it, whether or not the reading succeeds.
void HyperText::ReadMarkupFromFile(FILE* file, const std::string& found) {
  const std::optional<std::string> markup = ReadMarkupFile(file);
  std::fclose(file);
  if (!markup) {
    g_scriptContext->LogFault("The hypertext file \"" + found + "\" is larger than " +
                              std::to_string(kHyperTextFileLimit >> 20) + " MB or unreadable and was not read");
    return;
  }
  // Where the file lies decides how its embedded objects are loaded: only a file the policy counts
  // as the application's own gets the full loader options. Without a platform context the answer
  // is no.
  const bool own = g_platformContext && GuestPolicy::IsOwnFile(found.c_str(), g_platformContext->ApplicationPlaces());
  LogMarkupErrors(*markup, ReadMarkup(*markup, own), found.c_str());
}

MarkupPlace PlaceInMarkup(std::string_view markup, size_t offset, MarkupPlace start) {
  const std::string_view before = markup.substr(0, std::min(offset, markup.size()));
  const size_t lineStart = before.rfind('\n');
  if (lineStart == std::string_view::npos) return {start.line, start.column + int(before.size())};
  return {start.line + int(std::count(before.begin(), before.end(), '\n')), int(before.size() - lineStart)};
}

void LogMarkupErrors(std::string_view markup, const std::vector<MarkupError>& errors, const char* path) {
  if (errors.empty()) return;
  // The lexer takes a C string, and a view need not end in a null character.
  const std::string text(markup);
  Lexica lexer;
  // The lexer is opened on the file when there is a path and on the text itself otherwise, as the
  // second argument tells it. If that fails, nothing is logged and nothing may be popped.
  if (lexer.PushLexica(path ? path : text.c_str(), path ? 0 : 1) != 1) return;
  for (const MarkupError& error : errors) {
    const MarkupPlace place = PlaceInMarkup(markup, error.offset);
    lexer.ErrorRegisterAt(error.key.c_str(), place.line, place.column);
  }
  lexer.PopLexica();
}

void HyperText::SetParaStyle(HTParaStyle& style) {
  UnRender();
  // Copied before the walk, because `style` may belong to one of the paragraphs and be freed when
  // that paragraph gets its new one.
  const ParaStyleFields fields = style.Fields();
  ForEachChildOf(this, [&](TreeNode* child) {
    if (auto* paragraph = dynamic_cast<HTPara*>(NamedObjectOf(child))) GiveParagraphStyle(*paragraph, fields);
  });
}

// Every paragraph gets a style object of its own, made from the fields. If that object cannot be
// made, the paragraph is left without a style.
void HyperText::GiveParagraphStyle(HTPara& paragraph, const ParaStyleFields& fields) {
  if (HTParaStyle* old = paragraph.style) {
    paragraph.style = nullptr;
    old->SubRefObject(&paragraph);
    // An old style is freed only when it is the paragraph's own child; one that lives elsewhere
    // just loses this reference.
    if (old->ParentObject() == &paragraph) {
      old->RemoveForDelete();
      TreeNode::Free(old);
    }
  }
  if (auto* style = Make<HTParaStyle>("HTParaStyle", nullptr, &paragraph)) {
    style->SetFields(fields);
    style->AddRefObject(&paragraph);
    style->Initialize();
    paragraph.style = style;
  }
}

void HyperText::AddParagraph(const DocParagraph& fields, bool trusted) {
  UnRender();
  // A name already used by a child is dropped and the paragraph is made without one, so a lookup
  // by name still finds the earlier child.
  const bool nameFree = !fields.name.empty() && !MyChild(fields.name.c_str());
  HTPara* paragraph = Make<HTPara>("HTPara", nameFree ? fields.name.c_str() : nullptr, this);
  if (!paragraph) return;
  paragraph->claimed = fields.claimed;
  if (fields.style) GiveParagraphStyle(*paragraph, *fields.style);
  paragraph->Initialize();
  for (const DocElement& element : fields.elements) AddElement(paragraph, element, trusted);
}

// The reverse of ElementFields: a field added to one must be added to the other, or it is lost
// between reading and writing. The values are set before Initialize. Null when the class is
// unknown or the object cannot be made.
HTElement* HyperText::AddElement(HTPara* paragraph, const DocElement& fields, bool trusted) {
  if (fields.kind == ElementKind::kObject) return AddEmbeddedObject(paragraph, fields.text, trusted);
  const char* className = ElementClassName(fields.kind);
  HTElement* element = className ? Make<HTElement>(className, nullptr, paragraph) : nullptr;
  if (!element) return nullptr;
  if (auto* styled = dynamic_cast<HTStyledElement*>(element); styled && fields.style)
    if (HTTextStyle* style = styled->EnsureStyle()) style->SetFields(*fields.style);
  // Asked before HTString, which a variable also is: its text is a key and must not be stored as
  // the text to show.
  if (auto* variable = dynamic_cast<HTVariable*>(element)) {
    variable->key = CopyOrNone(fields.text);
    variable->tag = fields.variable_tag;
  } else if (auto* run = dynamic_cast<HTString*>(element)) {
    run->text = CopyOrNone(fields.text);
  }
  if (auto* blank = dynamic_cast<HTBlank*>(element)) {
    blank->width = fields.width;
    blank->height = fields.height;
  }
  if (auto* brk = dynamic_cast<HTBreak*>(element)) brk->clear = fields.clear;
  if (auto* count = dynamic_cast<HTCount*>(element)) {
    count->format = fields.count_format;
    count->number = fields.number;
  }
  if (auto* stamp = dynamic_cast<HTStamp*>(element)) {
    stamp->mode = fields.mode;
    stamp->format = CopyOrNone(fields.format);
    stamp->value = fields.stored;
  }
  if (auto* anchor = dynamic_cast<HTAnchor*>(element)) {
    anchor->name = CopyOrNone(fields.text);
    return anchor;  // anchors are not initialised
  }
  element->Initialize();
  return element;
}

// Takes two forms of definition: a holder written out in full, or just the object, for which a
// holder is made here. In both, the holder takes a reference on the object it shows.
HTObject* HyperText::AddEmbeddedObject(HTPara* paragraph, const std::string& definition, bool trusted) {
  const DefinitionLevel level;
  if (level.TooDeep()) {
    if (g_scriptContext)
      g_scriptContext->LogFault("An object embedded in a hypertext nests more than " + std::to_string(kDefinitionDepth) +
                                " definitions deep and is left out");
    return nullptr;
  }
  // Passive objects run nothing, not even a call in a start value.
  const unsigned long options = trusted ? 0ul : static_cast<unsigned long>(kLoadNoScripts | kLoadDataOnly);
  const std::string text = "object " + definition;
  if (IsHolderDefinition(definition)) {
    // A holder written out keeps its attachment, margin and position; the
    // object it shows is its first drawable child.
    const std::vector<NamedObject*> made = LoadObjectsFromText(text.c_str(), paragraph, options);
    auto* holder = made.empty() ? nullptr : dynamic_cast<HTObject*>(made.front());
    if (!holder) return nullptr;
    // A holder that already names its object keeps it. Otherwise the first drawable child is
    // taken; the walk goes on, but the test on `obj` ignores the later ones.
    if (!holder->obj) {
      ForEachChildOf(holder, [&](TreeNode* child) {
        if (!holder->obj && DrawableOf(child)) holder->obj = NamedObjectOf(child);
      });
      if (holder->obj) holder->obj->AddRefObject(holder);
    }
    holder->Initialize();
    return holder;
  }
  auto* holder = Make<HTObject>("HTObject", nullptr, paragraph);
  if (!holder) return nullptr;
  const std::vector<NamedObject*> made = LoadObjectsFromText(text.c_str(), holder, options);
  // The holder stays even when the definition produced nothing; it is then empty, and
  // ElementFields leaves it out.
  holder->obj = made.empty() ? nullptr : made.front();
  if (holder->obj) holder->obj->AddRefObject(holder);
  holder->Initialize();
  return holder;
}

// Copies everything into plain fields, so the result stays valid when the objects are changed or
// freed. Children that are not paragraphs are passed over.
HyperDocument HyperText::Document() {
  HyperDocument document;
  ForEachChildOf(this, [&](TreeNode* child) {
    auto* paragraph = dynamic_cast<HTPara*>(NamedObjectOf(child));
    if (!paragraph) return;
    DocParagraph fields;
    // An anonymous paragraph gets an empty name, which makes AddParagraph create it without a name
    // again.
    fields.name = paragraph->IsAnonymous() ? "" : paragraph->Name();
    fields.claimed = paragraph->claimed;
    if (paragraph->style) fields.style = paragraph->style->Fields();
    ForEachChildOf(paragraph, [&](TreeNode* node) {
      if (auto element = ElementFields(NamedObjectOf(node))) fields.elements.push_back(std::move(*element));
    });
    document.paragraphs.push_back(std::move(fields));
  });
  return document;
}

std::optional<DocElement> HTElementFields(NamedObject* object) { return ElementFields(object); }

std::string HyperText::WriteMarkup() { return WriteHyperTextMarkup(Document(), Sheet()); }

void HyperText::WriteChildrenToFile(const char*, NamedObject*, FILE* f, int& lines, int, unsigned long) {
  if (!f) return;
  const bool wasLaidOut = laidOut_;
  // The markup is written with the layout undone, and the layout is made again at the end only if
  // there was one before.
  if (wasLaidOut) UnRender();
  const std::string markup = WriteMarkup();
  // The closing tag starts on its own line; a line end is added only when the markup is not empty
  // and lacks one.
  const std::string body = "<ht>\n" + markup + (markup.empty() || markup.back() == '\n' ? "</ht>\n" : "\n</ht>\n");
  std::fputs(body.c_str(), f);
  // Keeps the caller's line count in step with the file: one line of markup adds three, counting
  // both tags.
  lines += int(std::count(body.begin(), body.end(), '\n'));
  if (wasLaidOut) ConfigureChildren(nullptr);
}

// The only one of the three makers that initialises the hypertext; callers of the others must do
// that themselves.
HyperText* CreateHypertextFromText(const char* text, NamedDrawingObject* parent) {
  HyperText* hypertext = MakeHypertextFromText(text, parent);
  if (hypertext) hypertext->Initialize();
  return hypertext;
}

// With a null path or a file that cannot be opened, the hypertext is still returned, but empty.
HyperText* MakeHypertextOfFile(const char* path, NamedObject* parent) {
  auto* hypertext = Make<HyperText>("HyperText", nullptr, parent);
  if (hypertext && path) hypertext->ReadMarkupFromFile(path);
  return hypertext;
}

// The text is taken literally: elements are built directly without the markup reader, so anything
// that looks like a tag is shown as characters. Null or empty text gives one paragraph without
// elements.
HyperText* MakeHypertextFromText(const char* text, NamedObject* parent) {
  auto* hypertext = Make<HyperText>("HyperText", nullptr, parent);
  if (!hypertext) return nullptr;
  DocParagraph paragraph;
  // An explicit default style makes AddParagraph give the paragraph a style object.
  paragraph.style = ParaStyleFields{};
  std::string_view rest = text ? text : "";
  while (!rest.empty()) {
    const size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    // Drops the first half of a Windows line end, so "ab\r\n" gives "ab" and a line holding only
    // "\r" counts as empty.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    DocElement element;
    if (line.empty()) {
      element.kind = ElementKind::kBreak;
    } else {
      element.kind = ElementKind::kString;
      element.text = std::string(line);
    }
    paragraph.elements.push_back(std::move(element));
    // A line end at the very end leaves nothing to read, so it adds no further element.
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  }
  hypertext->AddParagraph(paragraph, false);
  return hypertext;
}
