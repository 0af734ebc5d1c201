#pragma once
// Reading what a template's author set, while a scene is being built.
//
// Templates are recipes, so the only way to see their settings is to build
// one. The copy is built under an inactive holder, so none of its components
// wakes or reaches physics, handed to `look`, and destroyed before it ever
// goes live.

#include <functional>

namespace tw {
class GameObject;
class Scene;
struct Template;

void inspectTemplate(Scene& scene, const Template& t, const std::function<void(GameObject& root)>& look);
}  // namespace tw
