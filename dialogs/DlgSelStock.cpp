#include "dialogs/DlgSelStock.h"

#include "common/instruments/StockLookup.h"
#include "common/instruments/StockUserInfo.h"
#include "formula/data/FormulaParamInfo.h"
#include "platform/controls/ControlConstants.h"

#include <algorithm>
#include <cstdlib>

namespace {

plat::DialogTemplate PickerTemplate(std::uint32_t id, const char* caption, const char* label, int edit)
{
    plat::DialogTemplate t;
    t.id = id;
    t.caption = caption;
    t.rect = {0, 0, 180, 62};
    t.ltext(label, -1, {8, 12, 50, 10});
    t.editText(edit, {60, 10, 110, 14});
    t.defPushButton("确定", plat::IDOK, {34, 38, 50, 14});
    t.pushButton("取消", plat::IDCANCEL, {96, 38, 50, 14});
    return t;
}

} // namespace

CDlgSelStock::CDlgSelStock(plat::Window* parent)
    : plat::Dialog(PickerTemplate(kDlgSelStockId, "选择股票", "代码:", kDlgSelStockCodeEdit), parent)
{
}

void CDlgSelStock::onOK()
{
    const std::string typed = getDlgItemText(kDlgSelStockCodeEdit);
    StockUserInfo* stock = typed.empty() ? nullptr : FindStockByCodeTextAny(typed, kFindByCode | kFindNoDefault);
    if (!stock) return;
    if (m_pRecord) {
        m_pRecord->market = stock->key.market;
        std::copy(std::begin(stock->key.code), std::end(stock->key.code), m_pRecord->code);
    }
    plat::Dialog::onOK();
}

CDlgSelStockType::CDlgSelStockType(plat::Window* parent)
    : plat::Dialog(PickerTemplate(kDlgSelStockTypeId, "选择市场", "市场:", kDlgSelStockTypeEdit), parent)
{
}

void CDlgSelStockType::onOK()
{
    const std::string typed = getDlgItemText(kDlgSelStockTypeEdit);
    char* end = nullptr;
    const unsigned long value = std::strtoul(typed.c_str(), &end, 0);
    if (typed.empty() || !end || *end != 0 || value == 0 || value > 0xFFFF) return;
    m_wMarket = std::uint16_t(value);
    plat::Dialog::onOK();
}
