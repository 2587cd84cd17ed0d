#include "comm/settings/DlgDialStatus.h"

#include "comm/resources/CommResources.h"
#include "comm/settings/DialupText.h"
#include "common/settings/DialupApi.h"
#include "platform/controls/MessageBox.h"
#include "platform/controls/Resources.h"
#include "platform/controls/Static.h"
#include "platform/paint/Dc.h"

#include <atomic>
#include <cstdio>

namespace {

constexpr const char* kStatusCaption = "正在与 %s 连接...";
constexpr const char* kDialupBoxTitle = "拨号网络";
constexpr plat::Color kFrameBackground = plat::rgb(192, 192, 192);
constexpr int kFrameSize = 32;

// The one dialog that receives dial events: one dial at a time. A window id, so an event that
// arrives after the dialog went is dropped.
std::atomic<plat::WindowId> g_receiver{0};

plat::DialogTemplate DialStatusTemplate()
{
    plat::DialogTemplate t;
    t.id = kIddDialStatus;
    t.caption = kStatusCaption;
    t.rect = {0, 0, 200, 60};
    t.add(plat::DlgItemKind::Picture, kIdcDialStatusPicture, "", {8, 8, 21, 20}, plat::SS_BITMAP);
    t.ltext("", kIdcDialStatusText, {40, 12, 150, 10});
    t.pushButton("", kIdcDialStatusHidden, {40, 40, 50, 14});
    t.defPushButton("取消", plat::IDCANCEL, {140, 40, 50, 14});
    return t;
}

std::string StatusText(unsigned id)
{
    return plat::resources::string(id, kCommResourceModule).value_or(std::string());
}

// The caption with the entry name, cut to the room of the original's buffer on a character
// boundary (entry names may be longer).
std::string StatusCaption(const std::string& format, const std::string& entry)
{
    std::string text = format;
    if (const std::size_t at = text.find("%s"); at != std::string::npos)
        text.replace(at, 2, entry);
    const std::string gbk = plat::toGbk(text);
    return plat::fromGbk(plat::gbkCut(gbk, kDialCaptionSize - 1));
}

}  // namespace

void DialEventCallback(std::uint32_t message, std::int32_t state, std::uint32_t error)
{
    if (message != kRasDialEventMessage)
        return;
    const plat::WindowId receiver = g_receiver.load();
    if (receiver != 0)
        plat::postMessage(receiver, kMsgDialEvent, plat::WParam(state), plat::LParam(error));
}

CDlgDialStatus::CDlgDialStatus(std::uint32_t* connection, const RasDialParams& params, plat::Window* parent)
    : COstBaseDialog(DialStatusTemplate(), parent), m_phConnection(connection), m_params(params)
{
    m_strEntryName = DialupField(m_params, RasDialParams::kEntryName, RasDialParams::kEntryNameWidth);
    for (int i = 0; i < kDialIconCount; ++i) {
        if (std::optional<plat::Icon> icon = plat::resources::icon(kIdiDialFirstFrame + unsigned(i), kCommResourceModule))
            m_icons[std::size_t(i)] = *icon;
    }
}

CDlgDialStatus::~CDlgDialStatus()
{
    plat::WindowId me = id();
    g_receiver.compare_exchange_strong(me, 0);
}

bool CDlgDialStatus::OnInitDialog()
{
    setText(StatusCaption(dialogTemplate().caption, m_strEntryName));
    if (plat::Window* hidden = item(kIdcDialStatusHidden))
        hidden->moveWindow(plat::Rect{0, 0, 0, 0});
    setTimer(kDialAnimationTimer, kDialAnimationPeriodMs);
    post(plat::WM_TIMER, kDialAnimationTimer, 0);
    g_receiver.store(id());
    const std::uint32_t result = DialupApi::Dial(m_params, DialEventCallback, *m_phConnection);
    if (result != 0)
        post(kMsgDialEvent, plat::WParam(-1), plat::LParam(result));
    return true;
}

plat::LParam CDlgDialStatus::onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l)
{
    if (msg == kMsgDialEvent) {
        OnDialEvent(std::int32_t(w), std::uint32_t(l));
        return 0;
    }
    return COstBaseDialog::onMessage(msg, w, l);
}

void CDlgDialStatus::OnDialEvent(std::int32_t state, std::uint32_t error)
{
    if (hasEnded())
        return;  // events queued behind the end
    if (error != 0) {
        setDlgItemText(kIdcDialStatusText, StatusText(kIdsDialHangingUp));
        if (*m_phConnection != 0) {
            DialupApi::HangUp(*m_phConnection);
            *m_phConnection = 0;
        }
        plat::messageBox(this, DialupApi::GetErrorString(error), kDialupBoxTitle, plat::MB_ICONEXCLAMATION);
        OnCancel();
        return;
    }
    switch (state) {
    case kRasOpenPort:
        setDlgItemText(kIdcDialStatusText, StatusText(kIdsDialInitialising));
        break;
    case kRasPortOpened:
        setDlgItemText(kIdcDialStatusText, StatusText(kIdsDialDialling));
        break;
    case kRasAuthenticate:
    case kRasStartAuthentication:
        setDlgItemText(kIdcDialStatusText, StatusText(kIdsDialChecking));
        break;
    case kRasLogonNetwork:
        setDlgItemText(kIdcDialStatusText, StatusText(kIdsDialLoggingOn));
        break;
    case kRasConnected:
        m_bConnected = 1;
        OnCancel();
        break;
    case kRasDisconnected:
        OnCancel();
        break;
    default:
        break;
    }
}

void CDlgDialStatus::OnCancel()
{
    if (m_bConnected == 0 && *m_phConnection != 0) {
        DialupApi::HangUp(*m_phConnection);
        *m_phConnection = 0;
    }
    plat::WindowId me = id();
    g_receiver.compare_exchange_strong(me, 0);
    COstBaseDialog::OnCancel();
}

void CDlgDialStatus::onTimer(std::uint32_t timerId)
{
    if (timerId != kDialAnimationTimer)
        return;
    m_nAnimateIndex += m_nAnimateStep;
    if (m_nAnimateIndex == 0)
        m_nAnimateStep = 1;
    if (m_nAnimateIndex + 1 == kDialIconCount)
        m_nAnimateStep = -1;
    DrawFrame();
}

void CDlgDialStatus::DrawFrame()
{
    if (m_nAnimateIndex < 0 || m_nAnimateIndex >= kDialIconCount)
        return;
    auto* picture = itemAs<plat::Static>(kIdcDialStatusPicture);
    if (!picture)
        return;
    plat::Bitmap frame(kFrameSize, kFrameSize);
    frame.fill(kFrameBackground);
    {
        plat::Dc dc;
        dc.selectBitmap(frame);
        const plat::Icon& icon = m_icons[std::size_t(m_nAnimateIndex)];
        if (!icon.isNull())
            icon.draw(dc, 0, 0);
    }
    picture->setImage(plat::Image(frame));
}

void CDlgDialStatus::onDestroy()
{
    COstBaseDialog::onDestroy();
    killTimer(kDialAnimationTimer);
}
