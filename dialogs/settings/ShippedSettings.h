// What a fresh install starts with, so that every setting the user changes has a place to go:
// a named page style, the factory colours and fonts as schemes, and a keyboard file.
#pragma once

inline constexpr const char* kShippedStyleName = "经典风格";
inline constexpr const char* kShippedColourScheme = "黑色经典";
inline constexpr const char* kShippedLightScheme = "白色经典";
inline constexpr const char* kShippedFontScheme = "缺省字体";
inline constexpr const char* kShippedKeyboard = "缺省键盘";

// Writes what is missing (never replaces a file or a name the user has) and makes the shipped
// names current where no name is: the style in windowstyle.ini, the schemes in ColorTempl.cfg
// and FontTempl.cfg (with their ".bak" copies for restoring the defaults), the keyboard file in
// Keyboard/, the hot-key help's lines in Setting/ShortCut.ini. Called once at start, after the
// factory tables are built and before the current style and schemes are applied.
void InstallShippedSettings();

// The colour of the light scheme for a colour (0x00BBGGRR) of the dark one: greys turn over
// (black ground to white, light text to dark), coloured entries keep their hue, darker so that
// they read on white.
unsigned LightSchemeColour(unsigned colour);

