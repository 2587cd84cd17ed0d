// The alarm monitor's check of one quote list answer (0x0201) of 4093 share records against
// 200 armed alarms: every record against every entry, as each forwarded answer is checked.
#include "dialogs/trading/HQAlarmSysCon.h"

#include "common/instruments/RealTimeRecordSize.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int kRecords = 4093;
constexpr int kAlarms = 200;
constexpr std::uint16_t kShareMarket = 0x1101;

std::vector<std::uint8_t> MakeAnswer(int quoteSize)
{
    const std::size_t record = std::size_t(kQuoteRecordPrefix + quoteSize);
    std::vector<std::uint8_t> packet(kAlarmAnswerHead + record * kRecords, 0);
    packet[0] = 0x01;
    packet[1] = 0x02;
    const std::uint32_t count = kRecords;
    std::memcpy(packet.data() + kAlarmAnswerCountAt, &count, 4);
    for (int i = 0; i < kRecords; ++i) {
        char code[8];
        std::snprintf(code, sizeof code, "%06d", 600000 + i);
        const CodeInfo key(kShareMarket, code);
        std::uint8_t* at = packet.data() + kAlarmAnswerHead + record * std::size_t(i);
        key.toBytes(at);
        const std::int32_t price = 10000 + i % 100;
        std::memcpy(at + kQuoteRecordPrefix + 12, &price, 4);
    }
    return packet;
}

void BM_AlarmCheckOfOneAnswer(benchmark::State& state)
{
    const CodeInfo probe(kShareMarket, "600000");
    const int quoteSize = RealTimeRecordSize(&probe);
    const std::vector<std::uint8_t> packet = MakeAnswer(quoteSize);
    std::vector<std::unique_ptr<CHQAlarmSysCon>> entries;
    for (int i = 0; i < kAlarms; ++i) {
        HqAlarmStockPriData record;
        char code[8];
        std::snprintf(code, sizeof code, "%06d", 600000 + i * 20);
        const CodeInfo key(kShareMarket, code);
        // Far above every price: nothing fires, so every round checks every alarm again.
        record.Init(&key, -1, 1000.0, 0.05);
        entries.push_back(std::make_unique<CHQAlarmSysCon>(record));
    }
    std::vector<std::unique_ptr<HqAlarmData>> triggered;
    for (auto _ : state) {
        // As a check does it: the records found once, then every armed entry over them.
        int hits = 0;
        const AlarmAnswerIndex records = IndexAnswerRecords(packet.data(), packet.size());
        for (const auto& entry : entries) hits += EvaluateIndexedPacket(entry.get(), packet.data(), records, triggered);
        benchmark::DoNotOptimize(hits);
    }
    state.SetItemsProcessed(state.iterations() * kRecords * kAlarms);
}
BENCHMARK(BM_AlarmCheckOfOneAnswer)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
