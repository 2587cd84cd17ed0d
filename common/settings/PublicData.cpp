#include "common/settings/PublicData.h"
#include "common/settings/SavedOptions.h"

#include "common/FolderBuilder.h"
#include "common/UiHelpers.h"
#include "common/blocks/BlockDefinitions.h"
#include "common/settings/FormulaLinks.h"
#include "common/settings/IniFile.h"
#include "common/settings/PublicDataTables.h"
#include "common/instruments/CodeInfo.h"
#include "platform/base/NumberText.h"
#include "platform/base/Path.h"
#include "platform/base/Profile.h"
#include "platform/base/Text.h"
#include "platform/base/Time.h"
#include "platform/controls/Resources.h"
#include "platform/paint/Brush.h"
#include "platform/paint/Cursor.h"
#include "platform/paint/Font.h"
#include "platform/paint/Screen.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <optional>

OptionFlagPair g_DefaultOptionFlags;

namespace {

DataTipStyleSink g_dataTipStyleSink = nullptr;

CPublicData* g_loadingTarget = nullptr;

// The font every entry without a font of its own answers with; made on first use, since the
// drawing layer's fonts need the program's GUI set up.
std::unique_ptr<plat::Font>& fallbackFont()
{
    static std::unique_ptr<plat::Font> font;
    return font;
}

// A system colour of the table (button face, button text, tooltip text, tooltip background),
// read when LoadSettings runs.
plat::Color SystemColour(int index) { return plat::getSysColor(index); }

// A cursor of the program's resources; null when it cannot be loaded.
std::shared_ptr<const plat::Cursor> LoadProgramCursor(int resourceId)
{
    const std::optional<plat::Cursor> cursor = plat::resources::cursor(uint32_t(resourceId));
    return cursor ? std::make_shared<const plat::Cursor>(*cursor) : nullptr;
}

// Leading decimal digits after optional white space and sign; no digits give 0.
int LeadingInt(const std::string& text)
{
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    long long value = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
        value = value * 10 + (text[i++] - '0');
        if (value > 0x7FFFFFFFLL + 1)
            break;
    }
    return int(negative ? -value : value);
}

// The font zoom is kept under one key of a per-user settings file; the original registry key
// is its section name.
constexpr const char* kZoomSection =
    "Software\\Tamber Corp\\Client Software\\股票分析软件\\Font Settings";
constexpr const char* kZoomKey = "Font Zoom";

std::string& zoomStoreOverride()
{
    static std::string path;
    return path;
}

} // namespace

std::string GetFontZoomStorePath()
{
    if (!zoomStoreOverride().empty())
        return zoomStoreOverride();
    const std::string base = plat::userSettingsDir();
    return base.empty() ? std::string() : base + "/UserSettings.ini";
}

void SetFontZoomStorePathForTests(const std::string& path) { zoomStoreOverride() = path; }

// ---- entry records -------------------------------------------------------------------------

CPublicData* CPublicData::LoadingTarget()
{
    return g_loadingTarget ? g_loadingTarget : GetPublicData();
}

void ColorProperty::Init(int16_t id, plat::Color colour, const std::string& name,
                         std::vector<ColorProperty*>* list, int32_t penStyle, int32_t penWidth,
                         std::vector<ColorProperty*>* schemeList, int32_t inScheme)
{
    nId = id;
    crColor = colour;
    strName = name;
    nPenStyle = penStyle;
    nPenWidth = penWidth;
    if (list) {
        list->push_back(this);
        CPublicData* owner = CPublicData::LoadingTarget();
        auto copy = std::make_unique<ColorProperty>();
        copy->nId = id;
        copy->crColor = colour;
        copy->strName = name;
        copy->nPenStyle = penStyle;
        copy->nPenWidth = penWidth;
        owner->m_ayDefaultColors.push_back(copy.get());
        owner->m_ownedColors.push_back(std::move(copy));
    }
    if (schemeList && inScheme)
        schemeList->push_back(this);
}

FontProperty::FontProperty() = default;
FontProperty::~FontProperty() = default;

void FontProperty::Init(int16_t id, std::unique_ptr<plat::Font> font, const std::string& name,
                        std::vector<FontProperty*>* list)
{
    nId = id;
    pFont = std::move(font);
    strName = name;
    if (!list)
        return;
    list->push_back(this);
    CPublicData* owner = CPublicData::LoadingTarget();
    auto copy = std::make_unique<FontProperty>();
    copy->nId = id;
    copy->strName = name;
    if (pFont)
        copy->pFont = std::make_unique<plat::Font>(pFont->logFont());
    owner->m_ayDefaultFonts.push_back(copy.get());
    owner->m_ownedFonts.push_back(std::move(copy));
}

plat::Font* FontProperty::GetFont() const
{
    if (pFont)
        return pFont.get();
    auto& fallback = fallbackFont();
    if (!fallback)
        fallback = CreateFontObject("楷体_GB2312", 18, kFontBold);
    return fallback.get();
}

void FontProperty::SetFont(std::unique_ptr<plat::Font> font) { pFont = std::move(font); }

void OstSettingProperty::Init(int16_t id, const std::string& name, int32_t key,
                              std::vector<OstSettingProperty*>* list, uint8_t kind,
                              const std::string& value, KeyMap* map)
{
    nId = id;
    strName = name;
    nKey = key;
    nKind = kind;
    strValue = value;
    if (list) {
        list->push_back(this);
        if (map)
            (*map)[key] = this;
    }
    CPublicData* owner = CPublicData::LoadingTarget();
    auto copy = std::make_unique<OstSettingProperty>();
    copy->nId = id;
    copy->strName = name;
    copy->nKey = key;
    copy->nKind = kind;
    copy->strValue = value;
    owner->m_ayDefaultSettings.push_back(copy.get());
    owner->m_ownedSettings.push_back(std::move(copy));
}

// ---- the object ----------------------------------------------------------------------------

void SetDataTipStyleSink(DataTipStyleSink sink)
{
    g_dataTipStyleSink = sink;
}

CPublicData* GetPublicData()
{
    // The fallback font's holder is made before the object, so it is destroyed after the
    // object's destructor has released the font.
    fallbackFont();
    static CPublicData data;
    return &data;
}

namespace {
// The object exists before the application's start-up code runs.
[[maybe_unused]] CPublicData* const g_constructAtStart = GetPublicData();
}

CPublicData::CPublicData()
    : m_DataSource(0, 0x120000)
{
    m_pSystemFun = RegisterCurrentDataSource(&m_DataSource);
    m_strFavouriteBlock = "自选板块";
    m_pUserRights = std::make_unique<UserRightsRecord>();
    m_nLoginValue1 = -1;
    m_nLoginValue2 = 0;
    m_nLoginTime = int32_t(plat::nowUtc());
    m_nLoginValue4 = 0;
    ReadFontZoom();
}

CPublicData::~CPublicData()
{
    if (this == GetPublicData())
        fallbackFont().reset();
    delete m_pVarMap1;
    delete m_pVarMap2;
    delete m_pVarMap3;
    m_pVarMap1 = m_pVarMap2 = m_pVarMap3 = nullptr;
    delete m_pBlockNames;
    m_pBlockNames = nullptr;
    m_pImageList = nullptr;
    m_ownedImageList.reset();
    m_ayDefaultColors.clear();
    m_ayDefaultFonts.clear();
    m_ayDefaultSettings.clear();
    m_ayIndicatorColors.clear();
    m_aySettings.clear();
    m_mapSettings.clear();
    m_ownedSettings.clear();
    m_ownedFonts.clear();
    m_ownedColors.clear();
    m_hCursorA = m_hCursorB = nullptr;
    WriteFontZoom();
}

void CPublicData::ReadFontZoom()
{
    m_fFontZoom = 1.0f;
    const std::string file = GetFontZoomStorePath();
    if (!file.empty() && plat::profile::hasKey(kZoomSection, kZoomKey, file)) {
        const std::string text = plat::profile::readString(kZoomSection, kZoomKey, "", file);
        m_fFontZoom = float(plat::strtodC(text.c_str()));
    }
    if (m_fFontZoom == 0.0f)
        m_fFontZoom = 1.0f;
    m_fZoomAtStart = m_fFontZoom;
}

void CPublicData::WriteFontZoom()
{
    // A run that never changed the factor leaves the store as it was.
    if (m_fFontZoom == m_fZoomAtStart)
        return;
    const std::string file = GetFontZoomStorePath();
    if (file.empty() || !plat::makeFileDirs(file))
        return;
    char text[32];
    plat::formatC(text, sizeof text, "%.9g", double(m_fFontZoom));
    plat::profile::writeString(kZoomSection, std::string_view(kZoomKey), std::string_view(text),
                               file);
}

std::string CPublicData::MainProfilePath()
{
    return GetUserDataPath(kFolderSetting) + "Brannock.ini";
}

std::unique_ptr<plat::Font> CPublicData::MakeFont(const std::string& face, int height, int flags)
{
    return CreateFontObject(face, height, flags);
}

bool CPublicData::LoadSettings()
{
    GetGlobalVariableMap();
    MergeBlockDefinitions();

    int login = 0;
    IniGetInt("登录设置", "Login", login, MainProfilePath());

    CPublicData* previous = g_loadingTarget;
    g_loadingTarget = this;
    CreateColors(login);
    CreateFonts();
    CreateOptions();
    g_loadingTarget = previous;

    m_hCursorA = LoadProgramCursor(kCursorResource);
    m_hCursorB = LoadProgramCursor(kCursorResource);

    g_DefaultOptionFlags.first |= kFactoryOptionWord;
    m_OptionFlags = g_DefaultOptionFlags;

    m_TipStyle.pBackground = FindColorEntry("报表动态提示背景颜色");
    m_TipStyle.pText = FindColorEntry("报表动态提示前景颜色");
    m_TipStyle.pFont = FindFontEntry("报表动态提示文本");
    m_TipStyle.pText2 = m_TipStyle.pText;

    FontProperty* textFont = FindFontEntry("TIP提示文本字体");
    FontProperty* titleFont = FindFontEntry("TIP提示标题字体");
    ColorProperty* textBack = FindColorEntry("tip提示文本背景");
    ColorProperty* textFore = FindColorEntry("tip提示文本前景");
    ColorProperty* titleBack = FindColorEntry("tip提示标题背景");
    ColorProperty* titleFore = FindColorEntry("tip提示标题前景");
    if (g_dataTipStyleSink)
        g_dataTipStyleSink(textFont ? textFont->GetFont() : nullptr,
                           titleFont ? titleFont->GetFont() : nullptr,
                           textBack ? &textBack->crColor : nullptr,
                           textFore ? &textFore->crColor : nullptr,
                           titleBack ? &titleBack->crColor : nullptr,
                           titleFore ? &titleFore->crColor : nullptr);
    return true;
}

void CPublicData::CreateColors(int login)
{
    using namespace settings_tables;
    int member = 0;
    for (const ColorRow& row : kColorRows) {
        ColorProperty* entry = nullptr;
        if (row.id >= kFirstIndicatorLineId && row.id <= kLastIndicatorLineId) {
            auto owned = std::make_unique<ColorProperty>();
            entry = owned.get();
            m_ownedColors.push_back(std::move(owned));
            m_ayIndicatorColors.push_back(entry);
        } else {
            entry = &m_aColorEntries[member++];
        }
        const plat::Color colour = row.systemColour >= 0
                                       ? SystemColour(row.systemColour)
                                       : plat::rgb(row.red, row.green, row.blue);
        const bool listed = row.listed != kNone;
        entry->Init(row.id, colour, row.key, listed ? &m_ayColors : nullptr, row.penStyle,
                    row.penWidth, listed ? &m_aySchemeColors : nullptr,
                    row.listed == kLogin ? login : 1);
    }
}

void CPublicData::CreateFonts()
{
    using namespace settings_tables;
    int member = 0;
    for (const FontRow& row : kFontRows) {
        FontProperty& entry = m_aFontEntries[member++];
        entry.Init(row.id, MakeFont(row.face, row.height, row.bold ? 2 : 0), row.key,
                   row.listed ? &m_ayFonts : nullptr);
    }
}

void CPublicData::CreateOptions()
{
    using namespace settings_tables;
    for (const OptionRow& row : kOptionRows) {
        auto owned = std::make_unique<OstSettingProperty>();
        OstSettingProperty* entry = owned.get();
        m_ownedSettings.push_back(std::move(owned));
        entry->Init(row.id, row.name, int32_t(row.key), &m_aySettings, row.kind, row.defaultText,
                    &m_mapSettings);
    }
    LoadSavedOptionValues(m_aySettings);
}

// ---- lookups -------------------------------------------------------------------------------

ColorProperty* CPublicData::GetColorProperty(int id)
{
    const int16_t key = int16_t(id);
    if (key >= 0 && key < int(m_ayColors.size())) {
        ColorProperty* atPosition = m_ayColors[key];
        if (atPosition && atPosition->nId == key)
            return atPosition;
    }
    for (ColorProperty* entry : m_ayColors)
        if (entry && entry->nId == key)
            return entry;
    return nullptr;
}

FontProperty* CPublicData::GetFontProperty(int id)
{
    const int16_t key = int16_t(id);
    for (FontProperty* entry : m_ayFonts)
        if (entry && entry->nId == key)
            return entry;
    return nullptr;
}

OstSettingProperty* CPublicData::GetSettingProperty(int id)
{
    const int16_t key = int16_t(id);
    for (OstSettingProperty* entry : m_aySettings)
        if (entry && entry->nId == key)
            return entry;
    return nullptr;
}

OstSettingProperty* CPublicData::LookupSetting(int32_t key)
{
    auto it = m_mapSettings.find(key);
    return it == m_mapSettings.end() ? nullptr : it->second;
}

int CPublicData::GetOptionInt(int32_t key)
{
    OstSettingProperty* entry = LookupSetting(key);
    return entry ? LeadingInt(entry->strValue) : 0;
}

ColorProperty* CPublicData::FindColorEntry(const std::string& key)
{
    for (ColorProperty& entry : m_aColorEntries)
        if (entry.nId != -1 && entry.strName == key)
            return &entry;
    for (ColorProperty* entry : m_ayIndicatorColors)
        if (entry->strName == key)
            return entry;
    return nullptr;
}

FontProperty* CPublicData::FindFontEntry(const std::string& key)
{
    for (FontProperty& entry : m_aFontEntries)
        if (!entry.strName.empty() && entry.strName == key)
            return &entry;
    return nullptr;
}

// ---- option word, zoom, yellow-boy test ----------------------------------------------------

void CPublicData::SetOptions(uint32_t first, uint32_t second)
{
    m_OptionFlags.first |= first;
    m_OptionFlags.second |= second;
}

void CPublicData::ClearOptions(uint32_t first, uint32_t second)
{
    m_OptionFlags.first &= ~first;
    m_OptionFlags.second &= ~second;
}

bool CPublicData::HasOptions(uint32_t first, uint32_t second) const
{
    if (first == 0 && second == 0)
        return false;
    return (m_OptionFlags.first & first) == first && (m_OptionFlags.second & second) == second;
}

bool CPublicData::IsFontZoomAtLimit(int direction) const
{
    const double factor = m_fFontZoom;
    if (direction)
        return factor + 0.1 >= 1.3;
    return factor - 0.1 <= 0.7;
}

bool CPublicData::ZoomFonts(int step)
{
    const float old = m_fFontZoom;
    if (step == 0) {
        m_fFontZoom = 1.0f;
    } else {
        const float d = float(step * 0.1);
        const double c = double(m_fFontZoom) + double(d);
        if (c >= 0.7 && c <= 1.3)
            m_fFontZoom = float(c);
    }
    return m_fFontZoom != old;
}

bool CPublicData::IsEntryWithinInterval(const std::string& name)
{
    YellowBoyEntry* entry = m_YellowBoyList.FindEntry(name);
    int64_t* reference = m_YellowBoyList.FindReferenceTime(name);
    if (!entry || !reference)
        return false;
    const int64_t hours = (int64_t(m_nLoginTime) - *reference) / 3600;
    if (hours < -1)
        return false;
    return hours < int64_t(entry->nIntervalDays) * 24;
}

// ---- other members -------------------------------------------------------------------------

ColorProperty* CPublicData::GetIndicatorLineColor(int index)
{
    if (index & 0x8000)
        return nullptr;
    const std::size_t position = std::size_t(index & 0xFFFF);
    return position < m_ayIndicatorColors.size() ? m_ayIndicatorColors[position] : nullptr;
}

int CPublicData::GetIndicatorParams(const std::string& key, const std::string& text, std::vector<int>* out)
{
    if (key.empty())
        return 0;
    std::string& stored = m_indicatorParams[key];
    if (!text.empty())
        stored = text;
    if (out) {
        out->clear();
        std::size_t begin = 0;
        while (begin < stored.size()) {
            std::size_t end = stored.find(';', begin);
            if (end == std::string::npos)
                end = stored.size();
            const std::string item = stored.substr(begin, end - begin);
            if (!item.empty())
                out->push_back(int(std::strtol(item.c_str(), nullptr, 10)));
            begin = end + 1;
        }
    }
    return 1;
}

plat::Brush* CPublicData::GetSolidBrush(plat::Color colour)
{
    m_brush = std::make_unique<plat::Brush>(plat::Brush::solid(colour));
    return m_brush.get();
}

const plat::Font* CPublicData::GetStandardTextFont()
{
    if (!m_fontStandard) m_fontStandard = CreateFontObject("宋体", 12, 0);
    return m_fontStandard.get();
}

plat::Font* CPublicData::GetUnderlineFont(const plat::Font* font)
{
    if (!font)
        return nullptr;
    plat::LogFont lf = font->logFont();
    m_fontUnderline.reset();
    if (lf.height == 0)
        lf = plat::Font::defaultGui().logFont();
    if (lf.faceName.empty() || plat::equalsNoCase(lf.faceName, "System")) {
        lf.faceName = "宋体";
        // A cell height becomes a character height; one that already is stays so (the
        // settings make their fonts by character height, negated it would shrink the face).
        lf.height = -std::abs(lf.height);
        lf.width = 0;
        lf.charSet = plat::DEFAULT_CHARSET;
    }
    lf.height += lf.height < 0 ? 2 : -2;
    lf.underline = true;
    m_fontUnderline = std::make_unique<plat::Font>(lf);
    return m_fontUnderline.get();
}

void CPublicData::GetCodeText(std::string& out, const CodeInfo* code) const
{
    out = code ? CodeInfo::GetCodeText(code) : std::string();
}

int CPublicData::SplitTokens(const std::string& text, const std::string& delimiters,
                             std::vector<std::string>& out)
{
    out.clear();
    std::size_t pos = 0;
    while (pos < text.size()) {
        pos = text.find_first_not_of(delimiters, pos);
        if (pos == std::string::npos)
            break;
        std::size_t end = text.find_first_of(delimiters, pos);
        if (end == std::string::npos)
            end = text.size();
        out.push_back(text.substr(pos, end - pos));
        pos = end;
    }
    return int(out.size());
}

int GetMultiDayCount()
{
    const int days = GetPublicData()->GetOptionInt(0x663A);
    return days > 0 ? days : 10;
}
