/*
 * Builds the script class that carries the library's built-ins from a table of rows. The types
 * that the rows name are looked up or made first, then comes the class with its float field, then
 * one method per row with an interface for its parameters. Type names pass through one resolver:
 * some names that begin with a dollar sign become a union, a tuple or a type that follows an
 * argument, while plain names come from the registry or from the makers here, with "Any" as the
 * last resort. The order of creation matters, because later entries are freed first and a type
 * must outlive its users.
 */
#include "engine/app/library/library_class.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "engine/app/library/library_table.h"
#include "engine/app/library/standard_library.h"
#include "engine/script/eval/context_names.h"
#include "engine/script/eval/obj_expr_name.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_frozen_class.h"
#include "engine/script/types/type_enum.h"
#include "engine/script/types/type_io.h"
#include "engine/script/types/type_set.h"
#include "engine/script/types/type_stream.h"
#include "engine/script/types/type_super.h"
#include "engine/script/types/type_tuple.h"

namespace {

// The code is written out for each name instead of following from its place, so codes can have
// gaps and two names can share one.
struct Member {
  const char* name;
  unsigned short code;
};

// Unsigned, so that a product of words has the same type as the instance size that std::max
// compares it with.
constexpr unsigned kWordSize = 8;

// Hands the same type back as the base pointer, so that a maker can create, fill and return its
// type in one expression.
ObjType* WithEnumerators(TypeEnum* type, std::initializer_list<Member> members) {
  for (const Member& m : members) type->AddName(m.name, m.code);
  return type;
}

ObjType* WithBits(TypeSet* type, std::initializer_list<Member> members) {
  for (const Member& m : members) type->AddName(m.name, m.code);
  return type;
}

// The library's own types, each made when the table first names it.
ObjType* MakeDriveList() {
  auto* list = new TypeTuple("DriveList");
  // The cast picks the AddElement overload that takes a default expression, and null there gives
  // the element no default.
  for (const char* name : {"harddisk", "removable", "cd", "remote", "ram"})
    list->AddElement(name, KernelType(kKernelStrings), static_cast<ObjExpr*>(nullptr));
  list->Initialize();
  return list;
}

ObjType* MakeSpecialFolder() {
  // The codes are not positions in the list: 4, 13 and 16 to 19 are unused, and 14 and 15 come
  // after 22. A new name needs a free code of its own, and the existing codes have to stay with
  // their names.
  return WithEnumerators(new TypeEnum("SpecialFolder"), {{"Desktop", 0},
                                                         {"Recycle", 1},
                                                         {"Control", 2},
                                                         {"Personal", 3},
                                                         {"StartMenu", 5},
                                                         {"Recent", 6},
                                                         {"OS", 7},
                                                         {"WYM", 8},
                                                         {"ULM", 9},
                                                         {"Application", 10},
                                                         {"Temp", 11},
                                                         {"AppData", 12},
                                                         {"MyPictures", 20},
                                                         {"MyMusic", 21},
                                                         {"MyVideo", 22},
                                                         {"CorlundDownloads", 14},
                                                         {"Persistency", 15}});
}

ObjType* MakeFileAttribute() {
  // The codes skip 3, 6 and 7 and reach 28, so a new member has to state its code and cannot
  // simply take the next number.
  return WithBits(new TypeSet("FileAttribute"), {{"ReadOnly", 0},
                                                 {"Hidden", 1},
                                                 {"System", 2},
                                                 {"Folder", 4},
                                                 {"Archive", 5},
                                                 {"Temporary", 8},
                                                 {"NotAvailable", 16},
                                                 {"VirtualPath", 28}});
}

ObjType* MakeFileCategory() {
  // UnknownFile has code 0, so a zeroed category word reads as a file of unknown category.
  return WithEnumerators(new TypeEnum("FileCategory"), {{"UnknownFile", 0},
                                                        {"ScriptYFile", 1},
                                                        {"ImageFile", 2},
                                                        {"MovieFile", 3},
                                                        {"SoundFile", 4},
                                                        {"Model3DFile", 5},
                                                        {"HTMLFile", 6},
                                                        {"TextFile", 7},
                                                        {"ExeFile", 8}});
}

// Declared ahead because makers and lookup call each other: a maker asks for the types of its
// elements, and the lookup runs makers. The recursion ends because no maker asks for its own type,
// directly or through another.
ObjType* LibraryType(const char* name);

// Declared in one order, stored in another: the size comes before the
// category in the block of ten words.
ObjType* MakeFileInfo() {
  // The list gives the order of declaration and `word` the place in the block. The fifth element,
  // category, lies at 5 * 8 = 40, and the sixth, filesize, before it at 4 * 8 = 32.
  struct Element {
    const char* name;
    ObjType* type;
    unsigned word;
  };
  ObjType* date = LibraryType("Date");
  ObjType* time = LibraryType("Time");
  ObjType* text = KernelType(kKernelString);
  const Element elements[] = {
      {"attr", LibraryType("FileAttribute"), 0},
      {"path", text, 1},
      {"filename", text, 2},
      {"filetype", text, 3},
      {"category", LibraryType("FileCategory"), 5},
      {"filesize", KernelType(kKernelInt), 4},
      {"modify_date", date, 6},
      {"modify_time", time, 7},
      {"create_date", date, 8},
      {"create_time", time, 9},
  };
  // The tuple is made after the types of its elements, two of which may have been made just above,
  // so that it is freed before them.
  auto* info = new TypeTuple("FileInfo");
  // Word 0 is the block's start, which a zero offset also means.
  for (const Element& e : elements) info->AddElement(e.name, e.type, e.word * kWordSize, nullptr);
  info->Initialize();
  // Keeps the block at ten full words, 80 bytes. The last element starts at 72, and an element
  // type smaller than a word could otherwise end the block early.
  info->instanceSize = std::max(info->instanceSize, 10 * kWordSize);
  return info;
}

ObjType* MakeDateTime() {
  auto* pair = new TypeTuple("DateTime");
  pair->AddElement("date", LibraryType("Date"), static_cast<ObjExpr*>(nullptr));
  pair->AddElement("time", LibraryType("Time"), static_cast<ObjExpr*>(nullptr));
  pair->Initialize();
  return pair;
}

ObjType* MakeSystem3DCap() {
  return WithBits(new TypeSet("System3DCap"), {{"Accelerated", 0}, {"CubeMap", 1}, {"MultiTexture", 2}, {"Shadow", 3}});
}

ObjType* MakeMouseEventInfo() {
  // The elements are declared as the button, then the four positions, then the four times;
  // changing a loop's list changes that order.
  auto* info = new TypeTuple("MouseEventInfo");
  info->AddElement("button", KernelType(kKernelInt), static_cast<ObjExpr*>(nullptr));
  for (const char* name : {"press_pos", "release_pos", "last_pos", "current_pos"})
    info->AddElement(name, KernelType(kKernelXY), static_cast<ObjExpr*>(nullptr));
  for (const char* name : {"press_time", "release_time", "last_time", "current_time"})
    info->AddElement(name, LibraryType("Time"), static_cast<ObjExpr*>(nullptr));
  info->Initialize();
  return info;
}

ObjType* MakeKeyStatus() {
  // Control and Command share code 1, Option and Alt share code 2, so a script can test a key by
  // either name with the same outcome.
  return WithBits(new TypeSet("KeyStatus"), {{"Shift", 0}, {"Control", 1}, {"Command", 1}, {"Option", 2}, {"Alt", 2}});
}

// No other subsystem makes the stream of objects the group built-ins
// hand out and take.
ObjType* MakeObjects() { return new TypeStream("Objects", KernelType(kKernelObject)); }

// The name must equal the one that the maker gives its type. Otherwise the registry lookup would
// miss the finished type and a later request would make a second one.
struct TypeMaker {
  const char* name;
  ObjType* (*make)();
};

// The order of these rows has no effect on the order of creation, which follows the requests for
// the names.
constexpr TypeMaker kLibraryTypes[] = {
    {"DriveList", MakeDriveList},         {"SpecialFolder", MakeSpecialFolder},
    {"FileAttribute", MakeFileAttribute}, {"FileCategory", MakeFileCategory},
    {"FileInfo", MakeFileInfo},           {"DateTime", MakeDateTime},
    {"System3DCap", MakeSystem3DCap},     {"MouseEventInfo", MakeMouseEventInfo},
    {"KeyStatus", MakeKeyStatus},         {"Objects", MakeObjects},
};

// A type by name: one of the library's own types, made on first use, or a
// registered type; "Any" for a type no subsystem has registered yet.
ObjType* LibraryType(const char* name) {
  // The registry is asked first, so a type that is already registered under the name is used
  // instead of being made again.
  if (ObjType* type = RegisteredType(name)) return type;
  for (const TypeMaker& maker : kLibraryTypes)
    if (std::strcmp(maker.name, name) == 0) return maker.make();
  // The fallback is final for whoever asked: an element or parameter that got "Any" keeps it even
  // if the named type is registered later. The types of other subsystems therefore have to be
  // registered before the class is built.
  return KernelType(kKernelAny);
}

// Serves for building one class. The unions, the string pair and the character-set default are
// kept in the builder between rows, so rows that name the same one share it.
class LibraryBuilder {
 public:
  ObjClass* Build() {
    MakeNamedTypes();
    library_ = new ObjClass("VLibrary", KernelType(kKernelObject));
    // Zeroed first, because the float fills only part of the value.
    Value pi = ZeroValue();
    pi.f = kLibraryPi;
    library_->AddField("pi", KernelType(kKernelFloat), StandardLibraryPiPlace(), pi, 1);
    for (const LibraryBuiltIn& builtIn : LibraryBuiltIns()) AddBuiltIn(builtIn);
    return library_;
  }

 private:
  // The library's own types, in the order the table first names them,
  // come before the class: the class library frees its later entries
  // first, and no parameter may outlive its type.
  static void MakeNamedTypes() {
    // Names with a dollar sign are left out here, since they are resolved later against the class
    // or a method's interface. A result may be null and is tested for that; a parameter's type may
    // not.
    for (const LibraryBuiltIn& builtIn : LibraryBuiltIns()) {
      for (const LibraryParameter& parameter : builtIn.parameters)
        if (parameter.type[0] != '$') LibraryType(parameter.type);
      if (builtIn.result && builtIn.result[0] != '$') LibraryType(builtIn.result);
    }
  }

  void AddBuiltIn(const LibraryBuiltIn& builtIn) {
    // The types are made before the method: a tree frees its later children
    // first, and a parameter must not outlive its type.
    const bool resultOfParameter = builtIn.result && IsTypeOf(builtIn.result);
    // Null stands for two cases: a built-in without a result, and one whose result follows a
    // parameter and is filled in at the end.
    ObjType* result = builtIn.result && !resultOfParameter ? Resolve(builtIn.result, nullptr) : nullptr;
    // Runs parallel to the parameters. A null entry marks a type that follows another parameter
    // and can be resolved only once the interface exists.
    std::vector<ObjType*> types;
    for (const LibraryParameter& parameter : builtIn.parameters)
      types.push_back(IsTypeOf(parameter.type) ? nullptr : Resolve(parameter.type, nullptr));
    ObjFrozenClass* method = library_->AddClass(builtIn.name, result, BuiltInNative(builtIn), 1);
    method->lendsTexts = builtIn.lendsTexts;
    TypeIO* io = method->AddInterface(result);
    size_t index = 0;
    for (const LibraryParameter& parameter : builtIn.parameters) {
      // A parameter typed after an earlier one finds it in the interface.
      ObjType* type = types[index++];
      AddParameter(io, parameter, type ? type : Resolve(parameter.type, io));
    }
    io->Initialize();
    // A result that follows a parameter needs the finished interface to find it. It is then set in
    // both places that received the null result above, the interface and the method's superclass.
    if (resultOfParameter) {
      io->resultType = Resolve(builtIn.result, io);
      method->SetSuperClass(io->resultType);
    }
  }

  void AddParameter(TypeIO* io, const LibraryParameter& parameter, ObjType* type) {
    switch (parameter.defaultValue) {
      case LibraryDefault::kNone:
        io->AddElement(parameter.name, type, static_cast<ObjExpr*>(nullptr));
        break;
      case LibraryDefault::kTrue: {
        Value truth = ZeroValue();
        truth.raw = 1;
        io->AddElement(parameter.name, type, truth);
        break;
      }
      case LibraryDefault::kUnsetCharSet:
        // One value object, owned by the first parameter that has it,
        // serves every character-set parameter.
        if (charSetDefault_) {
          io->AddElement(parameter.name, type, charSetDefault_);
        } else {
          Value unset = ZeroValue();
          unset.w = kUnsetCharSet;
          // The pointer is only borrowed from the first parameter's value holder, so later
          // parameters refer to that same object.
          charSetDefault_ = static_cast<ObjExpr*>(io->AddElement(parameter.name, type, unset)->valueHolder);
        }
        break;
    }
  }

  static bool IsTypeOf(std::string_view name) { return name.starts_with(kTypeOf); }

  // `io` matters only for names that follow a parameter; the other names resolve the same with
  // null. "$TypeOf:x" loses its 8-character prefix and looks for parameter "x". A dollar name that
  // matches no case goes on to the plain lookup.
  ObjType* Resolve(const char* name, TypeIO* io) {
    const std::string_view text = name;
    if (IsTypeOf(text)) return TypeOfParameter(io, text.substr(kTypeOf.size()));
    if (text == "$Number")
      return Union(number_, {KernelType(kKernelInt), KernelType(kKernelFloat), KernelType(kKernelDouble)});
    if (text == "$StringOrChar") return Union(stringOrChar_, {KernelType(kKernelString), KernelType(kKernelChar)});
    if (text == "$Points2D")
      return Union(points2D_, {KernelType(kKernelXYScale), KernelType(kKernelXYScaleStream),
                               KernelType(kKernelXYMatrix), KernelType(kKernelFloats)});
    if (text == "$Points3D")
      return Union(points3D_,
                   {KernelType(kKernelXYZScale), KernelType(kKernelXYZScaleStream), KernelType(kKernelXYZMatrix)});
    if (text == "$TwoStringTuple") return TwoStrings();
    return LibraryType(name);
  }

  // A union of types, owned by the class, made once.
  ObjType* Union(TypeSuper*& made, std::initializer_list<ObjType*> members) {
    // `made` refers to the builder's own field, so the first call fills it and later calls ignore
    // their member list.
    if (made) return made;
    made = new TypeSuper(nullptr, library_);
    for (ObjType* member : members) made->AddElement(member);
    made->Initialize();
    return made;
  }

  ObjType* TwoStrings() {
    if (twoStrings_) return twoStrings_;
    twoStrings_ = new TypeTuple("$TwoStringTuple");
    // The elements get null names, so they can be told apart only by position.
    twoStrings_->AddElement(nullptr, KernelType(kKernelString), static_cast<ObjExpr*>(nullptr));
    twoStrings_->AddElement(nullptr, KernelType(kKernelString), static_cast<ObjExpr*>(nullptr));
    twoStrings_->Initialize();
    return twoStrings_;
  }

  // The type that the argument of the interface's parameter `name` has in
  // a call: a type of a name expression naming the parameter.
  static ObjType* TypeOfParameter(TypeIO* io, std::string_view name) {
    ObjTupleEleName* parameter = io ? io->FirstElement() : nullptr;
    while (parameter && name != parameter->Name()) parameter = io->NextElement(parameter);
    // Covers both a missing interface and a name not found in it. The search sees only parameters
    // added so far, so a parameter that follows a later one would get "Any".
    if (!parameter) return KernelType(kKernelAny);
    // The name expression is made without a parent, because the type that is to own it needs it
    // for its own construction; Reparent then ties the two together.
    auto* naming = new ObjExprName(nullptr, nullptr, io, parameter);
    auto* type = new ObjExprTypeOf(nullptr, io, naming);
    naming->Reparent(type);
    return type;
  }

  static constexpr std::string_view kTypeOf = "$TypeOf:";

  // Set before the first row is added, since the unions take it as their owner.
  ObjClass* library_ = nullptr;
  TypeSuper* number_ = nullptr;
  TypeSuper* stringOrChar_ = nullptr;
  TypeSuper* points2D_ = nullptr;
  TypeSuper* points3D_ = nullptr;
  TypeTuple* twoStrings_ = nullptr;
  ObjExpr* charSetDefault_ = nullptr;
};

}  // namespace

void InitializeStandardLibraryClass() {
  // Does nothing without a script context, and nothing when the slot is already filled, so a
  // repeated call keeps the existing class.
  if (!g_scriptContext || KernelType(kKernelLibrary)) return;
  PutKernelType(kKernelLibrary, LibraryBuilder().Build());
}

// The class has to be in its slot before the library object is created from it.
void InitializeLibraryClasses() {
  InitializeStandardLibraryClass();
  CreateStandardLibrary();
}
