// Position files: script object files that place the children of a toolbar.
// The object's class declares an XYWH attribute for each child it places,
// named like the child, and optionally "fix" (Bool or Word), which gives
// the toolbar the style Fixed.
#pragma once

class DockableFrame;

// Places the toolbar's children from the file at `path`. Without
// `relayout` the answer is whether the file gave an object. With it the
// toolbar and its slot or window are laid out again, and the answer is
// whether its dock frame must still stack its slots (false when `redraw`
// did it, or outside a slot); false too when the file does not exist.
bool LoadPositionFile(const char* path, DockableFrame* toolbar, bool relayout, bool redraw);
