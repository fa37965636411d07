// FileDropList (script class "FileDropList"): a drop list of the names of a
// folder's files that match its filter (without their extensions), or,
// without a filter, of the folder's sub-folders; listed afresh each time it
// opens.
#pragma once

#include "engine/ui/controls/menus/drop_list.h"

class FileDropList : public DropList {
 public:
  using DropList::DropList;

  void Initialize() override;
  void Clearance() override;
  void OpenSheet(unsigned char setFocus) override;
  // Replaces the entries by the folder's current names.
  void FillList();

  char* path = nullptr;    // owned
  char* filter = nullptr;  // owned
};

// Registers "FileDropList" (after "DropList"); once.
void InitializeFileDropListClass();
