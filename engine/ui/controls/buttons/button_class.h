// The script classes of buttons: the set "ButtonStyle", "AbstractButton",
// "Button", "ButtonIcon" and "ButtonText", in that order. Once.
#pragma once

void InitializeButtonClasses();
