// Applying the colour, font and hot-key templates of the current style at start-up.
#pragma once

#include <string>

namespace plat {
class Window;
}

// Part bits of ApplyStyleTemplate.
inline constexpr int kStyleColours = 1;
inline constexpr int kStyleFonts = 2;
inline constexpr int kStyleRestyleWindow = 4;

// Applies the templates to the global settings object; empty names mean the current ones.
// -1 when no colour template can be found, else 0.
int ApplyStyleTemplate(const std::string& colourName, const std::string& fontName, int parts,
                       plat::Window* window);

// The key table of the current hot-key template, from its file in the Keyboard/ folder;
// false when no template is named or its file cannot be read.
bool LoadHotKeyTemplate(int reserved);
// The template file last loaded (empty when none).
std::string GetLoadedHotKeyTemplate();
