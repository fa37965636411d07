// Mouse cursors as script objects: the base class "Cursor", "CursorStock"
// (one of the engine's stock cursors) and "CursorRes" (a cursor file found
// beside the script that declared it), with their registration.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/os/cursor.h"
#include "engine/platform/cursor_stock.h"
#include "engine/script/objects/named_object.h"

enum CursorKind : int32_t { kCursorKindStock = 1, kCursorKindResource = 2, kCursorKindObject = 3 };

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

// Registers the class "Cursor" (first), then the enumeration CursorStyle,
// the set CursorObjStyle and the classes "CursorRes" and "CursorStock".
void InitializeCursorBaseClass();
void InitializeCursorClasses();
