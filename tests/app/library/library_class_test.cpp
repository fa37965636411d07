/*
 * Checks the class that holds the standard built-ins: which ones it registers and in what order,
 * the types it makes for them, and how a script call reaches their native functions. To see what a
 * call passes, a test swaps a built-in's native for a recording one, runs a script and puts the
 * old one back. Natives are plain function pointers, so what they record goes into globals that
 * the tests share and that must be reset between uses. Other tests stay at the level of the
 * declared types and just compile scripts.
 */
#include "engine/app/library/library_class.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/app/library/library_table.h"
#include "engine/app/library/standard_library.h"
#include "engine/core/memory.h"
#include "engine/core/work_counts.h"
#include "engine/script/objects/dictionary.h"
#include "engine/script/objects/object_natives.h"
#include "engine/script/types/type_enum.h"
#include "engine/script/types/type_set.h"
#include "engine/script/types/type_tuple.h"
#include "tests/app/library/library_fixture.h"

namespace {

// What a probe native saw of its last call.
struct ProbeRecord {
  // Tells a native that never ran from one that ran without an argument, as the other fields look
  // alike in both cases.
  int calls = 0;
  bool hadArgument = false;
  // The bits of the whole value, whatever its type. A test masks them down to the width of the
  // type it expects.
  uint64_t raw = 0;
  NamedObject* self = nullptr;
};
// Shared by the tests that use the probe. A new ProbeOf clears it, but several runs under one
// ProbeOf add up.
ProbeRecord probe;
const char* probedParameter = nullptr;

// Looks up the argument by the name in probedParameter, so that has to be set before a script
// runs. The result is an Int 7 whichever built-in it replaces, so scripts here drop it and return
// a number of their own.
unsigned long Probe(NamedObject* self, NativeArguments* args, TaggedValue& result, ObjEnvironment*) {
  ++probe.calls;
  probe.self = self;
  TaggedValue* argument = object_natives::ValueArg(args, probedParameter);
  probe.hadArgument = argument != nullptr;
  probe.raw = argument ? argument->value.raw : 0;
  object_natives::SetInt(result, 7);
  return 0;
}

// Puts the probe in place of a built-in's native while it lives.
class ProbeOf {
 public:
  // The old native is kept before the body overwrites it. Two probes must not live at once, as
  // they would share the record and the parameter name.
  ProbeOf(ObjFrozenClass* builtIn, const char* parameter) : builtIn_(builtIn), saved_(builtIn->native) {
    builtIn_->native = Probe;
    probedParameter = parameter;
    probe = {};
  }
  // Without this, later scripts that use the built-in would still land in the probe.
  ~ProbeOf() { builtIn_->native = saved_; }
  // A copy would put the old native back when it dies, while the first object is still in use.
  ProbeOf(const ProbeOf&) = delete;
  ProbeOf& operator=(const ProbeOf&) = delete;

 private:
  ObjFrozenClass* builtIn_;
  NativeFunction saved_;
};

std::vector<std::string> RegisteredBuiltIns(ObjType* library) {
  std::vector<std::string> names;
  TreeNode* first = library->firstChild;
  TreeNode* node = first;
  // The children may form a ring, so the walk ends on coming back to the first one as well as on
  // null. The first child is used before any check, so the library must have at least one.
  // Children that aren't built-in classes are left out.
  do {
    ObjExpr* expr = ExprOf(node);
    if (expr && expr->ExprCategory() == kCategoryFrozenClass) names.emplace_back(expr->Name());
    node = node->Next();
  } while (node && node != first);
  return names;
}

using StandardLibraryClass = LibraryTest;

TEST_F(StandardLibraryClass, RegistersTheBuiltInsInTableOrder) {
  ObjType* library = KernelType(kKernelLibrary);
  ASSERT_NE(library, nullptr);
  EXPECT_STREQ(library->Name(), "VLibrary");
  EXPECT_EQ(library->SuperClass(), KernelType(kKernelObject));
  const std::vector<std::string> names = RegisteredBuiltIns(library);
  // Both lengths are asserted before the loop, which indexes the two lists together.
  ASSERT_EQ(names.size(), 215u);
  ASSERT_EQ(LibraryBuiltIns().size(), 215u);
  for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(names[i], LibraryBuiltIns()[i].name) << "row " << i;
  EXPECT_EQ(names.front(), "AppendObjToGroup");
  // A fixed point inside the table: a row put in or taken out before it shifts this name, even
  // though the list and the table would still agree with each other.
  EXPECT_EQ(names[30], "SetDefaultCharSet");
  EXPECT_EQ(names.back(), "NewFolder");
  // Scripts reach a built-in by exactly these letters, so renaming a row would break the scripts
  // that call it.
  for (const char* spelling : {"GetOSRegitryValue", "GetAvaibleFileName", "Get3DCapibility", "SetScreensaver"})
    EXPECT_NE(BuiltIn(spelling), nullptr) << spelling;
}

TEST_F(StandardLibraryClass, TheLibraryObjectHoldsPiOneStepBelowTheNearestFloat) {
  auto* library = dynamic_cast<StandardLibrary*>(context.standardLibrary);
  ASSERT_NE(library, nullptr);
  EXPECT_STREQ(library->Name(), "Standard Library");
  EXPECT_EQ(library->MyClass(), KernelType(kKernelLibrary));
  ASSERT_EQ(Compile("func run(): Float { return pi; }"), 0);
  TaggedValue result;
  ASSERT_TRUE(Run("run", result));
  ASSERT_EQ(result.Kind(), kValueFloat);
  // The float nearest to pi is 0x40490FDB, about 3.14159274, and this is the one below it, about
  // 3.14159250. The bits are compared because the two look the same when printed with six digits,
  // and a change of the last bit must not slip through.
  EXPECT_EQ(std::bit_cast<uint32_t>(result.value.f), 0x40490FDAu);
  EXPECT_EQ(std::bit_cast<uint32_t>(library->pi), 0x40490FDAu);
}

TEST_F(StandardLibraryClass, AScriptCallsABuiltInByItsPlainNameOnTheLibraryObject) {
  ProbeOf sin(BuiltIn("Sin"), "angle");
  ASSERT_EQ(Compile("func run(): Int { Sin(1.5); return 3; }"), 0);
  EXPECT_EQ(RunInt(), 3);
  EXPECT_EQ(probe.calls, 1);
  // A call by plain name still gets an object: self is the library object and not the root whose
  // method made the call.
  EXPECT_EQ(probe.self, context.standardLibrary);
  EXPECT_TRUE(probe.hadArgument);
}

// What running one of the root's methods cost the name tables and the lock.
struct RunCost {
  // These are differences between two readings of running totals, not the totals themselves.
  uint64_t nameEntries;
  uint64_t nameChanges;
  uint64_t lockEntries;
};

// Built-ins take their arguments from the call by position: a call enters
// no name, changes nothing a name search finds and takes the global lock at
// most once, whether its parameters are given, defaulted or typed by
// another argument.
TEST_F(StandardLibraryClass, ABuiltInCallEntersNoNameAndTakesTheLockAtMostOnce) {
  // A round adds the length 5, the index 2 of the first "l" and Max(i, 0) - i, which is 0. That
  // makes 7 a round, so 10 rounds give 70 and 1010 give 7070.
  ASSERT_EQ(Compile("func calls(n: Int): Int { s: String = \"hello\"; k: Int = 0; i: Int = 0;"
                    " for (i = 0; i < n; i++) { k += StrLength(s); k += StrFirstIndex(s, \"l\"); k += Max(i, 0) - i; }"
                    " return k; }"
                    " func few(): Int { return calls(10); } func many(): Int { return calls(1010); }"),
            0);
  // These two runs also come before the measuring, so work done just on a first call doesn't
  // count.
  EXPECT_EQ(RunInt("few"), 70);
  EXPECT_EQ(RunInt("many"), 7070);
  auto costOf = [&](const char* name) {
    const RunCost before{NameEntriesMade(), NameTableChanges(), GlobalLockEntries()};
    RunInt(name);
    return RunCost{NameEntriesMade() - before.nameEntries, NameTableChanges() - before.nameChanges,
                   GlobalLockEntries() - before.lockEntries};
  };
  const RunCost few = costOf("few");
  const RunCost many = costOf("many");
  // Starting a script has costs of its own. They are the same for 10 and for 1010 rounds, so
  // comparing the two runs cancels them and leaves the cost of the extra built-in calls.
  EXPECT_EQ(many.nameEntries, few.nameEntries);
  EXPECT_EQ(many.nameChanges, few.nameChanges);
  // 1000 rounds more, of three calls each.
  EXPECT_LE(many.lockEntries - few.lockEntries, 3000u);
}

// The texts two String arguments of StrEqual held during the last call.
const char* equalTexts[2] = {nullptr, nullptr};
// Keeps the addresses of the texts and not their contents, as the question is whether both
// arguments are the same memory. After the call the pointers may be compared but not read.
unsigned long RecordTexts(NamedObject*, NativeArguments* args, TaggedValue& result, ObjEnvironment*) {
  for (size_t position : {size_t(0), size_t(1)}) {
    TaggedValue* argument = object_natives::ValueArg(args, position);
    equalTexts[position] = argument ? argument->value.s : nullptr;
  }
  // Still gives the true answer, so the scripts return 1 just as they do with the real native. A
  // missing text counts as unequal.
  object_natives::SetBool(result, equalTexts[0] && equalTexts[1] && std::strcmp(equalTexts[0], equalTexts[1]) == 0);
  return 0;
}

// The text built-ins only read their arguments: a String local is lent to
// them, its own text given twice when it is named twice; a text of another
// expression is still the call's own. The local stays whole through lent
// calls and being given a built-in's answer of its own text.
TEST_F(StandardLibraryClass, AStringLocalIsLentToTheTextBuiltIns) {
  ASSERT_EQ(Compile("func same(): Int { s: String = \"hello\"; if (StrEqual(s, s)) return 1; return 0; }\n"
                    "func made(): Int { s: String = \"hello\"; if (StrEqual(s + \"\", s + \"\")) return 1; return 0; }\n"
                    "func whole(): Int { s: String = \"hello\"; n: Int = 0; i: Int = 0; k: Int = 0;\n"
                    "  for (i = 0; i < 50; i++) { n += StrLength(s) + StrFirstIndex(s, \"l\"); s = StrLowerCase(s); }\n"
                    "  s = StrAppend(s, s); s = StrUpperCase(s);\n"
                    "  if (StrEqual(s, \"HELLOHELLO\")) k = 1000;\n"
                    "  return n + k + StrLength(s); }"),
            0);
  ObjFrozenClass* equal = BuiltIn("StrEqual");
  EXPECT_TRUE(equal->lendsTexts);
  EXPECT_FALSE(BuiltIn("GroupPerform")->lendsTexts);
  // Fifty rounds of length 5 plus index 2 make 350. The doubled capital text matches and adds
  // 1000, and its length adds 10, so the result is 1360. The text is replaced by a built-in's
  // answer in each round, so a lent text freed too early would be likely to show here.
  EXPECT_EQ(RunInt("whole"), 50 * (5 + 2) + 1000 + 10);
  // Counted after a first run, so that memory kept from then on isn't taken for a leak. The second
  // run must give back as many blocks as it takes.
  const long blocks = MemBlocksInUse();
  EXPECT_EQ(RunInt("whole"), 50 * (5 + 2) + 1000 + 10);
  EXPECT_EQ(MemBlocksInUse(), blocks);
  const NativeFunction saved = equal->native;
  // Put in place by hand, as ProbeOf installs a different native. The checks up to the restoring
  // line are EXPECTs, which don't leave the test, so the old native is put back even if one fails.
  equal->native = RecordTexts;
  EXPECT_EQ(RunInt("same"), 1);
  EXPECT_NE(equalTexts[0], nullptr);
  EXPECT_EQ(equalTexts[0], equalTexts[1]);
  EXPECT_EQ(RunInt("made"), 1);
  // Both expressions make the text "hello", but each makes its own, and both are alive during the
  // call, so their addresses have to differ.
  EXPECT_NE(equalTexts[0], equalTexts[1]);
  equal->native = saved;
}

TEST_F(StandardLibraryClass, AnOmittedFullscreenIsTrue) {
  ProbeOf width(BuiltIn("DisplayWidth"), "fullscreen");
  ASSERT_EQ(Compile("func run(): Int { DisplayWidth(); return 0; }\n"
                    "func off(): Int { DisplayWidth(False); return 0; }\n"
                    "func on(): Int { DisplayWidth(True); return 0; }"),
            0);
  const auto truth = [&](const char* method) {
    // One probe serves several runs here, so the flag is cleared first. Otherwise a run that
    // passed nothing would still show the argument of the run before.
    probe.hadArgument = false;
    EXPECT_EQ(RunInt(method), 0) << method;
    EXPECT_TRUE(probe.hadArgument) << method;
    // A truth value fills one byte, so the rest of the raw value is left out of the comparison.
    return probe.raw & 0xFF;
  };
  EXPECT_EQ(truth("run"), 1u);
  EXPECT_EQ(truth("run"), truth("on"));
  EXPECT_EQ(truth("off"), 0u);
}

TEST_F(StandardLibraryClass, AnOmittedCharacterSetIsTheUnsetOneSharedByEveryStringBuiltIn) {
  ProbeOf length(BuiltIn("StrLength"), "char_set");
  ASSERT_EQ(Compile("func run(): Int { StrLength(\"abc\"); return 0; }"), 0);
  EXPECT_EQ(RunInt(), 0);
  ASSERT_TRUE(probe.hadArgument);
  // The character set is compared in its lowest 16 bits, and the upper bits are ignored.
  EXPECT_EQ(probe.raw & 0xFFFF, kUnsetCharSet);
  // The parameters hold one default value object.
  const auto charSetDefault = [](const char* name) -> NamedObject* {
    // Walks the parameters of the built-in's first signature and answers the object that holds the
    // default, or null when there is no parameter of that name. Comparing the pointers shows
    // whether the object is shared, which equal values wouldn't.
    auto* io = static_cast<TypeIO*>(BuiltIn(name)->FirstIO());
    for (ObjTupleEleName* p = io->FirstElement(); p; p = io->NextElement(p))
      if (std::strcmp(p->Name(), "char_set") == 0) return p->valueHolder;
    return nullptr;
  };
  // Must come first: if the parameter weren't found anywhere, the comparisons below would pass
  // with null on both sides.
  ASSERT_NE(charSetDefault("StrValueOf"), nullptr);
  EXPECT_EQ(charSetDefault("StrLength"), charSetDefault("StrValueOf"));
  EXPECT_EQ(charSetDefault("StrUrlEncode"), charSetDefault("StrValueOf"));
}

// The code of each name of an enumeration or the bit of each member of a set.
std::vector<std::pair<std::string, int>> Members(ObjType* type) {
  std::vector<std::pair<std::string, int>> members;
  // A type that is neither a set nor an enumeration, or a null type, passes both casts without a
  // match and gives an empty list.
  if (auto* set = dynamic_cast<TypeSet*>(type))
    for (NameSetValue* m = set->FirstMember(); m; m = set->NextMember(m)) members.emplace_back(m->Name(), m->bit);
  if (auto* enumeration = dynamic_cast<TypeEnum*>(type))
    for (NameEnumValue* e = enumeration->FirstEnumerator(); e; e = enumeration->NextEnumerator(e))
      members.emplace_back(e->Name(), e->code);
  return members;
}

TEST_F(StandardLibraryClass, MakesItsOwnTypesWithTheirCodes) {
  using Codes = std::vector<std::pair<std::string, int>>;
  // The lists are compared in the order the types hold their names, which isn't the order of the
  // codes: CorlundDownloads with 14 comes after MyVideo with 22. The gaps in the codes are part of
  // what is checked, so a new name must not renumber the others.
  EXPECT_EQ(Members(context.GetObjectClass("SpecialFolder")), (Codes{{"Desktop", 0},
                                                                     {"Recycle", 1},
                                                                     {"Control", 2},
                                                                     {"Personal", 3},
                                                                     {"StartMenu", 5},
                                                                     {"Recent", 6},
                                                                     {"OS", 7},
                                                                     {"WYM", 8},
                                                                     {"ULM", 9},
                                                                     {"Application", 10},
                                                                     {"Temp", 11},
                                                                     {"AppData", 12},
                                                                     {"MyPictures", 20},
                                                                     {"MyMusic", 21},
                                                                     {"MyVideo", 22},
                                                                     {"CorlundDownloads", 14},
                                                                     {"Persistency", 15}}));
  EXPECT_EQ(Members(context.GetObjectClass("FileAttribute")), (Codes{{"ReadOnly", 0},
                                                                     {"Hidden", 1},
                                                                     {"System", 2},
                                                                     {"Folder", 4},
                                                                     {"Archive", 5},
                                                                     {"Temporary", 8},
                                                                     {"NotAvailable", 16},
                                                                     {"VirtualPath", 28}}));
  EXPECT_EQ(Members(context.GetObjectClass("FileCategory")), (Codes{{"UnknownFile", 0},
                                                                    {"ScriptYFile", 1},
                                                                    {"ImageFile", 2},
                                                                    {"MovieFile", 3},
                                                                    {"SoundFile", 4},
                                                                    {"Model3DFile", 5},
                                                                    {"HTMLFile", 6},
                                                                    {"TextFile", 7},
                                                                    {"ExeFile", 8}}));
  EXPECT_EQ(Members(context.GetObjectClass("System3DCap")),
            (Codes{{"Accelerated", 0}, {"CubeMap", 1}, {"MultiTexture", 2}, {"Shadow", 3}}));
  // Control and Command share bit 1, and Option and Alt share bit 2, so a script can use either
  // name of a pair for the same key state.
  EXPECT_EQ(Members(context.GetObjectClass("KeyStatus")),
            (Codes{{"Shift", 0}, {"Control", 1}, {"Command", 1}, {"Option", 2}, {"Alt", 2}}));
}

// Element names and byte offsets of a tuple type.
std::vector<std::pair<std::string, unsigned>> Elements(ObjType* type) {
  std::vector<std::pair<std::string, unsigned>> elements;
  // An element without a name is listed with an empty one, because a std::string can't be made
  // from null.
  for (ObjTupleEleName* e = type->FirstElement(); e; e = type->NextElement(e))
    elements.emplace_back(e->Name() ? e->Name() : "", e->offset);
  return elements;
}

TEST_F(StandardLibraryClass, FileInfoStoresTheSizeBeforeTheCategory) {
  ObjType* info = context.GetObjectClass("FileInfo");
  ASSERT_TRUE(info->IsTupleType());
  using Layout = std::vector<std::pair<std::string, unsigned>>;
  // The elements are walked in declared order, where category comes before filesize, but the
  // offsets put filesize at 32 and category at 40. Native code that fills this tuple by offset
  // depends on that, so neither the order nor the offsets may change alone.
  EXPECT_EQ(Elements(info), (Layout{{"attr", 0},
                                    {"path", 8},
                                    {"filename", 16},
                                    {"filetype", 24},
                                    {"category", 40},
                                    {"filesize", 32},
                                    {"modify_date", 48},
                                    {"modify_time", 56},
                                    {"create_date", 64},
                                    {"create_time", 72}}));
  // The last element starts at 72, so 80 leaves it eight bytes.
  EXPECT_GE(info->StaticSize(), 80u);
  EXPECT_EQ(info->FirstElement()->GetFaceType(), context.GetObjectClass("FileAttribute"));
  for (const char* tuple : {"DateTime", "MouseEventInfo", "DriveList", "$TwoStringTuple"})
    EXPECT_TRUE(context.GetObjectClass(tuple)->IsTupleType()) << tuple;
  EXPECT_EQ(Elements(context.GetObjectClass("DriveList")).size(), 5u);
  EXPECT_EQ(Elements(context.GetObjectClass("MouseEventInfo")).size(), 9u);
}

}  // namespace

namespace {

TEST_F(StandardLibraryClass, NumberBuiltInsAnswerTheTypeOfTheirFirstArgument) {
  // These functions are compiled and not run: it is enough that the result of Min fits an Int and
  // that of Max fits a Double without a conversion in the script.
  EXPECT_EQ(Compile("func ints(): Int { i: Int = Min(2, 3); j: Int = Abs(-2); return 0; }\n"
                    "func doubles(): Int { d: Double = Max(2.0, 3.0); return 0; }"),
            0);
  for (const char* name : {"RandNormal", "Min", "Max", "Abs", "Transform2D", "Transform3D"}) {
    auto* io = static_cast<TypeIO*>(BuiltIn(name)->FirstIO());
    ASSERT_NE(io->resultType, nullptr) << name;
    // The declared result is a "type of" expression and not a fixed type, which is why one
    // built-in can answer an Int in one call and a Double in another.
    EXPECT_EQ(io->resultType->ExprCategory(), kCategoryTypeOf) << name;
  }
  auto* min = static_cast<TypeIO*>(BuiltIn("Min")->FirstIO());
  ObjTupleEleName* y = min->NextElement(min->FirstElement());
  EXPECT_EQ(y->declaredType->ExprCategory(), kCategoryTypeOf) << "y has the type of x";
  EXPECT_TRUE(min->FirstElement()->declaredType->IsSuperType()) << "x is an Int, a Float or a Double";
}

TEST_F(StandardLibraryClass, UnionParametersTakeEachOfTheirTypes) {
  // This too is a matter of compiling. StrReplace appears with texts and with single characters,
  // and Abs with a whole and a broken number, so a union that lost one of its types would be
  // refused here.
  EXPECT_EQ(Compile("func run(): Int {\n"
                    "  StrReplace(\"aXbX\", \"X\", \"yy\"); StrReplace(\"aXbX\", 'X', 'y');\n"
                    "  StrStartWith(\"abc\", 'a'); Abs(2); Abs(2.5); Min(1.5, 2.5);\n"
                    "  return 0; }"),
            0);
}

TEST_F(StandardLibraryClass, GlobalNamesReachTheLibraryAfterTheClassesAndBeforeOpenDictionaries) {
  SearchResult builtIn;
  // The search returns the object that owns the name and fills in the result separately. For a
  // built-in the owner is the library object.
  EXPECT_EQ(context.SearchGlobalName("Sin", builtIn), context.standardLibrary);
  EXPECT_TRUE(builtIn.Found());
  SearchResult type;
  // A null owner doesn't mean that nothing was found: a class is found without an owning object,
  // so a caller has to ask Found() too.
  EXPECT_EQ(context.SearchGlobalName("FileInfo", type), nullptr);
  EXPECT_TRUE(type.Found()) << "a class is found before the library's members";
  auto* words = new Dictionary("words", nullptr);
  new NamedObject(KernelType(kKernelObject)->ClassID(), "Greeting", words);
  // From here on the names in this dictionary can be found without naming it. Like a class, such a
  // name is found with a null owner.
  context.OpenDictionary(words, false);
  SearchResult opened;
  EXPECT_EQ(context.SearchGlobalName("Greeting", opened), nullptr);
  EXPECT_TRUE(opened.Found());
  // The dictionary is closed before it is freed, so that the context isn't left searching freed
  // memory.
  context.CloseDictionary(words);
  TreeNode::Free(words);
}

}  // namespace
