// ThumbFrame (script class "ThumbFrame"): a scrolling frame that shows one
// folder as a grid of ImageThumb cells. It keeps the folder's thumbnail
// cache in memory (ThumbCache), drives the thumbnail maker's worker, takes
// files dropped onto it and tells scripts of selection and of the end of
// thumbnailing ("OnSelectChanged", "OnThumbFinish"); a browser's frame
// tells the browser of selection and category changes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/files/thumb_cache.h"
#include "engine/ui/containers/frame/frame.h"

class ImageThumb;
class ThumbViewer;

// Bits of `style` (the set ThumbViewerStyle).
enum ThumbViewStyle : uint32_t {
  kThumbViewHideText = 1u << 0,
  kThumbViewNoThumbing = 1u << 2,
  kThumbViewShowOrder = 1u << 4,
  kThumbViewAllowDragDrop = 1u << 7,
  kThumbViewNoPopupInfo = 1u << 9,
  kThumbViewNoBorder = 1u << 10,
  kThumbViewSmall = 1u << 11,
  kThumbViewDetail = 1u << 12,
  kThumbViewNoThumbSaving = 1u << 14,
  kThumbViewTranslate = 1u << 16,
  kThumbViewLosslessThumb = 1u << 17,
  kThumbViewImageFileOnly = 1u << 20,
};

// The object tag by which other code knows a thumbnail frame.
constexpr unsigned long kThumbFrameTag2 = 57;

class ThumbFrame : public Frame {
 public:
  ThumbFrame(unsigned long classId, const char* name, NamedObject* parent);
  ~ThumbFrame() override;

  unsigned long ObjTag2() override { return kThumbFrameTag2; }
  void Initialize() override;
  void MarkDestroy() override;
  void BeforeChildClearance() override;
  void Clearance() override;
  void WhenAttributeChanged(void* member) override;
  NamedObject* WhenChildAdded(NamedObject* child, unsigned char update) override;
  bool WhenChildRemoved(NamedObject* child, unsigned char update, const os::Region* region) override;
  bool DeleteChild(NamedObject* child, unsigned char update, unsigned char now) override;
  // Numbers the cells 1, 2, 3 ... into their `order`, then lays them out.
  bool ConfigureChildren(void* arg) override;
  int WhenEvent(WinObject* window, int code, WinEventStruct* event) override;
  // A chosen menu item goes to "OnMenuActivate" of the browser (else of
  // the frame); unhandled, to the frame's connections, else its parent.
  int ActionNotify(NamedObject* sender, unsigned short code, void* data) override;
  // A frame that takes dropped items is solid under a drag, its empty
  // places too, even without a background to hit.
  float CheckHitState(float x, float y, unsigned long& code, NamedDrawingObject*& child, XY* local,
                      unsigned char boxOnly) override;

  // Stops thumbnailing, saves the cache (unless NoThumbing), lets the cells
  // go and keeps the new folder.
  virtual void SetPath(const char* folder);
  // Lists the folder and gives each file a cell, with its record from the
  // cache where it is still good; a folder not on the disk shows `files`.
  void LoadFolder(const std::vector<std::string>* files = nullptr);
  // SetPath, LoadFolder, state cleared, thumbnailing started; redrawn with
  // `update`.
  void SetFolderAndLoad(const char* folder, bool update, const std::vector<std::string>* files = nullptr);
  // The script's SetFilePath: loads when forced or when the folder differs.
  void SetFilePath(const char* folder, bool update, bool force);
  // Writes the cache's index (in the cells' order) and, when asked and
  // changed, its grid.
  void SaveThumbInfo(bool saveImage);
  void StartThumbs();
  void StopThumbs();
  // The display scale clamped to 0.25 .. 2; false when it is the scale
  // already, else the cells are laid out again and redrawn.
  bool SetThumbScale(float scale);
  float ThumbScale() const { return scale_; }
  // Remakes the thumbnails of the selected cells; with `object` (a
  // drawable), its own thumbnail picture takes their cells.
  void UpdateCurrentThumb(NamedObject* object, bool update);
  // Selects and focuses the cell of that file name.
  void SetFocusThumb(const char* filename, bool update, bool notify);
  // Moves a cell to the 1-based place `to` (the end when there is no cell
  // there) and lays the cells out again.
  void MoveCellTo(ImageThumb* cell, int to);
  // Calls "OnCategoryChange" with "cat" the new category list.
  void AnnounceCategory(const std::string& list);
  // Who hears the frame's script events: its browser, else the frame.
  NamedDrawingObject* ScriptReceiver();
  // Takes a dropped file (a file icon of another frame or a dropped-item
  // window): `result` -1
  // refused, 0 moved or already here, 1 copied (or, with `query`, could be
  // taken), another number what the script's "OnFileDrop" answered. The file
  // is moved with Shift held, else copied; into a virtual folder only the
  // cell is added. True when a cell was added.
  bool DropFile(NamedObject* item, XY at, bool query, int& result);
  // Runs DropFile for each dropped item when the frame has a drag style and
  // a folder: 1 when any was taken (or, with `query`, could be), else -1.
  int TakeDroppedItem(NamedDrawingObject* object, List<NamedDrawingObject*>* list, float x, float y,
                      unsigned char query) override;
  // Deletes the cell's file after asking; on success the cell goes too.
  // False when refused or when the file could not be deleted.
  bool DeleteThumbFile(ImageThumb* cell);
  // The cells in their order.
  std::vector<ImageThumb*> Cells();
  // The browser the frame is a part of; null for a frame of its own.
  ThumbViewer* Browser();
  // Makes the cell's thumbnail here and now (into its own grid cell, else
  // a free one), with the worker held off meanwhile; false when none could
  // be made.
  bool MakeCellThumbNow(ImageThumb* cell);

  // A favourites strip keeps its cells in a table of slots, each one cell
  // of its one-row grid; `slots` 0 or less means 10. Before Initialize.
  void SetSlotMode(int slots);
  bool InSlotMode() const { return !slots_.empty(); }
  int SlotCount() const { return int(slots_.size()); }
  // The slot that holds the cell, -1 for none.
  int SlotOf(const ImageThumb* cell) const;
  // The first empty slot, -1 when all are taken.
  int FreeSlot() const;
  // Empties the cell's slot: the favourites changed.
  void FreeSlotOf(NamedObject* child);
  // Puts the cell in the slot (clamped into the table), replacing nothing:
  // the slot's former cell, if any, keeps no slot.
  void PlaceInSlot(ImageThumb* cell, int slot);

  ThumbCache& Cache() { return *cache_; }
  std::atomic<uint32_t>& State() { return cache_->state; }

  uint32_t style = 0;
  char* path = nullptr;                  // owned: the folder shown
  char* filter = nullptr;                // owned: extensions listed, "yobj,ycls,yspc" unset
  char* menu = nullptr;                  // owned
  NamedObject* thumb_border = nullptr;   // referenced; kept for scripts
  NamedObject* border = nullptr;         // referenced
  NamedObject* select_border = nullptr;  // referenced
  // The cell size in application units.
  float thumbWidth = 0, thumbHeight = 0;
  std::string indexName, gridBase;

 private:
  // Drops the record of a cell leaving the frame from the cache.
  void ForgetCellRecord(NamedObject* child);
  void ThumbsDone();
  void ReleaseBorders();
  ImageThumb* NewCell(const ThumbCacheEntry& entry);
  void AddDroppedCell(ImageThumb* source, const std::string& name, const std::string& target, XY at);
  int TakeFavourites(NamedDrawingObject* object, List<NamedDrawingObject*>* list, unsigned char query);

  std::unique_ptr<ThumbCache> cache_;
  std::vector<ImageThumb*> slots_;
  float scale_ = 1.0f;
};

ThumbFrame* ThumbFrameOf(TreeNode* node);

// The folder of a thumbnail frame, the path of an ImageThumb, else empty.
std::string ThumbPathOf(NamedObject* object);

// Registers "ThumbFrame" (on "Frame") and the set "ThumbViewerStyle"; once.
void InitializeThumbFrameClass();
