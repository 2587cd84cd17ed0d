// A temp program folder whose local store holds the day files of a market, for the benches at
// scale.
#pragma once

#include "common/instruments/CodeInfo.h"
#include "common/instruments/StockDay.h"
#include "common/instruments/StockUserInfo.h"
#include "data/store/DataFileName.h"
#include "data/store/DataFolders.h"
#include "data/store/StoreSources.h"
#include "platform/base/Path.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// stocks instruments 600000 ... of bars day bars each, closing at close(i, j) for instrument i
// and bar j (open = close, high and low 10 around it), in a fresh folder that goes with the
// fixture.
class DayStoreFixture {
public:
    using Close = std::function<std::int32_t(int stock, int bar)>;

    DayStoreFixture(const char* folder, int count, int bars, const Close& close)
        : m_dir(std::filesystem::temp_directory_path() / folder)
    {
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir / "Setting");
        plat::setProgramDirForTests(m_dir.string());
        ResetDataFoldersForTests();
        InitDataFolders();
        std::vector<std::uint8_t> bytes(std::size_t(bars) * StockDay::kImageSize);
        m_table.reserve(std::size_t(count));
        stocks.reserve(std::size_t(count));
        for (int i = 0; i < count; ++i) {
            m_table.push_back(std::make_unique<StockUserInfo>());
            m_table.back()->key = CodeInfo(0x1101, std::to_string(600000 + i));
            stocks.push_back(m_table.back().get());
            for (int j = 0; j < bars; ++j) {
                StockDay bar;
                bar.date = std::uint32_t((2023 + j / 336) * 10000 + (1 + j / 28 % 12) * 100 + 1 + j % 28);
                bar.open = bar.close = close(i, j);
                bar.high = bar.close + 10;
                bar.low = bar.close - 10;
                bar.volume = 10;
                StockDayToBytes(bar, bytes.data() + std::size_t(j) * StockDay::kImageSize);
            }
            const std::string path = MakeDataFileName(&m_table.back()->key, kNameDayBars, 0, "", nullptr);
            // Written past the program's lookups: each new file in a folder changed within the last
            // seconds lists it again, which would make the fixture quadratic in the instruments.
            std::ofstream(path, std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        }
    }
    ~DayStoreFixture()
    {
        ResetDataFoldersForTests();
        plat::setProgramDirForTests("");
        std::filesystem::remove_all(m_dir);
    }
    DayStoreFixture(const DayStoreFixture&) = delete;
    DayStoreFixture& operator=(const DayStoreFixture&) = delete;

    std::vector<StockUserInfo*> stocks;

private:
    std::filesystem::path m_dir;
    std::vector<std::unique_ptr<StockUserInfo>> m_table;
};
