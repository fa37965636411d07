#include "engine/3d/objects/architecture/mesh_data_file_dxf.h"

#include <cstring>
#include <vector>

#include "engine/script/compiler/lexica.h"
#include "engine/script/compiler/symbol_codes.h"

// ---- The dialect ------------------------------------------------------------------------

bool DXFParser::isIdentStartChar(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == '$';
}

unsigned long DXFParser::isKeyword(char* text) {
  static constexpr struct {
    const char* word;
    unsigned long code;
  } kKeywords[] = {{"ENTITIES", kDXFEntities}, {"POLYLINE", kDXFPolyline},   {"VERTEX", kDXFVertex},
                   {"SECTION", kDXFSection},   {"ENDSEC", kDXFEndSection}, {"SEQEND", kDXFSequenceEnd}};
  for (const auto& keyword : kKeywords)
    if (std::strcmp(text, keyword.word) == 0) return keyword.code;
  if (std::strncmp(text, "END0", 4) == 0) return kDXFEndWord;
  return kSymIdentifier;
}

unsigned long DXFParser::get_sy(Lexica* lexer) {
  for (;;) {
    const char c = lexer->NextChar();
    const char next = lexer->PeerNextChar();
    switch (c) {
      case 0:
        return kSymEnd;
      case ' ':
      case '\t':
        while (lexer->PeerNextChar() == ' ' || lexer->PeerNextChar() == '\t') lexer->nextchar();
        continue;
      case '\n':
        continue;
      case '+':
        return kDXFPlus;
      case '-':
        return kDXFMinus;
      case '.':
        if (isDigit(static_cast<unsigned char>(next))) return lexer->get_num(1);
        return lexer->make_operator('.');
      default:
        break;
    }
    if (isDigit(static_cast<unsigned char>(c))) return lexer->get_num(0);
    if (!isIdentStartChar(static_cast<unsigned char>(c))) continue;
    lexer->get_ident();
    unsigned long code = lexer->KeywordCode(this);
    if (code == kSymIdentifier) code = lexer->check_tempkey(code);
    if (code != kSymNone) return code;
  }
}

// ---- The reader -------------------------------------------------------------------------

namespace {

bool IsSign(unsigned long symbol) { return symbol == kDXFMinus || symbol == kDXFPlus; }

// The next group code: an integer token; 0 (which ends a record) for any
// other token and at the end of the input.
long ReadGroupCode(Lexica& lexer) {
  lexer.GetSym();
  return lexer.IntVal();
}

// Skips one value; a sign and its number are one value.
void SkipValue(Lexica& lexer) {
  if (IsSign(lexer.GetSym())) lexer.GetSym();
}

void SkipPair(Lexica& lexer) {
  lexer.GetSym();
  SkipValue(lexer);
}

// A coordinate: "-" before the number negates it, "+" is skipped.
float ReadNumber(Lexica& lexer) {
  const unsigned long symbol = lexer.GetSym();
  if (IsSign(symbol)) lexer.GetSym();
  const float value = float(lexer.FloatVal());
  return symbol == kDXFMinus ? -value : value;
}

// A count: "-" before the number negates it.
long ReadCount(Lexica& lexer) {
  const unsigned long symbol = lexer.GetSym();
  if (IsSign(symbol)) lexer.GetSym();
  return symbol == kDXFMinus ? -lexer.IntVal() : lexer.IntVal();
}

// A corner of a face record: the sign of a hidden edge is dropped.
long ReadCornerNumber(Lexica& lexer) {
  if (IsSign(lexer.GetSym())) lexer.GetSym();
  return lexer.IntVal();
}

// Group-code/value pairs up to and including the next group code 0.
void SkipDXFEntity(Lexica& lexer) {
  while (lexer.GetSym() != kSymEnd && lexer.IntVal() != 0) SkipValue(lexer);
}

XYZ ReadVertex(Lexica& lexer) {
  XYZ point{0, 0, 0};
  if (lexer.GetSym() != kDXFVertex) return point;
  SkipPair(lexer);
  for (long code; (code = ReadGroupCode(lexer)) != 0;) {
    if (code == 10)
      point.x = ReadNumber(lexer);
    else if (code == 20)
      point.y = ReadNumber(lexer);
    else if (code == 30)
      point.z = ReadNumber(lexer);
    else
      SkipValue(lexer);
  }
  return point;
}

// A face record's first three corners and the face's end.
void ReadFace(Lexica& lexer, std::vector<int32_t>& index) {
  int32_t corners[3] = {0, 0, 0};
  if (lexer.GetSym() == kDXFVertex) {
    SkipPair(lexer);
    for (long code; (code = ReadGroupCode(lexer)) != 0;) {
      if (code >= 71 && code <= 73)
        corners[code - 71] = MeshTextReader::ZeroBasedIndex(ReadCornerNumber(lexer));
      else
        SkipValue(lexer);
    }
  }
  index.insert(index.end(), {corners[0], corners[1], corners[2], -1});
}

void ReadDXFPolyline(MeshTextReader& reader) {
  Lexica& lexer = reader.Lexer();
  SkipPair(lexer);
  long vertexCount = 0, faceCount = 0;
  for (long code; (code = ReadGroupCode(lexer)) != 0;) {
    if (code == 71)
      vertexCount = ReadCount(lexer);
    else if (code == 72)
      faceCount = ReadCount(lexer);
    else
      SkipValue(lexer);  // the flags (70) and mesh sizes (73 to 75) among them
  }
  if (vertexCount > 0) {
    // Each record is one token at least.
    std::vector<XYZ> points(size_t(reader.CappedCount(vertexCount, 1)));
    for (XYZ& point : points) point = ReadVertex(lexer);
    reader.Mesh().points = std::move(points);
  }
  if (faceCount > 0) {
    std::vector<int32_t> index;
    for (int32_t face = 0, faces = reader.CappedCount(faceCount, 1); face < faces; ++face) ReadFace(lexer, index);
    reader.Mesh().index = std::move(index);
  }
}

void ReadDXFEntities(MeshTextReader& reader) {
  Lexica& lexer = reader.Lexer();
  for (unsigned long symbol; (symbol = lexer.GetSym()) != kSymEnd;) {
    if (symbol == kDXFPolyline) {
      ReadDXFPolyline(reader);
    } else if (symbol == kDXFSequenceEnd) {
      for (int k = 0; k < 3; ++k) lexer.GetSym();
    } else {
      SkipDXFEntity(lexer);
    }
  }
}

void ReadDXFSection(MeshTextReader& reader) {
  Lexica& lexer = reader.Lexer();
  lexer.GetSym();  // the group code 2
  if (lexer.GetSym() == kDXFEntities) {
    lexer.GetSym();
    ReadDXFEntities(reader);
  } else {
    lexer.GetToSym(kDXFEndSection);
  }
}

}  // namespace

void ReadDXFFile(MeshTextReader& reader) {
  Lexica& lexer = reader.Lexer();
  lexer.GetSym();  // the group code 0
  while (lexer.GetSym() == kDXFSection) {
    ReadDXFSection(reader);
    lexer.GetSym();
  }
}
