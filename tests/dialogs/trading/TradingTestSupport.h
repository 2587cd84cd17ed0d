// What the trading tests share: a program folder in a temp folder with the application's
// profile in it, and MoniCodeData.dat records built in the test.
#pragma once

#include "common/instruments/StockUserInfo.h"
#include "tests/common/TestAppServices.h"
#include "tests/controls/ControlsTestApp.h"

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace tradingtest {

class TradingDirTest : public ctltest::ProgramDirTest {
protected:
    void SetUp() override
    {
        ctltest::ProgramDirTest::SetUp();
        app = std::make_unique<commontest::TestAppServices>();
    }
    void TearDown() override
    {
        app.reset();
        ctltest::ProgramDirTest::TearDown();
    }
    std::string Profile() const { return ctltest::ReadAll(dir / "Setting" / "Brannock.ini"); }
    std::unique_ptr<commontest::TestAppServices> app;
};

// One 476-byte instrument record: code, trading code and price step.
inline std::string CodeRecord(const std::string& code, const std::string& tradeCode, double step)
{
    std::string r(476, '\0');
    std::memcpy(&r[0], code.data(), code.size());
    std::memcpy(&r[61], tradeCode.data(), tradeCode.size());
    std::uint64_t raw = 0;
    std::memcpy(&raw, &step, 8);
    for (int i = 0; i < 8; ++i)
        r[std::size_t(152 + i)] = char(std::uint8_t(raw >> (8 * i)));
    return r;
}

inline void WriteBytes(const std::filesystem::path& p, const std::string& bytes)
{
    std::filesystem::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

inline std::string ReadBytes(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace tradingtest
