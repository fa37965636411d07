/*
 * Turns a list of item expressions into one value. Evaluate does so at run time, storing each
 * item's value at a running offset in a block made for the result's type; Convert does so without
 * an environment and refuses the whole list when an item it needs fails. `items` and `parameters`
 * are matched by position, so whatever appends to a named list must keep the two in step.
 * ParameterOf and ItemNamed read that pairing for named calls.
 */
#include "engine/script/types/obj_expr_tuple.h"

#include <algorithm>
#include <cstring>

#include "engine/core/memory.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/value_blocks.h"

ObjExprTuple::ObjExprTuple(const char* name, NamedNode* parentNode) : ObjExpr(name, parentNode) {}

void ObjExprTuple::Clearance() {
  items.Clearance();
  ObjExpr::Clearance();
}

ObjType* ObjExprTuple::GetFaceType() { return KernelType(kKernelTuple); }

void ObjExprTuple::AppendItem(NamedObject* item) {
  if (!item) return;
  items.Append(item);
  // An unnamed item in a named list still takes a slot, or later names would shift to the wrong
  // items.
  if (named) parameters.emplace_back();
}

void ObjExprTuple::AppendNamedItem(NamedObject* item, const char* parameter) {
  if (!item) return;
  items.Append(item);
  // Items added while the list was not yet named have no slot; resize gives them empty ones. With
  // two such items and this as the third, Size() is 3, the slots grow to 2 and the name lands at
  // index 2.
  parameters.resize(items.Size() - 1);
  parameters.emplace_back(parameter ? parameter : "");
}

std::vector<NamedObject*> ObjExprTuple::Items() {
  std::vector<NamedObject*> all;
  auto* head = items.Head();
  for (auto* link = head; link; link = link->Next() == head ? nullptr : link->Next()) all.push_back(link->item);
  return all;
}

const char* ObjExprTuple::ParameterOf(size_t position, NamedObject* item) {
  // A recorded parameter wins over the item's own name. The pointer refers into `parameters` and
  // lasts only until that vector changes.
  if (position < parameters.size() && !parameters[position].empty()) return parameters[position].c_str();
  return item && !item->IsAnonymous() ? item->Name() : nullptr;
}

NamedObject* ObjExprTuple::ItemNamed(const char* name) {
  if (!name) return nullptr;
  size_t position = 0;
  auto* head = items.Head();
  for (auto* link = head; link; link = link->Next() == head ? nullptr : link->Next(), ++position) {
    const char* filled = ParameterOf(position, link->item);
    if (filled && std::strcmp(filled, name) == 0) return link->item;
  }
  return nullptr;
}

// ---- Evaluation ------------------------------------------------------------------------

namespace {

// Where the items of a tuple expression go: the block of the result value
// and the element type of the next item.
struct TupleTarget {
  // Stays null for a result type without a block; the first item's value then becomes the whole
  // result.
  char* block = nullptr;
  size_t offset = 0;
  ObjType* container = nullptr;
  ObjType* element = nullptr;
  ObjTupleEleName* member = nullptr;

  // Arrays and streams have no `member` and keep their element type; a tuple steps to its next
  // member, and to a null element after the last.
  void Advance() {
    offset += ElementSize(element);
    if (!member) return;
    member = container->NextElement(member);
    element = member ? member->declaredType : nullptr;
  }
};

// Prepares the result's block and the first element type. Answers false
// when memory runs out.
bool PrepareTarget(TaggedValue& out, uint32_t count, TupleTarget& target) {
  ObjType* type = out.Type();
  target.container = type;
  const ValueType kind = type ? type->GetValueType() : kValueVoid;
  if (kind == kValueStream) {
    target.element = type->ElementType();
    const bool anyElements = IsAnyElementStream(type);
    void* block = NewStreamBlock(target.element, anyElements, count);
    if (!block) return false;
    out.value.p = block;
    target.block = ViewStream(type, block).data;
    return true;
  }
  const unsigned size = type ? type->InstanceSize(nullptr) : 0;
  // Not a failure: with no block made, Evaluate takes the type from the item itself.
  if (size == 0 || (kind != kValueTuple && kind != kValueArray)) return true;
  target.block = static_cast<char*>(MemAlloc(size));
  if (!target.block) return false;
  std::memset(target.block, 0, size);
  out.value.p = target.block;
  if (kind == kValueArray) {
    target.element = type->ElementType();
  } else {
    target.member = type->FirstElement();
    target.element = target.member ? target.member->declaredType : nullptr;
  }
  return true;
}

ObjType* StaticTypeOf(NamedObject* item) {
  ObjExpr* expr = ExprOf(item);
  return expr ? expr->GetFaceType() : item->GetFaceType();
}

}  // namespace

unsigned long ObjExprTuple::Evaluate(ObjEnvironment* env, TaggedValue& out, unsigned char) {
  std::vector<NamedObject*> all = Items();
  if (!out.tag) out.tag = KernelTag(kKernelTuple);
  TupleTarget target;
  if (!PrepareTarget(out, uint32_t(all.size()), target)) return 1;
  unsigned long result = 0;
  for (size_t i = 0; i < all.size(); ++i) {
    NamedObject* item = all[i];
    ObjType* type = target.element;
    if (!type) {
      type = StaticTypeOf(item);
      // A single item that is itself a tuple expression stands for its
      // first item.
      if (type && type->StaticSize() == 0 && all.size() == 1 && ExprOf(item) &&
          ExprOf(item)->ExprCategory() == kCategoryTupleExpr) {
        item = NamedObjectOf(item->FirstChild());
        if (!item) return 1;
        type = StaticTypeOf(item);
      }
      if (!type || type->StaticSize() == 0) return 1;
      if (!target.block) out.tag = type;
    }
    TaggedValue element;
    // Evaluated deep, because the block takes the value over and must not share it with the item.
    result = item->Evaluate(env, element, 1);
    if (result & 1) {
      element.Clearance();
      return result;
    }
    if (!target.block) {
      // Without a block the first item is the answer, and the items after it are not evaluated.
      out = element;
      return result;
    }
    char* at = target.block + target.offset + type->HeadOffset();
    if (!type->SetInstanceValue(at, element, nullptr)) element.Clearance();
    target.element = type;
    target.Advance();
  }
  return result;
}

// Walks the tree children rather than `items`, passing over those that are not expressions; the
// low bit of an answer marks failure and stops the walk.
unsigned long ObjExprTuple::Evaluate(ObjEnvironment* env, unsigned char deep) {
  unsigned long result = 0;
  for (TreeNode* node = firstChild; node; node = node->Next() == firstChild ? nullptr : node->Next()) {
    NamedObject* child = NamedObjectOf(node);
    if (!child || !child->IsExpr()) continue;
    result = child->Evaluate(env, deep);
    if (result & 1) break;
  }
  return result;
}

long ObjExprTuple::Convert(ObjType* type, TaggedValue& out) {
  std::vector<NamedObject*> all = Items();
  const ValueType kind = type ? type->GetValueType() : kValueVoid;
  if (kind == kValueArray || kind == kValueStream) return ConvertToElements(type, all, out);
  if (kind != kValueTuple) return -1;
  ObjTupleEleName* member = type->FirstElement();
  if (!member) return -1;
  unsigned members = 0;
  for (ObjTupleEleName* m = member; m; m = type->NextElement(m)) ++members;
  // Too few items are refused, surplus ones ignored: a type of three members refuses two items and
  // uses the first three of four.
  if (all.size() < members) return -1;
  auto* block = static_cast<char*>(MemAlloc(std::max(type->StaticSize(), 1u)));
  if (!block) return -1;
  std::memset(block, 0, std::max(type->StaticSize(), 1u));
  // From here `whole` holds the block, so clearing it on failure releases the items already stored
  // along with it.
  TaggedValue whole(type, ZeroValue());
  whole.value.p = block;
  size_t i = 0;
  for (ObjTupleEleName* m = member; m; m = type->NextElement(m), ++i) {
    TaggedValue item;
    if (!ConvertItem(all[i], m->declaredType, item) || !m->SetValue(block, item, nullptr)) {
      item.Clearance();
      whole.Clearance();
      return -1;
    }
  }
  out = whole;
  return 1;  // made here: the caller owns it
}

// Asks the item to convert itself first, and falls back on its raw value converted by `type`. In
// both ways a positive answer means a value made for the caller, zero one still shared that has to
// be copied, and a negative one a refusal.
bool ObjExprTuple::ConvertItem(NamedObject* item, ObjType* type, TaggedValue& out) {
  if (!type || !item) return false;
  TaggedValue converted;
  const long made = item->Convert(type, converted);
  if (made >= 0 && converted.tag) {
    if (made > 0) {
      out = converted;
      return true;
    }
    // Shared with the item (a literal's own text): the tuple is freed with
    // its items, so it keeps copies.
    out = TaggedValue(type, ZeroValue());
    return DeepCopy(out, converted) >= 0;
  }
  if (made > 0) converted.Clearance();
  // A class named among the items that its element type does not take
  // (a type name does) has no value to convert.
  if (dynamic_cast<ObjType*>(item)) return false;
  TaggedValue raw;
  if (!item->ToValue(raw)) return false;
  TaggedValue copy;
  const long answer = type->InstanceConvertFrom(copy, raw, nullptr);
  if (answer < 0) return false;
  if (answer == 0) {
    // The same representation: the result must own its blocks.
    out = TaggedValue(type, ZeroValue());
    return DeepCopy(out, copy) >= 0;
  }
  out = copy;
  return true;
}

long ObjExprTuple::ConvertToElements(ObjType* type, const std::vector<NamedObject*>& all, TaggedValue& out) {
  ObjType* element = type->ElementType();
  if (!element) return -1;
  const bool fixed = type->GetValueType() == kValueArray;
  // An array takes its declared length, a stream as many as there are items. Five items for an
  // array of three use the first three; two are refused.
  const size_t count = fixed ? size_t(std::max(type->ArrayLength(), 0)) : all.size();
  if (all.size() < count) return -1;
  TaggedValue whole(type, ZeroValue());
  char* data = nullptr;
  if (fixed) {
    const size_t size = std::max<size_t>(type->StaticSize(), 1);
    data = static_cast<char*>(MemAlloc(size));
    if (!data) return -1;
    std::memset(data, 0, size);
    whole.value.p = data;
  } else {
    void* block = NewStreamBlock(element, IsAnyElementStream(type), uint32_t(count));
    if (!block) return -1;
    whole.value.p = block;
    data = ViewStream(type, block).data;
  }
  // Elements lie `step` apart, each stored past its type's head offset: with a step of 8 and no
  // head offset, the third goes to 16.
  const size_t step = ElementSize(element);
  for (size_t i = 0; i < count; ++i) {
    TaggedValue item;
    if (!ConvertItem(all[i], element, item) ||
        !element->SetInstanceValue(data + element->HeadOffset() + i * step, item, nullptr)) {
      item.Clearance();
      whole.Clearance();
      return -1;
    }
  }
  out = whole;
  return 1;  // made here: the caller owns it
}
