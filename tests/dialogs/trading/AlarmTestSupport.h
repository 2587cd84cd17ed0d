// What the alarm window tests share: a frame with the Shanghai table (600000 浦发银行 among the
// shares of 0x1101), a recording sound sink, the alarm sound file, and quote answers laid out
// as the server sends them.
#pragma once

#include "common/instruments/MarketTypes.h"
#include "common/instruments/RealTimeRecordSize.h"
#include "dialogs/trading/DlgHQAlarmList.h"
#include "common/PriceAlertList.h"
#include "frame/FrameServices.h"
#include "platform/frame/Sound.h"
#include "tests/common/TempProgramDir.h"
#include "view/core/PageWorkTestSupport.h"

#include <cstring>
#include <memory>
#include <vector>

namespace alarmtest {

// One record of a quote answer.
struct QuoteRow {
    CodeInfo code;
    std::int32_t price = 0;            // in the market's price unit
    std::uint32_t currentVolume = 0;   // head, byte 12
    std::uint32_t totalVolume = 0;     // quote part, byte 16
    std::uint16_t timeOffset = 0;      // head, byte 8
};

inline void PutU32(std::uint8_t* at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i) at[i] = std::uint8_t(v >> (8 * i));
}

// The answer: 20-byte head with the type and the record count at 16, then the records.
inline std::vector<std::uint8_t> Answer(std::uint16_t type, const std::vector<QuoteRow>& rows, std::uint32_t count = 0)
{
    std::vector<std::uint8_t> packet(20, 0);
    packet[0] = std::uint8_t(type);
    packet[1] = std::uint8_t(type >> 8);
    PutU32(packet.data() + 16, count ? count : std::uint32_t(rows.size()));
    for (const QuoteRow& row : rows) {
        const int size = kQuoteRecordPrefix + RealTimeRecordSize(&row.code);
        const std::size_t at = packet.size();
        packet.resize(at + std::size_t(size), 0);
        row.code.toBytes(packet.data() + at);
        packet[at + 8] = std::uint8_t(row.timeOffset);
        packet[at + 9] = std::uint8_t(row.timeOffset >> 8);
        PutU32(packet.data() + at + 12, row.currentVolume);
        PutU32(packet.data() + at + kQuoteRecordPrefix + 12, std::uint32_t(row.price));
        PutU32(packet.data() + at + kQuoteRecordPrefix + 16, row.totalVolume);
    }
    return packet;
}

inline CommEventRecord Whole(const std::vector<std::uint8_t>& packet)
{
    CommEventRecord record;
    record.event = kCommEventData;
    record.word4 = 4;
    record.data = packet.data();
    record.total = record.received = std::int32_t(packet.size());
    return record;
}

// A frame, the alarm window made as the frame makes it, and a recording sound sink.
class AlarmWindowTest : public pagework::PageWorkTest {
protected:
    void SetUp() override
    {
        pagework::PageWorkTest::SetUp();
        PriceAlertList::Instance().Clear();
        PriceAlertList::Instance().SetLoaded(false);
        frame = Open("alarm", plat::Rect{0, 0, 800, 600});
        ASSERT_NE(frame, nullptr);
        auto sink = std::make_unique<plat::RecordingSoundSink>();
        sound = sink.get();
        plat::setSoundSink(std::move(sink));
        WriteTestFile(dir.string() + "/Setting/AlarmSound.wav", "RIFF");
    }
    void TearDown() override
    {
        list.reset();
        SetAlarmListWindow(0);
        plat::setSoundSink(nullptr);
        PriceAlertList::Instance().Clear();
        PriceAlertList::Instance().SetLoaded(false);
        pagework::PageWorkTest::TearDown();
    }
    // Makes the alarm window over the records, as the frame does.
    CDlgHQAlarmList* MakeList()
    {
        list = std::make_unique<CDlgHQAlarmList>(frame, &slot);
        if (!list->Create()) return nullptr;
        SetAlarmListWindow(list->id());
        return list.get();
    }
    // An armed alarm on the code.
    static HqAlarmStockPriData* Arm(const CodeInfo& code, double upper, double lower)
    {
        HqAlarmStockPriData* r = PriceAlertList::Instance().Add(HqAlarmStockPriData{});
        r->m_code = code;
        r->m_dUpperPrice = upper;
        r->m_dLowerPrice = lower;
        r->m_byStatus = HqAlarmStockPriData::kArmed;
        return r;
    }
    int Plays() const
    {
        int n = 0;
        for (const auto& call : sound->calls()) n += call.kind == plat::RecordingSoundSink::Call::Kind::Play;
        return n;
    }

    CKtChildFrame* frame = nullptr;
    std::unique_ptr<CDlgHQAlarmList> list;
    CDlgHQAlarmList* slot = nullptr;
    plat::RecordingSoundSink* sound = nullptr;
};

} // namespace alarmtest
