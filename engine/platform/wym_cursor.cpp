/*
 * Implements the cursors that scripts can declare: a common base and three kinds, taken from the
 * display's stock, loaded from a file, or drawn by a drawable object. The first two keep a display
 * cursor in handle_ and make it again when their field changes. The drawn kind holds a counted
 * reference to its drawable, and TakeObject decides whether that drawable is used, copied or
 * refused. Overrides do their own work and then call the base version. The base class has to be
 * registered before the three kinds.
 */
#include "engine/platform/wym_cursor.h"

#include <string>

#include "engine/core/memory.h"
#include "engine/core/paths.h"
#include "engine/os/display.h"
#include "engine/platform/named_drawing_object.h"
#include "engine/platform/platform_context.h"
#include "engine/script/compiler/sy_compiler.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/type_enum.h"
#include "engine/script/types/type_set.h"
#include "engine/script/types/value.h"

namespace {

// Answers 0 while no class of that name is registered, so a class must exist before its objects
// are constructed if they are to carry its id.
unsigned long CursorClassId(const char* name) {
  ObjType* type = RegisteredType(name);
  return type ? type->ClassID() : 0;
}

os::Display* CurrentDisplay() { return g_platformContext ? g_platformContext->display : nullptr; }

bool IsAbsolutePath(const char* path) { return path[0] == '/'; }

template <typename T>
using CursorClass = MakingClass<T, MakeForm::kByName>;

// The CursorStyle names with their codes.
constexpr std::pair<const char*, unsigned short> kCursorStyles[] = {
    {"Pointer", 0},   {"Cross", 1},      {"IBeam", 2},     {"Forbid", 3},    {"Wait", 4},      {"HDivide", 10},
    {"VDivide", 11},  {"Split", 12},     {"SizeNWSE", 13}, {"SizeNESW", 14}, {"SizeNS", 15},   {"SizeWE", 16},
    {"MoveNWSE", 20}, {"MoveNESW", 21},  {"MoveNS", 22},   {"MoveWE", 23},   {"Move4Way", 24}, {"Hand", 30},
    {"HandGrip", 31}, {"HandPoint", 32}, {"HandMove", 33}, {"Magnify", 34},  {"Magnify1", 35},
};

}  // namespace

// ---- WYMCursor -----------------------------------------------------------------------------

WYMCursor::WYMCursor(const char* name, NamedObject* parent) : WYMCursor(CursorClassId("Cursor"), name, parent) {}

WYMCursor::WYMCursor(unsigned long classId, const char* name, NamedObject* parent)
    : NamedObject(classId, name, parent) {}

// Records the folder against which CursorRes resolves relative file names: that of the source file
// being compiled, or else the name of the current owner if it has one. The old string is freed
// first, so with neither source the folder ends up null.
void WYMCursor::SetCompileInfo(SYCompiler* compiler) {
  if (!compiler) return;
  const Lexica& lexer = compiler->Lexer();
  const char* source = lexer.IsFileSource() ? lexer.Source() : nullptr;
  MemFree(sourceFolder);
  sourceFolder = nullptr;
  if (source) {
    sourceFolder = NewString(GetFilePath(source).c_str());
  } else if (compiler->CurrentOwner() && !compiler->CurrentOwner()->IsAnonymous()) {
    sourceFolder = NewString(compiler->CurrentOwner()->Name());
  }
}

void WYMCursor::Initialize() {
  if (auto* holder = dynamic_cast<NamedObject*>(Parent())) holder->AddControlNode(this);
  NamedObject::Initialize();
}

void WYMCursor::Clearance() {
  MemFree(sourceFolder);
  sourceFolder = nullptr;
  // The context refers to cursors by plain pointers; clearing them here keeps it from using a
  // cursor that is gone.
  if (PlatformContext* context = g_platformContext) {
    if (context->currentCursor == this) context->currentCursor = nullptr;
    if (context->waitCursor == this) context->waitCursor = nullptr;
  }
  NamedObject::Clearance();
}

// ---- CursorStock ---------------------------------------------------------------------------

CursorStock::CursorStock(const char* name, NamedObject* parent)
    : WYMCursor(CursorClassId("CursorStock"), name, parent) {
  kind = kCursorKindStock;
}

// Keeps only the address of the entry, so the entry must outlive the cursor or at least last until
// style is changed.
CursorStock::CursorStock(const char* name, NamedObject* parent, const StockCursorEntry& entry)
    : CursorStock(name, parent) {
  fixedEntry_ = &entry;
}

// Without a display the handle becomes null, and any earlier cursor is released by the assignment.
void CursorStock::GetCursorHandle() {
  os::Display* display = CurrentDisplay();
  handle_ = display ? display->CreateCursor(Entry().shape) : nullptr;
}

void CursorStock::Initialize() {
  GetCursorHandle();
  WYMCursor::Initialize();
}

void CursorStock::WhenAttributeChanged(void* field) {
  if (field == &style) {
    // A style set later overrides the entry given at construction, so that entry is dropped before
    // the handle is made again.
    fixedEntry_ = nullptr;
    GetCursorHandle();
  }
  WYMCursor::WhenAttributeChanged(field);
}

// ---- CursorRes -----------------------------------------------------------------------------

CursorRes::CursorRes(const char* name, NamedObject* parent) : WYMCursor(CursorClassId("CursorRes"), name, parent) {
  kind = kCursorKindResource;
}

// Drops the old handle first, so a failed load leaves no cursor rather than the previous one. With
// sourceFolder "/app/cur" and resource "a.cur" it tries "/app/cur/a.cur", then "a.cur" as written.
// An absolute path is tried once.
void CursorRes::LoadResource() {
  handle_.reset();
  os::Display* display = CurrentDisplay();
  if (!resource || !resource[0] || !display) return;
  std::string path = resource;
  if (!IsAbsolutePath(resource) && sourceFolder && sourceFolder[0]) path = std::string(sourceFolder) + "/" + resource;
  std::optional<os::CursorImage> image = os::LoadCursorFile(path);
  if (!image && path != resource) image = os::LoadCursorFile(resource);
  if (image) handle_ = display->CreateCursor(*image);
}

void CursorRes::Initialize() {
  if (resource) LoadResource();
  WYMCursor::Initialize();
}

void CursorRes::WhenAttributeChanged(void* field) {
  // Before initialisation a change loads nothing; Initialize then loads the final value.
  if (field == &resource && (flags & kObjInitialized)) LoadResource();
  WYMCursor::WhenAttributeChanged(field);
}

void CursorRes::Clearance() {
  handle_.reset();
  MemFree(resource);
  resource = nullptr;
  WYMCursor::Clearance();
}

// ---- CursorObject -----------------------------------------------------------------------------

namespace {

// The drawn cursor's drawable is not shown in place and never picked.
void HideInCursor(NamedDrawingObject* drawable) {
  drawable->Hide(0);
  drawable->draw_style |= kDrawStylePickDisable;
}

}  // namespace

CursorObject::CursorObject(const char* name, NamedObject* parent)
    : WYMCursor(CursorClassId("CursorObject"), name, parent) {
  kind = kCursorKindObject;
}

void CursorObject::Initialize() {
  // Only a drawable inside the cursor's own tree is prepared; one without a parent is left as it
  // is.
  if (object && IsAncestorOf(object, nullptr)) {
    object->SetInCursor();
    const WH size = object->Size();
    object->SizeConfigure(size.w, size.h, 1);
  }
  WYMCursor::Initialize();
}

void CursorObject::WhenAttributeChanged(void* field) {
  if (field == &object) TakeObject();
  WYMCursor::WhenAttributeChanged(field);
}

// Swaps the counted reference before TakeObject runs, because TakeObject expects the cursor to
// hold a reference already and may give it back. Setting the same drawable again leaves the count
// alone.
void CursorObject::SetObject(NamedDrawingObject* drawable) {
  if (object != drawable) {
    if (object) object->SubRefObject(this);
    if (drawable) drawable->AddRefObject(this);
    object = drawable;
  }
  TakeObject();
}

// Settles what happens to a newly assigned drawable. One that contains the cursor is refused, one
// without a parent or already under the cursor is used directly, and one that belongs elsewhere is
// replaced by a copy, so hiding it does not affect the original.
void CursorObject::TakeObject() {
  NamedDrawingObject* assigned = object;
  if (!assigned) return;
  if (assigned->IsAncestorOf(this, nullptr)) {
    // A cursor cannot draw what holds it.
    assigned->SubRefObject(this);
    object = nullptr;
    return;
  }
  if (!assigned->parent || IsAncestorOf(assigned, nullptr)) {
    HideInCursor(assigned);
    return;
  }
  assigned->SubRefObject(this);
  // Cleared before copying, so a failed copy leaves the cursor with no drawable.
  object = nullptr;
  Object* copy = assigned->Copy(this, assigned->Name(), 0, 1);
  NamedObject* copied = copy ? copy->AsNamedObject() : nullptr;
  auto* drawable = dynamic_cast<NamedDrawingObject*>(copied);
  if (!drawable) {
    // Copies of drawables are drawables; anything else is not kept.
    if (copied) {
      copied->RemoveForDelete();
      TreeNode::Free(copied);
    }
    return;
  }
  drawable->flags |= kObjSharedReference;
  drawable->AddRefObject(this);
  object = drawable;
  HideInCursor(drawable);
}

// One object may fill several of these fields, so each is checked separately. A replacement that
// is not a drawable leaves object null.
void CursorObject::RefObjectChanged(NamedObject* old, NamedObject* now) {
  if (old && old == object) object = dynamic_cast<NamedDrawingObject*>(now);
  if (old && old == moveSound) moveSound = now;
  if (old && old == moveAnimation) moveAnimation = now;
  WYMCursor::RefObjectChanged(old, now);
}

// Gives the references back before the children are cleared, since the drawable may itself be a
// child of this cursor.
void CursorObject::BeforeChildClearance() {
  for (NamedObject** referred : {reinterpret_cast<NamedObject**>(&object), &moveSound, &moveAnimation}) {
    if (*referred) (*referred)->SubRefObject(this);
    *referred = nullptr;
  }
  WYMCursor::BeforeChildClearance();
}

// ---- Registration --------------------------------------------------------------------------

void InitializeCursorBaseClass() {
  if (!g_scriptContext || RegisteredType("Cursor")) return;
  auto* cursor = new CursorClass<WYMCursor>("Cursor", KernelType(kKernelObject));
  cursor->DisableMember("route_spec");
}

void InitializeCursorClasses() {
  ObjType* cursor = RegisteredType("Cursor");
  // The presence of CursorStock marks the work as done, so a second call creates no duplicate
  // types.
  if (!cursor || RegisteredType("CursorStock")) return;
  auto* styles = new TypeEnum("CursorStyle");
  // The codes have gaps, Wait being 4 and HDivide 10, so each is passed explicitly instead of
  // being counted from the position.
  for (const auto& [name, code] : kCursorStyles) styles->AddName(name, code);
  auto* objStyles = new TypeSet("CursorObjStyle");
  objStyles->AddName("AnimateWhenMove", 0);
  objStyles->AddName("NoUpdate", 1);

  auto* res = new CursorClass<CursorRes>("CursorRes", cursor);
  // The sample comes after its class because the constructor looks up the class id by name. It is
  // never initialised, so it loads no file; it serves to measure the field's place and is then
  // freed.
  auto* resSample = new CursorRes(nullptr, nullptr);
  res->AddField("resource", KernelType(kKernelFileName), FieldAt(resSample, &resSample->resource), ZeroValue(), 1);
  TreeNode::Free(resSample);

  auto* stock = new CursorClass<CursorStock>("CursorStock", cursor);
  auto* stockSample = new CursorStock(nullptr, nullptr);
  stock->AddField("style", styles, FieldAt(stockSample, &stockSample->style), ZeroValue(), 1);
  TreeNode::Free(stockSample);

  auto* drawn = new CursorClass<CursorObject>("CursorObject", cursor);
  auto* drawnSample = new CursorObject(nullptr, nullptr);
  auto drawnOffset = [&](const auto* field) { return FieldAt(drawnSample, field); };
  drawn->AddField("obj", RegisteredTypeOrObject("Drawable"), drawnOffset(&drawnSample->object), ZeroValue(), 1);
  drawn->AddField("x_hot", KernelType(kKernelGeoScalar), drawnOffset(&drawnSample->xHot), ZeroValue(), 1);
  drawn->AddField("y_hot", KernelType(kKernelGeoScalar), drawnOffset(&drawnSample->yHot), ZeroValue(), 1);
  drawn->AddField("cursor_style", objStyles, drawnOffset(&drawnSample->cursorStyle), ZeroValue(), 1);
  drawn->AddField("move_sound", RegisteredTypeOrObject("Sound"), drawnOffset(&drawnSample->moveSound), ZeroValue(), 1);
  drawn->AddField("move_animation", RegisteredTypeOrObject("KPAnimation"), drawnOffset(&drawnSample->moveAnimation),
                  ZeroValue(), 1);
  // Freed only after the last field, since drawnOffset measures against this object.
  TreeNode::Free(drawnSample);
}
