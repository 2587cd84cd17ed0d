// The calls and records between the main program and the communication library: the twelve
// exports (ten bound by name), the send record and the event records of "OST Comm Data".
#pragma once

#include <cstdint>
#include <vector>

// Registered message name of the library's events.
inline constexpr const char* kCommDataMessageName = "OST Comm Data";

// Events of the event record.
constexpr int kCommEventConnecting = 1;
constexpr int kCommEventFailed = 2;
constexpr int kCommEventConnected = 4;
constexpr int kCommEventClosed = 8;
constexpr int kCommEventData = 32;
constexpr int kCommEventData2 = 64;
constexpr int kCommEventProgress = 256;

// What the window answers to a whole data event (sub-kind 4) it refused because the packet holds
// fewer bytes than its records need: its head promised more than its sender put in before the next
// frame, so the library reads the frames inside it again.
constexpr int kCommDataRefusedCut = 0x43555421;

// An account record the server pushes (packet type 0x010C) also reaches the caller's window as
// "OST Comm Data" with this wParam, posted with a copy of the packet the receiver owns (the
// message's payload, a CommPushedPacket).
constexpr int kCommNoticeAccountRecord = 1035;
constexpr std::uint16_t kCommTypeAccountRecord = 0x010C;
struct CommPushedPacket {
    std::vector<std::uint8_t> bytes;
};

// Library connection states of OstGetConnectStatus.
constexpr int kCommStatusClosed = 0;
constexpr int kCommStatusConnecting = 1;
constexpr int kCommStatusStarted = 2;
constexpr int kCommStatusConnected = 3;

// The size word that marks a send record; the library refuses a record without it.
constexpr std::int32_t kCommSendRecordMark = 15;

extern "C" {

#pragma pack(push, 1)
// The send record. In memory the data pointer has the machine's width; the first word still
// carries the mark 15 that the library tests.
struct CommSendRecord {
    std::int32_t size = kCommSendRecordMark;
    const void* data = nullptr;
    std::int32_t length = 0;
    std::uint8_t reserved[3] = {0, 0, 0};
};

// The event record (lParam of "OST Comm Data"): size 20 (closed), 36 or 40 (data).
struct CommEventRecord {
    std::int32_t size = 20;
    std::int32_t handle = 0;
    std::int32_t event = 0;
    std::int32_t kind = 0;      // the connection kind, masked with 0xFF0F
    std::int32_t word4 = 0;     // closed: 1 closed by the peer or an error, 0 on request; data: the sub-kind (4 complete)
    std::int32_t word5 = 0;
    std::int32_t total = 0;
    std::int32_t received = 0;
    const std::uint8_t* data = nullptr;
};

// The failed event (size word 24): the stage (0 connecting, 1 refused by the proxy or the
// login) and the failure text, or null when none was known yet.
struct CommFailedEventRecord {
    std::int32_t size = 24;
    std::int32_t handle = 0;
    std::int32_t event = kCommEventFailed;
    std::int32_t kind = 0;
    std::int32_t stage = 0;
    const char* text = nullptr;
};

// The connected event (size word 40): the login answer's length in word 5, three zero words,
// then the answer (null when no login exchange was made).
struct CommConnectedEventRecord {
    std::int32_t size = 40;
    std::int32_t handle = 0;
    std::int32_t event = kCommEventConnected;
    std::int32_t kind = 0;
    std::int32_t word4 = 0;
    std::int32_t answerLength = 0;
    std::int32_t zero[3] = {0, 0, 0};
    const std::uint8_t* answer = nullptr;
};

// The notice the options entry sends to the host window recorded in the site record around
// the settings sheet ("OST NAL HqjyData", lParam its address): the handle word and the extra
// kind field of the caller's connect block.
struct CommHqjyNotice {
    std::int32_t size = 16;
    std::int32_t handle = 0;
    std::int32_t code = 0;
    std::int32_t kind = 0;
};
// The command record of OstDelphiConnect: the command, a pointer of the machine's width (the
// connect parameters, the bytes to send or an array of 8-byte codes), a count and a handle.
struct OstDelphiCommand {
    std::int32_t command = 0;
    void* data = nullptr;
    std::int32_t count = 0;
    std::int32_t handle = 0;
};

// The connect parameters of OstDelphiConnect: a packed byte layout.
struct OstDelphiConnectParams {
    char address[17] = {};
    std::int32_t port = 0;
    char user[64] = {};
    char password[64] = {};
    std::uint32_t window = 0;   // the window that receives the events (plat::WindowId)
    std::int32_t handle = 0;    // written by the connect: the session handle
    std::int16_t flags = 0;
    std::int32_t extraFlags = 0;
};
static_assert(sizeof(OstDelphiConnectParams) == 163);
#pragma pack(pop)

// Commands of OstDelphiConnect: the connect matches exactly, the others by their low 16 bits.
constexpr std::int32_t kDelphiConnect = 0x100000;
constexpr std::int32_t kDelphiSendBytes = 0x0101;
constexpr std::int32_t kDelphiRequestCodes = 0x0201;
constexpr std::int32_t kDelphiRequestPush = 0x0A03;

inline constexpr const char* kCommHqjyMessageName = "OST NAL HqjyData";
constexpr std::int32_t kCommHqjyBeforeSheet = 0x4000;
constexpr std::int32_t kCommHqjyAfterSheet = 0x8000;

// The connect block is the 962-byte CommConnectInfo passed as its bytes.
using OstCommInitFn = int (*)(const char* settingsPath, std::uint8_t* block);
using OstConnectFn = int (*)(std::uint8_t* block);
using OstIsConnectFn = int (*)(std::int32_t handle);
using OstDisconnectFn = int (*)(std::int32_t handle);
using OstSendDataFn = int (*)(std::int32_t handle, CommSendRecord* record, int reserved);
using OstSendFileFn = int (*)(std::int32_t handle, int value);
using OstGetLastErrorFn = int (*)(char* text, int size);
using OstSetCommOptionsFn = int (*)(std::intptr_t parent, std::uint8_t* block, std::intptr_t notify,
                                    int flags, std::uint8_t* block2);
using OstSetControlColorFn = void (*)(int kind, void* colours);
using OstGetConnectStatusFn = int (*)(std::int32_t handle, int reserved);
// The two exports the main program does not bind: the parameter-record connect and the
// server test (list file, flags, combo box, server kind).
using OstDelphiConnectFn = int (*)(void* command);
using OstSrvTestFn = int (*)(const char* listFile, int flags, void* combo, int kind);

} // extern "C"
