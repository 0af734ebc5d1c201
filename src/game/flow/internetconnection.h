#pragma once
// The startup gate of the menu scene. On the first menu start of a run it
// shows the maker's splash for 3 s, then the connecting screen; from 5 s on it
// checks reachability once a second. An attempt runs 8 s with progress bars
// and ends with the connected or the not-connected panel; the first success
// activates `Ads` and, 10 s after its check, shows `MenuPanel` for 3 s before
// `soundbg` comes on. Back from a game scene (`loadnotagain` 1) the splash and
// the connecting screen are skipped, but the checks go on so that a lost
// network closes the gate again.
//
// The three class-wide flags carry the gate's state across scene loads:
//   check        1 while the gate is closed and waits for a reachable check
//   checknot     1 while an attempt runs (started, not yet ended by `reached`)
//   loadnotagain 1 once the player came back to the menu in this run

#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/scene.h"  // field traits of object references

namespace tw {

class InternetConnection : public Behaviour<InternetConnection> {
 public:
  static constexpr const char* kClassName = "InternetConnection";
  static void describe(ClassBuilder<InternetConnection>& b);

  // A gate missing any of its objects refuses the scene.
  void awake() override;
  void start() override;

  // Calls by name (delayed and repeating); the gate's steps.
  void checkagain();
  void connectingagain();
  void notreached();
  void reached();
  void menuative();
  void Loadresourceoff();
  void companyoff();

  // ---- fields, in declaration order ----
  ObjectRef connectingpanel;
  ObjectRef connectedpanel;
  ObjectRef notconnected;
  ObjectRef MenuPanel;
  ObjectRef MainConnectingPanel;
  ObjectRef companysplesh;
  ObjectRef Bars;
  static inline std::int32_t check = 0;
  static inline std::int32_t checknot = 0;
  ObjectRef soundbg;
  static inline std::int32_t loadnotagain = 0;
  ObjectRef Ads;
};

}  // namespace tw
