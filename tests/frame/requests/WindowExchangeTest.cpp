// The window data exchange, the list files the server sends, quote lookups in answers and the
// statics of instruments.
#include "frame/requests/FrameRequests.h"

#include "common/settings/PublicData.h"
#include "data/comm/CommDataManager.h"
#include "common/instruments/BourseRegistry.h"
#include "common/instruments/BourseLoader.h"
#include "common/instruments/KtBourseInfo.h"
#include "data/store/ReceivedFileRecord.h"
#include "frame/requests/RequestTestSupport.h"
#include "platform/base/Path.h"
#include "tests/common/instruments/InstrumentTestSupport.h"
#include "frame/ChildFrameProbe.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace windowexchangetest_local {

using namespace requesttest;

struct ExchangeRecord {
    std::int32_t code;
    std::intptr_t first;
    std::intptr_t second;
};

class WindowExchangeTest : public RequestFrameTest {
protected:
    void TearDown() override
    {
        for (int market : tables) RemoveBourse(market);
        RequestFrameTest::TearDown();
    }
    plat::LParam Exchange(const ExchangeRecord& r)
    {
        return plat::sendMessage(frame->id(), plat::registerMessage(kMsgWindowDataExchange), 0,
                                 reinterpret_cast<plat::LParam>(&r));
    }
    // A received file: the path at 224, the length at 416, the data from 420.
    static std::vector<std::uint8_t> FileRecord(const std::string& path, const std::string& data, std::int32_t length)
    {
        std::vector<std::uint8_t> bytes(420 + data.size(), 0);
        std::memcpy(bytes.data() + 224, path.data(), path.size());
        for (int i = 0; i < 4; ++i) bytes[416 + std::size_t(i)] = std::uint8_t(std::uint32_t(length) >> (8 * i));
        std::memcpy(bytes.data() + 420, data.data(), data.size());
        return bytes;
    }
    plat::LParam Install(const std::vector<std::uint8_t>& bytes)
    {
        ReceivedFileRecord record{bytes.data(), bytes.size()};
        return plat::sendMessage(frame->id(), plat::registerMessage(kMsgGetMain),
                                 plat::registerMessage(kMsgGetMain) + kMainRequestListFile,
                                 reinterpret_cast<plat::LParam>(&record));
    }
    StockUserInfo* AddStock(std::uint16_t table, const char* code, std::int32_t preClose, std::uint32_t base)
    {
        CKtBourseInfo* b = FindOrCreateBourse(table);
        const int n = b->GetStockCount();
        EXPECT_TRUE(n == 0 ? b->PrepareStockArray(1) : b->GrowStockArray(n + 1));
        StockUserInfo* s = b->GetStockAt(n);
        s->key = CodeInfo(table, code);
        s->preClose = preClose;
        s->volumeBase = base;
        b->AddStockKeys(code, code, "", n);
        tables.push_back(table);
        return s;
    }
    static std::string ReadAll(const std::filesystem::path& p)
    {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::vector<int> tables;
};

} // namespace windowexchangetest_local
using namespace windowexchangetest_local;

TEST_F(WindowExchangeTest, OtherCodesAnswerOneAndARequestIsPostedWithItsPacketsKind)
{
    EXPECT_EQ(plat::sendMessage(frame->id(), plat::registerMessage(kMsgWindowDataExchange), 0, 0), 0);
    EXPECT_EQ(Exchange({0x20002, 0, 0}), 1);
    EXPECT_TRUE(sent.empty());
    SetMultiServerMode(true);
    std::vector<std::uint8_t> packet(40, 0);
    packet[0] = 0x02;
    packet[1] = 0x0A;
    packet[3] = 0x10;  // the server-kind bits
    const int kind = GetRequestServerKind(packet.data(), int(packet.size()));
    ASSERT_NE(kind, -1);
    EXPECT_EQ(Exchange({0x10002, reinterpret_cast<std::intptr_t>(packet.data()), std::intptr_t(packet.size())}), 0);
    SetMultiServerMode(false);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].flags, 2u);
    EXPECT_EQ(sent[0].kind, kind);
    EXPECT_EQ(sent[0].bytes, packet);
    // Other frame codes do nothing.
    EXPECT_EQ(Exchange({0x10005, 0, 0}), 0);
    EXPECT_EQ(sent.size(), 1u);
}

TEST_F(WindowExchangeTest, InformationRequestsArePostedWithFlagsFour)
{
    std::vector<std::uint8_t> packet(40, 0);
    packet[0] = 0x02;
    packet[1] = 0x05;
    packet[3] = 0x10;
    plat::sendMessage(frame->id(), plat::registerMessage(kMsgInfoDataRequest), plat::WParam(packet.size()),
                      reinterpret_cast<plat::LParam>(packet.data()));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].flags, 4u);
}

TEST_F(WindowExchangeTest, OnlyTheTwoListFilesActAndTheirNamesStayInTheSettingFolder)
{
    const std::string codes = std::string("[a]\r\nx=1\r\n\0\x01", 13);
    Install(FileRecord("CodeListExtend.ini", codes, std::int32_t(codes.size())));
    EXPECT_EQ(ReadAll(dir / "Setting" / "CodeListExtend.ini"), codes);
    // A path with folders writes only the fixed file.
    Install(FileRecord("../CodeListExtend.ini", "second", 6));
    EXPECT_EQ(ReadAll(dir / "Setting" / "CodeListExtend.ini"), "second");
    EXPECT_FALSE(std::filesystem::exists(dir / "CodeListExtend.ini"));
    // A length past the record is refused; the file stays.
    Install(FileRecord("CodeListExtend.ini", "third", 600));
    EXPECT_EQ(ReadAll(dir / "Setting" / "CodeListExtend.ini"), "second");
    // Other names write nothing.
    Install(FileRecord("Other.ini", "x", 1));
    EXPECT_FALSE(std::filesystem::exists(dir / "Setting" / "Other.ini"));
}

TEST_F(WindowExchangeTest, YellowBoyLinesWithoutAnEqualSignOrTwoFieldsAreIgnored)
{
    CYellowBoyList& list = GetPublicData()->GetYellowBoyList();
    list.Clear();
    const std::string text = " Alpha =3;7;提示\r\nnoequals\r\nbeta=5\r\ngamma=1;2";
    Install(FileRecord("YellowBoyList.ini", text, std::int32_t(text.size())));
    ASSERT_NE(list.FindEntry("alpha"), nullptr);
    EXPECT_EQ(list.FindEntry("alpha")->nFirstNumber, 3);
    EXPECT_EQ(list.FindEntry("alpha")->nIntervalDays, 7);
    EXPECT_NE(list.FindEntry("GAMMA"), nullptr);
    EXPECT_EQ(list.FindEntry("beta"), nullptr);
    EXPECT_EQ(list.FindEntry("noequals"), nullptr);
    list.Clear();
}

TEST_F(WindowExchangeTest, TheQuoteOfAMatchingEntryIsCopiedFieldByField)
{
    // Count 2 at 16, 36-byte entries from 20.
    std::vector<std::uint8_t> answer(20 + 2 * 36, 0);
    answer[16] = 2;
    const CodeInfo first(0x1100, "000001");
    const CodeInfo second(0x1200, "399001");
    first.toBytes(&answer[20]);
    second.toBytes(&answer[56]);
    for (std::size_t i = 8; i < 36; ++i) answer[56 + i] = std::uint8_t(i);
    std::vector<std::uint8_t> out(kFoundQuoteSize, 0xEE);
    EXPECT_EQ(FindInstrumentInAnswer(" 399001 ", out.data(), out.size(), answer.data(), answer.size()), 1);
    struct Field {
        std::size_t from, to, size;
    };
    for (const Field& f : {Field{8, 12, 4}, Field{12, 16, 4}, Field{16, 20, 4}, Field{24, 24, 2}, Field{26, 26, 2},
                           Field{28, 42, 2}, Field{30, 44, 2}, Field{32, 46, 2}, Field{34, 58, 2}})
        for (std::size_t i = 0; i < f.size; ++i) EXPECT_EQ(out[f.to + i], f.from + i) << f.from;
    EXPECT_EQ(out[0], 0xEE);  // the rest of the record stays
    EXPECT_EQ(FindInstrumentInAnswer("600000", out.data(), out.size(), answer.data(), answer.size()), 0);
    // A count past the bytes finds nothing.
    answer[16] = 3;
    EXPECT_EQ(FindInstrumentInAnswer("399001", out.data(), out.size(), answer.data(), answer.size()), 0);
}

// Statics that came after a market initialisation arrived are newer than its records: the
// initialisation, worked off late from its queue, keeps both values; an instrument the answer
// did not touch takes the packet's.
TEST_F(WindowExchangeTest, StaticsTakenAfterAnInitialisationArrivedStayOverIt)
{
    StockUserInfo* a = AddStock(0x1100, "600000", 1000, 50);
    StockUserInfo* b = AddStock(0x1100, "600001", 2000, 60);
    const std::string wire = instrtest::WireMarket("上海", 0x1100, 20051216, 1, {{"A股", 0x1100, 2, 0}},
                                                   {{"浦发银行", 0x1100, "600000", 900, 40},
                                                    {"邯郸钢铁", 0x1100, "600001", 1900, 45}});
    std::unique_ptr<BourseStage> late = StageBourseFromServer(wire.data(), wire.size(), 2);  // arrives
    ASSERT_NE(late, nullptr);
    std::vector<std::uint8_t> answer(36 + 32, 0);
    answer[16] = 1;
    a->key.toBytes(&answer[36]);
    for (int k = 0; k < 4; ++k) {
        answer[36 + 8 + std::size_t(k)] = std::uint8_t(1100u >> (8 * k));
        answer[36 + 12 + std::size_t(k)] = std::uint8_t(70u >> (8 * k));
    }
    ASSERT_EQ(frame->OuterRequests().UpdateInstrumentStatics(answer.data(), answer.size()), 1);
    ASSERT_EQ(a->preClose, 1100);

    ASSERT_EQ(ApplyBourseStage(std::move(late), nullptr), 1);
    ASSERT_EQ(FindBourse(0x1100)->GetStockAt(0), a);
    EXPECT_EQ(a->preClose, 1100);
    EXPECT_EQ(a->volumeBase, 70u);
    EXPECT_EQ(a->name, "浦发银行");
    EXPECT_EQ(b->preClose, 1900);
    EXPECT_EQ(b->volumeBase, 45u);
}

TEST_F(WindowExchangeTest, StaticsChangeOnlyWhenBothValuesDiffer)
{
    StockUserInfo* a = AddStock(0x1100, "600000", 1000, 50);
    StockUserInfo* b = AddStock(0x1100, "600001", 2000, 60);
    std::vector<std::uint8_t> answer(36 + 2 * 32, 0);
    answer[16] = 2;
    auto entry = [&](std::size_t i, const StockUserInfo* s, std::int32_t close, std::uint32_t base) {
        std::uint8_t* e = &answer[36 + i * 32];
        s->key.toBytes(e);
        for (int k = 0; k < 4; ++k) {
            e[8 + k] = std::uint8_t(std::uint32_t(close) >> (8 * k));
            e[12 + k] = std::uint8_t(base >> (8 * k));
        }
    };
    entry(0, a, 1100, 50);  // only the close differs
    entry(1, b, 2100, 70);
    const int before = ChildFrameProbe::GetCodeListRefreshes(*frame);
    EXPECT_EQ(frame->OuterRequests().UpdateInstrumentStatics(answer.data(), answer.size()), 1);
    EXPECT_EQ(a->preClose, 1000);
    EXPECT_EQ(b->preClose, 2100);
    EXPECT_EQ(b->volumeBase, 70u);
    EXPECT_EQ(ChildFrameProbe::GetCodeListRefreshes(*frame), before + 1);
    EXPECT_EQ(frame->OuterRequests().UpdateInstrumentStatics(nullptr, 0), 0);
}

TEST_F(WindowExchangeTest, TheDownloadLibraryIsMadeOnceAndItsLoadFails)
{
    CApiDownLoad* api = GetDownloadApi();
    ASSERT_NE(api, nullptr);
    EXPECT_EQ(GetDownloadApi(), api);
    EXPECT_EQ(GetDefaultPageType(), 26203);
    EXPECT_EQ(FindPageTemplate(26201), nullptr);  // no application in the tests
}
