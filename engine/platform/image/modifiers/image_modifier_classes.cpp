#include "engine/platform/image/modifiers/image_modifier_classes.h"

#include "engine/platform/image/modifiers/image_bc_modifier.h"
#include "engine/platform/image/modifiers/image_bevel.h"
#include "engine/platform/image/modifiers/image_border.h"
#include "engine/platform/image/modifiers/image_cutoff_color.h"
#include "engine/platform/image/modifiers/image_emboss.h"
#include "engine/platform/image/modifiers/image_modifier.h"
#include "engine/platform/image/modifiers/image_modifier_group.h"
#include "engine/platform/image/modifiers/image_shadow.h"

namespace {

std::vector<std::string>& ListedClasses() {
  static std::vector<std::string> listed;
  return listed;
}

}  // namespace

ImageModifierClassType::ImageModifierClassType(const char* name, ObjType* super, const char* category,
                                               const char* title, bool listed)
    : ObjClass(name, super), category_(category), title_(title), listed_(listed) {
  if (listed) ListedClasses().emplace_back(name);
}

const std::vector<std::string>& ListedImageFilterClasses() { return ListedClasses(); }

void InitializeImageModifierBaseClass() { InitializeModifierGroupClass(InitializeImageModifierClass()); }

void InitializeImageModifierClasses() {
  ListedClasses().clear();
  InitializeBrightContrastClass(InitializeImageModifierClass());
  InitializeCutoffColorClass(InitializeImageModifierClass());
  InitializeBorderClass(InitializeEmbossClasses(InitializeImageModifierClass()));
  InitializeShadowClass(InitializeImageModifierClass());
  InitializeBevelClass(InitializeImageModifierClass());
}
