// The expression base: every expression, literal, name, type and statement
// node of a compiled script is a named object derived from ObjExpr, told
// apart by its expression category.
#pragma once

#include "engine/script/objects/named_object.h"

// Expression categories of the names, types, values and literals.
enum : unsigned long {
  kCategoryExpr = 0,
  kCategoryName = 0x10000000,
  kCategoryDeclaredName = 0x10010000,
  kCategoryTupleEleName = 0x10010043,
  kCategoryValueMemberName = 0x10010044,
  kCategoryFrozenName = 0x10010045,
  kCategoryMemberName = 0x10010046,
  kCategoryNameEnumValue = 0x10020043,
  kCategoryNameSetValue = 0x10020044,
  kCategoryType = 0x10200000,
  kCategoryClass = 0x10200051,
  kCategoryTypeTuple = 0x10200053,
  kCategoryTypeIO = 0x10200054,
  kCategoryTypeEnum = 0x10200055,
  kCategoryTypeSet = 0x10200056,
  kCategoryTypeSuper = 0x10200058,
  kCategoryTypeStream = 0x10200060,
  kCategoryTypeArray = 0x10200061,
  kCategoryFrozenClass = 0x10200062,
  kCategoryMeltedClass = 0x10200063,
  kCategoryTypeOf = 0x80000005,
  kCategoryTypeTypeName = 0x80000008,
  kCategoryExprName = 0x80000011,
  kCategoryObjectLiteral = 0xC0000000,
  kCategoryCharLiteral = 0xC0000021,
  kCategoryIntLiteral = 0xC0000028,
  kCategoryFloatLiteral = 0xC0000029,
  kCategoryDoubleLiteral = 0xC000002A,
  kCategoryEnumLiteral = 0xC000002B,
  kCategorySetLiteral = 0xC000002C,
  kCategoryStringLiteral = 0xC000002D,
  kCategoryByteLiteral = 0xC000002E,
  kCategorySuperLiteral = 0xC0000031,
  kCategoryTupleLiteral = 0xC0000032,
  kCategoryRefLiteral = 0xC0000033,
  kCategoryObjectValue = 0xC0000034,
  kCategoryWordLiteral = 0xC0000035,
  kCategoryNullLiteral = 0xC0000036,
};

// Groups within the category codes.
enum : unsigned long {
  kCategoryGroupName = 0x10000000,
  kCategoryGroupDeclared = 0x00010000,
  kCategoryGroupConstant = 0x00020000,
  kCategoryGroupType = 0x00200000,
  kCategoryGroupExpr = 0x80000000,
  kCategoryGroupStatement = 0xA0000000,
  kCategoryGroupValue = 0xC0000000,
};

class ObjExpr : public NamedObject {
 public:
  ObjExpr(const char* name, NamedNode* parent);
  ObjExpr(unsigned long classID, const char* name, NamedNode* parent);
  ObjExpr(unsigned long classID, const char* name, VNameTable* table);
  ObjExpr(unsigned long classID, UnlistedNode unlisted) : NamedObject(classID, unlisted) { headerBits_ |= kHeaderExpr; }

  virtual unsigned long ExprCategory() { return kCategoryExpr; }
  // Classes and methods (ObjClass) answer true.
  virtual bool IsClass() { return false; }
  // The Object face type: the kernel type "Void" for a plain expression.
  ObjType* GetFaceType() override;
  // The static type the compiler sees.
  virtual ObjType* GetFaceType(ObjEnvironment*) { return GetFaceType(); }
  unsigned long Evaluate(ObjEnvironment* env, TaggedValue& out, unsigned char deep) override;
  unsigned long Evaluate(ObjEnvironment* env, unsigned char deep) override;

  // Name expressions (names, members, elements) can stand on the left of
  // an assignment; executable nodes are the operators with effects.
  virtual bool IsNameExpression() { return false; }
  virtual bool IsExecutable() { return false; }
  // A node that names an object held in it (the reference literal).
  virtual bool IsDynamicName() { return false; }
  // The object that holds what this node names now, in `env`: `name`
  // receives the name node that was matched (or null), `reference` the type
  // and address of an attribute inside the holder when there is one. Null
  // when the node names nothing.
  virtual NamedObject* EvaluateName(ObjEnvironment* env, NamedObject*& name, TaggedValue& reference);

  // The evaluation environment in which this node's statements run for
  // `owner`, and its release. Blocks make one; the default has none and the
  // statements are then evaluated without an environment.
  virtual ObjEnvironment* NewEvaluationEnvironment(NamedObject*) { return nullptr; }
  virtual void FreeEvaluationEnvironment(ObjEnvironment*) {}
};
