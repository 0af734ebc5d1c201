#pragma once
// Words on the HUD may name one of its controls in braces: "Hold {Throw},
// then let go". The player reads in its place how that control is worked on
// the device they used last, as the front end's PromptWords says ("[Space]",
// "[RT]"); where it says nothing (a touch screen, no front end, nothing bound)
// the on-screen control itself is named: "the Throw button".

#include <functional>
#include <string>
#include <string_view>

namespace tw {

// What stands for the control of this name ("Throw", "Inventory", "Spear"); empty: name the on-screen control.
using PromptWords = std::function<std::string(std::string_view control)>;

// The text with every "{Name}" (letters only) filled in; other braces stay as they are.
std::string withPrompts(std::string_view text, const PromptWords& words = {});
// Whether the text names a control at all (most do not, and are drawn as they are).
bool namesControls(std::string_view text);

}  // namespace tw
