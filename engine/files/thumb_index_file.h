// Reading and writing a folder's thumbnail index ("img_ythumb.yspc" and its
// kin). The
// cache writes its index in one plain form: an "IconImage" whose picture is
// named "./<grid file>" and whose children are anonymous "ThumbSpec"
// records of literal values. `ReadPlainThumbIndex` reads that form directly
// and answers null for any other text, which `LoadThumbIndex` then hands to
// the script loader as data. Either way the grid picture is only named,
// never read, and a relative name is taken in the index's own folder.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class IconImage;
class NamedObject;
class ThumbSpec;

// An index read: its object (a child of the parent given) and the path of
// the grid picture that it names, empty when it names none.
struct ThumbIndexRead {
  IconImage* index = nullptr;
  std::string grid;
};

// The index of the plain form read from `text`, its grid named in
// `folder`; an empty read (nothing made) when the text is not of that form.
ThumbIndexRead ReadPlainThumbIndex(std::string_view text, const std::string& folder, NamedObject* parent);

// The index read by the script loader as data (no code of it runs), its
// relative names taken in `folder`; an empty read when it does not load.
ThumbIndexRead LoadThumbIndexByScript(const std::string& path, const std::string& folder, NamedObject* parent);

// The index file at `path`: the plain form directly, anything else through
// the script loader; an empty read for a missing or unreadable file.
ThumbIndexRead LoadThumbIndex(const std::string& path, const std::string& folder, NamedObject* parent);

// Writes the index of the records (each written as shown) naming the grid
// picture `grid` ("./" and its file name; no picture when empty), through
// a temporary file beside it. Nothing is written when it cannot be opened.
void WriteThumbIndex(const std::string& path, const std::string& grid, const std::vector<ThumbSpec*>& records);

// The ThumbSpec children of an index, in order.
std::vector<ThumbSpec*> ThumbIndexRecords(NamedObject* index);
