#include "app/render/impostor_shaders.h"

namespace tw {

const char* const kImpostorVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 iModel0;
layout(location = 2) in vec4 iModel1;
layout(location = 3) in vec4 iModel2;
layout(location = 4) in vec4 iModel3;
layout(location = 5) in vec4 iToShape0;
layout(location = 6) in vec4 iToShape1;
layout(location = 7) in vec4 iToShape2;
layout(location = 8) in vec4 iEyeKind;
uniform mat4 uViewProj;
uniform float uQuad;
flat out vec4 vToShape0;
flat out vec4 vToShape1;
flat out vec4 vToShape2;
flat out vec4 vEyeKind;
void main() {
  vToShape0 = iToShape0;
  vToShape1 = iToShape1;
  vToShape2 = iToShape2;
  vEyeKind = iEyeKind;
  if (uQuad > 0.5) {
    // A rectangle on the screen: its corners in iModel0, its depth in iModel1.x.
    gl_Position = vec4(mix(iModel0.xy, iModel0.zw, aPos.xz + 0.5), iModel1.x, 1.0);
    return;
  }
  vec3 p = aPos;
  if (iEyeKind.w > 0.5) p.y *= 2.0;
  gl_Position = uViewProj * (mat4(iModel0, iModel1, iModel2, iModel3) * vec4(p, 1.0));
}
)";

// The pixel's ray, turned into the shape's space, meets the sphere of radius
// 0.5 (the capsule about the segment from y -0.5 to 0.5, the cylinder from y
// -1 to 1) at distance t along its unit direction there; the same t over the
// turned ray's length steps along the world's ray, so the hit's world position
// needs no model matrix. Roots are found from the ray's nearest approach to
// the centre (or the axis), which keeps them exact for shapes far from the
// eye. The normal in the shape's space is turned by the inverse transpose, as
// the meshes' normals are. A hit behind the eye or in front of the near plane
// shows nothing, as a culled mesh does; a shape with the eye inside it never
// gets here (the batch leaves it out), so the nearest hit in front is always
// on the side facing the eye.
const char* const kImpostorFragment = R"(
uniform mat4 uPixelRay;
uniform mat4 uViewProj;
flat in vec4 vToShape0;
flat in vec4 vToShape1;
flat in vec4 vToShape2;
flat in vec4 vEyeKind;
out vec4 fragColor;
// Distance along unit `u` from `o` to a sphere of radius 0.5 about the origin; negative for a miss.
float sphereHit(vec3 o, vec3 u) {
  float b = dot(o, u);
  vec3 q = o - b * u;
  float h = 0.25 - dot(q, q);
  return h < 0.0 ? -1.0 : -b - sqrt(h);
}
void main() {
  vec3 ray = (uPixelRay * vec4(gl_FragCoord.xy, 1.0, 0.0)).xyz;
  vec3 d = mat3(vToShape0.xyz, vToShape1.xyz, vToShape2.xyz) * ray;
  float len = length(d);
  vec3 u = d / len;
  vec3 o = vEyeKind.xyz;
  float t;
  vec3 n;
  if (vEyeKind.w < 0.5) {
    t = sphereHit(o, u);
    n = o + t * u;
  } else {
    // A capsule or a cylinder: the side first, the infinite cylinder of radius 0.5 about y.
    float a = dot(u.xz, u.xz);
    float b = dot(o.xz, u.xz);
    t = -1.0;
    float y = o.y;
    if (a > 1e-6) {
      vec2 q = o.xz - (b / a) * u.xz;
      float h = 0.25 - dot(q, q);
      if (h < 0.0) discard;
      t = (-b - sqrt(h * a)) / a;
      y = o.y + t * u.y;
    }
    // A capsule's ends are balls about the segment's ends, a cylinder's flat
    // caps at y 1 and -1, whichever the ray meets the infinite cylinder beyond.
    float end = vEyeKind.w < 1.5 ? 0.5 : 1.0;
    if (a > 1e-6 && abs(y) <= end) {
      n = o + t * u;
      n.y = 0.0;
    } else if (vEyeKind.w < 1.5) {
      vec3 c = vec3(0.0, y > 0.0 ? 0.5 : -0.5, 0.0);
      t = sphereHit(o - c, u);
      n = o + t * u - c;
    } else {
      float side = o.y > 0.0 ? 1.0 : -1.0;
      if (abs(u.y) < 1e-6) discard;
      t = (side - o.y) / u.y;
      vec3 p = o + t * u;
      if (dot(p.xz, p.xz) > 0.25) discard;
      n = vec3(0.0, side, 0.0);
    }
  }
  if (t <= 0.0) discard;
  vec3 world = uCameraPos + (t / len) * ray;
  vec4 clip = uViewProj * vec4(world, 1.0);
  if (clip.z < -clip.w) discard;
  gl_FragDepth = 0.5 + 0.5 * clip.z / clip.w;
  vec3 normal = vec3(dot(vToShape0.xyz, n), dot(vToShape1.xyz, n), dot(vToShape2.xyz, n));
  vec3 color = vec3(vToShape0.w, vToShape1.w, vToShape2.w);
  float keep = fogKeep(world);
  if (vEyeKind.w > 1.5 && n.y == 0.0) {
    // The mesh of a cylinder's side has corners only at its ends, and its fog
    // is worked out there and carried straight between them: so here, for a
    // long pole whose ends lie at quite different depths.
    float y = (o + t * u).y;
    vec3 along = inverse(mat3(vToShape0.xyz, vToShape1.xyz, vToShape2.xyz))[1];
    keep = mix(fogKeep(world - (1.0 + y) * along), fogKeep(world + (1.0 - y) * along), 0.5 * (1.0 + y));
  }
  fragColor = vec4(mix(uFogColor.rgb, shadeSeen(-normalize(ray), normal, color), keep), uAlpha);
}
)";

// The shadows (see ImpostorShadows): a point of the plane, in the shape's
// space, and the light's direction there; the point is in the shadow when
// its line along the light meets the unit shape (flattening the whole shape
// along the light, as the meshes' outlines do). The fog is per corner, as
// the outlines' is.
const char* const kImpostorShadowVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aInShape;
layout(location = 2) in vec4 aAlongKind;
uniform mat4 uViewProj;
out vec4 vInShapeKeep;
flat out vec4 vAlongKind;
void main() {
  vInShapeKeep = vec4(aInShape, fogKeep(aPos));
  vAlongKind = aAlongKind;
  gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

const char* const kImpostorShadowFragment = R"(
uniform vec4 uFogColor;
uniform float uAlpha;
uniform vec3 uColor;
in vec4 vInShapeKeep;
flat in vec4 vAlongKind;
out vec4 fragColor;
void main() {
  vec3 o = vInShapeKeep.xyz;
  vec3 d = vAlongKind.xyz;
  bool meets;
  if (vAlongKind.w < 0.5) {
    // The line's nearest approach to the centre.
    vec3 q = o - (dot(o, d) / dot(d, d)) * d;
    meets = dot(q, q) <= 0.25;
  } else if (vAlongKind.w < 1.5) {
    // Its nearest approach to the segment from y -0.5 to 0.5: flattened
    // across the line, the nearest point of the flattened segment.
    vec3 po = o - (dot(o, d) / dot(d, d)) * d;
    vec3 pe = vec3(0.0, 1.0, 0.0) - (d.y / dot(d, d)) * d;
    float pp = dot(pe, pe);
    float y = pp > 1e-8 ? clamp(dot(po, pe) / pp, -0.5, 0.5) : 0.0;
    vec3 q = po - y * pe;
    meets = dot(q, q) <= 0.25;
  } else {
    // Where the line is within the radius of the axis, and where between
    // the caps: it meets the cylinder when the two overlap.
    float a = dot(d.xz, d.xz);
    float b = dot(o.xz, d.xz);
    float c = dot(o.xz, o.xz) - 0.25;
    float lo = -1e30, hi = 1e30;
    if (a > 1e-8) {
      float h = b * b - a * c;
      if (h < 0.0) discard;
      h = sqrt(h);
      lo = (-b - h) / a;
      hi = (-b + h) / a;
    } else if (c > 0.0) {
      discard;
    }
    if (abs(d.y) > 1e-8) {
      float s0 = (-1.0 - o.y) / d.y, s1 = (1.0 - o.y) / d.y;
      lo = max(lo, min(s0, s1));
      hi = min(hi, max(s0, s1));
    } else if (abs(o.y) > 1.0) {
      discard;
    }
    meets = lo <= hi;
  }
  if (!meets) discard;
  fragColor = vec4(mix(uFogColor.rgb, uColor, vInShapeKeep.w), uAlpha);
}
)";

}  // namespace tw
