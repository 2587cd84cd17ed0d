// The stand-in update server on 127.0.0.1. Usage:
//   updateserver --root DIR [--port N] [--publish VERSION] [--key PRIVATE | --key-file FILE]
//                [--release N] [--date YYYY-MM-DD] [--fail-once PATH]...
//   updateserver --make-key        (prints a private and a public key, base64, one a line)
// With a key, the code files get their .sig and what --publish lists is signed: the manifest
// UpdateManifest.txt (the release, by default the published version, and the SHA-256 and size
// of every listed file) and UpdateManifest.txt.sig. --key-file
// reads the key from the file's first line, so it shows in no process list.
// Prints the port on the first line of its output, then serves until SIGTERM or SIGINT.
#include "tools/updateserver/UpdateServer.h"

#include "platform/base/Path.h"
#include "platform/system/Signature.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

int main(int argc, char** argv)
{
    std::string root, key;
    int port = 0;
    int publishVersion = -1;
    ManifestRelease release;
    std::vector<std::string> failOnce;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--make-key") {
            const plat::SigningKeyPair pair = plat::makeSigningKeyPair();
            std::printf("%s\n%s\n", pair.privateKeyBase64.c_str(), pair.publicKeyBase64.c_str());
            return pair.privateKeyBase64.empty() ? 1 : 0;
        } else if (arg == "--root" && hasValue) {
            root = argv[++i];
        } else if (arg == "--port" && hasValue) {
            port = std::atoi(argv[++i]);
        } else if (arg == "--publish" && hasValue) {
            publishVersion = std::atoi(argv[++i]);
        } else if (arg == "--release" && hasValue) {
            release.number = std::atoi(argv[++i]);
        } else if (arg == "--date" && hasValue) {
            release.date = argv[++i];
        } else if (arg == "--key" && hasValue) {
            key = argv[++i];
        } else if (arg == "--key-file" && hasValue) {
            if (!plat::readFile(argv[++i], key, 1024)) {
                std::fprintf(stderr, "updateserver: can't read %s\n", argv[i]);
                return 2;
            }
            key = key.substr(0, key.find_first_of("\r\n"));
        } else if (arg == "--fail-once" && hasValue) {
            failOnce.push_back(argv[++i]);
        } else {
            std::fprintf(stderr, "updateserver: unknown argument %s\n", arg.c_str());
            return 2;
        }
    }
    if (root.empty()) {
        std::fprintf(stderr, "updateserver: --root is missing\n");
        return 2;
    }
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);  // the serving thread inherits the mask

    UpdateServer server(root);
    if (!server.start(port)) {
        std::fprintf(stderr, "updateserver: can't listen on 127.0.0.1:%d\n", port);
        return 1;
    }
    if (!key.empty() && server.signCodeFiles(key) < 0) {
        std::fprintf(stderr, "updateserver: the key is malformed\n");
        return 2;
    }
    if (publishVersion >= 0) {
        server.publish(publishVersion);
        if (key.empty())
            std::fprintf(stderr, "updateserver: published without a key: the updater installs "
                                 "none of it\n");
        else if (server.signManifest(
                     key, {release.number > 0 ? release.number : publishVersion, release.date}) <
                 0) {
            std::fprintf(stderr, "updateserver: the manifest could not be signed\n");
            return 1;
        }
    }
    for (const std::string& path : failOnce) server.failOnce(path);
    std::printf("%d\n", server.port());
    std::fflush(stdout);
    int signal = 0;
    sigwait(&stopSignals, &signal);
    server.stop();
    return 0;
}
