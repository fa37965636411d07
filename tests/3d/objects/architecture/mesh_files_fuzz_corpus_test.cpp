// The mesh file fuzz target's corpus replayed through its entry: every input
// is read within its caps and whatever is accepted goes into a face set.
#include <gtest/gtest.h>

#include "fuzz/mesh_files_fuzz_entry.h"
#include "tests/3d/geometry/face_set_test_support.h"
#include "tests/support/fuzz_corpus.h"

namespace {

using MeshFilesFuzzCorpus = face_set_test::FaceSetWorld;

TEST_F(MeshFilesFuzzCorpus, EveryInputIsReadWithinItsCapsIntoAFaceSet) {
  const auto inputs = FuzzCorpusInputs("fuzz_mesh_files");
  ASSERT_FALSE(inputs.empty());
  for (const auto& input : inputs) {
    SCOPED_TRACE(input.filename().string());
    const std::string bytes = ReadFuzzCorpusInput(input);
    EXPECT_EQ(mesh_files_fuzz::RunMeshFilesFuzzInput(world_, reinterpret_cast<const uint8_t*>(bytes.data()),
                                                     bytes.size()),
              0);
  }
}

}  // namespace
