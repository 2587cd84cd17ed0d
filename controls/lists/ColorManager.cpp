#include "controls/lists/ColorManager.h"

#include "common/FolderBuilder.h"
#include "common/settings/IniFile.h"
#include "platform/base/Path.h"
#include "platform/base/Profile.h"
#include "platform/paint/Screen.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

CColorManager theColorManager;

namespace {

constexpr const char* kExchangeFolder = "Exchange/";
constexpr const char* kJiaoYiFile = "JySetting/JiaoYi.ini";
constexpr const char* kSchemeSection = "界面";
constexpr const char* kSchemeKey = "当前方案";
constexpr const char* kDefaultScheme = "默认";
constexpr const char* kShadowKey = "按钮阴影状态";
constexpr int kDefaultShadowState = 6;

std::string g_schemeName;

// A key's default: a fixed colour or a system colour at load time.
struct ColorKeyDef {
    const char* key;
    plat::Color CColorManager::*member;
    int sysColor;  // -1: use fixed
    plat::Color fixed;
};

// In load order.
const ColorKeyDef kColorKeys[] = {
    {"窗口-背景颜色", &CColorManager::m_crWndBk, plat::COLOR_BTNFACE, 0},
    {"窗口-文本颜色", &CColorManager::m_crWndText, -1, plat::rgb(0, 0, 0)},
    {"买卖-上涨文本颜色", &CColorManager::m_crBuyUpText, -1, plat::rgb(220, 0, 0)},
    {"买卖-下跌文本颜色", &CColorManager::m_crBuyDownText, -1, plat::rgb(0, 0, 255)},
    {"买卖-成交手数文本颜色", &CColorManager::m_crVolumeText, -1, plat::rgb(0, 0, 0)},
    {"买卖-可开文本颜色", &CColorManager::m_crCanOpenText, -1, plat::rgb(0, 0, 0)},
    {"买卖-可平文本颜色", &CColorManager::m_crCanCloseText, -1, plat::rgb(0, 0, 0)},
    {"买卖-可用资金文本颜色", &CColorManager::m_crFundsText, -1, plat::rgb(0, 0, 0)},
    {"买卖-开仓文本颜色", &CColorManager::m_crOpenText, -1, plat::rgb(0, 0, 0)},
    {"买卖-平今文本颜色", &CColorManager::m_crCloseTodayText, -1, plat::rgb(0, 0, 0)},
    {"买卖-平仓文本颜色", &CColorManager::m_crCloseText, -1, plat::rgb(0, 0, 0)},
    {"列表抬头-文本颜色", &CColorManager::m_crHeaderText, -1, plat::rgb(0, 0, 0)},
    {"列表抬头-背景颜色", &CColorManager::m_crHeaderBk, plat::COLOR_BTNFACE, 0},
    {"列表-文本颜色", &CColorManager::m_crListText, plat::COLOR_WINDOWTEXT, 0},
    {"列表-文本背景颜色", &CColorManager::m_crListTextBk, plat::COLOR_WINDOW, 0},
    {"列表-背景颜色", &CColorManager::m_crListBk, plat::COLOR_WINDOW, 0},
    {"列表-选中背景颜色", &CColorManager::m_crListSelBk, plat::COLOR_HIGHLIGHT, 0},
    {"列表-线颜色", &CColorManager::m_crListLine, -1, plat::rgb(192, 192, 192)},
    {"列表-交叉背景颜色", &CColorManager::m_crListCrossBk, -1, plat::rgb(240, 240, 240)},
    {"列表-交叉文本颜色", &CColorManager::m_crListCrossText, plat::COLOR_WINDOWTEXT, 0},
    {"列表-当前选中文本颜色", &CColorManager::m_crListFocusText, plat::COLOR_BTNTEXT, 0},
    {"列表-提示文本颜色", &CColorManager::m_crListHintText, -1, plat::rgb(200, 0, 0)},
    {"列表-竖向滚动条颜色", &CColorManager::m_crListVScroll, plat::COLOR_WINDOW, 0},
    {"列表-横向滚动条颜色", &CColorManager::m_crListHScroll, plat::COLOR_WINDOW, 0},
    {"按钮-效果高亮基色", &CColorManager::m_crBtnHilite, plat::COLOR_BTNHIGHLIGHT, 0},
    {"按钮-效果背景基色", &CColorManager::m_crBtnFaceBase, plat::COLOR_BTNFACE, 0},
    {"按钮-效果阴影基色", &CColorManager::m_crBtnShadow, plat::COLOR_BTNSHADOW, 0},
    {"按钮-文本颜色", &CColorManager::m_crBtnText, plat::COLOR_BTNTEXT, 0},
    {"按钮-背景颜色", &CColorManager::m_crBtnBk, plat::COLOR_BTNFACE, 0},
    // The two title-bar keys end with a space in the original files.
    {"标题条内-账号信息显示颜色 ", &CColorManager::m_crTitleAccount, -1, plat::rgb(0, 0, 255)},
    {"标题条内-提示信息颜色 ", &CColorManager::m_crTitleHint, -1, plat::rgb(255, 0, 0)},
    {"闪电下单-买入颜色", &CColorManager::m_crQuickBuy, -1, plat::rgb(255, 0, 0)},
    {"闪电下单-卖出颜色", &CColorManager::m_crQuickSell, -1, plat::rgb(0, 0, 255)},
    {"闪电下单-背景颜色", &CColorManager::m_crQuickBk, -1, plat::rgb(0, 0, 0)},
    {"账号-文本颜色", &CColorManager::m_crAccountText, -1, plat::rgb(0, 0, 0)},
    {"账号-背景开始颜色", &CColorManager::m_crAccountBkStart, -1, plat::rgb(192, 192, 192)},
    {"账号-背景终止颜色", &CColorManager::m_crAccountBkEnd, -1, plat::rgb(192, 192, 192)},
    {"账号-选中开始颜色", &CColorManager::m_crAccountSelStart, -1, plat::rgb(240, 199, 73)},
    {"账号-选中终止颜色", &CColorManager::m_crAccountSelEnd, -1, plat::rgb(240, 199, 73)},
    {"其他-列表里资金文本颜色", &CColorManager::m_crListFundsText, -1, plat::rgb(0, 0, 255)},
    {"其他-10档代码颜色", &CColorManager::m_crTenLevelCode, -1, plat::rgb(255, 0, 0)},
};
static_assert(sizeof(kColorKeys) / sizeof(kColorKeys[0]) == 41);

std::string exchangeDir() { return GetProgramDir() + kExchangeFolder; }

std::string trimmedKey(const std::string& key)
{
    std::size_t b = key.find_first_not_of(" \t");
    std::size_t e = key.find_last_not_of(" \t");
    return b == std::string::npos ? std::string() : key.substr(b, e - b + 1);
}

bool sameKey(const std::string& a, const std::string& b)
{
    const std::string x = trimmedKey(a), y = trimmedKey(b);
    if (x.size() != y.size())
        return false;
    for (std::size_t i = 0; i < x.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(x[i])) != std::tolower(static_cast<unsigned char>(y[i])))
            return false;
    return true;
}

} // namespace

CColorManager::~CColorManager() = default;

const std::string& CColorManager::GetSchemeName() { return g_schemeName; }

void CColorManager::ForgetSchemeName() { g_schemeName.clear(); }

std::string CColorManager::FormatColor(plat::Color c)
{
    return std::to_string(plat::redOf(c)) + "," + std::to_string(plat::greenOf(c)) + "," +
           std::to_string(plat::blueOf(c));
}

plat::Color CColorManager::ParseColor(const std::string& text)
{
    if (text.empty())
        return 0;
    long parts[3] = {0, 0, 0};
    std::size_t start = 0;
    for (int i = 0; i < 3 && start <= text.size(); ++i) {
        const std::size_t comma = text.find(',', start);
        const std::string piece =
            text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        parts[i] = std::strtol(piece.c_str(), nullptr, 10);
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    // No range check: the parts add up as the original's arithmetic does.
    return plat::Color(std::uint32_t(parts[0]) | (std::uint32_t(parts[1]) << 8) |
                       (std::uint32_t(parts[2]) << 16));
}

std::string CColorManager::GetColorFile()
{
    const std::string exchange = exchangeDir();
    const std::string jiaoYi = exchange + kJiaoYiFile;
    if (plat::fileExists(plat::resolvePath(jiaoYi))) {
        std::string name = g_schemeName;
        IniGetString(kSchemeSection, kSchemeKey, name, jiaoYi, kDefaultScheme);
        // The name becomes a folder and a file name: only a plain file name is taken.
        if (!name.empty() && !plat::isSafeFileName(name))
            name = kDefaultScheme;
        g_schemeName = name;
    }
    if (g_schemeName.empty())
        return exchange + "FaceDir/.ini";
    return exchange + "FaceDir/" + g_schemeName + "/" + g_schemeName + ".ini";
}

void CColorManager::LoadColors()
{
    const std::string file = GetColorFile();
    m_params.clear();
    for (const ColorKeyDef& def : kColorKeys) {
        auto param = std::make_unique<ColorParam>();
        param->key = def.key;
        param->target = &(this->*def.member);
        param->defaultText = FormatColor(def.sysColor >= 0 ? plat::getSysColor(def.sysColor) : def.fixed);
        *param->target = ParseColor(IniGetStringDef(kColorSection, param->key, param->defaultText, file));
        m_params.push_back(std::move(param));
    }
    m_nBtnShadowState = IniGetIntDef(kColorSection, kShadowKey, kDefaultShadowState, file);
    m_brBk = plat::Brush::solid(m_crWndBk);
    SaveColors();
}

void CColorManager::SaveColors()
{
    if (m_params.empty())
        return;
    const std::string file = GetColorFile();
    // One rewrite of the section; keys the scheme holds beyond ours stay.
    std::vector<std::pair<std::string, std::string>> entries =
        plat::profile::sectionEntries(kColorSection, file, false);
    for (const auto& param : m_params) {
        const std::string value = FormatColor(*param->target);
        bool found = false;
        for (auto& entry : entries)
            if (sameKey(entry.first, param->key)) {
                entry.second = value;
                found = true;
                break;
            }
        if (!found)
            entries.emplace_back(trimmedKey(param->key), value);
    }
    // A failed write goes unnoticed, as a missing scheme folder does.
    plat::profile::replaceSection(kColorSection, entries, file);
}

void CColorManager::SetScheme(const std::string& name)
{
    IniWriteString(kSchemeSection, kSchemeKey, name, exchangeDir() + kJiaoYiFile);
    m_params.clear();
    LoadColors();
}

void CColorManager::ResetToDefaults()
{
    plat::removeFile(plat::resolvePath(GetColorFile()));
    LoadColors();
}

void CColorManager::CopyFrom(const CColorManager& other)
{
    for (const ColorKeyDef& def : kColorKeys)
        this->*def.member = other.*def.member;
    m_nBtnShadowState = other.m_nBtnShadowState;
    m_brBk = plat::Brush::solid(m_crWndBk);
}
