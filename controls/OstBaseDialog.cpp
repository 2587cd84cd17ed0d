#include "controls/OstBaseDialog.h"

#include "common/FolderBuilder.h"
#include "common/settings/IniFile.h"
#include "controls/KtDataTip.h"
#include "platform/controls/CmdTarget.h"
#include "platform/controls/Resources.h"
#include "platform/ui/App.h"
#include "platform/ui/Input.h"

#include <cstdio>
#include <filesystem>

const std::string& ProgramFileName()
{
    static const std::string name = [] {
        std::error_code ec;
        const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
        return ec ? std::string() : exe.filename().string();
    }();
    return name;
}

bool InHelpZone(const plat::Rect& window, plat::Point pt)
{
    const int right = window.right - 58;
    const int left = right - 16;
    return pt.x >= left && pt.x < right && pt.y >= window.top && pt.y < window.bottom;
}

COstBaseDialog::COstBaseDialog() = default;

COstBaseDialog::COstBaseDialog(plat::DialogTemplate tpl, plat::Window* parent)
    : plat::Dialog(std::move(tpl), parent), m_nHelpId(dialogTemplate().id)
{
}

COstBaseDialog::~COstBaseDialog()
{
    if (exists())
        m_ctrlManager.DetachChildren(*this);
}

int COstBaseDialog::DoModal()
{
    try {
        return doModal();
    } catch (...) {
        return -1;
    }
}

int COstBaseDialog::runOwnModalLoop()
{
    std::uint32_t flags = MLF_SHOWONIDLE;
    if (dialogTemplate().style & DS_NOIDLEMSG)
        flags |= MLF_NOIDLEMSG;
    try {
        return RunModalLoop(flags);
    } catch (...) {
        return -1;
    }
}

int COstBaseDialog::RunModalLoop(std::uint32_t flags)
{
    if (!exists())
        return 0;
    const plat::WindowId me = id();
    const plat::WindowId parent = owner();
    m_nFlags |= WF_MODALLOOP | WF_CONTINUEMODAL;
    bool showPending = (flags & MLF_SHOWONIDLE) && !isVisible();
    plat::LocalLoop loop;
    loop.setIdleHandler([&, me, parent, flags](long count) {
        if (!plat::isWindow(me))
            return false;
        if (showPending) {
            showPending = false;
            ShowWindowEx(plat::SW_SHOWNORMAL);
            updateWindow();
        }
        if (count == 0) {
            // Bars and panes keep their command states while the dialog runs.
            plat::runIdleCommandUpdates();
            if (!(flags & MLF_NOIDLEMSG) && parent)
                plat::sendMessage(parent, WM_ENTERIDLE, 0, plat::LParam(me));
        }
        if (flags & MLF_NOKICKIDLE)
            return false;
        return plat::sendMessage(me, WM_KICKIDLE, 0, plat::LParam(count)) != 0;
    });
    m_loop = &loop;
    const int code = execModalLoop(loop);
    m_loop = nullptr;
    if (!plat::isWindow(me))
        return m_nModalResult;
    m_nFlags &= ~(WF_MODALLOOP | WF_CONTINUEMODAL);
    plat::App* app = plat::App::instance();
    if (app && app->quitRequested())
        return -1;  // the quit stays requested, so the loops around this one end too
    if (code != -1 || m_nModalResult == -1)
        m_nModalResult = code;
    return m_nModalResult;
}

void COstBaseDialog::EndModalLoop(int result)
{
    m_nModalResult = result;
    m_nFlags &= ~WF_CONTINUEMODAL;
    if (m_loop)
        m_loop->exit(result);
}

void COstBaseDialog::EndDialog(int result)
{
    m_nModalResult = result;
    m_nFlags &= ~WF_CONTINUEMODAL;
    endDialog(result);
}

int COstBaseDialog::ShowWindowEx(int nCmd)
{
    if (nCmd == plat::SW_HIDE || nCmd == plat::SW_MINIMIZE)
        return show(nCmd) ? 1 : 0;
    if (!exists())
        return 0;
    const bool minimised = (style() & plat::WS_MINIMIZE) != 0;
    const bool was = show(minimised ? plat::SW_RESTORE : nCmd);
    bringToTop();
    return was ? 1 : 0;
}

int COstBaseDialog::ShowDialog(int nCmd)
{
    if (!exists()) {
        m_nFlags = WF_CONTINUEMODAL;
        return DoModal();
    }
    switch (nCmd) {
    case plat::SW_HIDE:
    case plat::SW_MINIMIZE:
        m_nFlags &= ~(WF_CONTINUEMODAL | WF_MODALLOOP);
        ShowWindowEx(nCmd);
        return 0;
    case 1: case 2: case 3: case 4: case 5: {
        try {
            m_nFlags = WF_CONTINUEMODAL;
            m_nModalResult = -1;
            ShowWindowEx(nCmd);
            m_nFlags &= ~(WF_CONTINUEMODAL | WF_MODALLOOP);
            // Keys typed next go to a control (the one made ready before the show, the notes
            // or a wizard's first spin edit), not to the bare dialog.
            focusControl();
            // The loop runs when the message is handled; this call returns at once.
            post(OpenDataTipMessage(), plat::WParam(OpenDataTipMessage()), MLF_NOIDLEMSG | MLF_SHOWONIDLE);
        } catch (...) {
        }
        if (m_bEndFlag && exists())
            destroy();
        return 0;
    }
    case kShowDialogCancel:
        m_bEndFlag = true;
        if (m_nFlags & WF_CONTINUEMODAL)
            EndModalLoop(plat::IDCANCEL);
        else
            EndDialog(plat::IDCANCEL);
        return 0;
    case kShowDialogOk:
        m_bEndFlag = true;
        EndModalLoop(plat::IDOK);
        return 0;
    default:
        return 0;
    }
}

void COstBaseDialog::StopModalState()
{
    m_nFlags = 0;
    if (exists())
        send(plat::WM_NULL);
}

bool COstBaseDialog::onInitDialog()
{
    const bool focusFirst = plat::Dialog::onInitDialog();
    const bool result = OnInitDialog();
    if (!exists())
        return false;
    if (plat::App::instance()) {
        if (std::optional<plat::Icon> icon = plat::resources::icon(kIdiProgramIcon)) {
            setIcon(*icon, true);
            setIcon(*icon, false);
        }
    }
    if (std::optional<plat::Image> strip = plat::resources::bitmap(kIdbHelpButton)) {
        plat::Image cell = strip->copy({0, 0, 16, 16});
        cell.setKeyColor(plat::rgb(0, 128, 128));
        setContextHelpImage(cell);
    }
    m_ctrlManager.AttachChildren(*this);
    return result && focusFirst;
}

void COstBaseDialog::onOK()
{
    if (!updateData(true))
        return;
    OnOK();
}

void COstBaseDialog::OnOK()
{
    if (IsSelfOwned())
        destroy();
    else
        EndDialog(plat::IDOK);
}

void COstBaseDialog::onCancel() { OnCancel(); }

void COstBaseDialog::OnCancel()
{
    OnBeforeCancel();
    if (IsSelfOwned())
        destroy();
    else
        EndDialog(plat::IDCANCEL);
}

void COstBaseDialog::onDestroy()
{
    m_ctrlManager.DetachChildren(*this);
    int close = 1;
    ShowDataTip(0, 0, "", "", 0, 0, &close);
    plat::Dialog::onDestroy();
}

void COstBaseDialog::onNcDestroy()
{
    OnPostNcDestroy();
    if (IsSelfOwned()) {
        *m_ppOwnerSlot = nullptr;
        // A self-owned dialog was made with new by its owner and frees itself, as the owner
        // no longer holds it.
        delete this;
    }
}

bool COstBaseDialog::preTranslateMessage(plat::Msg& msg)
{
    if (msg.message == plat::WM_KEYDOWN && msg.wParam == plat::VK_F1) {
        if (!(plat::getKeyState(plat::VK_SHIFT) & 0x8000))
            return true;
        return OnHelpInfo();
    }
    if (msg.message >= plat::WM_KEYDOWN && msg.message <= 0x0109 && m_hAccel && m_hAccel->translate(*this, msg))
        return true;
    return plat::Dialog::preTranslateMessage(msg);
}

plat::LParam COstBaseDialog::windowProc(plat::MsgId msg, plat::WParam w, plat::LParam l)
{
    const plat::WindowId me = id();
    plat::LParam result = 0;
    if (msg == OpenDataTipMessage())
        result = OnOpenDataTip(w, l);
    else if (msg == plat::WM_COMMAND && plat::loWord(w) == std::uint32_t(plat::IDHELP))
        OnHelp();
    else
        result = plat::Dialog::windowProc(msg, w, l);
    // A loop whose dialog is no longer modal ends with the current result.
    if (plat::isWindow(me) && m_loop && !(m_nFlags & WF_CONTINUEMODAL))
        m_loop->exit(m_nModalResult);
    return result;
}

plat::LParam COstBaseDialog::OnOpenDataTip(plat::WParam w, plat::LParam l)
{
    if (w == plat::WParam(OpenDataTipMessage())) {
        RunModalLoop(std::uint32_t(l));
        return 0;
    }
    if (!l)
        return 0;
    char key[512];
    std::snprintf(key, sizeof key, "%s-%i", ProgramFileName().c_str(), int(m_nHelpId));
    *reinterpret_cast<std::string*>(l) = key;
    return l;
}

void COstBaseDialog::OnNcLButtonDown(int hitTest, plat::Point pt)
{
    if ((exStyle() & plat::WS_EX_CONTEXTHELP) && hitTest != plat::HTHELP && InHelpZone(windowRect(), pt))
        hitTest = plat::HTHELP;
    if (hitTest != plat::HTHELP)
        return;
    std::string key;
    send(OpenDataTipMessage(), 0, reinterpret_cast<plat::LParam>(&key));
    if (!key.empty())
        key = "[" + key + "]";
    const std::string text = GetHelpIdText(GetUserDataPath(kFolderSetting) + kHelpIdFile, key);
    ShowDataTip(pt.x, pt.y, "", text, kDataTipPinned, owner(), nullptr);
}
