// Ed25519 signatures of downloaded files: verifying them under a published key, and (for the
// stand-in servers and tests) making keys and signing; SHA-256 digests of what is signed.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace plat {

// Size of a raw Ed25519 signature and of a raw key.
inline constexpr std::size_t kSignatureBytes = 64;
inline constexpr std::size_t kSigningKeyBytes = 32;

// True only when `signature` (the 64 raw bytes) is a valid Ed25519 signature of `data` under
// the public key given as base64 of its 32 raw bytes. A malformed key or signature is false.
bool verifySignature(std::string_view data, std::string_view signature,
                     std::string_view publicKeyBase64);
// Whether the text is base64 of a 32-byte Ed25519 public key (blanks around it allowed).
bool isPublicKey(std::string_view publicKeyBase64);

// SHA-256 of the bytes, as 64 lower-case hex digits.
std::string sha256Hex(std::string_view data);
// SHA-256 of a file's bytes, read in pieces; empty when the file can't be read.
std::string sha256OfFile(const std::string& path);

struct SigningKeyPair {
    std::string privateKeyBase64;  // base64 of the 32-byte seed
    std::string publicKeyBase64;   // base64 of the 32-byte public key
};

// A fresh key pair; both texts empty on failure.
SigningKeyPair makeSigningKeyPair();
// The public key of a private one (base64 both); empty when the private key is malformed.
std::string publicKeyOf(std::string_view privateKeyBase64);
// The 64-byte signature of data; empty when the private key is malformed.
std::string signData(std::string_view data, std::string_view privateKeyBase64);

}  // namespace plat
