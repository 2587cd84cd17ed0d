#include "dialogs/DlgSelStock.h"

#include "common/blocks/BlockFiles.h"
#include "common/instruments/StockLookup.h"
#include "dialogs/blocks/TabMarketTypes.h"
#include "platform/controls/ControlConstants.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

constexpr plat::DluRect kSelStockRect{0, 0, 200, 64};
constexpr plat::DluRect kSelStockLabelRect{10, 12, 50, 12};
constexpr plat::DluRect kSelStockEditRect{62, 10, 128, 14};
constexpr plat::DluRect kSelStockOkRect{46, 40, 50, 14};
constexpr plat::DluRect kSelStockCancelRect{104, 40, 50, 14};

constexpr plat::DluRect kSelTypeRect{0, 0, 180, 62};
constexpr plat::DluRect kSelTypeLabelRect{8, 12, 50, 10};
constexpr plat::DluRect kSelTypeEditRect{60, 10, 110, 14};
constexpr plat::DluRect kSelTypeOkRect{34, 38, 50, 14};
constexpr plat::DluRect kSelTypeCancelRect{96, 38, 50, 14};

plat::DialogTemplate SelStockTemplate()
{
    plat::DialogTemplate tpl;
    tpl.id = CDlgSelStock::kDialogId;
    tpl.caption = "选择合约";
    tpl.rect = kSelStockRect;
    tpl.add(plat::DlgItemKind::Static, plat::IDC_STATIC, "代码或板块:", kSelStockLabelRect);
    tpl.add(plat::DlgItemKind::Edit, CDlgSelStock::kChoiceEditId, "", kSelStockEditRect);
    tpl.add(plat::DlgItemKind::Button, plat::IDOK, "确定", kSelStockOkRect, plat::BS_DEFPUSHBUTTON);
    tpl.add(plat::DlgItemKind::Button, plat::IDCANCEL, "取消", kSelStockCancelRect);
    return tpl;
}

plat::DialogTemplate SelStockTypeTemplate()
{
    plat::DialogTemplate tpl;
    tpl.id = CDlgSelStockType::kDialogId;
    tpl.caption = "选择市场";
    tpl.rect = kSelTypeRect;
    tpl.add(plat::DlgItemKind::Static, plat::IDC_STATIC, "市场:", kSelTypeLabelRect);
    tpl.add(plat::DlgItemKind::Edit, CDlgSelStockType::kMarketEditId, "", kSelTypeEditRect);
    tpl.add(plat::DlgItemKind::Button, plat::IDOK, "确定", kSelTypeOkRect, plat::BS_DEFPUSHBUTTON);
    tpl.add(plat::DlgItemKind::Button, plat::IDCANCEL, "取消", kSelTypeCancelRect);
    return tpl;
}

} // namespace

CDlgSelStock::CDlgSelStock(plat::Window* parent) : COstBaseDialog(SelStockTemplate(), parent) {}

int CDlgSelStock::DoModal()
{
    const int result = COstBaseDialog::DoModal();
    if (result != plat::IDOK) return result;
    return ApplyChoice(m_strChoice) ? plat::IDOK : plat::IDCANCEL;
}

bool CDlgSelStock::ApplyChoice(const std::string& choice)
{
    if (!m_pRecord || choice.empty()) return false;
    if (m_nOption & kBlockMode) {
        if (!IsUsableBlockName(choice)) return false;
        m_pRecord->SetName(choice);
        return true;
    }
    const StockUserInfo* stock = FindStockByCode(choice, 0);
    if (!stock) return false;
    m_pRecord->market = stock->key.market;
    const std::string code = stock->key.codeText();
    std::memset(m_pRecord->code, 0, sizeof m_pRecord->code);
    std::memcpy(m_pRecord->code, code.data(), std::min(code.size(), sizeof m_pRecord->code));
    return true;
}

void CDlgSelStock::onOK()
{
    m_strChoice = getDlgItemText(kChoiceEditId);
    COstBaseDialog::onOK();
}

CDlgSelStockType::CDlgSelStockType(plat::Window* parent) : COstBaseDialog(SelStockTypeTemplate(), parent) {}

void CDlgSelStockType::onOK()
{
    const std::string typed = getDlgItemText(kMarketEditId);
    char* end = nullptr;
    const unsigned long value = std::strtoul(typed.c_str(), &end, 0);
    if (typed.empty() || !end || *end != 0 || value == 0 || value > 0xFFFF) return;
    m_wMarket = std::uint16_t(value);
    m_strName = MarketTypeNameOf(m_wMarket);
    COstBaseDialog::onOK();
}
