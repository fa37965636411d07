// The folder tree of the file dialogues: the fixed top places and the nodes
// from there down to one path, made by the caller's callback.
#pragma once

#include "engine/core/files.h"

class Object;

// Makes the node of an entry under `parent`; the entry is reused for the
// next call, so the callback copies what it keeps.
using DirTreeCallback = Object* (*)(FileDescription* entry, Object* owner, Object* parent);

// Builds Desktop (under the owner) with My Documents, @MyCollection,
// @Category, My Computer and NetworkNeighbor, the mount points under My
// Computer and the folders down to `path`; the node that stands for the path
// (Desktop when none does).
Object* ExpandDirTree(const char* path, DirTreeCallback callback, Object* owner);
