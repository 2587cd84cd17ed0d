// The indicator combinations: named pane layouts of the chart pages, one key each in the profile
// section "我的收藏夹". A combination's text lists its panes separated by ";", and within a pane
// the main figure or formula first, then the overlaid formulas, separated by ",".
#pragma once

#include "dialogs/TechUnionItem.h"

#include <string>
#include <vector>

class PageAccess;
namespace plat {
class ComboBox;
}

inline constexpr const char* kTechUnionDefaultName = "缺省";
inline constexpr const char* kTechUnionDefaultValue = "VOL;MACD";

// The profile section of the combinations (string resource 30555).
std::string TechUnionSection();

// Appends the combination names in file order; the array's size, or 0 with the array untouched
// when the profile is missing or empty.
int GetTechUnionNames(std::vector<std::string>& names);
// As GetTechUnionNames, but a profile without "缺省" first gains "缺省"="VOL;MACD" (the settings
// page and the chart menus list the combinations so).
int GetTechUnionNamesWithDefault(std::vector<std::string>& names);
// Refills the combo with the names when there are any; otherwise leaves it as it is.
void FillTechUnionCombo(plat::ComboBox* combo);
bool WriteTechUnionProfile(const std::string& key, const std::string& value);

// The pieces of text between separators, empty ones dropped.
std::vector<std::string> SplitTechUnionPieces(const std::string& text, char separator);
// Appends one pane per non-empty ";" piece of text (empty names dropped within a pane); with
// skipMarked, pieces beginning with "|" (a template's own fields) are skipped too.
void AppendTechUnionPanes(const std::string& text, OstWizardList& out, bool skipMarked = false);
// The stored text of a list: panes with a name, joined by ";" (a last pane without a name leaves
// a trailing ";").
std::string TechUnionText(const OstWizardList& panes);
// Appends the panes of the stored combination name; the list's size afterwards.
int ParseTechUnionList(std::string name, OstWizardList& out);
// Writes the panes under name; 0 without writing when the name is empty, else 1.
int SaveTechUnionList(std::string name, const OstWizardList& panes);

// Has the page replace its panes by these ("Compile Drag Data" 0x1009), then empties the list.
void SendPanesToPage(PageAccess* page, OstWizardList& panes);

// Whether a name typed for a new combination can be stored as one: a valid profile key other
// than "缺省" without the text's own separators.
bool IsUsableTechUnionName(const std::string& name);
