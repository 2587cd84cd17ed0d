// Shared pieces of the settings dialog tests: a program folder with a started library
// object, server and proxy fixtures in Communication.ini, a host window for pages, and a
// script that answers the dialogs and message boxes as a user would.
#pragma once

#include "comm/CommLibraryTestSupport.h"
#include "comm/settings/CommunicationDllApp.h"
#include "common/settings/KtConfigBase.h"
#include "platform/base/Profile.h"
#include "platform/base/Text.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/Dialog.h"
#include "platform/ui/ModalHook.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <memory>
#include <string>
#include <vector>

namespace settingstest {

// The texts of the message boxes shown, in order; each box is answered with `boxAnswer`.
struct BoxLog {
    std::vector<std::string> texts;
    std::vector<std::string> captions;
    std::vector<std::uint32_t> types;
    int boxAnswer = plat::IDOK;
};

class SettingsFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        plat::clearModalAnswers();
        folder = std::make_unique<tesseltest::ProgramFolder>(::testing::UnitTest::GetInstance()->current_test_info()->name());
        ini = folder->Setting() + "Communication.ini";
        brannock = folder->Setting() + "Brannock.ini";
    }
    void TearDown() override
    {
        plat::setModalHook(nullptr);
        plat::clearModalAnswers();
        host.reset();
        if (app)
            app->ExitInstance();
        app.reset();
        folder.reset();
    }
    // Starts the library's object on the files written so far.
    void Start()
    {
        app = std::make_unique<CCommunicationDllApp>();
        ASSERT_TRUE(app->InitInstance());
    }
    void WriteSite(const CommSiteInfo& site) { ASSERT_TRUE(CKtConfigBase().WriteSiteInfo(site, ini)); }
    void AddServer(const std::string& section, const std::string& address, std::uint16_t port)
    {
        CommConnectInfo server;
        server.SetRawText(CommConnectInfo::kName, 128, plat::toGbk(section));
        server.SetRawText(CommConnectInfo::kAddress, 128, address);
        server.SetU16(CommConnectInfo::kPort, port);
        ASSERT_TRUE(CKtConfigBase().WriteServerInfo(section, server, ini));
    }
    CommSiteInfo StoredSite() const
    {
        CommSiteInfo site;
        CKtConfigBase().ReadSiteInfo(site, ini);
        return site;
    }
    std::vector<std::string> Sections() const { return plat::profile::sectionNames(ini); }
    // A visible top-level window that pages are made in.
    plat::Window& Host()
    {
        if (!host) {
            host = std::make_unique<plat::Window>();
            plat::CreateParams p;
            p.style = plat::WS_POPUP | plat::WS_VISIBLE;
            p.rect = {0, 0, 640, 480};
            host->create(p);
        }
        return *host;
    }
    // Every message box is logged and answered; every dialog gets the next of `dialogs` (a
    // dialog left without one is cancelled).
    void Script(std::vector<std::function<int(plat::Dialog&)>> dialogs)
    {
        pending = std::move(dialogs);
        plat::setModalHook([this](const plat::ModalRequest& req) -> int {
            if (req.kind == plat::ModalRequest::Kind::MessageBox) {
                boxes.texts.push_back(req.text);
                boxes.captions.push_back(req.caption);
                boxes.types.push_back(req.type);
                return boxes.boxAnswer;
            }
            auto* dlg = dynamic_cast<plat::Dialog*>(plat::Window::fromId(req.window));
            // A dialog asked again after its answer kept it open is cancelled.
            if (!dlg || answered.count(req.window))
                return plat::IDCANCEL;
            answered.insert(req.window);
            if (pending.empty())
                return plat::IDCANCEL;
            auto next = std::move(pending.front());
            pending.erase(pending.begin());
            return next(*dlg);
        });
    }

    std::unique_ptr<tesseltest::ProgramFolder> folder;
    std::unique_ptr<CCommunicationDllApp> app;
    std::unique_ptr<plat::Window> host;
    std::string ini;
    std::string brannock;
    BoxLog boxes;
    std::vector<std::function<int(plat::Dialog&)>> pending;
    std::set<plat::WindowId> answered;
};

}  // namespace settingstest
