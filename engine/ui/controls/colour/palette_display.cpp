/*
 * Keeps a palette as the child boxes of a frame: the boxes themselves are the data, and every
 * export walks the children anew. Files, registry text, palette objects, colour streams and drops
 * all enter through AddBox. MakePalette is the way back for files, registry text and streams. Two
 * persistent memos carry the last folder and file between uses: the dialogues start from the
 * first, and LoadRecentPalette reads the second. AddBox neither lays out nor repaints, so that is
 * left to its callers.
 */
#include "engine/ui/controls/colour/palette_display.h"

#include <charconv>
#include <cstring>
#include <filesystem>

#include "engine/app/history_memo.h"
#include "engine/core/memory.h"
#include "engine/core/paths.h"
#include "engine/core/text_utils.h"
#include "engine/platform/drag_record.h"
#include "engine/platform/draw/color_cell.h"
#include "engine/platform/drawing_composite.h"
#include "engine/platform/platform_context.h"
#include "engine/script/module_registry.h"
#include "engine/script/script_context.h"
#include "engine/script/types/type_stream.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/ui/controls/colour/color_box.h"

namespace {

constexpr unsigned long kPaletteLayout = 5;
constexpr unsigned long kPaletteDragStyle = 66;
constexpr unsigned short kPaletteDragReason = kDragNotify;
constexpr unsigned long kPaletteBackgroundBit = 0x10000;
constexpr int kPaletteMemoSize = 16;

unsigned long PaletteDisplayClassId() {
  // The void kernel type counts as "class not found", which gives 0, as does a missing script
  // context.
  ObjType* type = g_scriptContext ? g_scriptContext->GetObjectClass("PaletteDisplay") : nullptr;
  return type && type != KernelType(kKernelVoid) ? type->ClassID() : 0;
}

// Red is in the lowest byte and alpha in the highest, so opaque red packs to 4278190335.
// UnpackedRGBA must keep the same order, since registry text is written with one and read with the
// other.
uint32_t PackedRGBA(RGBA c) {
  return uint32_t(c.red) | uint32_t(c.green) << 8 | uint32_t(c.blue) << 16 | uint32_t(c.alpha) << 24;
}

RGBA UnpackedRGBA(uint32_t v) { return RGBA{uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)}; }

// The memo is requested for the owner and must be released for the same owner; when none is
// available the item is dropped silently.
void AddToMemo(const char* memoName, const std::string& item, NamedObject* owner) {
  VHistoryMemo* memo = RequestPersistMemo(kPaletteMemoGroup, memoName, owner, kPaletteMemoSize);
  if (!memo) return;
  memo->AddItem(item.c_str());
  ReleaseHistoryMemo(memo, owner);
}

// The first folder of "recent"/"paldir"; with `dropMissing` a folder that
// no longer exists leaves the memo and is not answered.
std::string LastPaletteFolder(NamedObject* owner, bool dropMissing) {
  VHistoryMemo* memo = RequestPersistMemo(kPaletteMemoGroup, kPaletteFolderMemo, owner, kPaletteMemoSize);
  if (!memo) return {};
  const char* first = memo->FirstItem();
  // Copied into a string because the text is still needed after the item is deleted and the memo
  // released.
  std::string folder = first ? first : "";
  std::error_code error;
  // The error_code form does not throw, so a folder that cannot be examined is treated as missing.
  if (dropMissing && !folder.empty() && !std::filesystem::is_directory(folder, error)) {
    memo->DeleteItem(folder.c_str());
    folder.clear();
  }
  ReleaseHistoryMemo(memo, owner);
  return folder;
}

// The palettes that come with the engine.
std::string PaletteTemplatesFolder() {
  const char* system = g_scriptContext ? g_scriptContext->SystemPath() : nullptr;
  return JoinPath(system ? system : "", "class/templates/palettes");
}

// The palette file chosen in the engine's file dialogue; none when cancelled.
std::optional<std::string> ChoosePaletteFile(const char* title, const std::string& folder, const char* settings,
                                             unsigned long type, NamedDrawingObject* display) {
  StringStream* filters = NewStringStream(1);
  if (filters) filters->Texts()[0] = NewString("ULM Palette files(.ypl)");
  // Null when the view holder is absent or not a DrawingComposite; the dialogue then gets no
  // owner.
  auto* owner = dynamic_cast<DrawingComposite*>(display->GetViewHolder());
  StringStream* paths =
      StartRegisteredFileDialogue(title, folder.c_str(), filters, settings, nullptr, nullptr, type, owner);
  std::optional<std::string> chosen;
  // The path is copied out before the stream that holds it is deleted. An empty optional covers a
  // missing stream, an empty one and a null text alike.
  if (paths && paths->count > 0 && paths->Texts()[0]) chosen = paths->Texts()[0];
  DeleteStringStream(paths);
  return chosen;
}

// Compares case-sensitively and among direct children only; anonymous children never match.
bool HasChildNamed(NamedObject* parent, const char* name) {
  for (TreeNode* node : ChildrenOf(parent))
    if (auto* child = NamedObjectOf(node); child && !child->IsAnonymous() && std::strcmp(child->Name(), name) == 0)
      return true;
  return false;
}

}  // namespace

PaletteDisplay::PaletteDisplay(unsigned long classId, const char* name, NamedObject* parent)
    : Frame(classId, name, parent) {
  layout = kPaletteLayout;
}

PaletteDisplay::PaletteDisplay(const char* name, NamedObject* parent)
    : PaletteDisplay(PaletteDisplayClassId(), name, parent) {}

void PaletteDisplay::Initialize() {
  Frame::Initialize();
  drag_style = kPaletteDragStyle;
  drag_reason = kPaletteDragReason;
  if (g_scriptContext) {
    ObjType* box = g_scriptContext->GetObjectClass("ColorBox");
    // child_type keeps its earlier value when the class "ColorBox" cannot be found.
    if (box && box != KernelType(kKernelVoid)) child_type = box;
  }
  bkg_style |= kPaletteBackgroundBit;
}

// The box becomes a child of this display, so the returned pointer is good only until the children
// are deleted, as ReplacePalette does. An empty name makes an anonymous box. The colour is set
// before Initialize so that the box is initialised with it.
ColorBox* PaletteDisplay::AddBox(const char* name, RGBA colour) {
  auto* box = new ColorBox(name && *name ? name : nullptr, this);
  box->color = colour;
  box->Initialize();
  return box;
}

void PaletteDisplay::LoadPalette(const PaletteData& palette) {
  for (const PaletteColour& c : palette.colours) AddBox(c.name.c_str(), c.rgba);
}

// Children that are not a "ColorCell" are skipped. The existing boxes stay; new ones are added
// after them.
void PaletteDisplay::LoadPalette(NamedObject* palette) {
  if (!palette) return;
  for (TreeNode* node : ChildrenOf(palette))
    if (auto* cell = dynamic_cast<ColorCell*>(node)) AddBox(cell->IsAnonymous() ? nullptr : cell->Name(), cell->rgba);
}

// The order matters: the old boxes go first so that only the new palette is laid out by
// ConfigureChildren and then repainted. With no palette the layout and repaint still run, to show
// the emptied frame.
void PaletteDisplay::ReplacePalette(const PaletteData* palette) {
  DeleteAllChildren(0, 1, 1);
  if (palette) LoadPalette(*palette);
  ConfigureChildren(nullptr);
  UpdateSelf(0);
}

// Takes the boxes in child order and ignores other children. An anonymous box is stored with an
// empty name, which AddBox turns back into an anonymous one.
PaletteData PaletteDisplay::MakePalette(const std::string& name) {
  PaletteData palette{name, {}};
  for (TreeNode* node : ChildrenOf(this))
    if (auto* box = dynamic_cast<ColorBox*>(node))
      palette.colours.push_back({box->IsAnonymous() ? "" : box->Name(), box->color});
  return palette;
}

void PaletteDisplay::MakePaletteObject(NamedObject* palette) {
  if (!palette) return;
  // The cells are added to whatever the palette object already holds; nothing is removed from it.
  for (TreeNode* node : ChildrenOf(this))
    if (auto* box = dynamic_cast<ColorBox*>(node)) {
      auto* cell = new ColorCell(box->IsAnonymous() ? nullptr : box->Name(), palette);
      cell->rgba = box->color;
      cell->Initialize();
    }
}

ColorStream* PaletteDisplay::GetColors() {
  const PaletteData palette = MakePalette({});
  if (palette.colours.empty()) return nullptr;
  ColorStream* colours = NewColorStream(int(palette.colours.size()));
  if (!colours) return nullptr;
  for (size_t i = 0; i < palette.colours.size(); ++i) (*colours)[i] = palette.colours[i].rgba;
  return colours;
}

void PaletteDisplay::AddColors(const ColorStream* colours) {
  for (int i = 0; i < ElementCount(colours); ++i) AddBox(nullptr, (*colours)[i]);
}

// ---- Registry text ----------------------------------------------------------------------------

char* PaletteDisplay::GetRegiterString() {
  // Each colour is a decimal number followed by a comma, the last one too, because the reader
  // ignores a number without one. Names are not part of this text, so boxes restored from it are
  // anonymous.
  std::string text;
  for (const PaletteColour& c : MakePalette({}).colours) text += std::to_string(PackedRGBA(c.rgba)) + ",";
  return NewString(text.c_str());
}

// Appends to the boxes already shown instead of replacing them. Without `update` the caller has to
// see to layout and repaint, which saves doing both repeatedly when more changes follow.
void PaletteDisplay::SetRegiterString(const char* text, unsigned char update) {
  if (!text) return;
  const std::string_view all(text);
  size_t at = 0;
  // Only numbers followed by a comma count.
  for (size_t comma = all.find(',', at); comma != std::string_view::npos; comma = all.find(',', at)) {
    uint32_t value = 0;
    const auto [end, error] = std::from_chars(all.data() + at, all.data() + comma, value);
    // The number must fill the whole piece up to the comma. "255,x1,7" adds one box: "x1" is no
    // number and 7 has no comma. A value too large for 32 bits is skipped as well.
    if (error == std::errc() && end == all.data() + comma) AddBox(nullptr, UnpackedRGBA(value));
    at = comma + 1;
  }
  if (update) {
    ConfigureChildren(nullptr);
    UpdateSelf(0);
  }
}

// ---- Drops ------------------------------------------------------------------------------------

int PaletteDisplay::ActionNotify(NamedObject* sender, unsigned short code, void* data) {
  auto* dropped = dynamic_cast<ColorBox*>(sender);
  // A box dropped back on its own display is not added again; it goes to the base class like any
  // other notification.
  if (code != kColorDropped || !dropped || dropped->parent == this) return Frame::ActionNotify(sender, code, data);
  const char* name = dropped->IsAnonymous() ? nullptr : dropped->Name();
  // A name already used by a child is not taken over, so the copy becomes anonymous. The source
  // box is only read here, not moved or deleted.
  if (name && HasChildNamed(this, name)) name = nullptr;
  ColorBox* box = AddBox(name, dropped->color);
  if (g_platformContext) {
    const DragRecord& drag = g_platformContext->drag;
    const XY at = DrawPosition();
    const XY client = ClientStartXY();
    // Turns the drag position into client coordinates. With the drag at x 300, a hot offset of
    // -10, the display at 200 and a client start of 5, the box goes to 85.
    box->PositionConfigure(drag.pos.x + drag.hotOffset.x - at.x - client.x,
                           drag.pos.y + drag.hotOffset.y - at.y - client.y, 0);
  }
  box->SelectBox(true);
  return 0;
}

// ---- Files ------------------------------------------------------------------------------------

std::optional<std::string> PaletteDisplay::LoadRecentPalette() {
  std::optional<std::string> loaded;
  PaletteData palette;
  if (VHistoryMemo* memo = RequestPersistMemo(kPaletteMemoGroup, kPaletteMemo, this, kPaletteMemoSize)) {
    std::string error;
    // The path is set only when the file could be read, and it is copied before the memo is
    // released. A file that fails is passed over without a report, and the default colours are
    // used.
    if (const char* first = memo->FirstItem(); first && ReadPaletteFile(first, palette, error)) loaded = first;
    ReleaseHistoryMemo(memo, this);
  }
  if (!loaded) {
    SetTitle("@DefaultPalette");
    // Both load paths append without clearing, laying out or repainting, so this suits a display
    // that is still empty; ReplacePalette is the one for a display in use.
    LoadPalette(GetColorList());
    return loaded;
  }
  SetTitle(palette.name.empty() ? "@UnnamedPalette" : palette.name.c_str());
  LoadPalette(palette);
  return loaded;
}

bool PaletteDisplay::OpenPaletteFile(const std::string& path) {
  PaletteData palette;
  std::string error;
  // The file is read into a local palette, so title, boxes and memos stay untouched until it has
  // proved usable. A readable file without colours is refused too, with a message made here
  // because the reader gave none.
  if (!ReadPaletteFile(path.c_str(), palette, error) || palette.colours.empty()) {
    if (g_scriptContext) g_scriptContext->LogFault(error.empty() ? "palette file \"" + path + "\": no colours" : error);
    return false;
  }
  SetTitle(palette.name.empty() ? "Unnamed Palette" : palette.name.c_str());
  ReplacePalette(&palette);
  RememberPalettePath(path);
  return true;
}

std::string PaletteDisplay::OpenPalette(const std::string& path) {
  // The starting folder is tried in three steps: that of `path`, the remembered one, then the
  // templates. A bare file name has no parent folder and so falls through to the second step.
  std::string folder = path.empty() ? std::string() : std::filesystem::path(path).parent_path().string();
  if (folder.empty()) folder = LastPaletteFolder(this, false);
  if (folder.empty()) folder = PaletteTemplatesFolder();
  const std::optional<std::string> chosen =
      ChoosePaletteFile("Open Palette", folder, kPaletteFolderMemo, kFileDialogueLoad, this);
  // Cancelling and a file that cannot be shown both give back `path`, as the display still holds
  // the earlier palette.
  return chosen && OpenPaletteFile(*chosen) ? *chosen : path;
}

bool PaletteDisplay::SavePalette(const std::string& path) {
  // A title that starts with a space counts as no title, and the palette is then written without a
  // name.
  const std::string name = title && title[0] != ' ' ? title : "";
  std::string error;
  if (WritePaletteFile(path.c_str(), MakePalette(name), error)) return true;
  if (g_scriptContext) g_scriptContext->LogFault(error);
  return false;
}

bool PaletteDisplay::SavePalette() {
  // Here a remembered folder that no longer exists is removed from the memo and the templates
  // folder is used instead.
  std::string start = LastPaletteFolder(this, true);
  if (start.empty()) start = PaletteTemplatesFolder();
  const std::optional<std::string> chosen =
      ChoosePaletteFile("Save Palette", start, kPaletteMemo, kFileDialogueSave, this);
  if (!chosen) return false;
  std::string folder, name;
  GetFilePathAndName(chosen->c_str(), folder, name, false);
  if (name.empty()) return false;
  // The memo keeps the file as written, so that it opens again.
  const std::string file = JoinPath(folder, (name + ".ypl").c_str());
  std::string error;
  // The palette takes its name from the chosen file; the title of the display is neither used nor
  // changed.
  if (!WritePaletteFile(file.c_str(), MakePalette(name), error)) {
    if (g_scriptContext) g_scriptContext->LogFault(error);
    return false;
  }
  RememberPalettePath(file);
  return true;
}

// Both memos are written together, so the remembered folder is that of the remembered file.
void PaletteDisplay::RememberPalettePath(const std::string& path) {
  AddToMemo(kPaletteFolderMemo, std::filesystem::path(path).parent_path().string(), this);
  AddToMemo(kPaletteMemo, path, this);
}
