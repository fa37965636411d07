#include "engine/platform/image/modifiers/image_modifier_classes.h"

#include "engine/platform/image/modifiers/image_modifier.h"

void InitializeImageModifierBaseClass() { InitializeImageModifierClass(); }
