// Binary values of registry keys, kept in the per-user settings file (a key path is a section).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Binary values under a registry key path given whole, kept as two hex digits a byte; an
// empty value name is the key's default value ("@"). Write: TRUE when written. Read: FALSE
// when the key or the value is missing or not whole hex; the bytes are left alone then.
bool WriteRegBinary(const std::string& keyPath, const std::string& valueName,
                    const std::vector<std::uint8_t>& bytes);
bool ReadRegBinary(const std::string& keyPath, const std::string& valueName,
                   std::vector<std::uint8_t>* bytes);
// Whether the key exists (its section holds a value).
bool RegKeyExists(const std::string& keyPath);
