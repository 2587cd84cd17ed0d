// Colour, font, option and column-group schemes kept in the template files of the settings
// folder, read, written and applied to the global settings object.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Kind bits: 1 colours (and options), 2 fonts, 8 system options, 0x80 external programs,
// anything else column groups. The first bit set in that order chooses the file.
inline constexpr int kTemplateColours = 0x01;
inline constexpr int kTemplateFonts = 0x02;
inline constexpr int kTemplateColumnGroups = 0x04;
inline constexpr int kTemplateOptions = 0x08;
inline constexpr int kTemplateExternalPrograms = 0x80;
// The section of BasicParamSet.cfg that belongs to no scheme.
inline constexpr const char* kGeneralSettingsSection = "系统通用设置";

std::string GetTemplateFileName(int kindBits);
// Settings folder + file name; a missing file is created empty.
std::string GetTemplateFilePath(int kindBits);
// The profile's current scheme of a kind: [system] of Brannock.ini, keyed by the file name.
std::string GetCurrentTemplateName(int kindBits);

// Appends one field list per key of [name] of the kind's file (an empty name: the file's
// template in [system] of the main profile, -1 when there is none), then one per key of
// "系统通用设置" of BasicParamSet.cfg. Returns the number of lists.
int ReadTemplateSection(const std::string& name, std::vector<std::vector<std::string>>& lines,
                        int kindBits);

// Appends the section names of the kind's file in file order; the number of names after it.
int ReadTemplateSectionNames(std::vector<std::string>& names, int kindBits);

// One row of a settings list: its kind (kTemplateColours, kTemplateFonts, kTemplateOptions; another
// is passed over) and the entry's id in the global settings object, or a column id.
struct StyleTemplateRow {
    int kind = 0;
    std::uint32_t id = 0;
};

// Writes the rows into the scheme name: colours into [name] of ColorTempl.cfg (other keys stay),
// fonts into a rewritten [name] of FontTempl.cfg, option bits into "系统通用设置"; with kind 4
// the rows' column ids into a rewritten [name] of TableColGroup.cfg. A colour or font scheme
// saved becomes the current one; no rows forget the name as current. An empty name writes
// nothing.
void SaveStyleTemplateRows(const std::string& name, const std::vector<StyleTemplateRow>& rows, int kindBits);

// Writes the column ids, in this order, as the column group of that name in TableColGroup.cfg
// (the section rewritten; ids the column dictionary doesn't know are left out). An empty name
// writes nothing and gives false.
bool SaveColumnGroup(const std::string& name, const std::vector<std::uint16_t>& ids);
// True when TableColGroup.cfg holds a column group of that name.
bool HasColumnGroup(const std::string& name);

// Writes every listed colour (kind bit 1) or every font (kind bits 2) of the settings object as
// the scheme of that name, replacing the section; the current scheme names stay. False when
// the file can't be written.
bool WriteSchemeOfSettings(const std::string& name, int kindBits);

// Applies the colour (and option) scheme and the font scheme to the settings object; empty
// names stand for the current schemes. -1 when no colour scheme name can be found, else 0.
// Kind bit 4 with rows reads the column group of that name (and the general settings lines)
// into rows instead, applies nothing and returns the number of rows.
int LoadStyleTemplate(const std::string& colourName, const std::string& fontName, int kindBits,
                      std::vector<std::vector<std::string>>* rows = nullptr);
// LoadStyleTemplate with the name as the font scheme for kind bits 2, else as the colour one.
int ApplyStyleTemplate(const std::string& name, int kindBits,
                       std::vector<std::vector<std::string>>* rows = nullptr);
// Applies one colour ("1;id;pen;width;colour") or option ("8;id;kind;value") line; others
// are ignored.
void ApplyColourTemplateLine(const std::vector<std::string>& fields);

// Copies the factory settings back into the entries of the same number: with kind bit 1 the
// colours and value options, with kind bit 2 the fonts; then the factory option word.
void RestoreDefaultSettings(int kindBits = kTemplateColours | kTemplateFonts);
