#include "formula/editor/DlgEstopPeriod.h"

#include "platform/base/Text.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/MessageBox.h"

namespace formula {

namespace {

constexpr const char* kDaily = "日线";

plat::DialogTemplate PeriodTemplate()
{
    plat::DialogTemplate t;
    t.id = kDlgEstopPeriodId;
    t.caption = "公式禁用分析周期设置";
    t.rect = {0, 0, 230, 130};
    t.groupBox("禁用周期:", -1, {7, 7, 128, 96});
    for (int i = 0; i < kPeriodCount; ++i) {
        const DisabledPeriod& p = DisabledPeriods()[static_cast<size_t>(i)];
        t.checkBox(p.name, p.box, {14 + (i % 2) * 60, 20 + (i / 2) * 16, 56, 12});
    }
    t.ltext("默认周期:", -1, {142, 7, 80, 10});
    t.comboBox(kIdDefaultPeriodList, {142, 19, 80, 84}, plat::CBS_SIMPLE);
    t.defPushButton("确认", plat::IDOK, {118, 110, 50, 14});
    t.pushButton("取消", plat::IDCANCEL, {172, 110, 50, 14});
    return t;
}

} // namespace

const std::array<DisabledPeriod, kPeriodCount>& DisabledPeriods()
{
    static const std::array<DisabledPeriod, kPeriodCount> kPeriods = {{
        {"分笔成交", 1452, 0x001},
        {"1分钟线", 1453, 0x002},
        {"5分钟线", 1454, 0x004},
        {"15分钟线", 1455, 0x008},
        {"30分钟线", 1456, 0x010},
        {"60分钟线", 1457, 0x020},
        {"日线", 1458, 0x040},
        {"周线", 1459, 0x080},
        {"月线", 1460, 0x100},
        {"多日线", 1461, 0x200},
    }};
    return kPeriods;
}

uint16_t PeriodBit(const std::string& name)
{
    const std::string_view trimmed = plat::trimWhite(name);
    for (const DisabledPeriod& p : DisabledPeriods())
        if (trimmed == p.name)
            return p.bit;
    return 0;
}

CDlgEstopPeriod::CDlgEstopPeriod(plat::Window* parent) : COstBaseDialog(PeriodTemplate(), parent) {}

bool CDlgEstopPeriod::onInitDialog()
{
    COstBaseDialog::onInitDialog();
    for (int i = 0; i < kPeriodCount; ++i)
        checkDlgButton(DisabledPeriods()[static_cast<size_t>(i)].box, m_checked[static_cast<size_t>(i)]);
    FillList(0);
    if (auto* list = dynamic_cast<plat::ComboBox*>(item(kIdDefaultPeriodList)))
        list->selectString(-1, kDaily);
    return true;
}

void CDlgEstopPeriod::ReadBoxes() const
{
    if (!exists())
        return;
    for (int i = 0; i < kPeriodCount; ++i)
        m_checked[static_cast<size_t>(i)] =
            isDlgButtonChecked(DisabledPeriods()[static_cast<size_t>(i)].box) == plat::BST_CHECKED;
}

uint16_t CDlgEstopPeriod::GetDisabledMask() const
{
    ReadBoxes();
    uint16_t mask = 0;
    for (int i = 0; i < kPeriodCount; ++i)
        if (m_checked[static_cast<size_t>(i)])
            mask |= DisabledPeriods()[static_cast<size_t>(i)].bit;
    return mask;
}

uint16_t CDlgEstopPeriod::GetDefaultPeriod() const
{
    auto* list = dynamic_cast<plat::ComboBox*>(item(kIdDefaultPeriodList));
    if (!list)
        return 0;
    const int selected = list->getCurSel();
    return selected == plat::CB_ERR ? 0 : PeriodBit(list->getLBText(selected));
}

void CDlgEstopPeriod::FillList(uint16_t disabled)
{
    auto* list = dynamic_cast<plat::ComboBox*>(item(kIdDefaultPeriodList));
    if (!list)
        return;
    list->resetContent();
    for (const DisabledPeriod& p : DisabledPeriods())
        if (!(disabled & p.bit))
            list->addString(p.name);
}

void CDlgEstopPeriod::ResetPeriods()
{
    m_checked.fill(0);
    if (!exists())
        return;
    for (const DisabledPeriod& p : DisabledPeriods())
        checkDlgButton(p.box, 0);
    FillList(0);
    if (auto* list = dynamic_cast<plat::ComboBox*>(item(kIdDefaultPeriodList)))
        list->selectString(-1, kDaily);
}

void CDlgEstopPeriod::RefillDefaultList()
{
    auto* list = dynamic_cast<plat::ComboBox*>(item(kIdDefaultPeriodList));
    if (!list)
        return;
    const int selected = list->getCurSel();
    const std::string remembered =
        selected == plat::CB_ERR ? std::string() : std::string(plat::trimWhite(list->getLBText(selected)));
    const uint16_t disabled = GetDisabledMask();
    FillList(disabled);
    if (!remembered.empty())
        list->selectString(-1, remembered);
    else if (!(disabled & PeriodBit(kDaily)))
        list->selectString(-1, kDaily);
}

bool CDlgEstopPeriod::onCommand(uint32_t id, uint32_t code, plat::WindowId from)
{
    if (code == plat::BN_CLICKED && id >= static_cast<uint32_t>(kIdFirstPeriodBox) &&
        id < static_cast<uint32_t>(kIdFirstPeriodBox + kPeriodCount)) {
        RefillDefaultList();
        return true;
    }
    return COstBaseDialog::onCommand(id, code, from);
}

void CDlgEstopPeriod::onOK()
{
    if (GetDefaultPeriod() == 0) {
        plat::messageBox(this, kAskDefaultPeriod, "禁用周期", plat::MB_OK | plat::MB_ICONINFORMATION);
        return;
    }
    ShowDialog(plat::SW_HIDE);
}

void CDlgEstopPeriod::onCancel() { ShowDialog(plat::SW_HIDE); }

} // namespace formula
