#include "dialogs/settings/StyleTemplate.h"

#include "common/FolderBuilder.h"
#include "common/settings/PublicData.h"
#include "platform/base/Path.h"
#include "platform/base/Profile.h"
#include "platform/paint/Font.h"

#include <cstdlib>

namespace {

constexpr const char* kGeneralSection = "系统通用设置";
constexpr std::size_t kValueBufferSize = 1024;
constexpr uint32_t kTemplateAppliedFlag = 0x100000;
constexpr int kColumnGroupKind = 0x04;

std::vector<std::string> SplitFields(const std::string& value)
{
    std::vector<std::string> fields;
    std::size_t pos = 0;
    while (pos <= value.size()) {
        std::size_t end = value.find(';', pos);
        if (end == std::string::npos)
            end = value.size();
        if (end > pos)
            fields.push_back(value.substr(pos, end - pos));
        pos = end + 1;
    }
    return fields;
}

int Field(const std::vector<std::string>& fields, std::size_t index)
{
    return std::atoi(fields[index].c_str());
}

void AppendSection(const std::string& section, const std::string& file,
                   std::vector<std::vector<std::string>>& lines)
{
    if (plat::fileSize(file) <= 0)
        return;
    for (const std::string& key : plat::profile::keyNames(section, file))
        lines.push_back(
            SplitFields(plat::profile::readString(section, key, "", file, kValueBufferSize)));
}

void ApplyColourLine(CPublicData* data, const std::vector<std::string>& fields)
{
    if (fields.empty())
        return;
    const int kind = Field(fields, 0);
    if (kind == 1 && fields.size() >= 5) {
        if (ColorProperty* entry = data->GetColorProperty(Field(fields, 1))) {
            entry->nPenStyle = Field(fields, 2);
            entry->nPenWidth = Field(fields, 3);
            entry->crColor = plat::Color(std::strtoul(fields[4].c_str(), nullptr, 10));
        }
    } else if (kind == 8 && fields.size() >= 4) {
        OstSettingProperty* entry = data->GetSettingProperty(Field(fields, 1));
        if (!entry)
            return;
        if (Field(fields, 2) == 1) {
            if (Field(fields, 3) != 0)
                data->SetOptions(uint32_t(entry->nKey), 0);
            else
                data->ClearOptions(uint32_t(entry->nKey), 0);
        } else {
            entry->strValue = fields[3];
        }
    }
}

void ApplyFontLine(CPublicData* data, const std::vector<std::string>& fields, float zoom)
{
    if (fields.size() < 16 || Field(fields, 0) != 2)
        return;
    plat::LogFont lf;
    lf.height = int(Field(fields, 2) * zoom);
    lf.width = int(Field(fields, 3) * zoom);
    lf.escapement = Field(fields, 4);
    lf.orientation = Field(fields, 5);
    lf.weight = Field(fields, 6);
    lf.italic = Field(fields, 7) != 0;
    lf.underline = Field(fields, 8) != 0;
    lf.strikeOut = Field(fields, 9) != 0;
    lf.charSet = Field(fields, 10);
    lf.faceName = fields[15];
    if (FontProperty* entry = data->GetFontProperty(Field(fields, 1)))
        entry->SetFont(std::make_unique<plat::Font>(lf));
}

} // namespace

std::string GetTemplateFileName(int kindBits)
{
    if (kindBits & 0x01)
        return "ColorTempl.cfg";
    if (kindBits & 0x02)
        return "FontTempl.cfg";
    if (kindBits & 0x08)
        return "BasicParamSet.cfg";
    if (kindBits & 0x80)
        return "外部程序";
    return "TableColGroup.cfg";
}

std::string GetTemplateFilePath(int kindBits)
{
    const std::string path = GetUserDataPath(kFolderSetting) + GetTemplateFileName(kindBits);
    if (!plat::fileExists(path))
        plat::writeFileAtomic(path, "");
    return path;
}

int ReadTemplateSection(const std::string& name, std::vector<std::vector<std::string>>& lines,
                        int kindBits)
{
    // An empty name stands for the template last chosen for the file.
    const std::string section = name.empty() ? plat::profile::readString("system", GetTemplateFileName(kindBits & 0xFF),
                                                                         "", CPublicData::MainProfilePath())
                                             : name;
    if (section.empty())
        return -1;
    const std::string file = GetTemplateFilePath(kindBits);
    if (plat::fileSize(file) <= 0)
        return int(lines.size());
    AppendSection(section, file, lines);
    AppendSection(kGeneralSection, GetTemplateFilePath(0x08), lines);
    return int(lines.size());
}

int LoadStyleTemplate(const std::string& colourName, const std::string& fontName, int kindBits,
                      std::vector<std::vector<std::string>>* rows)
{
    CPublicData* data = GetPublicData();
    std::string currentColour, currentFont, currentHotKey;
    data->GetStyleTemplates(currentColour, currentFont, currentHotKey);

    std::string colour = colourName;
    if (colour.empty()) {
        if (kindBits & 1)
            colour = currentColour;
        else
            colour = plat::profile::readString("system", GetTemplateFileName(kindBits & 0xFF), "",
                                               CPublicData::MainProfilePath());
    }
    if (colour.empty())
        return -1;
    const std::string font = fontName.empty() ? currentFont : fontName;
    if ((kindBits & kColumnGroupKind) && rows)
        return ReadTemplateSection(colour, *rows, kColumnGroupKind);
    const float zoom = data->GetFontZoom();

    if (kindBits & 1) {
        std::vector<std::vector<std::string>> lines;
        ReadTemplateSection(colour, lines, 1);
        for (const auto& fields : lines)
            ApplyColourLine(data, fields);
    }
    if (kindBits & 2) {
        std::vector<std::vector<std::string>> lines;
        ReadTemplateSection(font, lines, 2);
        for (const auto& fields : lines)
            ApplyFontLine(data, fields, zoom);
    }
    data->ClearOptions(kTemplateAppliedFlag, 0);
    return 0;
}

void RestoreDefaultSettings()
{
    CPublicData* data = GetPublicData();
    for (ColorProperty* copy : data->GetDefaultColors()) {
        for (ColorProperty* entry : data->GetColorList()) {
            if (entry->nId != copy->nId)
                continue;
            entry->crColor = copy->crColor;
            entry->nPenStyle = copy->nPenStyle;
            entry->nPenWidth = copy->nPenWidth;
        }
    }
    for (FontProperty* copy : data->GetDefaultFonts()) {
        for (FontProperty* entry : data->GetFontList()) {
            if (entry->nId != copy->nId)
                continue;
            entry->SetFont(copy->pFont ? std::make_unique<plat::Font>(copy->pFont->logFont())
                                       : nullptr);
        }
    }
    for (OstSettingProperty* copy : data->GetDefaultSettings()) {
        if (OstSettingProperty* entry = data->GetSettingProperty(copy->nId))
            entry->strValue = copy->strValue;
    }
    data->SetOptionFlags(g_DefaultOptionFlags);
}

void ReadTemplateSectionNames(std::vector<std::string>& names, int kind)
{
    names.clear();
    const std::string path = GetUserDataPath(kFolderSetting) + GetTemplateFileName(kind);
    if (!plat::fileExists(path)) return;
    names = plat::profile::sectionNames(path);
}
