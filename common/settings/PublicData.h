// The global settings object: named colours, fonts, system options, page style, shared objects.
#pragma once

#include "common/settings/PushHighlight.h"
#include "common/settings/FormulaLinks.h"
#include "common/settings/YellowBoyList.h"
#include "platform/paint/Color.h"

#include <array>
#include <initializer_list>
#include <cstdint>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace plat {
class Archive;
class Brush;
class Cursor;
class Font;
}
class CPublicData;
struct CodeInfo;
struct SharedImageList;

// One named colour of the user interface.
struct ColorProperty {
    int16_t nId = -1;
    plat::Color crColor = 0xFFFFFF;
    int32_t nPenStyle = 0;   // -1: not a line colour; else the pen style (0 solid, 2 dotted)
    int32_t nPenWidth = 0;
    std::string strName;
    uint8_t byReserved = 0;  // never set here
    int16_t nReserved = 0;

    // Sets the fields; with a list the entry is appended to it and a factory copy is kept by the
    // settings object; with a scheme list and a non-zero flag it joins the scheme list too.
    void Init(int16_t id, plat::Color colour, const std::string& name,
              std::vector<ColorProperty*>* list, int32_t penStyle = -1, int32_t penWidth = 0,
              std::vector<ColorProperty*>* schemeList = nullptr, int32_t inScheme = 0);
};

// One named font; the entry owns its font object.
struct FontProperty {
    int16_t nId = -1;
    std::unique_ptr<plat::Font> pFont;
    std::string strName;

    FontProperty();
    ~FontProperty();
    FontProperty(const FontProperty&) = delete;
    FontProperty& operator=(const FontProperty&) = delete;

    // Takes ownership of font (may be null). With a list the entry is appended and a factory
    // copy with its own font object is kept by the settings object.
    void Init(int16_t id, std::unique_ptr<plat::Font> font, const std::string& name,
              std::vector<FontProperty*>* list);
    // The entry's font, or the process-wide fallback font when it has none.
    plat::Font* GetFont() const;
    // Replaces the entry's font (null allowed).
    void SetFont(std::unique_ptr<plat::Font> font);
};

// One system option: a flag bit of the option word (kind 1) or a value text (kind 2).
struct OstSettingProperty {
    static constexpr uint8_t kFlag = 1;
    static constexpr uint8_t kValue = 2;

    std::string strName;
    int16_t nId = -1;
    uint8_t nKind = 0;
    int32_t nKey = 0;  // flag: bit mask; value: option id 0x6635..0x6674
    std::string strValue;

    // True when the value text and text are both non-empty and begin with the same byte.
    bool FirstCharIs(const std::string& text) const;
    // Writes the option into the settings template (a value option takes text as its value
    // first); the template write's result. Built beside the template files (dialogs/settings).
    int StoreInTemplate(int recordKind, const std::string& text);

    using KeyMap = std::unordered_map<int32_t, OstSettingProperty*>;
    void Init(int16_t id, const std::string& name, int32_t key,
              std::vector<OstSettingProperty*>* list, uint8_t kind, const std::string& value,
              KeyMap* map);
};

struct OptionFlagPair {
    uint32_t first = 0;
    uint32_t second = 0;
};

struct PageStyleInfo {
    int32_t nStyleId = 0x80;
    std::string strName;
    uint8_t bShowWindowTab = 1;

    // -1 toggles bit 0 and keeps bit 1; the value is stored and written to the current style's
    // section of windowstyle.ini. Returns the write's result.
    bool SetShowWindowTab(int value);
};

// The look of the grids' dynamic tip.
struct TipStyle {
    ColorProperty* pBackground = nullptr;
    ColorProperty* pText = nullptr;
    FontProperty* pFont = nullptr;
    ColorProperty* pText2 = nullptr;
};

struct UserRightsRecord {
    std::map<int, std::string> rights;
    uint32_t flags = 0;
    std::string userName;
    std::string text;
    // The chat program's window (its Ipc handle: process id high, window id low), 0 for none.
    uint64_t chatWindow = 0;
};

class CPublicData {
public:
    static constexpr int kColorMembers = 164;
    static constexpr int kFontMembers = 53;
    static constexpr int kCursorResource = 28546;
    static constexpr uint32_t kFactoryOptionWord = 0xE15310FA;

    CPublicData();
    virtual ~CPublicData();
    CPublicData(const CPublicData&) = delete;
    CPublicData& operator=(const CPublicData&) = delete;

    // The object keeps nothing in archives of its own.
    virtual void Serialize(plat::Archive& archive) {}

    // Builds the colour, font and option tables with their factory defaults. Called once.
    bool LoadSettings();

    static std::unique_ptr<plat::Font> MakeFont(const std::string& face, int height, int flags);

    // Lists and lookups; entries stay owned by the object.
    std::vector<ColorProperty*>& GetColorList() { return m_ayColors; }
    std::vector<ColorProperty*>& GetSchemeColorList() { return m_aySchemeColors; }
    std::vector<FontProperty*>& GetFontList() { return m_ayFonts; }
    std::vector<OstSettingProperty*>& GetSettingList() { return m_aySettings; }
    ColorProperty* GetColorProperty(int id);
    FontProperty* GetFontProperty(int id);
    OstSettingProperty* GetSettingProperty(int id);
    OstSettingProperty* LookupSetting(int32_t key);
    int GetOptionInt(int32_t key);
    // The named member entries, found by key name (how code reaches the unlisted ones).
    ColorProperty* FindColorEntry(const std::string& key);
    FontProperty* FindFontEntry(const std::string& key);

    // Option word and page style.
    void SetOptions(uint32_t first, uint32_t second);
    void ClearOptions(uint32_t first, uint32_t second);
    bool HasOptions(uint32_t first, uint32_t second) const;
    // The names start-up uses for the same two operations.
    void SetOptionBits(uint32_t first, uint32_t second) { SetOptions(first, second); }
    void ClearOptionBits(uint32_t first, uint32_t second) { ClearOptions(first, second); }
    void AssignOptions(const OptionFlagPair& flags) { m_OptionFlags = flags; }
    const OptionFlagPair& GetOptionFlags() const { return m_OptionFlags; }
    int32_t TestStyleFlag(int32_t mask) const { return m_PageStyle.nStyleId & mask; }
    std::string GetPageStyleName() const { return m_PageStyle.strName; }
    PageStyleInfo& GetPageStyle() { return m_PageStyle; }

    // Font zoom.
    float GetFontZoom() const { return m_fFontZoom == 0.0f ? 1.0f : m_fFontZoom; }
    bool IsFontZoomAtLimit(int direction) const;
    bool ZoomFonts(int step);

    // Yellow-boy list.
    bool IsEntryWithinInterval(const std::string& name);
    CYellowBoyList& GetYellowBoyList() { return m_YellowBoyList; }

    // Settings files (an empty file means the main profile; see PublicDataFiles.cpp).
    int ReadIniString(const std::string& section, const std::string& key, std::string& value,
                      std::string file = {}, std::string secondFile = {});
    int WriteIniString(const std::string& section, const std::string& key,
                       const std::string& text, std::string file = {},
                       std::string secondFile = {});
    int ReadProfileInt(const std::string& section, const std::string& key, int& value,
                       const std::string& file = {});
    int GetSectionKeys(const char* section, std::vector<std::string>* keys, std::string file = {},
                       std::string secondFile = {});
    int GetSectionValues(const char* section, std::vector<std::string>* values,
                         std::string file = {}, std::string secondFile = {});
    int ReadSectionLines(const std::string& section, std::vector<std::string>* lines,
                         const std::string& file);
    int ModifyIniEntry(const char* key, const std::string& section, const char* file,
                       int8_t operation, const std::string& newKey = {},
                       const char* fallbackFile = nullptr);
    int ReadIniIntList(const std::string& section, const std::string& key,
                       std::vector<uint32_t>* list, const std::string& file = {});
    int WriteIniIntList(const std::string& section, const std::string& key,
                        const std::vector<uint32_t>& list, const std::string& file = {});
    int ReplaceLineInFile(const std::string& text, const std::string& replacement,
                          const std::string& file);
    // Loads (storing false) or stores an object through its Serialize(plat::Archive&) on the
    // file: 1 when done, 0 when the file cannot be read or written or the archive fails. A
    // store writes the whole file at once, so a failure leaves the old file as it was.
    template <class T>
    int SerializeToFile(bool storing, T& object, const std::string& file)
    {
        return SerializeToFileWith(
            storing, [&object](plat::Archive& archive) { object.Serialize(archive); }, file);
    }
    int SerializeToFileWith(bool storing, const std::function<void(plat::Archive&)>& serialize,
                            const std::string& file);

    // Page styles.
    int LoadCurrentStyle();
    const std::vector<std::string>& GetStyleNames();
    int SaveStyleTemplates(const std::string& colour, const std::string& font,
                           const std::string& hotKey);
    int GetStyleTemplates(std::string& colour, std::string& font, std::string& hotKey);
    std::string GetStyleResourceLibrary();

    // Other members.
    ColorProperty* GetIndicatorLineColor(int index);
    int GetIndicatorLineCount() const { return int(m_ayIndicatorColors.size()); }
    // An indicator's parameters: a non-empty text is stored under the key first, then the
    // stored text is split at ";" into integers. 0 for an empty (unknown) key.
    int GetIndicatorParams(const std::string& key, const std::string& text, std::vector<int>* out);
    plat::Brush* GetSolidBrush(plat::Color colour);
    plat::Font* GetUnderlineFont(const plat::Font* font);
    // The program's standard text font ("宋体" 12 pixels) of notices and plain text windows.
    const plat::Font* GetStandardTextFont();
    void GetCodeText(std::string& out, const CodeInfo* code) const;
    std::string GetFavouriteBlockName() const { return m_strFavouriteBlock; }
    // The help text of a window's bracketed name in Setting/HelpID.cfg.
    std::string GetHelpText(const std::string& name);
    // The font size step of a command: no command has one.
    int GetFontSizeStep(int commandId) const { return 0; }
    // The raw resource of the id and type (null: RT_HTML) copied into out as it is: 1, or 0
    // when there is none (out then stays as it was).
    int LoadResourceText(std::string& out, uint32_t id, const char* type = nullptr) const;
    // The market tables' lookups: the market word of a type command id, and the type command
    // id of a market category and sub-type; -1 when nothing matches.
    int GetMarketOfCommandId(int commandId) const;
    int GetTypeCommandId(int category, int subType) const;
    // Cuts text at runs of delimiter characters (empty tokens dropped); out is emptied first.
    static int SplitTokens(const std::string& text, const std::string& delimiters,
                           std::vector<std::string>& out);

    // Objects shared with the formula library.
    std::vector<void*>& GetSharedObjects() { return m_aySharedObjects; }
    formula::CMapVariabile* GetVarMap1() const { return m_pVarMap1; }
    CKtDataSource& GetDataSource() { return m_DataSource; }
    CSystemFun* GetSystemFun() const { return m_pSystemFun; }

    UserRightsRecord* GetUserRights() const { return m_pUserRights.get(); }
    std::array<uint8_t, 14>& GetLoginAnswer() { return m_LoginAnswer; }

    // Factory copies for restoring defaults.
    std::vector<ColorProperty*>& GetDefaultColors() { return m_ayDefaultColors; }
    std::vector<FontProperty*>& GetDefaultFonts() { return m_ayDefaultFonts; }
    std::vector<OstSettingProperty*>& GetDefaultSettings() { return m_ayDefaultSettings; }

    // Path of the main profile, Setting/Brannock.ini.
    static std::string MainProfilePath();

    // The entry initialisers record their factory copies in the object being loaded (the
    // single object outside tests).
    static CPublicData* LoadingTarget();

private:
    friend struct ColorProperty;
    friend struct FontProperty;
    friend struct OstSettingProperty;
    friend int BuildSharedObjectTable(CPublicData*, std::initializer_list<void*>);

    void CreateColors(int login);
    void CreateFonts();
    void CreateOptions();
    void ReadFontZoom();
    void WriteFontZoom();

public:
    // 1. named colour entries (members), in table order, then the unnamed ones
    std::array<ColorProperty, kColorMembers> m_aColorEntries;
    // 2. named font entries (members)
    std::array<FontProperty, kFontMembers> m_aFontEntries;
    // 3. cursors (loaded from the program's resources)
    std::shared_ptr<const plat::Cursor> m_hCursorA;  // null when the cursor cannot be loaded
    std::shared_ptr<const plat::Cursor> m_hCursorB;
    // 4.
    float m_fFontZoom = 1.0f;
    // 5.
    std::unique_ptr<plat::Brush> m_brush;
    // 6.
    TipStyle m_TipStyle;
    // 7.-9.
    formula::CMapVariabile* m_pVarMap1 = nullptr;
    formula::CMapVariabile* m_pVarMap2 = nullptr;
    formula::CMapVariabile* m_pVarMap3 = nullptr;
    CSystemFun* m_pSystemFun = nullptr;
    SharedImageList* m_pImageList = nullptr;
    // 10.
    std::vector<void*> m_aySharedObjects;
    // 11.
    CKtDataSource m_DataSource;
    // 12. "指标线1".."指标线23", heap entries owned here
    std::vector<ColorProperty*> m_ayIndicatorColors;
    // Parameter texts of the indicators by settings key.
    std::map<std::string, std::string> m_indicatorParams;
    // 13.
    std::vector<std::string>* m_pBlockNames = nullptr;
    // 14.
    std::string m_strFavouriteBlock;
    // 15.
    OptionFlagPair m_OptionFlags;
    // 16.
    std::unique_ptr<plat::Font> m_fontUnderline;
    std::unique_ptr<plat::Font> m_fontStandard;
    // 17.-21.
    std::vector<ColorProperty*> m_ayColors;
    std::vector<FontProperty*> m_ayFonts;
    std::vector<ColorProperty*> m_aySchemeColors;
    std::vector<OstSettingProperty*> m_aySettings;
    OstSettingProperty::KeyMap m_mapSettings;
    // 22. factory copies, owned here
    std::vector<ColorProperty*> m_ayDefaultColors;
    std::vector<FontProperty*> m_ayDefaultFonts;
    std::vector<OstSettingProperty*> m_ayDefaultSettings;
    // 23.-25.
    PageStyleInfo m_PageStyle;
    CYellowBoyList m_YellowBoyList;
    std::unique_ptr<UserRightsRecord> m_pUserRights;
    // 26. login values
    std::array<uint8_t, 14> m_LoginAnswer{};
    std::string m_strAccountRestriction;
    int32_t m_nLoginValue1 = -1;
    int32_t m_nLoginValue2 = 0;
    int32_t m_nLoginTime = 0;  // construction time unless the login replaces it
    int32_t m_nLoginValue4 = 0;

private:
    std::vector<std::unique_ptr<ColorProperty>> m_ownedColors;         // indicator lines, copies
    std::vector<std::unique_ptr<FontProperty>> m_ownedFonts;           // factory copies
    std::vector<std::unique_ptr<OstSettingProperty>> m_ownedSettings;  // entries and copies
    std::unique_ptr<SharedImageList> m_ownedImageList;
    std::vector<std::string> m_styleNames;  // cache of GetStyleNames
    float m_fZoomAtStart = 1.0f;
    bool m_bZoomStored = false;
    // The print substitutes of the chart drawing: a white brush, a black pen of width 1 and
    // the black text colour.
public:
    static constexpr plat::Color kPrintBrushColor = 0x00FFFFFF;
    static constexpr plat::Color kPrintPenColor = 0;
    static constexpr int kPrintPenWidth = 1;
    static constexpr plat::Color kPrintTextColor = 0;
    // The push highlight record, handed with pushed cells to the grid's redraw.
    PushHighlight m_PushHighlight;
    PushHighlight* GetPushHighlight() { return &m_PushHighlight; }
};

// The single settings object; valid from static construction to process exit.
CPublicData* GetPublicData();

// The data tip lives in the control library: the program installs its style call here, and
// LoadSettings hands it the tip fonts and colours it loaded.
using DataTipStyleSink = void (*)(const plat::Font* textFont, const plat::Font* titleFont,
                                  const plat::Color* textBackground, const plat::Color* textColour,
                                  const plat::Color* titleBackground, const plat::Color* titleColour);
void SetDataTipStyleSink(DataTipStyleSink sink);

// The factory option word, ORed in by LoadSettings; restoring defaults copies it back.
extern OptionFlagPair g_DefaultOptionFlags;

// Full path of Setting/windowstyle.ini.
std::string GetWindowStyleIniPath();

// Days of the multi-day line: option 0x663A when above 0, else 10.
int GetMultiDayCount();

// Where the font zoom is kept between runs (a per-user settings file); tests point it at a
// temp file. An empty path goes back to the default.
std::string GetFontZoomStorePath();
void SetFontZoomStorePathForTests(const std::string& path);
