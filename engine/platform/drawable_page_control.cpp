// A drawable that serves as a page control's container hands it the presses
// and keys that its own handlers left.
#include "engine/platform/named_drawing_object.h"
#include "engine/platform/page_control.h"

void NamedDrawingObject::TellPageControl(WinObject*, int code, WinEventStruct* event) {
  if (auto* control = dynamic_cast<PageControl*>(GetReferredObject(this, kKindPageControl)))
    control->HandlePress(this, code, event);
}

void NamedDrawingObject::TellPageControlKey(unsigned key, const char* text) {
  if (auto* control = dynamic_cast<PageControl*>(GetReferredObject(this, kKindPageControl)))
    control->HandleKey(key, text);
}
