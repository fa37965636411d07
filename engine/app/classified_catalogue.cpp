/*
 * Script classes are filed in a tree of named categories that hangs off the application context.
 * RegisterClassifiedClass walks from the root through the plug-in category and each part of the
 * group text, makes the categories that don't exist yet and adds the class to the last one
 * reached. Names are compared exactly, so case matters.
 */
#include "engine/app/classified_catalogue.h"

#include "engine/app/app_context.h"
#include "engine/script/types/obj_type.h"

namespace {

bool IsGroupSeparator(char c) { return c == ',' || c == ';' || c == '\n' || c == '\f'; }

// The parts of a group text, blanks and separators between them skipped.
std::vector<std::string_view> GroupParts(std::string_view text) {
  // The views point into the caller's text and last no longer than it. " Blur, Soft edge ;;X"
  // gives "Blur", "Soft edge" and "X": a blank inside a part stays.
  std::vector<std::string_view> parts;
  size_t at = 0;
  while (at < text.size()) {
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || IsGroupSeparator(text[at]))) ++at;
    const size_t start = at;
    while (at < text.size() && !IsGroupSeparator(text[at])) ++at;
    size_t end = at;
    while (end > start && (text[end - 1] == ' ' || text[end - 1] == '\t')) --end;
    if (end > start) parts.push_back(text.substr(start, end - start));
  }
  return parts;
}

}  // namespace

ClassifiedCategory* ClassifiedCategory::Child(std::string_view wanted) const {
  for (const auto& child : children)
    if (child->name == wanted) return child.get();
  return nullptr;
}

ClassifiedCategory* ClassifiedCategory::ChildOrNew(std::string_view wanted) {
  if (ClassifiedCategory* found = Child(wanted)) return found;
  // Each node has its own allocation, so pointers handed out earlier stay good when this list
  // grows.
  children.push_back(std::make_unique<ClassifiedCategory>());
  children.back()->name = std::string(wanted);
  return children.back().get();
}

ClassifiedCategory* ClassifiedCategory::Find(std::string_view wanted) {
  for (const auto& child : children) {
    // A child's whole branch is searched before its next sibling. The name of the category that
    // Find is called on isn't tested.
    if (child->name == wanted) return child.get();
    if (ClassifiedCategory* below = child->Find(wanted)) return below;
  }
  return nullptr;
}

void RegisterClassifiedClass(ObjClass* cls) {
  AppContext* context = g_appContext;
  const char* plugin = cls ? cls->PluginCategory() : nullptr;
  if (!context || !plugin) return;
  if (!context->classifiedClassRoot) context->classifiedClassRoot = std::make_unique<ClassifiedCategory>();
  ClassifiedCategory* node = context->classifiedClassRoot->ChildOrNew(plugin);
  const char* group = cls->ClassifiedGroup();
  // Plug-in category "Filter" with group "Blur;Soft" ends at Filter, Blur, Soft. Without a group
  // the class is filed in "Filter" itself.
  for (std::string_view part : GroupParts(group ? group : "")) node = node->ChildOrNew(part);
  node->classes.push_back(cls);
}

std::string ClassifiedTitle(ObjClass* cls) {
  if (!cls) return {};
  const char* text = cls->GetText();
  if (text && *text) return text;
  return cls->Name() ? cls->Name() : "";
}
