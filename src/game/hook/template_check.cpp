/*
 * Builds a throwaway copy of a template inside one scene batch and lets the caller read it.
 */
#include "game/hook/template_check.h"

#include "platform/core/scene.h"

namespace tw {

void inspectTemplate(Scene& scene, const Template& t, const std::function<void(GameObject& root)>& look) {
  scene.buildBatch([&] {
    GameObject& holder = scene.create("template check: " + t.name);
    holder.setActive(false);
    GameObject& copy = holder.addChild(t.name);
    if (t.build) t.build(copy);
    // The copy goes with its holder right after this call, so look must not keep the reference.
    look(copy);
    scene.destroy(holder);
  });
}

}  // namespace tw
