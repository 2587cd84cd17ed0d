// Qt's own dialogs (font, colour, file, print, message boxes) in the program's language.
#pragma once

#include <string>

namespace plat {

// The program's language; the application object loads Qt's translations for it when made.
inline constexpr const char* kProgramLocale = "zh_CN";

// Puts Qt's translations for the locale in place of the ones loaded before; false when Qt has
// none installed for it (its dialogs then stay as they were).
bool loadQtTranslations(const std::string& locale);

}  // namespace plat
