// Motion files: a BVH file of 31 joints (a six-channel root and 30
// rotation joints in five limbs of six, each ended by an End Site) and
// 10,000 frames (about 6 MB of text), read into a Motion3D's skeleton by
// the engine (the application's file search, the reader, the Joint3D tree
// with its streams) beside Assimp's BVH importer reading the same file in
// the same run. The median of the repetitions stands for each. The report
// ends with the joints and frames each side made and the line
// "bvh load: engine / Assimp ratio = <x>".
#include <assimp/anim.h>
#include <assimp/scene.h>
#include <benchmark/benchmark.h>

#include <assimp/Importer.hpp>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>

#include "bench/bench_ratio.h"
#include "engine/3d/geometry/face_set.h"
#include "engine/3d/objects/motion/joint_3d.h"
#include "engine/3d/objects/motion/motion_3d.h"
#include "engine/3d/scene/model_3d.h"
#include "engine/3d/three_d_module.h"
#include "engine/animation/animation_module.h"
#include "engine/app/app_context.h"
#include "engine/app/app_model.h"
#include "engine/core/memory.h"
#include "engine/platform/draw/drawing_module.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "tests/support/temp_folder.h"

namespace {

constexpr int kLimbs = 5;
constexpr int kLimbJoints = 6;  // 1 root + 5 x 6 joints = 31
constexpr int kFrames = 10000;
constexpr const char* kFileName = "walk.bvh";

std::string Number(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4f", v);
  return text;
}

std::string MotionFile() {
  std::string out = "HIERARCHY\nROOT Hips\n{\n  OFFSET 0.0 0.0 0.0\n"
                    "  CHANNELS 6 Xposition Yposition Zposition Zrotation Xrotation Yrotation\n";
  std::string closing;
  for (int limb = 0; limb < kLimbs; ++limb) {
    std::string indent = "  ";
    for (int k = 0; k < kLimbJoints; ++k) {
      out += indent + "JOINT Limb" + std::to_string(limb) + "_" + std::to_string(k) + "\n" + indent + "{\n";
      indent += "  ";
      out += indent + "OFFSET " + Number(limb - 2.0) + " " + Number(3.0) + " " + Number(0.5 * k) + "\n";
      out += indent + "CHANNELS 3 Zrotation Xrotation Yrotation\n";
    }
    out += indent + "End Site\n" + indent + "{\n" + indent + "  OFFSET 0.0 1.0 0.0\n" + indent + "}\n";
    for (int k = kLimbJoints; k > 0; --k) {
      indent.resize(indent.size() - 2);
      out += indent + "}\n";
    }
  }
  out += "}\nMOTION\nFrames: " + std::to_string(kFrames) + "\nFrame Time: 0.033333\n";
  for (int f = 0; f < kFrames; ++f) {
    out += Number(std::sin(f * 0.01)) + " " + Number(90.0) + " " + Number(f * 0.02);
    for (int c = 0; c < 3 + 3 * kLimbs * kLimbJoints; ++c) out += " " + Number(std::sin(f * 0.05 + c) * 45.0);
    out += "\n";
  }
  return out;
}

struct Loaded {
  long engineJoints = -1, engineFrames = -1;
  long assimpJoints = -1, assimpFrames = -1;
};

long CountJoints(Joint3D* joint) {
  long n = 1;
  for (Joint3D* child : joint->ChildJoints()) n += CountJoints(child);
  return n;
}

void EngineLoad(benchmark::State& state, Motion3D& motion, Loaded& loaded) {
  for (auto _ : state)
    if (!motion.LoadMotionFile()) state.SkipWithError("not loaded");
  if (Joint3D* root = motion.Skeleton()) loaded.engineJoints = CountJoints(root);
  loaded.engineFrames = motion.frames;
}

void AssimpLoad(benchmark::State& state, const std::string& path, Loaded& loaded) {
  for (auto _ : state) {
    Assimp::Importer importer;
    const aiScene* scene = importer.ReadFile(path, 0);
    if (!scene || scene->mNumAnimations == 0) {
      state.SkipWithError(importer.GetErrorString());
      return;
    }
    const aiAnimation* animation = scene->mAnimations[0];
    loaded.assimpJoints = animation->mNumChannels;
    loaded.assimpFrames = animation->mNumChannels ? animation->mChannels[0]->mNumRotationKeys : 0;
  }
}

class BvhReporter : public bench::ComparisonReporter {
 public:
  explicit BvhReporter(const Loaded& loaded)
      : ComparisonReporter({{"bvh load", "BVH/engine_load/repeats:5", "BVH/assimp_read_file/repeats:5"}}, "Assimp"),
        loaded_(loaded) {}
  void Finalize() override {
    // The engine counts the End Sites as joints; Assimp animates the 31
    // joints with channels.
    std::printf("\njoints: engine %ld, Assimp %ld; frames: engine %ld, Assimp %ld\n", loaded_.engineJoints,
                loaded_.assimpJoints, loaded_.engineFrames, loaded_.assimpFrames);
    ComparisonReporter::Finalize();
  }

 private:
  const Loaded& loaded_;
};

}  // namespace

int main(int argc, char** argv) {
  const EngineModule modules[] = {kDrawingModule, kAnimationModule, k3DModule};
  RegisterModules(modules);
  AppContext context;
  context.appModel = new AppModel("App");
  TempFolder folder;
  std::ofstream(folder / kFileName, std::ios::binary) << MotionFile();
  auto* world = dynamic_cast<Model3D*>(context.GetObjectClass("World3D")->NewObject("world", nullptr));
  auto* body = new FaceSet("body", world);
  auto* motion = new Motion3D(RegisteredType("Motion3D")->ClassID(), "walk", body);
  const std::string path = folder / kFileName;
  motion->motion_file = NewString(path.c_str());
  Loaded loaded;
  benchmark::RegisterBenchmark("BVH/engine_load", [&](benchmark::State& s) {
    EngineLoad(s, *motion, loaded);
  })->Unit(benchmark::kMillisecond)->Repetitions(5);
  benchmark::RegisterBenchmark("BVH/assimp_read_file", [&](benchmark::State& s) {
    AssimpLoad(s, path, loaded);
  })->Unit(benchmark::kMillisecond)->Repetitions(5);
  BvhReporter reporter(loaded);
  const int status = bench::RunBenchmarks(argc, argv, reporter);
  TreeNode::Free(world);
  return status;
}
