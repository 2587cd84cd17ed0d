// The command record handed to the local store's channel: install an answer or answer a request.
#pragma once

#include <cstdint>

constexpr uint16_t kDiskInstall = 0x0C11;
constexpr uint16_t kDiskAnswer = 0x0C12;
constexpr uint16_t kDiskNothing = 0x0C13;

// In memory only (it carries a pointer); the sender owns the data.
struct DiskCommandRecord {
    uint16_t command = 0;
    int32_t date = 0;          // install: the trading date of the download; answer: 0
    int32_t length = 0;        // bytes at data
    const uint8_t* data = nullptr;
    int32_t flagOrLength = 0;  // install: the length again; answer: the local-answer flag
};
