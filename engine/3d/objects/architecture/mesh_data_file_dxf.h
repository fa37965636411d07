// The DXF dialect of the lexer, and the reader of the polyface meshes of a
// DXF drawing (mesh_data_file.h).
#pragma once

#include "engine/3d/objects/architecture/mesh_data_file_reader.h"
#include "engine/script/compiler/parser.h"

class Lexica;

// Symbol codes of the DXF dialect; a word that is no keyword is an
// identifier (600).
enum : unsigned long {
  kDXFEntities = 276,
  kDXFPolyline = 277,
  kDXFVertex = 278,
  kDXFSection = 279,
  kDXFEndSection = 280,
  kDXFMinus = 281,
  kDXFPlus = 282,
  kDXFSequenceEnd = 283,
  kDXFEndWord = 284,  // any word beginning with "END0"
};

// Words start with a letter, "_" or "$"; numbers are the lexer's; the signs
// are tokens of their own; blanks and line ends separate tokens and any
// other character is skipped.
class DXFParser final : public Parser {
 public:
  bool isIdentStartChar(unsigned char c) override;
  unsigned long isKeyword(char* text) override;
  unsigned long get_sy(Lexica* lexer) override;
};

// Reads the sections of a DXF drawing: the polyface meshes of its ENTITIES
// section go into the reader's mesh.
void ReadDXFFile(MeshTextReader& reader);
