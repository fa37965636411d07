// The catalogue of classified script classes: a tree of named categories,
// each with its sub-categories and its list of classes, that plug-in
// classes (image filters, modifiers) file themselves in. Menus list a
// category's classes by it.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class ObjClass;

struct ClassifiedCategory {
  std::string name;
  std::vector<std::unique_ptr<ClassifiedCategory>> children;  // in order of filing
  std::vector<ObjClass*> classes;                              // in order of filing

  ClassifiedCategory* Child(std::string_view wanted) const;
  ClassifiedCategory* ChildOrNew(std::string_view wanted);
  // The category of that name here or below, depth first; null when none.
  ClassifiedCategory* Find(std::string_view wanted);
};

// Files a class under its plug-in category and then the parts of its
// group text (separated by ",", ";", line and form feeds); nothing for
// null or a class without plug-in category.
void RegisterClassifiedClass(ObjClass* cls);

// The class's title shown in lists: its text, else its name.
std::string ClassifiedTitle(ObjClass* cls);
