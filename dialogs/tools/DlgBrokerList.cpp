#include "dialogs/tools/DlgBrokerList.h"

#include "common/comm/CommLibraryAbi.h"
#include "common/instruments/CodeInfo.h"
#include "common/instruments/HKBrokers.h"
#include "common/instruments/StockLookup.h"
#include "common/instruments/StockUserInfo.h"
#include "dialogs/blocks/DialogPlacement.h"
#include "dialogs/common/DialogRequestTags.h"
#include "host/TopWindows.h"
#include "host/DialogOpeners.h"
#include "host/RequestChannel.h"
#include "host/WorkspaceFrames.h"
#include "host/WorkspacePopups.h"
#include "platform/base/BinaryRecord.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/MessageBox.h"
#include "data/comm/QuoteListRequest.h"

#include <cstring>

namespace {

constexpr plat::DluRect kBrokerListRect{0, 0, 400, 230};
constexpr const char* kBrokerListCaption = "经纪信息";
constexpr const char* kUnknownSeatText = "无此经纪席位号，请校对后重新输入!";
constexpr const char* kAllSeatsText = "All";
constexpr std::size_t kSeatChars = 4;
constexpr int kBrokerLayoutMargin = 10;
constexpr int kBrokerListGap = 15;

struct BrokerColumn {
    const char* title;
    int width;
};
constexpr BrokerColumn kBrokerColumns[] = {{"代码", 60}, {"名称", 120}, {"档数", 40}, {"个数", 40}};

COstBaseDialog* g_brokerListSlot = nullptr;

plat::DialogTemplate BrokerListTemplate()
{
    plat::DialogTemplate tpl;
    tpl.id = CDlgBrokerList::kDialogId;
    tpl.caption = kBrokerListCaption;
    tpl.rect = kBrokerListRect;
    tpl.style = plat::WS_POPUP | plat::WS_CAPTION | plat::WS_SYSMENU | plat::WS_THICKFRAME;
    tpl.ltext("经纪代码:", plat::IDC_STATIC, {7, 8, 38, 10});
    tpl.add(plat::DlgItemKind::Edit, CDlgBrokerList::kSeatEditId, {}, {46, 6, 44, 13}, plat::WS_BORDER);
    tpl.ltext("经纪商名:", plat::IDC_STATIC, {98, 8, 38, 10});
    tpl.ltext({}, CDlgBrokerList::kChineseNameId, {138, 8, 100, 10});
    tpl.ltext({}, CDlgBrokerList::kEnglishNameId, {240, 8, 150, 10});
    tpl.add(plat::DlgItemKind::ListBox, CDlgBrokerList::kSeatListId, {}, {7, 26, 40, 196},
            plat::WS_BORDER | plat::WS_VSCROLL | plat::LBS_NOTIFY);
    tpl.ltext("买入队列", plat::IDC_STATIC, {58, 26, 60, 10});
    tpl.ltext("卖出队列", CDlgBrokerList::kSellLabelId, {228, 26, 60, 10});
    tpl.add(plat::DlgItemKind::ListView, CDlgBrokerList::kBuyListId, {}, {58, 38, 162, 184},
            plat::LVS_REPORT | plat::WS_BORDER);
    tpl.add(plat::DlgItemKind::ListView, CDlgBrokerList::kSellListId, {}, {228, 38, 162, 184},
            plat::LVS_REPORT | plat::WS_BORDER);
    // Enter in the seat edit presses it.
    tpl.defPushButton("OK", CDlgBrokerList::kEnterButtonId, {0, 0, 1, 1});
    return tpl;
}

std::string SeatOf(const std::string& text) { return text.substr(0, std::min(text.size(), kSeatChars)); }

} // namespace

std::vector<BrokerSeatBlock> ReadBrokerSeatAnswer(const std::uint8_t* data, std::size_t size)
{
    std::vector<BrokerSeatBlock> blocks;
    if (!data || size < kBrokerSeatHeadSize) return blocks;
    plat::RecordReader in(data, size);
    std::uint16_t type = 0;
    std::uint32_t count = 0;
    in.u16(type);
    in.skip(14);
    in.u32(count);
    if (!in.ok() || type != kBrokerSeatRequestType) return blocks;
    for (std::uint32_t b = 0; b < count; ++b) {
        BrokerSeatBlock block;
        char seat[kSeatChars] = {};
        std::int32_t k = 0;
        if (!in.bytes(seat, kSeatChars) || !in.i32(k)) break;
        // A count the bytes can't hold is no block; what came before stays.
        if (k < 0 || std::size_t(k) > in.remaining() / kBrokerSeatEntrySize) break;
        block.seat.assign(seat, strnlen(seat, kSeatChars));
        block.entries.resize(std::size_t(k));
        for (BrokerSeatEntry& e : block.entries) {
            in.bytes(e.code, sizeof e.code);
            in.u8(e.side);
            in.u8(e.levels);
            in.u8(e.count);
            in.skip(1);
        }
        blocks.push_back(std::move(block));
    }
    return blocks;
}

std::vector<std::uint8_t> BuildBrokerSeatRequest(std::uint8_t counter, std::uint32_t tag,
                                                 const std::vector<std::string>& seats)
{
    plat::RecordWriter out;
    out.u16(kBrokerSeatRequestType);
    out.u8(counter);
    out.u8(0);
    out.u32(tag);
    out.fill(8);
    out.u16(std::uint16_t(seats.size()));
    out.u16(0);
    for (const std::string& seat : seats) {
        char four[kSeatChars] = {};
        std::memcpy(four, seat.data(), std::min(seat.size(), kSeatChars));
        out.bytes(four, kSeatChars);
    }
    return out.take();
}

CDlgBrokerList::CDlgBrokerList(plat::Window* parent, COstBaseDialog** slot)
    : COstBaseDialog(BrokerListTemplate(), parent)
{
    bindControl(kBuyListId, m_buyList);
    bindControl(kSellListId, m_sellList);
    bindControl(kSeatListId, m_seatList);
    SetOwnerSlot(slot);
    if (slot) *slot = this;
    m_hTag = DialogRequestTags().add(this);
    Create(parent);
}

CDlgBrokerList::~CDlgBrokerList()
{
    DialogRequestTags().release(m_hTag);
    destroy();
}

bool CDlgBrokerList::OnInitDialog()
{
    for (plat::ListView* list : {&m_buyList, &m_sellList}) {
        list->setExtendedStyle(list->getExtendedStyle() | plat::LVS_EX_FULLROWSELECT);
        for (int i = 0; i < int(std::size(kBrokerColumns)); ++i)
            list->insertColumn(i, kBrokerColumns[i].title, plat::LVCFMT_LEFT, kBrokerColumns[i].width);
    }
    if (plat::Window* enter = item(kEnterButtonId)) enter->show(plat::SW_HIDE);
    Layout();
    return true;
}

void CDlgBrokerList::onSize(std::uint32_t type, int cx, int cy)
{
    if (cx > 0 && cy > 0) COstBaseDialog::onSize(type, cx, cy);
    Layout();
}

void CDlgBrokerList::Layout()
{
    plat::Window* seatLabel = item(kSellLabelId);
    if (!m_seatList.exists() || !m_buyList.exists() || !m_sellList.exists()) return;
    const plat::Rect c = clientRect();
    const plat::Rect l = screenToClient(m_seatList.windowRect());
    const int bottom = c.bottom - kBrokerLayoutMargin;
    m_seatList.moveWindow(plat::Rect{l.left, l.top, l.right, std::max(l.top, bottom)});
    const int w = std::max(0, (c.right - l.right - 43) / 2);
    const plat::Rect buy = screenToClient(m_buyList.windowRect());
    const int top = buy.top;
    const int buyX = l.right + kBrokerListGap;
    const int sellX = buyX + w + kBrokerListGap;
    m_buyList.moveWindow(plat::Rect{buyX, top, buyX + w, std::max(top, bottom)});
    m_sellList.moveWindow(plat::Rect{sellX, top, sellX + w, std::max(top, bottom)});
    if (seatLabel) {
        const plat::Rect r = screenToClient(seatLabel->windowRect());
        seatLabel->moveWindow(plat::Rect{sellX, r.top, sellX + r.width(), r.bottom});
    }
}

void CDlgBrokerList::onShowWindow(bool show)
{
    COstBaseDialog::onShowWindow(show);
    // Data events reach the list through the frame's tool windows while it is shown.
    if (show)
        AddTopWindow(this, [this](const CommEventRecord& record) {
            if (isVisible()) OnCommData(&record);
        });
    else
        RemoveTopWindow(this);
}

void CDlgBrokerList::onDestroy()
{
    RemoveTopWindow(this);
    COstBaseDialog::onDestroy();
}

void CDlgBrokerList::SetBroker(const HKBrokerInfo* broker)
{
    m_buyList.deleteAllItems();
    m_sellList.deleteAllItems();
    setDlgItemText(kChineseNameId, broker ? broker->chineseName : std::string());
    setDlgItemText(kEnglishNameId, broker ? broker->englishName : std::string());
    m_seatList.resetContent();
    if (!broker) return;
    m_seatList.addString(kAllSeatsText);
    for (const std::string& seat : broker->seats) m_seatList.addString(seat);
    if (!m_strSeat.empty()) m_seatList.setCurSel(m_seatList.findString(-1, m_strSeat));
}

void CDlgBrokerList::SwitchBroker(const HKBrokerInfo* broker)
{
    if (broker == m_pBroker) return;
    m_pBroker = broker;
    SetBroker(broker);
}

bool CDlgBrokerList::ShowSeat(const std::string& seat, bool showMessage)
{
    const std::string four = SeatOf(seat);
    const HKBrokerInfo* broker = FindHKBroker(four);
    if (!broker) {
        if (showMessage) plat::messageBox(this, kUnknownSeatText, "提示", plat::MB_OK | plat::MB_ICONWARNING);
        return false;
    }
    m_strSeat = four;
    SwitchBroker(broker);
    SendRequest();
    return true;
}

void CDlgBrokerList::OnEnterSeat()
{
    const std::string text = getDlgItemText(kSeatEditId);
    const HKBrokerInfo* broker = FindHKBroker(text);
    if (!broker) {
        plat::messageBox(this, kUnknownSeatText, "提示", plat::MB_OK | plat::MB_ICONWARNING);
        return;
    }
    // The seat is taken before the broker's seat list is shown, so its entry is selected.
    m_strSeat = SeatOf(text);
    SwitchBroker(broker);
    SendRequest();
}

void CDlgBrokerList::OnSeatSelected()
{
    const int sel = m_seatList.getCurSel();
    if (!m_pBroker || sel < 0 || sel > int(m_pBroker->seats.size())) return;
    if (sel == 0) {
        m_bAllSeats = true;
    } else {
        m_strSeat = SeatOf(m_pBroker->seats[std::size_t(sel - 1)]);
        m_bAllSeats = false;
    }
    m_buyList.deleteAllItems();
    m_sellList.deleteAllItems();
    SendRequest();
}

void CDlgBrokerList::SendRequest()
{
    if (!m_pBroker || !WorkspaceHasFrame()) return;
    const std::vector<std::string> seats = m_bAllSeats ? m_pBroker->seats : std::vector<std::string>{m_strSeat};
    ++m_nRequestCounter;
    std::vector<std::uint8_t> packet = BuildBrokerSeatRequest(m_nRequestCounter, m_hTag, seats);
    // The frame sends the bytes before it returns; the packet stays ours.
    RequestPost(packet.data(), int(packet.size()), kBrokerSeatRequestFlags, kBrokerSeatServerKind);
}

int CDlgBrokerList::OnCommData(const CommEventRecord* event)
{
    if (!event || event->word4 != 4 || !event->data || event->received < 2) return 0;
    const std::uint8_t* data = event->data;
    const std::uint16_t type = GetAnswerU16(data);
    if (type == kBrokerQueuePushType) return 1;
    if (type != kBrokerSeatRequestType || event->received < int(kBrokerSeatHeadSize)) return 0;
    // Only the answer to this list's last request: an older one, or another window's, would
    // show seats that are no longer asked for.
    const std::uint32_t tag = std::uint32_t(GetAnswerI32(data + 4));
    if (tag != m_hTag || data[2] != m_nRequestCounter) return 0;
    m_answer.assign(data, data + event->received);
    ShowAnswer();
    return 1;
}

void CDlgBrokerList::ShowAnswer()
{
    m_buyList.deleteAllItems();
    m_sellList.deleteAllItems();
    if (m_answer.empty() || !m_pBroker) return;
    for (const BrokerSeatBlock& block : ReadBrokerSeatAnswer(m_answer.data(), m_answer.size())) {
        if (!m_bAllSeats && block.seat != m_strSeat) continue;
        for (const BrokerSeatEntry& entry : block.entries)
            if (!CodeInfo::fromBytes(entry.code).codeText().empty()) AddRow(entry);
    }
}

void CDlgBrokerList::AddRow(const BrokerSeatEntry& entry)
{
    plat::ListView& list = entry.side != 0 ? m_buyList : m_sellList;
    const CodeInfo code = CodeInfo::fromBytes(entry.code);
    const int row = list.insertItem(list.getItemCount(), code.codeText());
    if (const StockUserInfo* stock = FindStockByCodeInfo(&code, false)) list.setItemText(row, 1, stock->name);
    list.setItemText(row, 2, std::to_string(entry.levels));
    list.setItemText(row, 3, std::to_string(entry.count));
}

bool CDlgBrokerList::onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from)
{
    if (id == kEnterButtonId || id == plat::IDOK) {
        OnEnterSeat();
        return true;
    }
    if (id == std::uint32_t(kSeatListId)) {
        if (code == plat::LBN_SELCHANGE) OnSeatSelected();
        return true;
    }
    return COstBaseDialog::onCommand(id, code, from);
}

plat::LParam CDlgBrokerList::onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l)
{
    if (msg == plat::registerMessage(kCommDataMessageName))
        return isVisible() ? OnCommData(reinterpret_cast<const CommEventRecord*>(l)) : 0;
    return COstBaseDialog::onMessage(msg, w, l);
}

CDlgBrokerList* FindBrokerList() { return static_cast<CDlgBrokerList*>(g_brokerListSlot); }

CDlgBrokerList* GetBrokerList(plat::Window* parent)
{
    if (!g_brokerListSlot) {
        auto* made = new CDlgBrokerList(parent, &g_brokerListSlot);
        // A window that could not be made is not kept.
        if (!made->exists()) {
            g_brokerListSlot = nullptr;
            delete made;
            return nullptr;
        }
        CenterDialogOnWindow(made, parent);
    }
    return FindBrokerList();
}

int ShowBrokerSeat(plat::Window* parent, const std::string& seat)
{
    CDlgBrokerList* list = GetBrokerList(parent);
    if (!list || !list->ShowSeat(seat, false)) return -1;
    CenterDialogOnWindow(list, parent);
    list->ShowWindowEx(plat::SW_SHOW);
    return 1;
}

void RegisterBrokerListOpener()
{
    RegisterDialogOpener("CDlgBrokerList", [](DialogRequest& request) {
        plat::Window* frame = request.owner;
        if (!frame) frame = WorkspaceOwner();
        CDlgBrokerList* list = GetBrokerList(frame);
        if (!list) return int(plat::IDCANCEL);
        list->ShowWindowEx(plat::SW_SHOW);
        return int(plat::IDOK);
    });
}
