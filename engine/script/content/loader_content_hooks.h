// The content hooks of a running context: files are classified by their
// names, found with the script loader's class search and compiled by the
// script loader; handlers run as script calls.
#pragma once

#include "engine/script/content/content_hooks.h"

class LoaderContentHooks : public ContentHooks {
 public:
  int CheckFileType(const char* path) override;
  // The file searched for in the places the context gives the requester
  // (SearchFile), `folder` tried first in each.
  bool SearchFile(NamedObject* requester, const char* path, const char* folder, ThreadPreload* worker,
                  ResolvedFile& out) override;
  NamedObject* LoadObjFromSpec(const char* path, NamedObject* parent, long fileIndex, ObjType* type,
                               unsigned long options, const char* name, List<ObjScript*>* scripts,
                               ThreadPreload* worker) override;
};
