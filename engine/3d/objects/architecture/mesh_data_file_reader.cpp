/*
 * Reads the engine's mesh text token by token and limits the sizes it allocates by the text that
 * is left. The constructor pushes the text onto the lexer and the destructor pops it; in between,
 * CappedCount measures from the lexer's current position, so the same stated count can give a
 * smaller cap later in the file.
 */
#include "engine/3d/objects/architecture/mesh_data_file_reader.h"

#include <algorithm>
#include <vector>

#include "engine/script/compiler/sy_parser.h"
#include "engine/script/compiler/symbol_codes.h"

namespace {

// One coordinate: a number, negated when a "-" token comes before it.
float ReadCoordinate(Lexica& lexer) {
  lexer.GetSym();
  if (!lexer.IsOperator('-')) return float(lexer.FloatVal());
  lexer.GetSym();
  return -float(lexer.FloatVal());
}

// A count at the head of the file: its value when it is an integer, else 0.
long ReadHeadCount(Lexica& lexer, unsigned long symbol) { return isIntegerSy(symbol) ? lexer.IntVal() : 0; }

}  // namespace

MeshTextReader::MeshTextReader(const std::string& text, Parser& dialect, MeshData& mesh)
    : textEnd_(text.c_str() + text.size()), mesh_(mesh) {
  lexer_.PushLexica(text.c_str(), 1, &dialect);
}

MeshTextReader::~MeshTextReader() { lexer_.PopLexica(); }

size_t MeshTextReader::BytesLeft() const {
  const char* position = lexer_.Source();
  return position && position <= textEnd_ ? size_t(textEnd_ - position) : 0;
}

int32_t MeshTextReader::CappedCount(long stated, size_t minimumBytes) const {
  if (stated < 1) return 0;
  // The + 1 keeps the cap at 1 or more even with nothing left. With 30 bytes left and 3 bytes an
  // element, a stated 1000000 becomes 11.
  const size_t room = BytesLeft() / std::max<size_t>(minimumBytes, 1) + 1;
  return int32_t(std::min({size_t(stated), room, size_t(INT32_MAX)}));
}

int32_t MeshTextReader::ZeroBasedIndex(long number) {
  return int32_t(std::clamp<long>(number - 1, INT32_MIN, INT32_MAX));
}

void ReadMeshText(MeshTextReader& reader) {
  Lexica& lexer = reader.Lexer();
  unsigned long symbol = lexer.GetSym();
  if (symbol == kSymIdentifier) symbol = lexer.GetSym();  // the mesh's name
  const long pointCount = ReadHeadCount(lexer, symbol);
  const long faceCount = ReadHeadCount(lexer, lexer.GetSym());
  // Without points the faces are not read either, so the mesh keeps both members unset.
  if (pointCount < 1) return;
  // A point is three tokens of one character at least.
  std::vector<XYZ> points(size_t(reader.CappedCount(pointCount, 3)));
  for (XYZ& point : points) {
    point.x = ReadCoordinate(lexer);
    point.y = ReadCoordinate(lexer);
    point.z = ReadCoordinate(lexer);
  }
  reader.Mesh().points = std::move(points);
  if (faceCount < 1) return;
  std::vector<int32_t> index;
  for (int32_t face = 0, faces = reader.CappedCount(faceCount, 1); face < faces; ++face) {
    lexer.GetSym();
    // The corner count is capped anew for each face, by the bytes left at that moment. The face "3
    // 1 2 3" is stored as 0, 1, 2, -1.
    for (int32_t corner = 0, corners = reader.CappedCount(lexer.IntVal(), 1); corner < corners; ++corner) {
      lexer.GetSym();
      index.push_back(MeshTextReader::ZeroBasedIndex(lexer.IntVal()));
    }
    index.push_back(-1);
  }
  reader.Mesh().index = std::move(index);
}
