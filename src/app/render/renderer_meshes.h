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

// The mesh to draw for `kind` when its round outline spans `pixelRadius`
// pixels on the screen: a sphere or a capsule that small takes a mesh of
// fewer faces, whose outline falls inside the full mesh's by under a third of
// a pixel. Every other kind, and anything drawn larger, keeps its own mesh.
MeshKind meshForSize(MeshKind kind, float pixelRadius);

// How many pixels the round outline of a mesh drawn with `model` spans at
// most, seen through `viewProj` from `eye` on a screen whose vertical scale is
// `pixelsAtUnitDepth` (the projection's [1][1] times half the height): the
// radius over the depth, widened for a shape off the middle of the view, as
// perspective stretches it there. Infinite for a shape the eye is within.
float pixelRadius(const glm::mat4& model, const glm::mat4& viewProj, const Vec3& eye, float pixelsAtUnitDepth);

// How far, as a share of the radius, a round mesh's outline can fall inside
// the true circle (0 for the kinds that are not round).
float outlineShortfall(MeshKind kind);

// Whether a mesh encloses a solid (every kind but the plane, which is seen from both sides).
bool isClosed(MeshKind kind);

}  // namespace tw
