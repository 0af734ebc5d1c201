#pragma once
// The stages of the impostor program (see ImpostorBatch). The vertex stage
// places the shape's box, stretched to height 2 for the long ones, and hands
// the fragments, flat, the inverse of the shape's turning part (the colour in
// w) and the eye in the shape's space (the kind in w). The fragment stage is
// linked after the camera uniform, the fog function and the lighting the
// other lit programs share (uCameraPos, fogKeep, shadeSeen).

namespace tw {

extern const char* const kImpostorVertex;
extern const char* const kImpostorFragment;
// The round shapes' shadows (see ImpostorShadows); the vertex stage is linked
// after the camera uniform and the fog function.
extern const char* const kImpostorShadowVertex;
extern const char* const kImpostorShadowFragment;

}  // namespace tw
