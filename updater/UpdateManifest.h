// The signed list of an update's files: its release, and the SHA-256 and size of every file an
// update installs under its name, signed as a whole with the key in force, so that no installed
// byte goes unsigned. It is published beside the file list and kept beside it in Setting/, with
// its signature.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

// The published names, in the folder of the published list.
inline constexpr const char* kManifestPublishedName = "UpdateManifest.txt";
inline constexpr const char* kManifestSignatureSuffix = ".sig";
// Where the updater keeps them, below the program folder.
inline constexpr const char* kManifestName = "Setting/UpdateManifest.txt";
inline constexpr const char* kManifestSignatureName = "Setting/UpdateManifest.txt.sig";
// The updater's own settings, below the program folder; an update may replace them, and its
// "pubkey" is only the key the update announces.
inline constexpr const char* kUpdateIniName = "Setting/Update.ini";
// The key in force: installed with the program, never written by an update (only by the
// updater itself, for a new key that an update signed with the key in force announced).
inline constexpr const char* kTrustedKeyName = "Setting/UpdateKey.ini";
inline constexpr const char* kTrustedKeySection = "Update";
inline constexpr const char* kTrustedKeyKey = "pubkey";

// A path below the program folder as the lists name it: "\" separators.
inline std::string ListedName(const std::string& rel)
{
    std::string name = rel;
    for (char& c : name)
        if (c == '/') c = '\\';
    return name;
}

// The release a signed manifest belongs to: a number that grows with every release, and its
// date. An update installs only a release above the one installed, which the updater keeps
// where no update writes (kReleaseName).
struct ManifestRelease {
    std::int32_t number = 0;  // 0: the manifest names none (written before releases counted)
    std::string date;         // "YYYY-MM-DD", or empty
};
inline constexpr const char* kReleaseName = "Setting/UpdateRelease.ini";
inline constexpr const char* kReleaseSection = "Update";

struct ManifestFile {
    std::string name;  // "/" separators
    std::string sha256;
    std::int64_t size = -1;  // -1: not stated (a manifest without a release)
};

// The manifest's text: "release <n>" and "date <YYYY-MM-DD>", then one line
// "<sha256 hex> <size> <name>" per file, names with "\" separators as in the file list, in
// the order given. A manifest without the release line holds "<sha256 hex> <name>" lines.
// Inline: the stand-in update server writes it too.
inline std::string ManifestText(const ManifestRelease& release,
                                const std::vector<ManifestFile>& files)
{
    std::string text = "release " + std::to_string(release.number) + "\n";
    if (!release.date.empty()) text += "date " + release.date + "\n";
    for (const ManifestFile& f : files)
        text += f.sha256 + " " + std::to_string(f.size) + " " + ListedName(f.name) + "\n";
    return text;
}

struct ManifestEntry {
    std::string sha256;
    std::int64_t size = -1;
};
// name ("/" separators) -> what the manifest signs for it.
using ManifestEntries = std::map<std::string, ManifestEntry>;

struct SignedManifest {
    ManifestRelease release;
    ManifestEntries files;
};

enum class ManifestResult { ok, noKey, unsigned_, malformed };

// The manifest whose raw signature verifies under the base64 public key; any other result
// leaves `out` empty.
ManifestResult ReadSignedManifest(const std::string& text, const std::string& signature,
                                  const std::string& publicKeyBase64, SignedManifest* out);

// The URL of the published manifest: beside the list at listUrl (its query dropped).
std::string ManifestUrlBeside(const std::string& listUrl);
