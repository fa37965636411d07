#include "engine/script/compiler/compiler_nodes.h"

#include <cstring>
#include <string>

#include "engine/script/eval/eval_nodes.h"
#include "engine/script/objects/dictionary.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_melted_class.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/object_literal.h"
#include "engine/script/types/type_io.h"

namespace {

unsigned long Category(NamedObject* node) {
  ObjExpr* expr = ExprOf(node);
  return expr ? expr->ExprCategory() : 0;
}

template <typename T>
T* As(NamedObject* node, unsigned long category) {
  return Category(node) == category ? static_cast<T*>(node) : nullptr;
}

NamedNode* Parent(NamedObject* scope) { return static_cast<NamedNode*>(scope); }

// A new node handed to its scope as one of its control nodes.
template <typename T>
T* Adopted(NamedObject* scope, T* node) {
  if (scope) scope->AddControlNode(node);
  return node;
}

bool StepsItsOperand(const char* op) { return std::strcmp(op, "++") == 0 || std::strcmp(op, "--") == 0; }

}  // namespace

// ---- Tests and reads ----------------------------------------------------------------------

bool ReadsDataOnly(NamedObject* node, DeclaredNames names) {
  if (!node) return false;
  if (!node->IsExpr()) return true;
  if (names == DeclaredNames::kRead && node->IsName()) return true;
  const unsigned long category = static_cast<ObjExpr*>(node)->ExprCategory();
  if ((category & kCategoryGroupValue) == kCategoryGroupValue) return true;
  switch (category) {
    case kCategoryNameEnumValue:
    case kCategoryNameSetValue:
      return true;
    case kCategoryTupleExpr: {
      auto* tuple = static_cast<ObjExprTuple*>(node);
      for (NamedObject* item = tuple->items.First(); item; item = tuple->items.Next())
        if (!ReadsDataOnly(item, names)) return false;
      return true;
    }
    case kCategoryBinary: {
      auto* binary = static_cast<ObjExprBinary*>(node);
      return !StepsItsOperand(binary->op) && ReadsDataOnly(binary->left, names) &&
             (!binary->right || ReadsDataOnly(binary->right, names));
    }
    case kCategoryPrefix: {
      auto* prefix = static_cast<ObjExprPrefix*>(node);
      return !StepsItsOperand(prefix->op) && ReadsDataOnly(prefix->operand, names);
    }
    default:
      return ReadsWithoutEffects(node);
  }
}

ObjExprTuple* AsTupleExpr(NamedObject* node) { return As<ObjExprTuple>(node, kCategoryTupleExpr); }
bool IsMemberExpr(NamedObject* node) { return Category(node) == kCategoryMemberExpr; }
bool IsDeclarationNode(NamedObject* node) {
  const unsigned long category = Category(node);
  return category == kCategoryLocalName || category == kCategoryAssumedName;
}
bool IsMemberNameNode(NamedObject* node) { return Category(node) == kCategoryMemberName; }
bool IsSetLiteral(NamedObject* node) { return Category(node) == kCategorySetLiteral; }
bool IsNativeMethod(NamedObject* node) { return Category(node) == kCategoryFrozenClass; }

bool IsNameExpressionNode(NamedObject* node) {
  ObjExpr* expr = ExprOf(node);
  return expr && expr->IsNameExpression();
}

bool IsSelfOrOwner(NamedObject* node) {
  const unsigned long category = Category(node);
  return category == kCategorySelf || category == kCategoryOwner;
}

bool IsResolvedNameExpression(NamedObject* node) { return ResolvedMemberOf(node) != nullptr; }

bool IsAnonymousMeltedClass(NamedObject* node) { return Category(node) == kCategoryMeltedClass && node->IsAnonymous(); }

bool IsContextName(unsigned long category) {
  return category == kCategoryScopeSelector || category == kCategoryOwner || category == kCategorySelf ||
         category == kCategoryDynamicName;
}

bool IsTemporaryName(NamedObject* node) {
  const unsigned long category = Category(node);
  return category == kCategoryExprName || IsContextName(category);
}

bool IsHyperTextOwner(NamedObject* owner) { return owner && owner->IsInstanceOf("HyperText"); }

NamedObject* DesignatorOf(NamedObject* member) {
  auto* node = As<ObjExprMember>(member, kCategoryMemberExpr);
  return node ? node->object : nullptr;
}

NamedObject* MemberOf(NamedObject* member) {
  auto* node = As<ObjExprMember>(member, kCategoryMemberExpr);
  return node ? node->member : nullptr;
}

NamedObject* ResolvedMemberOf(NamedObject* node) {
  auto* name = As<ObjExprName>(node, kCategoryExprName);
  if (name) return name->resolvedMember;
  if (auto* dynamic = As<ObjExprDynamicName>(node, kCategoryDynamicName)) return dynamic->referenced;
  return nullptr;
}

NamedObject* StaticContextOf(ObjExpr* node) {
  const unsigned long category = node ? node->ExprCategory() : 0;
  if (category == kCategorySelf || category == kCategoryOwner || category == kCategoryRoot ||
      category == kCategoryScopeSelector)
    return static_cast<ObjExprContextName*>(static_cast<NamedObject*>(node))->context;
  if (category == kCategoryDynamicName)
    return static_cast<ObjExprDynamicName*>(static_cast<NamedObject*>(node))->referenced;
  return nullptr;
}

NamedObject* StaticContextOrResolved(NamedObject* node) {
  if (NamedObject* context = StaticContextOf(ExprOf(node))) return context;
  if (NamedObject* resolved = ResolvedMemberOf(node)) return resolved;
  if (IsMemberExpr(node)) {
    NamedObject* member = MemberOf(node);
    return member && !member->IsExpr() ? member : nullptr;
  }
  return nullptr;
}

ObjType* SingleItemType(NamedObject* node) {
  ObjExprTuple* tuple = AsTupleExpr(node);
  if (!tuple) return nullptr;
  std::vector<NamedObject*> items = tuple->Items();
  return items.size() == 1 && items.front() ? items.front()->GetFaceType() : nullptr;
}

// ---- Expression nodes ---------------------------------------------------------------------

ObjExprTuple* NewTuple(NamedObject* scope) { return new ObjExprTuple(nullptr, Parent(scope)); }

NamedObject* NewBinary(NamedObject* scope, const char* op, NamedObject* left, NamedObject* right) {
  return new ObjExprBinary(nullptr, Parent(scope), op, left, right);
}

NamedObject* NewPrefix(NamedObject* scope, const char* op, NamedObject* operand) {
  return new ObjExprPrefix(nullptr, Parent(scope), op, operand);
}

NamedObject* NewAssign(NamedObject* scope, const char* op, NamedObject* target, NamedObject* value) {
  return new ObjExprAssign(nullptr, Parent(scope), op, target, value);
}

NamedObject* NewMember(NamedObject* scope, NamedObject* designator, NamedObject* member) {
  auto* node = new ObjExprMember(nullptr, Parent(scope), designator, member);
  for (NamedObject* operand : {designator, member})
    if (operand && operand->IsExpr() && !operand->IsName() && operand->parent == scope) operand->Reparent(node);
  return node;
}

NamedObject* NewIndex(NamedObject* scope, NamedObject* collection, NamedObject* index) {
  return new ObjExprIndex(nullptr, Parent(scope), collection, index);
}

NamedObject* NewName(NamedObject* scope, NamedObject* prefix, NamedObject* declaration, NamedObject* member) {
  auto* name = new ObjExprName(nullptr, Parent(scope), prefix, declaration);
  name->resolvedMember = member;
  return name;
}

NamedObject* NewSelf(NamedObject* scope, NamedObject* context) {
  return new ObjExprSelf(nullptr, Parent(scope), context);
}
NamedObject* NewOwner(NamedObject* scope, NamedObject* context) {
  return new ObjExprOwner(nullptr, Parent(scope), context);
}
NamedObject* NewRoot(NamedObject* scope, NamedObject* context) {
  return new ObjExprRoot(nullptr, Parent(scope), context);
}

NamedObject* NewScopeSelector(NamedObject* scope, const char* name, NamedObject* context) {
  return new ObjExprScopeSelector(name, Parent(scope), context);
}

NamedObject* NewDynamicName(NamedObject* scope, NamedObject* object) {
  return new ObjExprDynamicName(nullptr, Parent(scope), object->IsAnonymous() ? nullptr : object->Name(), object, 0,
                                nullptr);
}

NamedObject* NewPathName(NamedObject* scope, NamedObject* object, const char* path) {
  return new ObjExprDynamicName(nullptr, Parent(scope), object->IsAnonymous() ? nullptr : object->Name(), object, 1,
                                path);
}

NamedObject* PlainNameFor(NamedObject* scope, NamedObject* member) {
  auto* name = new ObjDeclaredName(0, member->Name(), Parent(scope), member->GetFaceType());
  return name;
}

ObjType* NewTypeOf(NamedObject* expression, NamedObject* scope) {
  return new ObjExprTypeOf(nullptr, Parent(scope), static_cast<ObjExpr*>(expression));
}

void DetachMember(NamedObject* member) {
  auto* node = As<ObjExprMember>(member, kCategoryMemberExpr);
  if (!node) return;
  // The operands the member expression owns go back to its parent.
  for (NamedObject* operand : {node->object, node->member})
    if (operand && operand->parent == node) operand->Reparent(node->parent);
  node->object = node->member = nullptr;
  node->Remove();
  TreeNode::Free(node);
}

// ---- Calls --------------------------------------------------------------------------------

ObjExprCreate* NewCall(NamedObject* scope, NamedObject* target, ObjClass* cls, ObjExprTuple* args, TypeIO* io) {
  return new ObjExprCreate(nullptr, Parent(scope), target, cls, args, io, nullptr, nullptr);
}

void SetCallTarget(ObjExprCreate* call, NamedObject* target, ObjClass* cls, TypeIO* io, NamedObject* holder,
                   NamedObject* owner) {
  call->target = target;
  call->calledClass = cls;
  call->SetMethodName(cls && !cls->IsAnonymous() ? cls->Name() : nullptr);
  ObjType* stream = KernelType(kKernelStream);
  call->streamMember = cls && stream && cls->parent == stream ? 1 : 0;
  call->signature = io;
  call->contextScope = holder;
  call->contextOwner = owner;
}

void SetCallArguments(ObjExprCreate* call, ObjExprTuple* tuple) { call->arguments = tuple; }

void SetCallOwnsTuple(ObjExprCreate* call, ObjExprTuple* tuple) {
  call->ownsTuple = 1;
  tuple->call = call;
}

void SetCallInterface(ObjExprCreate* call, TypeIO* io) { call->signature = io; }

void SetCallSourceFolder(ObjExprCreate* call, const char* sourcePath) {
  std::string folder = sourcePath ? sourcePath : "";
  const size_t slash = folder.find_last_of("/\\");
  folder = slash == std::string::npos ? std::string() : folder.substr(0, slash);
  call->SetSourceFolder(folder.c_str());
}

ObjClass* CalledClass(ObjExprCreate* call) { return call->calledClass; }

// ---- Blocks -------------------------------------------------------------------------------

ObjBlock* NewDetachedBlock() { return new ObjBlock(nullptr); }

ObjBlock* NewBlockUnder(NamedObject* owner) { return owner->CreateBlock(nullptr); }

ObjBlock* InterfaceBody(TypeIO* io) {
  if (io->body) return static_cast<ObjBlock*>(static_cast<NamedObject*>(static_cast<NamedNode*>(io->body)));
  auto* block = new ObjBlock(nullptr, io);
  block->Detach();
  io->body = block;
  return block;
}

ObjBlock* EnterBlockOf(NamedObject* owner) {
  ObjExpr* block = owner->GetBlock("enter");
  return block ? static_cast<ObjBlock*>(block) : owner->CreateBlock("enter");
}

ObjBlock* ReplaceEnterBlock(NamedObject* object) {
  if (ObjExpr* old = object->GetBlock("enter"); old && old->parent == object) {
    old->Remove();
    TreeNode::Free(old);
  }
  return object->CreateBlock("enter");
}

ObjBlock* CreateNamedBlock(NamedObject* owner, const char* name) { return owner->CreateBlock(name); }

void AppendToBlock(ObjBlock* block, NamedObject* statement) {
  if (statement && statement->parent != block) statement->Reparent(block);
}

void InsertAutoCall(ObjBlock* block, ObjClass* cls, TypeIO* io, NamedObject* owner) {
  ObjExprCompound* compound = AsCompound(NamedObjectOf(block->firstChild));
  if (!block->firstChild) {
    compound = new ObjExprCompound(nullptr, block);
  }
  if (!compound) return;
  auto* self = new ObjExprSelf(nullptr, compound, owner);
  auto* call = new ObjExprCreate(nullptr, compound, self, cls, nullptr, io, compound, owner);
  call->flags |= kObjInternal;
  call->SetMethodName(nullptr);
  compound->statements.Insert(call);
}

ObjEnvironment* NewOwnerEnvironment(ObjEnvironment* outer, NamedObject* owner) {
  auto* env = outer ? new ObjEnvironment(nullptr, outer) : CreateNewEnv(nullptr, nullptr, nullptr);
  env->owner = owner;
  return env;
}

void FreeOwnerEnvironment(ObjEnvironment* env, ObjEnvironment*) { DeleteEnv(env); }

// ---- Statements ---------------------------------------------------------------------------

ObjExprCompound* NewCompound(const char* label, NamedObject* holder) {
  return new ObjExprCompound(label, Parent(holder));
}

ObjExprCompound* AsCompound(NamedObject* node) {
  const unsigned long category = Category(node);
  return category == kCategoryCompound || category == kCategoryCaseGroup || category == kCategoryInspectCase
             ? static_cast<ObjExprCompound*>(node)
             : nullptr;
}

void AddStatement(NamedObject* holder, NamedObject* statement) {
  if (ObjExprCompound* compound = AsCompound(holder)) compound->AddExpr(statement);
}

void SetOwnEnvironment(ObjExprCompound* compound) { compound->ownEnvironment = 1; }

ObjExprLocalName* NewLocalName(const char* name, NamedObject* holder, ObjType* type, NamedObject* initial) {
  return new ObjExprLocalName(name, Parent(holder), type, initial);
}

void ApplyLocalFlags(ObjExprLocalName* local, unsigned long specifiers) {
  if (specifiers & 0x1) local->declarationFlags |= 0x20;
  if (specifiers & 0x2) local->declarationFlags |= 0x4;
  if (specifiers & 0x10) local->declarationFlags |= 0x10;
}

void SetDeclaredType(ObjExprLocalName* local, ObjType* type) { local->SetDeclaredType(type); }

NamedObject* NewIf(const char* label, NamedObject* holder) {
  return new ObjExprIf(label, Parent(holder), nullptr, nullptr, nullptr);
}
NamedObject* NewWhile(const char* label, NamedObject* holder) {
  return new ObjExprWhile(label, Parent(holder), nullptr, nullptr);
}
NamedObject* NewDo(const char* label, NamedObject* holder) {
  return new ObjExprDo(label, Parent(holder), nullptr, nullptr);
}
NamedObject* NewFor(const char* label, NamedObject* holder) { return new ObjExprFor(label, Parent(holder)); }
NamedObject* NewForeach(const char* label, NamedObject* holder) {
  return new ObjExprForeach(label, Parent(holder), nullptr, nullptr, nullptr);
}
NamedObject* NewWith(const char* label, NamedObject* holder) {
  return new ObjExprWith(label, Parent(holder), nullptr, nullptr, nullptr);
}
NamedObject* NewAssume(const char* label, NamedObject* holder) {
  return new ObjExprAssume(label, Parent(holder), nullptr, nullptr, nullptr);
}
NamedObject* NewAssumedName(const char* name, NamedObject* assume) {
  return new ObjExprAssumedName(name, Parent(assume), nullptr, kMatchPlain, nullptr);
}
ObjExprSwitch* NewSwitch(const char* label, NamedObject* holder) {
  return new ObjExprSwitch(label, Parent(holder), nullptr);
}
ObjExprCaseGroup* NewCaseGroup(const char* name, ObjExprSwitch* node, long value, ObjExprCaseGroup* first) {
  return new ObjExprCaseGroup(name, node, value, first);
}
NamedObject* NewInspect(const char* label, NamedObject* holder) {
  return new ObjExprInspect(label, Parent(holder), nullptr, nullptr);
}
NamedObject* NewInspectCase(const char* name, NamedObject* inspect, ObjType* type, int mode) {
  auto* item = new ObjExprInspectCase(name, Parent(inspect), type, static_cast<unsigned long>(mode));
  item->body = new ObjExprCompound(nullptr, item);
  return item;
}
ObjExprCompound* InspectCaseBody(NamedObject* inspectCase) {
  auto* item = As<ObjExprInspectCase>(inspectCase, kCategoryInspectCase);
  return item ? item->body : nullptr;
}
NamedObject* NewBreak(NamedObject* holder, NamedObject* target) {
  return new ObjExprBreak(nullptr, Parent(holder), target);
}
NamedObject* NewContinue(NamedObject* holder, NamedObject* target) {
  return new ObjExprContinue(nullptr, Parent(holder), target);
}
NamedObject* NewReturn(NamedObject* holder) { return new ObjExprReturn(nullptr, Parent(holder), nullptr); }
NamedObject* NewAssert(NamedObject* holder) { return new ObjExprAssert(nullptr, Parent(holder), nullptr); }

void SetCondition(NamedObject* statement, NamedObject* condition) {
  switch (Category(statement)) {
    case kCategoryIf:
      static_cast<ObjExprIf*>(statement)->condition = condition;
      break;
    case kCategoryWhile:
      static_cast<ObjExprWhile*>(statement)->condition = condition;
      break;
    case kCategoryDo:
      static_cast<ObjExprDo*>(statement)->condition = condition;
      break;
    case kCategoryFor:
      static_cast<ObjExprFor*>(statement)->condition = condition;
      break;
    case kCategoryAssert:
      static_cast<ObjExprAssert*>(statement)->condition = condition;
      break;
    default:
      break;
  }
}

void SetBody(NamedObject* statement, NamedObject* body) {
  switch (Category(statement)) {
    case kCategoryIf:
      static_cast<ObjExprIf*>(statement)->thenPart = body;
      break;
    case kCategoryWhile:
      static_cast<ObjExprWhile*>(statement)->body = body;
      break;
    case kCategoryDo:
      static_cast<ObjExprDo*>(statement)->body = body;
      break;
    case kCategoryFor:
      static_cast<ObjExprFor*>(statement)->body = body;
      break;
    case kCategoryForeach:
      static_cast<ObjExprForeach*>(statement)->body = body;
      break;
    case kCategoryWith:
      static_cast<ObjExprWith*>(statement)->body = body;
      break;
    case kCategoryAssume:
      static_cast<ObjExprAssume*>(statement)->thenPart = body;
      break;
    default:
      break;
  }
}

void SetElse(NamedObject* statement, NamedObject* body) {
  if (auto* node = As<ObjExprIf>(statement, kCategoryIf)) node->elsePart = body;
  if (auto* node = As<ObjExprAssume>(statement, kCategoryAssume)) node->elsePart = body;
}

void AddForExpression(NamedObject* loop, NamedObject* expression, bool step) {
  auto* node = As<ObjExprFor>(loop, kCategoryFor);
  if (!node) return;
  if (step)
    node->AddStep(expression);
  else
    node->AddInitial(expression);
}

void SetLoopVariable(NamedObject* loop, ObjExprLocalName* variable) {
  if (auto* node = As<ObjExprForeach>(loop, kCategoryForeach)) node->loopVariable = variable;
}

void SetCollection(NamedObject* loop, NamedObject* collection) {
  if (auto* node = As<ObjExprForeach>(loop, kCategoryForeach)) node->collection = collection;
}

void SetBoundName(NamedObject* statement, ObjExprLocalName* name) {
  if (auto* node = As<ObjExprWith>(statement, kCategoryWith)) node->boundName = name;
  if (auto* node = As<ObjExprInspect>(statement, kCategoryInspect)) node->boundName = name;
}

void SetWithObject(NamedObject* with, NamedObject* object) {
  if (auto* node = As<ObjExprWith>(with, kCategoryWith)) node->object = object;
}

void SetAssumedName(NamedObject* assume, NamedObject* name) {
  auto* node = As<ObjExprAssume>(assume, kCategoryAssume);
  if (node) node->assumedName = As<ObjExprAssumedName>(name, kCategoryAssumedName);
}

void SetTestedExpression(NamedObject* assumedName, NamedObject* expression) {
  if (auto* node = As<ObjExprAssumedName>(assumedName, kCategoryAssumedName)) node->tested = expression;
}

void SetAssumedType(NamedObject* assumedName, ObjType* type, int mode) {
  auto* node = As<ObjExprAssumedName>(assumedName, kCategoryAssumedName);
  if (!node) return;
  node->SetAssumedType(type);
  node->matchMode = static_cast<unsigned long>(mode);
}

void SetSelector(ObjExprSwitch* node, NamedObject* selector) { node->selector = selector; }

void SetInspected(NamedObject* inspect, NamedObject* expression) {
  if (auto* node = As<ObjExprInspect>(inspect, kCategoryInspect)) node->inspected = expression;
}

void SetReturnValue(NamedObject* statement, NamedObject* value) {
  if (auto* node = As<ObjExprReturn>(statement, kCategoryReturn)) node->value = value;
}
