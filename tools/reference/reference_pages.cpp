/*
 * Turns the census and the meanings into Markdown text held in memory; writing it to disk is left
 * to the caller. WriteReferencePages goes module by module, and PageWriter appends a section per
 * class while adding to the shared counts and to the list of entries without a meaning. The index
 * is made last because it prints those counts. Names, types and meanings in the class tables pass
 * through Code or Cell, so that a bar in them does not split a column.
 */
#include "tools/reference/reference_pages.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

namespace {

// The pages in the order of the engine's layers and modules.
constexpr std::array<std::string_view, 10> kModuleOrder = {"script", "platform", "app",   "ui",    "text",
                                                           "vector", "animation", "files", "media", "3d"};

// A module missing from kModuleOrder gets the rank 10, the array's size, and so sorts after the
// known ones.
size_t ModuleRank(const std::string& module) {
  const auto found = std::find(kModuleOrder.begin(), kModuleOrder.end(), module);
  return size_t(found - kModuleOrder.begin());
}

// GitHub's anchor of a heading: lower case, without punctuation.
std::string Anchor(const std::string& heading) {
  std::string anchor;
  for (const char c : heading) {
    // std::isalnum and std::tolower are undefined for negative values, which a plain char can hold
    // for bytes outside ASCII.
    const auto u = static_cast<unsigned char>(c);
    if (std::isalnum(u) || c == '_' || c == '-')
      anchor += char(std::tolower(u));
    else if (c == ' ')
      anchor += '-';
  }
  return anchor;
}

// A code span that a table cell can hold: a backtick inside takes a longer
// fence, a bar is escaped.
std::string Code(const std::string& text) {
  // Two backticks with nothing between them would not form a code span, so empty text leaves the
  // cell empty.
  if (text.empty()) return "";
  std::string cell;
  for (const char c : text) {
    if (c == '|') cell += '\\';
    // A table row has to stay on one line, so a newline becomes a space.
    cell += c == '\n' ? ' ' : c;
  }
  const bool tick = cell.find('`') != std::string::npos;
  return tick ? "`` " + cell + " ``" : "`" + cell + "`";
}

// Unlike Code, this leaves the text as Markdown, so a meaning can use code spans or links of its
// own.
std::string Cell(const std::string& text) {
  std::string cell;
  for (const char c : text) {
    if (c == '|') cell += '\\';
    cell += c;
  }
  return cell;
}

// A method Move with one parameter x of type T, default 0 and result R gives "Move(x : T = 0) :
// R". An empty parameter list still gives "Move()", while hasList false gives "Move : R".
std::string Signature(const MethodRecord& method, const OverloadRecord& overload) {
  std::string text = method.name;
  if (overload.hasList) {
    text += "(";
    for (size_t i = 0; i < overload.parameters.size(); ++i) {
      const ParameterRecord& p = overload.parameters[i];
      if (i) text += ", ";
      text += p.name;
      if (!p.type.empty()) text += " : " + p.type;
      if (p.hasDefault) text += " = " + p.byDefault;
    }
    text += ")";
  }
  if (!overload.result.empty()) text += " : " + overload.result;
  return text;
}

// The parentheses stay even when the event has no parameters.
std::string EventSignature(const EventRecord& event) {
  std::string text = event.name + "(";
  for (size_t i = 0; i < event.parameters.size(); ++i) {
    if (i) text += ", ";
    text += event.parameters[i].name + " : " + event.parameters[i].type;
  }
  return text + ")";
}

// Holds references to the census, the meanings and the pages, so all three have to outlive it.
class PageWriter {
 public:
  PageWriter(const ClassCensus& census, MeaningTable& meanings, ReferencePages& pages)
      : census_(census), meanings_(meanings), pages_(pages) {
    // Filled for all classes before any section is written, so that a link can point to a page
    // that comes later. If two classes share a name, the first one's module is kept.
    for (const ClassRecord& record : census.classes) pageOf_.emplace(record.name, record.module);
  }

  void WriteClass(const ClassRecord& record, std::string& page) {
    ++pages_.counts.classes;
    page += "\n## " + record.name + "\n\n";
    page += "Base class: " + (record.base.empty() ? std::string("none") : Link(record.base, record.module)) + ".\n";
    const std::string meaning = Meaning(record.name);
    if (!meaning.empty()) page += "\n" + meaning + "\n";
    WriteAttributes(record, page);
    WriteMethods(record, page);
    WriteEvents(record, page);
    WriteNamedValues(record, page);
  }

 private:
  // Call it once per entry: a second call for an entry without a meaning would list it twice in
  // withoutMeaning. The lookup also marks the entry as asked, which Unasked depends on.
  std::string Meaning(const std::string& key) {
    std::string meaning = meanings_.Of(key);
    if (meaning.empty()) pages_.withoutMeaning.push_back(key);
    return meaning;
  }

  // From a class of another module, Button of "ui" becomes a link to "ui.md#button"; within "ui"
  // it is just "#button". A base class that is not in the census has no section to link to and
  // stays plain code.
  std::string Link(const std::string& name, const std::string& fromModule) const {
    const auto found = pageOf_.find(name);
    if (found == pageOf_.end()) return Code(name);
    const std::string page = found->second == fromModule ? "" : found->second + ".md";
    return "[" + Code(name) + "](" + page + "#" + Anchor(name) + ")";
  }

  void WriteAttributes(const ClassRecord& record, std::string& page) {
    if (record.attributes.empty()) return;
    // The leading newline leaves a blank line that ends the paragraph above; without it the table
    // could be read as part of that paragraph.
    page += "\n| Attribute | Type | Default | Meaning |\n|---|---|---|---|\n";
    for (const AttributeRecord& a : record.attributes) {
      ++pages_.counts.attributes;
      page += "| " + Code(a.name) + " | " + Code(a.type) + " | " + Code(a.byDefault) + " | " +
              Cell(Meaning(record.name + "." + a.name)) + " |\n";
    }
  }

  void WriteMethods(const ClassRecord& record, std::string& page) {
    if (record.methods.empty()) return;
    page += "\n| Method | Meaning |\n|---|---|\n";
    for (const MethodRecord& m : record.methods) {
      ++pages_.counts.methods;
      std::string signatures;
      for (const OverloadRecord& overload : m.overloads) {
        if (!signatures.empty()) signatures += "<br>";
        // Each overload gets a code span of its own, because a "<br>" inside a span would show as
        // text instead of breaking the line.
        signatures += Code(Signature(m, overload));
      }
      page += "| " + signatures + " | " + Cell(Meaning(record.name + "." + m.name)) + " |\n";
    }
  }

  void WriteEvents(const ClassRecord& record, std::string& page) {
    if (record.events.empty()) return;
    page += "\n| Event | Meaning |\n|---|---|\n";
    for (const EventRecord& e : record.events) {
      ++pages_.counts.events;
      page += "| " + Code(EventSignature(e)) + " | " + Cell(Meaning(record.name + "." + e.name)) + " |\n";
    }
  }

  void WriteNamedValues(const ClassRecord& record, std::string& page) const {
    if (record.namedValueTypes.empty()) return;
    page += "\nEnumerations and sets:\n\n";
    for (const std::string& name : record.namedValueTypes) {
      // at() throws for a missing name; NoteType enters the values in the census whenever it adds
      // a name to a class.
      const NamedValuesRecord& values = census_.namedValues.at(name);
      page += "- " + Code(name) + (values.isSet ? " (set): " : " (enumeration): ");
      std::string names;
      for (const std::string& value : values.names) names += (names.empty() ? "" : ", ") + Code(value);
      page += (names.empty() ? std::string("no names") : names) + "\n";
    }
  }

  const ClassCensus& census_;
  MeaningTable& meanings_;
  ReferencePages& pages_;
  std::map<std::string, std::string> pageOf_;
};

std::vector<std::string> ModulesInOrder(const ClassCensus& census) {
  std::vector<std::string> modules;
  for (const ClassRecord& record : census.classes)
    if (!record.module.empty() && std::find(modules.begin(), modules.end(), record.module) == modules.end())
      modules.push_back(record.module);
  // Modules outside the known order share one rank, and the stable sort keeps them in the order in
  // which the class table first shows them.
  std::stable_sort(modules.begin(), modules.end(),
                   [](const std::string& a, const std::string& b) { return ModuleRank(a) < ModuleRank(b); });
  return modules;
}

std::string IndexPage(const std::vector<std::string>& modules, const ClassCensus& census,
                      const ReferenceCounts& counts) {
  std::string page =
      "# Class reference\n\n"
      "Every script class the engine registers, one page per module or layer that\n"
      "registers it, in the order of the class table. A class's section gives its\n"
      "base class, its attributes (name, type, default), its methods (parameters\n"
      "with their types and defaults, in order, and the result), the events it\n"
      "sends (the handler a script writes for it and the values of its\n"
      "\"$input\", in order) and the names of the enumerations and sets they\n"
      "take. The program `wym_reference`\n"
      "(`tools/reference/`) writes these pages from the running engine; the\n"
      "meanings come from `tools/reference/meanings/`.\n\n"
      "The reference holds " +
      std::to_string(counts.classes) + " classes with " + std::to_string(counts.attributes) + " attributes, " +
      std::to_string(counts.methods) + " methods and " + std::to_string(counts.events) +
      " events.\n\n| Page | Classes |\n|---|---|\n";
  for (const std::string& module : modules) {
    // Counts from the census, not from the written pages. Classes without a module match no row
    // and get no section, so the rows add up to the total above.
    const size_t classes = size_t(std::count_if(census.classes.begin(), census.classes.end(),
                                                [&](const ClassRecord& r) { return r.module == module; }));
    page += "| [" + module + "](" + module + ".md) | " + std::to_string(classes) + " |\n";
  }
  return page;
}

}  // namespace

ReferencePages WriteReferencePages(const ClassCensus& census, MeaningTable& meanings) {
  ReferencePages pages;
  // The writer fills the counts and the missing meanings of this same object, so one writer serves
  // all the pages.
  PageWriter writer(census, meanings, pages);
  const std::vector<std::string> modules = ModulesInOrder(census);
  for (const std::string& module : modules) {
    std::string page = "# " + module + "\n\nThe script classes that `" + module + "` registers.\n";
    for (const ClassRecord& record : census.classes)
      if (record.module == module) writer.WriteClass(record, page);
    pages.files[module + ".md"] = page;
  }
  pages.files["README.md"] = IndexPage(modules, census, pages.counts);
  return pages;
}
