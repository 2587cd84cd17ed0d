#include "chart/drawing/FillRangeDlg.h"

#include "chart/drawing/DrawLine.h"
#include "chart/figures/KtMinuteFigure.h"
#include "platform/controls/ControlConstants.h"

#include <cstring>

namespace {

constexpr const char* kRangeTexts[CFillRangeDlg::kFlagCount] = {
    "应用所有周期", "1分钟", "5分钟", "15分钟", "30分钟", "60分钟", "2小时", "4小时", "日线", "周线", "月线"};

} // namespace

CFillRangeDlg::CFillRangeDlg(PaneHost* view, CDrawLine* line) : CDrawLinePage(kTemplateId, "应用范围", view, line)
{
    m_flags.fill(1);
    plat::DialogTemplate tpl = dialogTemplate();
    tpl.checkBox(kRangeTexts[0], kBoxIds[0], {8, 8, 120, 12});
    for (int i = 1; i < kFlagCount; ++i)
        tpl.checkBox(kRangeTexts[i], kBoxIds[i], {16 + ((i - 1) % 2) * 90, 26 + ((i - 1) / 2) * 16, 80, 12});
    setTemplate(std::move(tpl));
}

bool CFillRangeDlg::onInitDialog()
{
    CDrawLinePage::onInitDialog();
    if (m_range.size() >= sizeof m_flags)
        std::memcpy(m_flags.data(), m_range.data(), sizeof m_flags);
    setModified(true);
    for (int i = 0; i < kFlagCount; ++i)
        checkDlgButton(kBoxIds[i], m_flags[std::size_t(i)] ? plat::BST_CHECKED : plat::BST_UNCHECKED);
    for (int i = 1; i < kFlagCount; ++i)
        if (plat::Window* box = item(kBoxIds[i]))
            box->enable(m_flags[0] == 0);
    return true;
}

void CFillRangeDlg::OnAllPeriods()
{
    setModified(true);
    const bool all = isDlgButtonChecked(kAllPeriodsId) == plat::BST_CHECKED;
    for (int i = 1; i < kFlagCount; ++i) {
        checkDlgButton(kBoxIds[i], all ? plat::BST_CHECKED : plat::BST_UNCHECKED);
        m_flags[std::size_t(i)] = all ? 1 : 0;
        if (plat::Window* box = item(kBoxIds[i]))
            box->enable(!all);
    }
}

bool CFillRangeDlg::onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from)
{
    if (id == std::uint32_t(kAllPeriodsId)) {
        OnAllPeriods();
        return true;
    }
    for (int i = 1; i < kFlagCount; ++i)
        if (id == std::uint32_t(kBoxIds[i])) {
            setModified(true);
            return true;
        }
    return CDrawLinePage::onCommand(id, code, from);
}

bool CFillRangeDlg::onApply()
{
    if (exists())
        for (int i = 0; i < kFlagCount; ++i)
            m_flags[std::size_t(i)] = isDlgButtonChecked(kBoxIds[i]) == plat::BST_CHECKED ? 1 : 0;
    if (m_range.size() >= sizeof m_flags)
        std::memcpy(m_range.data(), m_flags.data(), sizeof m_flags);
    if (m_pView && m_pLine) {
        m_pLine->SetPeriodFlags(m_flags.data(), kFlagCount);
        m_pLine->NotifyChanged();
        if (m_pLine->m_pOwnerFigure)
            CKtMinuteFigure::InvalidateInView(m_pLine->m_pOwnerFigure, m_pView);
    }
    return CDrawLinePage::onApply();
}
