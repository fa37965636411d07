// The script classes of books: "Chapter", the set "BookStyle" and "Book".
#pragma once

// Registers them, in that order; nothing without the class "Frame" or when
// they are registered already.
void InitializeBookClasses();
