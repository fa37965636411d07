#include "engine/app/message_box.h"

#include "engine/platform/drawing_composite.h"
#include "engine/platform/platform_context.h"

int ShowMessageBox(const char* text, const char* caption, MessageIcon, const char* buttons, int refusal,
                   MessageText kind) {
  auto* owner = g_platformContext ? dynamic_cast<DrawingComposite*>(g_platformContext->appModel) : nullptr;
  return StartMessageDialogue(text, caption, buttons, owner, 0, refusal, kind);
}
