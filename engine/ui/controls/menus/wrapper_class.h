// The script classes "WinWrapper" (under "Composite") and "Carrier" (under
// "Drawable"). Once.
#pragma once

void InitializeWrapperClasses();
