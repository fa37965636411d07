#include "engine/app/interface_style.h"

#include <cctype>
#include <string>
#include <vector>

#include "engine/app/app_colors.h"
#include "engine/app/app_setting.h"
#include "engine/core/memory.h"
#include "engine/platform/draw/color.h"
#include "engine/script/objects/dictionary.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/type_enum.h"
#include "engine/script/types/value.h"

namespace {

constexpr const char* kStyleClass = "InterfaceStyle";

uint32_t StandardColor(int entry) {
  static const auto table = [] {
    struct Table {
      uint32_t words[128] = {};
    } t;
    FillStandardColors(t.words);
    return t;
  }();
  return table.words[entry];
}

// ---- The style-image slots ------------------------------------------------------------------

// The names a slot tries in order, then the slot whose image it takes
// when none is there (-1: none).
struct SlotPlan {
  std::vector<std::string> names;
  int fallbackSlot = -1;
};

using Plans = std::array<SlotPlan, kStyleImageSlots>;

void Singles(Plans& plans, int first, std::initializer_list<const char*> names) {
  for (const char* name : names) plans[first++].names = {name};
}

// X0 (else `middle`, else X1); X1; X2 (else the X1 slot).
void Triples(Plans& plans, int first, std::initializer_list<const char*> bases, const char* middle) {
  for (const char* base : bases) {
    const std::string x = base;
    plans[first].names =
        middle ? std::vector<std::string>{x + "0", middle, x + "1"} : std::vector<std::string>{x + "0", x + "1"};
    plans[first + 1].names = {x + "1"};
    plans[first + 2] = SlotPlan{{x + "2"}, first + 1};
    first += 3;
  }
}

constexpr const char* kVScroll[] = {"VSBtnT0",   "VSBtnT1",   "VSBtnT2",   "VSBtnB0",   "VSBtnB1",  "VSBtnB2",
                                    "VScroll0",  "VScroll1",  "VSTop0",    "VSTop1",    "VSBtm0",   "VSBtm1",
                                    "VSThumbT0", "VSThumbT1", "VSThumbB0", "VSThumbB1", "VSThumb0", "VSThumb1"};
constexpr const char* kHScroll[] = {"HSBtnL0",   "HSBtnL1",   "HSBtnL2",   "HSBtnR0",   "HSBtnR1",  "HSBtnR2",
                                    "HScroll0",  "HScroll1",  "HSLeft0",   "HSLeft1",   "HSRight0", "HSRight1",
                                    "HSThumbL0", "HSThumbL1", "HSThumbR0", "HSThumbR1", "HSThumb0", "HSThumb1"};

void Scrolls(Plans& plans, int first, const char* const (&names)[18], const char* prefix) {
  for (const char* name : names) plans[first++].names = {std::string(prefix) + name};
}

Plans MakePlans() {
  Plans plans;
  plans[0].names = {"Title0", "Title1"};
  plans[1].names = {"Title1"};
  plans[2] = SlotPlan{{"TLeft0"}, 3};
  plans[3].names = {"TLeft1"};
  plans[4] = SlotPlan{{"TRight0"}, 5};
  plans[5].names = {"TRight1"};
  plans[8].names = {"WinBack0", "WinBack1"};
  plans[9].names = {"WinBack1"};
  plans[10].names = {"DlgBack0", "DlgBack1"};
  plans[11].names = {"DlgBack1"};
  Singles(plans, 12, {"MenuBack", "DropBack"});
  Singles(plans, 16, {"HSlotBack", "VSlotBack"});
  plans[18].names = {"WSBack0", "WSBack1"};
  plans[19].names = {"WSBack1"};
  plans[20] = SlotPlan{{"WSBack2"}, 19};
  plans[21].names = {"InfoBack0", "InfoBack1"};
  plans[22].names = {"InfoBack1"};
  plans[23] = SlotPlan{{"InfoBack2"}, 22};
  Triples(plans, 24, {"WinMax", "WinMin", "WinClose", "WinRest", "WinInfo"}, "WinBtn0");
  Triples(plans, 39,
          {"Radio", "SRadio", "LRadio", "RectBtn", "SRectBtn", "LRectBtn", "PushBtn", "PushLeft", "PushRight",
           "LeftBtn", "RightBtn", "HMidBtn", "TopBtn", "BtmBtn", "VMidBtn"},
          nullptr);
  Singles(plans, 84, {"HDockThumb0", "HDockThumb1", "VDockThumb0", "VDockThumb1"});
  Singles(plans, 88,
          {"ScaleThumb0", "ScaleThumb1", "ScaleTop0", "ScaleTop1", "ScaleBtm0", "ScaleBtm1", "VScale0", "VScale1",
           "ScaleLeft0", "ScaleLeft1", "ScaleRight0", "ScaleRight1", "HScale0", "HScale1"});
  Scrolls(plans, 102, kVScroll, "");
  Scrolls(plans, 120, kHScroll, "");
  Scrolls(plans, 138, kVScroll, "T");
  Scrolls(plans, 156, kHScroll, "T");
  Singles(plans, 174,
          {"Up0", "Up1", "Up2", "Down0", "Down1", "Down2", "Drop0", "Drop1", "Drop2", "SDrop0", "SDrop1", "SDrop2"});
  Singles(plans, 186,
          {"BarLeft0", "BarLeft1", "BarRight0", "BarRight1", "HBar0", "HBar1", "BarTop0", "BarTop1", "BarBtm0",
           "BarBtm1", "VBar0", "VBar1"});
  Singles(plans, 198,
          {"TTab0",     "TTab1",     "TTabLeft0",  "TTabLeft1",  "TTabRight0", "TTabRight1", "BTab0",    "BTab1",
           "BTabLeft0", "BTabLeft1", "BTabRight0", "BTabRight1", "RTab0",      "RTab1",      "RTabTop0", "RTabTop1",
           "RTabBtm0",  "RTabBtm1",  "LTab0",      "LTab1",      "LTabTop0",   "LTabTop1",   "LTabBtm0", "LTabBtm1"});
  plans[222].names = {"WinInfoBack0", "WinBtn0", "WinInfoBack1"};
  plans[223].names = {"WinInfoBack1"};
  plans[224] = SlotPlan{{"WinInfoBack2"}, 223};
  Triples(plans, 227, {"WinPrev", "WinList", "WinCasc", "WinHTile", "WinVTile", "WinCAll", "WinMove", "WinNext"},
          "WinBtn0");
  Singles(plans, 251, {"ScrollTab", "RHead", "HRuler", "VRuler"});
  Singles(plans, 256, {"BtnMark", "BtnMarkL", "BtnMarkR", "ScaleDial"});
  Singles(plans, 261,
          {"ScaleCenter", "DocumentSm", "FolderSm", "FolderOpSm", "Document", "Folder", "FolderOp", "TreeNode",
           "TreeNodeOp", "TreeHLine", "TreeVLine", "TreeConnect", "DocScripY"});
  return plans;
}

// ---- Registration ---------------------------------------------------------------------------

// An object field's class; "Object" until the class of that name exists.
ObjType* ObjectClassNamed(const char* name) {
  ObjType* type = RegisteredType(name);
  return type ? type : KernelType(kKernelObject);
}

void AddStyleFields(ObjType* type) {
  auto* sample = new InterfaceStyle(nullptr, nullptr);
  auto at = [&](const auto* field) { return FieldAt(sample, field); };
  ObjType* color = KernelType(kKernelColor);
  ObjType* font = RegisteredType("Font");
  auto colorField = [&](const char* name, const uint32_t& field, int entry) {
    type->AddField(name, color, at(&field), WordValue(entry < 0 ? 0 : StandardColor(entry)), 1);
  };
  auto objectField = [&](const char* name, NamedObject* const& field, const char* className) {
    type->AddField(name, ObjectClassNamed(className), at(&field), ZeroValue(), 1);
  };
  auto fontField = [&](const char* name, const FontSpec& field) {
    if (font) type->AddField(name, font, at(&field), ZeroValue(), 1);
  };
  auto floatField = [&](const char* name, const float& field, ObjType* kind, float value) {
    type->AddField(name, kind, at(&field), FloatValue(value), 1);
  };
  InterfaceStyle& s = *sample;
  objectField("style_image", s.style_image, "IconImage");
  colorField("title_color", s.title_color, 1);
  colorField("title_color0", s.title_color0, 17);
  colorField("bkg_color", s.bkg_color, 3);
  colorField("menu_color", s.menu_color, 0);
  colorField("highlight_color", s.highlight_color, 1);
  colorField("shadow_color", s.shadow_color, 0);
  colorField("mark_color", s.mark_color, 0);
  colorField("scrollbar_color", s.scrollbar_color, 2);
  colorField("thumb_color", s.thumb_color, 3);
  colorField("ruler_range_color", s.ruler_range_color, 1);
  colorField("ruler_color", s.ruler_color, 3);
  colorField("ruler_text_color", s.ruler_text_color, 0);
  colorField("btn_text_color", s.btn_text_color, -1);
  colorField("pbtn_text_color", s.pbtn_text_color, -1);
  colorField("inf_color", s.inf_color, 0);
  type->AddField("cap_arrange", RegisteredType("CapStyle"), at(&s.cap_arrange), ZeroValue(), 1);
  DefaultAsMade(type->AddField("handle_color", color, at(&s.handle_color), ZeroValue(), 1), sample);
  colorField("text_back_color", s.text_back_color, 1);
  colorField("text_color", s.text_color, 0);
  colorField("gray_text_color", s.gray_text_color, 17);
  floatField("handle_offset", s.handle_offset, KernelType(kKernelFloat), 0.2f);
  fontField("inf_font", s.inf_font);
  fontField("title_font", s.title_font);
  fontField("btn_font", s.btn_font);
  fontField("pbtn_font", s.pbtn_font);
  fontField("menu_font", s.menu_font);
  objectField("active_border", s.active_border, "BorderImage");
  objectField("inactive_border", s.inactive_border, "BorderImage");
  objectField("dialog_border", s.dialog_border, "BorderImage");
  objectField("floating_border", s.floating_border, "BorderImage");
  objectField("info_border", s.info_border, "BorderImage");
  objectField("tab_border", s.tab_border, "BorderImage");
  objectField("thumb_border", s.thumb_border, "BorderImage");
  objectField("thumb_border1", s.thumb_border1, "BorderImage");
  objectField("menu_border", s.menu_border, "BorderImage");
  objectField("drop_border", s.drop_border, "BorderImage");
  objectField("focus_animation", s.focus_animation, "KPAnimation");
  objectField("grab_animation", s.grab_animation, "KPAnimation");
  objectField("lose_animation", s.lose_animation, "KPAnimation");
  objectField("open_transition", s.open_transition, "Transition");
  objectField("close_transition", s.close_transition, "Transition");
  objectField("wopen_transition", s.wopen_transition, "Transition");
  objectField("wclose_transition", s.wclose_transition, "Transition");
  objectField("open_sound", s.open_sound, "Sound");
  objectField("close_sound", s.close_sound, "Sound");
  objectField("wopen_sound", s.wopen_sound, "Sound");
  objectField("wclose_sound", s.wclose_sound, "Sound");
  objectField("press_sound", s.press_sound, "Sound");
  objectField("release_sound", s.release_sound, "Sound");
  objectField("warning_sound", s.warning_sound, "Sound");
  floatField("sb_aspect", s.sb_aspect, KernelType(kKernelFloat), 1.0f);
  floatField("sb_width", s.sb_width, KernelType(kKernelGeoScalar), 120020.0f);
  floatField("title_offset", s.title_offset, KernelType(kKernelGeoScalar), 0);
  floatField("title_lmargin", s.title_lmargin, KernelType(kKernelGeoScalar), 0);
  floatField("title_rmargin", s.title_rmargin, KernelType(kKernelGeoScalar), 0);
  objectField("wp_image", s.wp_image, "Image");
  objectField("icon_image", s.icon_image, "Image");
  colorField("wp_color", s.wp_color, 17);
  type->AddField("wp_bkg_style", KernelType(kKernelInt), at(&s.wp_bkg_style), ZeroValue(), 1);
  TreeNode::Free(sample);
}

bool IsDrawable(NamedObject* object) { return object && (object->ObjTag() & kTagDrawing); }

}  // namespace

InterfaceStyle::InterfaceStyle(const char* name, NamedObject* parent)
    : NamedObject(ClassIdByName(kStyleClass), name, static_cast<NamedNode*>(parent)),
      title_color0(StandardColor(17)),
      title_color(StandardColor(1)),
      bkg_color(StandardColor(3)),
      inf_color(StandardColor(0)),
      menu_color(StandardColor(0)),
      highlight_color(StandardColor(1)),
      shadow_color(StandardColor(0)),
      mark_color(StandardColor(0)),
      scrollbar_color(StandardColor(2)),
      thumb_color(StandardColor(3)),
      ruler_range_color(StandardColor(1)),
      ruler_color(StandardColor(3)),
      ruler_text_color(StandardColor(0)),
      handle_color(StandardColor(17)),
      text_back_color(StandardColor(1)),
      text_color(StandardColor(0)),
      gray_text_color(StandardColor(17)),
      wp_color(StandardColor(17)) {
  if (parent) parent->AddControlNode(this);
}

void InterfaceStyle::Clearance() {
  for (FontSpec* font : {&title_font, &inf_font, &menu_font, &btn_font, &pbtn_font}) {
    MemFree(font->fontName);
    font->fontName = nullptr;
  }
  NamedObject::Clearance();
}

void FillStyleImages(NamedObject* images, std::array<NamedObject*, kStyleImageSlots>& slots) {
  static const Plans plans = MakePlans();
  slots.fill(nullptr);
  if (!images) return;
  for (int slot = 0; slot < kStyleImageSlots; ++slot) {
    for (const std::string& name : plans[slot].names) {
      slots[slot] = NamedObjectOf(images->MyChild(name.c_str()));
      if (slots[slot]) break;
    }
  }
  for (int slot = 0; slot < kStyleImageSlots; ++slot)
    if (!slots[slot] && plans[slot].fallbackSlot >= 0) slots[slot] = slots[plans[slot].fallbackSlot];
}

unsigned short GetInterfaceType(AppSetting* settings) {
  const char* name = settings ? settings->interfaceStyle : nullptr;
  if (!name) return 0;
  switch (name[0]) {
    case 'M':
      return 0x40;
    case 'W':
      return 0x01;
    case 'X':
      return 0x80;
    default:
      return 0;
  }
}

NamedObject* FindIcon(Dictionary* icons, const char* name) {
  if (!icons || !name || !*name) return nullptr;
  if (NamedObject* found = NamedObjectOf(icons->MyChild(name)); IsDrawable(found)) return found;
  const auto first = static_cast<unsigned char>(name[0]);
  if (!std::isalpha(first)) return nullptr;
  std::string other = name;
  other[0] = char(std::islower(first) ? std::toupper(first) : std::tolower(first));
  NamedObject* found = NamedObjectOf(icons->MyChild(other.c_str()));
  return IsDrawable(found) ? found : nullptr;
}

void InitializeInterfaceStyleClasses() {
  if (!g_scriptContext || RegisteredType(kStyleClass)) return;
  if (!RegisteredType("CapStyle")) {
    auto* capStyle = new TypeEnum("CapStyle");
    unsigned short code = 0;
    for (const char* name : {"UseDefault", "MS_Windows", "MacOS_Classic", "MacOS_X", "X_Motif"})
      capStyle->AddName(name, code++);
  }
  AddStyleFields(new MakingClass<InterfaceStyle, MakeForm::kByName>(kStyleClass, KernelType(kKernelObject)));
}
