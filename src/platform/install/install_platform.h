#pragma once
// Every platform system, added to an engine in one written order.
//
// Each frame phase runs its systems in the order they were added (see
// FrameSystem), so this order is the order within a phase, whatever game
// code happens to touch first:
//
//   settings            a service: everything below reads it
//   main-thread queue   step 1: SDK events carried over before anything else runs
//   device              a service: reachability, platform, memory (device.* settings)
//   UI input            step 2: queued button presses, releases and clicks
//   drag input          step 2: after the clicks, so a click lands before a drag starts from it
//   physics world       step 3: the physics step, then contact and trigger callbacks
//   render settings     a service: fog and quality
//   preference store    step 6: the flush, after the scene load (store.path; none when unset)
//
// The `current()` accessors of these systems return the installed one; they
// never create one, so a system missing here is a programmer error (assert).
// A system added later (a window's draw step, an ad network) comes after these.

namespace tw {
class Engine;
class Settings;

void installPlatform(Engine& engine, const Settings& settings);
// With empty settings (tests): no preference store, device defaults.
void installPlatform(Engine& engine);
}  // namespace tw
