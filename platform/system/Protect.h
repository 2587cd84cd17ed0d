// Protecting stored secrets with a per-user key: AES-256-GCM, refused when tampered with.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// Encrypts and authenticates `plain` with the user's key (created on first use). The result
// carries a version, a fresh nonce and the tag. Empty on failure (no key could be made).
std::vector<std::uint8_t> protectData(std::span<const std::uint8_t> plain);

// The original bytes; nothing when the data are not ours, damaged, truncated or made with
// another key.
std::optional<std::vector<std::uint8_t>> unprotectData(std::span<const std::uint8_t> data);

// The same as text for settings files: base64 of the protected bytes. Empty on failure.
std::string protectText(std::string_view plain);
std::optional<std::string> unprotectText(std::string_view text);

// The folder of the key file: $XDG_CONFIG_HOME/orvex, else ~/.config/orvex.
std::string protectKeyDir();
// Points the key at another folder (tests); an empty text goes back to the default.
void setProtectKeyDir(const std::string& dir);

}  // namespace plat
