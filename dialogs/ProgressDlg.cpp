#include "dialogs/ProgressDlg.h"

#include "controls/ControlHost.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/Edit.h"
#include "platform/controls/MessageBox.h"
#include "platform/frame/MdiFrame.h"
#include "platform/ui/Messages.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::uint16_t kTrackedPacketType = 0x0201;
constexpr const char* kBusyQuestion = "当前正在处理，是否终止？";
constexpr const char* kIncompleteQuestion = "这将导致计算结果不完整甚至错误!\n确实要停止吗?";

plat::DialogTemplate ProgressTemplate()
{
    plat::DialogTemplate t;
    t.id = CProgressDlg::kDialogId;
    t.caption = "请等待...";
    t.rect = {0, 0, 220, 130};
    t.ltext({}, CProgressDlg::kStatusId, {8, 6, 204, 10});
    t.add(plat::DlgItemKind::Progress, CProgressDlg::kBarId, {}, {8, 20, 204, 10});
    t.pushButton("停止(&S)", CProgressDlg::kStopId, {162, 36, 50, 14});
    t.pushButton("详细信息(&M)", CProgressDlg::kDetailsId, {8, 36, 60, 14});
    t.editText(CProgressDlg::kLogId, {8, 56, 204, 68},
               plat::ES_MULTILINE | plat::ES_READONLY | plat::ES_AUTOVSCROLL | plat::WS_VSCROLL);
    return t;
}

} // namespace

CProgressDlg::CProgressDlg(plat::Window* parent, CProgressDlg** ppSelf)
    : COstBaseDialog(ProgressTemplate(), parent), m_parent(parent), m_ppSelf(ppSelf)
{
    bindControl(kBarId, m_bar);
}

CProgressDlg::CProgressDlg(int value, CProgressDlg** ppSelf, plat::Window* parent, bool showDetails)
    : CProgressDlg(parent, ppSelf)
{
    m_nValue = value;
    m_bShowDetails = showDetails ? 1 : 0;
    if (Create()) show(plat::SW_SHOW);
}

CProgressDlg::~CProgressDlg()
{
    ClearCalculationBusy();
    destroy();
    if (m_ppSelf && *m_ppSelf == this) *m_ppSelf = nullptr;
}

bool CProgressDlg::Create()
{
    if (!createModeless(m_parent)) return false;
    show(plat::SW_HIDE);
    if (m_ppSelf) *m_ppSelf = this;
    return true;
}

bool CProgressDlg::OnInitDialog()
{
    if (plat::Window* details = item(kDetailsId)) details->show(m_bShowDetails ? plat::SW_SHOW : plat::SW_HIDE);
    setDlgItemText(kStopId, "关闭");
    // The log starts out of sight, 10 pixels under the details button.
    if (plat::Window* details = item(kDetailsId)) {
        const plat::Rect button = details->windowRect();
        const plat::Rect w = windowRect();
        moveWindow(w.left, w.top, w.width(), button.bottom + 10 - w.top);
    }
    return true;
}

void CProgressDlg::OnDetails()
{
    plat::Window* log = item(kLogId);
    if (!log) return;
    const plat::Rect l = log->windowRect();
    const plat::Rect w = windowRect();
    const int bottom = w.bottom < l.bottom ? l.bottom + 5 : l.top - 5;
    moveWindow(w.left, w.top, w.width(), std::max(1, bottom - w.top));
}

bool CProgressDlg::onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from)
{
    if (id == std::uint32_t(kDetailsId) && code == plat::BN_CLICKED) {
        OnDetails();
        return true;
    }
    return COstBaseDialog::onCommand(id, code, from);
}

void CProgressDlg::AppendLog(const std::string& text)
{
    if (item(kStatusId)) SetStatusText(text);
    m_strLog += text + "\r\n";
    if (auto* log = exists() ? itemAs<plat::Edit>(kLogId) : nullptr) {
        const int end = int(log->text().size());
        log->setSel(end, end);
        log->replaceSel(text + "\r\n");
        const int all = int(log->text().size());
        log->setSel(all, all);  // scrolls to the last line
    }
}

std::string CProgressDlg::GetLogText() const { return m_strLog; }

void CProgressDlg::SetStatusText(const std::string& text)
{
    m_strStatus = text;
    if (exists()) setDlgItemText(kStatusId, text);
}

void CProgressDlg::SetProgressPos(double fraction)
{
    m_dPos = std::clamp(fraction, 0.0, 1.0);
    if (m_bar.exists()) m_bar.SetPos(float(m_dPos));
}

void CProgressDlg::StopRunThroughFlag(std::atomic<int>* flag)
{
    if (flag) cancelKind = kModeDataTask;
    m_pTaskFlag = flag;
}

void CProgressDlg::SetCancelAllowed(bool allowed)
{
    m_bCancelAllowed = allowed ? 1 : 0;
    if (plat::Window* stop = exists() ? item(kStopId) : nullptr) stop->show(allowed ? plat::SW_SHOW : plat::SW_HIDE);
}

bool CProgressDlg::IsTrackedPacket(const void* packet, std::size_t size) const
{
    if (!m_bPacketFilter || !packet || size < 2) return false;
    std::uint16_t type = 0;
    std::memcpy(&type, packet, 2);
    return type == kTrackedPacketType;
}

bool CProgressDlg::OnProgress(const SendingProgress& progress)
{
    if (!progress.text.empty()) AppendLog(progress.text);
    if (progress.finished) SetProgressPos(0);
    else if (progress.total != 0) SetProgressPos(double(progress.done) / double(progress.total));
    return !IsClosed();
}

void CProgressDlg::ClearCalculationBusy()
{
    if (m_pTaskFlag) *m_pTaskFlag = 0;
}

void CProgressDlg::OnCancel()
{
    if (!m_bCancelAllowed) return;
    switch (cancelKind) {
    case kModeDataTask:
        if (CalculationBusy()) {
            plat::Window* main = HostMainFrame();
            if (plat::messageBox(main ? main : static_cast<plat::Window*>(this), kBusyQuestion, "提示：",
                                 plat::MB_YESNO | plat::MB_ICONQUESTION | plat::MB_DEFBUTTON2) != plat::IDYES)
                return;
            ClearCalculationBusy();
        }
        break;
    case kModeCalculation:
        if (!m_bNoConfirm &&
            plat::messageBox(this, kIncompleteQuestion, "提示", plat::MB_YESNO | plat::MB_ICONWARNING) != plat::IDYES)
            return;
        break;
    case kModeHide: show(plat::SW_HIDE); return;
    default: break;
    }
    destroy();
}

void CProgressDlg::onDestroy()
{
    if (m_ppSelf && *m_ppSelf == this) *m_ppSelf = nullptr;
    COstBaseDialog::onDestroy();
}

void CProgressDlg::OnPostNcDestroy()
{
    m_bClosed = 1;
    if (cancelKind == kModeDataTask) ClearCalculationBusy();
}
