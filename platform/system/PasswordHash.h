// One-way password digests: PBKDF2-HMAC-SHA256 with a random salt, as a marked text.
#pragma once

#include <string>
#include <string_view>

namespace plat {

// "$pbkdf2-sha256$<iterations>$<salt hex>$<digest hex>": ASCII, so it keeps in any code page.
inline constexpr std::string_view kPasswordHashMarker = "$pbkdf2-sha256$";
inline constexpr int kPasswordHashIterations = 100000;

// The digest of the password under a fresh random salt; empty when no salt could be drawn.
std::string hashPassword(std::string_view password, int iterations = kPasswordHashIterations);

// Whether the text is a digest made by hashPassword (marker, numbers and lengths all in order).
bool isPasswordHash(std::string_view text);

// Whether the password gives the digest; false for anything that is no digest.
bool verifyPassword(std::string_view password, std::string_view digest);

}  // namespace plat
