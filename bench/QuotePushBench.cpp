// Pushed quotes into a quote grid of 500 and 5,000 instruments: a pushed record looks up only
// the rows in view, so its cost must stay flat as the list grows.
#include "bench/QtBenchMain.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "common/comm/CommLibraryAbi.h"
#include "common/instruments/StockUserInfo.h"
#include "platform/ui/App.h"
#include "quote/GridTableInfo.h"
#include "quote/KtGridTable.h"
#include "controls/grid/TableColume.h"

namespace {

constexpr int kPushedRecords = 30;
constexpr int kBody = 112;

class BenchGridTable : public CKtGridTable {
public:
    void LoadColumns(const std::string& name) override
    {
        FreeColumns(-1, -1);
        for (std::uint16_t id : {quotecol::kName, quotecol::kCode, quotecol::kPrice, quotecol::kChange,
                                 quotecol::kChangePercent, std::uint16_t(10053), std::uint16_t(10054)})
            columns.push_back(std::make_unique<qzTableColume>(id).release());
        CKtGridTable::LoadColumns(name);
    }
    bool GetQuotePriceFormat(const CodeInfo*, std::int32_t* unit, std::int16_t* decimals) override
    {
        *unit = 100;
        *decimals = 2;
        return true;
    }
};

class BenchHost : public plat::Window {
public:
    BenchHost()
    {
        plat::CreateParams p;
        p.className = "QuotePushBenchHost";
        p.style = plat::WS_OVERLAPPED | plat::WS_VISIBLE;
        p.rect = {0, 0, 1000, 700};
        create(p);
    }
};

void Put32(std::vector<std::uint8_t>& b, std::size_t at, std::int32_t v) { std::memcpy(b.data() + at, &v, 4); }

struct PushBench {
    explicit PushBench(int n)
    {
        for (int i = 0; i < n; ++i) {
            auto stock = std::make_unique<StockUserInfo>();
            stock->key = CodeInfo(0x1101, std::to_string(600000 + i));
            stock->setName("股票" + std::to_string(i));
            stock->preClose = 1000;
            list.push_back(stock.get());
            stocks.push_back(std::move(stock));
        }
        grid.Create(plat::Rect{0, 0, 1000, 700}, &host, 9);
        GridTableInfo info;
        info.flags = kTableColumns;
        grid.SetupTable(&info);
        grid.SetStocksFromArray(list, n);
        info.flags = kTableColumns | kTableQuoteRows;
        info.rows = n + 1;
        grid.SetupTable(&info);
        PAGEINFO page{1, n};
        grid.SetDataRange(&page);
        // A push of the rows in view, the first ones of the list.
        packet.assign(20, 0);
        packet[0] = 0x01;
        packet[1] = 0x0A;
        Put32(packet, 16, kPushedRecords);
        for (int i = 0; i < kPushedRecords; ++i) {
            const std::size_t at = packet.size();
            packet.resize(at + 32 + kBody, 0);
            list[static_cast<std::size_t>(i % n)]->key.toBytes(packet.data() + at);
        }
    }
    void Push(int round)
    {
        for (int i = 0; i < kPushedRecords; ++i)
            Put32(packet, 20 + static_cast<std::size_t>(i) * (32 + kBody) + 32 + 12, 990 + (round + i) % 20);
        CommEventRecord event;
        event.event = kCommEventData;
        event.word4 = 4;
        event.received = static_cast<std::int32_t>(packet.size());
        event.data = packet.data();
        grid.OnCommData2(0, &event);
    }

    std::vector<std::unique_ptr<StockUserInfo>> stocks;
    std::vector<StockUserInfo*> list;
    BenchHost host;
    BenchGridTable grid;
    std::vector<std::uint8_t> packet;
};

void BM_PushedRecords(benchmark::State& state)
{
    PushBench bench(static_cast<int>(state.range(0)));
    int round = 0;
    for (auto _ : state) bench.Push(round++);
    state.SetItemsProcessed(state.iterations() * kPushedRecords);
}

BENCHMARK(BM_PushedRecords)->Arg(500)->Arg(5000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) { return RunOffscreenBenchmarks(argc, argv); }
