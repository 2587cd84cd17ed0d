// The account password query: its record, the buffer it travels in, the dialog's answers, and
// the options entry's road with no live session.
#include "comm/CommLibraryTestSupport.h"
#include "comm/core/ConnectBlock.h"
#include "comm/core/SessionTestSupport.h"
#include "comm/core/KtCommunication.h"
#include "comm/settings/CommunicationDllApp.h"
#include "comm/settings/PasswordQuery.h"
#include "comm/settings/UserPwdSearchDlg.h"
#include "common/comm/CommLibraryAbi.h"
#include "platform/controls/ControlConstants.h"
#include "platform/ui/ModalHook.h"
#include "tools/quoteserver/QuoteServer.h"

#include <gtest/gtest.h>

namespace {

using namespace tesseltest;

TEST(PasswordQueryRecordTest, TheRecordCarriesItsFieldsAndCutsALongAccount)
{
    const std::string account(40, 'a');
    const PasswordQueryRecord r = BuildPasswordQuery("siteuser", account);
    EXPECT_EQ(r.size(), 684u);
    EXPECT_EQ(r.U16(0), 0x080E);
    EXPECT_EQ(r.I32(4), kPasswordQueryProtocolWord);
    EXPECT_EQ(r.U16(16), 83);
    EXPECT_EQ(r.RawText(20, 64), "siteuser");
    EXPECT_EQ(r.I32(148), 1);
    EXPECT_EQ(r.RawText(216, 32), std::string(32, 'a'));
    for (std::size_t i = 248; i < r.size(); ++i)
        ASSERT_EQ(r.U8(i), 0) << i;
}

TEST(ByteBufferTest, ResizeSetAndFree)
{
    ByteBuffer b;
    EXPECT_FALSE(b.HasData());
    b.Set(nullptr, 4);
    b.Set("abcd", 0);
    EXPECT_FALSE(b.HasData());
    EXPECT_EQ(b.Resize(12, 4), 1);
    EXPECT_EQ(b.Count(), 3);
    EXPECT_EQ(b.Resize(12, 4), 2) << "same length keeps the block";
    EXPECT_EQ(b.Resize(10, 4), 1);
    EXPECT_EQ(b.Data()[10], 0) << "one more zero byte than asked";
    b.Set("xyz", 3);
    EXPECT_EQ(b.Length(), 3);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(b.Data()), 3), "xyz");
    EXPECT_EQ(b.Resize(0), 0);
    EXPECT_FALSE(b.HasData());
    EXPECT_EQ(b.Length(), 0);
}

TEST(PasswordAnswerTest, TheTextIsBoundedByThePacket)
{
    std::vector<std::uint8_t> packet(84 + 5, 0);
    std::memcpy(packet.data() + 84, "  pw1", 5);  // no terminator within the packet
    ByteBuffer b;
    b.Set(packet.data(), int(packet.size()));
    EXPECT_EQ(PasswordAnswerText(b), "  pw1");
    ByteBuffer shortOne;
    shortOne.Set(packet.data(), 40);
    EXPECT_EQ(PasswordAnswerText(shortOne), "");
}

class PasswordQueryDialogTest : public ::testing::Test {
protected:
    void SetUp() override { plat::clearModalAnswers(); }
    void TearDown() override { plat::clearModalAnswers(); }
};

TEST_F(PasswordQueryDialogTest, QueriesGoOutAndAnswersAreShownTrimmed)
{
    std::vector<std::vector<std::uint8_t>> sent;
    CUserPwdSearchDlg dialog("site", [&](const ByteBuffer& b) { sent.emplace_back(b.Data(), b.Data() + b.Length()); });
    std::vector<std::string> boxes;
    plat::pushModalAnswer([&](const plat::ModalRequest& r) {
        auto* d = dynamic_cast<CUserPwdSearchDlg*>(plat::Window::fromId(r.window));
        d->pressButton(plat::IDOK);  // empty: refused, nothing sent
        d->setDlgItemText(kIdcQueryAccount, "acct");
        d->pressButton(plat::IDOK);
        // The session hands the answer over, then an error.
        plat::setModalHook([&](const plat::ModalRequest& box) {
            boxes.push_back(box.text);
            return plat::IDOK;
        });
        std::vector<std::uint8_t> answer(84 + 128, 0);
        std::memcpy(answer.data() + 84, "  secret  ", 10);
        ByteBuffer b;
        b.Set(answer.data(), int(answer.size()));
        const plat::MsgId msg = plat::registerMessage(kCommDataMessageName);
        plat::sendMessage(d->id(), msg, 0, reinterpret_cast<plat::LParam>(&b));
        std::vector<std::uint8_t> blanks(84 + 128, ' ');
        ByteBuffer onlyBlanks;
        onlyBlanks.Set(blanks.data(), int(blanks.size()));
        plat::sendMessage(d->id(), msg, 0, reinterpret_cast<plat::LParam>(&onlyBlanks));
        plat::sendMessage(d->id(), msg, 1, reinterpret_cast<plat::LParam>("错误"));
        plat::sendMessage(d->id(), msg, 0, 0);
        return plat::IDCANCEL;
    });
    dialog.DoModal();
    ASSERT_EQ(sent.size(), 1u);
    ASSERT_EQ(sent[0].size(), 684u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(sent[0].data() + 216)), "acct");
    EXPECT_EQ(boxes, (std::vector<std::string>{"secret", "", "错误"}));
}

TEST_F(PasswordQueryDialogTest, WithoutALiveSessionTheOptionsEntryShowsTheError)
{
    ProgramFolder folder("pwquery");
    CCommunicationDllApp app;
    app.InitInstance();
    std::vector<std::string> boxes;
    plat::pushModalAnswer([&](const plat::ModalRequest& r) {
        auto* d = dynamic_cast<CUserPwdSearchDlg*>(plat::Window::fromId(r.window));
        d->setDlgItemText(kIdcQueryAccount, "acct");
        plat::setModalHook([&](const plat::ModalRequest& box) {
            boxes.push_back(box.text);
            return plat::IDOK;
        });
        d->pressButton(plat::IDOK);
        return plat::IDCANCEL;
    });
    CommConnectInfo block;
    block.SetU32(CommConnectInfo::kHandleOut, 0x1234);
    EXPECT_EQ(CKtCommunication::GetThreadObject()->SetCommOptions(0, nullptr, 0, kOptionsPasswordQuery, &block), 0);
    EXPECT_EQ(boxes, (std::vector<std::string>{kPasswordQueryNoSession}));
}

TEST_F(PasswordQueryDialogTest, TheSessionHandsTheStandInServersAnswerToTheOpenDialog)
{
    ProgramFolder folder("pwquery-e2e");
    CCommunicationDllApp app;
    app.InitInstance();
    quoteserver::Server server{quoteserver::Options{}};
    ASSERT_TRUE(server.Start());
    EventWindow window;
    CKtCommunication* comm = CKtCommunication::GetThreadObject();
    CommConnectInfo block = MakeBlock("127.0.0.1", server.Port());
    block.SetU16(CommConnectInfo::kFlags, std::uint16_t(kCommFlagOwnLogin));
    block.SetU32(CommConnectInfo::kWindow, window.id());
    block.SetRawText(CommConnectInfo::kUser, CommConnectInfo::kUserWidth, "demo");
    block.SetRawText(CommConnectInfo::kPassword, CommConnectInfo::kPasswordWidth, "demo");
    ASSERT_EQ(comm->Connect(&block, 0, nullptr, nullptr, 0), 1);
    const std::uint32_t handle = CommHandleWord(block);
    ASSERT_TRUE(PumpUntil([&] { return window.Find(kCommEventConnected) || window.Find(kCommEventFailed); }));
    ASSERT_NE(window.Find(kCommEventConnected), nullptr);

    std::vector<std::string> boxes;
    plat::pushModalAnswer([&](const plat::ModalRequest& r) {
        auto* d = dynamic_cast<CUserPwdSearchDlg*>(plat::Window::fromId(r.window));
        plat::setModalHook([&](const plat::ModalRequest& box) {
            boxes.push_back(box.text);
            return plat::IDOK;
        });
        d->setDlgItemText(kIdcQueryAccount, "acct");
        d->pressButton(plat::IDOK);
        PumpUntil([&] { return !boxes.empty(); });
        return plat::IDCANCEL;
    });
    CommConnectInfo caller;
    caller.SetU32(CommConnectInfo::kHandleOut, handle);
    comm->SetCommOptions(0, nullptr, 0, kOptionsPasswordQuery, &caller);
    plat::setModalHook(nullptr);
    EXPECT_EQ(boxes, (std::vector<std::string>{"pw-acct"}));
    // With the dialog gone the answers go to the session's window only.
    std::vector<std::uint8_t> answer(84 + 8, 0);
    answer[0] = 0x0E;
    answer[1] = 0x08;
    EXPECT_FALSE(DeliverPasswordAnswer(handle, answer.data(), int(answer.size())));
    comm->Disconnect(handle);
}

}  // namespace
