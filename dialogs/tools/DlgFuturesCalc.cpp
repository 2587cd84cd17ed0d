#include "dialogs/tools/DlgFuturesCalc.h"

#include "dialogs/tools/DlgFuturesSetting.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/DataExchange.h"
#include "platform/controls/MessageBox.h"

#include <cmath>

namespace {

constexpr const char* kFuturesCaption = "期货计算器";
// Without a variety the box says what to do first: set one up, or choose one.
constexpr const char* kFuturesNoVariety = "计算失败：还没有设置品种，请先点“修改”增加一个品种。";
constexpr const char* kFuturesNoneChosen = "计算失败：请先在“品种”中选择一个品种。";
constexpr const char* kFuturesNotSaved = "期货计算器的设置未能保存!";

plat::DialogTemplate FuturesCalcTemplate()
{
    using D = CDlgFuturesCalc;
    plat::DialogTemplate tpl;
    tpl.id = D::kDialogId;
    tpl.caption = kFuturesCaption;
    tpl.rect = {0, 0, 300, 196};
    tpl.groupBox("输入...", plat::IDC_STATIC, {7, 4, 140, 70});
    tpl.ltext("开仓价:", plat::IDC_STATIC, {14, 18, 34, 10});
    tpl.editText(D::kOpenPriceId, {50, 16, 60, 13});
    tpl.ltext("元/吨", plat::IDC_STATIC, {114, 18, 28, 10});
    tpl.ltext("平仓价:", plat::IDC_STATIC, {14, 36, 34, 10});
    tpl.editText(D::kClosePriceId, {50, 34, 60, 13});
    tpl.ltext("元/吨", plat::IDC_STATIC, {114, 36, 28, 10});
    tpl.ltext("数量:", plat::IDC_STATIC, {14, 54, 34, 10});
    tpl.editText(D::kQuantityId, {50, 52, 60, 13}, plat::ES_NUMBER);
    tpl.ltext("手", plat::IDC_STATIC, {114, 54, 28, 10});
    tpl.groupBox("设置...", plat::IDC_STATIC, {7, 78, 140, 86});
    tpl.ltext("品种:", plat::IDC_STATIC, {14, 92, 30, 10});
    tpl.comboBox(D::kVarietyId, {46, 90, 94, 100}, plat::CBS_DROPDOWNLIST);
    tpl.radioButton("做多(&F)", D::kLongId, {14, 112, 50, 10}, plat::WS_GROUP | 0x00010000);
    tpl.radioButton("做空(&E)", D::kShortId, {70, 112, 50, 10});
    tpl.pushButton("修改", D::kSettingsId, {14, 134, 50, 14});
    tpl.groupBox("计算结果...", plat::IDC_STATIC, {153, 4, 140, 160});
    static const char* const kLabels[] = {"开仓保证金:", "平仓保证金:", "交易手续费:", "开仓总金额:", "平仓总金额:",
                                          "纯  利  润:", "纯利润率:",   "平仓保本价:", "最小盈利价:", "最大止损价:"};
    for (int i = 0; i < D::kResultCount; ++i) {
        const int y = 16 + 14 * i;
        tpl.ltext(kLabels[i], plat::IDC_STATIC, {158, y, 46, 10});
        tpl.ltext("", D::kFirstResultId + i, {206, y, 64, 10});
        tpl.ltext(i == 6 ? "%" : "元", plat::IDC_STATIC, {274, y, 14, 10});
    }
    tpl.defPushButton("计算(&S)", plat::IDOK, {60, 172, 50, 14});
    tpl.pushButton("清除(&L)", D::kClearId, {125, 172, 50, 14});
    tpl.pushButton("关闭(&C)", plat::IDCANCEL, {190, 172, 50, 14});
    return tpl;
}

}  // namespace

std::string FuturesResultText(float value) { return std::isfinite(value) ? plat::floatDialogText(value) : "--"; }

CDlgFuturesCalc::CDlgFuturesCalc(plat::Window* parent) : COstBaseDialog(FuturesCalcTemplate(), parent)
{
    bindControl(kVarietyId, m_comboVariety);
}

CDlgFuturesCalc::CDlgFuturesCalc(std::string configPath, plat::Window* parent)
    : COstBaseDialog(FuturesCalcTemplate(), parent), m_config(std::move(configPath))
{
    bindControl(kVarietyId, m_comboVariety);
}

CDlgFuturesCalc::~CDlgFuturesCalc() { destroy(); }

void CDlgFuturesCalc::describeModal(plat::ModalRequest& req) const
{
    req.className = "CDlgFuturesCalc";
    req.templateId = kDialogId;
    req.caption = kFuturesCaption;
}

void CDlgFuturesCalc::doDataExchange(plat::DataExchange& dx)
{
    plat::ddxText(dx, kOpenPriceId, m_fOpenPrice);
    plat::ddxText(dx, kClosePriceId, m_fClosePrice);
    plat::ddxText(dx, kQuantityId, m_fQuantity);
    if (dx.saving()) return;
    for (int i = 0; i < kResultCount; ++i) setDlgItemText(kFirstResultId + i, FuturesResultText(m_fResults[i]));
}

bool CDlgFuturesCalc::OnInitDialog()
{
    COstBaseDialog::OnInitDialog();
    checkRadioButton(kLongId, kShortId, m_config.GetType() == 1 ? kShortId : kLongId);
    FillVarietyList();
    return true;
}

void CDlgFuturesCalc::FillVarietyList()
{
    m_comboVariety.resetContent();
    for (int i = 0; i < m_config.GetCount(); ++i) m_comboVariety.addString(m_config.GetItem(i)->name);
    m_comboVariety.setCurSel(m_config.GetMarket() < m_config.GetCount() ? m_config.GetMarket() : -1);
}

void CDlgFuturesCalc::Calculate()
{
    const CFSItem* item = m_config.GetItem(m_comboVariety.getCurSel());
    if (!item) {
        plat::messageBox(this, m_config.GetCount() == 0 ? kFuturesNoVariety : kFuturesNoneChosen, "提示",
                         plat::MB_OK | plat::MB_ICONWARNING);
        return;
    }
    const double p = m_fOpenPrice, c = m_fClosePrice, q = m_fQuantity;
    const double a = p * q * item->unitsPerHand;
    const double b = c * q * item->unitsPerHand;
    const double openMargin = a * item->marginRate / 100;
    const double closeMargin = b * item->marginRate / 100;
    const double fee = item->feeKind == 1 ? q * item->fee * 2 : (a + b) * item->fee / 1000;
    const bool isShort = m_config.GetType() == 1;
    const double net = isShort ? a - b - fee : b - a - fee;
    // The whole fee over the hands, not over the units.
    const double even = isShort ? p - fee / q : p + fee / q;
    const double profitStep = m_config.GetMinProfit() * p / 100;
    const double lossStep = m_config.GetMaxLoss() * p / 100;
    const double values[kResultCount] = {openMargin,
                                         closeMargin,
                                         fee,
                                         a,
                                         b,
                                         net,
                                         net / (openMargin + closeMargin + fee) * 100,
                                         even,
                                         isShort ? even - profitStep : even + profitStep,
                                         isShort ? even + lossStep : even - lossStep};
    for (int i = 0; i < kResultCount; ++i) m_fResults[i] = float(values[i]);
}

void CDlgFuturesCalc::OnClear()
{
    m_fOpenPrice = m_fClosePrice = m_fQuantity = 0;
    for (float& r : m_fResults) r = 0;
    updateData(false);
}

void CDlgFuturesCalc::OnSettings()
{
    CDlgFuturesSetting settings(nullptr);
    settings.SetConfig(&m_config);
    settings.SetCurIndex(m_comboVariety.getCurSel());
    if (settings.DoModal() != plat::IDOK) return;
    FillVarietyList();
    Calculate();
    updateData(false);
}

// "计算(&S)": the inputs were just read.
void CDlgFuturesCalc::OnOK()
{
    Calculate();
    updateData(false);
}

void CDlgFuturesCalc::OnCancel()
{
    if (!m_config.Save()) plat::messageBox(this, kFuturesNotSaved, "提示", plat::MB_OK);
    COstBaseDialog::OnCancel();
}

bool CDlgFuturesCalc::onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from)
{
    if (id == kVarietyId) {
        if (code == plat::CBN_SELCHANGE) {
            Calculate();
            updateData(false);
        }
        return true;
    }
    if (code == plat::BN_CLICKED) {
        switch (id) {
        case kLongId: m_config.SetType(0); return true;
        case kShortId: m_config.SetType(1); return true;
        case kClearId: OnClear(); return true;
        case kSettingsId: OnSettings(); return true;
        default: break;
        }
    }
    return COstBaseDialog::onCommand(id, code, from);
}
