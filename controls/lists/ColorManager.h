// The colour scheme of the report lists and their headers, read from the simulated-trading
// client's scheme file (Exchange/FaceDir/<scheme>/<scheme>.ini) and written back to it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/paint/Brush.h"
#include "platform/paint/Color.h"

// One key of the scheme file bound to the colour member it fills.
struct ColorParam {
    std::string key;
    plat::Color* target = nullptr;
    std::string defaultText;  // "%i,%i,%i"
};

class CColorManager {
public:
    CColorManager() = default;
    virtual ~CColorManager();
    CColorManager(const CColorManager&) = delete;
    CColorManager& operator=(const CColorManager&) = delete;

    // Reads every colour (defaults for what is missing) and writes the whole set back.
    void LoadColors();
    // Writes every colour of the parameter list into the scheme file, in one rewrite.
    void SaveColors();
    // The path of the current scheme file (follows JiaoYi.ini when it exists).
    std::string GetColorFile();
    // Makes the name the current scheme in JiaoYi.ini and loads it.
    void SetScheme(const std::string& name);
    // Deletes the scheme file and loads: every colour back to its default, written again.
    void ResetToDefaults();
    // The colours and the shadow state of another manager; the brush made again.
    void CopyFrom(const CColorManager& other);

    static std::string FormatColor(plat::Color c);
    static plat::Color ParseColor(const std::string& text);

    const std::vector<std::unique_ptr<ColorParam>>& GetParams() const { return m_params; }
    // The current scheme name (empty until a JiaoYi.ini names one).
    static const std::string& GetSchemeName();
    // Back to no scheme name, as at start (a test's new program folder).
    static void ForgetSchemeName();

    // Members in the scheme's order; only the list and header colours are read by the program.
    plat::Color m_crWndBk = 0;            // 窗口-背景颜色
    plat::Color m_crBuyUpText = 0;        // 买卖-上涨文本颜色
    plat::Color m_crBuyDownText = 0;      // 买卖-下跌文本颜色
    plat::Color m_crVolumeText = 0;       // 买卖-成交手数文本颜色
    plat::Color m_crCanOpenText = 0;      // 买卖-可开文本颜色
    plat::Color m_crCanCloseText = 0;     // 买卖-可平文本颜色
    plat::Color m_crFundsText = 0;        // 买卖-可用资金文本颜色
    plat::Color m_crWndText = 0;          // 窗口-文本颜色
    plat::Color m_crOpenText = 0;         // 买卖-开仓文本颜色
    plat::Color m_crCloseTodayText = 0;   // 买卖-平今文本颜色
    plat::Color m_crCloseText = 0;        // 买卖-平仓文本颜色
    plat::Color m_crHeaderText = 0;       // 列表抬头-文本颜色
    plat::Color m_crHeaderBk = 0;         // 列表抬头-背景颜色
    plat::Color m_crListText = 0;         // 列表-文本颜色
    plat::Color m_crListTextBk = 0;       // 列表-文本背景颜色
    plat::Color m_crListBk = 0;           // 列表-背景颜色
    plat::Color m_crListSelBk = 0;        // 列表-选中背景颜色
    plat::Color m_crListLine = 0;         // 列表-线颜色
    plat::Color m_crListCrossBk = 0;      // 列表-交叉背景颜色
    plat::Color m_crListCrossText = 0;    // 列表-交叉文本颜色
    plat::Color m_crListFocusText = 0;    // 列表-当前选中文本颜色
    plat::Color m_crListHintText = 0;     // 列表-提示文本颜色
    plat::Color m_crListVScroll = 0;      // 列表-竖向滚动条颜色
    plat::Color m_crListHScroll = 0;      // 列表-横向滚动条颜色
    plat::Color m_crBtnHilite = 0;        // 按钮-效果高亮基色
    plat::Color m_crBtnFaceBase = 0;      // 按钮-效果背景基色
    plat::Color m_crBtnShadow = 0;        // 按钮-效果阴影基色
    plat::Color m_crBtnText = 0;          // 按钮-文本颜色
    plat::Color m_crBtnBk = 0;            // 按钮-背景颜色
    plat::Color m_crListFundsText = 0;    // 其他-列表里资金文本颜色
    plat::Color m_crTenLevelCode = 0;     // 其他-10档代码颜色
    plat::Color m_crTitleAccount = 0;     // 标题条内-账号信息显示颜色
    plat::Color m_crTitleHint = 0;        // 标题条内-提示信息颜色
    plat::Color m_crQuickBuy = 0;         // 闪电下单-买入颜色
    plat::Color m_crQuickSell = 0;        // 闪电下单-卖出颜色
    plat::Color m_crQuickBk = 0;          // 闪电下单-背景颜色
    plat::Color m_crAccountText = 0;      // 账号-文本颜色
    plat::Color m_crAccountSelStart = 0;  // 账号-选中开始颜色
    plat::Color m_crAccountSelEnd = 0;    // 账号-选中终止颜色
    plat::Color m_crAccountBkStart = 0;   // 账号-背景开始颜色
    plat::Color m_crAccountBkEnd = 0;     // 账号-背景终止颜色
    int m_nBtnShadowState = 6;            // 按钮阴影状态, read only
    plat::Brush m_brBk;                   // solid brush of 窗口-背景颜色

private:
    std::vector<std::unique_ptr<ColorParam>> m_params;
};

// The one colour scheme of the program's report lists.
extern CColorManager theColorManager;

// Section and keys of the scheme file that other classes name.
inline constexpr const char* kColorSection = "界面设置";
