#include "engine/script/objects/named_object.h"

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "engine/script/compiler/sy_compiler.h"
#include "engine/script/eval/block.h"
#include "engine/script/objects/sort_named_object.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"

namespace {

bool TearingDown() { return g_scriptContext && (g_scriptContext->StateFlags & kStateTreeFreed); }

// Keys compare bytewise, as unsigned characters.
bool KeyBefore(const std::string& a, const std::string& b) { return a < b; }

}  // namespace

std::vector<TreeNode*> ChildrenOf(TreeNode* parent) {
  std::vector<TreeNode*> children;
  TreeNode* first = parent->firstChild;
  if (!first) return children;
  // Counted first: one allocation of the right size, not one per doubling.
  size_t count = 0;
  TreeNode* n = first;
  do {
    ++count;
    n = n->Next();
  } while (n != first);
  children.reserve(count);
  do {
    children.push_back(n);
    n = n->Next();
  } while (n != first);
  return children;
}

NamedObject* NamedObjectOf(TreeNode* node) {
  // Named objects are the only nodes that are objects: one question tells.
  return node && node->IsObject() ? static_cast<NamedObject*>(static_cast<NamedNode*>(node)) : nullptr;
}

ObjExpr* ExprOf(TreeNode* node) {
  NamedObject* object = NamedObjectOf(node);
  return object && object->IsExpr() ? static_cast<ObjExpr*>(object) : nullptr;
}

// ---- Construction --------------------------------------------------------------------

NamedObject::NamedObject(unsigned long id, const char* name)
    : NamedNode(name, static_cast<VNameTable*>(nullptr)), Object(id) {}

NamedObject::NamedObject(unsigned long id, const char* name, VNameTable* nameTable)
    : NamedNode(name, nameTable), Object(id) {}

NamedObject::NamedObject(unsigned long id, const char* name, NamedNode* parentNode)
    : NamedNode(name, parentNode), Object(id) {
  InheritFromParent();
}

void NamedObject::InheritFromParent() {
  if (NamedObject* owner = ParentObject()) {
    fileIndex = owner->fileIndex;
    flags |= owner->flags & kObjInherited;
  }
}

void NamedObject::JoinSharedBlock(SharedNodeBlock* block) {
  if (block && !sharedBlockSteps_) sharedBlockSteps_ = block->Adopt(dynamic_cast<void*>(this));
}

NamedObject* NamedObject::ParentObject() const { return NamedObjectOf(parent); }

void NamedObject::AdoptKeptNameChild(NamedObject* child) {
  if (!child) return;
  child->table = table;
  AppendChildren(child);
  child->InheritFromParent();
  flags |= kObjKeptNames;
}

// ---- Tree --------------------------------------------------------------------------------

void NamedObject::Detach() {
  TreeNode::Detach();
  flags |= kObjDetached;
}

// Re-keys the name under the new parent, as re-parenting does.
void NamedObject::Attach(TreeNode* newParent) {
  NamedNode::Attach(newParent);
  flags &= ~kObjDetached;
}

void NamedObject::Reparent(TreeNode* newParent) {
  if (!newParent || newParent == parent) return;
  NamedNode::Reparent(newParent);
  NamedObject* owner = NamedObjectOf(newParent);
  if (!(ObjTag() & kTagDrawing) && owner && (owner->ObjTag() & kTagDrawing)) owner->AddControlNode(this);
}

// ---- Object part ---------------------------------------------------------------------------

const char* NamedObject::GetTitle(FontNode*& font, bool& isClassName) {
  font = nullptr;
  if (IsAnonymous()) return Object::GetTitle(font, isClassName);
  isClassName = false;
  return g_scriptContext ? g_scriptContext->NationTranslation(this, Name(), font) : Name();
}

const char* NamedObject::VendorName() {
  ObjType* type = MyClass();
  return type ? type->VendorName() : nullptr;
}

bool NamedObject::ToValue(TaggedValue& v) {
  if (IsExpr() && !IsType()) return false;
  v.value.p = this;
  v.tag = MyClass();
  return true;
}

Object* NamedObject::MyOwner() { return ParentObject(); }

Object* NamedObject::HasChild(const char* name, unsigned long classId) {
  NamedObject* child = NamedObjectOf(MyChild(name));
  if (!child || (classId && !child->IsObjectOf(classId))) return nullptr;
  return child;
}

const char* NamedObject::GetInfoFileSource() {
  NamedObject* owner = ParentObject();
  return owner ? owner->GetInfoFileSource() : nullptr;
}

const char* NamedObject::GetText() {
  if (!IsAnonymous()) {
    FontNode* font = nullptr;
    return g_scriptContext ? g_scriptContext->NationTranslation(this, Name(), font) : Name();
  }
  std::string text = "[unnamed";
  if (const char* className = MyClassName()) {
    text += ' ';
    text += className;
  }
  text += ']';
  char* buffer = SharedTextBuffer();
  std::snprintf(buffer, kTextBufferSize, "%s", text.c_str());
  return buffer;
}

// ---- Life cycle ------------------------------------------------------------------------------

void NamedObject::Initialize() {
  flags |= kObjInitialized;
  std::vector<NamedObject*> waiting;
  for (TreeNode* child : ChildrenOf(this)) {
    NamedObject* object = NamedObjectOf(child);
    if (object && (object->flags & kObjSingleton) && !(object->flags & kObjInitialized)) waiting.push_back(object);
  }
  for (NamedObject* object : waiting) object->Initialize();
  if (flags & (kObjEnterRegistered | kObjEnterSearched)) return;
  if (ObjExpr* block = GetBlock("enter")) {
    if (g_scriptContext) g_scriptContext->RegisterScript(this, block);
    flags |= kObjEnterRegistered;
  }
}

namespace {

// Whether a node is an expression with no children and no referrers: all
// that marking it for destruction does is set its mark, and it has no exit
// to run.
bool IsMarkOnlyLeaf(TreeNode* node) {
  NamedObject* object = NamedObjectOf(node);
  return !object || (object->IsExpr() && !object->firstChild && object->referrers.Empty());
}

// Whether every child of `object` is such a leaf (a plain object's
// members): its children are then marked without a list of them.
bool HoldsMarkOnlyLeaves(NamedObject* object) {
  TreeNode* first = object->firstChild;
  if (!first) return true;
  TreeNode* child = first;
  do {
    if (!IsMarkOnlyLeaf(child)) return false;
    child = child->Next();
  } while (child != first);
  return true;
}

}  // namespace

void NamedObject::ExecuteExitFunc() {
  if ((flags & kObjExitDone) || IsExpr()) return;
  // Control nodes kept apart from the children (a drawable's) end before
  // the children, as they do when the object is marked for destruction.
  if (NamedObject* holder = GetControlNode(nullptr, nullptr); holder && holder != this) holder->ExecuteExitFunc();
  if (!HoldsMarkOnlyLeaves(this)) {
    std::vector<TreeNode*> children = ChildrenOf(this);
    for (auto it = children.rbegin(); it != children.rend(); ++it) (*it)->ExecuteExitFunc();
  }
  if (flags & kObjHasExit) RunExitBlock();
  flags |= kObjExitDone;
}

void NamedObject::RunExitBlock() {
  // Cleared first: a statement of the block that destroys this object must
  // not run the block again.
  flags &= ~kObjHasExit;
  SearchResult found;
  SearchScope("exit", this, found, 0);
  ObjExpr* block = ExprOf(found.FirstFound());
  if (!block || block->ExprCategory() != kCategoryBlock) return;
  ObjEnvironment* env = block->NewEvaluationEnvironment(this);
  for (TreeNode* node : ChildrenOf(block)) {
    NamedObject* statement = NamedObjectOf(node);
    if (!IsBlockStatement(statement)) continue;
    TaggedValue value;
    const unsigned long result = statement->Evaluate(env, value, 1);
    value.Clearance();
    if ((result & 1) && g_scriptContext) g_scriptContext->ReportException(this);
  }
  block->FreeEvaluationEnvironment(env);
  block->Remove();
  TreeNode::Free(block);
}

void NamedObject::TellReferrersDeleted() {
  if (referrers.Empty()) return;
  List<NamedObject*> told;
  told.Combine(referrers);
  if (!TearingDown())
    for (NamedObject* r = told.First(); r; r = told.Next()) r->RefObjectDeleted(this);
}

void NamedObject::MarkDestroy() {
  ExecuteExitFunc();
  flags |= kObjMarkedDestroy;
  TellReferrersDeleted();
  if (HoldsMarkOnlyLeaves(this)) {
    for (TreeNode* child = firstChild; child; child = child->Next() == firstChild ? nullptr : child->Next())
      if (NamedObject* leaf = NamedObjectOf(child)) leaf->flags |= kObjMarkedDestroy;
    return;
  }
  for (TreeNode* child : ChildrenOf(this))
    if (NamedObject* object = NamedObjectOf(child)) object->MarkDestroy();
}

void NamedObject::BeforeChildClearance() {
  if (g_scriptContext) g_scriptContext->ContentOwnerGone(this);
  // Expression nodes (an object's members, types, values, literals) have
  // no exit block, and are no instances laid out by the class they answer,
  // so they have no attributes to read.
  const bool expression = IsExpr();
  if (!expression) ExecuteExitFunc();
  ClearAllConnection();
  if (reference) reference->SubRefObject(this);
  // The objects its attributes hold must not tell a freed object later.
  if (!expression && !(g_scriptContext && (g_scriptContext->StateFlags & kStateClassTeardown)))
    for (ObjType* type = MyClass(); type; type = type->SuperClass()) type->ReleaseObjectFields(this);
  if (!referrers.Empty()) TellReferrersDeleted();
}

void NamedObject::Clearance() {
  const bool classTeardown = g_scriptContext && (g_scriptContext->StateFlags & kStateClassTeardown);
  if (!IsExpr() && !classTeardown) {
    ObjType* type = MyClass();
    if (type && type->IsMeltedClass()) type->DeleteInstance(this);
  }
  if ((flags & kObjEnterRegistered) && g_scriptContext) g_scriptContext->UnregisterScript(this);
  ObjectDeletionQueue::ObjectFreed(this);
  ClearAllConnection();
  referrers.Clearance();
  NamedNode::Clearance();
}

void NamedObject::RemoveForDelete() {
  // DeleteChild has marked the subtree already: it is not walked again.
  if (!(flags & kObjMarkedDestroy)) MarkDestroy();
  if (NamedObject* owner = ParentObject()) owner->ClearChildRecord(this);
  Remove();
  // The names are free at once, while the objects wait for deletion.
  ReleaseSubtreeNameIDs(this);
}

bool NamedObject::DeleteChild(NamedObject* child, unsigned char, unsigned char now) {
  if (!child) return false;
  child->MarkDestroy();
  child->RemoveForDelete();
  if (now)
    TreeNode::Free(child);
  else if (g_scriptContext)
    g_scriptContext->DeleteObject(child);
  return true;
}

// ---- References ----------------------------------------------------------------------------

void NamedObject::AddRefObject(NamedObject* r) {
  if (r) referrers.Append(r);
}

bool NamedObject::SubRefObject(NamedObject* r) {
  if (!r) return referrers.Empty();
  referrers.Remove(r);
  return true;
}

void* NamedObject::RefObjectDeleted(NamedObject* o) {
  if (!o) return nullptr;
  if (reference == o) {
    reference = nullptr;
    return &reference;
  }
  // An attribute that held the deleted object would dangle: it is cleared.
  if (IsExpr()) return nullptr;
  for (ObjType* type = MyClass(); type; type = type->SuperClass())
    if (void* field = type->ClearObjectField(this, o)) return field;
  return nullptr;
}

void NamedObject::RefObjectChanged(NamedObject* old, NamedObject* now) {
  if (reference == old) reference = now;
}

void NamedObject::NotifyRefChange(NamedObject* replacement) {
  List<NamedObject*> told;
  told.Combine(referrers);
  for (NamedObject* r = told.First(); r; r = told.Next()) {
    if (IsAncestorOf(r, nullptr)) {
      r->RefObjectDeleted(this);
      continue;
    }
    r->RefObjectChanged(this, replacement);
    if (replacement) replacement->AddRefObject(r);
  }
}

bool NamedObject::IsReferred(NamedObject* within) {
  if (!within) return false;
  NamedObject* encloser = Encloser();
  bool referred = false;
  for (NamedObject* r = referrers.First(); r && !referred; r = referrers.Next())
    referred = !(r->flags & kObjInternal) && r != encloser && within->IsAncestorOf(r, nullptr);
  return referred;
}

void NamedObject::WhenAttributeChanged(void*) {
  // The list is out of the object while its referrers are told, so that a
  // referrer that refers back does not start over.
  List<NamedObject*> told;
  told.Combine(referrers);
  NamedObject* application = g_scriptContext ? g_scriptContext->appModel : nullptr;
  for (NamedObject* r = told.First(); r; r = told.Next())
    if (r != this && (r->parent || r == application)) r->WhenAttributeChanged(this);
  told.Combine(referrers);
  referrers.Combine(told);
}

bool NamedObject::FireRoute(NamedObject*, const char*, TaggedValue&) { return false; }

// ---- Attributes and children ------------------------------------------------------------------

ObjType* NamedObject::AttributeValue(ObjType* type, TaggedValue& out, const char* name) {
  ObjType* own = g_scriptContext ? g_scriptContext->GetObjectType(classID) : nullptr;
  ObjName* member = own ? own->SearchMember(name) : nullptr;
  if (!member || member->ExprCategory() != kCategoryFrozenName) return nullptr;
  auto* field = static_cast<ObjFrozenName*>(member);
  if (!field->type || (type && !field->type->IsSubtypeOf(type))) return nullptr;
  field->GetValue(this, out);
  return field->type;
}

void NamedObject::ListComponents(List<NamedObject*>& out, ObjType* type, unsigned long options) {
  for (TreeNode* child : ChildrenOf(this)) {
    if (!child->IsObject()) continue;
    NamedObject* object = NamedObjectOf(child);
    if (!object) continue;
    if ((options & 1) && object->IsExpr()) {
      if (static_cast<ObjExpr*>(object)->ExprCategory() == kCategoryVariableName) out.Append(object);
      continue;
    }
    if ((object->flags & kObjInternal) && !(options & 2)) continue;
    if (type && !object->IsObjectOf(type->ClassID())) continue;
    out.Append(object);
  }
}

void NamedObject::AddControlNode(NamedObject* node) {
  if (node) node->flags |= kObjControlNode;
}

void NamedObject::AddControlNodeAfter(NamedObject* node, NamedObject* after) {
  if (!node) return;
  if (after)
    AppendChildrenAfter(node, after);
  else
    InsertChildren(node);
  node->flags |= kObjControlNode;
}

void NamedObject::DeleteControlNode(const char* name) {
  NamedNode* child = MyChild(name);
  if (!child) return;
  child->Remove();
  TreeNode::Free(child);
}

NamedObject* NamedObject::GetControlNode(const char* name, ObjType* type) {
  if (!name) return nullptr;
  NamedObject* child = NamedObjectOf(MyChild(name));
  if (child && type && !child->IsObjectOf(type->ClassID())) return nullptr;
  return child;
}

ObjExpr* NamedObject::GetBlock(const char* name) {
  SearchResult found;
  SearchScope(name, this, found, 0);
  ObjExpr* block = ExprOf(found.FirstFound());
  return block && block->ExprCategory() == kCategoryBlock ? block : nullptr;
}

// ---- Scopes ------------------------------------------------------------------------------------

NamedObject* NamedObject::Encloser() {
  for (TreeNode* n = parent; n; n = n->parent) {
    NamedObject* object = NamedObjectOf(n);
    if (!object) return nullptr;
    if (!(object->flags & kObjEncloserTransparent)) return object;
  }
  return nullptr;
}

NamedObject* NamedObject::GetGraphicEncloser() {
  for (NamedObject* o = ParentObject(); o; o = o->ParentObject())
    if ((o->ObjTag() & kTagDrawing) && !(o->SizeHint() & 0x20)) return o;
  return nullptr;
}

NamedObject* NamedObject::SearchScope(const char* name, NamedObject* scope, SearchResult& r, unsigned char climb) {
  ObjType* type = IsExpr() ? GetFaceType() : MyClass();
  if (type) {
    type->SearchMember(name, r);
    if (r.Found()) return this;
    if (type->IsMeltedClass() && IsExpr() && static_cast<ObjExpr*>(this)->ExprCategory() == kCategoryIndexExpr)
      if (NamedObject* instance = type->FirstInstance()) {
        instance->SearchScope(name, instance, r, 0);
        if (r.Found()) return this;
      }
  }
  SearchDown(name, r);
  if (r.Found()) return this;
  if (!climb) return nullptr;
  if (name && !IsAnonymous() && std::strcmp(Name(), name) == 0) {
    r.AddName(this, nullptr);
    return this;
  }
  NamedObject* encloser = Encloser();
  if (ObjExpr* expr = ExprOf(encloser); expr && expr->ExprCategory() == kCategoryExprCreate)
    encloser = encloser->Encloser();
  if (!encloser) return nullptr;
  return encloser->SearchScope(name, IsExpr() ? scope : encloser, r, climb);
}

NamedObject* NamedObject::GetToClassObjectScope(ObjType* type) {
  ObjType* function = KernelType(kKernelFunction);
  for (NamedObject* o = this; o; o = o->Encloser()) {
    if (o->IsExpr()) {
      auto* expr = static_cast<ObjExpr*>(o);
      if (!expr->IsClass()) continue;
      auto* cls = static_cast<ObjType*>(expr);
      if (cls->SuperClass() != function && (!type || cls->IsSubtypeOf(type))) return o;
    } else if (!type || o->IsObjectOf(type->ClassID())) {
      return o;
    }
  }
  return nullptr;
}

// ---- Copying -------------------------------------------------------------------------------------

void NamedObject::TransferObject(Object* target, Dictionary* map) {
  TransferAttributes(target, map);
  if (NamedObject* named = target ? target->AsNamedObject() : nullptr) TransferChildren(named, map);
  if (target && (!g_scriptContext || target != g_scriptContext->CopyTarget)) target->Initialize();
}

namespace {

// A variable of the source (a member its class or its own body declares)
// gives the target a variable of its name and type holding a copy of its
// value; a variable of that name the target has already takes the value.
void TransferVariable(VariableName* variable, NamedObject* target) {
  if (variable->IsAnonymous()) return;
  NamedNode* found = target->MyChild(variable->Name());
  ObjExpr* existing = ExprOf(found);
  VariableName* copy = nullptr;
  if (existing && existing->ExprCategory() == kCategoryVariableName) {
    copy = static_cast<VariableName*>(static_cast<NamedObject*>(existing));
  } else if (!found) {
    copy = new VariableName(variable->Name(), target, variable->declaredType);
    target->AddControlNode(copy);
    copy->flags |= variable->flags & kFlagPredefined;
    copy->nameFlags = variable->nameFlags;
    copy->SetDynamic();
  }
  if (copy && variable->stored.tag) copy->SetValue(nullptr, variable->stored, target);
}

}  // namespace

void NamedObject::TransferChildren(Object* target, Dictionary* map) {
  Object* copyTarget = g_scriptContext ? g_scriptContext->CopyTarget : nullptr;
  NamedObject* targetObject = target ? target->AsNamedObject() : nullptr;
  for (TreeNode* node : ChildrenOf(this)) {
    NamedObject* child = NamedObjectOf(node);
    if (!child || child == copyTarget || child->NoTransfer() || child->NoSave() || (child->flags & kObjInternal))
      continue;
    if (ObjExpr* expr = ExprOf(child); expr && expr->ExprCategory() == kCategoryVariableName) {
      if (targetObject) TransferVariable(static_cast<VariableName*>(child), targetObject);
      continue;
    }
    if (child->IsAnonymous())
      child->Transfer(target, nullptr, int(child->id), map);
    else
      child->Transfer(target, child->Name(), 0, map);
  }
}

Object* NamedObject::CopyObject(Object* object, NamedObject* where) {
  if (this == where) return object ? object->Copy(this, nullptr, 0, 1) : nullptr;
  NamedObject* owner = ParentObject();
  return owner ? owner->CopyObject(object, where) : nullptr;
}

// ---- Children by class ------------------------------------------------------------------------------

NamedObject* NamedObject::FirstChildInType(unsigned long classId) {
  for (TreeNode* child : ChildrenOf(this))
    if (NamedObject* o = NamedObjectOf(child); Matches(o, classId)) return o;
  return nullptr;
}

NamedObject* NamedObject::LastChildInType(unsigned long classId) {
  std::vector<TreeNode*> children = ChildrenOf(this);
  for (auto it = children.rbegin(); it != children.rend(); ++it)
    if (NamedObject* o = NamedObjectOf(*it); Matches(o, classId)) return o;
  return nullptr;
}

NamedObject* NamedObject::NextChildInType(NamedObject* child, unsigned long classId) {
  if (!child) return FirstChildInType(classId);
  if (child->parent != this) return nullptr;
  for (TreeNode* n = child->Next(); n != firstChild; n = n->Next())
    if (NamedObject* o = NamedObjectOf(n); Matches(o, classId)) return o;
  return nullptr;
}

NamedObject* NamedObject::PrevChildInType(NamedObject* child, unsigned long classId) {
  if (!child) return LastChildInType(classId);
  if (child->parent != this) return nullptr;
  for (TreeNode* n = child; n != firstChild;) {
    n = n->Prev();
    if (NamedObject* o = NamedObjectOf(n); Matches(o, classId)) return o;
  }
  return nullptr;
}

int NamedObject::ChildNumberInType(unsigned long classId) {
  int count = 0;
  for (TreeNode* child : ChildrenOf(this))
    if (Matches(NamedObjectOf(child), classId)) ++count;
  return count;
}

NamedObject* NamedObject::MyChildInType(const char* name, unsigned long classId) {
  NamedObject* child = NamedObjectOf(MyChild(name));
  return Matches(child, classId) ? child : nullptr;
}

NamedObject* NamedObject::ParentInType(unsigned long classId, unsigned char together) {
  for (NamedObject* p = ParentObject(); p; p = p->ParentObject()) {
    if (Matches(p, classId)) return p;
    if (together && !p->ChildTogether()) return nullptr;
  }
  return nullptr;
}

NamedObject* NamedObject::FirstOffspringInType(unsigned long classId, unsigned char together) {
  for (TreeNode* node : ChildrenOf(this)) {
    NamedObject* child = NamedObjectOf(node);
    if (!child || (together && !child->ChildTogether())) continue;
    if (Matches(child, classId)) return child;
    if (NamedObject* found = child->FirstOffspringInType(classId, together)) return found;
  }
  return nullptr;
}

NamedObject* NamedObject::LastOffspringInType(unsigned long classId, unsigned char together) {
  std::vector<TreeNode*> children = ChildrenOf(this);
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    NamedObject* child = NamedObjectOf(*it);
    if (!child || (together && !child->ChildTogether())) continue;
    if (NamedObject* found = child->LastOffspringInType(classId, together)) return found;
    if (Matches(child, classId)) return child;
  }
  return nullptr;
}

NamedObject* NamedObject::LaterSiblingsInType(NamedObject* from, unsigned long classId, unsigned char together) {
  TreeNode* first = from->parent ? from->parent->firstChild : from;
  for (TreeNode* n = from->Next(); n != first && n != from; n = n->Next()) {
    NamedObject* sibling = NamedObjectOf(n);
    if (!sibling || (together && !sibling->ChildTogether())) continue;
    if (Matches(sibling, classId)) return sibling;
    if (NamedObject* found = sibling->FirstOffspringInType(classId, together)) return found;
  }
  return nullptr;
}

NamedObject* NamedObject::EarlierSiblingsInType(NamedObject* from, unsigned long classId, unsigned char together) {
  TreeNode* first = from->parent ? from->parent->firstChild : from;
  for (TreeNode* n = from; n != first;) {
    n = n->Prev();
    NamedObject* sibling = NamedObjectOf(n);
    if (!sibling || (together && !sibling->ChildTogether())) continue;
    if (NamedObject* found = sibling->LastOffspringInType(classId, together)) return found;
    if (Matches(sibling, classId)) return sibling;
  }
  return nullptr;
}

NamedObject* NamedObject::NextOffspringInType(NamedObject* root, NamedObject* current, unsigned long classId,
                                              unsigned char together, unsigned char wrap) {
  if (!current) return FirstOffspringInType(classId, together);
  if (NamedObject* found = current->FirstOffspringInType(classId, together)) return found;
  for (NamedObject* level = current; level && level != root; level = level->ParentObject())
    if (NamedObject* found = LaterSiblingsInType(level, classId, together)) return found;
  if (!wrap) return nullptr;
  return (root ? root : this)->FirstOffspringInType(classId, together);
}

NamedObject* NamedObject::PrevOffspringInType(NamedObject* root, NamedObject* current, unsigned long classId,
                                              unsigned char together, unsigned char wrap) {
  if (!current) return LastOffspringInType(classId, together);
  for (NamedObject* level = current; level && level != root; level = level->ParentObject())
    if (NamedObject* found = EarlierSiblingsInType(level, classId, together)) return found;
  if (!wrap) return nullptr;
  return (root ? root : this)->LastOffspringInType(classId, together);
}

void NamedObject::SortChildOnText(unsigned char ascending, unsigned long) {
  std::vector<TreeNode*> children = ChildrenOf(this);
  if (children.size() < 2) return;
  std::vector<std::optional<std::string>> keys;
  for (TreeNode* child : children) {
    NamedObject* object = NamedObjectOf(child);
    const char* text = object ? object->GetText() : nullptr;
    keys.push_back(text ? std::optional<std::string>(MakeTextSortKey(text)) : std::nullopt);
  }
  for (size_t i = 0; i + 1 < children.size(); ++i) {
    if (!keys[i]) continue;
    for (size_t j = i + 1; j < children.size(); ++j) {
      const bool swap = !keys[j] || (ascending ? KeyBefore(*keys[j], *keys[i]) : KeyBefore(*keys[i], *keys[j]));
      if (swap) {
        std::swap(children[i], children[j]);
        std::swap(keys[i], keys[j]);
      }
      if (!keys[i]) break;
    }
  }
  for (TreeNode* n : children) n->next = n->prev = n;
  firstChild = children[0];
  for (size_t i = 1; i < children.size(); ++i) firstChild->RingNode::Append(children[i]);
  WhenChildRingChanged();
}
