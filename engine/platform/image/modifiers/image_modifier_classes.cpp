#include "engine/platform/image/modifiers/image_modifier_classes.h"

#include "engine/platform/image/modifiers/image_bc_modifier.h"
#include "engine/platform/image/modifiers/image_modifier.h"
#include "engine/platform/image/modifiers/image_modifier_group.h"

void InitializeImageModifierBaseClass() { InitializeModifierGroupClass(InitializeImageModifierClass()); }

void InitializeImageModifierClasses() { InitializeBrightContrastClass(InitializeImageModifierClass()); }
