// The "$input" dictionaries that the kernel's workers hand to script
// handlers ("OnHTTPFinish", "OnExtractingFile").
#pragma once

#include <string_view>

class Dictionary;
class NamedObject;

// A new "$input" dictionary of the receiver (its names are qualified by the
// receiver's) that is none of its children; the handler call takes it.
Dictionary* NewHandlerInput(NamedObject* receiver);
// Adds a "String", "Int" or "Float" value under the name.
void AddTextInput(Dictionary* args, const char* name, std::string_view text);
void AddIntInput(Dictionary* args, const char* name, int number);
void AddFloatInput(Dictionary* args, const char* name, float number);
// Adds a "Bool" value under the name.
void AddBoolInput(Dictionary* args, const char* name, bool flag);
// Calls the receiver's handler with the arguments (taken in any case);
// true when the receiver has that handler.
bool CallHandler(NamedObject* receiver, const char* handler, Dictionary* args);
