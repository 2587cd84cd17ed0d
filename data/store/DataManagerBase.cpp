#include "data/store/DataManagerBase.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "common/comm/CommLibraryAbi.h"
#include "data/store/DiskCommandRecord.h"
#include "data/store/PacketBytes.h"
#include "data/store/StoreSources.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Window.h"

namespace {

constexpr int kCountAt = 16;
constexpr int kNegativeCountMinimum = 28;
constexpr int kSubKindFirst = 1;
constexpr int kSubKindComplete = 4;
constexpr int kDataEventSize = 36;

int RequestMinimum(const uint8_t* packet)
{
    const int16_t count = pkt::I16(packet, kCountAt);
    return count >= 0 ? kRequestHeadSize + 8 * count : kNegativeCountMinimum;
}

} // namespace

bool CheckRequestBody(const uint8_t* packet, int length, uint16_t minimum, uint16_t type)
{
    if (!packet || length < kRequestHeadSize)
        return false;
    const bool typeMatch = type == 0 || pkt::U16(packet, 0) == type;
    const int16_t count = pkt::I16(packet, kCountAt);
    // Whatever the count says, the minimum must also be present in the bytes received.
    if (!typeMatch || length - kRequestHeadSize < int(minimum))
        return false;
    if (count > 0)
        return unsigned(8 * count) >= minimum;
    if (count < 0)
        return unsigned(-int(count)) >= minimum;
    return true;
}

void CopyAnswerHeader(uint8_t* answer, const uint8_t* packet)
{
    std::memset(answer, 0, kAnswerHeaderSize);
    std::memcpy(answer, packet, 3);
    std::memcpy(answer + 4, packet + 4, 4);
    std::memcpy(answer + 8, packet + 8, 8);
}

void CDataManagerBase::OnInstallCommand(const DiskCommandRecord& record)
{
    if (record.command != kDiskInstall || !record.data || record.length <= 0 ||
        record.length != record.flagOrLength)
        return;
    try {
        InstallDownloadedData(record.data, record.length, record.date);
    } catch (...) {
        // A failed install leaves the files as they were; the sender expects no result.
    }
}

int CDataManagerBase::HandleRequest(const uint8_t* packet, int length, int flag)
{
    if (!packet || length < 2)
        return 0;
    if (pkt::U16(packet, 0) != kCombinedRequest) {
        DispatchRequest(packet, length, flag);
        return 1;
    }
    if (length < 18)
        return 0;
    const int n = pkt::I16(packet, 16);
    if (n < 0 || 18 + 2 * n > length)
        return 0;
    long total = 18 + 2L * n;
    for (int i = 0; i < n; ++i) {
        const int16_t part = pkt::I16(packet, 18 + 2 * i);
        if (part < 0)
            return 0;
        total += part;
    }
    if (total > length)
        return 0;
    int at = 18 + 2 * n;
    for (int i = 0; i < n; ++i) {
        const int part = pkt::I16(packet, 18 + 2 * i);
        DispatchRequest(packet + at, part, flag);
        at += part;
    }
    return 1;
}

int CDataManagerBase::DispatchRequest(const uint8_t* p, int n, int flag)
{
    if (!p || n < kRequestHeadSize)
        return -2;
    const uint16_t type = pkt::U16(p, 0);
    const int cls = type & 0x1F00;
    if (flag == 0 && cls != 0x0500 && type != 0x0A08)
        return 0;
    if (n < RequestMinimum(p))
        return -2;
    switch (type) {
    case 0x0E06:
    case 0x0F06:
        AnswerTrendClass(p, n);
        return 0;
    case 0x0E07:
    case 0x0F07:
    case 0x1402:
        AnswerHistoryBars(p, n);
        return 0;
    default:
        break;
    }
    switch (cls) {
    case 0x0100:
    case 0x0A00:
        AnswerIndexSummary(p, n);
        break;
    case 0x0200:
        AnswerQuoteClass(p, n);
        break;
    case 0x0300:
        if (type == 0x0305)
            AnswerTickClass(p, n);
        else
            AnswerTrendClass(p, n);
        break;
    case 0x0400:
        AnswerHistoryBars(p, n);
        break;
    case 0x0500:
        AnswerInfoFile(p, n);
        break;
    case 0x0600:
        AnswerTickClass(p, n);
        break;
    case 0x0700:
        AnswerMarketTrend(p, n);
        break;
    case 0x0800:
        AnswerFinanceFile(p, n);
        break;
    case 0x0900:
        AnswerBigOrders(p, n);
        break;
    default:
        break;
    }
    return 0;
}

uint8_t* AnswerBuffer::Alloc(int n)
{
    Free();
    if (n <= 0)
        return nullptr;
    try {
        data = std::make_unique<uint8_t[]>(std::size_t(n));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    length = n;
    return data.get();
}

void AnswerBuffer::Free()
{
    data.reset();
    length = 0;
}

void CDataManagerBase::PostAnswer(const uint8_t* bytes, int length)
{
    if (!bytes || length < 1)
        return;
    AnswerBuffer copy;
    if (!copy.Alloc(length))
        return;
    std::memcpy(copy.data.get(), bytes, std::size_t(length));
    CommEventRecord event;
    event.size = kDataEventSize;
    event.handle = static_cast<int32_t>(m_channelHandle);
    event.event = kCommEventData;
    event.kind = 0;
    event.word4 = kSubKindFirst;
    event.total = length;
    event.received = 0;
    event.data = copy.data.get();
    SendToWindow(0, reinterpret_cast<std::intptr_t>(&event));
    event.word4 = kSubKindComplete;
    event.received = length;
    SendToWindow(0, reinterpret_cast<std::intptr_t>(&event));
}

std::intptr_t CDataManagerBase::SendToWindow(std::uintptr_t wParam, std::intptr_t lParam)
{
    const uint32_t window = AnswerWindow();
    if (window == 0 || !plat::isWindow(window))
        return 0;
    return plat::sendMessage(window, AnswerMessage(), wParam, lParam);
}

bool CDataManagerBase::ReadStockPosition(const CodeInfo& code, uint8_t* record)
{
    return record && ReadStoredRecord(code, record);
}

bool CDataManagerBase::OpenSource(const std::string&, const std::atomic<int32_t>*)
{
    return false;
}

const std::vector<StockDay>* CDataManagerBase::GetDayBars(const uint8_t*, int, int)
{
    return nullptr;
}
