/*
 * Keeps a tree of named nodes and the name table in step, and answers searches by name, by path
 * and by stored steps. A child's table key carries its parent's identifier, so attaching, renaming
 * or linking a node goes through the table, and a changed identifier is passed on down the
 * subtree. A node with identifier 0 may instead keep its name itself; searches below a parent read
 * such names beside the table, and they are entered before operations that depend on the entries
 * of siblings. Search results gather in a SearchResult, which unfolds an entry shared by several
 * nodes. Code that reads an entry and then acts on it holds the global lock around both.
 */
#include "engine/core/named_node.h"

#include <atomic>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/core_context.h"
#include "engine/core/name_table.h"
#include "engine/core/work_counts.h"

namespace {

constexpr long kAnonymousBase = 1000000;

// Accepts null, so parent and child pointers can be tested directly; the casts from TreeNode to
// NamedNode below rely on this test.
bool IsNamed(TreeNode* node) { return node && (node->StructureType() & kNamedStructure); }

// Anonymous path steps compare identifiers modulo 1000000.
long AnonymousKey(long id) { return -((id < 0 ? -id : id) % kAnonymousBase); }

const unsigned char* SortKey(const char* name) {
  // Just one leading mark is skipped: "_size" sorts as "size", but "@_size" sorts as "_size".
  if (*name == '@' || *name == '_') ++name;
  return reinterpret_cast<const unsigned char*>(name);
}

bool NameOrdersBefore(const char* a, const char* b) {
  return std::strcmp(reinterpret_cast<const char*>(SortKey(a)), reinterpret_cast<const char*>(SortKey(b))) < 0;
}

// The identifiers of the entries NewLink made, by node: they lie beside the
// nodes, since few nodes ever link and every node of a tree would carry the
// pointer. Read and changed under the global lock; the count lets a node
// that is freed while no node links skip the lock.
std::unordered_map<const NamedNode*, std::vector<long>>& LinkEntries() {
  // The map is allocated once and never destroyed, so nodes that go while static objects are being
  // torn down can still consult it.
  static auto* entries = new std::unordered_map<const NamedNode*, std::vector<long>>;
  return *entries;
}
// Counts nodes that have links, not the links: it rises with a node's first link and falls once
// when RemoveLinks drops the node's record.
std::atomic<size_t> g_linkingNodes{0};

}  // namespace

// ---- SearchResult ---------------------------------------------------------

void SearchResult::Add(NamedNode* node) {
  // A single result lives in `first` alone and `more` stays empty. From the second on, `more`
  // holds the whole set: adding A, B and C leaves first = A and more = A, B, C.
  if (!first) {
    first = node;
    return;
  }
  if (more.Empty()) more.Append(first);
  more.Append(node);
}

// Takes the ref of a table entry as it comes and adds the real nodes behind it. `scope` filters
// the nodes of a shared entry only; a ref to a single node is added unchecked, which lets a linked
// node be found below a node that is not its ancestor.
void SearchResult::AddName(NamedNode* node, NamedNode* scope) {
  if (!node) return;
  switch (node->Category()) {
    case kSynonymCategory: {
      // The pointer is typed NamedNode, but a shared entry refers to a SynonymNode. The category
      // has to be asked before anything specific to NamedNode is used.
      auto* synonym = reinterpret_cast<SynonymNode*>(static_cast<Node*>(node));
      // The list carries its own cursor, which this walk moves. Saving and restoring it lets a
      // caller already walking the same list carry on where it was.
      auto* saved = synonym->synonyms.SaveCurrent();
      for (NamedNode* n = synonym->FirstSynonym(); n; n = synonym->NextSynonym())
        if (!scope || scope->IsAncestorOf(n, nullptr)) Add(n);
      synonym->synonyms.RestoreCurrent(saved);
      return;
    }
    case kPseudonymCategory:
      Add(static_cast<PseudonymNode*>(node)->actual);
      return;
    default:
      Add(node);
  }
}

void SearchResult::CheckAddName(NamedNode* node) {
  // `first` needs its own comparison because `more` is still empty while there is one result.
  if (!node || node == first || more.Contains(node)) return;
  AddName(node, nullptr);
}

NamedNode* SearchResult::FirstFound() { return more.Empty() ? first : more.First(); }
NamedNode* SearchResult::LastFound() { return more.Empty() ? first : more.Last(); }
NamedNode* SearchResult::NextFound() { return more.Next(); }

void SearchResult::Clearance() {
  first = nullptr;
  more.Clearance();
}

void SearchResult::Combine(SearchResult& other) { more.Combine(other.more); }

// ---- SynonymNode ---------------------------------------------------------

SynonymNode::SynonymNode(NamedNode* holder) : id(holder->id), table(holder->table) {
  // The entry keeps its number and merely refers to the synonym from now on, so the holder's
  // identifier stays valid and later nodes of the same key share it.
  table->RefReplace(id, this);
  synonyms.Append(holder);
}

// Dissolves the sharing when one node is left: with A and B under identifier 12, removing B makes
// entry 12 refer to A directly. The list is then emptied, which tells the caller to delete this
// object, and `id` becomes 0 so that a later Clearance does not remove the entry A still uses.
void SynonymNode::RemoveSynonym(NamedNode* node) {
  synonyms.Remove(node);
  CountNameTableChange();
  if (synonyms.Size() == 1) {
    table->RefReplace(id, synonyms.First());
    synonyms.Clearance();
    id = 0;
  }
}

void SynonymNode::Clearance() {
  if (id > 0) table->IDRemove(id);
  id = 0;
  synonyms.Clearance();
}

// ---- NamedNode: identity --------------------------------------------------

NamedNode::NamedNode(const char* name, VNameTable* nameTable) {
  table = nameTable ? nameTable : (g_coreContext ? g_coreContext->NameTable : nullptr);
  if (table) create(name);
}

NamedNode::NamedNode(const char* name, NamedNode* parentNode) {
  if (parentNode) {
    table = parentNode->table;
    create(name, parentNode);
  } else {
    table = g_coreContext ? g_coreContext->NameTable : nullptr;
    if (table) create(name);
  }
}

void NamedNode::create(const char* name) {
  id = 0;
  // A leading bar marks a full path. "|A|B|c" looks for "|A|B" and makes this node its child "c";
  // if that path is not found, or for "|c", the node is entered under the plain name "c".
  if (name && name[0] == '|') {
    std::string path;
    const char* last = IsolateQualifier(name, path);
    if (!path.empty()) {
      SearchResult r;
      FullNameSearch(path.c_str(), r);
      if (NamedNode* holder = r.FirstFound()) {
        holder->AddChild(this, last);
        return;
      }
    }
    name = last;
  }
  if (!name || !name[0]) {
    id = table->GetDummyID();
    return;
  }
  id = table->EnterNode(name, this);
}

void NamedNode::create(const char* name, NamedNode* parentNode) {
  if (parentNode)
    parentNode->AddChild(this, name);
  else
    create(name);
}

void NamedNode::AddChild(NamedNode* child, const char* name) {
  AppendChildren(child);
  // The child must use its parent's table, since the parent's identifier in its key has a meaning
  // only there.
  child->table = table;
  if (!name || !name[0]) {
    child->id = table->GetDummyID();
    return;
  }
  // Siblings that still keep their names are entered first, so that they stand before the new
  // child in an entry of the same name.
  EnterKeptNames();
  char key[kQualifiedKeySize];
  child->id = table->EnterNode(QualifyName(key, name, id), child);
}

// Turns kept names into table entries in sibling order. The flag is dropped first, also when there
// are no children, so a further call returns at once.
void NamedNode::EnterKeptNames() {
  if (!HoldsKeptNames()) return;
  SetHoldsKeptNames(false);
  if (!firstChild || !table) return;
  GlobalLock lock;
  char key[kQualifiedKeySize];
  TreeNode* child = firstChild;
  do {
    auto* named = IsNamed(child) ? static_cast<NamedNode*>(child) : nullptr;
    if (const char* kept = named && named->id == 0 ? named->KeptName() : nullptr)
      named->id = table->EnterNode(QualifyName(key, kept, id), named);
    child = child->Next();
  } while (child != firstChild);
}

// The children that keep their names (never more than a class has
// members) are compared one by one.
void NamedNode::SearchKeptNames(const char* name, SearchResult& r) {
  if (!firstChild || !HoldsKeptNames()) return;
  TreeNode* child = firstChild;
  do {
    auto* named = IsNamed(child) ? static_cast<NamedNode*>(child) : nullptr;
    // Identifier 0 marks a child that is not entered. Those with an entry are skipped because the
    // table probe already finds them.
    const char* kept = named && named->id == 0 ? named->KeptName() : nullptr;
    if (kept && std::strcmp(kept, name) == 0) r.AddName(named, nullptr);
    child = child->Next();
  } while (child != firstChild);
}

// A kept name wins while the identifier is 0. Otherwise the table's text is used: identifier -3
// reads "#3", and a qualified key is answered from behind its five prefix bytes. The text of an
// entry lasts only as long as the entry.
const char* NamedNode::Name() {
  if (id == 0)
    if (const char* kept = KeptName()) return kept;
  if (id <= 0 || !table) return table ? table->Name(id) : "";
  const char* key = table->Name(id);
  return IsQualifiedKey(key) ? key + 5 : key;
}

// The raw key is tested, not Name(): a qualified key begins with byte 1 or 2, so a child whose
// name starts with '#' is not taken for anonymous. A positive identifier without an entry reads
// "#n" and is.
bool NamedNode::IsAnonymous() { return id < 0 || (id > 0 && table && table->Name(id)[0] == '#'); }

long NamedNode::ParentQualifier() { return IsNamed(parent) ? Parent()->id : 0; }

int NamedNode::WritePath(std::string& out, char separator, bool leading) {
  std::vector<NamedNode*> chain;
  // The chain ends at the first ancestor that is not a named node. For b below A the two forms are
  // "|A|b" and "A.b".
  for (TreeNode* n = this; IsNamed(n); n = n->parent) chain.push_back(static_cast<NamedNode*>(n));
  out.clear();
  GlobalLock lock;  // the names are the table's texts
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    if (leading || it != chain.rbegin()) out += separator;
    out += (*it)->Name();
  }
  return int(out.size());
}

int NamedNode::FullName(std::string& out) { return WritePath(out, '|', true); }
int NamedNode::QualifiedName(std::string& out) { return WritePath(out, '.', false); }

// Gives up the entry (or the place in a synonym entry) the node holds.
void NamedNode::LeaveEntry() {
  // Expects a positive `id` and the lock held by the caller. `id` itself is left as it was, so the
  // caller has to replace it afterwards.
  void* ref = table->GetEntry(id);
  if (ref && static_cast<Node*>(ref)->Category() == kSynonymCategory) {
    auto* synonym = static_cast<SynonymNode*>(ref);
    synonym->RemoveSynonym(this);
    if (synonym->synonyms.Empty()) delete synonym;
  } else {
    table->IDRemove(id);
  }
}

long NamedNode::RenameToAnonymous() {
  if (IsNamed(parent)) Parent()->EnterKeptNames();
  if (id > 0 && table) {
    GlobalLock lock;
    LeaveEntry();
    id = table->GetDummyID();
    // The children's keys still carry the old identifier and would no longer be found below this
    // node.
    ReplaceChildrenID();
  }
  return id;
}

// Removes the link entries that still refer to this node.
void NamedNode::RemoveLinks() {
  // This early way out takes no lock; past it the map is read, so the caller must hold the global
  // lock.
  if (g_linkingNodes.load(std::memory_order_relaxed) == 0) return;
  const auto found = LinkEntries().find(this);
  if (found == LinkEntries().end()) return;
  // Numbers of removed entries are reused, so a recorded slot may by now belong to another node.
  // Only an entry that still refers to this node is removed.
  for (long slot : found->second)
    if (table->GetEntry(slot) == this) table->IDRemove(slot);
  LinkEntries().erase(found);
  g_linkingNodes.fetch_sub(1, std::memory_order_relaxed);
}

void NamedNode::Clearance() {
  // A node that kept its name goes as a name in the table goes: searches
  // that found it are told, and its name reads as a released one's.
  if (id == 0 && KeptName()) {
    GlobalLock lock;
    ForgetKeptName();
    CountUnlistedNameChange();
  }
  // A node whose names are released already (a deleted subtree's) has
  // nothing to leave and takes no lock.
  if (table && (id != 0 || g_linkingNodes.load(std::memory_order_relaxed) != 0)) {
    GlobalLock lock;
    RemoveLinks();
    if (id > 0)
      LeaveEntry();
    else if (id < 0)
      table->PoolDummyID(id);
  }
  id = 0;
}

// Answers the new identifier. 0 covers several outcomes: no table, an empty name that made the
// node anonymous, an unchanged name, or a table that could not take the name.
long NamedNode::Rename(const char* name) {
  if (!table) return 0;
  if (!name || !name[0]) {
    RenameToAnonymous();
    return 0;
  }
  GlobalLock lock;
  // This also enters the node's own kept name, so the comparison below can see it and the old name
  // is given up like any other entry.
  if (IsNamed(parent)) Parent()->EnterKeptNames();
  if (id > 0 && std::strcmp(Name(), name) == 0) return 0;
  char key[kQualifiedKeySize];
  const char* newKey = name;
  if (parent) newKey = QualifyName(key, name, IsNamed(parent) ? Parent()->id : id);
  // Whatever entry the node had, it now joins the one of its new name, so
  // nodes renamed to a sibling's name share that sibling's entry.
  if (id > 0)
    LeaveEntry();
  else if (id < 0)
    table->PoolDummyID(id);
  const long newId = table->EnterNode(newKey, this);
  if (!newId) return 0;
  id = newId;
  ReplaceChildrenID();
  return id;
}

// Often the number survives: the table frees the old entry and hands out the number freed last, so
// a node alone in entry 40 whose new key is unused gets 40 again. The children's keys then remain
// right and the descent stops here. It goes on when the node leaves or joins a shared entry.
void NamedNode::ReplaceID(long qualifier) {
  if (!table) return;
  const long newId = table->ReplaceID(this, qualifier);
  if (newId != 0 && newId != id) {
    id = newId;
    ReplaceChildrenID();
  }
}

void NamedNode::ReplaceChildrenID() {
  if (!firstChild) return;
  TreeNode* child = firstChild;
  do {
    // A child with a kept name has identifier 0 and is left alone; its key is built later from
    // whatever identifier the parent has then.
    if (IsNamed(child)) static_cast<NamedNode*>(child)->ReplaceID(id);
    child = child->Next();
  } while (child != firstChild);
}

void NamedNode::ReplaceAnonymousID(int n) {
  if (table && id < 0) table->PoolDummyID(id);
  // For example, n = 12 gives -999988.
  id = long(n) - kAnonymousBase;
}

void NamedNode::Attach(TreeNode* newParent) {
  // The tree is changed first, so the node is already among the new parent's children when their
  // kept names are entered.
  TreeNode::Attach(newParent);
  if (!IsNamed(newParent)) return;
  auto* holder = static_cast<NamedNode*>(newParent);
  holder->EnterKeptNames();
  // A node that kept its name enters it under its new parent.
  const char* kept = id == 0 && table ? KeptName() : nullptr;
  if (!kept) {
    ReplaceID(holder->id);
    return;
  }
  GlobalLock lock;
  char key[kQualifiedKeySize];
  id = table->EnterNode(QualifyName(key, kept, holder->id), this);
}

// The tree's Reparent attaches through the virtual Attach, which re-keys.
void NamedNode::Reparent(TreeNode* newParent) {
  if (!newParent || newParent == parent) return;
  TreeNode::Reparent(newParent);
}

// Gives this node a further entry below `other` while its own identifier and parent stay the same:
// node "x" linked to a node with identifier 9 is also found as "x" below 9. Answers what held that
// key before, which may be a SynonymNode, so its category has to be asked first.
NamedNode* NamedNode::NewLink(NamedNode* other) {
  if (!other || !table) return nullptr;
  GlobalLock lock;
  // A child of `other` with the same name must be entered before the link, because the oldest
  // entry of a key is the one found.
  other->EnterKeptNames();
  long slot = 0;
  auto* previous = static_cast<NamedNode*>(table->Link(Name(), other->id, this, slot));
  if (slot) {
    std::vector<long>& entries = LinkEntries()[this];
    // An empty list means the record was just created, so the node is counted once however many
    // links follow.
    if (entries.empty()) g_linkingNodes.fetch_add(1, std::memory_order_relaxed);
    entries.push_back(slot);
  }
  return previous;
}

// ---- NamedNode: search ---------------------------------------------------

void NamedNode::SearchDown(const char* name, SearchResult& r) {
  if (!table || !name) return;
  GlobalLock lock;  // a synonym's list is read after the probe
  r.AddName(static_cast<NamedNode*>(table->QualifySearch(name, id, false)), this);
  SearchKeptNames(name, r);
}

void NamedNode::MyChild(const char* name, SearchResult& r) { SearchDown(name, r); }

// Tries the children of each named ancestor, nearest first, and stops at the first level with a
// match, so inner names hide outer ones. `r` should come in empty, since earlier results would end
// the climb after one level.
void NamedNode::SearchUp(const char* name, SearchResult& r) {
  if (!parent) return;
  TreeNode* n = parent;
  TreeNode* root = n;
  for (; n; n = n->parent) {
    root = n;
    if (!IsNamed(n)) continue;
    static_cast<NamedNode*>(n)->SearchDown(name, r);
    if (r.Found()) return;
  }
  // The climb looks only at children, so the topmost node's own name needs this separate test.
  if (IsNamed(root) && name && std::strcmp(static_cast<NamedNode*>(root)->Name(), name) == 0)
    r.AddName(static_cast<NamedNode*>(root), nullptr);
}

void NamedNode::Search(const char* name, SearchResult& r) {
  SearchDown(name, r);
  if (!r.first) SearchUp(name, r);
}

void NamedNode::FullNameSearch(const char* path, SearchResult& r) {
  if (!path || !table) return;
  if (*path == '|') ++path;
  GlobalLock lock;
  std::string component;
  path = DecomposeFullName(path, component);
  LookupNamedNode(component.c_str(), table, r);
  // Each round replaces the whole set of nodes by their matching children. For "A|B" with two
  // nodes A, the children B of both are collected, and a round without a match ends the search.
  while (r.Found() && path) {
    path = DecomposeFullName(path, component);
    SearchResult step;
    r.ForEach([&](NamedNode* n) {
      step.AddName(static_cast<NamedNode*>(table->QualifySearch(component.c_str(), n->id, false)), nullptr);
      n->SearchKeptNames(component.c_str(), step);
    });
    r.Clearance();
    // A single match is held in `first` with `more` empty, so both parts have to be carried over.
    r.first = step.first;
    r.more.Combine(step.more);
  }
}

NamedNode* NamedNode::MyChild(const char* name) {
  SearchResult r;
  SearchDown(name, r);
  return r.FirstFound();
}

NamedNode* NamedNode::MyClosestChild(const char* prefix) {
  // Answers nothing when a child has exactly this name. With children "width" and "widen", "wid"
  // gives the first of them in sibling order and "width" gives null.
  if (!prefix || !prefix[0] || MyChild(prefix) || !firstChild) return nullptr;
  const size_t length = std::strlen(prefix);
  TreeNode* child = firstChild;
  do {
    if (IsNamed(child) && std::strncmp(static_cast<NamedNode*>(child)->Name(), prefix, length) == 0)
      return static_cast<NamedNode*>(child);
    child = child->Next();
  } while (child != firstChild);
  return nullptr;
}

NamedNode* NamedNode::MyOffspring(const char* path) {
  if (!path) return nullptr;
  std::string text(path);
  NamedNode* node = this;
  bool stepped = false;
  size_t pos = 0;
  while (true) {
    // Runs of blanks and dots count as one separator, so " a..b" steps to a and then b. A text of
    // separators alone takes no step and answers null, not this node.
    pos = text.find_first_not_of(" .", pos);
    if (pos == std::string::npos) break;
    const size_t end = text.find_first_of(" .", pos);
    const std::string component = text.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
    node = node->MyChild(component.c_str());
    if (!node) return nullptr;
    stepped = true;
    if (end == std::string::npos) break;
    pos = end;
  }
  return stepped ? node : nullptr;
}

NamedNode* NamedNode::MyOffspring(List<ObjectSearchName*>& steps) {
  NamedNode* node = this;
  // The steps are read from last to first because GetChildNodePathInName appends them from the
  // target upwards.
  for (ObjectSearchName* step = steps.Last(); step; step = steps.Prev()) {
    if (!step->anonymous) {
      node = node->MyChild(step->value.name);
    } else {
      if (!node->firstChild) return nullptr;
      NamedNode* match = nullptr;
      TreeNode* child = node->firstChild;
      do {
        if (IsNamed(child)) {
          auto* named = static_cast<NamedNode*>(child);
          // Whole multiples of the base are ignored: -1000005 and -5 both reduce to -5 and match.
          if (named->id < 0 && AnonymousKey(named->id) == AnonymousKey(step->value.id)) match = named;
        }
        child = child->Next();
      } while (!match && child != node->firstChild);
      node = match;
    }
    if (!node) return nullptr;
  }
  return node;
}

void NamedNode::GetChildNodePathInName(NamedNode* node, int& count, List<ObjectSearchName*>& steps) {
  if (!node) {
    count = -1;
    return;
  }
  count = 0;
  // The steps run from `node` up to, but not including, this node. If this node is not an
  // ancestor, the walk ends at the root or at the first unnamed node, and `count` tells how many
  // steps were added.
  for (TreeNode* n = node; n && n != this; n = n->parent) {
    if (!IsNamed(n)) break;
    auto* named = static_cast<NamedNode*>(n);
    // Nothing here frees the steps; they pass to the caller with the list.
    auto* step = static_cast<ObjectSearchName*>(MemAlloc(sizeof(ObjectSearchName)));
    step->anonymous = named->IsAnonymous() ? 1 : 0;
    if (step->anonymous) {
      long id = named->id;
      if (id < -kAnonymousBase) id += kAnonymousBase;
      step->value.id = id;
    } else {
      step->value.name = named->Name();
    }
    steps.Append(step);
    ++count;
  }
}

void NamedNode::SortChild(unsigned char ascending) {
  if (!firstChild || firstChild->next == firstChild) return;
  std::vector<TreeNode*> children;
  TreeNode* child = firstChild;
  do {
    children.push_back(child);
    child = child->Next();
  } while (child != firstChild);
  auto anonymous = [](TreeNode* n) { return !IsNamed(n) || static_cast<NamedNode*>(n)->IsAnonymous(); };
  auto name = [](TreeNode* n) { return static_cast<NamedNode*>(n)->Name(); };
  for (size_t i = 0; i + 1 < children.size(); ++i) {
    // Anonymous children move to the front and stay there; the named ones are sorted behind them.
    // Ascending, b, #1, a becomes #1, b, a in the first round and #1, a, b in the second.
    if (anonymous(children[i])) continue;
    for (size_t j = i + 1; j < children.size(); ++j) {
      const bool swap = anonymous(children[j]) || (ascending ? NameOrdersBefore(name(children[j]), name(children[i]))
                                                             : NameOrdersBefore(name(children[i]), name(children[j])));
      if (swap) std::swap(children[i], children[j]);
      if (anonymous(children[i])) break;
    }
  }
  // Each node is first made a ring of its own, so that rebuilding does not follow neighbours from
  // the old order.
  for (TreeNode* n : children) n->next = n->prev = n;
  firstChild = children[0];
  for (size_t i = 1; i < children.size(); ++i) firstChild->RingNode::Append(children[i]);
  WhenChildRingChanged();
}

// ---- Path texts ------------------------------------------------------------

// The first character is taken whatever it is (a leading "|" included).
const char* DecomposeFullName(const char* path, std::string& out) {
  out.clear();
  if (!path || !path[0]) return nullptr;
  // Searching from the second character keeps a leading bar in the component: "|A|B" gives "|A"
  // and answers "B", while "A|B" gives "A". Null is answered after the last component.
  const char* bar = std::strchr(path + 1, '|');
  out.assign(path, bar ? size_t(bar - path) : std::strlen(path));
  return bar ? bar + 1 : nullptr;
}

const char* IsolateQualifier(const char* full, std::string& out) {
  out.clear();
  // "|A|B" gives "|A" in `out` and answers "B"; without a bar, `out` is empty and the whole text
  // is answered. The answer points into `full`, so `out` must not be the string that owns it.
  const char* bar = full ? std::strrchr(full, '|') : nullptr;
  if (!bar) return full;
  out.assign(full, size_t(bar - full));
  return bar + 1;
}

// Rewrites the buffer in place and answers the part behind the topmost name: "|Root|A|b" answers
// "A.b", and "|Root", having no further part, answers "Root".
char* MakeQualident(char* full) {
  char* text = full[0] == '|' ? full + 1 : full;
  char* answer = nullptr;
  for (char* p = text; *p; ++p) {
    if (*p != '|') continue;
    *p = '.';
    if (!answer) answer = p + 1;
  }
  return answer ? answer : text;
}

void LookupNamedNode(const char* name, VNameTable* table, SearchResult& r) {
  if (!name || !table) return;
  GlobalLock lock;
  long slot = 0;
  r.AddName(static_cast<NamedNode*>(table->Search(name, false, slot)), nullptr);
}

void LookupNamedNode(const char* const* names, VNameTable* table, SearchResult& r) {
  if (!names || !names[0]) return;
  LookupNamedNode(names[0], table, r);
  // The array ends with a null pointer. The first name is looked up unqualified, the rest below
  // the nodes found so far.
  for (++names; *names && r.Found(); ++names) {
    SearchResult step;
    r.ForEach([&](NamedNode* n) { n->SearchDown(*names, step); });
    r.Clearance();
    r.first = step.first;
    r.more.Combine(step.more);
  }
}

namespace {

void ReleaseNameIDsUnderLock(NamedNode* root) {
  // Children go before their parent, so no child's entry is left with a key carrying an identifier
  // already given back.
  if (root->firstChild) {
    TreeNode* child = root->firstChild;
    do {
      if (IsNamed(child)) ReleaseNameIDsUnderLock(static_cast<NamedNode*>(child));
      child = child->Next();
    } while (child != root->firstChild);
  }
  // The lock is held already.
  if (root->id == 0 && root->KeptName()) {
    root->ForgetKeptName();
    CountUnlistedNameChange();
  }
  root->NamedNode::Clearance();
}

}  // namespace

// Equal names share one text, and the pointer stays valid because the set never moves or erases
// its elements. Null is treated as the empty name.
const char* KeptNameText(const char* name) {
  // Never freed: a node may ask for its name while static objects go at
  // the end of the process.
  static auto& texts = *new std::set<std::string, std::less<>>();
  const std::string_view text = name ? name : "";
  GlobalLock lock;
  auto found = texts.find(text);
  if (found == texts.end()) found = texts.emplace(text).first;
  return found->c_str();
}

void ReleaseSubtreeNameIDs(NamedNode* root) {
  if (!root) return;
  // One entry of the lock for the whole subtree; the nodes' own entries nest.
  GlobalLock lock;
  ReleaseNameIDsUnderLock(root);
}
