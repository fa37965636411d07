// The compiler's side of the evaluator's nodes: how each construct's node
// is made, filled and read while compiling. One place knows the node
// fields; the compiling topics use these helpers.
#pragma once

#include "engine/script/eval/assignment_nodes.h"
#include "engine/script/eval/block.h"
#include "engine/script/eval/call_nodes.h"
#include "engine/script/eval/context_names.h"
#include "engine/script/eval/loop_nodes.h"
#include "engine/script/eval/obj_environment.h"
#include "engine/script/eval/obj_expr_name.h"
#include "engine/script/eval/operator_nodes.h"
#include "engine/script/eval/statement_nodes.h"
#include "engine/script/types/obj_expr_tuple.h"

class TypeIO;
class ObjClass;
class ObjType;

// The category bit of the statement nodes.
enum : unsigned long { kCategoryStatementBit = 0x20000000 };

// ---- Tests and reads
// Whether the declared names an expression refers to directly (members,
// locals) count as read in place.
enum class DeclaredNames { kRefused, kRead };
// Whether evaluating the expression only reads: literals, tuples of such
// expressions, operators other than the stepping ones on them, and names
// and members read in place. No call, no assignment, no block.
bool ReadsDataOnly(NamedObject* node, DeclaredNames names = DeclaredNames::kRefused);
ObjExprTuple* AsTupleExpr(NamedObject* node);
bool IsMemberExpr(NamedObject* node);
// A local, loop or bound name, or an assumed name: declarations that
// statements make and names stand for.
bool IsDeclarationNode(NamedObject* node);
bool IsMemberNameNode(NamedObject* node);
bool IsNameExpressionNode(NamedObject* node);
bool IsSetLiteral(NamedObject* node);
bool IsSelfOrOwner(NamedObject* node);
bool IsResolvedNameExpression(NamedObject* node);
bool IsNativeMethod(NamedObject* node);
bool IsAnonymousMeltedClass(NamedObject* node);
bool IsContextName(unsigned long category);
bool IsTemporaryName(NamedObject* node);
bool IsHyperTextOwner(NamedObject* owner);
// The designator and member of a member expression.
NamedObject* DesignatorOf(NamedObject* member);
NamedObject* MemberOf(NamedObject* member);
// The resolved member of a name expression, or null.
NamedObject* ResolvedMemberOf(NamedObject* node);
// The static context object of self, owner, root, selector and dynamic names.
NamedObject* StaticContextOf(ObjExpr* node);
// The object a with statement's expression names at compile time.
NamedObject* StaticContextOrResolved(NamedObject* node);
// The static type of the single item of a tuple expression.
ObjType* SingleItemType(NamedObject* node);

// ---- Expression nodes (each made under `scope`)
ObjExprTuple* NewTuple(NamedObject* scope);
NamedObject* NewBinary(NamedObject* scope, const char* op, NamedObject* left, NamedObject* right);
NamedObject* NewPrefix(NamedObject* scope, const char* op, NamedObject* operand);
NamedObject* NewAssign(NamedObject* scope, const char* op, NamedObject* target, NamedObject* value);
NamedObject* NewMember(NamedObject* scope, NamedObject* designator, NamedObject* member);
NamedObject* NewIndex(NamedObject* scope, NamedObject* collection, NamedObject* index);
NamedObject* NewName(NamedObject* scope, NamedObject* prefix, NamedObject* declaration, NamedObject* member);
NamedObject* NewSelf(NamedObject* scope, NamedObject* context);
NamedObject* NewOwner(NamedObject* scope, NamedObject* context);
NamedObject* NewRoot(NamedObject* scope, NamedObject* context);
NamedObject* NewScopeSelector(NamedObject* scope, const char* name, NamedObject* context);
NamedObject* NewDynamicName(NamedObject* scope, NamedObject* object);
// A dynamic name that finds, at run time, the holder of `path` from the
// running owner outward.
NamedObject* NewPathName(NamedObject* scope, NamedObject* object, const char* path);
// A plain name of the same text and static type as a member name.
NamedObject* PlainNameFor(NamedObject* scope, NamedObject* member);
ObjType* NewTypeOf(NamedObject* expression, NamedObject* scope);
// Takes the member expression apart: its operands stay where they are.
void DetachMember(NamedObject* member);

// ---- Calls
ObjExprCreate* NewCall(NamedObject* scope, NamedObject* target, ObjClass* cls, ObjExprTuple* args, TypeIO* io);
void SetCallTarget(ObjExprCreate* call, NamedObject* target, ObjClass* cls, TypeIO* io, NamedObject* holder,
                   NamedObject* owner);
void SetCallArguments(ObjExprCreate* call, ObjExprTuple* tuple);
void SetCallOwnsTuple(ObjExprCreate* call, ObjExprTuple* tuple);
void SetCallInterface(ObjExprCreate* call, TypeIO* io);
void SetCallSourceFolder(ObjExprCreate* call, const char* sourcePath);
ObjClass* CalledClass(ObjExprCreate* call);

// ---- Blocks
ObjBlock* NewDetachedBlock();
ObjBlock* NewBlockUnder(NamedObject* owner);
// The body block of an interface: hangs under it, owned by it, not one of
// its children.
ObjBlock* InterfaceBody(TypeIO* io);
// The owner's "enter" block, made when missing.
ObjBlock* EnterBlockOf(NamedObject* owner);
// A new "enter" block in place of the object's old one.
ObjBlock* ReplaceEnterBlock(NamedObject* object);
ObjBlock* CreateNamedBlock(NamedObject* owner, const char* name);
void AppendToBlock(ObjBlock* block, NamedObject* statement);
// A call of the automatic constructor of `cls` on self, first in the
// block's compound statement.
void InsertAutoCall(ObjBlock* block, ObjClass* cls, TypeIO* io, NamedObject* owner);
ObjEnvironment* NewOwnerEnvironment(ObjEnvironment* outer, NamedObject* owner);
void FreeOwnerEnvironment(ObjEnvironment* env, ObjEnvironment* outer);

// ---- Statements (each made under `holder`, named by its label)
ObjExprCompound* NewCompound(const char* label, NamedObject* holder);
ObjExprCompound* AsCompound(NamedObject* node);
void AddStatement(NamedObject* holder, NamedObject* statement);
void SetOwnEnvironment(ObjExprCompound* compound);
ObjExprLocalName* NewLocalName(const char* name, NamedObject* holder, ObjType* type, NamedObject* initial);
void ApplyLocalFlags(ObjExprLocalName* local, unsigned long specifiers);
void SetDeclaredType(ObjExprLocalName* local, ObjType* type);
NamedObject* NewIf(const char* label, NamedObject* holder);
NamedObject* NewWhile(const char* label, NamedObject* holder);
NamedObject* NewDo(const char* label, NamedObject* holder);
NamedObject* NewFor(const char* label, NamedObject* holder);
NamedObject* NewForeach(const char* label, NamedObject* holder);
NamedObject* NewWith(const char* label, NamedObject* holder);
NamedObject* NewAssume(const char* label, NamedObject* holder);
NamedObject* NewAssumedName(const char* name, NamedObject* assume);
ObjExprSwitch* NewSwitch(const char* label, NamedObject* holder);
ObjExprCaseGroup* NewCaseGroup(const char* name, ObjExprSwitch* node, long value, ObjExprCaseGroup* first);
NamedObject* NewInspect(const char* label, NamedObject* holder);
NamedObject* NewInspectCase(const char* name, NamedObject* inspect, ObjType* type, int mode);
ObjExprCompound* InspectCaseBody(NamedObject* inspectCase);
NamedObject* NewBreak(NamedObject* holder, NamedObject* target);
NamedObject* NewContinue(NamedObject* holder, NamedObject* target);
NamedObject* NewReturn(NamedObject* holder);
NamedObject* NewAssert(NamedObject* holder);
void SetCondition(NamedObject* statement, NamedObject* condition);
void SetBody(NamedObject* statement, NamedObject* body);
void SetElse(NamedObject* statement, NamedObject* body);
void AddForExpression(NamedObject* loop, NamedObject* expression, bool step);
void SetLoopVariable(NamedObject* loop, ObjExprLocalName* variable);
void SetCollection(NamedObject* loop, NamedObject* collection);
void SetBoundName(NamedObject* statement, ObjExprLocalName* name);
void SetWithObject(NamedObject* with, NamedObject* object);
void SetAssumedName(NamedObject* assume, NamedObject* name);
void SetTestedExpression(NamedObject* assumedName, NamedObject* expression);
// A melted assumed type lists the assumed name among its referring names.
void SetAssumedType(NamedObject* assumedName, ObjType* type, int mode);
void SetSelector(ObjExprSwitch* node, NamedObject* selector);
void SetInspected(NamedObject* inspect, NamedObject* expression);
void SetReturnValue(NamedObject* statement, NamedObject* value);
