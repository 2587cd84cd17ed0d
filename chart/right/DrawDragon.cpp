#include "chart/right/DrawDragon.h"

#include "chart/objects/KtRequest.h"
#include "chart/right/PieChartUpdate.h"
#include "chart/right/QuoteRecords.h"
#include "common/FileUtils.h"
#include "common/TextUtils.h"
#include "common/instruments/StockUserInfo.h"
#include "common/settings/IniFile.h"
#include "host/Messages.h"
#include "platform/base/ClassRegistry.h"
#include "platform/paint/Dc.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Window.h"
#include "host/PaneHost.h"

#include <cstring>

namespace {

plat::ClassRegistration<CKtBase, CDrawDragon> g_dragonRegistration("CDrawDragon");

constexpr const char* kColourKeys[8] = {"特-买", "大-买", "中-买", "小-买", "特-卖", "大-卖", "中-卖", "小-卖"};

CDrawDragon::ColourTable& SharedColours()
{
    static CDrawDragon::ColourTable table = {
        plat::rgb(255, 84, 84), plat::rgb(191, 63, 63), plat::rgb(127, 42, 42), plat::rgb(63, 21, 21),
        plat::rgb(84, 255, 255), plat::rgb(63, 191, 191), plat::rgb(42, 127, 127), plat::rgb(21, 63, 63),
    };
    return table;
}

float ReadFloat(const std::uint8_t* p)
{
    std::uint32_t bits = std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
                         std::uint32_t(p[3]) << 24;
    float value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

std::int32_t ReadInt(const std::uint8_t* p)
{
    return std::int32_t(std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
                        std::uint32_t(p[3]) << 24);
}

void PutLe32(std::uint8_t* p, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = std::uint8_t(v >> (8 * i));
}

plat::MsgId CommDataMessage()
{
    static const plat::MsgId id = plat::registerMessage(kMsgCommData);
    return id;
}

} // namespace

CDrawDragon::CDrawDragon() { LoadColours(); }

CDrawDragon::CDrawDragon(const plat::Rect& rect) : CKtDrawObj(rect)
{
    m_pStock = std::make_unique<StockUserInfo>();
    LoadColours();
}

CDrawDragon::~CDrawDragon() = default;

const CDrawDragon::ColourTable& CDrawDragon::GetColours() { return SharedColours(); }

void CDrawDragon::LoadColours()
{
    ColourTable& table = SharedColours();
    const std::string file = GetAdvanceFilePath();
    for (std::size_t i = 0; i < table.size(); ++i) {
        std::string text;
        if (!IniGetString(kColourSection, kColourKeys[i], text, file, ""))
            continue;
        table[i] = ParseColorText(text, table[i]);
    }
}

CKtDrawObj* CDrawDragon::SwitchStock(StockUserInfo* stock)
{
    if (!stock)
        return this;
    SetStockInfo(stock);
    m_buy.fill(0.0f);
    m_sell.fill(0.0f);
    TellPieChart(0, m_pView);
    return this;
}

std::uint8_t* CDrawDragon::GetRequestData(StockUserInfo**, std::uint8_t serial, int* outLength, int, int,
                                          std::vector<std::uint8_t*>* buffers, std::vector<std::uint16_t>* lengths)
{
    if (outLength)
        *outLength = 0;
    const StockUserInfo* stock = CKtDrawObj::GetStock();
    // Nothing to ask for before an instrument was set.
    if (!stock || stock->key.isEmpty())
        return nullptr;
    auto build = [&](std::vector<std::uint8_t>& packet, std::uint16_t type) {
        packet.assign(kRequestSize, 0);
        std::uint8_t* p = packet.data();
        p[kRequestTypeAt] = std::uint8_t(type);
        p[kRequestTypeAt + 1] = std::uint8_t(type >> 8);
        p[kRequestSerialAt] = serial;
        PutLe32(p + kRequestOwnerAt, GetHandle());
        stock->key.toBytes(p + kRequestCodeAt);
        p[kRequestCountAt] = 1;
        stock->key.toBytes(p + kRequestCodesAt);
        return p;
    };
    std::uint8_t* snapshot = build(m_snapshot, kSnapshotType);
    if (!buffers || !lengths) {
        if (outLength)
            *outLength = kRequestSize;
        return snapshot;
    }
    buffers->push_back(snapshot);
    lengths->push_back(std::uint16_t(kRequestSize));
    if (outLength)
        *outLength = kRequestSize;
    return build(m_push, kPushType);
}

void CDrawDragon::ReadRecord(const std::uint8_t* p)
{
    // The record holds small to extra-large; the figure keeps extra-large first.
    for (int i = 0; i < 4; ++i) {
        m_buy[std::size_t(3 - i)] = ReadFloat(p + kSmallBuyAt + 4 * i);
        m_sell[std::size_t(3 - i)] = ReadFloat(p + kSmallSellAt + 4 * i);
    }
}

void CDrawDragon::OnReceiveData(const CommEventRecord* record, PaneHost* view)
{
    int length = 0;
    const std::uint8_t* p = AnswerPacketOf(record, &length);
    const StockUserInfo* stock = CKtDrawObj::GetStock();
    if (!p || !stock || length < 2)
        return;
    const std::uint16_t type = std::uint16_t(p[0] | p[1] << 8);
    const std::uint8_t* found = nullptr;
    if (type == kSnapshotType) {
        // Only a snapshot that reaches its last amount is read.
        if (length <= kSnapshotEnd)
            return;
        if (CodeInfo::fromBytes(p + kSnapshotCodeAt) == stock->key)
            found = p + kSnapshotRecordAt;
    } else if (type == kPushType) {
        if (length < kPushItemsAt)
            return;
        const std::int32_t count = ReadInt(p + kPushCountAt);
        // Only whole items inside the packet are looked at.
        const int whole = (length - kPushItemsAt) / kPushItemSize;
        const int items = count < 0 ? 0 : (count < whole ? count : whole);
        for (int i = 0; i < items && !found; ++i) {
            const std::uint8_t* item = p + kPushItemsAt + i * kPushItemSize;
            if (CodeInfo::fromBytes(item) == stock->key)
                found = item + CodeInfo::kImageSize;
        }
    } else {
        return;
    }
    if (!found)
        return;
    ReadRecord(found);
    TellPieChart(type, view ? view : m_pView);
}

void CDrawDragon::TellPieChart(std::uintptr_t kind, PaneLayout* view)
{
    plat::Window* pie = view ? view->GetRightWindow(kPieWindowId, nullptr) : nullptr;
    if (!pie || !pie->exists())
        return;
    const ColourTable& colours = SharedColours();
    PieChartUpdate update;
    update.slicesPerSide = 4;
    update.buy = m_buy.data();
    update.sell = m_sell.data();
    update.buyColours = colours.data();
    update.sellColours = colours.data() + 4;
    pie->send(CommDataMessage(), plat::WParam(kind), reinterpret_cast<plat::LParam>(&update));
}

void CDrawDragon::Draw(plat::Dc* dc, const plat::Rect*)
{
    plat::Window* pie = m_pView ? m_pView->GetRightWindow(kPieWindowId, nullptr) : nullptr;
    if (!pie)
        return;
    plat::Rect device = m_rect;
    m_pView->LPtoDPRect(&device);
    const plat::Rect client = pie->clientRect();
    // A change of either side moves the window, so it always covers the figure.
    if (client.width() != device.width() || client.height() != device.height())
        pie->moveWindow(device, true);
    if (dc && !m_rect.isEmpty())
        dc->excludeClipRect(m_rect);
}
