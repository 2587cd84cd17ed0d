// The record the bottom pane hands its view with a tab command (through DispatchPageMessage
// with the tab id as kind): words, so that the view reads the action and the window where it
// reads them for every right-panel window.
#pragma once

#include <cstdint>

struct RightPaneViewRecord {
    // Actions of word 0.
    static constexpr std::uintptr_t kNotice = 0;
    static constexpr std::uintptr_t kDestroy = 1;
    static constexpr std::uintptr_t kCreate = 2;
    static constexpr std::uintptr_t kShow = 3;
    static constexpr std::uintptr_t kHide = 4;
    // Word indexes.
    static constexpr int kAction = 0;
    static constexpr int kTab = 1;
    static constexpr int kRequestByte = 2;
    static constexpr int kLength = 3;      // int* out length
    static constexpr int kStock = 4;       // StockUserInfo*
    static constexpr int kBuffers = 5;     // std::vector<std::uint8_t*>*
    static constexpr int kLengths = 6;     // std::vector<std::uint16_t>*
    static constexpr int kFlag = 7;
    static constexpr int kWindow = 8;      // plat::Window* of tab 40007
    static constexpr int kArea = 9;        // const plat::Rect*
    static constexpr int kWords = 10;

    std::uintptr_t words[kWords] = {};
};
