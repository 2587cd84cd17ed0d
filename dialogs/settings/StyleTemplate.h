// Colour, font and option schemes kept in the template files of the settings folder, applied
// to the global settings object.
#pragma once

#include <string>
#include <vector>

// Kind bits: 1 colours (and options), 2 fonts, 8 system options.
std::string GetTemplateFileName(int kindBits);
// Settings folder + file name; a missing file is created empty.
std::string GetTemplateFilePath(int kindBits);

// Appends one field list per key of [name] of the kind's file (an empty name: the file's
// template in [system] of the main profile, -1 when there is none), then one per key of
// "系统通用设置" of BasicParamSet.cfg. Returns the number of lists.
int ReadTemplateSection(const std::string& name, std::vector<std::vector<std::string>>& lines,
                        int kindBits);

// Applies the colour (and option) scheme and the font scheme to the settings object; empty
// names stand for the current schemes. -1 when no colour scheme name can be found, else 0.
// Kind bit 4 with rows reads the column group of that name (and the general settings lines)
// into rows instead, applies nothing and returns the number of rows.
int LoadStyleTemplate(const std::string& colourName, const std::string& fontName, int kindBits,
                      std::vector<std::vector<std::string>>* rows = nullptr);

// Copies the factory colours, fonts and options back into the entries of the same number, and
// the factory option word into the settings object.
void RestoreDefaultSettings();

// The section names (template names) of the colour templates (kind 1, ColorTempl.cfg) or the
// font templates (kind 2, FontTempl.cfg) in file order; empty for a missing file.
void ReadTemplateSectionNames(std::vector<std::string>& names, int kind);
