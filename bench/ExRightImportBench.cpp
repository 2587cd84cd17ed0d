// The import of an ex-rights file of 5,000 groups of 20 records (the whole market's history):
// parsing into a new table, the swap and the copy over default.PWR; the time per import.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

#include "common/DateHelpers.h"
#include "common/instruments/ExRightData.h"
#include "platform/base/Path.h"

namespace {

void PutLe32(std::string& b, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i) b.push_back(char(v >> (8 * i)));
}

void PutF32(std::string& b, float f)
{
    std::uint32_t v = 0;
    std::memcpy(&v, &f, 4);
    PutLe32(b, v);
}

std::string MakeFile(int groups, int records)
{
    std::string file(12, '\0');
    for (int g = 0; g < groups; ++g) {
        file += std::string(2, '\0');
        file += std::to_string(600000 + g).substr(0, 6);
        file += std::string(8, '\0');
        for (int r = 0; r < records; ++r) {
            PutLe32(file, std::uint32_t(PackedDateToTime(std::uint32_t(19950101 + r * 10000))));
            for (float v : {0.1f, 0.0f, 0.0f, 0.05f}) PutF32(file, v);
        }
        PutLe32(file, 0xFFFFFFFFu);
    }
    return file;
}

void BM_ImportExRights(benchmark::State& state)
{
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "orvex_exright_bench";
    std::filesystem::create_directories(dir / "Setting");
    plat::setProgramDirForTests(dir.string());
    const std::string path = (dir / "market.PWR").string();
    plat::writeFileAtomic(path, MakeFile(int(state.range(0)), 20));
    for (auto _ : state) benchmark::DoNotOptimize(LoadExRightData(path));
    FreeExRights(true);
    std::filesystem::remove_all(dir);
}

} // namespace

BENCHMARK(BM_ImportExRights)->Arg(5000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
