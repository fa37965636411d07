// Mouse cursors as script objects: the base class "Cursor", "CursorStock"
// (one of the engine's stock cursors) and "CursorRes" (a cursor file found
// beside the script that declared it), with their registration.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/geo_types.h"
#include "engine/os/cursor.h"
#include "engine/platform/cursor_stock.h"
#include "engine/script/objects/named_object.h"

enum CursorKind : int32_t { kCursorKindStock = 1, kCursorKindResource = 2, kCursorKindObject = 3 };
// CursorObjStyle bits: the move animation runs while the cursor moves; the
// window is not redrawn for a move.
enum CursorObjStyleBit : uint32_t { kCursorAnimateWhenMove = 0x1, kCursorNoUpdate = 0x2 };

class WYMCursor : public NamedObject {
 public:
  // Of the script class "Cursor".
  WYMCursor(const char* name, NamedObject* parent);
  WYMCursor(unsigned long classId, const char* name, NamedObject* parent);

  // The folder of the script file being compiled (or the compiler's current
  // name), where cursor files are looked for.
  void SetCompileInfo(SYCompiler* compiler) override;
  // Enters the cursor among its parent's control nodes, then initialises.
  void Initialize() override;
  void Clearance() override;
  // The window system's cursor; null for cursors without one.
  virtual const os::Cursor* Handle() const { return nullptr; }

  int32_t kind = 0;
  char* sourceFolder = nullptr;  // owned
};

class CursorStock : public WYMCursor {
 public:
  CursorStock(const char* name, NamedObject* parent);
  // An entry of the stock table (its style stays Pointer).
  CursorStock(const char* name, NamedObject* parent, const StockCursorEntry& entry);

  // The stock entry of the style (codes without one: the arrow) on the
  // display; no handle without a display.
  void GetCursorHandle();
  const StockCursorEntry& Entry() const { return fixedEntry_ ? *fixedEntry_ : StockCursorOfStyle(style); }
  const os::Cursor* Handle() const override { return handle_.get(); }
  void Initialize() override;
  void WhenAttributeChanged(void* field) override;

  int32_t style = kCursorPointer;

 private:
  std::unique_ptr<os::Cursor> handle_;
  // The stock entry it was made for; a new style replaces it.
  const StockCursorEntry* fixedEntry_ = nullptr;
};

class CursorRes : public WYMCursor {
 public:
  CursorRes(const char* name, NamedObject* parent);

  // Reads the cursor file named by `resource` (relative names beside the
  // declaring script); no handle when there is none or it is not a
  // well-formed cursor file.
  void LoadResource();
  const os::Cursor* Handle() const override { return handle_.get(); }
  void Initialize() override;
  void WhenAttributeChanged(void* field) override;
  void Clearance() override;

  char* resource = nullptr;  // owned

 private:
  std::unique_ptr<os::Cursor> handle_;
};

class NamedDrawingObject;

// A cursor drawn by a drawable that follows the pointer instead of a cursor
// of the window system. The drawable lives inside the cursor: one assigned
// from elsewhere in the tree is copied in; either way it is hidden and not
// picked.
class CursorObject : public WYMCursor {
 public:
  CursorObject(const char* name, NamedObject* parent);

  // A drawable inside the cursor learns that it is one and takes its size.
  void Initialize() override;
  void WhenAttributeChanged(void* field) override;
  void RefObjectChanged(NamedObject* old, NamedObject* now) override;
  // The cursor lets go of what it refers to before its children go.
  void BeforeChildClearance() override;
  // Makes `drawable` the drawn cursor by the rules of "obj".
  void SetObject(NamedDrawingObject* drawable);

  NamedDrawingObject* object = nullptr;  // "obj"
  float xHot = 0;                        // "x_hot", a geometric scalar
  float yHot = 0;                        // "y_hot"
  NamedObject* host = nullptr;           // the 3D world that carries the object
  uint32_t cursorStyle = 0;              // "cursor_style", CursorObjStyle bits
  NamedObject* moveSound = nullptr;      // "move_sound"
  NamedObject* moveAnimation = nullptr;  // "move_animation"
  XY lastPosition{100000.0f, 100000.0f};

 private:
  // Applies the rules of "obj" to the object just assigned (and referred to).
  void TakeObject();
};

// Registers the class "Cursor" (first), then the enumeration CursorStyle,
// the set CursorObjStyle and the classes "CursorRes", "CursorStock" and
// "CursorObject".
void InitializeCursorBaseClass();
void InitializeCursorClasses();
