// The relay window: targets from a settings file, the password prompt's text, and a relay to
// the stand-in whose process report is written to Setting/.
#include "dialogs/operator/DataToSrv.h"

#include "common/FolderBuilder.h"
#include "common/settings/KtConfigBase.h"
#include "dialogs/settings/DlgPublicInput.h"
#include "tests/dialogs/operator/OperatorTestSupport.h"

#include <gtest/gtest.h>

namespace datatosrvtest {

class RelayTest : public operatortest::OperatorTest {
protected:
    // Three servers of the main kind on ports 7001-7003, the second one current.
    std::string WriteThreeServers()
    {
        const std::string ini = (dir / "Setting" / "targets.ini").string();
        for (int i = 1; i <= 3; ++i)
            operatortest::WriteServerRecord("行情主站" + std::to_string(i), std::uint16_t(7000 + i), ini);
        CKtConfigBase config;
        CommSiteInfo site;
        site.SetU8(CommSiteInfo::kKindSwitches, 1);
        EXPECT_TRUE(config.WriteSiteInfo(site, ini));
        EXPECT_TRUE(config.SetCurrentServer("行情主站2", 1, ini));
        return ini;
    }
};

TEST_F(RelayTest, AFileOfThreeServersGivesThreeRowsAndStopsWhereTheListWraps)
{
    const std::string ini = WriteThreeServers();

    CDataToSrv relay(nullptr);
    ASSERT_TRUE(relay.exists());
    EXPECT_EQ(relay.text(), "需分发数据的服务器列表");
    EXPECT_EQ(relay.LoadTargets(ini), 3);
    ASSERT_EQ(relay.TargetCount(), 3u);
    EXPECT_EQ(relay.TargetAt(0).block.Port(), 7002) << "the current server first";
    EXPECT_EQ(relay.TargetAt(1).block.Port(), 7003);
    EXPECT_EQ(relay.TargetAt(2).block.Port(), 7001);
    EXPECT_EQ(relay.TargetAt(2).cells[CDataToSrv::kColPassword], "0");
    EXPECT_EQ(relay.TargetAt(2).cells[CDataToSrv::kColInfo], "没有连接");
    EXPECT_EQ(relay.GetLoadedFile(), ini);
    // Loading again replaces the rows; a missing file gives none.
    EXPECT_EQ(relay.LoadTargets(ini), 3);
    EXPECT_EQ(relay.LoadTargets((dir / "Setting" / "none.ini").string()), 0);
    EXPECT_EQ(relay.TargetCount(), 0u);
}

TEST_F(RelayTest, ALoadedListKeepsTheSourcesServerAmongItsRows)
{
    // The relay of a download window has that window's server as its source, which is usually
    // the current server of the file: the list is still walked whole and without a message.
    const std::string ini = WriteThreeServers();

    CDataToSrv relay(nullptr);
    oper::ConnectBlock source;
    source.SetAddress("127.0.0.1");
    source.SetPort(7002);
    relay.SetSource(source);
    const std::size_t boxes = script.boxes.size();
    EXPECT_EQ(relay.LoadTargets(ini), 3);
    ASSERT_EQ(relay.TargetCount(), 3u);
    EXPECT_EQ(relay.TargetAt(0).block.Port(), 7002);
    EXPECT_EQ(relay.TargetAt(1).block.Port(), 7003);
    EXPECT_EQ(relay.TargetAt(2).block.Port(), 7001);
    EXPECT_EQ(script.boxes.size(), boxes) << "no message while loading";
    // Adding the source's server by hand is still refused.
    relay.RemoveAll();
    EXPECT_FALSE(relay.AddTarget(source, 1, 0));
    EXPECT_EQ(script.boxes.back(), "使用了和源相同地址,请重新设置...");
    EXPECT_EQ(relay.TargetCount(), 0u);
}

TEST_F(RelayTest, ThePasswordTextCarriesTheOptionAfterASemicolon)
{
    struct Case {
        const char* text;
        bool ok;
        std::int32_t password, option;
    } cases[] = {{"1234;5", true, 1234, 5}, {"77", true, 77, 0}, {"12;x", true, 12, 0}, {"x", false, 0, 0}, {"", false, 0, 0}};
    for (const Case& c : cases) {
        std::int32_t password = 0, option = 0;
        EXPECT_EQ(CDataToSrv::ParsePasswordText(c.text, password, option), c.ok) << c.text;
        EXPECT_EQ(password, c.password) << c.text;
        EXPECT_EQ(option, c.option) << c.text;
    }
    // A target of the source's server is refused with its message; a second row of one is dropped.
    CDataToSrv relay(nullptr);
    oper::ConnectBlock source;
    source.SetAddress("127.0.0.1");
    source.SetPort(7000);
    relay.SetSource(source);
    EXPECT_FALSE(relay.AddTarget(source, 1, 0));
    EXPECT_EQ(script.boxes.back(), "使用了和源相同地址,请重新设置...");
    oper::ConnectBlock target = source;
    target.SetPort(7001);
    EXPECT_TRUE(relay.AddTarget(target, 1234, 5));
    EXPECT_FALSE(relay.AddTarget(target, 1, 0));
    ASSERT_EQ(relay.TargetCount(), 1u);
    EXPECT_EQ(relay.TargetAt(0).password, 1234);
    EXPECT_EQ(relay.TargetAt(0).savedOption, 5);
    EXPECT_TRUE(relay.ChangePassword(0, "99"));
    EXPECT_EQ(relay.TargetAt(0).cells[CDataToSrv::kColPassword], "99");
    EXPECT_EQ(relay.TargetAt(0).password, 99);
    EXPECT_EQ(relay.TargetAt(0).savedOption, 5) << "a new password keeps the option";
    EXPECT_FALSE(relay.ChangePassword(0, "x"));
    EXPECT_EQ(relay.TargetAt(0).password, 99) << "no number keeps the password";
    EXPECT_EQ(relay.ReportPath(0), GetUserDataPath(kFolderSetting) + "0.127.0.0.1.srvProcessinfo");
    // An address that would leave Setting/ makes no report file.
    oper::ConnectBlock odd;
    odd.SetAddress("../x");
    odd.SetPort(1);
    ASSERT_TRUE(relay.AddTarget(odd, 0, 0));
    EXPECT_EQ(relay.ReportPath(1), "");
}

#if defined(ORVEX_TESSEL_LIB)
TEST_F(RelayTest, ARelayedPacketReachesTheStandInAndItsReportIsWritten)
{
    ASSERT_TRUE(StartStandIn());
    CDataToSrv relay(nullptr);
    oper::ConnectBlock target;
    ASSERT_TRUE(oper::LoadConfiguredSite(target, 1));
    ASSERT_TRUE(relay.AddTarget(target, 4321, 0));
    relay.ConnectTarget(0);
    ASSERT_TRUE(operatortest::Pump([&] { return relay.CountConnectedTargets() == 1; }))
        << relay.TargetAt(0).cells[CDataToSrv::kColInfo];
    EXPECT_EQ(relay.TargetAt(0).cells[CDataToSrv::kColInfo], "连接成功!");
    const std::vector<std::uint8_t> packet = {0x03, 0x04, 0, 0, 9, 9, 9, 9, 9, 9};
    EXPECT_GT(relay.RelayPacket(packet.data(), int(packet.size()), 4), 0);
    ASSERT_TRUE(operatortest::Pump([&] { return !Seen(0x0406).empty(); }));
    const auto relayed = Seen(0x0406).front();
    ASSERT_EQ(relayed.size(), packet.size() + 28);
    EXPECT_EQ(oper::Get32(&relayed[4]), 4321);
    EXPECT_EQ(oper::Get16(&relayed[18]), 4);
    EXPECT_EQ(std::vector<std::uint8_t>(relayed.begin() + 20, relayed.begin() + 30), packet);
    const std::string report = GetUserDataPath(kFolderSetting) + "0.127.0.0.1.srvProcessinfo";
    ASSERT_TRUE(operatortest::Pump([&] { return plat::fileExists(report); }));
    std::string text;
    ASSERT_TRUE(plat::readFile(report, text));
    EXPECT_EQ(text, "10\t收到转发数据\r\n4\tok\r\n");
    relay.DisconnectTarget(0);
    EXPECT_EQ(relay.TargetAt(0).cells[CDataToSrv::kColInfo], "手动停止");
}
#endif

}  // namespace datatosrvtest
