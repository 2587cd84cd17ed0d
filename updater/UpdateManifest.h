// The signed list of an update's files: the SHA-256 of every file an update installs under its
// name, signed as a whole with the key in force, so that no installed byte goes unsigned. It is
// published beside the file list and kept beside it in Setting/, with its signature.
#pragma once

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

// The manifest's text: one line "<sha256 hex> <name>" per file, names with "\" separators as
// in the file list, in the order given. Inline: the stand-in update server writes it too.
inline std::string ManifestText(
    const std::vector<std::pair<std::string, std::string>>& nameAndSha256)
{
    std::string text;
    for (const auto& [name, sha] : nameAndSha256) text += sha + " " + ListedName(name) + "\n";
    return text;
}

// name ("/" separators) -> SHA-256 hex of the manifest's text.
using ManifestEntries = std::map<std::string, std::string>;

enum class ManifestResult { ok, noKey, unsigned_, malformed };

// The entries of a manifest whose raw signature verifies under the base64 public key; any other
// result leaves `out` empty.
ManifestResult ReadSignedManifest(const std::string& text, const std::string& signature,
                                  const std::string& publicKeyBase64, ManifestEntries* out);

// The URL of the published manifest: beside the list at listUrl (its query dropped).
std::string ManifestUrlBeside(const std::string& listUrl);
