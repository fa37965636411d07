// The drawing passes of a World3D.
#include <GL/gl.h>

#include "engine/3d/scene/model_3d.h"
#include "engine/platform/draw/v3d_primitives.h"

// Until the scene passes draw here, a frame shows the world's background
// colour over the cleared depth buffer.
void Model3D::DrawWorld(XY& position, WH& size, const os::Region* clip) {
  V3dCreateViewPort(position, size, clip);
  glClearColor(bkgColor.red / 255.0f, bkgColor.green / 255.0f, bkgColor.blue / 255.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);
  glFinish();
}
