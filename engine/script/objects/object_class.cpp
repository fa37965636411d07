#include "engine/script/objects/object_class.h"

#include <cstddef>
#include <initializer_list>
#include <string>

#include "engine/core/memory.h"
#include "engine/script/compiler/lexica.h"
#include "engine/script/compiler/sy_compiler.h"
#include "engine/script/compiler/symbol_codes.h"
#include "engine/script/content/thread_preload.h"
#include "engine/script/objects/map_dictionary.h"
#include "engine/script/objects/object_natives.h"
#include "engine/script/script_context.h"
#include "engine/script/types/class_events.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/native_methods.h"
#include "engine/script/types/obj_frozen_class.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/type_io.h"
#include "engine/script/types/type_tuple.h"

namespace {

using namespace object_natives;

using Method = NativeMethod;

ObjType* TypeByName(const char* name) {
  ObjType* type = g_scriptContext->GetObjectClass(name);
  return type && type != KernelType(kKernelVoid) ? type : KernelType(kKernelAny);
}

// The class text of a map holds its mappings.
class MapDictionaryClass : public MakingClass<MapDictionary, MakeForm::kByName> {
 public:
  using MakingClass::MakingClass;
  bool WriteClassBody(FILE* file, NamedObject* object) override {
    const unsigned long id = ClassID();
    if (!file || !object || !object->IsObjectOf(id)) return false;
    static_cast<MapDictionary*>(object)->WriteClassLines(file);
    return true;
  }
  // Reads those lines back: a body that begins with a string holds "key"
  // "text" pairs up to the closing brace; any other body is a plain one.
  bool ReadClassBody(SYCompiler* compiler, NamedObject* object, unsigned char) override {
    auto* map = dynamic_cast<MapDictionary*>(object);
    if (!compiler || !map || compiler->Lexer().Sym() != kSymString) return false;
    Lexica& lexer = compiler->Lexer();
    while (lexer.Sym() == kSymString) {
      const std::string key = lexer.Element().string.value_or("");
      if (lexer.GetSym() != kSymString) {
        compiler->Error("Syntax");
        return true;
      }
      auto* entry = new MapNode(key.c_str(), map);
      entry->value = NewString(lexer.Element().string.value_or("").c_str());
      lexer.GetSym();
    }
    if (lexer.Sym() != kSymRBrace) {
      compiler->Error("RConBrExpected");
      return true;
    }
    lexer.GetSym();
    return true;
  }
};

void AddMethods(ObjType* cls, std::initializer_list<Method> methods) { AddNativeMethods(cls, methods, 0, TypeByName); }

// The place of a field inside an instance, measured on one made for the purpose.

// The record "GetLoadStatus" answers.
void MakeLoadStatusRecord() {
  auto* status = new TypeTuple("LoadStatus");
  auto add = [status](const char* name, int slot, size_t offset) {
    status->AddElement(name, KernelType(slot), unsigned(offset), static_cast<ObjExpr*>(nullptr));
  };
  add("in_load", kKernelBool, offsetof(LoadStatusRecord, inLoad));
  add("total_size", kKernelInt, offsetof(LoadStatusRecord, totalSize));
  add("total_loaded", kKernelInt, offsetof(LoadStatusRecord, totalLoaded));
  add("size", kKernelInt, offsetof(LoadStatusRecord, size));
  add("loaded", kKernelInt, offsetof(LoadStatusRecord, loaded));
  add("path", kKernelString, offsetof(LoadStatusRecord, path));
  status->Initialize();
}
// Measures on a sample made for the purpose and lets it go.
template <typename Sample, typename Field>
FieldPlace MeasureOnce(Sample* sample, const Field* field) {
  const FieldPlace place = FieldAt(sample, field);
  TreeNode::Free(sample);
  return place;
}

FieldPlace RouteSpecPlace() {
  auto* sample = new NamedObject(0, static_cast<const char*>(nullptr));
  return MeasureOnce(sample, &sample->reference);
}

FieldPlace ItemTypePlace() {
  auto* sample = new Dictionary(nullptr, nullptr);
  return MeasureOnce(sample, &sample->item_type);
}

void AddObjectMethods(ObjType* object) {
  AddMethods(object,
             {
                 {"Class", "Type", Class, {}},
                 {"Name", "String", Name, {}},
                 {"ClassName", "String", ClassName, {}},
                 {"Rename", "Int", Rename, {{"name"}}},
                 {"IsAnonymous", "Bool", IsAnonymous, {}},
                 {"IsObjectOf", "Bool", IsObjectOf, {{"type", "Type"}}},
                 {"IsInstanceOf", "Bool", IsObjectOf, {{"type", "Type"}}},
                 {"SameTypeOf", "Bool", SameTypeOf, {{"other", "Object"}}},
                 {"SetObjStatus", nullptr, SetObjStatus, {{"status"}, {"val", "Int"}}},
                 {"GetObjStatus", "Int", GetObjStatus, {{"status"}}},
                 {"GetChild", "Object", GetChild, {{"name"}, {"type", "Type"}, {"searchdown", "Bool"}}},
                 {"Parent", "Object", Parent, {{"type", "Type"}}},
                 {"ChildNumber", "Int", ChildNumber, {{"type", "Type"}}},
                 {"ArrangeOrder", nullptr, ArrangeOrder, {{"ref", "Object"}}},
                 {"FirstChild", "Object", FirstChild, {{"type", "Type"}}},
                 {"NextChild", "Object", NextChild, {{"child", "Object"}, {"type", "Type"}}},
                 {"LastChild", "Object", LastChild, {{"type", "Type"}}},
                 {"PrevChild", "Object", PrevChild, {{"child", "Object"}, {"type", "Type"}}},
                 {"Reparent", nullptr, Reparent, {{"parent", "Object"}}},
                 {"SaveToClass", nullptr, SaveToClass, {{"name"}, {"path"}, {"ext"}, {"simple", "Bool"}}},
                 {"Create",
                  "Object",
                  Create,
                  {{"name"}, {"obj_type", "Type"}, {"update", "Bool"}, {"reporterror", "Bool"}, {"notify", "Bool"}}},
                 {"LoadChild", "Object", LoadChild, {{"name"}, {"file", "FileName"}, {"update", "Bool"}}},
                 {"LoadContent", "Object", LoadContent, {{"name"}, {"file", "FileName"}, {"update", "Bool"}}},
                 {"AddTextItems", nullptr, AddTextItems, {{"items", "Strings"}, {"item_type", "Type"}}},
                 {"LoadTextItems", nullptr, LoadTextItems, {{"file", "FileName"}, {"item_type", "Type"}}},
                 {"LoadText", "String", LoadText, {{"file", "FileName"}}},
                 {"Preload", nullptr, Preload, {{"name"}, {"file", "FileName"}}},
                 {"StopThread", nullptr, StopThread, {}},
                 {"GetLoadStatus", "LoadStatus", GetLoadStatus, {{"name"}}},
                 {"HasLoaded", "Bool", HasLoaded, {{"name"}}},
                 {"Delete", nullptr, Delete, {{"update", "Bool"}}},
                 {"DeleteChild", nullptr, DeleteChild, {{"name"}, {"update", "Bool"}, {"all", "Bool"}}},
                 {"Clone", "Object", Clone, {{"string"}, {"parent", "Object"}}},
                 {"CloneSelf", "Object", CloneSelf, {{"string"}, {"parent", "Object"}}},
                 {"Import", "Object", Import, {{"name"}, {"file"}, {"update", "Bool"}}},
                 {"Export", nullptr, Export, {{"name"}, {"file"}}},
                 {"GetAttributeValue", "Any", GetAttributeValue, {{"attr"}}},
                 {"SetAttribute", nullptr, SetAttribute, {{"attr"}, {"val", "Any"}}},
                 {"CopyAttribute", nullptr, CopyAttribute, {{"other", "Object"}}},
                 {"CopyChildren", nullptr, CopyChildren, {{"other", "Object"}}},
                 {"CallFunction", "Any", CallFunction, {{"method"}, {"input", "tuple"}}},
                 {"HasFunction", "Bool", HasFunction, {{"name"}}},
                 {"GetObject", "Object", GetObject, {{"name"}}},
                 {"Set", nullptr, Set, {{"obj"}, {"attr"}, {"val", "super"}}},
                 {"Get", "super", Get, {{"obj"}, {"attr"}}},
                 {"Call", "super", Call, {{"obj"}, {"method"}, {"input", "tuple"}}},
                 {"GetString", "String", GetString, {{"obj"}, {"attr"}}},
                 {"GetInteger", "Int", GetInteger, {{"obj"}, {"attr"}}},
                 {"GetFloat", "Float", GetFloat, {{"obj"}, {"attr"}}},
                 {"SetText", nullptr, SetText, {{"text"}, {"update", "Bool"}}},
                 {"DoAnimation", nullptr, DoAnimation, {{"code", "AnimationCode"}, {"step", "Int"}}},
                 {"Wait", nullptr, Wait, {{"signal", "Object"}}},
                 {"IsDirectConnectedTo", "Bool", IsDirectConnectedTo, {{"obj", "Object"}}},
                 {"IsConnectedTo", "Int", IsConnectedTo, {{"obj", "Object"}}},
                 {"Connect", nullptr, Connect, {{"obj", "Object"}}},
                 {"Disconnect", nullptr, Disconnect, {{"obj", "Object"}}},
                 {"DisconnectAll", nullptr, DisconnectAll, {}},
                 {"GrabJoystick", nullptr, GrabJoystick, {{"id", "Int"}}},
                 {"ReleaseJoystick", nullptr, ReleaseJoystick, {}},
             });
}

}  // namespace

void InitializeObjectClass() {
  MakeLoadStatusRecord();
  auto* object = new MakingClass<NamedObject>("Object", KernelType(kKernelAnyObject));
  DeclareEvents(object,
                {
                    {"OnAction", {{"action", "String"}, {"link", "String"}}},
                    {"OnHyperLink", {{"action", "String"}, {"link", "String"}}},
                    {"OnPreload", {{"name", "String"}}},
                    {"OnPreloadMask", {{"name", "String"}}},
                    {"OnSignalWake", {{"signal", "Signal"}}},
                    {"OnGrabJoystick", {{"id", "Int"}}},
                    {"OnLoseJoystick", {}},
                    {"OnJoystickInput",
                     {{"xyz", "XYZScale"}, {"pov", "Angle"}, {"buttons", "JoystickButton"}, {"ruv", "XYZScale"}}},
                    {"OnJoyButtonPress", {{"button", "Int"}}},
                    {"OnJoyButtonRelease", {{"button", "Int"}}},
                    {"OnJoyPOV", {{"pov", "Angle"}}},
                    {"OnJoyXYZ", {{"xyz", "XYZScale"}}},
                    {"OnJoyRUV", {{"ruv", "XYZScale"}}},
                    {"OnFileOp", {{"percent", "Float"}, {"fn1", "String"}, {"fn2", "String"}}},
                    {"OnExtractingFile", {{"percent", "Float"}}},
                });
  g_scriptContext->KernelTypes[kKernelObject] = object;
  // The routes of the object ("route_spec"), a reference to a route node.
  object->AddField("route_spec", object, RouteSpecPlace(), ZeroValue(), 4);
  AddObjectMethods(object);
}

void InitializeDictionaryClass() {
  auto* dictionary = new MakingClass<Dictionary, MakeForm::kByName>("Dictionary", KernelType(kKernelObject));
  g_scriptContext->KernelTypes[kKernelDictionary] = dictionary;
  dictionary->DisableMember("route_spec");
  dictionary->AddField("item_type", KernelType(kKernelType), ItemTypePlace(), ZeroValue(), 0);
  AddMethods(dictionary, {
                             {"Lookup", "Object", Lookup, {{"name"}}},
                             {"NumberOfItems", "Int", NumberOfItems, {}},
                         });
}

void InitializeMapDictionaryClass() {
  auto* map = new MapDictionaryClass("MapDictionary", KernelType(kKernelDictionary));
  AddMethods(map, {
                      {"Map", "String", Map, {{"str"}}},
                      {"SetMap", nullptr, SetMap, {{"str"}, {"val"}}},
                  });
}
