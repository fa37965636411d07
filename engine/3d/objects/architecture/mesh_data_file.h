// Mesh data files: the engine's mesh text (extension "d") and the polyface
// meshes of DXF drawings (extension "dxf"), read through the lexer into the
// points and face index of a face set.
//
// Mesh text: an optional leading word, the point count P and the face count
// F, P points of three coordinates (a "-" token before a number negates it),
// then F faces, each a corner count n and n point numbers counted from 1.
// A DXF file gives its polyface meshes as POLYLINE entities of the ENTITIES
// section: a header with the vertex count (group code 71) and the face count
// (72), the vertex records (10, 20, 30) and the face records, whose first
// three corners (71, 72, 73; signs of hidden edges dropped) make a triangle.
// Every polyface mesh of the file replaces the one before it.
//
// The files come from outside: a count the file states is capped by what
// the bytes left after it could hold before anything is allocated, and a
// file whose faces name a point it does not have is refused whole.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/geo_types.h"

class FaceSet;
class ThreadPreload;

// Resource types of the mesh files (CheckResourceType).
enum : uint16_t {
  kResourceMeshText = 20,
  kResourceDXF = 21,
};

// What a mesh file gives: the points and the face index (0-based point
// numbers, each face ended by -1) that replace the face set's, each only
// when the file gives it.
struct MeshData {
  std::optional<std::vector<XYZ>> points;
  std::optional<std::vector<int32_t>> index;
};

// Reads the text of a mesh file of the resource type into `mesh`. False,
// with the reason in `fault`, when the file is refused: an index entry that
// is neither -1 nor one of the points the face set then has (those the file
// gives, else `currentPointCount`). Another resource type reads nothing.
bool ReadMeshData(const std::string& text, uint16_t resourceType, int32_t currentPointCount, MeshData& mesh,
                  std::string& fault);

// The mesh's points and index in place of the face set's (each that the
// mesh gives), written to its script fields, with everything derived from
// them dropped. False, with the face set unchanged, when memory runs out.
bool ApplyMeshData(FaceSet& target, const MeshData& mesh);

// Loads the mesh file `fileName` into the face set: only a name of a mesh
// resource type (20 to 29) is looked for, through the application's file
// search in its "data" folders with `baseFolder`; the preload worker, when
// the face set is being compiled on one, is passed on to the search. The
// points and index the file gives replace the face set's; a file that is
// missing, unreadable or refused leaves the face set as it was (a fault is
// logged). True when the face set took what the file gives.
bool LoadGeometryStreamResource(FaceSet& target, const char* fileName, const char* baseFolder,
                                ThreadPreload* preload);
