// The script class "Sound" and the media calls it fills for the layers
// below (effect sounds of buttons, menus, dialogues and motion).
#pragma once

#include "engine/script/module_registry.h"

void InitializeSoundClasses();
SoundHooks SoundObjectHooks();
