// The script classes of the file enumerators and selectors.
#pragma once

// Registers, in this order, "FileLoadStyle", "TextLoadStyle",
// "FileEnumerator", "FileLoader", "TextLoader", "FileCountSpec",
// "FileSelStyle" and "FileSelector".
void InitializeFileLoaderClasses();
