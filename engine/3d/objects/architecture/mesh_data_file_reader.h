// Reading one mesh file's text through the lexer (mesh_data_file.h): the
// lexer on the text, the bytes left after the current token, and the mesh
// being read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/3d/objects/architecture/mesh_data_file.h"
#include "engine/script/compiler/lexica.h"

class Parser;

class MeshTextReader {
 public:
  // The text must stay while the reader reads it.
  MeshTextReader(const std::string& text, Parser& dialect, MeshData& mesh);
  ~MeshTextReader();
  MeshTextReader(const MeshTextReader&) = delete;
  MeshTextReader& operator=(const MeshTextReader&) = delete;

  Lexica& Lexer() { return lexer_; }
  MeshData& Mesh() { return mesh_; }
  // The bytes the lexer has not read yet.
  size_t BytesLeft() const;
  // A count the file states, at most what the bytes left could hold when
  // each element takes `minimumBytes` (so 0 for a count below 1).
  int32_t CappedCount(long stated, size_t minimumBytes) const;
  // The next token's value as a point number counted from 1, stored 0-based:
  // the number minus 1, kept within the 32-bit range.
  static int32_t ZeroBasedIndex(long number);

 private:
  Lexica lexer_;
  const char* textEnd_;
  MeshData& mesh_;
};

// Reads the engine's mesh text into the reader's mesh (with the script
// dialect of the lexer).
void ReadMeshText(MeshTextReader& reader);
