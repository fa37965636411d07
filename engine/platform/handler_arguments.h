// The "$input" dictionaries that native code hands to script handlers, and
// the pairs of numbers that handlers answer with.
#pragma once

#include "engine/platform/named_drawing_object.h"

class TaggedValue;

// A new "$input" dictionary of the receiver (its names are qualified by the
// receiver's) that is none of its children.
DictionaryPtr NewHandlerArguments(NamedDrawingObject* receiver);
// Adds a pair of floats as a value of the registered tuple type `typeName`
// ("XY", "WH"); nothing while no such type is registered.
void AddPairArgument(Dictionary* args, const char* name, const char* typeName, float a, float b);
// Adds a copy of the text as a "String" value under the name.
void AddTextArgument(Dictionary* args, const char* name, const char* text);
// Adds a value (an object pointer keeps no reference) under the name.
void AddObjectArgument(Dictionary* args, const char* name, TaggedValue& value);
// Runs the holder's script handler `event` with "$input" holding "item":
// the item typed by its class, or a null "Drawable" when there is none.
// Nothing without a holder; true when a handler ran.
bool CallItemScriptEvent(const char* event, NamedObject* holder, NamedObject* item);
// The first two numbers of a tuple value; false for any other value.
bool ReadPairResult(const TaggedValue& value, float (&pair)[2]);
