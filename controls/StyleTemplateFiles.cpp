#include "controls/StyleTemplateFiles.h"

#include "common/FolderBuilder.h"
#include "common/settings/PublicData.h"
#include "controls/grid/ColumnDictionary.h"
#include "platform/base/CacheFile.h"
#include "platform/base/Path.h"
#include "platform/base/Profile.h"
#include "platform/base/Text.h"
#include "platform/paint/Font.h"

#include <cstdlib>

namespace {

constexpr std::size_t kValueBufferSize = 1024;  // values are read up to 1023 characters
constexpr const char* kTemplateSystemSection = "system";
// A LOGFONT's face name holds 31 bytes and a terminating zero.
constexpr std::size_t kFaceNameBytes = 31;

std::vector<std::string> SplitTemplateFields(const std::string& value)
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
            SplitTemplateFields(plat::profile::readString(section, key, "", file, kValueBufferSize)));
}

// A face name longer than a LOGFONT holds is cut at a character boundary of its GBK bytes.
std::string FittedFaceName(const std::string& face)
{
    const std::string gbk = plat::toGbk(face);
    if (gbk.size() <= kFaceNameBytes)
        return face;
    return plat::fromGbk(plat::gbkCut(gbk, kFaceNameBytes));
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
    // Fields 12-15 (precisions, quality, pitch) have no place in the platform's font.
    lf.faceName = FittedFaceName(fields[15]);
    if (FontProperty* entry = data->GetFontProperty(Field(fields, 1)))
        entry->SetFont(std::make_unique<plat::Font>(lf));
}

std::string ColourLine(const ColorProperty& colour)
{
    return "1;" + std::to_string(colour.nId) + ";" + std::to_string(colour.nPenStyle) + ";" +
           std::to_string(colour.nPenWidth) + ";" + std::to_string(std::uint32_t(colour.crColor));
}

std::string FontLine(const FontProperty& font, float zoom)
{
    plat::LogFont lf;
    bool haveFont = font.pFont != nullptr;
    if (haveFont)
        lf = font.pFont->logFont();
    auto field = [](int v) { return std::to_string(v) + ";"; };
    std::string line = "2;" + field(font.nId);
    line += field(haveFont ? int(lf.height / zoom) : 0);
    line += field(haveFont ? int(lf.width / zoom) : 0);
    line += field(haveFont ? lf.escapement : 0);
    line += field(haveFont ? lf.orientation : 0);
    line += field(haveFont ? lf.weight : 0);
    line += field(lf.italic && haveFont ? 1 : 0);
    line += field(lf.underline && haveFont ? 1 : 0);
    line += field(lf.strikeOut && haveFont ? 1 : 0);
    line += field(haveFont ? lf.charSet & 0xFF : 0);
    line += "0;0;0;0;";  // output and clipping precision, quality, pitch and family
    line += haveFont ? FittedFaceName(lf.faceName) : std::string();
    return line;
}

std::string OptionLine(CPublicData* data, const OstSettingProperty& option)
{
    const std::string head = "8;" + std::to_string(option.nId) + ";";
    if (option.nKind == OstSettingProperty::kValue)
        return head + "2;" + option.strValue;
    return head + "1;" + (data->HasOptions(std::uint32_t(option.nKey), 0) ? "1" : "0");
}

std::string NameKey(const std::string& name, int id) { return name + "-" + std::to_string(id); }

} // namespace

std::string GetTemplateFileName(int kindBits)
{
    if (kindBits & kTemplateColours)
        return "ColorTempl.cfg";
    if (kindBits & kTemplateFonts)
        return "FontTempl.cfg";
    if (kindBits & kTemplateOptions)
        return "BasicParamSet.cfg";
    if (kindBits & kTemplateExternalPrograms)
        return "外部程序";
    return "TableColGroup.cfg";
}

std::string GetTemplateFilePath(int kindBits)
{
    const std::string path = GetUserDataPath(kFolderSetting) + GetTemplateFileName(kindBits);
    // An empty file is made again when missing: nothing to wait for the disk for.
    if (!plat::fileExists(path))
        plat::writeCacheFileAtomic(path, "");
    return path;
}

std::string GetCurrentTemplateName(int kindBits)
{
    return plat::profile::readString(kTemplateSystemSection, GetTemplateFileName(kindBits & 0xFF), "",
                                     CPublicData::MainProfilePath());
}

int ReadTemplateSection(const std::string& name, std::vector<std::vector<std::string>>& lines,
                        int kindBits)
{
    // An empty name stands for the template last chosen for the file.
    const std::string section = name.empty() ? GetCurrentTemplateName(kindBits) : name;
    if (section.empty())
        return -1;
    const std::string file = GetTemplateFilePath(kindBits);
    if (plat::fileSize(file) <= 0)
        return int(lines.size());
    AppendSection(section, file, lines);
    AppendSection(kGeneralSettingsSection, GetTemplateFilePath(kTemplateOptions), lines);
    return int(lines.size());
}

int ReadTemplateSectionNames(std::vector<std::string>& names, int kindBits)
{
    const std::string path = GetUserDataPath(kFolderSetting) + GetTemplateFileName(kindBits);
    if (plat::fileExists(path))
        for (std::string& name : plat::profile::sectionNames(path))
            names.push_back(std::move(name));
    return int(names.size());
}

bool SaveColumnGroup(const std::string& name, const std::vector<std::uint16_t>& ids)
{
    if (name.empty())
        return false;
    // The group's key order is the columns' order: the section is written afresh.
    std::vector<std::pair<std::string, std::string>> entries;
    for (const std::uint16_t id : ids)
        if (GetColumnProperty(id))
            entries.emplace_back(std::to_string(entries.size()), std::to_string(id));
    return plat::profile::replaceSection(name, entries, GetTemplateFilePath(kTemplateColumnGroups));
}

bool HasColumnGroup(const std::string& name)
{
    const std::string path = GetUserDataPath(kFolderSetting) + GetTemplateFileName(kTemplateColumnGroups);
    return !name.empty() && plat::fileExists(path) && plat::profile::hasSection(name, path);
}

void SaveStyleTemplateRows(const std::string& name, const std::vector<StyleTemplateRow>& rows, int kindBits)
{
    if (name.empty())
        return;
    GetTemplateFilePath(kTemplateColours);
    GetTemplateFilePath(kTemplateFonts);
    GetTemplateFilePath(kTemplateOptions);
    CPublicData* data = GetPublicData();

    if (kindBits == kTemplateColumnGroups) {
        std::vector<std::uint16_t> ids;
        for (const StyleTemplateRow& row : rows)
            ids.push_back(std::uint16_t(row.id));
        SaveColumnGroup(name, ids);
    } else if (data) {
        // Each file is written once, whatever the number of rows.
        plat::profile::Document colours, fonts, options;
        colours.load(GetTemplateFilePath(kTemplateColours));
        fonts.load(GetTemplateFilePath(kTemplateFonts));
        options.load(GetTemplateFilePath(kTemplateOptions));
        const float zoom = data->GetFontZoom();
        bool fontSectionCleared = false;
        for (const StyleTemplateRow& row : rows) {
            const int id = int(std::int16_t(row.id & 0xFFFF));
            switch (row.kind) {
            case kTemplateColours:
                kindBits = row.kind;
                if (ColorProperty* colour = data->GetColorProperty(id))
                    colours.writeString(name, std::string_view(NameKey(colour->strName, id)),
                                        std::string_view(ColourLine(*colour)));
                break;
            case kTemplateFonts:
                kindBits = row.kind;
                if (!fontSectionCleared) {
                    fonts.writeString(name, std::nullopt, std::nullopt);
                    fontSectionCleared = true;
                }
                if (FontProperty* font = data->GetFontProperty(id))
                    fonts.writeString(name, std::string_view(NameKey(font->strName, id)),
                                      std::string_view(FontLine(*font, zoom)));
                break;
            case kTemplateOptions:
                if (OstSettingProperty* option = data->GetSettingProperty(id))
                    options.writeString(kGeneralSettingsSection, std::string_view(NameKey(option->strName, id)),
                                        std::string_view(OptionLine(data, *option)));
                break;
            default:
                break;
            }
        }
        colours.save();
        fonts.save();
        options.save();
    }

    if (rows.empty()) {
        const std::string key = GetTemplateFileName(kindBits);
        if (GetCurrentTemplateName(kindBits) == name)
            plat::profile::deleteKey(kTemplateSystemSection, key, CPublicData::MainProfilePath());
    } else if (data && (kindBits & kTemplateColours)) {
        data->SaveStyleTemplates(name, {}, {});
    } else if (data && (kindBits & kTemplateFonts)) {
        data->SaveStyleTemplates({}, name, {});
    }
}

bool WriteSchemeOfSettings(const std::string& name, int kindBits)
{
    CPublicData* data = GetPublicData();
    if (!data || name.empty()) return false;
    const bool fonts = !(kindBits & kTemplateColours) && (kindBits & kTemplateFonts);
    plat::profile::Document file;
    file.load(GetTemplateFilePath(fonts ? kTemplateFonts : kTemplateColours));
    file.writeString(name, std::nullopt, std::nullopt);
    if (fonts) {
        const float zoom = data->GetFontZoom();
        for (FontProperty* font : data->GetFontList())
            if (font)
                file.writeString(name, std::string_view(NameKey(font->strName, font->nId)),
                                 std::string_view(FontLine(*font, zoom)));
    } else {
        for (ColorProperty* colour : data->GetColorList())
            if (colour)
                file.writeString(name, std::string_view(NameKey(colour->strName, colour->nId)),
                                 std::string_view(ColourLine(*colour)));
    }
    return file.save();
}

void ApplyColourTemplateLine(const std::vector<std::string>& fields)
{
    CPublicData* data = GetPublicData();
    if (!data || fields.empty())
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

int LoadStyleTemplate(const std::string& colourName, const std::string& fontName, int kindBits,
                      std::vector<std::vector<std::string>>* rows)
{
    CPublicData* data = GetPublicData();
    std::string currentColour, currentFont, currentHotKey;
    data->GetStyleTemplates(currentColour, currentFont, currentHotKey);

    std::string colour = colourName;
    if (colour.empty())
        colour = (kindBits & kTemplateColours) ? currentColour : GetCurrentTemplateName(kindBits);
    // Only colours and column groups need a colour scheme: a font scheme picked on a fresh
    // install, with none current yet, applies too.
    if (colour.empty() && (kindBits & (kTemplateColours | kTemplateColumnGroups)))
        return -1;
    const std::string font = fontName.empty() ? currentFont : fontName;
    if ((kindBits & kTemplateColumnGroups) && rows)
        return ReadTemplateSection(colour, *rows, kTemplateColumnGroups);
    const float zoom = data->GetFontZoom();

    if (kindBits & kTemplateColours) {
        std::vector<std::vector<std::string>> lines;
        ReadTemplateSection(colour, lines, kTemplateColours);
        for (const auto& fields : lines)
            ApplyColourTemplateLine(fields);
    }
    if (kindBits & kTemplateFonts) {
        std::vector<std::vector<std::string>> lines;
        ReadTemplateSection(font, lines, kTemplateFonts);
        for (const auto& fields : lines)
            ApplyFontLine(data, fields, zoom);
    }
    // Option 0x100000 (the day chart's right-hand axis) is the user's: applying keeps it.
    return 0;
}

int ApplyStyleTemplate(const std::string& name, int kindBits,
                       std::vector<std::vector<std::string>>* rows)
{
    if (kindBits == kTemplateFonts)
        return LoadStyleTemplate({}, name, kindBits, rows);
    return LoadStyleTemplate(name, {}, kindBits, rows);
}

void RestoreDefaultSettings(int kindBits)
{
    CPublicData* data = GetPublicData();
    if (kindBits & kTemplateColours) {
        for (ColorProperty* copy : data->GetDefaultColors()) {
            if (ColorProperty* entry = data->GetColorProperty(copy->nId)) {
                entry->crColor = copy->crColor;
                entry->nPenStyle = copy->nPenStyle;
                entry->nPenWidth = copy->nPenWidth;
            }
        }
        for (OstSettingProperty* copy : data->GetDefaultSettings()) {
            if (OstSettingProperty* entry = data->GetSettingProperty(copy->nId))
                entry->strValue = copy->strValue;
        }
    }
    if (kindBits & kTemplateFonts) {
        for (FontProperty* copy : data->GetDefaultFonts()) {
            FontProperty* entry = data->GetFontProperty(copy->nId);
            if (entry && entry->pFont && copy->pFont)
                entry->SetFont(std::make_unique<plat::Font>(copy->pFont->logFont()));
        }
    }
    data->AssignOptions(g_DefaultOptionFlags);
}
