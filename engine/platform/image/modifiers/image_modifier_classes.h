// Registration of the script classes of the image modifiers, and the class
// type every filter class is made of.
#pragma once

#include <string>
#include <vector>

#include "engine/script/types/obj_type.h"

// The class type between ObjClass and the filter classes: files a filter
// under the plug-in category "ImageFilter" with its menu category and its
// title, and tells whether it is listed in the catalogue.
class ImageModifierClassType : public ObjClass {
 public:
  ImageModifierClassType(const char* name, ObjType* super, const char* category, const char* title, bool listed);

  const char* PluginCategory() override { return "ImageFilter"; }
  const char* ClassifiedGroup() override { return category_; }
  // The title shown for the filter.
  const char* GetText() override { return title_; }
  const char* DisplayName() override { return title_; }
  bool Listed() const { return listed_; }

 private:
  const char* category_;
  const char* title_;
  bool listed_;
};

// A filter class whose objects are T, made in the form given.
template <class T, MakeForm form = MakeForm::kWithClassId>
class ImageFilterClass : public ImageModifierClassType {
 public:
  using ImageModifierClassType::ImageModifierClassType;
  NamedObject* NewObject(const char* name, NamedObject* parent) override {
    if constexpr (form == MakeForm::kWithClassId)
      return new T(ClassID(), name, parent);
    else
      return new T(name, parent);
  }
};

// "ImageModifier" under "Object" and "ImageModifierGroup" under it.
void InitializeImageModifierBaseClass();
// The enumerations and the filter classes, in their order of registration.
void InitializeImageModifierClasses();
// The names of the filter classes of the last registration that are listed
// in the catalogue, in order of registration.
const std::vector<std::string>& ListedImageFilterClasses();
