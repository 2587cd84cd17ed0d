// The dial-up dialogs over the stand-in dial-up library: the status dialog acting on the states
// the library reports from its own thread, the parameter dialog's default number, and the
// road of the connect and disconnect operations.
#include "comm/CommLibraryTestSupport.h"
#include "comm/settings/CommunicationDllApp.h"
#include "comm/settings/DialupLine.h"
#include "comm/settings/DlgDialParam.h"
#include "comm/settings/DlgDialStatus.h"
#include "common/settings/DialupApi.h"
#include "platform/controls/ControlConstants.h"
#include "platform/system/Library.h"
#include "platform/ui/App.h"
#include "platform/ui/ModalHook.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

namespace {

using namespace tesseltest;

class DialupDialogsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = std::make_unique<ProgramFolder>("dialup");
        const std::string path = folder->Path() + kDialupLibraryName;
        std::filesystem::copy_file(ORVEX_FAKE_DIALUP, path);
        app = std::make_unique<CCommunicationDllApp>();
        app->InitInstance();
        ASSERT_TRUE(app->LoadDialupApi());
        ASSERT_TRUE(fake.load(path));
        fake.resolveFunction<void()>("FakeDialupReset")();
        addEntry = fake.resolveFunction<void(const char*, const char*, const char*, const char*)>("FakeDialupAddEntry");
        script = fake.resolveFunction<void(const std::int32_t*, int, std::uint32_t)>("FakeDialupScript");
        count = fake.resolveFunction<int(const char*)>("FakeDialupCount");
        text = fake.resolveFunction<int(const char*, char*, int)>("FakeDialupText");
        plat::clearModalAnswers();
        ForgetDialledLineForTests();
    }
    void TearDown() override
    {
        plat::clearModalAnswers();
        fake.resolveFunction<void()>("FakeDialupWait")();
        fake.unload();
        app->ExitInstance();
        app.reset();
        folder.reset();
    }
    std::string Text(const std::string& what)
    {
        char buffer[300] = {};
        text(what.c_str(), buffer, sizeof(buffer));
        return buffer;
    }
    // Answers the next modal dialog by letting it run until it ends by itself.
    static void RunUntilItEnds()
    {
        plat::pushModalAnswer([](const plat::ModalRequest& request) {
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            auto ended = [&] {
                auto* dialog = dynamic_cast<plat::Dialog*>(plat::Window::fromId(request.window));
                return !dialog || dialog->hasEnded();
            };
            while (!ended() && std::chrono::steady_clock::now() < until)
                plat::App::processEvents(5);
            return plat::IDCANCEL;
        });
    }
    static RasDialParams Params(const std::string& entry)
    {
        RasDialParams params;
        params.SetRawText(RasDialParams::kEntryName, RasDialParams::kEntryNameWidth, entry);
        return params;
    }

    std::unique_ptr<ProgramFolder> folder;
    std::unique_ptr<CCommunicationDllApp> app;
    plat::Library fake;
    void (*addEntry)(const char*, const char*, const char*, const char*) = nullptr;
    void (*script)(const std::int32_t*, int, std::uint32_t) = nullptr;
    int (*count)(const char*) = nullptr;
    int (*text)(const char*, char*, int) = nullptr;
};

TEST_F(DialupDialogsTest, ALineThatComesUpClosesTheStatusDialogWithTheHandleSet)
{
    addEntry("Office", "5551234", "alice", "pw");
    const std::int32_t states[] = {kRasOpenPort, kRasPortOpened, kRasConnectDevice, kRasAuthenticate, kRasConnected};
    script(states, 5, 0);
    std::uint32_t connection = 0;
    RasDialParams params = Params("Office");
    params.SetRawText(RasDialParams::kPhoneNumber, RasDialParams::kPhoneNumberWidth, "5551234");
    CDlgDialStatus status(&connection, params);
    RunUntilItEnds();
    status.DoModal();
    EXPECT_NE(connection, 0u);
    EXPECT_EQ(status.m_bConnected, 1);
    EXPECT_EQ(count("hangups"), 0);
    EXPECT_EQ(Text("entry"), "Office");
    EXPECT_EQ(Text("phone"), "5551234");
}

TEST_F(DialupDialogsTest, AnErrorHangsUpShowsTheErrorTextAndLeavesNoHandle)
{
    addEntry("Office", "5551234", "alice", "pw");
    const std::int32_t states[] = {kRasOpenPort, kRasPortOpened};
    script(states, 2, 678);
    std::uint32_t connection = 0;
    CDlgDialStatus status(&connection, Params("Office"));
    RunUntilItEnds();
    std::string shown, title;
    std::uint32_t type = 0;
    plat::pushModalAnswer([&](const plat::ModalRequest& r) {
        shown = r.text;
        title = r.caption;
        type = r.type;
        return plat::IDOK;
    });
    status.DoModal();
    EXPECT_EQ(connection, 0u);
    EXPECT_EQ(count("hangups"), 1);
    EXPECT_EQ(count("connections"), 0);
    EXPECT_EQ(shown, "Fake dial error 678");
    EXPECT_EQ(title, "拨号网络");
    EXPECT_EQ(type & 0xF0u, plat::MB_ICONEXCLAMATION);
}

TEST_F(DialupDialogsTest, ARefusedDialAndAnEarlyCancelLeaveNoLine)
{
    addEntry("Office", "1", "u", "");
    fake.resolveFunction<void(std::uint32_t)>("FakeDialupRefuseDial")(633);
    std::uint32_t connection = 0;
    {
        CDlgDialStatus status(&connection, Params("Office"));
        RunUntilItEnds();
        plat::pushModalAnswer([](const plat::ModalRequest&) { return plat::IDOK; });
        status.DoModal();
    }
    EXPECT_EQ(connection, 0u);
    fake.resolveFunction<void(std::uint32_t)>("FakeDialupRefuseDial")(0);
    script(nullptr, 0, 0);  // the line never comes up: cancel hangs it up
    CDlgDialStatus status(&connection, Params("Office"));
    plat::pushModalAnswer([](const plat::ModalRequest&) { return plat::IDCANCEL; });
    status.DoModal();
    EXPECT_EQ(connection, 0u);
    EXPECT_EQ(count("hangups"), 1);
}

TEST_F(DialupDialogsTest, AnEntryWithoutANumberShowsTheDefaultAndStoresNone)
{
    RasDialParams params = Params("Home");
    params.SetRawText(RasDialParams::kUserName, RasDialParams::kUserNameWidth, "bob");
    CDlgDialParam ask(&params);
    std::string phoneShown;
    plat::pushModalAnswer([&](const plat::ModalRequest& r) {
        auto* dialog = dynamic_cast<CDlgDialParam*>(plat::Window::fromId(r.window));
        phoneShown = dialog->getDlgItemText(kIdcDialPhoneNumber);
        dialog->setDlgItemText(kIdcDialPassword, "typed");
        return plat::IDOK;
    });
    ASSERT_EQ(ask.DoModal(), plat::IDOK);
    EXPECT_EQ(phoneShown, "<缺省号码>");
    EXPECT_EQ(params.RawText(RasDialParams::kPhoneNumber, RasDialParams::kPhoneNumberWidth), "");
    EXPECT_EQ(params.RawText(RasDialParams::kUserName, RasDialParams::kUserNameWidth), "bob");
    EXPECT_EQ(params.RawText(RasDialParams::kPassword, RasDialParams::kPasswordWidth), "typed");
}

TEST_F(DialupDialogsTest, TheConnectRoadDialsThePhoneBooksEntryAndTheDisconnectOffersTheHangUp)
{
    addEntry("Office", "5551234", "alice", "pw");
    const std::int32_t states[] = {kRasOpenPort, kRasConnected};
    script(states, 2, 0);
    plat::pushModalAnswer([](const plat::ModalRequest&) { return plat::IDOK; });  // parameters
    RunUntilItEnds();                                                              // status
    EXPECT_EQ(EnsureDialupLine("  office ", 0), 1);
    EXPECT_NE(DialledLine(), 0u);
    EXPECT_EQ(count("dials"), 1);
    EXPECT_EQ(count("removedPassword"), 0) << "a stored password is kept while the box is ticked";

    // The line is up: a second connect does not dial again.
    EXPECT_EQ(EnsureDialupLine("Office", 0), 1);
    EXPECT_EQ(count("dials"), 1);

    plat::pushModalAnswer([](const plat::ModalRequest&) { return plat::IDCANCEL; });  // "否"
    OfferDialupHangUp(0);
    EXPECT_NE(DialledLine(), 0u);
    plat::pushModalAnswer([](const plat::ModalRequest&) { return plat::IDOK; });  // "是"
    OfferDialupHangUp(0);
    EXPECT_EQ(DialledLine(), 0u);
    EXPECT_EQ(count("hangups"), 1);
}

TEST_F(DialupDialogsTest, CancelledParametersOrAnUnknownEntry)
{
    addEntry("Office", "5551234", "alice", "");
    plat::pushModalAnswer([](const plat::ModalRequest&) { return plat::IDCANCEL; });
    EXPECT_EQ(EnsureDialupLine("Office", 0), 0);
    EXPECT_EQ(count("dials"), 0);
    EXPECT_EQ(EnsureDialupLine("Elsewhere", 0), 1) << "nothing to dial: the connection goes on";
    EXPECT_EQ(EnsureDialupLine("", 0), 1);
    EXPECT_EQ(count("dials"), 0);
}

TEST(DialupEntryTest, TheEntryComesFromTheSiteSwitches)
{
    CommSiteInfo site;
    site.SetRawText(CommSiteInfo::kDialupEntry, CommSiteInfo::kDialupEntryWidth, "Office");
    EXPECT_EQ(DialupEntryForConnect(site, false, false), "");
    site.SetU8(CommSiteInfo::kUseDialup, 1);
    EXPECT_EQ(DialupEntryForConnect(site, false, false), "Office");
    EXPECT_EQ(DialupEntryForConnect(site, false, true), "") << "an extra pointer without the flag: no dial-up";
}

}  // namespace
