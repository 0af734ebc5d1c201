#pragma once
// The meshes the renderer draws, at size 1 (see MeshKind). Every closed mesh
// winds its triangles counter-clockwise seen from outside (by the right-hand
// rule, (b - a) x (c - a) points out), so the renderer can skip the faces that
// turn away from the camera, and, for a shadow, the faces that turn away from
// the sun: the half that remains covers the same pixels.

#include <vector>

#include "app/render/gl.h"
#include "app/render/looks.h"
#include "platform/core/math.h"

namespace tw {

struct MeshData {
  struct Vertex {
    Vec3 position;
    Vec3 normal;
  };
  std::vector<Vertex> vertices;
  std::vector<GLuint> indices;

  // Two triangles a-b-c, a-c-d.
  void quad(GLuint a, GLuint b, GLuint c, GLuint d) { indices.insert(indices.end(), {a, b, c, a, c, d}); }
};

MeshData meshData(MeshKind kind);

// Whether a mesh encloses a solid (every kind but the plane, which is seen from both sides).
bool isClosed(MeshKind kind);

}  // namespace tw
