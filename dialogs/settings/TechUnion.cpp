#include "dialogs/settings/TechUnion.h"

#include "host/Messages.h"
#include "host/PageAccess.h"
#include "common/AppServices.h"
#include "common/settings/IniFile.h"
#include "platform/base/Text.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/Resources.h"

#include <algorithm>
#include <cstdint>
#include <mutex>

namespace {

// "我的收藏夹": the profile section of the view combinations.
constexpr std::uint32_t kIdsViewComboSection = 30555;

bool HasDefaultName(const std::vector<std::string>& names)
{
    return std::any_of(names.begin(), names.end(),
                       [](const std::string& n) { return plat::equalsNoCase(n, kTechUnionDefaultName); });
}

} // namespace

std::vector<std::string> SplitTechUnionPieces(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(separator, start);
        if (end == std::string::npos) end = text.size();
        if (end > start) parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

std::string TechUnionSection()
{
    static std::once_flag once;
    std::call_once(once, [] { plat::resources::addString(kIdsViewComboSection, "我的收藏夹"); });
    return plat::resources::string(kIdsViewComboSection).value_or(std::string());
}

int GetTechUnionNames(std::vector<std::string>& names)
{
    AppServices* app = GetAppServices();
    const std::string section = TechUnionSection();
    if (!app || section.empty()) return 0;
    std::vector<std::string> keys;
    if (!IniGetKeyNames(section.c_str(), keys, app->GetProfileFile())) return 0;
    names.insert(names.end(), keys.begin(), keys.end());
    return int(names.size());
}

int GetTechUnionNamesWithDefault(std::vector<std::string>& names)
{
    std::vector<std::string> found;
    GetTechUnionNames(found);
    if (!HasDefaultName(found)) {
        WriteTechUnionProfile(kTechUnionDefaultName, kTechUnionDefaultValue);
        found.clear();
        GetTechUnionNames(found);
    }
    names.insert(names.end(), found.begin(), found.end());
    return int(names.size());
}

void FillTechUnionCombo(plat::ComboBox* combo)
{
    std::vector<std::string> names;
    if (GetTechUnionNames(names) <= 0 || !combo) return;
    combo->resetContent();
    for (const std::string& name : names) combo->addString(name);
}

bool WriteTechUnionProfile(const std::string& key, const std::string& value)
{
    AppServices* app = GetAppServices();
    const std::string section = TechUnionSection();
    return app && !section.empty() && app->WriteProfileString(section, key, value);
}

void AppendTechUnionPanes(const std::string& text, OstWizardList& out, bool skipMarked)
{
    for (const std::string& piece : SplitTechUnionPieces(text, ';')) {
        if (skipMarked && piece[0] == '|') continue;
        std::vector<std::string> names = SplitTechUnionPieces(piece, ',');
        if (names.empty()) continue;
        auto pane = std::make_unique<OstWizardData>();
        pane->name = names.front();
        pane->indicators.assign(names.begin() + 1, names.end());
        out.push_back(std::move(pane));
    }
}

std::string TechUnionText(const OstWizardList& panes)
{
    std::string text;
    for (std::size_t i = 0; i < panes.size(); ++i) {
        const OstWizardData* pane = panes[i].get();
        if (!pane || pane->name.empty()) continue;
        text += pane->name;
        for (const std::string& overlay : pane->indicators) text += "," + overlay;
        if (i + 1 < panes.size()) text += ";";
    }
    return text;
}

int ParseTechUnionList(std::string name, OstWizardList& out)
{
    AppServices* app = GetAppServices();
    const std::string section = TechUnionSection();
    if (app && !section.empty()) AppendTechUnionPanes(app->GetProfileString(section, name, ""), out);
    return int(out.size());
}

int SaveTechUnionList(std::string name, const OstWizardList& panes)
{
    if (name.empty()) return 0;
    WriteTechUnionProfile(name, TechUnionText(panes));
    return 1;
}

bool IsUsableTechUnionName(const std::string& name)
{
    return IsValidIniName(name) && !plat::equalsNoCase(name, kTechUnionDefaultName) &&
           name.find_first_of(";,") == std::string::npos;
}

void SendPanesToPage(PageAccess* page, OstWizardList& panes)
{
    if (page)
        page->PageWindow()->send(plat::registerMessage(kMsgCompileDragData), plat::WParam(PageAccess::kDragFormula),
                   reinterpret_cast<plat::LParam>(&panes));
    panes.clear();
}
