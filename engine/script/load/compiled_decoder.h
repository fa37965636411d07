// The coded body of a compiled file read into ScriptY text.
#pragma once

#include "engine/core/byte_reader.h"
#include "engine/script/load/compiled_file.h"

// Reads the body at the reader's cursor into out.text; false (with
// out.errorKey) for a damaged body or a code that is not read.
bool DecodeCompiledBody(ByteReader& reader, CompiledLayout layout, CompiledSource& out);
