// The clickable areas of an image object's picture: the picture's record
// (its attached object) keeps hotspots, which the object shows as hotspot
// shapes in a hidden child "hotspot", in the picture's coordinates (0 to 1
// across it). A press on a shape follows its link; a press elsewhere on
// the picture follows the record's "ImgLink".
#pragma once

class ImageObject;
class ImageStruct;
class NamedDrawingObject;
class NamedObject;
struct XY;

// The name of the image object's child that holds the hotspot shapes.
inline constexpr char kImageHotspotChild[] = "hotspot";
// The global script value that holds the picture's record while a link
// of the picture runs.
inline constexpr char kActionImageSpec[] = "ActionImageSpec";

// The picture of the image object carries a copy of `record` (none
// without) and the object shows the record's hotspots; true when a shape
// was made. Nothing without a picture.
bool SetImageObjectHotspot(NamedObject* record, ImageObject* image);
// The hotspot shape with a link under the point (in the object's drawing
// coordinates); null when none.
NamedDrawingObject* FindHotspotAt(ImageObject* image, const XY& point, ImageStruct* picture);
// The link of a picture's record ("ImgLink"); null when none.
const char* ImageRecordLink(NamedObject* record);
// Follows the link from `source` while the global "ActionImageSpec" holds
// the record (when there is one); true when a target was loaded.
bool RunImageLink(const char* link, NamedObject* record, NamedDrawingObject* source);
