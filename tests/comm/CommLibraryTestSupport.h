// Shared pieces of the communication library's tests: a temp program folder with its own key,
// a session that scripts its connection, and a window that records what it receives.
#pragma once

#include "comm/core/Session.h"
#include "common/settings/CommSettingsRecords.h"
#include "platform/base/Path.h"
#include "platform/system/Protect.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>
#include <unistd.h>

namespace tesseltest {

// The switch of a copy of the test program started in a temp program folder.
inline constexpr const char* kChildSwitch = "--in-program-folder";
inline bool& InProgramFolderChild()
{
    static bool child = false;
    return child;
}

// Points the program folder and the key store at a fresh temp folder for one test.
class ProgramFolder {
public:
    explicit ProgramFolder(const std::string& tag)
    {
        root_ = std::filesystem::temp_directory_path() /
                ("orvex-tessel-" + tag + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "keys");
        plat::setProgramDirForTests(root_.string());
        plat::setProtectKeyDir((root_ / "keys").string());
    }
    ~ProgramFolder()
    {
        plat::setProtectKeyDir({});
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    std::string Path() const { return root_.string() + "/"; }
    std::string Setting() const
    {
        std::filesystem::create_directories(root_ / "Setting");
        return Path() + "Setting/";
    }

private:
    std::filesystem::path root_;
};

// What the scripted sessions saw.
struct SessionScript {
    bool openResult = true;
    int status = 3;
    int closeResult = 0;
    int sends = 0;
    int lastLength = 0;
    const void* lastData = nullptr;
    int destroyed = 0;
    SessionOpenParams lastOpen;
};

class ScriptedSession : public CSession {
public:
    ScriptedSession(plat::WindowId w, plat::MsgId m, SessionScript& script) : CSession(w, m), script_(script) {}
    ~ScriptedSession() override { ++script_.destroyed; }
    bool Open(const SessionOpenParams& params) override
    {
        script_.lastOpen = params;
        return script_.openResult;
    }
    bool IsConnect() override { return script_.status == 3; }
    int GetConnectStatus() const override { return script_.status; }
    int Close() override { return script_.closeResult; }
    int SendData(const void* data, int length, int) override
    {
        ++script_.sends;
        script_.lastData = data;
        script_.lastLength = length;
        return 1;
    }

private:
    SessionScript& script_;
};

// Installs scripted sessions for the life of the object.
class ScriptedSessions {
public:
    ScriptedSessions()
    {
        CSession::SetFactory([this](plat::WindowId w, plat::MsgId m) -> std::unique_ptr<CSession> {
            return std::make_unique<ScriptedSession>(w, m, script);
        });
    }
    ~ScriptedSessions() { CSession::SetFactory(nullptr); }
    SessionScript script;
};

// A top-level window that keeps a copy of every message it gets in its message handler.
class RecordingWindow : public plat::Window {
public:
    struct Received {
        plat::MsgId msg;
        plat::WParam w;
        std::vector<std::uint8_t> bytes;  // what lParam pointed to (the first `copy` bytes)
    };
    explicit RecordingWindow(std::size_t copy) : copy_(copy)
    {
        plat::CreateParams p;
        p.className = "TesselTestWindow";
        p.style = plat::WS_POPUP;
        p.rect = plat::Rect{0, 0, 50, 50};
        create(p);
    }
    std::vector<Received> received;

protected:
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override
    {
        Received r{msg, w, {}};
        if (l) {
            const auto* p = reinterpret_cast<const std::uint8_t*>(l);
            r.bytes.assign(p, p + copy_);
        }
        received.push_back(std::move(r));
        return 1;
    }

private:
    std::size_t copy_;
};

inline std::int32_t WordAt(const std::vector<std::uint8_t>& bytes, std::size_t off)
{
    std::int32_t v = 0;
    std::memcpy(&v, bytes.data() + off, 4);
    return v;
}

// A connect block for 127.0.0.1 and a port, with the library's reset marker.
inline CommConnectInfo MakeBlock(const std::string& address = "127.0.0.1", std::uint16_t port = 7001)
{
    CommConnectInfo block;
    block.SetRawText(CommConnectInfo::kAddress, CommConnectInfo::kAddressWidth, address);
    block.SetU16(CommConnectInfo::kPort, port);
    return block;
}

// Presses "登录" on the server test's window once it is shown (the test runs modeless while its
// caller waits), as a user closing it would.
class ServerTestCloser : public plat::Window {
public:
    explicit ServerTestCloser(std::string title) : title_(std::move(title))
    {
        plat::CreateParams p;
        p.style = plat::WS_POPUP;
        p.rect = plat::Rect{0, 0, 10, 10};
        create(p);
        setTimer(1, 10);
    }
    int closed = 0;

protected:
    void onTimer(std::uint32_t) override
    {
        const plat::WindowId found = plat::findWindow({}, title_);
        if (found == 0 || found == id()) return;
        ++closed;
        plat::postMessage(found, plat::WM_COMMAND, plat::makeWParam(2 /* IDCANCEL */, 0), 0);
        killTimer(1);
    }

private:
    std::string title_;
};

}  // namespace tesseltest
