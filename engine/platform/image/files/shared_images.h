// Pictures shared through the application's data pool: every object that
// shows the same file holds the same DataShared entry, named after the
// resolved path, whose data is an ImageStruct or, for a file of several
// frames, an ImageStream.
#pragma once

class DataShared;
class NamedObject;
class ObjType;
class ThreadPreload;

// The shared entry of a picture file, read and registered when the pool has
// none for it yet; `user` is recorded on it (not with kLoadNoUser). See the
// load flags of image_file_io.h. Null when nothing could be had.
DataShared* LoadSharedImage(const char* name, const char* folder, NamedObject* user, unsigned long flags,
                            ThreadPreload* preload, const char* password);
DataShared* LoadOneSharedImage(const char* name, const char* folder, NamedObject* user, unsigned long flags,
                               const char* password);
// As LoadSharedImage, with one picture only and JPEG files read at a
// reduced size. A reduced picture is registered anonymously with its path
// as its source, so a later full-size request does not find it; with
// kLoadReuseScaled, a full-size one is registered under its path and an
// entry already there is reused.
DataShared* LoadSharedImageScaled(const char* name, const char* folder, NamedObject* user, unsigned long flags,
                                  ThreadPreload* preload, const char* password, int loadSize, float threshold);
// Rereads the file of an ImageStruct entry into it; the entry keeps its
// name, users and flags. 0 when the file is missing or unreadable.
unsigned char ReloadShareData(DataShared* entry, const char* password);
// Rereads a picture file into its entry (made, without user, when there is
// none); null when nothing was read.
DataShared* ReloadImage(const char* name, const char* password);
// Rereads the file the entry is named after; the entry changes only when a
// picture was read. The number of pictures read.
unsigned char ReloadImage(DataShared* entry, const char* password);
// The first entry of the pool named `path` whose data type is `type1` or
// `type2` (which may be null); null when none.
DataShared* FindSharedDataByPath(const char* path, ObjType* type1, ObjType* type2);
