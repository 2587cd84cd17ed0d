// The updater tests' program folder: a temp folder as the program folder, with Setting/, the
// stand-in main program and a stand-in update server serving a folder of its own.
#pragma once

#include "tools/updateserver/UpdateServer.h"

#include "platform/base/Path.h"
#include "platform/system/Signature.h"
#include "platform/ui/App.h"
#include "platform/ui/ModalHook.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace updatertest {

inline std::string ReadText(const std::string& path)
{
    std::string data;
    plat::readFile(path, data);
    return data;
}

// The text with line ends made "\n" (a new ini file is written with "\r\n").
inline std::string ReadLines(const std::string& path)
{
    std::string text = ReadText(path), out;
    for (char c : text)
        if (c != '\r') out += c;
    return out;
}

inline void WriteText(const std::string& path, const std::string& data)
{
    ASSERT_TRUE(plat::makeFileDirs(path)) << path;
    ASSERT_TRUE(plat::writeFileAtomic(path, data)) << path;
}

inline std::string ElfBytes(const std::string& tail)
{
    return std::string("\x7F"
                       "ELF\2\1\1\0",
                       8) +
           tail;
}

class UpdaterTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        static int argc = 1;
        static char name[] = "test_updater";
        static char* argv[] = {name, nullptr};
        // Kept to the end of the process, as Qt's clean-up after static destructors crashes.
        if (!plat::App::instance()) std::make_unique<plat::App>(argc, argv).release();
    }

    void SetUp() override
    {
        static int serial = 0;
        base = std::filesystem::temp_directory_path().string() + "/orvex-updater-" +
               std::to_string(::getpid()) + "-" + std::to_string(++serial) + "/";
        dir = base + "bin/";
        root = base + "server/";
        std::filesystem::create_directories(dir + "Setting");
        std::filesystem::create_directories(root);
        plat::setProgramDirForTests(dir);
        keys = plat::makeSigningKeyPair();
        server = std::make_unique<UpdateServer>(root);
        ASSERT_TRUE(server->start());
        std::filesystem::copy_file(ORVEX_STANDIN_ORVEX, dir + "orvex");
        plat::clearModalAnswers();
    }

    void TearDown() override
    {
        plat::setModalHook(nullptr);
        plat::clearModalAnswers();
        server->stop();
        plat::setProgramDirForTests({});
        std::error_code ec;
        std::filesystem::remove_all(base, ec);
    }

    // Update.ini's text: the list at url, announcing pubkey.
    static std::string UpdateIniText(const std::string& url, const std::string& pubkey,
                                     int mode = 0)
    {
        return "[Update]\nexe=orvex\nurl=" + url + "\nwebsite=http://127.0.0.1:1/site\nmode=" +
               std::to_string(mode) + "\npubkey=" + pubkey + "\n";
    }
    // Setting/Update.ini of the program folder; the list from the stand-in by default. The key
    // in force is installed beside it, as the installation does.
    void WriteUpdateIni(const std::string& url, int mode = 0)
    {
        WriteText(dir + "Setting/Update.ini", UpdateIniText(url, keys.publicKeyBase64, mode));
        WriteText(dir + "Setting/UpdateKey.ini", "[Update]\npubkey=" + keys.publicKeyBase64 + "\n");
    }
    std::string ListUrl() const { return server->baseUrl() + "UpdateConfig.ini"; }

    // The stand-in main program's arguments once it has run (bounded wait: another process).
    std::string WaitForOrvexArgs()
    {
        const std::string file = dir + "orvex-args.txt";
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!plat::fileExists(file) && std::chrono::steady_clock::now() < until)
            plat::App::processEvents(10);
        return ReadText(file);
    }

    // Answers every message box through the hook, recording its text.
    void AnswerBoxes(std::function<int(const plat::ModalRequest&)> answer)
    {
        plat::setModalHook([this, answer](const plat::ModalRequest& r) {
            boxes.push_back(r.text);
            return answer(r);
        });
    }

    std::string base, dir, root;
    plat::SigningKeyPair keys;
    std::unique_ptr<UpdateServer> server;
    std::vector<std::string> boxes;
};

}  // namespace updatertest
