// What the picture loaders need of the application kernel: its file search,
// its shared-data pool, its message texts and dialogues. The application
// installs its own; without one, files are found in the context's search
// places, no pool exists and no message is shown.
#pragma once

#include <cstdio>
#include <string>

class DataPool;
class NamedObject;
class ThreadPreload;

class ImageFileServices {
 public:
  virtual ~ImageFileServices() = default;

  // The picture file a name refers to, opened for reading ("rb"), found the
  // way the application finds its files, in `folder` first when given, with
  // and without the kind folder; `found` receives the resolved path. Null
  // when not found.
  virtual FILE* SearchFile(const char* name, std::string& found, NamedObject* user, const char* kindFolder,
                           const char* folder, ThreadPreload* preload);
  // The application's pool of shared data; null when it has none.
  virtual DataPool* SharedDataPool() { return nullptr; }
  // Shows the application's text of a message key (else `defaultText`) with
  // `supplement` in place of its "%s", under "@Warning" with "Okay".
  virtual void ShowMessage(const char* /*key*/, const char* /*defaultText*/, const char* /*supplement*/) {}
  // Asks the user to make a read-only file writable; true when it is
  // writable afterwards.
  virtual bool ReadOnlyFileChange(const char* /*path*/) { return false; }
};

// The installed services (never null: the plain ones when none is).
ImageFileServices& GetImageFileServices();
// Installs `services` (null: the plain ones again); the caller keeps it.
void SetImageFileServices(ImageFileServices* services);
