// The account windows' test fixture: a program folder with the windows' pictures and places,
// the stand-in account services named in Brannock.ini, simulated timers, a network that is
// there, and message boxes answered and kept.
#pragma once

#include "app/AppTestSupport.h"
#include "common/AppServices.h"
#include "common/FolderBuilder.h"
#include "controls/SkinnedDialog.h"
#include "dialogs/accounts/AccountRequests.h"
#include "dialogs/accounts/AccountSkinFiles.h"
#include "platform/base/Profile.h"
#include "platform/base/Time.h"
#include "platform/ui/App.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/Input.h"
#include "platform/ui/ModalHook.h"
#include "platform/ui/TestSupport.h"
#include "tools/accountweb/AccountWebServer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace accountwindowstest {

class AccountWindowsTest : public apptest::ProgramDirTest {
protected:
    void SetUp() override
    {
        apptest::ProgramDirTest::SetUp();
        plat::test::resetInjectedState();
        ASSERT_TRUE(server.Start());
        plat::profile::writeString(kAccountServiceSection, kWebServiceKey, server.WebBase(), Brannock());
        plat::profile::writeString(kAccountServiceSection, kAccountServerKey, server.AccountHost(), Brannock());
        EnsureAccountSkinFiles();
        plat::setNetworkAvailableForTests(true);
        plat::test::useSimulatedTimers(true);
        plat::setModalHook([this](const plat::ModalRequest& r) {
            if (r.kind == plat::ModalRequest::Kind::MessageBox) {
                boxes.push_back(r.text);
                return plat::IDOK;
            }
            ++dialogsRun[r.templateId];
            const auto answer = answers.find(r.templateId);
            return answer == answers.end() ? plat::IDCANCEL : answer->second(r.window);
        });
    }
    void TearDown() override
    {
        plat::setModalHook(nullptr);
        plat::clearModalAnswers();
        plat::test::useSimulatedTimers(false);
        plat::setNetworkAvailableForTests(std::nullopt);
        server.Stop();
        apptest::ProgramDirTest::TearDown();
    }
    std::string Brannock() const { return Path("Setting/" + std::string(kAppProfileFileName)); }
    std::string TraceFile() const
    {
        const std::int64_t now = plat::nowUtc();
        const plat::DateTime t = plat::localTime(now, plat::machineUtcOffsetMinutes(now));
        char day[16];
        std::snprintf(day, sizeof day, "%d%02d%02d", t.year, t.month, t.day);
        return Path("ExternExeProgram/") + day + "/" + kLoginTraceFile;
    }
    static std::string ReadFile(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The centre of the window's item of that id; (-1, -1) when it has none.
    template <class D>
    static plat::Point ItemCentre(const D& dialog, int id)
    {
        for (const ControlItem& item : dialog.Items())
            if (item.id == id)
                return {(item.rect.left + item.rect.right) / 2, (item.rect.top + item.rect.bottom) / 2};
        return {-1, -1};
    }
    static void Click(plat::Window& window, plat::Point p)
    {
        plat::test::injectMouse(window, plat::WM_LBUTTONDOWN, p, plat::MK_LBUTTON);
        plat::test::injectMouse(window, plat::WM_LBUTTONUP, p);
        plat::App::processEvents(0);
    }
    std::size_t RequestsTo(const char* path) const
    {
        std::size_t n = 0;
        for (const accountweb::Request& r : server.Requests())
            if (r.path == path)
                ++n;
        return n;
    }

    accountweb::Server server;
    std::vector<std::string> boxes;
    std::map<std::uint32_t, int> dialogsRun;
    // The answer of a modal dialog by template: handed the dialog's window, gives the id pressed.
    std::map<std::uint32_t, std::function<int(plat::WindowId)>> answers;
};

}  // namespace accountwindowstest
