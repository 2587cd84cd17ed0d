// A trading day of minute data for 5,000 instruments written into and read back from the
// trend cache, counted in instruments per second.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <unistd.h>
#include <filesystem>
#include <string>
#include <vector>

#include "data/files/KtTrendFile.h"
#include "data/files/TrendFileStore.h"
#include "common/instruments/BourseRegistry.h"
#include "common/instruments/KtBourseInfo.h"
#include "platform/base/Path.h"

namespace {

constexpr int kInstruments = 5000;
constexpr uint16_t kMarket = 0x1100;
// A day block: the 432-byte tick head and one 36-byte record per minute of 241.
constexpr int kDayBlock = 432 + 36 * 241;

struct Market {
    Market()
    {
        dir = std::filesystem::temp_directory_path() / ("orvex-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        plat::setProgramDirForTests(dir.string());
        table = FindOrCreateBourse(kMarket);
        table->record().date = 20240315;
        table->PrepareStockArray(kInstruments);
        for (int i = 0; i < kInstruments; ++i) {
            const std::string code = std::to_string(600000 + i);
            table->GetStockAt(i)->key = CodeInfo(kMarket, code);
            table->AddStockKeys(code, code, code, i);
            codes.emplace_back(kMarket, code);
            stocks.push_back(table->GetStockAt(i));
        }
        file = GetTrendFile(table, true);
        TrendFileHeader header;
        header.date = table->record().date;
        file->InitIndex(&header, stocks, true);
    }
    ~Market()
    {
        ClearAllBourses();
        plat::setProgramDirForTests("");
        std::filesystem::remove_all(dir);
    }

    std::filesystem::path dir;
    CKtBourseInfo* table = nullptr;
    CKtTrendFile* file = nullptr;
    std::vector<CodeInfo> codes;
    std::vector<StockUserInfo*> stocks;
};

void WriteAndReadADay(benchmark::State& state)
{
    Market market;
    std::vector<uint8_t> block(kDayBlock);
    for (std::size_t i = 0; i < block.size(); ++i)
        block[i] = static_cast<uint8_t>(i);
    CKtDisk::CHqDataBuffer read;
    for (auto _ : state) {
        for (const CodeInfo& code : market.codes)
            market.file->WriteStockData(&code, block, kDayBlock, kDayBlock);
        for (const CodeInfo& code : market.codes) {
            market.file->ReadStockData(&code, read, nullptr, 0);
            benchmark::DoNotOptimize(read.data());
        }
    }
    state.SetItemsProcessed(state.iterations() * kInstruments);
}

} // namespace

BENCHMARK(WriteAndReadADay)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
