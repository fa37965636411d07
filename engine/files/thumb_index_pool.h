// The context's pool of thumbnail indexes that are not on screen: file
// copies, moves and drops onto virtual folders record the files they bring
// in the index of the folder they go to, which stays loaded until the drop
// ends (ClearThumbSpecPool).
#pragma once

#include <string>

class IconImage;
class ImageThumb;
class ThumbFrame;
class ThumbSpec;

// The pooled index of that path: found in the pool, else read from its
// file, else (with `create`) a new empty one; null otherwise.
IconImage* GetThumbIndex(const std::string& indexPath, bool create);
// Writes a pooled index in the cache's form; an index without records
// deletes its file instead.
void SaveThumbIndex(const std::string& indexPath, IconImage* index);
// With `save`, writes every pooled index; then empties the pool.
void ClearThumbSpecPool(bool save);
// Records the file in the index of `folder` (a virtual folder's index lies
// in its real folder): a copy of `source` when given, else a new record of
// the file; a record of the same file already there is kept. A drop onto
// "|Category/<name>" or "|MyCollection/<name>" also adds that name to the
// cell's description. True when a category or collection was added.
bool AddSpecToFolderIndex(const std::string& folder, const std::string& file, ThumbSpec* source, ThumbFrame* frame,
                          ImageThumb* cell);
