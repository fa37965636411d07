// The script class "BorderImage", under "Image".
#pragma once

// Registers it once the class "Image" is there; a second call changes
// nothing.
void InitializeBorderImageClass();
