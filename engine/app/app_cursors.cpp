// The application context's cursors: the stock cursors of "$CursorDic", the
// cursor each top-level window shows, the temporary cursor object and the
// wait cursor.
#include "engine/app/app_context.h"
#include "engine/os/window.h"
#include "engine/platform/cursor_stock.h"
#include "engine/platform/named_drawing_object.h"
#include "engine/platform/win_object.h"
#include "engine/platform/win_os_object.h"
#include "engine/script/objects/dictionary.h"

namespace {

// The stock table's entries in the order they join "$CursorDic".
constexpr int kCursorCreationOrder[] = {0,  2,  3,  4,  5,  1,  6,  7,  8,  9,  10, 11, 12, 13, 14,
                                        15, 16, 17, 18, 19, 20, 21, 28, 25, 26, 24, 27, 22, 23, 29};
constexpr int kStockWait = 5;

// The window of a top-level drawable shows the cursor's shape; a cursor
// without one leaves the window's cursor as it is.
void ShowCursorIn(NamedDrawingObject* window, WYMCursor* cursor) {
  if (auto* stock = dynamic_cast<CursorStock*>(cursor); stock && !stock->Handle()) stock->GetCursorHandle();
  const os::Cursor* shape = cursor->Handle();
  WinObject* holder = window ? window->Window() : nullptr;
  // A full-screen application shows no cursor in its main window.
  if (auto* own = dynamic_cast<WinOSObject*>(holder); own && own->IsFullScreenApplicationWindow()) return;
  os::Window* osWindow = holder ? holder->WindowID() : nullptr;
  if (shape && osWindow) osWindow->SetCursor(shape);
}

}  // namespace

void AppContext::LoadAppCursors() {
  if (cursorDictionary) return;
  cursorDictionary = new Dictionary("$CursorDic", nullptr);
  const auto table = StockCursorTable();
  for (int entry : kCursorCreationOrder) {
    auto* cursor = new CursorStock(table[entry].name, cursorDictionary, table[entry]);
    cursor->Initialize();
    cursorTable[entry] = cursor;
  }
}

WYMCursor* AppContext::GetCursor(const char* name) {
  if (!cursorDictionary) return nullptr;
  if (auto* found = dynamic_cast<WYMCursor*>(name ? cursorDictionary->Lookup(name) : nullptr)) return found;
  return cursorTable[kStockPointer];
}

NamedObject* AppContext::StockCursor(int entry) {
  return entry >= 0 && entry < int(std::size(cursorTable)) ? cursorTable[entry] : nullptr;
}

void AppContext::ChangeCursor(NamedDrawingObject* object, NamedObject* cursor) {
  auto* shown = dynamic_cast<WYMCursor*>(cursor);
  if (!shown) return;
  if (shown == currentCursor && object == cursorObject) return;
  NamedDrawingObject* window = object ? object->GetViewHolder() : nullptr;
  if (!window) window = dynamic_cast<NamedDrawingObject*>(appModel);
  if (shown == currentCursor && window == cursorOwner) return;
  currentCursor = shown;
  cursorObject = object;
  cursorOwner = window;
  ShowCursorIn(window, shown);
}

void AppContext::SetTempCursorObject(NamedDrawingObject* object, WYMCursor* cursor) {
  ChangeCursor(object, cursor);
  if (tempCursorObject && tempCursorObject != cursor) TreeNode::Free(tempCursorObject);
  tempCursorObject = cursor;
}

void AppContext::ShowWaitingCursor(bool on, NamedDrawingObject* object) {
  if (object) cursorObject = object;
  if (on) {
    // Without a cursor shown yet, the end of the wait shows the pointer.
    waitCursor = currentCursor ? currentCursor : StockCursor(kStockPointer);
    ChangeCursor(cursorObject, StockCursor(kStockWait));
    return;
  }
  if (!waitCursor) return;
  NamedObject* restored = waitCursor;
  waitCursor = nullptr;
  ChangeCursor(cursorObject, restored);
}
