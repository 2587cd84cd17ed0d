#include "common/instruments/StockUserInfo.h"
#include "common/TextFormat.h"
#include "formula/data/DragDataInfo.h"
#include "formula/engine/FormulaText.h"
#include "formula/manager/LibraryState.h"
#include "formula/manager/OstNewWizDialog.h"
#include "formula/tradetest/ExchCalcMain.h"
#include "formula/tradetest/WizPageExchBase.h"
#include "platform/base/NumberText.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/MessageBox.h"

#include <algorithm>
#include <cstdlib>

namespace formula {

namespace {

// "Compile Data" codes of the page: the stock of a code, the stocks of the test groups, the
// range picker; and the picker's two questions.
inline constexpr plat::WParam kModelAskStock = 0x13;
inline constexpr plat::WParam kModelGroupStocks = 0x43;
inline constexpr plat::WParam kModelRangePicker = 2;
inline constexpr plat::WParam kModelRangeTaken = 1;
inline constexpr plat::WParam kModelRangeAsked = 3;
inline constexpr uint16_t kModelFirstMarket = 0x1201;
inline constexpr const char* kModelFirstCode = "000001";
inline constexpr int kModelColumnWidth = 70;
inline constexpr int kModelNameBytes = 8;
// The test groups' frame and mark, hidden with them.
inline constexpr int kIdModelGroupsFrame = 1365;
inline constexpr int kIdModelPlus = 1366;

constexpr int kWholeMarketRows[] = {kIdModelMaxHeld,  kIdModelMaxHeldLabel, kIdModelMaxHeldUnit, kIdModelManyGroup,
                                    kIdModelBuyAll,   kIdModelBuyLimited,   kIdModelMaxBuyUnit,  kIdModelMaxBuy};
// The edits whose keys stay in the page.
constexpr int kModelOwnEdits[] = {kIdModelCapital, kIdModelFee, kIdModelMaxBuy, kIdModelMaxHeld};

plat::DialogTemplate ModelTemplate()
{
    plat::DialogTemplate t;
    t.id = kPageExchModel;
    t.style = plat::WS_CHILD;
    t.rect = {0, 0, 289, 201};
    t.groupBox("测试模型", plat::IDC_STATIC, {4, 2, 281, 54});
    t.radioButton("单股票测试", kIdModelPerStock, {12, 14, 60, 10}, plat::WS_GROUP | plat::WS_TABSTOP);
    t.radioButton("全市场测试", kIdModelWholeMarket, {76, 14, 60, 10});
    t.ltext("限制最多同时持有", kIdModelMaxHeldLabel, {140, 15, 66, 10});
    t.editText(kIdModelMaxHeld, {208, 13, 30, 12}, plat::ES_NUMBER);
    t.ltext("只股票", kIdModelMaxHeldUnit, {242, 15, 30, 10});
    t.groupBox("多只股票同时满足买入条件时", kIdModelManyGroup, {8, 28, 273, 25});
    t.radioButton("全部买入", kIdModelBuyAll, {14, 39, 44, 10}, plat::WS_GROUP | plat::WS_TABSTOP);
    t.radioButton("最多同时买入", kIdModelBuyLimited, {60, 39, 58, 10});
    t.editText(kIdModelMaxBuy, {120, 37, 30, 12}, plat::ES_NUMBER);
    t.ltext("只股票", kIdModelMaxBuyUnit, {154, 39, 30, 10});
    t.ltext("满足条件股票数超过限制时", kIdModelOverLimit, {186, 30, 94, 10});
    t.radioButton("随机买入", kIdModelRandom, {186, 40, 44, 10}, plat::WS_GROUP | plat::WS_TABSTOP);
    t.radioButton("按指标数值排序", kIdModelByIndicator, {232, 40, 50, 10});
    t.radioButton("从大到小", kIdModelLargestFirst, {186, 50, 44, 10}, plat::WS_GROUP | plat::WS_TABSTOP);
    t.radioButton("从小到大", kIdModelSmallestFirst, {232, 50, 44, 10});
    t.ltext("", kIdModelIndicator, {186, 60, 94, 10});
    t.groupBox("其它参数", kIdModelOthers, {4, 58, 281, 30});
    t.ltext(kCapitalPerStock, kIdModelCapitalLabel, {10, 71, 82, 10});
    t.editText(kIdModelCapital, {94, 69, 56, 12}, plat::ES_NUMBER);
    t.ltext("元", kIdModelCapitalUnit, {152, 71, 10, 10});
    t.ltext("手续费率:", kIdModelFeeLabel, {172, 71, 36, 10});
    t.editText(kIdModelFee, {210, 69, 40, 12});
    t.groupBox("测试对象", plat::IDC_STATIC, {4, 90, 281, 107});
    t.add(plat::DlgItemKind::ListView, kIdModelStocks, {}, {10, 102, 200, 90},
          plat::LVS_REPORT | plat::LVS_SINGLESEL | plat::LVS_SHOWSELALWAYS | plat::WS_BORDER);
    t.pushButton("加入股票", kIdModelAdd, {216, 102, 62, 14});
    t.pushButton("删除股票", kIdModelDelete, {216, 120, 62, 14});
    t.groupBox("测试组", kIdModelGroupsFrame, {214, 136, 66, 58});
    t.pushButton("测试组", kIdModelGroups, {216, 146, 62, 14});
    t.ltext("", kIdModelGroupNames, {216, 162, 62, 30});
    t.ltext("＋", kIdModelPlus, {204, 146, 8, 10});
    return t;
}


} // namespace

CWizPageExchModel::CWizPageExchModel() : CWizPageExchEditing(ModelTemplate(), "市场模型设置")
{
    bindControl(kIdModelStocks, m_list);
}

CWizPageExchModel::~CWizPageExchModel()
{
    ClearGroups();
    destroy();
}

void CWizPageExchModel::ClearGroups()
{
    for (StockArea* area : m_groups)
        delete area;
    m_groups.clear();
}

bool CWizPageExchModel::OnInitPage()
{
    CWizPageExchBase::OnInitPage();
    m_stocks = WizardTest ? WizardTest->Model().stocks : m_settings.stocks;
    if (m_stocks.empty()) {
        // Only the main program's own record of that code, not its stand-in for unknown codes.
        const CodeInfo first(kModelFirstMarket, kModelFirstCode);
        if (StockUserInfo* stock = ResolveKnownStock(&first))
            m_stocks.push_back(stock);
    }
    m_list.setExtendedStyle(m_list.getExtendedStyle() | plat::LVS_EX_FULLROWSELECT);
    m_list.insertColumn(0, "股票代码", plat::LVCFMT_CENTER, kModelColumnWidth);
    m_list.insertColumn(1, "股票名称", plat::LVCFMT_CENTER, kModelColumnWidth);

    // The sort rows keep what the settings hold; the test groups are reached by their button alone.
    for (int id : {kIdModelOverLimit, kIdModelRandom, kIdModelByIndicator, kIdModelLargestFirst, kIdModelSmallestFirst,
                   kIdModelIndicator, kIdModelGroups, kIdModelGroupNames, kIdModelGroupsFrame, kIdModelPlus})
        ShowItem(id, false);

    m_radios[0] = 1 - (m_settings.perStock ? 1 : 0);
    m_radios[1] = 1 - (m_settings.buyAll ? 1 : 0);
    m_radios[2] = 1 - (m_settings.option1 ? 1 : 0);
    m_radios[3] = 1 - (m_settings.option2 ? 1 : 0);
    const int pairs[4][2] = {{kIdModelPerStock, kIdModelWholeMarket},
                             {kIdModelBuyAll, kIdModelBuyLimited},
                             {kIdModelRandom, kIdModelByIndicator},
                             {kIdModelLargestFirst, kIdModelSmallestFirst}};
    for (int i = 0; i < 4; ++i) {
        checkDlgButton(pairs[i][0], m_radios[i] == 0 ? 1 : 0);
        checkDlgButton(pairs[i][1], m_radios[i] == 1 ? 1 : 0);
    }
    setDlgItemText(kIdModelMaxHeld, std::to_string(m_settings.maxHeld));
    setDlgItemText(kIdModelMaxBuy, std::to_string(m_settings.maxBuyPerBar));
    setDlgItemText(kIdModelCapital, FormatText("%.f", m_settings.initialCapital));
    ShowGroupNames();
    ShowIndicator();
    setDlgItemText(kIdModelFee, FormatText("%.4f", CommissionRate));
    FillList();
    ShowWholeMarket(!m_settings.perStock);
    EnableItem(kIdModelDelete, false);
    EnableItem(kIdModelAdd, true);
    return true;
}

void CWizPageExchModel::OnSetActive() { SetWizardCaption(); }

void CWizPageExchModel::ReadRadios()
{
    m_radios[0] = isDlgButtonChecked(kIdModelPerStock) ? 0 : 1;
    m_radios[1] = isDlgButtonChecked(kIdModelBuyAll) ? 0 : 1;
    m_radios[2] = isDlgButtonChecked(kIdModelRandom) ? 0 : 1;
    m_radios[3] = isDlgButtonChecked(kIdModelLargestFirst) ? 0 : 1;
}

void CWizPageExchModel::ShowWholeMarket(bool show)
{
    ReadRadios();
    if (m_radios[0] == 0)
        show = false;
    for (int id : kWholeMarketRows)
        ShowItem(id, show);
    setDlgItemText(kIdModelCapitalLabel, m_radios[0] == 1 ? kCapitalAllStocks : kCapitalPerStock);
}

void CWizPageExchModel::ShowIndicator()
{
    const std::string& name = m_settings.sortCondition.info.name;
    const bool byIndicator = isDlgButtonChecked(kIdModelByIndicator) != 0;
    setDlgItemText(kIdModelIndicator, byIndicator && !name.empty() ? "按指标" + name + "[日线]" : std::string());
}

void CWizPageExchModel::ShowGroupNames()
{
    std::string names;
    for (const StockArea* area : m_groups) {
        if (!names.empty())
            names += ",";
        names += area->name;
    }
    setDlgItemText(kIdModelGroupNames, names);
}

void CWizPageExchModel::FillList()
{
    m_list.deleteAllItems();
    for (const StockUserInfo* stock : m_stocks) {
        if (!stock)
            continue;
        const int row = m_list.insertItem(-1, stock->key.codeText());
        m_list.setItemText(row, 1, CutTextAtLength(stock->name, kModelNameBytes));
    }
}

bool CWizPageExchModel::OfferKey(plat::Msg& msg) { return SendKeyToKeyboardLookup(parent(), msg) != 0; }

plat::LParam CWizPageExchModel::OnStockChosen(plat::LParam l)
{
    const auto* chosen = reinterpret_cast<const DragDataInfo*>(l);
    if (!chosen)
        return -1;
    const CodeInfo code = CodeInfo::fromBytes(chosen->code);
    auto* stock = reinterpret_cast<StockUserInfo*>(
        SendCompileDataToMain(kModelAskStock, reinterpret_cast<plat::LParam>(&code)));
    if (!stock)
        return -1;
    // The whole code tells stocks apart: 000001 is a Shanghai index and a Shenzhen stock.
    for (const StockUserInfo* listed : m_stocks)
        if (listed && listed->key == stock->key) {
            plat::messageBox(this, "已包含股票" + stock->key.codeText() + ".", "提示...", plat::MB_OK | plat::MB_ICONWARNING);
            return 0;
        }
    m_stocks.push_back(stock);
    FillList();
    const int last = m_list.getItemCount() - 1;
    m_list.setItemState(last, plat::LVIS_SELECTED | plat::LVIS_FOCUSED, plat::LVIS_SELECTED | plat::LVIS_FOCUSED);
    m_list.ensureVisible(last);
    m_list.setFocus();
    m_clicked = last;
    EnableItem(kIdModelDelete, true);
    return 0;
}

bool CWizPageExchModel::onCommand(uint32_t id, uint32_t code, plat::WindowId from)
{
    switch (id) {
    case kIdModelPerStock:
    case kIdModelWholeMarket:
        ShowWholeMarket(isDlgButtonChecked(kIdModelWholeMarket) != 0);
        return true;
    case kIdModelBuyAll:
    case kIdModelBuyLimited:
        ReadRadios();
        return true;
    case kIdModelRandom:
    case kIdModelByIndicator:
    case kIdModelLargestFirst:
    case kIdModelSmallestFirst:
        ReadRadios();
        ShowIndicator();
        return true;
    case kIdModelAdd: {
        EnableItem(kIdModelDelete, false);
        // An empty character opens the lookup.
        plat::Msg key;
        key.window = this->id();
        key.message = plat::WM_CHAR;
        OfferKey(key);
        return true;
    }
    case kIdModelDelete: {
        const int n = static_cast<int>(m_stocks.size());
        if (m_clicked >= 0 && m_clicked < n) {
            m_stocks.erase(m_stocks.begin() + m_clicked);
            FillList();
            const int row = std::min(m_clicked, m_list.getItemCount() - 1);
            if (row >= 0) {
                m_list.setItemState(row, plat::LVIS_SELECTED | plat::LVIS_FOCUSED,
                                    plat::LVIS_SELECTED | plat::LVIS_FOCUSED);
                m_list.setFocus();
            }
        }
        EnableItem(kIdModelDelete, false);
        return true;
    }
    case kIdModelGroups:
        SendCompileDataToMain(kModelRangePicker, reinterpret_cast<plat::LParam>(parent()));
        return true;
    default:
        return CWizPageExchEditing::onCommand(id, code, from);
    }
}

bool CWizPageExchModel::onNotify(plat::WParam w, plat::NotifyHeader* header, plat::LParam* result)
{
    if (header && header->idFrom == uintptr_t(kIdModelStocks) &&
        (header->code == plat::NM_CLICK || header->code == plat::NM_SETFOCUS)) {
        if (header->code == plat::NM_CLICK) {
            const auto* item = reinterpret_cast<const plat::NmItemActivate*>(header);
            m_clicked = item->iItem;
        }
        const plat::Window* add = item(kIdModelAdd);
        const bool selected = m_list.getNextItem(-1, plat::LVNI_SELECTED) >= 0;
        EnableItem(kIdModelDelete, selected && add && add->isEnabled());
        if (selected && m_clicked < 0)
            m_clicked = m_list.getNextItem(-1, plat::LVNI_SELECTED);
        return true;
    }
    return CWizPageExchEditing::onNotify(w, header, result);
}

plat::LParam CWizPageExchModel::onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l)
{
    if (msg == plat::registerMessage(kMsgCompileDragData))
        return l ? OnStockChosen(l) : 0;
    if (msg == plat::registerMessage(kMsgCompileData)) {
        if (w == kModelRangeTaken) {
            // The picker frees its list when the message returns: the page keeps copies.
            ClearGroups();
            if (const auto* areas = reinterpret_cast<const std::vector<StockArea*>*>(l))
                for (const StockArea* area : *areas)
                    if (area)
                        m_groups.push_back(new StockArea{area->name, area->id});
            ShowGroupNames();
            return 0;
        }
        if (w == kModelRangeAsked)
            return reinterpret_cast<plat::LParam>(&m_groups);
        return 0;
    }
    return CWizPageExchEditing::onMessage(msg, w, l);
}

bool CWizPageExchModel::preTranslateMessage(plat::Msg& msg)
{
    const bool key = msg.message == plat::WM_KEYDOWN || msg.message == plat::WM_CHAR;
    if (key && msg.wParam != plat::VK_RETURN && msg.wParam != plat::VK_ESCAPE) {
        bool own = false;
        for (int id : kModelOwnEdits)
            if (const plat::Window* edit = item(id); edit && edit->id() == msg.window)
                own = true;
        if (!own && OfferKey(msg))
            return true;
    }
    return CWizPageExchEditing::preTranslateMessage(msg);
}

bool CWizPageExchModel::OnKillActive(int direction)
{
    if (direction != kWizardNext)
        return true;
    return SaveControls() != 0;
}

int CWizPageExchModel::SaveControls()
{
    if (!exists())
        return 0;
    m_settings.stocks = m_stocks;
    m_settings.perStock = isDlgButtonChecked(kIdModelPerStock) ? 1 : 0;
    m_settings.buyAll = isDlgButtonChecked(kIdModelBuyAll) ? 1 : 0;
    m_settings.option1 = isDlgButtonChecked(kIdModelRandom) ? 1 : 0;
    m_settings.option2 = isDlgButtonChecked(kIdModelLargestFirst) ? 1 : 0;
    auto whole = [this](int id) { return std::atol(getDlgItemText(id).c_str()); };
    m_settings.maxHeld = static_cast<int16_t>(std::clamp<long>(whole(kIdModelMaxHeld), INT16_MIN, INT16_MAX));
    m_settings.maxBuyPerBar = static_cast<int16_t>(std::clamp<long>(whole(kIdModelMaxBuy), INT16_MIN, INT16_MAX));
    m_settings.initialCapital = static_cast<double>(whole(kIdModelCapital));
    // The fee is library-wide and read by a running test: it changes only while the test takes updates.
    if (item(kIdModelFee) && (!WizardTest || WizardTest->UpdateEnabled()))
        CommissionRate = std::atof(getDlgItemText(kIdModelFee).c_str());
    m_settings.stocks = m_stocks;
    if (Library().mainWindow) {
        const auto* grouped = reinterpret_cast<const std::vector<StockUserInfo*>*>(
            SendCompileDataToMain(kModelGroupStocks, reinterpret_cast<plat::LParam>(&m_groups)));
        if (grouped)
            for (StockUserInfo* stock : *grouped)
                if (stock && std::find(m_settings.stocks.begin(), m_settings.stocks.end(), stock) == m_settings.stocks.end())
                    m_settings.stocks.push_back(stock);
    }
    if (m_settings.stocks.empty()) {
        Warn(kModelNoStocks);
        return 0;
    }
    return ApplyToTest(nullptr);
}

} // namespace formula
