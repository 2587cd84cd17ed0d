// A received file as the local store hands it to the main window ("OST_GET_OSTMAIN" 113): the
// answer packet with its length, valid during the send.
#pragma once

#include <cstddef>
#include <cstdint>

struct ReceivedFileRecord {
    static constexpr std::size_t kPathAt = 224;
    static constexpr std::size_t kPathWidth = 192;
    static constexpr std::size_t kLengthAt = 416;
    static constexpr std::size_t kDataAt = 420;
    const std::uint8_t* bytes = nullptr;
    std::size_t size = 0;
};
