// SYCompiler: finding class files and importing the classes they declare.
// A class file is read once to declare the class (its members, methods and
// types, into a prototype the class keeps); every object of the class is
// then filled by reading the file's body again into it, which gives the
// object its variables and start values, its "enter" and "exit" blocks and
// its child objects.
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/core/core_context.h"
#include "engine/core/paths.h"
#include "engine/core/text_utils.h"
#include "engine/script/compiler/sy_compiler.h"
#include "engine/script/compiler/symbol_codes.h"
#include "engine/script/load/class_header.h"
#include "engine/script/load/compiled_source.h"
#include "engine/script/load/script_loader.h"
#include "engine/script/obj_script.h"
#include "engine/script/objects/named_object.h"
#include "engine/script/script_context.h"
#include "engine/script/system/file_search.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/native_binding.h"
#include "engine/script/types/obj_melted_class.h"
#include "engine/script/types/obj_type.h"

namespace {

bool IsRegularFile(const std::string& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

// A folder of its own: absolute, or with a drive or scheme (':').
bool IsAbsoluteFolder(const char* folder) {
  return folder[0] == '/' || folder[0] == '\\' || std::string(folder).find(':') != std::string::npos;
}

// The folders a class file is looked for in, in order.
std::vector<std::string> CandidateFolders(const std::string& classPath, const char* folder) {
  std::vector<std::string> folders;
  const char* working = g_scriptContext ? g_scriptContext->WorkingPath(nullptr) : nullptr;
  const char* system = g_scriptContext ? g_scriptContext->SystemPath() : nullptr;
  const std::string application = working ? working : "";
  if (folder && folder[0]) {
    if (IsAbsoluteFolder(folder)) {
      folders.emplace_back(folder);
      return folders;
    }
    if (!classPath.empty()) {
      folders.push_back(JoinPath(classPath, folder));
      folders.push_back(JoinPath(JoinPath(classPath, "class"), folder));
    }
    if (!application.empty())
      folders.push_back(folder[0] == '.' ? JoinPath(application, folder)
                                         : JoinPath(JoinPath(application, "class"), folder));
    if (system && system[0] && application != system) folders.push_back(JoinPath(JoinPath(system, "class"), folder));
    return folders;
  }
  if (!classPath.empty()) {
    folders.push_back(classPath);
    folders.push_back(JoinPath(classPath, "class"));
  }
  if (!application.empty()) {
    folders.push_back(application);
    folders.push_back(JoinPath(application, "class"));
  }
  if (system && system[0] && application != system) folders.push_back(JoinPath(system, "class"));
  return folders;
}

// The time a file was last written (in nanoseconds) and its size, from one
// look at the file; zeros when it cannot be read.
std::pair<int64_t, uint64_t> FileStamp(const char* path) {
  struct stat info {};
  if (!path || stat(path, &info) != 0) return {0, 0};
  return {int64_t(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec, uint64_t(info.st_size)};
}

uint64_t CurrentLoopPass() { return g_scriptContext ? g_scriptContext->LoopPass() : 0; }

// The prototype's members when they are all it holds, else nothing.
std::vector<VariableName*> PrototypeMembers(NamedObject* prototype) {
  std::vector<VariableName*> members;
  for (TreeNode* node : ChildrenOf(prototype)) {
    ObjExpr* expr = ExprOf(static_cast<NamedNode*>(node));
    if (!expr || expr->ExprCategory() != kCategoryVariableName) return {};
    members.push_back(static_cast<VariableName*>(static_cast<NamedObject*>(expr)));
  }
  return members;
}

// Whether the class itself declares the member (not only a super class).
bool DeclaredBy(ObjMeltedClass* melted, VariableName* member) {
  ObjExpr* declared = ExprOf(melted->MyChild(member->Name()));
  return declared && declared->ExprCategory() == kCategoryMemberName;
}

// The object's variable of the member's name, made as a member declaration
// makes it, holding a copy of the member's start value. An object that held
// no variable of the name before (`fresh`) is not searched for one. With a
// `keptName` (the member's name as KeptNameText gives it) a new variable
// keeps that name itself instead of entering the name table, and is made in
// the room of the object's `block` while there is room.
void CopyMember(VariableName* member, const char* keptName, NamedObject* object, bool fresh, SharedNodeBlock* block) {
  VariableName* variable = nullptr;
  ObjExpr* existing = fresh ? nullptr : ExprOf(object->MyChild(keptName ? keptName : member->Name()));
  if (existing && existing->ExprCategory() == kCategoryVariableName) {
    variable = static_cast<VariableName*>(static_cast<NamedObject*>(existing));
  } else {
    if (keptName) {
      void* storage = block ? block->Place(sizeof(VariableName)) : nullptr;
      variable = storage ? ::new (storage) VariableName(UnlistedNode{}, member->declaredType)
                         : new VariableName(UnlistedNode{}, member->declaredType);
      if (storage) variable->JoinSharedBlock(block);
      variable->KeepName(keptName);
      object->AdoptKeptNameChild(variable);
    } else {
      variable = new VariableName(member->Name(), object, member->declaredType);
    }
    object->AddControlNode(variable);
    variable->flags |= member->flags & kFlagPredefined;
    variable->nameFlags = member->nameFlags;
    variable->SetDynamic();
  }
  if (member->stored.tag) variable->CopyStartValue(*member);
}

// Instances listed while a prototype was built are none: the prototype is
// the class's own.
void ForgetPrototypeInstance(ObjMeltedClass* melted) {
  for (ObjMeltedClass* m = melted; m; m = AsMeltedClass(m->SuperClass())) m->instances.Remove(melted->Prototype());
}

}  // namespace

// ---- Class headers ------------------------------------------------------------------------

bool ReadClassHeader(SYCompiler& compiler, ClassHeader& header) {
  Lexica& lexer = compiler.Lexer();
  if (lexer.Sym() != kSymClass && lexer.Sym() != kSymObject) {
    compiler.Error("ClassNotFound");
    return false;
  }
  header.classKeyword = lexer.Sym() == kSymClass;
  if (lexer.GetSym() != kSymIdentifier) {
    compiler.Error("NameExpected");
    return false;
  }
  header.name = lexer.Text();
  if (lexer.GetSym() == kSymColon || lexer.Sym() == kSymIs) {
    // A ":" without a class name after it is passed over.
    if (lexer.GetSym() == kSymIdentifier) {
      header.superName = lexer.Text();
      lexer.GetSym();
    }
  }
  ReadArgumentsAndPlace(lexer, header.arguments, header.place);
  return true;
}

void ReadArgumentsAndPlace(Lexica& lexer, std::string& arguments, std::string& place) {
  if (lexer.Sym() == kSymLParen) {
    lexer.GetParentheseContent(arguments);
    lexer.GetSym();
  }
  if (lexer.Sym() == kSymAt) {
    if (lexer.GetSym() == kSymString && lexer.Element().string) place = *lexer.Element().string;
    lexer.GetSym();
  }
}

// ---- Searching ----------------------------------------------------------------------------

unsigned char SYCompiler::OpenClassFile(const std::string& path) {
  if (!IsCompiledPath(path)) return PushLexica(path.c_str(), 0, nullptr);
  // A compiled class file is read into text, which stays while it is read.
  if (lexer.IsReading(path.c_str())) return 2;
  std::string& text = compiledTexts.emplace_back();
  if (!OpenCompiledSource(*this, path.c_str(), CompiledLayout::kClass, text)) return 0;
  lexer.SetSourceOrigin(path.c_str());
  return 1;
}

unsigned char SYCompiler::OpenClassText(ObjMeltedClass* cls) {
  if (std::find(classTextsRead.begin(), classTextsRead.end(), cls) != classTextsRead.end()) return 2;
  if (PushLexica(cls->KnownFacts().classText.c_str(), 1, nullptr) != 1) return 0;
  lexer.AllowMemberModifiers();
  classTextsRead.push_back(cls);
  return 1;
}

unsigned char SYCompiler::SearchFile(const char* name, const char* folder, const char* extension, std::string& path,
                                     std::string& foundFolder) {
  path.clear();
  foundFolder.clear();
  if (!name) return 0;
  const std::string wanted = extension ? extension : "ycls";
  // An application of compiled files finds the compiled class files first.
  std::vector<std::string> extensions;
  if (RunsFromCompiledFiles() && wanted != "ybin") extensions.emplace_back("ybin");
  extensions.push_back(wanted);
  for (const std::string& tried : extensions) {
    const std::string file = std::string(name) + "." + tried;
    // A class in an internet folder is read from its local copy.
    if (folder && IsInternetPath(folder)) {
      std::string local;
      if (!FetchInternetCopy((std::string(folder) + "/" + file).c_str(), local)) continue;
      const unsigned char opened = OpenClassFile(local);
      if (opened == 1) {
        path = local;
        foundFolder = local.substr(0, local.find_last_of('/'));
      }
      if (opened != 0) return opened;
      continue;
    }
    for (const std::string& candidateFolder : CandidateFolders(classPath, folder)) {
      const std::string candidate = JoinPath(candidateFolder, file.c_str());
      if (!IsRegularFile(candidate)) continue;
      const unsigned char opened = OpenClassFile(candidate);
      if (opened == 0) continue;
      if (opened == 1) {
        path = candidate;
        foundFolder = candidateFolder;
      }
      return opened;
    }
  }
  return 0;
}

// ---- Importing ----------------------------------------------------------------------------

ObjType* SYCompiler::ImportClassSpec(const char* className, const char* place, const char* extension) {
  if (!className) return nullptr;
  if (DataOnly()) {
    // Data brings no class file along: its classes must be known.
    Error("ClassExpected");
    return nullptr;
  }
  std::string path, foundFolder;
  const unsigned char found = SearchFile(className, place && place[0] ? place : nullptr, extension, path, foundFolder);
  if (found == 0) {
    Error("ClassExpected");
    return nullptr;
  }
  if (found == 2) {
    ErrorWithName("CircularImporting", className);
    return nullptr;
  }
  const std::string savedClassPath = classPath;
  classPath = foundFolder;
  ObjType* cls = ImportOpenClass(className, path);
  PopLexica();
  classPath = savedClassPath;
  return cls;
}

ObjType* SYCompiler::ImportClassText(const char* className, const std::string& text) {
  if (DataOnly()) {
    Error("ClassExpected");
    return nullptr;
  }
  if (!className || PushLexica(text.c_str(), 1, nullptr) != 1) return nullptr;
  lexer.AllowMemberModifiers();
  ObjType* cls = ImportOpenClass(className, {});
  if (ObjMeltedClass* melted = AsMeltedClass(cls); melted && !melted->SourceFile()) melted->Facts().classText = text;
  PopLexica();
  return cls;
}

ObjType* SYCompiler::ImportOpenClass(const char* className, const std::string& path) {
  NextSym();
  ClassHeader header;
  ObjType* cls = nullptr;
  if (ReadClassHeader(*this, header)) {
    ObjType* super = Kernel(kKernelAny);
    if (!header.superName.empty()) {
      ObjType* known = g_scriptContext->GetObjectClass(header.superName.c_str());
      if (known && known != Kernel(kKernelVoid))
        super = known;
      else if (ObjType* imported = ImportClassSpec(header.superName.c_str(), header.place.c_str(), "ycls"))
        super = imported;
    }
    cls = g_scriptContext->GetObjectClass(className, path.empty() ? nullptr : path.c_str());
    const bool created = !cls || cls == Kernel(kKernelVoid);
    // Only a super class that derives from the class itself closes a loop.
    if (!created && super != cls && super->IsSubtypeOf(cls)) Error("InheritanceLoop");
    if (created) {
      auto* melted = new ObjMeltedClass(className, nullptr, super);
      melted->SetDynamic();
      if (!path.empty()) melted->SetClassFile(path.c_str());
      cls = melted;
      NamedObject* prototype = ::CreateObject(cls, nullptr, nullptr);
      if (prototype && Sym() == kSymLBrace) {
        // The prototype takes what the super classes' files give first, so
        // that the class's own start values may use them.
        FillFromClassFiles(prototype, super);
        PushOwner(prototype);
        prototype->flags |= kObjOtherFile;
        NextSym();
        if (!cls->ReadClassBody(this, prototype, 0)) ClassBody(false, false);
        prototype->flags &= ~kObjOtherFile;
        PopOwner();
        // What the prototype's children registered never runs.
        DropScripts(prototype);
      }
      if (prototype) {
        if (IsCompiledPath(path)) MarkCompiledForm(prototype);
        melted->SetPrototype(prototype);
        ForgetPrototypeInstance(melted);
        LetObjectsCopyPrototype(melted, path);
      }
      cls->classFlags |= kClassImported;
    }
  }
  return cls;
}

void SYCompiler::LetObjectsCopyPrototype(ObjMeltedClass* melted, const std::string& path) {
  // A text or a compiled file is read as a whole; only a source file has a
  // time to tell a change by.
  if (!melted || !melted->Prototype() || path.empty() || IsCompiledPath(path)) return;
  ObjMeltedClass::ClassFileFacts& facts = melted->Facts();
  std::tie(facts.prototypeFileTime, facts.prototypeFileSize) = FileStamp(path.c_str());
  facts.prototypeFilePass = CurrentLoopPass();
  facts.fillsByCopy = !(melted->classFlags & kClassReadsClassFile) && facts.prototypeFileTime != 0;
}

namespace {

// The class's prototype layout, found again when the classes changed.
const ObjMeltedClass::PrototypeLayout& LayoutOfPrototype(ObjMeltedClass* melted) {
  ObjMeltedClass::PrototypeLayout& layout = melted->Facts().prototypeLayout;
  if (layout.epoch == ClassEpoch()) return layout;
  const std::vector<VariableName*> members = PrototypeMembers(melted->Prototype());
  layout.holdsMoreThanMembers = members.empty() && melted->Prototype()->firstChild;
  layout.ownMembers.clear();
  layout.memberNames.clear();
  for (VariableName* member : members)
    if (DeclaredBy(melted, member)) {
      layout.ownMembers.push_back(member);
      layout.memberNames.push_back(KeptNameText(member->Name()));
    }
  // Its objects' children are only variables, which are no blocks: their
  // "enter" block is the class's.
  SearchResult found;
  melted->SearchMember("enter", found);
  ObjExpr* enter = ExprOf(found.FirstFound());
  layout.enterBlock = enter && enter->ExprCategory() == kCategoryBlock ? enter : nullptr;
  layout.epoch = ClassEpoch();
  return layout;
}

// Whether the class file is as it was when the prototype was read, looked
// at once a pass of the main loop: objects made in one pass are all made
// alike, and a file edited between passes is seen at the next.
bool ClassFileUnchanged(ObjMeltedClass* melted) {
  const uint64_t pass = CurrentLoopPass();
  ObjMeltedClass::ClassFileFacts& facts = melted->Facts();
  if (facts.prototypeFilePass == pass) return true;
  facts.prototypeFilePass = pass;
  return FileStamp(melted->SourceFile()) == std::pair(facts.prototypeFileTime, facts.prototypeFileSize);
}

// The layout of the members that objects of the class copy from its
// prototype, when they still copy it: the class file's body gave only
// members and the file is as it was when the prototype was read. A file
// that changed sends the class back to reading it for each object.
const ObjMeltedClass::PrototypeLayout* PrototypeCopies(ObjMeltedClass* melted) {
  if (!melted->KnownFacts().fillsByCopy || !melted->Prototype()) return nullptr;
  const ObjMeltedClass::PrototypeLayout& layout = LayoutOfPrototype(melted);
  if (layout.holdsMoreThanMembers || !ClassFileUnchanged(melted)) {
    melted->Facts().fillsByCopy = false;
    return nullptr;
  }
  return &layout;
}

// The members of `layout` into `object`; `keepNames`: the new variables
// keep their names themselves (an object made here, whose children are
// these members alone).
void CopyDeclaredMembers(const ObjMeltedClass::PrototypeLayout& layout, NamedObject* object, bool fresh,
                         bool keepNames, SharedNodeBlock* block = nullptr) {
  for (size_t i = 0; i < layout.ownMembers.size(); ++i)
    CopyMember(layout.ownMembers[i], keepNames ? layout.memberNames[i] : nullptr, object, fresh, block);
}

bool IsBareClassName(const char* text) {
  if (!text || !(std::isalpha(static_cast<unsigned char>(text[0])) || text[0] == '_')) return false;
  for (const char* c = text; *c; ++c)
    if (!std::isalnum(static_cast<unsigned char>(*c)) && *c != '_') return false;
  return true;
}

// Whether an object of `cls` is filled by copying prototypes: every
// imported class that leads its chain copies its prototype and the chain
// ends in the plain object class; false when the object must be compiled.
// `members` counts the members the copies make.
bool CopiesPrototypes(ObjType* cls, size_t& members) {
  ObjType* type = cls;
  bool filled = true;
  members = 0;
  for (; type && type->IsMeltedClass(); type = type->SuperClass()) {
    auto* melted = static_cast<ObjMeltedClass*>(type);
    // Filling stops at the first class that was not imported, as
    // FillFromClassFiles does.
    filled = filled && (melted->classFlags & kClassImported);
    if (!filled) continue;
    const ObjMeltedClass::PrototypeLayout* layout = PrototypeCopies(melted);
    if (!layout) return false;
    members += layout->ownMembers.size();
  }
  return type == KernelType(kKernelObject);
}

// Copies the prototypes of the imported classes that lead the chain of
// `type` into `object`, the super classes first. The first copy goes into
// an object that held nothing (`fresh`); `keepNames` and `block` as
// CopyDeclaredMembers.
void CopyPrototypeChain(ObjType* type, NamedObject* object, bool& fresh, bool keepNames, SharedNodeBlock* block) {
  ObjMeltedClass* melted = AsMeltedClass(type);
  if (!melted || !(melted->classFlags & kClassImported)) return;
  CopyPrototypeChain(melted->SuperClass(), object, fresh, keepNames, block);
  if (const ObjMeltedClass::PrototypeLayout* layout = PrototypeCopies(melted))
    CopyDeclaredMembers(*layout, object, fresh, keepNames, block);
  fresh = false;
}

}  // namespace

bool SYCompiler::FillFromPrototype(NamedObject* object, ObjMeltedClass* melted) {
  if (object == melted->Prototype()) return false;
  const ObjMeltedClass::PrototypeLayout* members = PrototypeCopies(melted);
  if (!members) return false;
  // The super classes' files first, as reading this file would have them.
  FillFromClassFiles(object, melted->SuperClass());
  CopyDeclaredMembers(*members, object, false, false);
  return true;
}

NamedObject* CreateFromClassPrototypes(const char* className, NamedObject* parent, const char* objectName,
                                       unsigned long options) {
  if (!g_scriptContext || !IsBareClassName(className)) return nullptr;
  GlobalLock lock;
  return CreateFromClassPrototypes(g_scriptContext->GetObjectClass(className), parent, objectName, options);
}

NamedObject* CreateFromClassPrototypes(ObjType* type, NamedObject* parent, const char* objectName,
                                       unsigned long options) {
  if (!g_scriptContext || !type || !parent || (objectName && objectName[0])) return nullptr;
  // The class's names, the object and its members take the lock once, not
  // once for each name read or entered.
  GlobalLock lock;
  ObjMeltedClass* melted = AsMeltedClass(type);
  if (!melted || !IsBareClassName(melted->Name()) || !(melted->classFlags & kClassImported) || SYCompiler::HasParameterlessInterface(melted))
    return nullptr;
  size_t members = 0;
  if (!CopiesPrototypes(melted, members)) return nullptr;
  // The object and its members in one allocation: the members are made in
  // the room after it.
  SharedNodeBlock::ReserveRoom(members * sizeof(VariableName));
  NamedObject* object = ::CreateObject(melted, objectName, parent);
  SharedNodeBlock* block = SharedNodeBlock::TakeRoom(object);
  if (!object) return nullptr;
  object->JoinSharedBlock(block);
  object->flags |= kObjContent | kObjSingleton;
  // A compiled object's file index: none, for a text.
  object->fileIndex = -1;
  object->SetDynamic();
  parent->ChildAdded(object);
  // The chain's first class copies into an object that holds nothing
  // yet; the members keep their names outside the name table.
  const bool empty = !object->firstChild;
  bool fresh = empty;
  CopyPrototypeChain(melted, object, fresh, empty, block);
  ObjExpr* enter = melted->KnownFacts().prototypeLayout.enterBlock;
  if (enter) object->flags |= kObjEnterRegistered;
  if (options & kLoadInitialize) {
    // Its children are variables, none waiting to be initialised, and its
    // "enter" block is registered below.
    object->flags |= kObjInitialized;
    object->ConfigureChildren(nullptr);
  }
  if (enter) g_scriptContext->RunningScripts.Append(new ObjScript(object, enter));
  return object;
}

void SYCompiler::FillFromClassFiles(NamedObject* object, ObjType* cls) {
  ObjMeltedClass* melted = AsMeltedClass(cls);
  if (!object || !melted || !(melted->classFlags & kClassImported)) return;
  if (FillFromPrototype(object, melted)) return;
  const bool inText = !melted->KnownFacts().classText.empty();
  if (!inText && !melted->SourceFile()) return;
  FillFromClassFiles(object, melted->SuperClass());
  const std::string path = inText ? std::string() : melted->SourceFile();
  if (!inText && !IsRegularFile(path)) return;
  const unsigned char opened = inText ? OpenClassText(melted) : OpenClassFile(path);
  if (opened == 2) ErrorWithName("CircularImporting", melted->Name());
  if (opened != 1) return;
  // A class whose native base makes no objects of its own (the application
  // class) had no prototype to compile its methods into when it was
  // imported: its first instance compiles them.
  const bool compilesClass = !melted->Prototype() && melted->FirstInstance() == object;
  if (compilesClass) melted->classFlags &= ~kClassImported;
  const std::string savedClassPath = classPath;
  if (!inText) classPath = GetFilePath(path.c_str());
  NextSym();
  ClassHeader header;
  if (ReadClassHeader(*this, header) && Sym() == kSymLBrace) {
    PushOwner(object);
    object->flags |= kObjOtherFile;
    NextSym();
    if (!melted->ReadClassBody(this, object, 0)) ClassBody(false, false);
    object->flags &= ~kObjOtherFile;
    PopOwner();
    if (IsCompiledPath(path)) MarkCompiledForm(object);
  }
  if (compilesClass) melted->classFlags |= kClassImported;
  PopLexica();
  if (inText) classTextsRead.pop_back();
  classPath = savedClassPath;
}

NamedObject* SYCompiler::ReadClassSpec(const char* className, const char* objectName, ObjType*& cls,
                                       NamedObject* object, NamedObject* parent, const char* extension,
                                       const char* place, bool fromSpec, bool persistent) {
  if (!className) return object;
  ObjType* wanted = cls;
  ObjType* imported = ImportClassSpec(className, place, extension ? extension : "ycls");
  if (!imported) return object;
  if (wanted && !imported->IsSubtypeOf(wanted)) {
    Error("WrongSuperClass");
    return object;
  }
  cls = imported;
  if (!object) {
    if (!parent) return nullptr;
    object = ::CreateObject(imported, objectName, parent);
    if (!object) {
      Error("WrongSuperClass");
      return nullptr;
    }
    object->fileIndex = fileIndex;
    object->SetDynamic();
    parent->ChildAdded(object);
  }
  if (fromSpec) object->flags |= kObjContent;
  if (persistent) object->flags |= kObjPersistent;
  FillFromClassFiles(object, imported);
  return object;
}
