// The object a picture carries for scripts: the record of its file (a
// "ThumbSpec"), which keeps the picture's hotspots and a table of named
// values. The picture owns it and deletes it with itself.
#pragma once

class ImageStruct;
class NamedObject;

// The picture's object; null without picture or object.
NamedObject* PictureAttachedObject(ImageStruct* picture);
// The picture carries `object` (which it owns from now on; null: none);
// the object it carried before is deleted. Nothing without picture.
void SetPictureAttachedObject(ImageStruct* picture, NamedObject* object);
// The text of the named value `name` of a picture record: the entry of
// that name in its "description" map; null when the record, its map or
// the entry is missing.
const char* GetImageNamedValue(NamedObject* record, const char* name);
