// Loading script files and object texts: the entry points, the object and
// application headers and the bookkeeping of a load's scripts. A load
// counts the errors of the sources it closed; any error discards what it
// made (the application file keeps its object but runs nothing).
#include "engine/script/load/script_loader.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "engine/core/core_context.h"
#include "engine/core/memory.h"
#include "engine/core/paths.h"
#include "engine/core/text_utils.h"
#include "engine/script/compiler/error_list.h"
#include "engine/script/compiler/sy_compiler.h"
#include "engine/script/compiler/symbol_codes.h"
#include "engine/script/eval/block.h"
#include "engine/script/load/class_header.h"
#include "engine/script/load/compiled_source.h"
#include "engine/script/obj_script.h"
#include "engine/script/objects/named_object.h"
#include "engine/script/script_context.h"
#include "engine/script/system/file_search.h"
#include "engine/script/system/file_type.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/native_binding.h"
#include "engine/script/types/obj_melted_class.h"
#include "engine/script/types/obj_type.h"

namespace {

// A header line is read up to this many characters.
constexpr size_t kHeaderLineLength = 1023;
// Object flags a file load gives: made from a script file, an object file's
// object (members go to a class of its own), a class file's prototype.
constexpr unsigned long kObjFromObjectFile = kObjNeedMeltedClass;
constexpr unsigned long kObjFromClassHeader = kObjClassFile | kObjNeedMeltedClass;

bool IsRegularFile(const char* path) {
  std::error_code error;
  return path && std::filesystem::is_regular_file(path, error);
}

bool IsCompiledFile(const char* path) {
  uint16_t category = 0;
  const uint16_t type = CheckFileType(path, category);
  return type == kFileTypeCompiledClass || type == kFileTypeCompiledObject;
}

bool IsNumberSymbol(unsigned long symbol) { return symbol >= 71 && symbol <= 80; }

std::string ErrorLogPath() {
  const char* system = g_scriptContext ? g_scriptContext->SystemPath() : nullptr;
  return system ? JoinPath(JoinPath(system, "work"), "error.log") : std::string();
}

void ShowErrorReport(NamedObject* object) {
  if (g_scriptContext) g_scriptContext->DynamicReportError(ErrorLogPath().c_str(), object);
}

}  // namespace

void MarkExitDone(NamedObject* object) {
  object->flags |= kObjExitDone;
  for (TreeNode* child : ChildrenOf(object))
    if (NamedObject* named = NamedObjectOf(child); named && !named->IsExpr()) MarkExitDone(named);
}

namespace {

void Discard(SYCompiler& compiler, NamedObject* object) {
  compiler.DropScripts(object);
  MarkExitDone(object);
  object->RemoveForDelete();
  TreeNode::Free(object);
}

bool NameTaken(NamedObject* parent, const std::string& name) {
  return parent && !name.empty() && parent->MyChild(name.c_str());
}

bool IsKnownClass(ObjType* cls) { return cls && cls != KernelType(kKernelVoid); }

// Whether an application file of class `cls` describes the application
// object itself: the application class, or a script class derived from it
// when the application object is of the application class and so carries
// the members that class binds.
bool IsApplicationClassFor(ObjType* cls, NamedObject* application) {
  ObjType* applicationClass = KernelType(kKernelAppModel);
  if (!IsKnownClass(cls) || !applicationClass || !cls->IsSubtypeOf(applicationClass)) return false;
  if (cls == applicationClass) return true;
  ObjType* own = application->MyClass();
  return own && own->IsSubtypeOf(applicationClass);
}

// The application object becomes an instance of the script class `cls`
// derived from the application class, filled from its class files.
void TakeApplicationClass(SYCompiler& compiler, NamedObject* application, ObjType* cls) {
  ObjMeltedClass* melted = AsMeltedClass(cls);
  if (!melted || application->MyClass() == cls) return;
  if (ObjType* old = application->MyClass(); old && old->IsMeltedClass()) old->DeleteInstance(application);
  application->SetClassID(melted->ClassID());
  melted->AddInstance(application);
  compiler.FillFromClassFiles(application, melted);
}

// The header lines of a file: lines that start with "//" before the first
// token; "//by <name> <number>" names the writer and its version.
void ReadHeaderLines(SYCompiler& compiler, const char* path, SYHeader* header) {
  FILE* file = header ? std::fopen(path, "r") : nullptr;
  if (!file) return;
  std::string line;
  for (;;) {
    int c = std::fgetc(file);
    while (c == ' ' || c == '\t' || c == '\r' || c == '\n') c = std::fgetc(file);
    if (c != '/' || std::fgetc(file) != '/') break;
    line.clear();
    for (c = std::fgetc(file); c != EOF && c != '\n'; c = std::fgetc(file))
      if (line.size() < kHeaderLineLength) line += char(c);
    if (compiler.PushLexica(line.c_str(), 1, nullptr) == 1) {
      Lexica& lexer = compiler.Lexer();
      lexer.GetSym();
      if (std::strcmp(lexer.Text(), "by") == 0) {
        if (lexer.GetSym() == kSymIdentifier) {
          MemFree(header->name);
          header->name = NewString(lexer.Text());
          lexer.GetSym();
        }
        if (IsNumberSymbol(lexer.Sym())) header->version = float(lexer.DoubleVal());
      }
      compiler.PopLexica();
    }
    if (c == EOF) break;
  }
  std::fclose(file);
}

// The file to read for `path`: itself, or the local copy of an internet
// path; empty when there is none.
std::string LocalSource(const char* path) {
  std::string local;
  if (!path) return local;
  if (!IsInternetPath(path)) return path;
  FetchInternetCopy(path, local);
  return local;
}

// Opens the file as the compiler's source: a regular local file, or the
// local copy of an internet path.
bool OpenSourceFile(SYCompiler& compiler, const char* path) {
  const std::string local = LocalSource(path);
  if (local.empty() || !IsRegularFile(local.c_str())) return false;
  return compiler.PushLexica(local.c_str(), 0, nullptr) == 1;
}

// Opens the file as the compiler's source: a compiled file through its
// reader, its text kept in `compiledText`; otherwise the source file.
bool OpenLoadSource(SYCompiler& compiler, const char* path, bool application, std::string& compiledText) {
  if (!IsCompiledFile(path)) return OpenSourceFile(compiler, path);
  const std::string local = LocalSource(path);
  if (local.empty() || !IsRegularFile(local.c_str())) return false;
  uint16_t category = 0;
  CompiledLayout layout = application ? CompiledLayout::kApplication : CompiledLayout::kObject;
  if (CheckFileType(path, category) == kFileTypeCompiledClass) layout = CompiledLayout::kClass;
  return OpenCompiledSource(compiler, local.c_str(), layout, compiledText);
}

// A specification text: "[: folder] class ...". The folder may be quoted;
// `rest` is the text after it.
void SplitClassFolder(const char* specification, std::string& folder, std::string& rest) {
  const char* p = specification;
  while (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n') ++p;
  if (*p != ':') {
    rest = p;
    return;
  }
  ++p;
  while (*p == ' ' || *p == '\t') ++p;
  if (*p == '"') {
    const char* end = std::strchr(p + 1, '"');
    if (!end) end = p + std::strlen(p);
    folder.assign(p + 1, end);
    p = *end ? end + 1 : end;
  } else {
    const char* end = p;
    while (*end && *end != ' ' && *end != '\t' && *end != '\r' && *end != '\n') ++end;
    folder.assign(p, end);
    p = end;
  }
  rest = p;
}

}  // namespace

SYHeader::~SYHeader() { MemFree(name); }

// ---- Scripts of a load --------------------------------------------------------------------

void SYCompiler::RegisterScript(NamedObject* object) {
  if (!object) return;
  for (TreeNode* child : ChildrenOf(object))
    if (NamedObject* named = NamedObjectOf(child); named && !named->IsExpr()) RegisterScript(named);
  NamedObject* holder = object->GetControlNode(nullptr, nullptr);
  if (holder == object) holder = nullptr;
  if (holder)
    for (TreeNode* child : ChildrenOf(holder))
      if (NamedObject* named = NamedObjectOf(child); named && !named->IsExpr()) RegisterScript(named);
  if (object->flags & kObjEnterRegistered) return;
  ObjExpr* enter = object->GetBlock("enter");
  // A drawable keeps its declarations, its enter block among them, with its
  // control nodes.
  if (!enter && holder) enter = holder->GetBlock("enter");
  if (enter) {
    RegisterScript(object, enter);
    object->flags |= kObjEnterRegistered;
  }
}

void SYCompiler::RegisterAndInitialize(NamedObject* object) {
  RegisterScript(object);
  // The search just made stands: nothing between it and the object's
  // initialization can give the object an "enter" block.
  object->flags |= kObjEnterSearched;
  object->Initialize();
  object->flags &= ~kObjEnterSearched;
}

void SYCompiler::DropScripts(NamedObject* object) {
  ObjScript* script = registeredScripts.First();
  while (script) {
    bool inside = false;
    for (TreeNode* node = script->owner; node && !inside; node = node->parent) inside = node == object;
    if (!inside) {
      script = registeredScripts.Next();
      continue;
    }
    registeredScripts.RemoveCurrent();
    delete script;
    script = registeredScripts.Current();
  }
}

// ---- One object ---------------------------------------------------------------------------

namespace {

// The constructor call of the object's class with the arguments as written,
// or with none when the class has an interface without parameters. It is
// the start of the object's "enter" block.
void CompileCall(SYCompiler& compiler, NamedObject* object, const std::string& arguments, NamedObject* callOwner,
                 bool parameterless) {
  if (!arguments.empty())
    compiler.CompileConstructorCall(object, arguments, callOwner);
  else if (parameterless)
    compiler.CompileConstructorCall(object, "()", callOwner);
}

NamedObject* NewObject(ObjType* cls, const char* name, NamedObject* parent, unsigned long options) {
  if (!(options & kLoadDetached)) return ::CreateObject(cls, name, parent);
  // For a worker thread: made under the lock and left detached, with its
  // parent known, until the caller attaches it.
  GlobalLock lock;
  NamedObject* object = ::CreateObject(cls, name, parent);
  if (object && parent) object->Detach();
  if (object) object->flags |= kObjLoadedDetached;
  return object;
}

}  // namespace

NamedObject* SYCompiler::LoadObjectFromSpec(NamedObject* parent, ObjType* wantedClass, unsigned long options,
                                            const char* objectName) {
  const bool classHeader = Sym() == kSymClass;
  NextSym();
  std::string name, className;
  ObjType* cls = GetObjectName(name, className, false);
  if (objectName) name = objectName;
  // A name that begins with a blank asks for an anonymous object.
  if (!name.empty() && name[0] == ' ') name.clear();
  if (NameTaken(parent, name)) {
    ErrorWithName("NameAlreadyDefined", name.c_str());
    return nullptr;
  }
  std::string arguments, place;
  ReadArgumentsAndPlace(lexer, arguments, place);
  // An object without a class is a plain "Object".
  if (className == "AnyObject") cls = KernelType(kKernelObject);
  if (!IsKnownClass(cls)) cls = ImportClassSpec(className.c_str(), place.c_str(), "ycls");
  if (!IsKnownClass(cls) || (wantedClass && !cls->IsSubtypeOf(wantedClass))) {
    Error(IsKnownClass(cls) ? "ObjectExpected" : "NotAInstClass");
    return nullptr;
  }
  NamedObject* object =
      cls->IsClass() ? NewObject(cls, name.empty() ? nullptr : name.c_str(), parent, options) : nullptr;
  if (!object) {
    Error("NotAInstClass");
    return nullptr;
  }
  object->fileIndex = fileIndex;
  object->SetDynamic();
  object->flags |= kObjSingleton;
  if (parent && !(options & kLoadDetached)) parent->ChildAdded(object);
  if (DataOnly())
    dataRoot = object;
  else if (parent)
    CompileCall(*this, object, arguments, parent, HasParameterlessInterface(cls));
  FillFromClassFiles(object, cls);
  object->flags |= classHeader ? kObjFromClassHeader : kObjFromObjectFile;
  if (Sym() == kSymLBrace) {
    NextSym();
    PushOwner(object);
    if (!cls->ReadClassBody(this, object, 0)) ClassBody(false, false);
    PopOwner();
  }
  object->flags |= kObjContent;
  object->SetCompileInfo(this);
  if (options & kLoadInitialize) {
    RegisterAndInitialize(object);
    object->ConfigureChildren(nullptr);
  } else {
    RegisterScript(object);
  }
  return object;
}

// ---- Files --------------------------------------------------------------------------------

NamedObject* SYCompiler::LoadObjFromSpec(const char* path, NamedObject* parent, ObjType* wantedClass,
                                         unsigned long options, const char* objectName, SYHeader* header) {
  if (!path) return nullptr;
  // An application of compiled files reads the compiled form of the file
  // when there is one.
  const std::string twin = CompiledTwinPath(path);
  if (!twin.empty()) path = twin.c_str();
  const long errorsBefore = lexer.ClosedSourceErrors();
  if (g_scriptContext) g_scriptContext->ClearErrorLog();
  std::string compiledText;
  if (!OpenLoadSource(*this, path, false, compiledText)) return nullptr;
  const std::string savedClassPath = classPath;
  classPath = GetFilePath(path);
  ReadHeaderLines(*this, path, header);
  NamedObject* object = nullptr;
  if (NextSym() == kSymObject || Sym() == kSymClass)
    object = LoadObjectFromSpec(parent, wantedClass, options, objectName);
  else if (options & kLoadReport)
    Error("ObjectExpected");
  classPath = savedClassPath;
  PopLexica();
  if (object && IsCompiledFile(path)) MarkCompiledForm(object);
  if (lexer.ClosedSourceErrors() == errorsBefore) return object;
  if (object) Discard(*this, object);
  if (options & kLoadReport) ShowErrorReport(parent);
  return nullptr;
}

void SYCompiler::LoadObjsFromSpec(const char* path, NamedObject* parent, ObjType* wantedClass, unsigned long options) {
  if (!path) return;
  const long errorsBefore = lexer.ClosedSourceErrors();
  if (g_scriptContext) g_scriptContext->ClearErrorLog();
  std::string compiledText;
  if (!OpenLoadSource(*this, path, false, compiledText)) return;
  const std::string savedClassPath = classPath;
  classPath = GetFilePath(path);
  NextSym();
  while (Sym() == kSymObject) {
    LoadObjectFromSpec(parent, wantedClass, options, nullptr);
    if (Sym() == kSymSemicolon) NextSym();
  }
  classPath = savedClassPath;
  PopLexica();
  if ((options & kLoadReport) && lexer.ClosedSourceErrors() != errorsBefore) ShowErrorReport(parent);
}

// The application file holds one declaration: whatever follows it (a class
// before the application's object, a second object) would never be read.
void SYCompiler::RefuseTextAfterDeclaration() {
  if (Sym() == kSymSemicolon) NextSym();
  if (Sym() != kSymEnd) ErrorWithHint("Syntax", std::string("\"") + Text() + "\" after the file's declaration");
}

NamedObject* SYCompiler::LoadEnvironment(const char* path, NamedObject* parent, unsigned char& failed) {
  failed = 0;
  const long errorsBefore = lexer.ClosedSourceErrors();
  if (g_scriptContext) g_scriptContext->ClearErrorLog();
  std::string compiledText;
  if (!OpenLoadSource(*this, path, true, compiledText)) {
    failed = kLoadFailedNotScript;
    if (parent) parent->flags |= kObjLoadFailed;
    return nullptr;
  }
  const std::string savedClassPath = classPath;
  classPath = GetFilePath(path);
  NamedObject* object = nullptr;
  bool persistent = false;
  if (NextSym() == kSymPersistent) {
    persistent = true;
    NextSym();
  }
  const bool declaresObject = Sym() == kSymObject || Sym() == kSymClass;
  if (!declaresObject) {
    Error("ObjectExpected");
  } else {
    const bool classHeader = Sym() == kSymClass;
    NextSym();
    std::string name, className;
    ObjType* cls = GetObjectName(name, className, false);
    std::string arguments, place;
    const bool anyObject = className == "AnyObject";
    if (!anyObject) {
      ReadArgumentsAndPlace(lexer, arguments, place);
      if (!IsKnownClass(cls)) cls = ImportClassSpec(className.c_str(), place.c_str(), "ycls");
    }
    NamedObject* application = g_scriptContext ? g_scriptContext->appModel : nullptr;
    if (application && (anyObject || IsApplicationClassFor(cls, application))) {
      // The application object itself takes the file's name, and the class
      // the file derives from the application class.
      object = application;
      if (!anyObject) TakeApplicationClass(*this, application, cls);
      object->flags &= ~kObjLoadFailed;
      if (!name.empty()) object->Rename(name.c_str());
    } else if (parent) {
      ObjType* made = anyObject ? KernelType(kKernelObject) : cls;
      object = IsKnownClass(made) ? ::CreateObject(made, name.empty() ? nullptr : name.c_str(), parent) : nullptr;
      if (object) {
        object->fileIndex = fileIndex;
        object->SetDynamic();
        parent->ChildAdded(object);
        CompileCall(*this, object, arguments, parent, HasParameterlessInterface(made));
        FillFromClassFiles(object, made);
      }
    }
    if (!object) {
      Error("NotAInstClass");
      Error("ObjectGreateFail");
    } else {
      object->flags |= kObjSingleton | (classHeader ? kObjFromClassHeader : kObjFromObjectFile);
      if (Sym() == kSymLBrace) {
        NextSym();
        PushOwner(object);
        ObjType* own = object->MyClass();
        if (!own || !own->ReadClassBody(this, object, 0)) ClassBody(false, false);
        PopOwner();
      } else if (Sym() != kSymSemicolon) {
        Error("LConBrExpected");
      }
      RefuseTextAfterDeclaration();
      if (ObjMeltedClass* own = AsMeltedClass(object->MyClass()); own && classHeader) own->classFlags |= kClassImported;
      if (persistent) {
        object->flags |= kObjPersistent;
        object->ReadPersistentObj(this);
      }
      // The application came from compiled files: later loads look for
      // compiled forms first.
      if (IsCompiledFile(path)) {
        MarkCompiledForm(object);
        if (parent) parent->flags |= kObjCompiledForm;
      }
      object->SetCompileInfo(this);
      RegisterAndInitialize(object);
      // An animated class-file application is shown in a wrapping window;
      // the application kernel keeps the window style.
      List<NamedObject*> actors;
      if (parent && classHeader && object->IsAnimateObj(actors) && g_scriptContext)
        g_scriptContext->SetDefaultWinStyle(1);
    }
  }
  classPath = savedClassPath;
  PopLexica();
  if (lexer.ClosedSourceErrors() != errorsBefore) {
    failed = declaresObject ? kLoadFailedCompileErrors : kLoadFailedNotScript;
    if (parent) parent->flags |= kObjLoadFailed;
    ShowErrorReport(parent);
    // A script that failed to compile never started: its half-built exit
    // blocks never run.
    if (object) MarkExitDone(object);
  }
  return object;
}

// ---- Object texts -------------------------------------------------------------------------

NamedObject* SYCompiler::CreateObjectFromDynamicSpec(const char* specification, NamedObject* parent,
                                                     const char* objectName, unsigned long options, NamedObject* scope,
                                                     NamedObject* callOwner, ObjEnvironment* env) {
  if (!specification) return nullptr;
  if ((options & kLoadReport) && g_scriptContext) g_scriptContext->ClearErrorLog();
  std::string folder, text;
  SplitClassFolder(specification, folder, text);
  const long errorsBefore = lexer.ClosedSourceErrors();
  if (PushLexica(text.c_str(), 1, nullptr) != 1) return nullptr;
  const std::string savedClassPath = classPath;
  if (!folder.empty()) classPath = folder;
  NamedObject* object = nullptr;
  if (objectName && NameTaken(parent, objectName)) {
    ErrorWithName("NameAlreadyDefined", objectName);
  } else {
    NextSym();
    std::string className;
    ObjType* cls = GetTypeName(className);
    std::string arguments, place;
    ReadArgumentsAndPlace(lexer, arguments, place);
    if (!IsKnownClass(cls) && !className.empty())
      cls = ImportClassSpec(className.c_str(), folder.empty() ? nullptr : folder.c_str(), "ycls");
    object = IsKnownClass(cls) && cls->IsClass() && parent ? ::CreateObject(cls, objectName, parent) : nullptr;
    if (!object) {
      Error("NotAInstClass");
    } else {
      object->flags |= kObjContent | kObjSingleton;
      object->fileIndex = fileIndex;
      object->SetDynamic();
      parent->ChildAdded(object);
      NamedObject* owner = callOwner ? callOwner : parent;
      if (scope) PushScope(scope);
      CompileCall(*this, object, arguments, owner, HasParameterlessInterface(cls));
      if (scope) PopScope();
      FillFromClassFiles(object, cls);
      if (Sym() == kSymLBrace) {
        NextSym();
        PushOwner(object);
        if (scope) PushScope(scope);
        ObjEnvironment* savedEnvironment = environment;
        if (env) environment = env;
        object->flags |= kObjNeedMeltedClass;
        if (!cls->ReadClassBody(this, object, 0)) ClassBody(false, false);
        environment = savedEnvironment;
        if (scope) PopScope();
        PopOwner();
      }
    }
  }
  classPath = savedClassPath;
  PopLexica();
  // Errors of this text, or of the source it was made from, leave nothing.
  ErrorList* enclosing = lexer.Errors();
  const bool failed =
      lexer.ClosedSourceErrors() != errorsBefore || (enclosing && enclosing->Errors() > 0 && lexer.Source());
  if (!object) return nullptr;
  if (failed) {
    Discard(*this, object);
    if (options & kLoadReport) ShowErrorReport(parent);
    return nullptr;
  }
  object->SetCompileInfo(this);
  if (options & kLoadInitialize) {
    RegisterAndInitialize(object);
    object->ConfigureChildren(nullptr);
  } else {
    RegisterScript(object);
  }
  HandOverScripts();
  return object;
}

// ---- Entry points -------------------------------------------------------------------------

namespace {

int OpenSourceErrors(Lexica& lexer) { return lexer.Errors() ? lexer.Errors()->Errors() : 0; }

}  // namespace

static_assert(kLoadNoScripts == kCompileNoMethods, "one flag in the load options and the compile flags");
static_assert(kLoadDataOnly == kCompileDataOnly, "one flag in the load options and the compile flags");

std::vector<NamedObject*> LoadObjectsFromText(const char* text, NamedObject* parent) {
  return LoadObjectsFromText(text, parent, 0);
}

std::vector<NamedObject*> LoadObjectsFromText(const char* text, NamedObject* parent, unsigned long options) {
  std::vector<NamedObject*> objects;
  if (!text || !parent) return objects;
  SYCompiler compiler;
  compiler.compileFlags = options;
  if (compiler.PushLexica(text, 1, nullptr) != 1) return objects;
  Lexica& lexer = compiler.Lexer();
  if (lexer.GetSym() == kSymString) {
    compiler.classPath = lexer.Text() ? lexer.Text() : "";
    lexer.GetSym();
  }
  while (lexer.Sym() == kSymObject) {
    if (g_scriptContext) g_scriptContext->ClearErrorLog();
    const int errorsBefore = OpenSourceErrors(lexer);
    NamedObject* object = compiler.LoadObjectFromSpec(parent, KernelType(kKernelObject), 0, nullptr);
    if (object && OpenSourceErrors(lexer) != errorsBefore) {
      Discard(compiler, object);
      object = nullptr;
    }
    if (object) objects.push_back(object);
    if (lexer.Sym() == kSymSemicolon) lexer.GetSym();
  }
  compiler.PopLexica();
  // What the objects registered is dropped with the compiler.
  return objects;
}

NamedObject* LoadObjFromSpec(const char* path, NamedObject* parent, long fileIndex, ObjType* wantedClass,
                             unsigned long options, const char* objectName, List<ObjScript*>* scripts,
                             SYHeader* header, ThreadPreload* worker) {
  SYCompiler compiler(worker);
  compiler.compileFlags = options;
  compiler.fileIndex = fileIndex;
  if (scripts || !g_scriptContext) {
    NamedObject* object = compiler.LoadObjFromSpec(path, parent, wantedClass, options, objectName, header);
    if (scripts) scripts->Combine(compiler.registeredScripts);
    return object;
  }
  g_scriptContext->PushScripts();
  NamedObject* object = compiler.LoadObjFromSpec(path, parent, wantedClass, options, objectName, header);
  if (object) {
    compiler.HandOverScripts();
    g_scriptContext->DoScript(nullptr);
  }
  g_scriptContext->PopScripts();
  return object;
}

NamedObject* LoadObjAsData(const char* path, NamedObject* parent, ObjType* wantedClass, unsigned long options) {
  // Whatever the load registers to run (a known class's "enter" blocks) is
  // dropped with the list: data starts nothing.
  List<ObjScript*> registered;
  NamedObject* object = nullptr;
  {
    ScriptCollector collect(registered);
    object = LoadObjFromSpec(path, parent, -1, wantedClass, options | kLoadNoScripts | kLoadDataOnly, nullptr,
                             &registered);
  }
  for (ObjScript* script = registered.First(); script; script = registered.Next()) delete script;
  registered.Clearance();
  return object;
}

void LoadObjsFromSpec(const char* path, NamedObject* parent, long fileIndex, ObjType* wantedClass,
                      unsigned long options) {
  SYCompiler compiler;
  compiler.compileFlags = options;
  compiler.fileIndex = fileIndex;
  if (!g_scriptContext) {
    compiler.LoadObjsFromSpec(path, parent, wantedClass, options);
    return;
  }
  g_scriptContext->PushScripts();
  compiler.LoadObjsFromSpec(path, parent, wantedClass, options);
  compiler.HandOverScripts();
  g_scriptContext->DoScript(nullptr);
  g_scriptContext->PopScripts();
}

NamedObject* LoadEnvironment(const char* path, NamedObject* parent, unsigned char& failed) {
  SYCompiler compiler;
  NamedObject* object = compiler.LoadEnvironment(path, parent, failed);
  if (!failed) compiler.HandOverScripts();
  return object;
}

NamedObject* CreateObject(const char* objectName, NamedObject* parent, const char* specification,
                          unsigned long options) {
  return CreateObjectFromDynamicSpec(specification, parent, objectName, options | kLoadCreateObject);
}

NamedObject* CreateObjectFromDynamicSpec(const char* specification, NamedObject* parent, const char* objectName,
                                         unsigned long options) {
  SYCompiler compiler;
  compiler.compileFlags = options;
  return compiler.CreateObjectFromDynamicSpec(specification, parent, objectName, options, nullptr, nullptr, nullptr);
}

NamedObject* ReadClassSpec(const char* className, const char* objectName, ObjType*& cls, NamedObject* object,
                           NamedObject* parent, const char* extension, const char* place) {
  SYCompiler compiler;
  return compiler.ReadClassSpec(className, objectName, cls, object, parent, extension, place, false, false);
}

ObjBlock* TranslateCommand(const char* text, NamedObject*) {
  SYCompiler compiler;
  return compiler.TranslateCommand(text);
}
