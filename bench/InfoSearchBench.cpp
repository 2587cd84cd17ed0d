// The info search's walk: 2,000 index files of 100 records searched for two title keywords,
// the hits appended to one result file.
#include "common/InfoIndexFile.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kFiles = 2000;
constexpr int kRecords = 100;

const std::filesystem::path& Folder()
{
    static const std::filesystem::path folder = [] {
        const auto dir = std::filesystem::temp_directory_path() / "orvex-info-search-bench";
        std::filesystem::remove_all(dir);
        for (int f = 0; f < kFiles; ++f) {
            const auto sub = dir / ("d" + std::to_string(f / 100));
            std::filesystem::create_directories(sub);
            std::string bytes;
            for (int r = 0; r < kRecords; ++r) {
                InfoIndex item;
                // One record in a thousand holds both words.
                item.setTitle((r == 0 && f % 10 == 0 ? "股票年报" : "公司公告") + std::to_string(f * kRecords + r));
                item.setDate(20240101 + r % 28);
                bytes.append(reinterpret_cast<const char*>(item.bytes.data()), item.bytes.size());
            }
            std::ofstream(sub / ("i" + std::to_string(f) + ".dat"), std::ios::binary) << bytes;
        }
        return dir;
    }();
    return folder;
}

void SearchTwoKeywords(benchmark::State& state)
{
    const std::string folder = Folder().string();
    const std::string result = (Folder() / "result.fav").string();
    const std::vector<std::string> words {"股票", "年报"};
    const std::atomic<int> running {2};
    for (auto _ : state) {
        std::filesystem::remove(result);
        SearchInfoFolder(folder, words, 0, 0, "栏目", "键", "infopath.ini", result, ".dat", {}, &running);
    }
    state.counters["hits"] = double(ReadInfoIndexFile(result).size());
}
BENCHMARK(SearchTwoKeywords)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
