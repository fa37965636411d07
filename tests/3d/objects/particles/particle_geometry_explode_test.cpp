// A geometry's "Explode" takes a particle explosion: a script hands it one
// and the geometry breaks in a copy of it.
#include <cstring>

#include "engine/3d/objects/particles/particle_system.h"
#include "engine/script/types/obj_name.h"
#include "tests/3d/objects/walkthrough/walk_test_support.h"

namespace particle_geometry_explode_test {
namespace {

// Compiles a script in which a board explodes with a given explosion, runs it and looks through
// the world's children for the copy made. The declared type of the parameter is looked up first,
// since it is what lets the script pass a ParticleExplosion.
class GeometryExplode : public walk_test::WalkFixture {};

// Walks from the class to its method and on to the parameter by name; a missing link at any stage
// ends in null.
ObjType* ExplodeParameterType() {
  ObjType* geometry = RegisteredType("Geometry");
  auto* method = geometry ? dynamic_cast<ObjClass*>(geometry->MyChild("Explode")) : nullptr;
  ObjType* io = method ? method->FirstIO() : nullptr;
  for (ObjTupleEleName* e = io ? io->FirstElement() : nullptr; e; e = io->NextElement(e))
    if (e->Name() && std::strcmp(e->Name(), "explosion") == 0) return e->declaredType;
  return nullptr;
}

TEST_F(GeometryExplode, TheExplosionParameterIsTypedAndAScriptCallBreaksTheGeometryInACopy) {
  // Without this check two failed lookups would compare equal as null and the next line would
  // pass.
  ASSERT_NE(RegisteredType("ParticleExplosion"), nullptr);
  EXPECT_EQ(ExplodeParameterType(), RegisteredType("ParticleExplosion"));
  ASSERT_EQ(CompileBodyInto(root_,
                            "object world : World3D {"
                            " object board : Shape3D { object face : Plane { x_size = 2; y_size = 2; }; surface = face; };"
                            " object blast : ParticleExplosion { };"
                            " func Go() { board.Explode(blast); } };",
                            text_),
            0)
      << text_;
  NamedObject* world = Child(root_, "world");
  NamedObject* board = Child(world, "board");
  NamedObject* blast = Child(world, "blast");
  TaggedValue result;
  world->CallScript("Go", nullptr, result);
  result.Clearance();
  int copies = 0;
  for (TreeNode* child : ChildrenOf(world))
    if (auto* copy = dynamic_cast<ParticleExplosion*>(child); copy && copy != blast) {
      ++copies;
      // The copy has the board as its template and removes itself when done, while the script's
      // own explosion stays in the world and is skipped by the loop.
      EXPECT_EQ(copy->particle, board);
      EXPECT_TRUE(copy->delete_when_done);
    }
  EXPECT_EQ(copies, 1);
}

}  // namespace
}  // namespace particle_geometry_explode_test
