#include "engine/script/types/withdrawn_members.h"

#include <mutex>
#include <set>
#include <string>
#include <utility>

#include "engine/script/objects/named_object.h"
#include "engine/script/types/obj_name.h"
#include "engine/script/types/obj_type.h"

namespace {

// By the names of class and member: a context made again registers the
// same classes, which withdraw the same members.
class WithdrawnTable {
 public:
  void Add(const char* cls, const char* member) {
    std::lock_guard lock(mutex_);
    names_.emplace(cls, member);
  }
  bool Has(const char* cls, const char* member) {
    std::lock_guard lock(mutex_);
    return names_.count({cls, member}) != 0;
  }

 private:
  std::mutex mutex_;
  std::set<std::pair<std::string, std::string>> names_;
};

// Never destroyed: classes may be looked at while the program ends.
WithdrawnTable& Withdrawn() {
  static auto* table = new WithdrawnTable;
  return *table;
}

}  // namespace

void WithdrawMember(ObjType* cls, const char* name) {
  if (!cls || !name || !cls->Name()) return;
  cls->DisableMember(name);
  Withdrawn().Add(cls->Name(), name);
}

bool MemberWithdrawn(ObjType* cls, ObjName* member) {
  if (!cls || !member || !member->Name()) return false;
  ObjType* declaring = dynamic_cast<ObjType*>(NamedObjectOf(member->parent));
  for (ObjType* type = cls; type && type != declaring; type = type->SuperClass())
    if (type->Name() && Withdrawn().Has(type->Name(), member->Name())) return true;
  return false;
}
