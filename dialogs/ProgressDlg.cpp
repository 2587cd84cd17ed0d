#include "dialogs/ProgressDlg.h"

#include "platform/controls/MessageBox.h"
#include "platform/controls/ProgressCtrl.h"

#include <algorithm>

namespace {

plat::DialogTemplate ProgressTemplate()
{
    plat::DialogTemplate t;
    t.id = CProgressDlg::kDialogId;
    t.caption = "进度";
    t.rect = {0, 0, 220, 56};
    t.ltext({}, CProgressDlg::kStatusId, {8, 6, 204, 10});
    t.add(plat::DlgItemKind::Progress, CProgressDlg::kBarId, {}, {8, 20, 204, 10});
    t.pushButton("取消", plat::IDCANCEL, {85, 36, 50, 14});
    return t;
}

}  // namespace

CProgressDlg::CProgressDlg(plat::Window* parent, CProgressDlg** ppSelf)
    : plat::Dialog(ProgressTemplate(), parent), m_parent(parent), m_ppSelf(ppSelf)
{
}

CProgressDlg::~CProgressDlg()
{
    destroy();
    if (m_ppSelf && *m_ppSelf == this)
        *m_ppSelf = nullptr;
}

bool CProgressDlg::Create()
{
    if (!createModeless(m_parent))
        return false;
    show(plat::SW_HIDE);
    if (m_ppSelf)
        *m_ppSelf = this;
    return true;
}

bool CProgressDlg::onInitDialog()
{
    if (auto* bar = itemAs<plat::ProgressCtrl>(kBarId))
        bar->setRange(0, kBarRange);
    return plat::Dialog::onInitDialog();
}

void CProgressDlg::onCancel()
{
    if (m_nMode == kModeDataTask && m_pTaskFlag && m_pTaskFlag->load() != 0) {
        if (plat::messageBox(this, "当前正在处理，是否终止？", "提示：", plat::MB_YESNO | plat::MB_ICONQUESTION) != plat::IDYES)
            return;
        *m_pTaskFlag = 0;
    }
    destroy();
}

void CProgressDlg::onDestroy()
{
    if (m_ppSelf && *m_ppSelf == this)
        *m_ppSelf = nullptr;
    plat::Dialog::onDestroy();
}

void CProgressDlg::SetStatusText(const std::string& text)
{
    m_strStatus = text;
    if (exists())
        setDlgItemText(kStatusId, text);
}

void CProgressDlg::SetProgressPos(double fraction)
{
    m_dPos = std::clamp(fraction, 0.0, 1.0);
    if (auto* bar = exists() ? itemAs<plat::ProgressCtrl>(kBarId) : nullptr)
        bar->setPos(static_cast<int>(m_dPos * kBarRange));
}
