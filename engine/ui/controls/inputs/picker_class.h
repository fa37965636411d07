// The script classes of the pickers, the drop lists that choose one value:
// "ObjValueDropList", "ColorDropList", "ColorListDropList",
// "ColorEvolveDropList", "FileDropList" and "FontDropList".
#pragma once

// Registers them in that order; once, after "DropList" and "StringIcon".
void InitializePickerClasses();
