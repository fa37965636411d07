/*
 * Builds the geometry and style types of the script system and puts most of them into kernel
 * slots, from which later types fetch their members, elements and parents. Scalars come first,
 * then the records made of them, then the streams over those records, and last the named style
 * sets and enumerations. Types of equal shape, such as a point and a scale, are linked in both
 * directions so that each accepts the other. TypeGeoTuple adds that link to the ordinary tuple,
 * and a test for default values that reads an instance as a plain run of floats or doubles.
 */
#include "engine/script/types/geometry_value_types.h"

#include <cstring>
#include <initializer_list>
#include <utility>

#include "engine/geometry/geo_scalar.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/type_array.h"
#include "engine/script/types/type_enum.h"
#include "engine/script/types/type_geo_scalar.h"
#include "engine/script/types/type_geo_stream.h"
#include "engine/script/types/type_matrix.h"
#include "engine/script/types/type_set.h"
#include "engine/script/types/type_stream.h"

namespace {

// The slot must already be filled when Record runs, since the type found there is used without a
// null test.
struct Member {
  const char* name;
  int typeSlot;
};

// Lays the members out one after another without padding and puts the finished tuple into its
// slot. Two members of four bytes land at offsets 0 and 4. All members must have the same width,
// because the default test later walks the instance in steps of one size.
TypeGeoTuple* Record(int slot, const char* name, std::initializer_list<Member> members, double defaultMember = 0.0) {
  bool doubles = false;
  // One member as wide as a double switches the whole record to comparison by doubles.
  for (const Member& m : members) doubles = doubles || KernelType(m.typeSlot)->StaticSize() == sizeof(double);
  auto* tuple = new TypeGeoTuple(name, defaultMember, doubles);
  unsigned offset = 0;
  for (const Member& m : members) {
    ObjType* type = KernelType(m.typeSlot);
    tuple->AddElement(m.name, type, offset, nullptr);
    offset += type->StaticSize();
  }
  // Comes after the last AddElement and before the slot is filled, so lookups by slot find a
  // complete tuple.
  tuple->Initialize();
  return PutKernelType(slot, tuple);
}

// Each tuple checks only its own partner, so the link has to be set on both sides. A tuple holds
// one partner; pairing it again replaces the first.
void Pair(TypeGeoTuple* a, TypeGeoTuple* b) {
  a->AcceptAlso(b);
  b->AcceptAlso(a);
}

// Names in order with their codes (bits for a set); a flagged name is left
// out of a set's text and still read.
struct Named {
  const char* name;
  unsigned short code;
  bool flagged = false;
};

// Adds the names in table order with the codes given, then fills the slot. Codes are written out
// because many tables have gaps, run out of order or give two names the same code.
template <typename T>
T* WithNames(int slot, T* type, std::initializer_list<Named> names) {
  for (const Named& n : names) {
    auto* member = type->AddName(n.name, n.code);
    // Decided at compile time: for a type whose name entries have no nameFlags, the branch is left
    // out and a flag in the table does nothing.
    if constexpr (requires { member->nameFlags; })
      if (n.flagged) member->nameFlags |= kNameSecondBitName;
  }
  return PutKernelType(slot, type);
}

// The order matters: the scalar is the parent of GeoDimension and the element of GeoStream, and
// the records below find both scalar types by slot.
void RegisterScalarsAndRecords() {
  auto* scalar = PutKernelType(kKernelGeoScalar, new TypeGeoScalar("GeoScalar", KernelType(kKernelNumeric), false));
  PutKernelType(kKernelGeoDimension, new TypeGeoScalar("GeoDimension", scalar, true));
  PutKernelType(kKernelGeoStream, new TypeStream("GeoStream", scalar));
  auto* xy = Record(kKernelXY, "XY", {{"x", kKernelGeoScalar}, {"y", kKernelGeoScalar}});
  auto* xyz = Record(kKernelXYZ, "XYZ", {{"x", kKernelGeoScalar}, {"y", kKernelGeoScalar}, {"z", kKernelGeoScalar}});
  auto* wh = Record(kKernelWH, "WH", {{"w", kKernelGeoDimension}, {"h", kKernelGeoDimension}});
  // WHScale and WHDScale pass 1, so a size scale of (1, 1) counts as default; the other records
  // here take 0.
  auto* whScale = Record(kKernelWHScale, "WHScale", {{"w", kKernelFloat}, {"h", kKernelFloat}}, 1.0);
  auto* whd =
      Record(kKernelWHD, "WHD", {{"w", kKernelGeoDimension}, {"h", kKernelGeoDimension}, {"d", kKernelGeoDimension}});
  auto* whdScale =
      Record(kKernelWHDScale, "WHDScale", {{"w", kKernelFloat}, {"h", kKernelFloat}, {"d", kKernelFloat}}, 1.0);
  Record(kKernelXYWH, "XYWH",
         {{"x", kKernelGeoScalar}, {"y", kKernelGeoScalar}, {"w", kKernelGeoDimension}, {"h", kKernelGeoDimension}});
  Record(kKernelXYZWHD, "XYZWHD",
         {{"x", kKernelGeoScalar},
          {"y", kKernelGeoScalar},
          {"z", kKernelGeoScalar},
          {"w", kKernelGeoDimension},
          {"h", kKernelGeoDimension},
          {"d", kKernelGeoDimension}});
  PutKernelType(kKernelXYMatrix, new TypeMatrix("XYMatrix", MatrixKind::kXY));
  PutKernelType(kKernelXYZMatrix, new TypeMatrix("XYZMatrix", MatrixKind::kXYZ));
  auto* xyScale = Record(kKernelXYScale, "XYScale", {{"x", kKernelFloat}, {"y", kKernelFloat}});
  auto* xyzScale = Record(kKernelXYZScale, "XYZScale", {{"x", kKernelFloat}, {"y", kKernelFloat}, {"z", kKernelFloat}});
  // Partners have the same number of members in the same order, so x of a point meets x of a
  // scale.
  Pair(xy, xyScale);
  Pair(xyz, xyzScale);
  Pair(wh, whScale);
  Pair(whd, whdScale);
  // Has no kernel slot, so KernelType cannot return it.
  new TypeMatrix("IntMatrix", MatrixKind::kInt);
  // Two points in one value. The second starts where the first ends, at the static size of XYZ, so
  // the default test runs over both as one row of floats.
  auto* vector = new TypeGeoTuple("Vector", 0.0, false);
  vector->AddElement("xyz0", xyz, 0, nullptr);
  vector->AddElement("xyz1", xyz, xyz->StaticSize(), nullptr);
  vector->Initialize();
}

// Needs the records of RegisterScalarsAndRecords and the Float, Float3 and Float4 types already in
// their slots. The number given to each TypeGeoStream equals the member count of its record: 2 for
// XY kinds, 3 for XYZ kinds.
void RegisterStreamsAndAngles() {
  ObjType* floatType = KernelType(kKernelFloat);
  auto* xyScaleStream = PutKernelType(kKernelXYScaleStream,
                            new TypeGeoStream("XYScaleStream", KernelType(kKernelXYScale), floatType, 2, {0, 0, 0}));
  PutKernelType(kKernelXYZScaleStream, new TypeGeoStream("XYZScaleStream", KernelType(kKernelXYZScale), floatType, 3, {0, 0, 0}));
  // Angle360 takes this type as its parent, and the angle records and streams below are built on
  // it.
  auto* angle = PutKernelType(kKernelAngle, new TypeAngle("Angle", KernelType(kKernelNumeric)));
  PutKernelType(kKernelAngle360, new TypeAngle("Angle360", angle));
  Record(kKernelXYAngle, "XYAngle", {{"x", kKernelAngle}, {"y", kKernelAngle}});
  Record(kKernelXYZAngle, "XYZAngle", {{"x", kKernelAngle}, {"y", kKernelAngle}, {"z", kKernelAngle}});
  PutKernelType(kKernelXYZAngleStream, new TypeGeoStream("XYZAngleStream", KernelType(kKernelXYZAngle), angle, 3, {0, 0, 0}));
  // A second, separate type with the same name as the one above; only the slot tells the two
  // apart.
  PutKernelType(kKernelXYZAngleStream2, new TypeGeoStream("XYZAngleStream", KernelType(kKernelXYZAngle), angle, 3, {0, 0, 0}));
  PutKernelType(kKernelAngleStream, new TypeStream("AngleStream", angle));
  ObjType* scalar = KernelType(kKernelGeoScalar);
  auto* xyStream =
      PutKernelType(kKernelXYStream, new TypeGeoStream("XYStream", KernelType(kKernelXY), scalar, 2, {0, kGeoUnset, 0}));
  PutKernelType(kKernelXYZStream, new TypeGeoStream("XYZStream", KernelType(kKernelXYZ), scalar, 3, {0, 0, 0}));
  // The same two-way link as Pair, made by hand because Pair takes tuples. The XYZ streams are not
  // linked.
  xyStream->AcceptAlso(xyScaleStream);
  xyScaleStream->AcceptAlso(xyStream);
  // Three rows of Float3 make 9 floats, and four rows of Float4 below make 16.
  new TypeArray("TM2D", KernelType(kKernelFloat3), 3);
  new TypeArray("TM3D", KernelType(kKernelFloat4), 4);
}

// In the sets each code is a bit number, so names combine; in the enumerations it is the value
// itself, so one name holds at a time. Changing a number changes the meaning of values already
// stored as numbers.
void RegisterStyleSets() {
  WithNames(
      kKernelCubDir, new TypeSet("CubDir"),
      {{"PositiveX", 0}, {"NegativeX", 1}, {"PositiveY", 2}, {"NegativeY", 3}, {"PositiveZ", 4}, {"NegativeZ", 5}});
  // Corners have bits of their own: TopLeft is bit 4, not Top and Left together.
  WithNames(kKernelEdgePosition, new TypeSet("EdgePosition"),
            {{"Left", 0},
             {"Right", 1},
             {"Top", 2},
             {"Bottom", 3},
             {"TopLeft", 4},
             {"TopRight", 5},
             {"BottomLeft", 6},
             {"BottomRight", 7}});
  // Agrees with EdgePosition on bits 0 to 3 only. Bit 4 is Front here and TopLeft there, so the
  // two kinds of value cannot be exchanged.
  WithNames(kKernelBorderPosition, new TypeSet("BorderPosition"),
            {{"Left", 0}, {"Right", 1}, {"Top", 2}, {"Bottom", 3}, {"Front", 4}, {"Back", 5}, {"Center", 6}});
  // The flagged names, such as UseMargin on bit 3, can be read but do not appear when a value is
  // written.
  WithNames(kKernelLayoutStyle, new TypeSet("LayoutStyle"),
            {{"Horizontal", 0},       {"Vertical", 1},       {"Wrap", 2},
             {"UseMargin", 3, true},  {"Auto", 4, true},     {"AlignTop", 5},
             {"AlignLeft", 6},        {"AlignRight", 7},     {"AlignBottom", 8},
             {"AlignCenter", 9},      {"FixedW", 10},        {"FixedH", 11},
             {"FixedX", 12},          {"FixedY", 13},        {"AbsFixedX", 14, true},
             {"AbsFixedY", 15, true}, {"FloatingW", 16},     {"FloatingH", 17},
             {"FloatingX", 18},       {"FloatingY", 19},     {"UseMaxW", 20},
             {"UseMaxH", 21},         {"WidthAsNeeded", 22}, {"HeightAsNeeded", 23},
             {"AttachTop", 24},       {"AttachLeft", 25},    {"AttachRight", 26},
             {"AttachBottom", 27},    {"AttachHCenter", 28}, {"AttachVCenter", 29},
             {"TopLevel", 30}});
  // Listed out of numeric order. NoToggle and NodeAtRoot both stand for bit 19, so a value cannot
  // show which of them was meant, and Editable takes bit 31, the top one of a 32-bit word.
  WithNames(kKernelShowStyle, new TypeSet("ShowStyle"),
            {{"Elastic", 0},
             {"ThinScroll", 1},
             {"Enclose", 2},
             {"FitIn", 3},
             {"HScrollSnap", 4},
             {"VScrollSnap", 5},
             {"HScroll", 6},
             {"VScroll", 7},
             {"ScrollDefaultColor", 8},
             {"HScrollDisable", 9},
             {"VScrollDisable", 10},
             {"HScrollTop", 11},
             {"VScrollLeft", 12},
             {"HScrollButtonAtBegin", 13},
             {"HScrollButtonAtEnd", 14},
             {"VScrollButtonAtBegin", 15},
             {"VScrollButtonAtEnd", 16},
             {"Editable", 31},
             {"MultiSel", 20},
             {"NoToggle", 19},
             {"HideSystemFile", 18},
             {"HyperLinkFrame", 21},
             {"LargeIcon", 22},
             {"HideText", 23},
             {"HideIcon", 24},
             {"TreeView", 25},
             {"NoActiveBox", 26},
             {"Cruise", 27},
             {"ShowLeaf", 28},
             {"DragWithChild", 29},
             {"ShowTreeBranch", 30},
             {"NodeAtRoot", 19},
             {"ShowFullName", 17}});
  WithNames(kKernelDragStyle, new TypeSet("DragStyle"),
            {{"InParent", 0},
             {"InDesktop", 1},
             {"InWindow", 2},
             {"FloatingMove", 3},
             {"AcceptDroppedIcon", 4},
             {"BlockDropped", 5},
             {"AcceptDropped", 6},
             {"Draggable", 7},
             {"OutlineDrag", 8},
             {"AcceptDroppedFile", 9}});
  // Shift and Alt held together are bits 0 and 2, which makes 5.
  WithNames(kKernelKeyState, new TypeSet("KeyState"), {{"ShiftKeyDown", 0}, {"ControlKeyDown", 1}, {"AltKeyDown", 2}});
  // An enumeration with gaps, going from 4 to 14 and from 15 to 21, so the running numbers of
  // WithMembers would not fit.
  WithNames(kKernelDragReason, new TypeEnum("DragReason"),
            {{"DragMove", 0},
             {"DragCopy", 1},
             {"DragCreate", 2},
             {"DragRemove", 3},
             {"DragConnect", 14},
             {"DragPick", 15},
             {"DragDrop", 21}});
  // Three bits have two names each: 20, 24 and 25. One name of each pair is flagged, so bit 20 is
  // written as Blink while InCursor is still read, and likewise Master stands for 24 and IsSample
  // for 25. NoRefract and Luminous are flagged without a partner.
  WithNames(kKernelDrawStyle, new TypeSet("DrawStyle"),
            {{"Hidden", 1},           {"ShowHidden", 2},       {"MoveDisable", 3},     {"SizeDisable", 4},
             {"PickDisable", 5},      {"SelfPickDisable", 6},  {"StretchDisable", 7},  {"Group", 29},
             {"DoubleClick", 10},     {"CursorSensitive", 11}, {"TopLevel", 12},       {"NonClient", 13},
             {"NoErase", 14},         {"NotSelfDraw", 15},     {"NotifyChange", 16},   {"SenseActive", 17},
             {"WinMoveSash", 18},     {"PopHint", 19},         {"InCursor", 20, true}, {"Blink", 20},
             {"KeepValue", 21},       {"GrabMouse", 22},       {"GrabKeyboard", 23},   {"InitialGrab", 30},
             {"DrawInTexture", 28},   {"NoShadow", 24, true},  {"Master", 24},         {"NoReflect", 25, true},
             {"NoRefract", 26, true}, {"Luminous", 27, true},  {"IsSample", 25}});
  WithNames(kNoKernelSlot, new TypeEnum("BorderStyle"),
            {{"NoBorder", 0},
             {"Simple", 1},
             {"Extrude", 2},
             {"Emboss", 3},
             {"Thick", 4},
             {"SizeSash", 5},
             {"Plain", 6},
             {"CustomSash", 7}});
  // The codes skip some numbers, and Radio and Text share 24, so a value of 24 fits both names.
  WithNames(kNoKernelSlot, new TypeEnum("Shape"),
            {{"NoShape", 0},       {"Rect", 1},       {"Round", 2},        {"OvalRect", 4},      {"TriangleLeft", 5},
             {"TriangleRight", 6}, {"TriangleUp", 7}, {"TriangleDown", 8}, {"Rhombus", 9},       {"TopTag", 11},
             {"BottomTag", 12},    {"LeftTag", 13},   {"RightTag", 14},    {"Client", 16, true}, {"Push", 17},
             {"Drop", 29},         {"Radio", 24},     {"LeftRect", 18},    {"RightRect", 19},    {"TopRect", 21},
             {"BottomRect", 22},   {"HMidRect", 20},  {"VMidRect", 23},    {"Text", 24},         {"TextDeco", 25}});
}

}  // namespace

TypeGeoTuple::TypeGeoTuple(const char* name, double defaultMember, bool doubles)
    : TypeTuple(name), defaultMember_(defaultMember), doubles_(doubles) {}

// The partner is compared by identity, so a type derived from it gets no match here and is left to
// the tuple's own rule. Testing also_ first keeps a null type from matching a missing partner.
bool TypeGeoTuple::AcceptType(ObjType* from) { return (also_ && from == also_) || TypeTuple::AcceptType(from); }

// Compares every member with the one default of the kind and stops at the first that differs. No
// address counts as default, and so does an instance of size 0, since neither loop then runs. A
// NaN member equals nothing, so it makes the value non-default.
bool TypeGeoTuple::IsDefaultValue(void* address, NamedObject*) {
  if (!address) return true;
  const auto* bytes = static_cast<const char*>(address);
  if (doubles_) {
    // The bound is on the end of the member, so a tail shorter than one double is not read.
    for (size_t at = 0; at + sizeof(double) <= instanceSize; at += sizeof(double)) {
      double v;
      // Copying the bytes avoids reading a double through an address that may not be aligned for
      // it.
      std::memcpy(&v, bytes + at, sizeof v);
      if (v != defaultMember_) return false;
    }
    return true;
  }
  for (size_t at = 0; at + sizeof(float) <= instanceSize; at += sizeof(float)) {
    float v;
    std::memcpy(&v, bytes + at, sizeof v);
    // The default is narrowed to float first. A default such as 0.1 would otherwise differ from
    // the same number stored as a float; 0 and 1 are exact in both.
    if (v != float(defaultMember_)) return false;
  }
  return true;
}

void RegisterGeometryValueTypes() {
  // GeoScalar is the first slot filled below, so finding it there means the work was already
  // begun, and a second call would make every type again.
  if (!g_scriptContext || g_scriptContext->KernelTypes[kKernelGeoScalar]) return;
  RegisterScalarsAndRecords();
  RegisterStreamsAndAngles();
  RegisterStyleSets();
}
