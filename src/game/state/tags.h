#pragma once
// Scene tags: case-sensitive labels by which components find objects and
// recognise contact partners. Separate from the store's keys: the tag
// "Leaves" is not the key "leaves". The debris and collection-label tags of
// each resource kind are in resource_kinds.h.

#include <array>

namespace tw::tags {

inline constexpr const char* kPlayer = "Player";
inline constexpr const char* kStartpoint = "startpoint";          // where the fishing line starts
inline constexpr const char* kHookstartpoint = "hookstartpoint";  // the hook's rest pose at the launcher
inline constexpr const char* kInstant = "instant";                // the aiming object; forward is the throw direction
inline constexpr const char* kRaft = "Raft";                      // every raft piece
inline constexpr const char* kWater = "water";                    // the sea's trigger volume
inline constexpr const char* kDestroy = "destroy";                // volumes where drifting debris leaves play
inline constexpr const char* kRope = "Rope";                      // floating rope: caught, never counted
inline constexpr const char* kGrass = "Grass";
inline constexpr const char* kWood = "wood";
inline constexpr const char* kStone = "Stone";
inline constexpr const char* kShark = "Shark";
inline constexpr const char* kBox = "Box";  // targets of the diagnostic probes

// Debris tags, in the order a hook compares a contact partner with them.
inline constexpr std::array<const char*, 12> kCatchable = {"Leaves", "barrel", "metal",   "Rope",   "plank", "cloth",
                                                           "bottle", "oil",    "medikit", "crates", "Fish",  "bush"};

// Tags a drifting debris object never collides with.
inline constexpr std::array<const char*, 6> kDebrisIgnore = {"Grass", "Rope", "barrel", "wood", "Stone", "Fish"};

}  // namespace tw::tags
