// The script class "Label" (on "Drawable") with its flag set "LabelStyle".
#pragma once

// Registers "LabelStyle" and "Label"; once, and only after "Drawable".
void InitializeLabelClasses();
