// What a child frame does for the requests of other windows and programs beside their message
// handlers: "OST_GET_OSTMAIN" (refresh, table market, server address, grade prompt), the window
// data exchange (list files, instrument statics) and "Compile Drag Data" (drag targets, typed
// codes, the hidden info page's close timer).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class CKtChildFrame;
struct ReceivedFileRecord;
struct ServerAddressAnswer;
namespace formula {
struct DragDataInfo;
}

class FrameOuterRequests {
public:
    explicit FrameOuterRequests(CKtChildFrame& frame) : m_frame(frame) {}
    FrameOuterRequests(const FrameOuterRequests&) = delete;
    FrameOuterRequests& operator=(const FrameOuterRequests&) = delete;

    // The request of n = 2 (full) or n = 102: the pages' requests, the floating watch and the
    // page codes in one combined request.
    void SendRefreshRequest(bool full);
    // n = 4: 1 when the current page hosts a table window, else 0.
    int SetTableMarket(std::uint16_t market);
    void ApplyServerAddress(const ServerAddressAnswer* answer);
    void RunGradePrompt(const std::string* text);
    // Installs CodeListExtend.ini or loads YellowBoyList.ini from a received file; 0.
    int InstallListFile(const ReceivedFileRecord* record);
    // Stores changed previous closes and volume-ratio divisors of a statics answer; 1 (0 for none).
    int UpdateInstrumentStatics(const std::uint8_t* answer, std::size_t length);
    // > 0 handled, 0 not handled, else a view's own answer.
    int PreHandleDrag(std::uint32_t kind, formula::DragDataInfo* record);
    // 0, 1, a view type, -1 or -5.
    int CheckDragTarget(std::uint32_t kind, formula::DragDataInfo* record);
    // The view type a typed code opens, or -1.
    int ViewTypeOfCode(int kind, const std::string& text);
    // The timer of a hidden info page that closes it (code 6 of a link request).
    void StartInfoCloseTimer();

private:
    CKtChildFrame& m_frame;
};
