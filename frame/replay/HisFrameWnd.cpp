#include "frame/replay/HisFrameWnd.h"

#include "host/AnswerBus.h"
#include "host/KeyBindings.h"
#include "host/WindowSubscriptions.h"
#include "chart/intraday/CutStockTrend.h"
#include "chart/objects/KtDrawObj.h"
#include "common/instruments/StockUserInfo.h"
#include "frame/KtSplitterWnd.h"
#include "frame/replay/HisMainWnd.h"
#include "frame/replay/ReplayDays.h"
#include "platform/frame/FrameIds.h"
#include "platform/ui/Input.h"
#include "view/core/KtBaseView.h"
#include "view/core/KtView.h"

#include <cstring>

namespace {

constexpr int kReplaySplitStyle = 3;
constexpr plat::Color kReplaySplitColour = 0xFFFFFF;
constexpr plat::Size kReplayPaneSize{100, 100};
constexpr const char* kReplayQuoteClass = "CViewQuote";
constexpr const char* kReplayRightClass = "CViewRight";
constexpr std::int32_t kReplayCodeKind = 96;
constexpr std::int32_t kReplayCodeFlags = 0x20030;
constexpr int kReplayViewMode = 2;
constexpr int kReplayObjectsFlag = 0x804000;
constexpr int kReplayTrendKind = 3;
constexpr std::uint32_t kTrendLiveStyle = 0x200000;
constexpr std::uint32_t kTrendReplayStyle = 0x800000;

CKtView* ktViewOf(plat::Window* w) { return dynamic_cast<CKtView*>(w); }

} // namespace

CHisFrameWnd::CHisFrameWnd()
{
    // The replay window shows its day from the other frames' answers too.
    host::WindowSubscriptions().Hold(this, host::Answers().Subscribe(host::AnswerBand::Replay, {}, [this](const host::Answer& answer) {
        if (answer.source != id() && GetReplayFrame(false) == this && exists())
            OnCommData(0, reinterpret_cast<plat::LParam>(answer.record));
    }));
}
CHisFrameWnd::~CHisFrameWnd() { host::WindowSubscriptions().Drop(this); }

plat::Window* CHisFrameWnd::GetQuotePane() const { return plat::Window::fromId(m_quotePane); }
plat::Window* CHisFrameWnd::GetRightPane() const { return plat::Window::fromId(m_rightPane); }

bool CHisFrameWnd::CreatePanes()
{
    auto splitter = std::make_unique<CKtSplitterWnd>();
    plat::Color colour = kReplaySplitColour;
    splitter->SetSplitStyle(kReplaySplitStyle, &colour, kReplaySplitColour);
    const bool made = splitter->CreateStatic(this, 1, 2, plat::WS_CHILD | plat::WS_VISIBLE, plat::AFX_IDW_PANE_FIRST) &&
                      splitter->CreateView(0, 0, kReplayQuoteClass, kReplayPaneSize, nullptr) &&
                      splitter->CreateView(0, 1, kReplayRightClass, kReplayPaneSize, nullptr);
    if (!made) {
        splitter->destroy();
        return false;
    }
    plat::Window* quote = splitter->GetPane(0, 0);
    plat::Window* right = splitter->GetPane(0, 1);
    m_quotePane = quote ? quote->id() : 0;
    m_rightPane = right ? right->id() : 0;
    if (auto* view = dynamic_cast<plat::View*>(quote)) setActiveView(view, false);
    SetSplitter(std::move(splitter));
    return true;
}

int CHisFrameWnd::EditFormula(void* record, int kind)
{
    if (kind != kReplayCommand) return 0;
    return ShowReplay(static_cast<const ReplayRecord*>(record));
}

int CHisFrameWnd::ShowReplay(const ReplayRecord* record)
{
    if (!record) return 0;
    if (!GetQuotePane() && !CreatePanes()) return 0;
    m_record = *record;
    FormulaParamInfo code;
    code.first = kReplayCodeKind;
    code.second = kReplayCodeFlags;
    if (record->stock) {
        code.market = record->stock->key.market;
        std::memcpy(code.code, record->stock->key.code, sizeof code.code);
    }
    if (CKtView* quote = ktViewOf(GetQuotePane())) {
        quote->Modes().SetMode(kReplayViewMode);
        quote->CreateViewObjects(&code, 1, 1, 0, 1);
        // The intraday figure is marked as a replay and shows the replay day.
        if (CKtDrawObj* trend = quote->GetSubFigure(); trend && quote->IsKindPane(trend, kReplayTrendKind)) {
            trend->RemoveStyle(kTrendLiveStyle);
            trend->AddStyle(kTrendReplayStyle);
            if (auto* day = dynamic_cast<CCutStockTrend*>(trend); day && record->day != 0) day->SetHistoryDay(record->day);
        }
    }
    if (CKtView* right = ktViewOf(GetRightPane())) {
        right->Modes().SetMode(kReplayViewMode);
        right->SetCurrentCode(&code);
        right->SetObjectsFlag(kReplayObjectsFlag, false);
    }
    RecalcSplitLayout();
    if (plat::MdiFrame* window = mdiFrame()) {
        if (!window->isVisible() || !window->isZoomed()) window->show(plat::SW_SHOWNORMAL);
        window->setFocus();
        m_strTitle = ReplayTitle(record->day);
        window->setText(m_strTitle);
    }
    RefreshCodeLists();
    return 0;
}

void CHisFrameWnd::RecalcSplitLayout()
{
    CKtSplitterWnd* splitter = GetSplitter();
    if (!splitter || !splitter->exists() || !GetQuotePane()) return;
    const plat::Rect client = clientRect();
    splitter->moveWindow(client);
    const int rows = std::max(splitter->rowCount(), 1);
    for (int r = 0; r < splitter->rowCount(); ++r) splitter->setRowInfo(r, client.height() / rows, 0);
    splitter->setColumnInfo(0, client.width(), 0);
    for (int c = 1; c < splitter->columnCount(); ++c) splitter->setColumnInfo(c, 0, 0);
    splitter->RecalcLayout();
}

void CHisFrameWnd::RefreshCodeLists()
{
    if (CKtView* quote = ktViewOf(GetQuotePane())) quote->RedrawContent();
}

plat::LParam CHisFrameWnd::OnCommData(plat::WParam, plat::LParam l)
{
    if (!isVisible()) return 0;
    // The window's own panes are handed the record; nothing goes on by message.
    for (plat::Window* pane : {GetQuotePane(), GetRightPane()})
        if (auto* view = dynamic_cast<CKtBaseView*>(pane)) view->OnCommData(0, l);
    return 0;
}

void CHisFrameWnd::onKeyDown(std::uint32_t vk, std::uint32_t repeat, std::uint32_t flags)
{
    const KeyCommand command = KeyCommandFor(KeyContext::Replay, vk);
    switch (command) {
    case KeyCommand::Back:
        HideReplayWindow();
        return;
    case KeyCommand::PagePrev:
    case KeyCommand::PageNext:
        if (plat::MdiFrame* window = mdiFrame())
            window->send(plat::WM_COMMAND, command == KeyCommand::PagePrev ? kCmdReplayPrevDay : kCmdReplayNextDay, 0);
        return;
    case KeyCommand::ZoomIn:
    case KeyCommand::ZoomOut:
        // The right pane takes the arrows with Ctrl held only.
        if (plat::getKeyState(plat::VK_CONTROL) >= 0) break;
        [[fallthrough]];
    case KeyCommand::StepLinked:
        if (plat::Window* right = GetRightPane()) {
            right->send(plat::WM_KEYDOWN, vk, plat::LParam(flags) << 16 | repeat);
            return;
        }
        break;
    default:
        break;
    }
    CKtChildFrame::onKeyDown(vk, repeat, flags);
}

bool CHisFrameWnd::onMouseWheel(std::uint32_t flags, int delta, plat::Point screenPt)
{
    plat::Window* quote = GetQuotePane();
    if (!quote) return CKtChildFrame::onMouseWheel(flags, delta, screenPt);
    quote->send(plat::WM_MOUSEWHEEL, plat::WParam(std::uint32_t(std::uint16_t(delta)) << 16 | (flags & 0xFFFF)),
                plat::LParam(std::uint32_t(std::uint16_t(screenPt.y)) << 16 | std::uint16_t(screenPt.x)));
    return true;
}

void CHisFrameWnd::onSize(std::uint32_t type, int cx, int cy)
{
    CKtChildFrame::onSize(type, cx, cy);
    RecalcSplitLayout();
}

bool CHisFrameWnd::onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from)
{
    if (id == kCmdReplayPrevDay || id == kCmdReplayNextDay || id == kCmdReplayChooseDay) return false;
    return CKtChildFrame::onCommand(id, code, from);
}
