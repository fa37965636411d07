// NamedObject: the base of every script-visible object, a named tree node
// that is also an Object. It keeps the object's class identifier, its state
// flags, the objects that refer to it and the one it refers to, and fills
// the life cycle of the tree: initialization with the "enter" block, the
// "exit" block, marking for destruction, deferred deletion and clearance.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

#include "engine/core/list.h"
#include "engine/core/named_node.h"
#include "engine/script/objects/object.h"

class ObjBlock;
class ObjEnvironment;
class ObjExpr;
class ObjMeltedClass;
class ObjName;
class SYCompiler;
class ThreadPreload;
struct ConnectionRecord;

// One report of the joystick controller: the axes, the point-of-view angle,
// the buttons held and the button that changed.
struct JoystickMessage {
  float x = 0, y = 0, z = 0;
  float r = 0, u = 0, v = 0;
  double pov = 0;
  uint32_t buttons = 0;
  uint16_t button = 0;
};

// Object flag bits.
enum : unsigned long {
  kObjDynamic = 0x1,
  kObjEnterRegistered = 0x2,
  kObjSingleton = 0x4,
  kObjAuto = 0x8,
  kObjNeedMeltedClass = 0x10,
  kObjFullRead = 0x20,
  kObjContent = 0x40,
  kObjInternal = 0x80,
  kObjPersistent = 0x100,
  kObjDetached = 0x200,
  kObjStatementRun = 0x800,
  kObjHasExit = 0x1000,
  kObjExitDone = 0x2000,
  kObjMarkedDestroy = 0x4000,
  kObjControlNode = 0x10000,
  kObjClassFile = 0x20000,
  kObjOtherFile = 0x40000,
  kObjInitialized = 0x80000,
  kObjDeleteWaits = 0x100000,
  kObjToolFormat = 0x200000,
  // A drawable's registry-bound value was found and applied.
  kObjRegistryValueLoaded = 0x400000,
  // Drawn into a texture (objects so marked preload their pictures for
  // texture use).
  kObjDrawnAsTexture = 0x800000,
  kObjInherited = 0x1000000,
  kObjSharedReference = 0x2000000,
  kObjEncloserTransparent = 0x8000000,
  kObjWritePredefine = 0x20000000,
  // Made from a compiled file; on the application object: the application
  // runs from compiled files, whose forms are looked for first.
  kObjCompiledForm = 0x40000000,
  kObjDeleteFlag = 0x80000000,
  // Put on a deletion queue at some time: only such an object is looked for
  // in the queues when it is freed. Never cleared.
  kObjMayBeQueued = 0x100000000,
  // Some children keep their names themselves, outside the name table (the
  // members copied into an object made from its class's prototype).
  kObjKeptNames = 0x200000000,
  // Has a record of connections (kept beside the object).
  kObjConnectionRecord = 0x400000000,
  // Set only while the loader initializes an object it has just searched
  // for an "enter" block and found none: initializing does not search again.
  kObjEnterSearched = 0x800000000,
};

// ObjTag bits.
enum : unsigned long { kTagObject = 0x1, kTagDrawing = 0x1000, kTagRoute = 0x2000 };

// Expression categories the object model tests.
enum : unsigned long {
  kCategoryBlock = 0x8000000F,
  kCategoryExprCreate = 0x8000000A,
  kCategoryIndexExpr = 0x80000014,
  kCategoryVariableName = 0x10010047,
};

class NamedObject : public NamedNode, public Object {
 public:
  NamedObject(unsigned long classID, const char* name);
  NamedObject(unsigned long classID, const char* name, VNameTable* table);
  NamedObject(unsigned long classID, const char* name, NamedNode* parent);
  NamedObject(unsigned long id, UnlistedNode unlisted) : NamedNode(unlisted), Object(id) {}

  // Node and tree.
  // Named objects alone are objects among the nodes (NamedObjectOf asks).
  bool IsObject() final { return true; }
  size_t SharedBlockSteps() override { return sharedBlockSteps_; }
  // The object becomes a resident of `block`, whose storage it was made in
  // (the first resident, or storage from block->Place).
  void JoinSharedBlock(SharedNodeBlock* block);
  void Clearance() override;
  void Detach() override;
  void Attach(TreeNode* parent) override;
  void Reparent(TreeNode* parent) override;
  void BeforeChildClearance() override;
  void ExecuteExitFunc() override;

  // Object.
  const char* GetTitle(FontNode*& font, bool& isClassName) override;
  unsigned long ObjTag() override { return kTagObject; }
  bool IsNamedObject() override { return true; }
  bool HoldsKeptNames() override { return flags & kObjKeptNames; }
  void SetHoldsKeptNames(bool holds) override { flags = holds ? flags | kObjKeptNames : flags & ~kObjKeptNames; }
  // Appends `child` as the last child, its name kept by the child itself
  // (KeptName): it enters the name table only when something needs it
  // there; searches under this object find it meanwhile.
  void AdoptKeptNameChild(NamedObject* child);
  const char* VendorName() override;
  bool IsDynamic() override { return flags & kObjDynamic; }
  void SetDynamic() override { flags |= kObjDynamic; }
  void MarkDestroy() override;
  void Initialize() override;
  bool ToValue(TaggedValue& v) override;
  void WhenAttributeChanged(void* field) override;
  Object* MyOwner() override;
  Object* HasChild(const char* name, unsigned long classId) override;
  void TransferObject(Object* target, Dictionary* map) override;

  // The named-object chain.
  virtual bool IsReferred(NamedObject* within);
  virtual const char* GetInfoFileSource();
  virtual void UpdateSelf(unsigned char) {}
  virtual unsigned long SizeHint() { return 0; }
  virtual unsigned long ObjTag2() { return 0; }
  virtual bool ChildTogether() { return true; }
  virtual NamedObject* NewObject(const char*, NamedObject*) { return nullptr; }
  virtual bool SetText(const char*, unsigned char) { return false; }
  virtual const char* GetText();
  virtual bool DisableGeometryConversion() { return false; }
  virtual bool EnvironmentChanged(unsigned short) { return false; }
  virtual bool IsDefaultAttrValue(void*, void*, unsigned char&) { return false; }
  virtual bool SupportTransform() { return false; }
  virtual void SortChildOnText(unsigned char ascending, unsigned long unused);
  virtual void TransferChildren(Object* target, Dictionary* map);
  virtual NamedObject* Encloser();
  virtual NamedObject* GetGraphicEncloser();
  virtual NamedObject* SearchScope(const char* name, NamedObject* scope, SearchResult& r, unsigned char climb);
  virtual void SearchThisScope(const char* name, SearchResult& r) { SearchDown(name, r); }
  virtual NamedObject* GetToClassObjectScope(ObjType* type);
  // Gives the object its own melted class (when its class is melted
  // already and flag 0x10 asks for none) and moves `member` under it.
  virtual void ReparentMemberClass(ObjMeltedClass* member);
  virtual ObjType* AttributeValue(ObjType* type, TaggedValue& out, const char* name);
  virtual void ModifyOperandTypeInfo(char* out) { out[0] = 0; }
  virtual void ScriptFinished() {}
  virtual int KPAnimationStep() { return 0; }
  virtual void KPAnimationReset() {}
  virtual void WhenTimerEvent(unsigned int, void*) {}
  virtual int ActionNotify(NamedObject*, unsigned short, void*) { return 1; }
  virtual void SetCompileInfo(SYCompiler*) {}
  virtual void ListComponents(List<NamedObject*>& out, ObjType* type, unsigned long options);
  virtual void AddControlNode(NamedObject* node);
  virtual void AddControlNodeAfter(NamedObject* node, NamedObject* after);
  virtual void DeleteControlNode(const char* name);
  virtual NamedObject* GetControlNode(const char* name, ObjType* type);
  virtual int Perform(const char*, NamedObject*, NamedObject*) { return 0; }
  virtual NamedObject* Perform(const char*, NamedObject*) { return nullptr; }
  virtual NamedObject* Perform(const char*) { return nullptr; }
  virtual void ClearChildRecord(NamedObject*) {}
  virtual void RemoveForDelete();
  virtual bool DeleteChild(NamedObject* child, unsigned char flag, unsigned char now);
  virtual NamedObject* WhenChildAdded(NamedObject* child, unsigned char) { return child; }
  virtual Object* CopyObject(Object* object, NamedObject* where);
  virtual void AddRefObject(NamedObject* r);
  virtual bool SubRefObject(NamedObject* r);
  virtual void* RefObjectDeleted(NamedObject* o);
  virtual void RefObjectChanged(NamedObject* old, NamedObject* now);
  virtual void SetAnimateStartFrame(int, float) {}
  virtual float AnimateStartFrame(float) { return 0; }
  // Fires a route of this object's route specification (a route node,
  // ObjTag bit 0x2000) for a changed attribute of `source`; answers whether
  // it fired. Only route objects fire; every other object answers false.
  virtual bool FireRoute(NamedObject* source, const char* attribute, TaggedValue& value);

  // ---- Script calls
  // Runs the script handler `name` of the object's class (a method written
  // in script; native methods are never called) in a new environment owned
  // by the object, with `args` (may be null) re-parented under it so that
  // the argument names are visible. `args` is taken over and freed in every
  // case. False when the class has no such handler or the call nests too
  // deep; otherwise `result` holds what the handler produced.
  virtual unsigned char CallScript(const char* name, Dictionary* args, TaggedValue& result);
  // Hands a joystick report to the handler its kind names; false for an
  // unknown kind or without a message.
  virtual unsigned char WhenJoystickInput(unsigned long kind, JoystickMessage* message);
  // The argument dictionary "$input" of a handler call: a control node of
  // this object.
  Dictionary* NewInputDictionary();
  // The drawable state word that "SetObjStatus" changes; null for objects
  // that are not drawn.
  virtual unsigned long* DrawStateWord() { return nullptr; }

  // ---- Connections: a directed graph along which objects notify each
  // other. B is in A's outgoing list exactly when A is in B's incoming one.
  void AddConnect(NamedObject* other, unsigned char unique);
  bool IsConnected();
  bool IsDirectConnectedTo(NamedObject* other);
  // 0 when `other` cannot be reached along outgoing connections, otherwise
  // the number of connections on the path found (depth first).
  int IsConnectedTo(NamedObject* other);
  // Whether the object was ever connected (its record of connections is
  // kept until ClearAllConnection).
  bool HasConnectionRecord() const { return flags & kObjConnectionRecord; }
  NamedObject* GetFirstConnection();
  NamedObject* GetNextConnection();
  void Disconnect(NamedObject* other);
  virtual void WhenConnectionRemoved(NamedObject* from);
  virtual void WhenConnectedRemoved(NamedObject* to);
  // Drops the outgoing connections; the incoming ones stay.
  void DisconnectAll();
  // Drops every connection of the object and its record.
  virtual void ClearAllConnection();
  // ActionNotify on every object this one is connected to, except `from`
  // and expressions; false without outgoing connections.
  unsigned char NotifyConnection(NamedObject* from, unsigned short code, void* data);

  // ---- Animation hooks: the keyframe animations ("KPAnimation") whose
  // actor the object is.
  virtual NamedObject* IsAnimateObj(List<NamedObject*>& out);
  virtual int ExecuteAnimation(unsigned short code);
  virtual int ExecuteAnimation(unsigned short code, int value);
  // ActionNotify(animation, code, data) on every object referring to it.
  static void NotifyKPAnimationTargets(NamedObject* animation, unsigned short code, void* data);

  // Content files. LoadContent loads an object file (its tree comes under
  // this object) on the calling thread, or takes the tree a preload worker
  // parked for it; inside a worker (`worker` given) the tree is parked
  // instead. Preload starts such a worker; LoadChildren loads an object
  // file as a child and runs its start-up scripts. Each answers the tree,
  // or null.
  virtual NamedObject* LoadContent(const char* path, ObjType* type, const char* key, const char* folder,
                                   ThreadPreload* worker);
  NamedObject* Preload(const char* path, ObjType* type, const char* key, const char* folder, unsigned short imageKind);
  virtual NamedObject* LoadChildren(const char* path, const char* key, unsigned char configure, const char* folder,
                                    ObjEnvironment* env);
  // Object text, the editing form: one block per object with its attributes
  // as "name=value;" lines and its children nested, references written as
  // paths relative to the object ("owner", "self", "owner.panel"). `root` is
  // the object the file is written for, `fileName` the file's path (null
  // when unknown); `lines` counts the lines written unless it is 0; the
  // option bits are those of kWrite* in engine/script/objects/object_writer.h.
  virtual void WriteToFile(const char* fileName, NamedObject* root, FILE* f, int& lines, int indent,
                           unsigned long options);
  // One block; `name` replaces the object's own name in the header.
  virtual void WriteToFileWhenEditing(const char* fileName, const char* name, NamedObject* root, FILE* f, int& lines,
                                      int indent, unsigned long options);
  // The header lines of a block; answers the class whose attributes are
  // written and leaves the class file's object in `classFileObject` (the
  // class's own prototype, not to be freed) when there is one.
  ObjType* WriteObjectHeader(NamedObject*& classFileObject, const char* fileName, const char* name, NamedObject* root,
                             FILE* f, int& lines, int indent, unsigned long options);
  virtual void WriteAttrToFile(NamedObject* root, FILE* f, int& lines, int indent, ObjType* type,
                               NamedObject* classFileObject, const char* prefix, unsigned long options);
  virtual void WriteChildrenToFile(const char* fileName, NamedObject* root, FILE* f, int& lines, int indent,
                                   unsigned long options);
  // The changed attributes of children that come from the class file, as
  // "child.field=value;" lines.
  void WriteOtherFileChildChangedAttrToFile(NamedObject* root, FILE* f, int& lines, int indent,
                                            NamedObject* classFileObject, const char* prefix);
  // Subclasses write their predefinitions; nothing at this level.
  virtual bool WritePredefine(const char*, FILE*, int&, NamedObject*, int, unsigned char) { return false; }

  // Persistent objects: "<work folder>/persistent/<enclosers>/<name>.yspc".
  // Writes this object (when persistent or forced) and its singleton
  // children that were not loaded from a file; answers whether this object
  // was written, else `force`.
  virtual bool SavePersistentObj(unsigned char force);
  // Compiles the object's persistent file, when there is one, into it.
  void ReadPersistentObj(SYCompiler* compiler);

  // The object becomes the prototype of a class file (a melted class named
  // `className`, or after the file, owned by `owner`), and back.
  bool ChangeToYclsObject(const char* path, const char* className, NamedObject* owner);
  bool ChangeToYobjObject(const char* path);
  bool IsToolFormatSave();
  // Registers where a file fetched from the web at `url` was kept locally
  // (the folder of `path`): the index of the application's file index entry
  // for that folder, the web site and the folder on the site; -1 for a url
  // that is no internet path or without such a table.
  int GetNewFileIndex(const char* url, const char* path, int& count);

  // Children by class.
  NamedObject* FirstChildInType(unsigned long classId);
  NamedObject* LastChildInType(unsigned long classId);
  NamedObject* NextChildInType(NamedObject* child, unsigned long classId);
  NamedObject* PrevChildInType(NamedObject* child, unsigned long classId);
  int ChildNumberInType(unsigned long classId);
  NamedObject* MyChildInType(const char* name, unsigned long classId);
  NamedObject* ParentInType(unsigned long classId, unsigned char together);
  NamedObject* FirstOffspringInType(unsigned long classId, unsigned char together);
  NamedObject* LastOffspringInType(unsigned long classId, unsigned char together);
  NamedObject* NextOffspringInType(NamedObject* root, NamedObject* current, unsigned long classId,
                                   unsigned char together, unsigned char wrap);
  NamedObject* PrevOffspringInType(NamedObject* root, NamedObject* current, unsigned long classId,
                                   unsigned char together, unsigned char wrap);

  // Member classes: the object's own melted class, made on first need
  // (derived from its class, the object its instance); classes of members
  // made for it, methods (sub types of "Function") under its own class.
  ObjMeltedClass* GetMeltedClass();
  ObjMeltedClass* CreateMemberClass(const char* name, ObjType* base, NamedObject* instance);

  // An attribute (a native attribute or a member) by name; false when the
  // name is no attribute of this object (`out` is then untagged).
  bool GetAttributeValue(const char* name, TaggedValue& out);
  bool SetAttributeValue(const char* name, TaggedValue& in);

  // References and blocks.
  void NotifyRefChange(NamedObject* replacement);
  ObjExpr* GetBlock(const char* name);
  // A new statement block called `name`, a control node of this object.
  ObjBlock* CreateBlock(const char* name);

  bool IsSingleton() const { return flags & kObjSingleton; }
  void SetSingleton() { flags |= kObjSingleton; }
  bool IsDetached() const { return flags & kObjDetached; }
  NamedObject* ParentObject() const;

  // The application's file index entry of the folder the object came from
  // (-1: none). First of the fields: it takes the room left after the
  // Object part, which every node of the tree saves.
  int32_t fileIndex = 0;
  unsigned long flags = 0;
  List<NamedObject*> referrers;
  // The object's reference; the script field "route_spec" (the object's
  // route specification) is this word.
  NamedObject* reference = nullptr;

 private:
  void InheritFromParent();
  ObjMeltedClass* MakeOwnMeltedClass();
  ObjName* AttributeName(const char* name);
  void RunExitBlock();
  NamedObject* LoadContentFile(const char* path, ObjType* type, const char* key, const char* folder,
                               ThreadPreload* worker);
  NamedObject* TakeParkedContent(const char* path, ObjType* type, const char* key, const char* folder, bool last);
  NamedObject* WaitForPreload(ThreadPreload* worker, const char* path, const char* key);
  NamedObject* AttachParkedTree(NamedObject* tree);
  void TellReferrersDeleted();
  bool Matches(NamedObject* o, unsigned long classId) { return o && o->IsObjectOf(classId); }
  NamedObject* LaterSiblingsInType(NamedObject* from, unsigned long classId, unsigned char together);
  NamedObject* EarlierSiblingsInType(NamedObject* from, unsigned long classId, unsigned char together);
};

// The named object a node is, or null.
NamedObject* NamedObjectOf(TreeNode* node);
// The expression node a node is, or null.
ObjExpr* ExprOf(TreeNode* node);
// The children of a node, listed first so that they can be removed while walked.
std::vector<TreeNode*> ChildrenOf(TreeNode* parent);
