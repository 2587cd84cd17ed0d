#include "chart/drawing/ReplayDlg.h"

#include "chart/figures/DrawTechKLine.h"
#include "chart/resources/ReplayPanelResources.h"
#include "controls/KtCJToolBar.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/Resources.h"
#include "host/PaneHost.h"

#include <algorithm>
#include <iterator>

namespace {

// Timer ids of the open panels.
plat::HandleTable& ReplayTimerHandles()
{
    static plat::HandleTable table;
    return table;
}

plat::DialogTemplate ReplayDialogTemplate()
{
    RegisterReplayPanelResources();
    std::optional<plat::DialogTemplate> tpl = plat::resources::dialog(IDD_REPLAY_DIALOG);
    return tpl ? *tpl : plat::DialogTemplate{};
}

constexpr int kReplayFastSteps = 10;
constexpr std::uint32_t kReplayToolBarId = 0xE800;
constexpr int kMinuteMs = 60000;

} // namespace

CReplayDlg::CReplayDlg(PaneHost* view, plat::Window* parent)
    : COstBaseDialog(ReplayDialogTemplate(), parent), m_pView(view)
{
    bindControl(IDC_REPLAY_DATE, m_date);
    bindControl(IDC_REPLAY_TIME, m_time);
    bindControl(IDC_REPLAY_SLIDER, m_slider);
    bindControl(IDC_REPLAY_JUMP, m_jump);
    m_hTimer = ReplayTimerHandles().add(this);
}

CReplayDlg::~CReplayDlg() { ReplayTimerHandles().releaseObject(this); }

bool CReplayDlg::SetupToolBar()
{
    const std::uint32_t style = plat::TBSTYLE_FLAT | plat::TBSTYLE_TOOLTIPS;
    if (!m_toolBar.createCtrl(*this, plat::Rect{0, 0, 10, 10}, kReplayToolBarId, style))
        return false;
    if (!LoadToolBarResource(m_toolBar, IDR_REPLAY_TOOLBAR))
        return false;
    // The pause picture stays in the images for the play button while playing.
    m_toolBar.deleteButton(m_toolBar.buttonCount() - 1);
    plat::TbButton separator;
    separator.style = plat::TBSTYLE_SEP;
    separator.bitmap = plat::kTbDefaultSeparatorWidth;
    separator.state = plat::TBSTATE_ENABLED;
    m_toolBar.insertButton(1, separator);
    m_toolBar.insertButton(m_toolBar.commandToIndex(ID_REPLAY_TO_START), separator);
    m_toolBar.setStyleOf(ID_REPLAY_PLAY, plat::TBSTYLE_CHECK);
    const plat::Size size = m_toolBar.contentSize();
    m_toolBar.moveWindow({0, 0, size.cx, size.cy});
    return true;
}

bool CReplayDlg::OnInitDialog()
{
    COstBaseDialog::OnInitDialog();
    setLayeredOpacity(kOpacity);
    if (!SetupToolBar())
        return false;
    m_bPlaying = 0;
    if (std::optional<plat::Image> picture = plat::resources::bitmap(IDB_REPLAY_JUMP))
        m_jump.setImage(*picture);
    setDlgItemInt(IDC_REPLAY_SPEED, m_nSpeed);
    const int kind = m_pView ? m_pView->GetViewKind(nullptr) : 0;
    m_date.enable(kind == 4 || kind == 5);
    if (m_pView)
        if (std::vector<CKtDrawObj*>* objects = m_pView->GetDrawObjectList())
            for (CKtDrawObj* object : *objects)
                if (auto* figure = dynamic_cast<CDrawTechKLine*>(object)) {
                    m_figures.push_back(figure);
                    figure->BeginReplay();
                }
    RefreshPosition();
    return true;
}

void CReplayDlg::RefreshPosition()
{
    const int pos = m_figures.empty() ? 0 : m_figures.front()->GetReplayPos();
    const int count = m_figures.empty() ? 0 : m_figures.front()->GetReplayCount();
    setDlgItemText(IDC_REPLAY_POSITION, std::to_string(pos) + "/" + std::to_string(count));
    m_slider.setRange(0, count);
    m_slider.setPos(pos);
}

void CReplayDlg::StepAll(int n)
{
    for (CDrawTechKLine* figure : m_figures)
        figure->ReplayStep(n);
    RefreshPosition();
}

void CReplayDlg::TogglePlay()
{
    if (!m_bPlaying) {
        bool ok = false;
        const long speed = getDlgItemInt(IDC_REPLAY_SPEED, &ok, false);
        // No bars per minute, no period: playback does not start.
        if (!ok || speed < 1) {
            m_toolBar.checkButton(ID_REPLAY_PLAY, false);
            return;
        }
        m_nSpeed = int(std::min<long>(speed, kMinuteMs));
    }
    m_bPlaying = m_bPlaying ? 0 : 1;
    const int index = 0;
    plat::TbButton button;
    m_toolBar.getButton(index, &button);
    button.command = m_bPlaying ? ID_REPLAY_PAUSE : ID_REPLAY_PLAY;
    button.bitmap = m_bPlaying ? kReplayPauseImage : 0;
    button.state = std::uint8_t(plat::TBSTATE_ENABLED | (m_bPlaying ? plat::TBSTATE_CHECKED : 0));
    m_toolBar.replaceButton(index, button);
    if (plat::Window* speedBox = item(IDC_REPLAY_SPEED))
        speedBox->enable(!m_bPlaying);
    if (m_bPlaying)
        setTimer(m_hTimer, std::uint32_t(kMinuteMs / m_nSpeed));
    else
        killTimer(m_hTimer);
}

void CReplayDlg::JumpToPicked()
{
    if (m_figures.empty())
        return;
    plat::DateTime when = m_date.getTime();
    const plat::DateTime clock = m_time.getTime();
    when.hour = clock.hour;
    when.minute = clock.minute;
    when.second = clock.second;
    const int pos = m_figures.front()->GetReplayPos();
    for (CDrawTechKLine* figure : m_figures) {
        const int target = figure->FindReplayIndex(when);
        if (target != -1) {
            StepAll(target - pos);
            return;
        }
    }
}

bool CReplayDlg::onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from)
{
    if (std::ranges::find(kReplayStayCommands, id) != std::end(kReplayStayCommands)) {
        StepAll(0);
        return true;
    }
    switch (id) {
    case ID_REPLAY_PLAY:
    case ID_REPLAY_PAUSE: TogglePlay(); return true;
    case ID_REPLAY_BACK: StepAll(-1); return true;
    case ID_REPLAY_FAST_BACK: StepAll(-kReplayFastSteps); return true;
    case ID_REPLAY_FAST_FORWARD: StepAll(kReplayFastSteps); return true;
    case ID_REPLAY_FORWARD: StepAll(1); return true;
    case ID_REPLAY_TO_START:
    case ID_REPLAY_TO_END: {
        const int count = m_figures.empty() ? 0 : m_figures.front()->GetReplayCount();
        StepAll(id == ID_REPLAY_TO_START ? -count : count);
        return true;
    }
    case IDC_REPLAY_JUMP:
        if (code == plat::BN_CLICKED) {
            JumpToPicked();
            return true;
        }
        break;
    default: break;
    }
    return COstBaseDialog::onCommand(id, code, from);
}

void CReplayDlg::onTimer(std::uint32_t timerId)
{
    if (timerId == m_hTimer)
        StepAll(1);
}

void CReplayDlg::EndReplayAll()
{
    killTimer(m_hTimer);
    m_bPlaying = 0;
    for (CDrawTechKLine* figure : m_figures)
        figure->EndReplay();
    m_figures.clear();
}

void CReplayDlg::OnOK()
{
    EndReplayAll();
    COstBaseDialog::OnOK();
}

void CReplayDlg::OnCancel()
{
    EndReplayAll();
    COstBaseDialog::OnCancel();
}
