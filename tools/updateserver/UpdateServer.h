// The stand-in update server: serves a folder over HTTP on 127.0.0.1, publishes its file list
// (UpdateConfig.ini) with a signed manifest of the files, signs its code files and can fail a
// file once, for the updater's tests and the local demo.
#pragma once

#include "updater/UpdateManifest.h"

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class UpdateServer {
public:
    // Serves the files below root (a folder).
    explicit UpdateServer(std::string root);
    ~UpdateServer();
    UpdateServer(const UpdateServer&) = delete;
    UpdateServer& operator=(const UpdateServer&) = delete;

    // Listens on 127.0.0.1:port (0: a free port); false when it can't.
    bool start(int port = 0);
    void stop();
    int port() const { return m_port; }
    std::string baseUrl() const;

    // The next request for this path (below the root, "/" separators) answers 503, once.
    void failOnce(const std::string& path);
    // The next answer for this path sends its headers and half its body, then waits for
    // releaseHold (or stop), so a client is caught in the middle of a download.
    void holdOnce(const std::string& path);
    void releaseHold();
    // The request targets seen so far, as sent.
    std::vector<std::string> requests() const;

    // Writes root/UpdateConfig.ini: every file below the root but the list and signatures,
    // named with "\" separators, at `version`, with its URL here (the path as it stands, so
    // non-ASCII names are left for the client to encode). Returns the text written.
    std::string publish(int version) const;
    // Writes name.sig (the raw Ed25519 signature) beside every code file below the root (ELF,
    // or .so/.exe/.dll/.ocx); the number signed, -1 when the key is malformed.
    int signCodeFiles(const std::string& privateKeyBase64) const;
    // Writes root/UpdateManifest.txt (the release, and the SHA-256 and size of every file
    // publish lists, under the same name) and its raw Ed25519 signature as
    // UpdateManifest.txt.sig; the number of files covered, -1 when the key is malformed.
    int signManifest(const std::string& privateKeyBase64, const ManifestRelease& release) const;

private:
    // What publish lists: every file below the root but the list, the manifest and signatures.
    std::vector<std::string> publishedFiles() const;
    void serve();
    void answer(int fd);

    std::string m_root;
    int m_listen = -1;
    int m_wake[2] = {-1, -1};
    int m_port = 0;
    std::thread m_thread;
    mutable std::mutex m_mutex;
    std::map<std::string, int> m_failOnce;
    std::string m_holdPath;
    bool m_holdReleased = false;
    std::condition_variable m_holdChanged;
    std::vector<std::string> m_requests;
};
