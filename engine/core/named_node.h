// Named nodes: tree nodes whose name is the key of their entry in the name
// table, qualified by the parent's identifier, so that a child is found by
// (parent, name) with one probe. Nodes that share a name under one parent
// share one entry, held by a SynonymNode.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/list.h"
#include "engine/core/node.h"

class VNameTable;
class NamedNode;

enum : int { kSynonymCategory = 2, kPseudonymCategory = 3 };

// The outcome of a name search: the first node found and, once a second is
// found, every node in the order found.
class SearchResult {
 public:
  SearchResult() = default;
  ~SearchResult() = default;
  SearchResult(const SearchResult&) = delete;
  SearchResult& operator=(const SearchResult&) = delete;

  void AddName(NamedNode* node, NamedNode* scope);
  void CheckAddName(NamedNode* node);
  bool Found() const { return first != nullptr; }
  bool MultipleFound() const { return !more.Empty(); }
  NamedNode* FirstFound();
  NamedNode* LastFound();
  NamedNode* NextFound();
  void Clearance();
  void Combine(SearchResult& other);
  // Every node found (first alone, or the whole list).
  template <typename F>
  void ForEach(F f) {
    if (more.Empty()) {
      if (first) f(first);
      return;
    }
    auto* head = more.Head();
    auto* n = head;
    do {
      f(n->item);
      n = n->Next();
    } while (n != head);
  }

  NamedNode* first = nullptr;
  List<NamedNode*> more;

 private:
  void Add(NamedNode* node);
};

// One step of a stored path: a name or an anonymous node's identifier.
struct ObjectSearchName {
  unsigned char anonymous;
  union {
    const char* name;
    long id;
  } value;
};

// Marks a node kept outside the name table (a local of an evaluation
// frame): it has no entry and no name of its own; whoever keeps it knows
// its name.
struct UnlistedNode {};

class NamedNode : public TreeNode {
 public:
  explicit NamedNode(const char* name, VNameTable* table = nullptr);
  explicit NamedNode(UnlistedNode) {}
  NamedNode(const char* name, NamedNode* parent);

  unsigned StructureType() override { return kRingStructure | kTreeStructure | kNamedStructure; }
  void Clearance() override;
  void Attach(TreeNode* parent) override;
  void Reparent(TreeNode* parent) override;

  virtual bool IsNamedObject() { return false; }
  // A node kept outside the name table that knows its name itself (a
  // member copied into a new object): that name, else null.
  virtual const char* KeptName() { return nullptr; }
  virtual void ForgetKeptName() {}
  // Whether some children of this node keep their names themselves; they
  // are found by a scan of the children until EnterKeptNames enters them.
  virtual bool HoldsKeptNames() { return false; }
  virtual void SetHoldsKeptNames(bool) {}
  // Enters the children that keep their names into the name table, in
  // their order: done before anything else is entered under this node, so
  // the table orders its entries as if they had been entered when made.
  void EnterKeptNames();
  virtual void ReplaceChildrenID();
  virtual long Rename(const char* name);
  virtual void ReplaceID(long qualifier);
  virtual void SearchDown(const char* name, SearchResult& r);
  virtual void SearchUp(const char* name, SearchResult& r);
  virtual void Search(const char* name, SearchResult& r);
  virtual void FullNameSearch(const char* path, SearchResult& r);
  virtual NamedNode* MyChild(const char* name);
  virtual void MyChild(const char* name, SearchResult& r);
  virtual NamedNode* MyClosestChild(const char* prefix);
  virtual NamedNode* MyOffspring(List<ObjectSearchName*>& steps);
  virtual NamedNode* MyOffspring(const char* path);
  virtual void AddChild(NamedNode* child, const char* name);

  using TreeNode::MyChild;
  using TreeNode::MyOffspring;

  void create(const char* name);
  void create(const char* name, NamedNode* parent);

  const char* Name();
  bool IsAnonymous();
  // "|a|b" and "a.b"; both answer the length written.
  int FullName(std::string& out);
  int QualifiedName(std::string& out);
  long RenameToAnonymous();
  void ReplaceAnonymousID(int n);
  // Enters this node a second time, under `other`: other->MyChild(Name())
  // finds it while no older child of that name is there. The entry goes
  // when this node is freed. The entries made are kept beside the node.
  NamedNode* NewLink(NamedNode* other);
  void SortChild(unsigned char ascending);
  void GetChildNodePathInName(NamedNode* node, int& count, List<ObjectSearchName*>& steps);

  NamedNode* Parent() const { return static_cast<NamedNode*>(parent); }
  NamedNode* FirstChild() const { return static_cast<NamedNode*>(firstChild); }
  NamedNode* NextSibling() const { return static_cast<NamedNode*>(next); }

  long id = 0;
  VNameTable* table = nullptr;

 private:
  void LeaveEntry();
  void RemoveLinks();
  void SearchKeptNames(const char* name, SearchResult& r);
  long ParentQualifier();
  int WritePath(std::string& out, char separator, bool leading);
};

class SynonymNode : public Node {
 public:
  explicit SynonymNode(NamedNode* holder);
  int Category() override { return kSynonymCategory; }
  void Clearance() override;

  void AddSynonym(NamedNode* node) { synonyms.Append(node); }
  NamedNode* FirstSynonym() { return synonyms.First(); }
  NamedNode* NextSynonym() { return synonyms.Next(); }
  void RemoveSynonym(NamedNode* node);

  long id;
  VNameTable* table;
  List<NamedNode*> synonyms;
};

// A name that stands for another node: searches report the actual node.
class PseudonymNode : public NamedNode {
 public:
  PseudonymNode(const char* name, NamedNode* parent, NamedNode* actualNode)
      : NamedNode(name, parent), actual(actualNode) {}
  PseudonymNode(const char* name, VNameTable* table, NamedNode* actualNode)
      : NamedNode(name, table), actual(actualNode) {}
  int Category() override { return kPseudonymCategory; }
  NamedNode* ActualName() const { return actual; }
  void SetActualName(NamedNode* node) { actual = node; }

  NamedNode* actual;
};

class NamedObject;

// A named node holding a list of objects (not owning them).
class ObjectListNode : public NamedNode {
 public:
  ObjectListNode(const char* name, NamedNode* parent) : NamedNode(name, parent) {}
  List<NamedObject*> objects;
};

// Path texts.
const char* DecomposeFullName(const char* path, std::string& out);
const char* IsolateQualifier(const char* full, std::string& out);
char* MakeQualident(char* full);

void LookupNamedNode(const char* name, VNameTable* table, SearchResult& r);
void LookupNamedNode(const char* const* names, VNameTable* table, SearchResult& r);

// Gives back the identifier of every node of a subtree and sets it to 0.
void ReleaseSubtreeNameIDs(NamedNode* root);

// The one copy of a name that nodes keeping their names point at; it lives
// as long as the process.
const char* KeptNameText(const char* name);
