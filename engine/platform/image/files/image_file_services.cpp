/*
 * Keeps one pointer to the installed services and a plain fallback instance, whose search combines
 * the script context's places with the caller's folders.
 */
#include "engine/platform/image/files/image_file_services.h"

#include "engine/script/script_context.h"
#include "engine/script/system/file_search.h"

namespace {

ImageFileServices g_plainServices;
ImageFileServices* g_services = nullptr;

}  // namespace

FILE* ImageFileServices::SearchFile(const char* name, std::string& found, NamedObject* user, const char* kindFolder,
                                    const char* folder, ThreadPreload*) {
  // Cleared before the name check, so an empty name leaves no earlier path.
  found.clear();
  if (!name || !*name) return nullptr;
  FileSearchPlaces places;
  if (g_scriptContext) g_scriptContext->GetSearchPlaces(user, places);
  FileSearchRequest request;
  request.name = name;
  request.subFolder = kindFolder;
  request.firstFolder = folder;
  return ::SearchFile(request, places, found);
}

ImageFileServices& GetImageFileServices() { return g_services ? *g_services : g_plainServices; }

// Only the pointer is stored, so `services` must outlive its installation.
void SetImageFileServices(ImageFileServices* services) { g_services = services; }
