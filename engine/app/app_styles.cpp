// The application context's interface styles and icons.
#include <cstring>
#include <utility>
#include <vector>

#include "engine/app/app_colors.h"
#include "engine/app/app_context.h"
#include "engine/app/app_setting.h"
#include "engine/app/interface_style.h"
#include "engine/core/memory.h"
#include "engine/core/paths.h"
#include "engine/core/text_utils.h"
#include "engine/platform/draw/color.h"
#include "engine/platform/named_drawing_object.h"
#include "engine/script/load/script_loader.h"
#include "engine/script/module_registry.h"
#include "engine/script/objects/dictionary.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"

namespace {

// A style colour index: the style's field, else the standard colour entry
// (-1: no colour).
struct StyleColorIndex {
  uint32_t InterfaceStyle::*field;
  int standardEntry;
};

// The position is the colour index that GetStyleColor is given, so rows must not be moved. Index 9
// is scrollbar_color, or light gray without a style; index 14 has no standard colour and then
// gives 0. Row 0 has no field and also serves indexes out of range.
constexpr StyleColorIndex kStyleColors[] = {
    {nullptr, kStdBlack},
    {&InterfaceStyle::title_color, kStdWhite},
    {&InterfaceStyle::title_color0, kStdGray},
    {&InterfaceStyle::bkg_color, kStdGray},
    {&InterfaceStyle::menu_color, kStdBlack},
    {&InterfaceStyle::inf_color, kStdBlack},
    {&InterfaceStyle::highlight_color, kStdWhite},
    {&InterfaceStyle::shadow_color, kStdBlack},
    {&InterfaceStyle::mark_color, kStdBlack},
    {&InterfaceStyle::scrollbar_color, kStdLightGray},
    {&InterfaceStyle::thumb_color, kStdGray},
    {&InterfaceStyle::ruler_range_color, kStdWhite},
    {&InterfaceStyle::ruler_color, kStdGray},
    {&InterfaceStyle::ruler_text_color, kStdBlack},
    {&InterfaceStyle::btn_text_color, -1},
    {&InterfaceStyle::pbtn_text_color, -1},
    {&InterfaceStyle::text_color, kStdBlack},
};

// The working folder's file, else the system folder's (when it is another).
NamedObject* LoadFromAppFolders(AppContext& context, const std::string& relative, NamedObject* parent,
                                const char* className) {
  std::vector<const char*> folders;
  if (!context.workingPath.empty()) folders.push_back(context.workingPath.c_str());
  if (!context.systemPath.empty() && context.systemPath != context.workingPath)
    folders.push_back(context.systemPath.c_str());
  // The first folder that yields an object wins, whatever the object's class; LoadStyleImages
  // checks that itself. The pointers lead into the context's path strings, which must not change
  // during the loop.
  for (const char* folder : folders) {
    const std::string path = JoinPath(folder, relative.c_str());
    if (NamedObject* loaded =
            ::LoadObjFromSpec(path.c_str(), parent, -1, RegisteredType(className), kLoadReport | kLoadInitialize))
      return loaded;
  }
  return nullptr;
}

// The stock icons, built-in glyphs made before the icon file is read: the
// name, the glyph, the colour (an entry of the colour table, or a colour of
// its own when the entry is -1) and the icon-table entry, -1 for those only
// in the library.
struct StockIcon {
  const char* name;
  int glyph;
  int colourEntry;
  uint32_t ownColour;
  int tableEntry;
};

constexpr uint32_t kFileIconColour = AllocColor(255, 255, 255);
constexpr uint32_t kFolderIconColour = AllocColor(255, 255, 128);

// One glyph can serve several icons that differ in colour: glyph 10 is "Dot" with colour entry 0,
// "GrayDot" with 3 and "RedDot" with 6. The file and folder rows have -1 and bring their own
// colour.
constexpr StockIcon kStockIcons[] = {
    {"Blank", 0, 0, 0, kIconBlank},
    {"Check", 9, 0, 0, kIconCheck},
    {"Dot", 10, 0, 0, kIconDot},
    {"ObjectDefa", 14, 0, 0, kIconObject},
    {"ClassDefa", 15, 0, 0, kIconClass},
    {"ObjectOpenDefa", 16, 0, 0, kIconObjectOpen},
    {"ClassOpenDefa", 17, 0, 0, kIconClassOpen},
    {"FileDefa", 13, -1, kFileIconColour, kIconFile},
    {"FolderDefa", 11, -1, kFolderIconColour, kIconFolder},
    {"FolderOpenDefa", 12, -1, kFolderIconColour, kIconFolderOpen},
    {"TabLeft", 18, 0, 0, kIconTabLeft},
    {"TabRight", 19, 0, 0, kIconTabRight},
    {"TabCenter", 20, 0, 0, kIconTabCenter},
    {"TabDecimal", 21, 0, 0, kIconTabDecimal},
    {"Close", 1, 0, 0, kIconClose},
    {"Minimize", 2, 0, 0, -1},
    {"Maximize", 3, 0, 0, -1},
    {"Restore", 4, 0, 0, -1},
    {"UpArrow", 5, 0, 0, -1},
    {"LeftArrow", 6, 0, 0, -1},
    {"RightArrow", 7, 0, 0, -1},
    {"DownArrow", 8, 0, 0, -1},
    {"DropArrow", 22, 0, 0, -1},
    {"DropArrow1", 22, 5, 0, -1},
    {"GrayDot", 10, 3, 0, -1},
    {"WhiteDot", 10, 1, 0, -1},
    {"GreenDot", 10, 4, 0, -1},
    {"RedDot", 10, 6, 0, -1},
    {"BlackDot", 10, 0, 0, -1},
    {"BlueDot", 10, 5, 0, -1},
    // The mode buttons of the colour editors; the pictures keep their own
    // colours.
    {"HSVColor", 23, 0, 0, -1},
    {"HLVColor", 24, 0, 0, -1},
    {"RGBColor", 25, 0, 0, -1},
    {"GridColor", 26, 0, 0, -1},
    {"GridentColor", 27, 0, 0, -1},
    {"CMYKColor", 28, 0, 0, -1},
    {"GrayColor", 29, 0, 0, -1},
    {"CMYColor", 30, 0, 0, -1},
};

// The icon-table entries that icons of the icon file replace, in order:
// the entry, the icon's name, the entry taken when that icon is missing.
struct IconReplacement {
  int entry;
  const char* name;
  int fallbackEntry;
};

// Order counts. The open object entry takes "Object" first and "ObjectOpen" over it, so when just
// "Object" is found it serves both states. The share rows come last, since their fallback copies
// the folder entries as they are by then.
constexpr IconReplacement kIconReplacements[] = {
    {kIconFolder, "Folder", -1},
    {kIconFolderOpen, "FolderOpen", -1},
    {kIconFile, "FileDefaIcon", -1},
    {kIconObject, "Object", -1},
    {kIconObjectOpen, "Object", -1},
    {kIconObjectOpen, "ObjectOpen", -1},
    {kIconClass, "Class", -1},
    {kIconClassOpen, "Class", -1},
    {kIconClassOpen, "ClassOpen", -1},
    {kIconFolderShareOpen, "FolderShareOpen", kIconFolderOpen},
    {kIconFolderShare, "FolderShare", kIconFolder},
};

}  // namespace

std::string AppContext::InterfaceStyleName(NamedObject* object) {
  AppSetting* own = GetEnvironment(object);
  // The name is null after LoadStyleImages was given a null name, and reads as "Default" then.
  return own && own->interfaceStyle ? own->interfaceStyle : "Default";
}

NamedObject* AppContext::GetStyleImage(int slot, NamedObject* owner) {
  AppSetting* own = GetEnvironment(owner);
  // Valid slots are 0 to 279; an empty slot gives null, like one out of range. The image belongs
  // to the current style and must not be kept once LoadStyleImages changes that style.
  if (!own || slot < 0 || slot >= kStyleImageSlots) return nullptr;
  return own->styleImages[slot];
}

InterfaceStyle* AppContext::GetInterfaceStyle(NamedObject* owner) {
  AppSetting* own = GetEnvironment(owner);
  return own ? own->currentStyle : nullptr;
}

uint32_t AppContext::GetStyleColor(int index, NamedObject* owner) {
  const StyleColorIndex& color =
      index > 0 && index < int(std::size(kStyleColors)) ? kStyleColors[index] : kStyleColors[0];
  InterfaceStyle* style = GetInterfaceStyle(owner);
  // A style's colour counts even when it is 0; the standard colours serve when no style is loaded,
  // and for row 0.
  if (style && color.field) return style->*color.field;
  return color.standardEntry < 0 ? 0 : colorTable[color.standardEntry];
}

NamedObject* AppContext::FocusAnimation(NamedDrawingObject* object) {
  InterfaceStyle* style = GetInterfaceStyle(object);
  return style ? style->focus_animation : nullptr;
}

NamedObject* AppContext::GetIcon(NamedObject* owner, const char* name) {
  AppSetting* own = GetEnvironment(owner);
  return own ? FindIcon(own->iconDictionary, name) : nullptr;
}

void AppContext::LoadAppIconFile(const char* name, Dictionary* icons) {
  // The name becomes one part of a path, "AppIcons" giving "icon/AppIcons.yspc", so it has to pass
  // IsSafeComponent. Nothing is returned: the file is loaded under `icons`, where LoadAppIcons
  // then looks for the icons by name.
  if (!name || !icons || !IsSafeComponent(name)) return;
  LoadFromAppFolders(*this, std::string("icon/") + name + ".yspc", icons, "IconImage");
}

void AppContext::MakeStockIcons(Dictionary* icons) {
  const StockIconMaker make = RegisteredStockIconMaker();
  // Without a registered maker no glyph icons are made and the icon table stays as it is.
  if (!make) return;
  for (const StockIcon& stock : kStockIcons) {
    const uint32_t colour = stock.colourEntry < 0 ? stock.ownColour : colorTable[stock.colourEntry];
    NamedObject* icon = make(stock.name, icons, stock.glyph, colour);
    if (!icon) continue;
    // Part of the library's make-up: never written with it.
    icon->flags |= kObjInternal;
    // Rows with -1, such as "Minimize", get no table entry and are found by name in the library.
    if (stock.tableEntry >= 0) iconTable[stock.tableEntry] = icon;
  }
}

void AppContext::LoadAppIcons(Dictionary* icons) {
  if (!icons) return;
  // The glyphs go first, so that an icon the file lacks leaves the stock one in its table entry.
  MakeStockIcons(icons);
  LoadAppIconFile("AppIcons", icons);
  for (const IconReplacement& r : kIconReplacements) {
    if (NamedObject* icon = FindIcon(icons, r.name))
      iconTable[r.entry] = icon;
    else if (r.fallbackEntry >= 0)
      iconTable[r.entry] = iconTable[r.fallbackEntry];
  }
  // The object icons are every class's icons unless a class has its own.
  if (ObjType* anyObject = KernelType(kKernelAnyObject)) {
    // Set after the replacements, because the pointers are copied: a later change of iconTable
    // does not reach the class.
    anyObject->closedIcon = iconTable[kIconObject];
    anyObject->openIcon = iconTable[kIconObjectOpen];
  }
}

void AppContext::LoadStyleImages(const char* styleName, NamedObject* owner) {
  AppSetting* own = GetEnvironment(owner);
  if (!own) return;
  if (InterfaceStyle* current = own->currentStyle) {
    // The name is compared with the style object's own name and with the one kept in the settings,
    // as the two can differ. A style already current is not loaded again.
    const bool same = styleName && ((current->Name() && std::strcmp(styleName, current->Name()) == 0) ||
                                    (own->interfaceStyle && std::strcmp(styleName, own->interfaceStyle) == 0));
    if (same) return;
    // The pointers to the style and its images are cleared before it is freed, since the images
    // lie below it in the tree and go with it.
    own->currentStyle = nullptr;
    own->styleImages.fill(nullptr);
    current->RemoveForDelete();
    TreeNode::Free(current);
  }
  // A null name takes the style away and loads nothing.
  if (!styleName) {
    MemFree(own->interfaceStyle);
    own->interfaceStyle = nullptr;
    return;
  }
  // A style is a folder of the icon folders, never a path elsewhere.
  if (!IsSafeComponent(styleName)) return;
  NamedObject* loaded =
      LoadFromAppFolders(*this, std::string("icon/") + styleName + "/styleimage.yspc", own, "InterfaceStyle");
  auto* style = dynamic_cast<InterfaceStyle*>(loaded);
  // An object of another class was still loaded as a child of the settings, so it is taken out of
  // the tree and freed.
  if (!style) {
    if (loaded) {
      loaded->RemoveForDelete();
      TreeNode::Free(loaded);
    }
    return;
  }
  // Part of the settings' own make-up: never written with them.
  style->flags |= kObjInternal;
  own->currentStyle = style;
  // The caller may pass own->interfaceStyle itself. Equal text is left alone, so the name is not
  // freed just before it is copied.
  if (!own->interfaceStyle || std::strcmp(own->interfaceStyle, styleName) != 0) {
    MemFree(own->interfaceStyle);
    own->interfaceStyle = NewString(styleName);
  }
  if (style->style_image) FillStyleImages(style->style_image, own->styleImages);
}
