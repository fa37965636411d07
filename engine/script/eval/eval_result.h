// The evaluation result word that every Evaluate of an expression or
// statement node, every class call and every native answers, and the
// expression categories of the evaluator's nodes.
#pragma once

#include "engine/script/types/obj_expr.h"

// Result word bits. 0 is a normal completion. While a break or continue
// travels, the result value carries the target statement (an "Object"
// value whose pointer is the node; null aims at the innermost target).
constexpr unsigned long EvalFailed = 1;
constexpr unsigned long EvalReturn = 2;
constexpr unsigned long EvalBreak = 4;
constexpr unsigned long EvalContinue = 8;

// Categories of the expression nodes.
enum : unsigned long {
  kCategorySelf = 0x80000002,
  kCategoryMemberExpr = 0x80000007,
  kCategoryCreate = 0x8000000A,
  kCategoryAssign = 0x8000000B,
  kCategoryLocalName = 0x80000010,
  kCategoryBinary = 0x80000012,
  kCategoryPrefix = 0x80000013,
  kCategoryOwner = 0x80000015,
  kCategoryScopeSelector = 0x80000016,
  kCategoryRoot = 0x80000017,
  kCategoryDynamicName = 0x80000018,
};

// Categories of the statement nodes.
enum : unsigned long {
  kCategoryCompound = 0xA0000071,
  kCategoryWith = 0xA0000072,
  kCategoryIf = 0xA0000073,
  kCategoryWhile = 0xA0000074,
  kCategoryDo = 0xA0000075,
  kCategoryFor = 0xA0000076,
  kCategoryForeach = 0xA0000077,
  kCategorySwitch = 0xA0000078,
  kCategoryAssume = 0xA0000079,
  kCategoryInspect = 0xA000007A,
  kCategoryBreak = 0xA000007B,
  kCategoryContinue = 0xA000007C,
  kCategoryReturn = 0xA000007D,
  kCategoryAssert = 0xA0000081,
  kCategoryCaseGroup = 0xA0000085,
  kCategoryInspectCase = 0xA0000086,
  kCategoryAssumedName = 0xA0000088,
};

// Match modes of inspect cases and assumed names.
enum : unsigned long { kMatchPlain = 0, kMatchSub = 1, kMatchSuper = 2 };
