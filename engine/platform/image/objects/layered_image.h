// Layered image files: a PNG or JPEG picture that any viewer shows as the
// flattened image, followed by the tag "ypng" or "yjpg", a zip archive and
// an eight-byte trailer ("yimg" and the archive's offset, 32-bit little
// endian). The archive holds "start.yobj", an object file describing an
// "Image" with its layers, and the files it names, all at the archive's top
// level. The engine reads these files and never writes them.
//
// The archive is unpacked in memory into a private temporary folder that
// lives only while the start file loads. The start file is built as data:
// its objects carry no scripts and its start-up scripts never run. A
// damaged file gives no object and a line in the error log; nothing that
// was loaded before changes.
#pragma once

#include <cstddef>

class ImageObject;
class NamedObject;
class ThreadPreload;

// Limits a layered file must keep; a file beyond them is refused whole.
inline constexpr size_t kLayeredMaxArchiveSize = size_t(64) << 20;    // the archive's bytes in the file
inline constexpr size_t kLayeredMaxMembers = 1024;                    // files in the archive
inline constexpr size_t kLayeredMaxMemberSize = size_t(64) << 20;     // one file unpacked
inline constexpr size_t kLayeredMaxUnpackedSize = size_t(256) << 20;  // all files unpacked together
inline constexpr size_t kLayeredMaxMemberName = 255;

// The archive's offset when the file is a layered image (its trailer says
// "yimg" and names an offset at least 4 and at most the file size less 8,
// preceded by "ypng" or "yjpg"), else 0. Offsets beyond 2^31 - 1 are not
// taken.
int IsVImageFile(const char* path);

// The image object that the layered file at `path` describes, made under
// `parent`; null (and a line in the error log) when the file is no layered
// image or is damaged, or its start file describes no "Image" (whatever the
// load made is removed).
ImageObject* LoadLayeredImageFile(const char* path, NamedObject* parent);

// The layered image that `path` names, found as pictures are (the "image"
// kind folder, `folder` searched first, `preload` the worker searching):
// ".png" and ".jpg" files (any case) are read here, other extensions by
// the picture format plug-in registered for them, asked with `flags`. Null
// when the file is not found, has no extension, or nothing reads it.
ImageObject* LoadLayeredImage(const char* path, const char* folder, NamedObject* parent, unsigned long flags,
                              ThreadPreload* preload);
