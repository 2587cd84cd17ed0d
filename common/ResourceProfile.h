// The application profile (Setting/Brannock.ini) under section and key names taken from the
// string table: the ...2 forms take both names by id, the others a key text.
#pragma once

#include <cstdint>
#include <string>

// Without an application object, or when a name's string has no text, reads give 0 or ""
// (whatever the default) and writes write nothing and give 0.
int GetProfileIntRes2(uint32_t sectionId, uint32_t keyId, int defaultValue);
int GetProfileIntRes(uint32_t sectionId, const std::string& key, int defaultValue);
int WriteProfileIntRes2(uint32_t sectionId, uint32_t keyId, int value);
int WriteProfileIntRes(uint32_t sectionId, const std::string& key, int value);
std::string GetProfileStringRes2(uint32_t sectionId, uint32_t keyId,
                                 const std::string& defaultText);
std::string GetProfileStringRes(uint32_t sectionId, const std::string& key,
                                const std::string& defaultText);
int WriteProfileStringRes2(uint32_t sectionId, uint32_t keyId, const std::string& value);
int WriteProfileStringRes(uint32_t sectionId, const std::string& key, const std::string& value);
