// The ScriptY compiler: one object that holds a lexer with the ScriptY
// dialect, the stacks of scopes and owners under which names are declared
// and looked up, and the state of one load. A loading routine makes one on
// the stack, pushes a source, compiles declarations, objects, expressions
// or statements with it and lets it go. Problems are registered on the
// lexer's error list under their message keys; compiling goes on at a safe
// token and a construct that failed yields null.
//
// The members are spread over one file per topic: state and look-up here
// (sy_compiler.cpp), types (compile_type.cpp), expressions
// (compile_expression.cpp, compile_name.cpp), calls (compile_call.cpp),
// constants (constant_folding.cpp), statements (compile_statement.cpp) and
// declarations (compile_declaration.cpp).
#pragma once

#include <cstdint>
#include <cstdio>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/list.h"
#include "engine/script/compiler/error_list.h"
#include "engine/script/compiler/lexica.h"
#include "engine/script/compiler/sy_parser.h"
#include "engine/script/types/value.h"

class NamedNode;
class NamedObject;
class ObjType;
class ObjClass;
class ObjExpr;
class ObjName;
class ObjTupleEleName;
class EvolveType;
class ObjExprTuple;
class ObjMeltedClass;
class ObjEnvironment;
class ObjScript;
class ThreadPreload;
class TypeIO;
class TypeTuple;
class Parser;
class SearchResult;
class ObjBlock;
class ObjExprCompound;
class ObjExprCreate;
class ObjExprSwitch;
class ObjExprCaseGroup;
class ObjExprLocalName;
class SYHeader;

// Text nested deeper than this (expressions, statements, types, bodies
// together) is refused with "NestingTooDeep"; the native stack of the
// recursive descent stays small whatever the input.
constexpr int kMaxNestingDepth = 200;
// A case range of a switch names at most this many values.
constexpr long kMaxCaseRange = 4096;
// A constant stream holds at most this many elements, repetitions included.
constexpr unsigned long kMaxConstantElements = 1u << 20;
// An array type declares at most this many bytes.
constexpr uint64_t kMaxArrayBytes = uint64_t(1) << 26;
// The names of one qualified name a.b.c ...
constexpr int kMaxQualidentNames = 16;

// Declaration specifier bits.
enum : unsigned long {
  kSpecExact = 0x1,
  kSpecConst = 0x2,
  kSpecNoNames = 0x8,
  kSpecValue = 0x10,
  kSpecAbstract = 0x20,
  kSpecConcrete = 0x40,
};

// Flags of created items.
enum : unsigned long {
  kFlagPredefined = 0x400000,
  kNameHasInitialValue = 0x40000000,
  kClassImported = 0x20,
  kClassReRead = 0x80,
  kClassFunction = 0x2000000,
  kClassOperator = 0x12000000,
  kIOHasBody = 0x80,
  kIOAutoCall = 0x8,
  kIOPrefix = 0x8000000,
};

// Declaration kinds of NameDeclaration.
enum : int { kDeclareElement = 4, kDeclareMember = 5, kDeclareLocal = 6 };

// Compile flag: methods are passed over, so the objects made carry no
// scripts of their own (text from outside the application).
constexpr unsigned long kCompileNoMethods = 0x10;
// Compile flag: picture values register their shared entries without
// reading the picture files; whoever shows a picture fills its entry.
constexpr unsigned long kCompileDeferPictures = 0x20;
// Compile flag: the text is data from outside the application. Besides the
// methods, every declaration that would run or keep code is passed over
// ("enter", "exit", "with", class declarations, persistent objects,
// constructor calls); no class file is imported; start values may only be
// literals and operators on them, names and members read in place; a value
// or an assignment that reaches an object outside the loaded tree is
// refused.
constexpr unsigned long kCompileDataOnly = 0x40;

class SYCompiler {
 public:
  SYCompiler();
  // A compiler of a file loaded on the preload worker `worker`.
  explicit SYCompiler(ThreadPreload* worker);
  ~SYCompiler();
  // A compiler holds sources, stacks and owned lists: it is never copied.
  SYCompiler(const SYCompiler&) = delete;
  SYCompiler& operator=(const SYCompiler&) = delete;

  // ---- Life cycle and sources
  void Clearance();
  unsigned char PushLexica(const char* text, char isText, Parser* parser = nullptr);
  unsigned long PopLexica(int keepFile = 0);
  void Error(const char* key);
  // The extra text is a MemAlloc string that passes to the error entry.
  void Error(const char* key, char* extra);
  // The key with a heap copy of a name, or with the name in double quotes.
  void ErrorWithName(const char* key, const char* name);
  void ErrorWithQuotedName(const char* key, const char* name);
  // The key with a hint for the author, shown after the entry on standard
  // error and never written to the log.
  void ErrorWithHint(const char* key, const std::string& hint);
  // Gives the error just registered the hint that fits the name it is about.
  void HintForName(const char* key, const char* name, int entriesBefore);
  int ErrorEntries() { return lexer.Errors() ? lexer.Errors()->Total() : 0; }
  // Gives the error registered since `entriesBefore` entries the hint.
  void HintLastError(int entriesBefore, const std::string& hint);
  // A "TypeMismatch" just registered for `value` (null when it was not
  // kept) where a `wanted` value belongs: the hint when a colour is wanted,
  // or when the value is what a call answers in a more general class.
  void HintForMismatch(int entriesBefore, ObjType* wanted, NamedObject* value);
  // A local given what a call answered (GetChild, FirstChild) in a class:
  // a member that class lacks, used through the local, gets the hint that
  // assume narrows it.
  void NoteLocalFromCall(const char* local, NamedObject* value);
  // "TypeMismatch" for an argument that no candidate parameter takes.
  void MismatchedArgument(const std::vector<ObjTupleEleName*>& candidates);
  void HintForMemberOfLocal(int entriesBefore, NamedObject* local, const char* member);
  Lexica& Lexer() { return lexer; }
  // The preload worker the text is loaded on; null on the main thread.
  // Objects that find files as they are compiled search with it.
  ThreadPreload* PreloadWorker() const { return preloadWorker; }

  // ---- Scopes and owners
  void PushScope(NamedObject* scope);
  void PopScope();
  void PushOwner(NamedObject* owner);
  void PopOwner();
  NamedObject* CurrentOwner() const { return currentOwner; }
  NamedObject* CurrentScope() const { return currentScope; }

  // ---- Searching
  void SearchCurrentScope(const char* name, SearchResult& r);
  void SearchScope(NamedObject* scope, const char* name, SearchResult& r);
  void SearchFromCurrentScope(const char* name, SearchResult& r);
  bool IsSameNameDeclared(const char* name, NamedObject* scope);
  NamedObject* GetNameAndCheckUnique(const char* name, NamedObject* scope);
  NamedObject* GetNameForUse(const char* name, NamedObject* scope, const char*& error);
  NamedObject* GetMemberNameForUse(const char* name, NamedObject* object, const char*& error);
  ObjClass* GetOperatorTypeName(const char* name, NamedObject* object);
  NamedObject* GetQualident(NamedObject* scope, ObjName*& member, TaggedValue& reference);

  // ---- Length-prefixed strings of compiled files
  char* ReadCountedString(FILE* file);
  // `buffer` holds 65,536 characters.
  char* ReadCountedStringInto(FILE* file, char* buffer);
  char* ReadTaggedCountedString(FILE* file, char* buffer);

  // ---- Type specifications
  ObjType* DeclaredType();
  ObjType* PrimitiveDeclaredType();
  ObjType* GetEnumType(const char* name, bool global);
  ObjType* GetSetType(const char* name, bool global);
  ObjType* GetTupleType(const char* name, bool global);
  ObjType* GetArrayClass(const char* name, ObjType* element);
  ObjType* ReadTypeSpec(const char* className, const char* extension, const char* folder);
  TypeIO* GetTypeIO(const char* name, ObjClass* function);
  bool IsTypeSpec(const char* text);

  // ---- Expressions
  NamedObject* Expression(int level);
  NamedObject* Expression(ObjType* wanted, int level);
  NamedObject* Expression(std::vector<ObjTupleEleName*>& candidates, int level);
  NamedObject* PrefixExpression();
  NamedObject* SimpleExpression();
  NamedObject* PrimaryExpression(NamedObject*& prefix);
  NamedObject* NameExpression(NamedObject*& prefix);
  NamedObject* ExpressionList();
  NamedObject* OpExpr(const char* op, NamedObject* left, int level);
  NamedObject* StandardOpExpr(NamedObject* left, const char* op, int level);
  NamedObject* PrefixOpExpr(const char* op, NamedObject* operand);
  NamedObject* AssignOpExpr(NamedObject* target, const char* op);
  NamedObject* SuffixOperands(int level, ObjClass* op, TypeIO* io);
  NamedObject* GetPara(ObjTupleEleName* param, ObjExprTuple* tuple);
  bool IsExpressionSeparator();
  bool PeerNumberExpr(unsigned long maxKind);
  bool PeerCharExpr();
  bool PeerStringExpr();

  // ---- Calls
  // A call of `className` whose arguments follow; `line` and `column` are
  // those of its opening parenthesis (-1: a call written in no source).
  NamedObject* ClassCall(NamedObject* target, NamedObject* className, NamedObject* holder, NamedObject* owner,
                         int line = -1, int column = -1);
  ObjExprTuple* GetParas(ObjExprCreate* call, NamedObject* holder, NamedObject* owner);
  ObjExprTuple* GetNamedParas(ObjExprCreate* call, NamedObject* holder, NamedObject* owner);
  bool PrepareCompatiblePara(ObjClass* cls, std::vector<ObjTupleEleName*>& list, const char* name);
  bool PrepareNextCompatiblePara(std::vector<ObjTupleEleName*>& list, const char* name);
  TypeIO* GetCompatibleIO(std::vector<ObjTupleEleName*>& list);
  TypeIO* SelectInputType(NamedObject* left, ObjClass* op, NamedObject* operands, bool prefix);

  // ---- Constants
  int ConstantValue(ObjType* wanted, TaggedValue& out);
  bool InstanceValueAlone(ObjType* wanted, TaggedValue& out);
  int ReadLengthConstant(ObjType* wanted, TaggedValue& out);
  bool LengthAhead(bool unitWanted);
  bool LengthOperandAhead(ObjType* leftType);
  bool NumberOperandOfLength();
  int ExpressionValue(ObjType* wanted, TaggedValue& out, NamedObject*& node, int level, bool nameWanted);
  int GetExpressionValue(ObjType* wanted, TaggedValue& out, NamedObject*& node, int level, bool nameWanted);
  // A constant expression of `wanted` for the literal readers of value
  // types, read while `wanted` is the expected type: 0 with `out` set, -1
  // when the text is no constant of the type (what was compiled is dropped).
  int ConstantExpression(ObjType* wanted, TaggedValue& out);
  // The value of an expression of `wanted` read while `wanted` is the
  // expected type: a constant as it is read, any other expression that ends
  // the text and only reads (operators over names, members and values; no
  // call, assignment or step) evaluated in a fresh name environment bound
  // to `self`. 0 with `out` set, -1 when the text does not compile, is
  // refused or its evaluation fails.
  int ExpressionResult(ObjType* wanted, NamedObject* self, TaggedValue& out);
  // "const Type (value)", which only the text of a compiled file writes: the
  // value read with the type as its expected type, so that it carries that
  // type wherever it is stored. 0 with `out` set, -1 after an error.
  int TypedConstant(TaggedValue& out);

  // ---- Statements
  NamedObject* Statement(const char* label, NamedObject* holder);
  NamedObject* LabeledStatement(NamedObject* holder);
  void StatementInCompound(ObjExprCompound* compound);
  NamedObject* CompoundStatement(const char* label, NamedObject* holder);
  NamedObject* IfStatement(const char* label, NamedObject* holder);
  NamedObject* WhileStatement(const char* label, NamedObject* holder);
  NamedObject* DoStatement(const char* label, NamedObject* holder);
  NamedObject* ForStatement(const char* label, NamedObject* holder);
  NamedObject* ForeachStatement(const char* label, NamedObject* holder);
  NamedObject* SwitchStatement(const char* label, NamedObject* holder);
  NamedObject* InspectStatement(const char* label, NamedObject* holder);
  NamedObject* AssumeStatement(const char* label, NamedObject* holder);
  NamedObject* WithStatement(const char* label, NamedObject* holder);
  NamedObject* BreakStatement(NamedObject* holder);
  NamedObject* ContinueStatement(NamedObject* holder);
  NamedObject* ReturnStatement(NamedObject* holder);
  NamedObject* AssertStatement(NamedObject* holder);
  NamedObject* ExpressionStatement(NamedObject* holder);
  NamedObject* BlockNameDeclaration(NamedObject* holder);
  bool ForHeadDeclares();
  NamedObject* LocateBreakableStatement(const char* label);
  NamedObject* LocateContinuableStatement(const char* label);
  NamedObject* LocateTransferTarget(const char* label, bool (*unlabelledTarget)(unsigned long category));
  std::string TransferLabel();
  void SkipSymbolIfStuck();
  void CloseBrace(const char* error);
  void SyntaxErrorToSemicolon();
  void SkipExpected(unsigned long expected, const char* error);
  void SkipKeywordAndLParen();
  long CheckCaseExpr(NamedObject* value, ObjType* type, std::string& name, const char*& error);
  void CheckStatement(bool& isDeclaration, bool& labelable, bool& isLabel);
  // One statement of a command text compiled into a new unattached block.
  ObjBlock* TranslateCommand(const char* text);

  // ---- Declarations and bodies
  void ClassBody(bool hypertextTag, bool predefine);
  void DeclarationInClassBody(bool predefine);
  // A declaration of a class file's body that an object can only get by
  // reading the body (an object, a block, an assignment, a start value
  // computed for the object): the class's objects are filled by reading.
  void NeedsClassFileRead();
  void MemberDeclaration(bool reuseVariable, bool predefine);
  // With `folded`, a start value that folds into a number, a text or null
  // for a single name comes back there instead of as a node in `initial`.
  void NameDeclaration(unsigned long& specifiers, std::vector<std::string>& names, ObjType*& type,
                       NamedObject*& initial, int kind, bool predefine, std::optional<TaggedValue>* folded = nullptr);
  void NameSpecifier(unsigned long& specifiers);
  ObjType* DeclareType(bool predefine);
  void FunctionDeclaration(bool predefine);
  void Constructor();
  void Destructor();
  TypeIO* InterfaceDeclaration(ObjMeltedClass* function, bool& existed);
  void InterfaceList(ObjMeltedClass* function);
  TypeIO* JudgeInterfaceHasDecl(ObjMeltedClass* function, TypeIO* io, bool& existed);
  static bool isInterfaceDeclStart(unsigned long code);
  NamedObject* CreateObject(bool hypertextTag, bool persistent, bool predefine);
  ObjType* GetObjectName(std::string& objectName, std::string& className, bool hypertextTag);
  ObjType* GetTypeName(std::string& className);
  void NameInitialization();
  // The object whose member a body's "name = value" sets.
  NamedObject* InitializedOwner();
  void WithNameInitialization();
  void NameInitializationList();
  // Compiles a constructor call of the object's class from argument text
  // ("(" ... ")") into a new "enter" block of the object.
  ObjBlock* CompileConstructorCall(NamedObject* object, const std::string& arguments, NamedObject* callOwner);

  // ---- Loading files (engine/script/load)
  // Finds "<name>.<extension>" and opens it as the current source: 0 not
  // found, 1 opened, 2 already being read by an enclosing source. `path`
  // receives the file and `foundFolder` its folder.
  unsigned char SearchFile(const char* name, const char* folder, const char* extension, std::string& path,
                           std::string& foundFolder);
  // The class of that name, imported from its class file when the context
  // does not know it yet; null when it cannot be had.
  ObjType* ImportClassSpec(const char* className, const char* place, const char* extension);
  // The same for a class whose declaration "class Name : Super { body }" is
  // the text given (a class declared inside a compiled file): the class
  // keeps the text, which gives each object made of it its members.
  ObjType* ImportClassText(const char* className, const std::string& text);
  // The class of the class file open as the current source (`path` empty
  // for a text).
  ObjType* ImportOpenClass(const char* className, const std::string& path);
  // Reads the bodies of the class files of the object's imported classes
  // into it, the top-most super class first.
  void FillFromClassFiles(NamedObject* object, ObjType* cls);
  // Fills the object as reading the class's file would, from the members
  // of the class's prototype, when the body gives nothing else and the file
  // is as it was when the prototype was read; false otherwise.
  bool FillFromPrototype(NamedObject* object, ObjMeltedClass* melted);
  // Once a class's prototype was read from the class file at `path`: its
  // objects copy the prototype when the body allows it.
  static void LetObjectsCopyPrototype(ObjMeltedClass* melted, const std::string& path);
  // Whether the class (or the class an anonymous class derives from) has
  // an interface without parameters, which objects of it are made with.
  static bool HasParameterlessInterface(ObjType* cls);
  // Opens a class file as the current source: a compiled class file
  // (".ybin") through the compiled-file reader. The answers of SearchFile.
  unsigned char OpenClassFile(const std::string& path);
  // The same for the declaration text of a class declared in a compiled
  // file; 2 while that text is already being read into an object.
  unsigned char OpenClassText(ObjMeltedClass* cls);
  NamedObject* ReadClassSpec(const char* className, const char* objectName, ObjType*& cls, NamedObject* object,
                             NamedObject* parent, const char* extension, const char* place, bool fromSpec,
                             bool persistent);
  NamedObject* LoadObjectFromSpec(NamedObject* parent, ObjType* wantedClass, unsigned long options,
                                  const char* objectName);
  NamedObject* LoadObjFromSpec(const char* path, NamedObject* parent, ObjType* wantedClass, unsigned long options,
                               const char* objectName, SYHeader* header);
  void LoadObjsFromSpec(const char* path, NamedObject* parent, ObjType* wantedClass, unsigned long options);
  NamedObject* LoadEnvironment(const char* path, NamedObject* parent, unsigned char& failed);
  void RefuseTextAfterDeclaration();
  NamedObject* CreateObjectFromDynamicSpec(const char* specification, NamedObject* parent, const char* objectName,
                                           unsigned long options, NamedObject* scope, NamedObject* callOwner,
                                           ObjEnvironment* env);
  // Registers the "enter" blocks of the object's subtree that are not
  // registered yet, children first (object flag 0x2 marks them).
  void RegisterScript(NamedObject* object);
  // RegisterScript, then initializes the object without searching for its
  // "enter" block a second time.
  void RegisterAndInitialize(NamedObject* object);
  // Forgets the registered scripts of the object's subtree.
  void DropScripts(NamedObject* object);
  // The load options (script_loader.h) the text is compiled with;
  // kCompileNoMethods among them passes every method declaration over.
  unsigned long compileFlags = 0;
  // The outermost object a data-only load makes.
  NamedObject* dataRoot = nullptr;

  // ---- Loading state
  void RegisterScript(NamedObject* object, ObjExpr* block);
  // The registered scripts move to the context's script list.
  void HandOverScripts();
  ObjEnvironment* environment = nullptr;
  std::string classPath;
  long fileIndex = -1;
  List<ObjScript*> registeredScripts;
  // Set while an object's persistent file is read back into it: there
  // "name = value;" also sets a member that the object's script declares.
  bool readingPersistentValues = false;
  // The texts that compiled files were read into, kept while their sources
  // may be open.
  std::deque<std::string> compiledTexts;
  // The classes whose declaration texts are being read into objects.
  std::vector<ObjMeltedClass*> classTextsRead;

 private:
  friend class NestingGuard;

  // Steps shared by the topics.
  unsigned long Sym() const { return lexer.Sym(); }
  unsigned long NextSym() { return lexer.GetSym(); }
  const char* Text() const { return lexer.Text(); }
  bool IsOperatorText(const char* text) const;
  // Hands a new node to the current scope as one of its control nodes.
  void Adopt(NamedObject* node);
  // Detaches and frees a node the compiler made and no longer needs.
  void DropNode(NamedObject* node);
  bool DropTempExpr(NamedObject* node);
  NamedObject* UnwrapSingleTuple(NamedObject* node);
  ObjType* StaticType(NamedObject* node);
  ObjType* Kernel(int slot) const;
  NamedObject* TypeHome(const char* name, bool global);
  ObjName* PersistentVariable(NamedObject* object, const std::vector<std::string>& names, size_t first, ObjName* found);
  NamedObject* ResolveQualifiedMembers(NamedObject* object, const std::vector<std::string>& names, size_t first,
                                       ObjName*& member, TaggedValue& reference, bool& settled);
  NamedObject* WalkQualident(NamedObject* scope, const std::vector<std::string>& names, ObjName*& member,
                             TaggedValue& reference, std::string& stoppedAt);
  ObjType* ResolveTypeName(const char* name);
  bool ReadElementDeclarations(TypeTuple* tuple);
  ObjType* TypeOfType();
  ObjType* SuperTypeSpec();
  ObjType* ImportClassFile(const char* className);
  ObjType* ImportScriptClass(const char* className);
  // A named array type or a class with a body, declared in the text of a
  // compiled file.
  ObjType* CompiledFileType(const char* name);
  NamedObject* ScopeSelector();
  NamedObject* SelfName(NamedObject*& prefix);
  NamedObject* OwnerName(NamedObject*& prefix);
  NamedObject* RootName(NamedObject*& prefix);
  NamedObject* FindName(NamedObject*& prefix);
  NamedObject* ResolvedName(NamedObject* designator, NamedObject* declaration, NamedObject* member);
  NamedObject* ObjectHeldBy(NamedObject* object, NamedObject* hit);
  NamedObject* OwnerOfDesignator(NamedObject* designator);
  NamedObject* MemberOfEnclosingObject(NamedObject* member, const char* parameter);
  TypeIO* InheritedParameterlessIO(ObjClass* cls);
  bool NativeObjectAttribute(const char* name);
  // The first node named `name` in the class chain of `own`. With `kept`,
  // the search that NativeObjectAttribute made for the declaration answers
  // for the class it searched, to which nothing was added since.
  NamedNode* DeclaredMemberOf(ObjType* own, const std::string& name, bool kept);
  NamedObject* DeclaredMemberName(const char* name);
  void AssignToAttribute(NamedObject* owner, NamedObject*& object);
  // The attribute of the owner's class that the object's name declares;
  // null when the name declares none.
  ObjName* DeclaredAttribute(NamedObject* owner, NamedObject* object);
  // The declared attribute takes another class than the object's: the
  // object is converted for it.
  bool ConvertedForAttribute(NamedObject* owner, NamedObject* object);
  NamedObject* FoldedValueNode(TaggedValue& value);
  int ReadSpecialConstant(ValueType kind, TaggedValue& out, ObjType* wanted, bool& handled);
  int ReadNumberConstant(ObjType* wanted, TaggedValue& out);
  int ReadSetConstant(ObjType* wanted, TaggedValue& out, bool reportMissing);
  int ReadTupleConstant(ObjType* wanted, TaggedValue& out, bool folding);
  bool NumberFollows();
  int ReadEvolveNumber(EvolveType& wanted, TaggedValue& out);
  int ReadSequenceConstant(ObjType* wanted, TaggedValue& out, bool folding);
  int ReadTypeConstant(TaggedValue& out, bool folding);
  int ReadBlockConstant(TaggedValue& out);
  std::string ClassText();
  ObjExprTuple* NewArgumentTuple(ObjExprCreate* call, NamedObject* holder, NamedObject* owner, bool& pushed);
  NamedObject* MemberJoin(NamedObject* designator, NamedObject* member);
  NamedObject* EffectiveObject(NamedObject* designator);
  NamedObject* NameFromDesignator(NamedObject* designator, NamedObject* hit);
  NamedObject* SuffixLoop(NamedObject* result, NamedObject* designator);
  NamedObject* ClassOperatorCall(ObjClass* cls, NamedObject* left, int level, bool prefix);
  NamedObject* CaseClause(ObjExprSwitch* node, ObjType* selectorType);
  void InspectClauses(NamedObject* node, ObjExprLocalName* bound);
  void ClauseStatements(ObjExprCompound* group, ObjExprLocalName* bound, ObjType* caseType);
  NamedObject* ParenthesisedHead(const char* missingKey, bool& ok);
  NamedObject* BoundName(NamedObject* holder);
  void RequireRParen();
  void RequireSemicolon(const char* key);
  ObjType* InterfaceResultType();
  void CompileBodyInto(ObjBlock* block);
  bool ImportedFromCurrentFile(NamedObject* owner);
  void ChainConstructor(ObjBlock* block);
  void StoreInitialValue(NamedObject* variable, ObjType* type, NamedObject* initial);
  // Stores the start value `value`, which it takes over, converted into the
  // declared type.
  void StoreStartValue(NamedObject* variable, ObjType* type, TaggedValue& value);
  bool EvaluateInOwner(NamedObject* node, TaggedValue& out);
  // ---- Data-only loads (kCompileDataOnly)
  bool DataOnly() const { return (compileFlags & kCompileDataOnly) != 0; }
  // Passes one declaration over: up to its body in braces or its ";".
  void SkipDeclaration();
  // Whether `object` lies in the tree that the data-only load is making.
  bool InLoadedTree(NamedObject* object) const;
  // Whether a value read in a data-only load may be kept: one that holds an
  // object must hold one of the loaded tree.
  bool DataValueAllowed(const TaggedValue& value) const;
  void WithBlock();
  NamedObject* WithDesignator();
  void WithItems(bool single);
  bool SkipToSemicolonAndOne();
  void SkipBracketed();

  SYParser dialect;
  Lexica lexer;
  std::vector<NamedObject*> ownerStack;
  std::vector<NamedObject*> scopeStack;
  NamedObject* currentOwner = nullptr;
  NamedObject* currentScope = nullptr;
  ObjType* expectedType = nullptr;
  int nestingDepth = 0;
  bool nestingOverflow = false;
  ThreadPreload* preloadWorker = nullptr;
  // NativeObjectAttribute's search of the owner's class, for the member
  // declaration that follows it.
  struct KeptMemberSearch {
    std::string name;
    ObjType* cls = nullptr;
    uint64_t epoch = 0;
    NamedNode* found = nullptr;
  };
  KeptMemberSearch keptMemberSearch_;
  // The locals given a call's answer, by name: the method and its class.
  struct CallAnswer {
    std::string method;
    ObjType* type = nullptr;
  };
  std::map<std::string, CallAnswer> localsFromCalls_;
};

// Counts one level of nesting while it lives; Refused() when the text is
// nested too deep (the key is registered once and the rest of the source
// skipped, so that nothing below goes deeper).
class NestingGuard {
 public:
  explicit NestingGuard(SYCompiler& compiler);
  ~NestingGuard() { --compiler_.nestingDepth; }
  NestingGuard(const NestingGuard&) = delete;
  NestingGuard& operator=(const NestingGuard&) = delete;
  bool Refused() const { return refused_; }

 private:
  SYCompiler& compiler_;
  bool refused_ = false;
};

// Reads a constant of the type from the start of a text with a fresh
// compiler: the number of characters it used, -1 when the text starts with
// no constant of the type.
int ReadValueFromText(ObjType* type, const char* text, TaggedValue& out, NamedObject* context);
