// Members a class withdraws from the scripts of its objects. Hiding a
// member (ObjType::DisableMember) keeps it out of the written text only: a
// group hides its "x" and "y", which a cel animation, a group, still sets
// and reads. A withdrawn member is hidden and, besides, no member at all
// for the scripts: a light has no use for the "center" of the nodes it
// derives from, and a script that sets one is told the name is not defined
// instead of leaving a value that nothing reads.
#pragma once

class ObjName;
class ObjType;

// Hides the inherited member `name` in `cls` (a literal) and withdraws it
// from the scripts of its objects and of its sub classes' objects.
void WithdrawMember(ObjType* cls, const char* name);

// Whether `member`, found through `cls`, is withdrawn by `cls` or by a class
// between it and the class that declares the member.
bool MemberWithdrawn(ObjType* cls, ObjName* member);
