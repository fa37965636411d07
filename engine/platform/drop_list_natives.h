// Natives of the drop-down list (script class "DropList"). They need of the
// list only its text (GetText) and its member "list", the frame whose
// children are the items, so the drop list's class registration adds them.
#pragma once

#include "engine/script/types/obj_type.h"

// Answers a "String" holding a copy of the list's text, or none.
unsigned long DropListGetTextInput(NamedObject* self, NativeArguments* args, TaggedValue& result, ObjEnvironment* env);
// Deletes the items of the member "list" at once, keeping its "NonClient"
// children (its scroll bars); nothing while the list is not made.
unsigned long DropListDeleteAllItems(NamedObject* self, NativeArguments* args, TaggedValue& result, ObjEnvironment* env);
