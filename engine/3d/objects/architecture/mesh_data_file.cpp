/*
 * Loads points and faces from a mesh text or DXF file into a face set. LoadGeometryStreamResource
 * finds and reads the file, ReadMeshData parses it into a MeshData and checks the face entries,
 * and ApplyMeshData swaps the result into the target. The target's streams are replaced only after
 * parsing, checking and allocation have succeeded, so a failure before that leaves them as they
 * were.
 */
#include "engine/3d/objects/architecture/mesh_data_file.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "engine/3d/geometry/face_set.h"
#include "engine/3d/objects/architecture/mesh_data_file_dxf.h"
#include "engine/3d/objects/architecture/mesh_data_file_reader.h"
#include "engine/app/app_context.h"
#include "engine/app/app_model.h"
#include "engine/core/core_context.h"
#include "engine/core/files.h"
#include "engine/core/memory.h"
#include "engine/script/compiler/sy_parser.h"
#include "engine/script/script_context.h"
#include "engine/script/system/file_type.h"

namespace {

// The first index entry that is neither -1 nor one of the points; none when
// every entry is.
std::optional<int32_t> EntryBeyondPoints(const std::vector<int32_t>& index, int32_t pointCount) {
  // Entries count from 0 and -1 ends a face, so with 8 points -1 to 7 pass and 8 is returned.
  for (const int32_t entry : index)
    if (entry < -1 || entry >= pointCount) return entry;
  return std::nullopt;
}

// The file's bytes, read at once into a block of the file's size.
std::string WholeFile(FILE* file) {
  std::string text;
  if (std::fseek(file, 0, SEEK_END) == 0)
    if (const long size = std::ftell(file); size > 0) text.resize(size_t(size));
  std::rewind(file);
  // A short read trims the text to the bytes that really arrived.
  text.resize(std::fread(text.data(), 1, text.size(), file));
  char block[65536];
  // Picks up what lies past the measured size, or the whole file when its size could not be told.
  for (size_t read; (read = std::fread(block, 1, sizeof block, file)) > 0;) text.append(block, read);
  return text;
}

void LogMeshFault(FaceSet& target, const char* fileName, const std::string& what) {
  if (!g_scriptContext) return;
  g_scriptContext->LogFault(std::string("\"") + (target.Name() ? target.Name() : "") + "\": the mesh file \"" +
                            fileName + "\" " + what + "; the geometry stays as it was");
}

template <class S, class Element>
S* StreamOf(const std::vector<Element>& elements, S* (*make)(int)) {
  // A null result tells ApplyMeshData that the allocation failed.
  S* stream = make(int(elements.size()));
  if (stream) std::copy(elements.begin(), elements.end(), stream->Elements());
  return stream;
}

}  // namespace

bool ApplyMeshData(FaceSet& target, const MeshData& mesh) {
  XYZStream* points = mesh.points ? StreamOf<XYZStream>(*mesh.points, NewXYZStream) : nullptr;
  IntegerStream* index = mesh.index ? StreamOf<IntegerStream>(*mesh.index, NewIntegerStream) : nullptr;
  // Both new streams must exist before an old one is freed; if either failed, the one that was
  // made is released and the target keeps its own.
  if ((mesh.points && !points) || (mesh.index && !index)) {
    MemFree(points);
    MemFree(index);
    return false;
  }
  // The target takes ownership of the new stream. A part the file lacks leaves the target's
  // present stream in place.
  if (points) {
    MemFree(target.points);
    target.points = points;
  }
  if (index) {
    MemFree(target.index);
    target.index = index;
  }
  target.WriteScriptArrays();
  target.ClearPoints();
  return true;
}

bool ReadMeshData(const std::string& text, uint16_t resourceType, int32_t currentPointCount, MeshData& mesh,
                  std::string& fault) {
  // Starting empty matters: a type that neither branch reads returns true with no points and no
  // index.
  mesh = MeshData{};
  if (resourceType == kResourceMeshText) {
    SYParser dialect;
    MeshTextReader reader(text, dialect, mesh);
    ReadMeshText(reader);
  } else if (resourceType == kResourceDXF) {
    DXFParser dialect;
    MeshTextReader reader(text, dialect, mesh);
    ReadDXFFile(reader);
  }
  if (!mesh.index) return true;
  // A file with faces alone refers to the points the target already has.
  const int32_t pointCount = mesh.points ? int32_t(mesh.points->size()) : currentPointCount;
  if (const std::optional<int32_t> entry = EntryBeyondPoints(*mesh.index, pointCount)) {
    // The message counts points from 1, so entry 8 is reported as point 9; widening to 64 bits
    // keeps the addition from overflowing at the largest entry.
    fault = "names the point " + std::to_string(int64_t(*entry) + 1) + " in a face, but has " +
            std::to_string(pointCount) + " points";
    // Dropping the parsed data as well keeps a caller from applying half a mesh.
    mesh = MeshData{};
    return false;
  }
  return true;
}

bool LoadGeometryStreamResource(FaceSet& target, const char* fileName, const char* baseFolder,
                                ThreadPreload* preload) {
  if (!fileName || !*fileName) return false;
  const char* kindFolder = nullptr;
  const uint16_t type = CheckResourceType(fileName, kindFolder);
  if (type < kResourceMeshText || type > 29) return false;
  // A face set compiled on a preload worker is not the main thread's yet,
  // but the file search and the error log are.
  std::optional<GlobalLock> lock;
  // Once taken, the lock is held until the function returns, so it also covers parsing, fault
  // logging and the change to the target. Calls without a preload take none.
  if (preload) lock.emplace();
  auto* application = g_appContext ? dynamic_cast<AppModel*>(g_appContext->appModel) : nullptr;
  std::string found;
  // Without an application model there is no search, and the file is reported as missing.
  FILE* file = application ? application->SearchFile(fileName, found, &target, kindFolder, nullptr, baseFolder,
                                                     nullptr, preload)
                           : nullptr;
  if (!file) {
    LogMeshFault(target, fileName, "is missing or cannot be read");
    return false;
  }
  const std::string text = WholeFile(file);
  CloseFile(file);
  MeshData mesh;
  std::string fault;
  if (!ReadMeshData(text, type, ElementCount(target.GetPoints()), mesh, fault)) {
    LogMeshFault(target, fileName, fault);
    return false;
  }
  // A file that yielded neither points nor faces returns false without a log entry and leaves the
  // target untouched.
  return (mesh.points || mesh.index) && ApplyMeshData(target, mesh);
}
