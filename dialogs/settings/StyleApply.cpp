#include "dialogs/settings/StyleApply.h"

#include "common/settings/PublicData.h"
#include "dialogs/settings/StyleTemplate.h"
#include "dialogs/settings/KeyTables.h"

namespace {

std::string g_hotKeyFile;

} // namespace

int ApplyStyleTemplate(const std::string& colourName, const std::string& fontName, int parts,
                       plat::Window* window)
{
    const int kinds = parts & (kStyleColours | kStyleFonts);
    if (kinds == 0) return 0;
    // Restyling a window comes with the settings dialogs; the settings object is what counts.
    return LoadStyleTemplate(colourName, fontName, kinds) < 0 ? -1 : 0;
}

bool LoadHotKeyTemplate(int reserved)
{
    CPublicData* data = GetPublicData();
    std::string colour, font, hotKey;
    if (!data || !data->GetStyleTemplates(colour, font, hotKey) || hotKey.empty()) return false;
    const std::string path = KeyTemplatePath(hotKey);
    if (path.empty() || !LoadOrSaveKeyTable(path, kKeyTableLoad)) return false;
    g_hotKeyFile = path;
    return true;
}

std::string GetLoadedHotKeyTemplate() { return g_hotKeyFile; }
