#include "dialogs/blocks/NalDlgSrvCondition.h"

#include "host/CommandIds.h"
#include "host/Messages.h"
#include "chart/objects/KtRequest.h"
#include "chart/objects/RequestBatch.h"
#include "common/FolderBuilder.h"
#include "common/ValueFormat.h"
#include "common/comm/CommLibraryAbi.h"
#include "common/instruments/CodeInfo.h"
#include "common/instruments/RealTimeRecordSize.h"
#include "common/instruments/StockUserInfo.h"
#include "common/settings/PublicData.h"
#include "common/instruments/MarketTypes.h"
#include "common/instruments/StockLookup.h"
#include "dialogs/blocks/DialogPlacement.h"
#include "dialogs/common/DialogRequestTags.h"
#include "formula/data/DragDataInfo.h"
#include "host/TopWindows.h"
#include "host/DialogOpeners.h"
#include "host/StockPoolRequest.h"
#include "host/RequestChannel.h"
#include "host/WorkspaceFrames.h"
#include "host/WorkspacePages.h"
#include "host/WorkspacePopups.h"
#include "host/WorkspaceViewKinds.h"
#include "platform/controls/ControlConstants.h"
#include "data/comm/QuoteListRequest.h"
#include "host/PageAccess.h"

#include <algorithm>

namespace {

constexpr plat::DluRect kScreeningRect{0, 0, 420, 250};
constexpr const char* kScreeningCaption = "系统选股";
constexpr std::size_t kScreeningTabTextChars = 128;
constexpr int kScreeningColumnWidth = 60;
constexpr const char* kScreeningColumns[] = {"代码", "名称", "现价", "开盘", "涨幅"};
constexpr int kScreeningResultListType = 2;
// The screening request goes to the stock server; the quote request alone in a combined one.
constexpr int kScreeningServerKind = 1;
constexpr int kScreeningSendFlags = 1;
constexpr std::uint32_t kScreeningQuoteFlags = 0x801;
constexpr std::uint16_t kScreeningPushType = 0x0A02;
constexpr std::size_t kScreeningHeadSize = 20;
constexpr std::size_t kScreeningCountAt = 16;
constexpr std::size_t kScreeningTagAt = 4;
// A 0x0201 record: open at 32, last at 44 from the record's code.
constexpr std::size_t kScreeningOpenAt = 32;
constexpr std::size_t kScreeningLastAt = 44;
// A 0x0A02 record: the code, then a price block with the last price at 0, the open at 4 (0 when
// the server leaves it out); the previous close is the instrument's own.
constexpr std::size_t kScreeningPushRecord = 36;
constexpr std::size_t kScreeningPushLastAt = 8;
constexpr std::size_t kScreeningPushOpenAt = 12;
constexpr std::uint16_t kScreeningQuoteFrame = 0xFFFF;  // view type -1
constexpr plat::WParam kScreeningShowCode = 0x1000;

COstBaseDialog* g_screeningSlot = nullptr;

plat::DialogTemplate ScreeningTemplate()
{
    plat::DialogTemplate tpl;
    tpl.id = NalDlgSrvCondition::kDialogId;
    tpl.caption = kScreeningCaption;
    tpl.rect = kScreeningRect;
    tpl.style = plat::WS_POPUP | plat::WS_CAPTION | plat::WS_SYSMENU | plat::WS_THICKFRAME;
    using D = NalDlgSrvCondition;
    tpl.add(plat::DlgItemKind::Tab, D::kTabId, {}, {3, 2, 414, 16});
    tpl.add(plat::DlgItemKind::ListView, D::kConditionListId, {}, {4, 20, 110, 206},
            plat::LVS_REPORT | plat::LVS_SINGLESEL | plat::LVS_NOCOLUMNHEADER | plat::LVS_SHOWSELALWAYS | plat::WS_BORDER);
    tpl.add(plat::DlgItemKind::ListView, D::kResultListId, {}, {118, 20, 298, 206},
            plat::LVS_REPORT | plat::LVS_SINGLESEL | plat::LVS_SHOWSELALWAYS | plat::WS_BORDER);
    tpl.add(plat::DlgItemKind::Edit, D::kDescriptionId, {}, {118, 20, 298, 206},
            plat::ES_MULTILINE | plat::ES_READONLY | plat::WS_VSCROLL | plat::WS_BORDER);
    tpl.add(plat::DlgItemKind::TreeView, D::kTreeId, {}, {0, 0, 1, 1});
    tpl.pushButton("说明", D::kDescriptionButtonId, {200, 231, 50, 14});
    tpl.pushButton("走势", D::kTrendButtonId, {254, 231, 50, 14});
    tpl.pushButton("技术", D::kTechButtonId, {308, 231, 50, 14});
    tpl.pushButton("关闭", D::kCloseButtonId, {362, 231, 50, 14});
    return tpl;
}

// Sizes kept from the first layout of the process: the close button's height and width and the
// condition list's width.
struct ScreeningLayoutSizes {
    bool taken = false;
    int buttonHeight = 0;
    int buttonWidth = 0;
    int conditionWidth = 0;
};
ScreeningLayoutSizes& ScreeningSizes()
{
    static ScreeningLayoutSizes sizes;
    return sizes;
}

} // namespace

std::vector<CodeInfo> ReadScreeningCodes(const std::uint8_t* data, std::size_t size)
{
    std::vector<CodeInfo> codes;
    if (!data || size < kScreeningLengthAt + 4) return codes;
    const std::int32_t length = GetAnswerI32(data + kScreeningLengthAt);
    if (length < 4 || (length - 4) % CodeInfo::kImageSize != 0) return codes;
    const std::size_t bytes = std::size_t(length) - 4;
    if (size < kScreeningCodesAt || bytes > size - kScreeningCodesAt) return codes;
    for (std::size_t at = 0; at < bytes; at += CodeInfo::kImageSize)
        codes.push_back(CodeInfo::fromBytes(data + kScreeningCodesAt + at));
    return codes;
}

NalDlgSrvCondition::NalDlgSrvCondition(plat::Window* parent, COstBaseDialog** slot)
    : COstBaseDialog(ScreeningTemplate(), parent), m_pCreator(parent)
{
    bindControl(kTabId, m_tab);
    bindControl(kConditionListId, m_conditions);
    bindControl(kResultListId, m_results);
    SetOwnerSlot(slot);
    if (slot) *slot = this;
    m_hTag = DialogRequestTags().add(this);
    if (Create(parent)) ShowWindowEx(plat::SW_SHOW);
}

NalDlgSrvCondition::~NalDlgSrvCondition()
{
    DialogRequestTags().release(m_hTag);
    destroy();
}

std::string NalDlgSrvCondition::ConditionFile() { return GetUserDataPath(kFolderSetting) + kConditionFileName; }

bool NalDlgSrvCondition::OnInitDialog()
{
    AddTopWindow(this, [this](const CommEventRecord& record) { OnCommData(&record); });
    m_conditions.insertColumn(0, {}, plat::LVCFMT_LEFT, 200);
    m_results.SetListType(kScreeningResultListType);
    m_results.setExtendedStyle(m_results.getExtendedStyle() | plat::LVS_EX_FULLROWSELECT);
    for (int i = 0; i < int(std::size(kScreeningColumns)); ++i)
        m_results.insertColumn(i, kScreeningColumns[i], plat::LVCFMT_RIGHT, kScreeningColumnWidth);
    if (plat::Window* tree = item(kTreeId)) tree->show(plat::SW_HIDE);
    std::vector<std::string> sections;
    if (CPublicData* data = GetPublicData()) data->GetSectionKeys(nullptr, &sections, ConditionFile());
    int index = 0;
    for (const std::string& section : sections) {
        // The notes section is no group; the tabs that follow close up behind it.
        if (section == kConditionNotesSection) continue;
        m_tab.insertItem(index++, section);
    }
    if (m_tab.getItemCount() > 0) m_tab.setCurSel(0);
    ShowDescriptionOrList();
    OnGroupChosen();
    Layout();
    CenterDialogOnWindow(this, m_pCreator);
    return true;
}

void NalDlgSrvCondition::onDestroy()
{
    RemoveTopWindow(this);
    COstBaseDialog::onDestroy();
}

void NalDlgSrvCondition::OnGroupChosen()
{
    m_conditions.deleteAllItems();
    const int tab = m_tab.getCurSel();
    if (tab < 0) return;
    std::string group = m_tab.getItemText(tab);
    if (group.size() > kScreeningTabTextChars) group.resize(kScreeningTabTextChars);
    std::vector<std::string> keys;
    if (CPublicData* data = GetPublicData()) data->GetSectionKeys(group.c_str(), &keys, ConditionFile());
    for (const std::string& key : keys) m_conditions.insertItem(m_conditions.getItemCount(), key);
    if (m_conditions.getItemCount() > 0)
        m_conditions.setItemState(0, plat::LVIS_SELECTED | plat::LVIS_FOCUSED, plat::LVIS_SELECTED | plat::LVIS_FOCUSED);
}

void NalDlgSrvCondition::OnConditionChosen(int item)
{
    m_results.deleteAllItems();
    m_stocks.clear();
    const int tab = m_tab.getCurSel();
    if (m_conditions.getItemCount() == 0 || tab < 0 || item < 0 || item >= m_conditions.getItemCount()) return;
    const std::string name = m_conditions.getItemText(item, 0);
    const std::string group = m_tab.getItemText(tab);
    m_strDescription = group + "-" + name;
    std::string value;
    CPublicData* data = GetPublicData();
    if (data && data->ReadIniString(group, name, value, ConditionFile())) {
        if (value.empty()) return;
        m_strDescription = value;
        SendScreening(name);
    }
    setDlgItemText(kDescriptionId, m_strDescription);
}

void NalDlgSrvCondition::SendScreening(const std::string& name)
{
    if (!WorkspaceHasFrame()) return;
    std::vector<std::uint8_t> packet = BuildStockPoolRequest(NextRequestSerial(1), m_hTag, name);
    RequestSend(packet.data(), int(packet.size()), nullptr, kScreeningServerKind, kScreeningSendFlags, nullptr, 0);
}

int NalDlgSrvCondition::OnCommData(const CommEventRecord* event)
{
    if (!event || event->word4 != 4 || !event->data || event->received < int(kScreeningHeadSize)) return 0;
    const std::uint8_t* data = event->data;
    const std::size_t size = std::size_t(event->received);
    if (!IsCurrentReply(data, event->received)) return 0;
    const std::uint16_t type = GetAnswerU16(data);
    if (type == kScreeningPushType) {
        UpdatePushedPrices(data, size);
        return 1;
    }
    // Answers carry back the tag the request was given: another window's are not ours.
    if (std::uint32_t(GetAnswerI32(data + kScreeningTagAt)) != m_hTag) return 0;
    if (type == kScreeningRequestType) {
        ShowResults(data, size);
        return 1;
    }
    if (type == kRequestListQuotes) {
        UpdatePrices(data, size);
        return 1;
    }
    return 0;
}

void NalDlgSrvCondition::ShowResults(const std::uint8_t* data, std::size_t size)
{
    if (!WorkspaceHasFrame()) return;
    m_results.deleteAllItems();
    m_stocks.clear();
    for (const CodeInfo& code : ReadScreeningCodes(data, size)) {
        StockUserInfo* stock = FindStockByCodeInfo(&code, false);
        if (!stock) continue;
        const int row = m_results.insertItem(m_results.getItemCount(), stock->key.codeText());
        m_results.setItemText(row, kColumnName, stock->name);
        m_results.setItemData(row, std::uintptr_t(stock));
    }
    RequestPrices();
}

void NalDlgSrvCondition::RequestPrices()
{
    if (m_results.getItemCount() == 0 || !WorkspaceHasFrame()) return;
    const std::uint8_t serial = NextRequestSerial(1);
    m_stocks.clear();
    for (int r = 0; r < m_results.getItemCount(); ++r)
        m_stocks.push_back(reinterpret_cast<StockUserInfo*>(m_results.getItemData(r)));
    std::uint16_t length = 0;
    std::unique_ptr<std::uint8_t[]> request = BuildQuoteListRequest(m_stocks, serial, &length, m_hTag, nullptr);
    if (!request || length == 0) return;
    std::vector<KtRequestBuffer> buffers{KtRequestBuffer(request.get(), request.get() + length)};
    std::vector<std::uint16_t> lengths{length};
    KtRequestBuffer packet;
    if (!BuildCombinedRequest(serial, buffers, lengths, {}, false, kScreeningQuoteFlags, kScreeningServerKind, 0, &packet))
        return;
    RequestSend(packet.data(), int(packet.size()), nullptr, kScreeningServerKind, int(kScreeningQuoteFlags), nullptr,
                0);
}

int NalDlgSrvCondition::RowOfCode(const CodeInfo& code) const
{
    for (std::size_t i = 0; i < m_stocks.size(); ++i) {
        const StockUserInfo* s = m_stocks[i];
        if (!s || s->key.market == 0 || s->key.codeText().empty()) continue;
        if (IsSameCode(&s->key, &code)) return int(i);
    }
    return -1;
}

void NalDlgSrvCondition::SetPriceCells(int row, const StockUserInfo& stock, std::int32_t last, std::int32_t open,
                                       bool haveOpen)
{
    const std::int32_t close = stock.preClose;
    const int unit = GetPriceUnit(&stock.key);
    const int decimals = GetPriceDecimals(&stock.key);
    std::string text;
    FormatLongValue(last, close, unit, std::int16_t(decimals), text, 0);
    m_results.setItemText(row, kColumnLast, text);
    if (haveOpen) {
        FormatLongValue(open, close, unit, std::int16_t(decimals), text, 0);
        m_results.setItemText(row, kColumnOpen, text);
    }
    // The gain needs a last price and a previous close to divide by.
    if (last > 0 && close != 0) {
        const std::int64_t gain = (std::int64_t(last) - close) * 100;
        FormatLongValue(std::int32_t(std::clamp<std::int64_t>(gain, INT32_MIN, INT32_MAX)), 0, close, 2, text,
                        kFmtPercent);
    } else {
        FormatLongValue(0, close, 1, 2, text, 0);
    }
    m_results.setItemText(row, kColumnGain, text);
}

void NalDlgSrvCondition::UpdatePrices(const std::uint8_t* data, std::size_t size)
{
    if (size < kScreeningHeadSize) return;
    const int count = std::int16_t(GetAnswerU16(data + kScreeningCountAt));
    const std::uint8_t* at = data + kScreeningHeadSize;
    const std::uint8_t* end = data + size;
    // The walk stops at the count, at the bytes received and at a step that does not advance.
    for (int i = 0; i < count && std::size_t(end - at) >= CodeInfo::kImageSize; ++i) {
        const CodeInfo code = CodeInfo::fromBytes(at);
        int step = 0;
        NextRealTimeRecord(at, &code, &step, nullptr);
        if (step <= 0 || std::size_t(end - at) < std::size_t(step)) break;
        const int row = RowOfCode(code);
        if (row >= 0 && std::size_t(step) >= kScreeningLastAt + 4 && row < m_results.getItemCount())
            SetPriceCells(row, *m_stocks[std::size_t(row)], GetAnswerI32(at + kScreeningLastAt),
                          GetAnswerI32(at + kScreeningOpenAt), true);
        at += step;
    }
}

void NalDlgSrvCondition::UpdatePushedPrices(const std::uint8_t* data, std::size_t size)
{
    if (size < kScreeningHeadSize || m_stocks.empty()) return;
    const std::size_t count = GetAnswerU16(data + kScreeningCountAt);
    const std::size_t whole = (size - kScreeningHeadSize) / kScreeningPushRecord;
    for (std::size_t i = 0; i < std::min(count, whole); ++i) {
        const std::uint8_t* record = data + kScreeningHeadSize + i * kScreeningPushRecord;
        const int row = RowOfCode(CodeInfo::fromBytes(record));
        if (row < 0 || row >= m_results.getItemCount()) continue;
        const std::int32_t open = GetAnswerI32(record + kScreeningPushOpenAt);
        SetPriceCells(row, *m_stocks[std::size_t(row)], GetAnswerI32(record + kScreeningPushLastAt), open, open != 0);
    }
}

StockUserInfo* NalDlgSrvCondition::SelectedInstrument() const
{
    const int row = m_results.getNextItem(-1, plat::LVNI_SELECTED);
    return row < 0 ? nullptr : reinterpret_cast<StockUserInfo*>(m_results.getItemData(row));
}

void NalDlgSrvCondition::SwitchPage()
{
    StockUserInfo* stock = SelectedInstrument();
    if (!stock) return;
    formula::DragDataInfo record;
    std::uint8_t code[CodeInfo::kImageSize];
    stock->key.toBytes(code);
    record.SetCode(code);
    // Opened once more when the first open gave no frame to drop on.
    if (!GetWorkspaceViewKinds().DropOnViewKindFrame(kScreeningQuoteFrame, kScreeningShowCode, record))
        GetWorkspaceViewKinds().DropOnViewKindFrame(kScreeningQuoteFrame, kScreeningShowCode, record);
}

void NalDlgSrvCondition::ShowDescriptionOrList()
{
    if (plat::Window* edit = item(kDescriptionId)) edit->show(m_bDescriptionShown ? plat::SW_SHOW : plat::SW_HIDE);
    m_results.show(m_bDescriptionShown ? plat::SW_HIDE : plat::SW_SHOW);
}

void NalDlgSrvCondition::onSize(std::uint32_t type, int cx, int cy)
{
    COstBaseDialog::onSize(type, cx, cy);
    Layout();
}

void NalDlgSrvCondition::Layout()
{
    plat::Window* close = item(kCloseButtonId);
    if (!m_tab.exists() || !m_conditions.exists() || !close) return;
    ScreeningLayoutSizes& sizes = ScreeningSizes();
    if (!sizes.taken) {
        const plat::Rect b = close->windowRect();
        sizes.buttonHeight = b.height();
        sizes.buttonWidth = b.width();
        sizes.conditionWidth = m_conditions.windowRect().width();
        sizes.taken = true;
    }
    const plat::Rect client = clientRect();
    const int w = client.width(), h = client.height();
    const int b = sizes.buttonHeight, c = sizes.conditionWidth;
    plat::Rect first;
    const int t = m_tab.getItemCount() > 0 && m_tab.getItemRect(0, &first) ? first.height() : 0;
    m_tab.moveWindow(4, 2, w - 4, std::max(0, b - 3));
    const int listHeight = std::max(0, h - b - 16 - t);
    m_conditions.moveWindow(6, 8 + t, c, listHeight);
    const int rightWidth = std::max(0, w - 16 - c);
    m_results.moveWindow(10 + c, 8 + t, rightWidth, listHeight);
    if (plat::Window* edit = item(kDescriptionId)) edit->moveWindow(10 + c, 8 + t, rightWidth, listHeight);
}

bool NalDlgSrvCondition::onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from)
{
    switch (id) {
    case kDescriptionButtonId:
        m_bDescriptionShown = !m_bDescriptionShown;
        ShowDescriptionOrList();
        return true;
    case kTrendButtonId:
    case kTechButtonId: {
        StockUserInfo* stock = SelectedInstrument();
        PageAccess* page = WorkspaceCurrentPage();
        if (!stock || !page) return true;
        if (id == kTrendButtonId)
            page->OpenKindPage(stock, kCmdIntraday, nullptr);
        else
            page->OpenCodePage(stock, false);
        return true;
    }
    case kCloseButtonId:
        destroy();
        return true;
    case plat::IDOK:
        return true;
    default:
        return COstBaseDialog::onCommand(id, code, from);
    }
}

bool NalDlgSrvCondition::onNotify(plat::WParam w, plat::NotifyHeader* header, plat::LParam* result)
{
    if (header && header->idFrom == std::uintptr_t(kTabId) && header->code == plat::TCN_SELCHANGE) {
        OnGroupChosen();
        return true;
    }
    if (header && header->idFrom == std::uintptr_t(kConditionListId) && header->code == plat::LVN_ITEMCHANGED) {
        const auto* nm = reinterpret_cast<const plat::NmListView*>(header);
        const std::uint32_t both = plat::LVIS_SELECTED | plat::LVIS_FOCUSED;
        // The list tells the selection and the focus one after the other: the item is chosen
        // when it has both for the first time.
        if ((nm->uNewState & both) == both && (nm->uOldState & both) != both)
            OnConditionChosen(nm->iItem);
        return true;
    }
    return COstBaseDialog::onNotify(w, header, result);
}

plat::LParam NalDlgSrvCondition::onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l)
{
    if (msg == kListOwnerMessage) {
        if (w != kListPressCode) SwitchPage();
        return 0;
    }
    if (msg == plat::registerMessage(kCommDataMessageName)) return OnCommData(reinterpret_cast<const CommEventRecord*>(l));
    return COstBaseDialog::onMessage(msg, w, l);
}

NalDlgSrvCondition* FindServerScreening() { return static_cast<NalDlgSrvCondition*>(g_screeningSlot); }

void RegisterServerScreeningOpener()
{
    RegisterDialogOpener("NalDlgSrvCondition", [](DialogRequest& request) {
        if (g_screeningSlot) return int(plat::IDOK);
        plat::Window* frame = request.owner;
        if (!frame) frame = WorkspaceOwner();
        auto* made = new NalDlgSrvCondition(frame, &g_screeningSlot);
        if (!made->exists()) {
            g_screeningSlot = nullptr;
            delete made;
            return int(plat::IDCANCEL);
        }
        return int(plat::IDOK);
    });
}
