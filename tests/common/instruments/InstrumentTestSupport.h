// Shared fixtures of the instrument tests: a temp program folder, wire market records built
// byte by byte, and a small pinyin file.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "common/MarketFilter.h"
#include "common/instruments/BourseLoader.h"
#include "common/instruments/BourseRegistry.h"
#include "common/instruments/PinyinTable.h"
#include "common/SessionState.h"
#include "platform/base/Path.h"
#include "platform/base/Text.h"

namespace instrtest {

// A fresh program folder and empty process-wide tables for one test.
class Sandbox {
public:
    Sandbox()
    {
        static std::atomic<int> counter{0};
        const auto base = std::filesystem::temp_directory_path() /
                          ("orvex-instr-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(base);
        std::filesystem::create_directories(base);
        m_dir = base.string() + "/";
        plat::setProgramDirForTests(m_dir);
        reset();
    }
    ~Sandbox()
    {
        reset();
        plat::setProgramDirForTests("");
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }
    Sandbox(const Sandbox&) = delete;
    Sandbox& operator=(const Sandbox&) = delete;

    const std::string& dir() const { return m_dir; }

private:
    static void reset()
    {
        ClearAllBourses();
        FreePinyinTable();
        ClearMarketFilterWords();
        SetMarketFilterText("");
        ResetDefaultRecordHook();
    }
    std::string m_dir;
};

struct WireType {
    std::string name;       // UTF-8, written as GBK
    uint16_t market = 0;
    int16_t count = 0;
    int16_t first = 0;
    int16_t unit = 100;
    int16_t minutes = 240;
    int16_t minuteBase = 0;
    std::vector<std::pair<int16_t, int16_t>> periods{{570, 690}, {780, 900}};
    int16_t decimals = 2;
};

struct WireStock {
    std::string name;       // UTF-8, written as GBK
    uint16_t market = 0;
    std::string code;       // up to 6 bytes
    int32_t preClose = 0;
    uint32_t volumeBase = 0;
};

inline void le16(std::string& b, uint16_t v)
{
    b.push_back(static_cast<char>(v & 0xFF));
    b.push_back(static_cast<char>(v >> 8));
}
inline void le32(std::string& b, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
inline void field(std::string& b, const std::string& bytes, std::size_t width)
{
    std::string f = bytes.substr(0, width);
    f.resize(width, '\0');
    b += f;
}

// The market record exactly as the initialisation packet carries it.
inline std::string WireMarket(const std::string& name, uint16_t market, int32_t date, int32_t crc,
                              const std::vector<WireType>& types, const std::vector<WireStock>& stocks,
                              int16_t typeCountOverride = -1)
{
    std::string b;
    field(b, plat::toGbk(name), 20);
    le16(b, market);
    le16(b, static_cast<uint16_t>(typeCountOverride >= 0 ? typeCountOverride : static_cast<int16_t>(types.size())));
    le32(b, static_cast<uint32_t>(date));
    le32(b, static_cast<uint32_t>(crc));
    for (const WireType& t : types) {
        std::string e;
        field(e, plat::toGbk(t.name), 20);
        le16(e, t.market);
        le16(e, static_cast<uint16_t>(t.count));
        le16(e, static_cast<uint16_t>(t.first));
        le16(e, static_cast<uint16_t>(t.unit));
        le16(e, static_cast<uint16_t>(t.minutes));
        le16(e, static_cast<uint16_t>(t.minuteBase));
        for (int i = 0; i < 11; ++i) {
            const bool have = i < static_cast<int>(t.periods.size());
            le16(e, static_cast<uint16_t>(have ? t.periods[i].first : -1));
            le16(e, static_cast<uint16_t>(have ? t.periods[i].second : -1));
        }
        le16(e, 0);
        le16(e, static_cast<uint16_t>(t.decimals));
        EXPECT_EQ(e.size(), 80u);
        b += e;
    }
    le32(b, static_cast<uint32_t>(stocks.size()));
    for (const WireStock& s : stocks) {
        field(b, plat::toGbk(s.name), 16);
        le16(b, s.market);
        std::string code = s.code.substr(0, 6);
        code.resize(6, '\0');
        b += code;
        le32(b, static_cast<uint32_t>(s.preClose));
        le32(b, s.volumeBase);
    }
    return b;
}

inline CKtBourseInfo* Load(const std::string& wire, int count = -1)
{
    CKtBourseInfo* table = nullptr;
    const int n = count >= 0 ? count : 0xFFFF;
    if (!LoadBourseFromServer(wire.data(), wire.size(), n, &table))
        return nullptr;
    return table;
}

// A small pyjc.dat: one section per letter; 行 reads both H and X.
inline void WritePinyinFile(const std::string& dir)
{
    const std::string text =
        "[F]\r\nF=发\r\n[G]\r\nG=国\r\n[H]\r\nH=行,华\r\n[J]\r\nJ=建\r\n[K]\r\nK=科\r\n"
        "[N]\r\nN=南\r\n[P]\r\nP=浦\r\n[S]\r\nS=设\r\n[W]\r\nW=万\r\n[X]\r\nX=行\r\n"
        "[Y]\r\nY=银\r\n[Z]\r\nZ=中\r\n";
    std::filesystem::create_directories(dir + "Setting");
    ASSERT_TRUE(plat::writeFileAtomic(dir + "Setting/pyjc.dat", plat::toGbk(text)));
}

inline std::string ReadAll(const std::string& path)
{
    std::string out;
    plat::readFile(path, out);
    return out;
}

} // namespace instrtest
