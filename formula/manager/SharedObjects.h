// The formula library's shared state: the maps shared with the main program and its allocator.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace formula {

class CMapVariabile;
class ErrorWindow;

// Kinds of the host's allocate and free entries.
inline constexpr int kHostZeroBlock = 0;
inline constexpr int kHostBlock256 = 1;
inline constexpr int kHostListRecord = 2;
inline constexpr int kHostHolderRecord = 3;
inline constexpr int kHostSeries = 4;
inline constexpr int kHostEmptyText = 5;
inline constexpr int kHostTextCopy = 6;
inline constexpr int kHostResourceText = 7; // the program's string of an id; null without one

// allocate(size, count or source, kind) -> pointer or null; free(pointer, kind).
using HostAllocFn = void* (*)(uintptr_t sizeOrSource, int kind);
using HostFreeFn = void (*)(void* pointer, int kind);
using NotifyFn = intptr_t (*)(uint32_t code, intptr_t data);

// The answer of the main window to "Compile Data" with wParam 0: ten typed entries.
struct SharedObjectTable {
    CMapVariabile* formulas = nullptr;  // [0] every formula under its typed key
    CMapVariabile* variables = nullptr; // [1] values supplied by the host
    CMapVariabile* functions = nullptr; // [2] the system functions, filled by the library
    NotifyFn notify = nullptr;          // [3]
    void* reserved4 = nullptr;
    void* reserved5 = nullptr;
    ErrorWindow* window = nullptr;      // [6]
    void* reserved7 = nullptr;
    HostAllocFn alloc = nullptr;        // [8]
    HostFreeFn free = nullptr;          // [9]
};

// Sends "Compile Data" to the main window; returns the answer (null without one).
using CompileDataSender = std::function<void*(uintptr_t wParam, void* lParam)>;

// Once per process: asks the main window for the shared objects, or makes its own maps, fills
// the system-function map and records the maps as the engine's. Returns the formula map.
CMapVariabile* InitSharedObjects(const CompileDataSender& sendToMain);
bool SharedObjectsReady();

// The table in force (after InitSharedObjects); the host entries are never null.
const SharedObjectTable& SharedObjects();

void* DefaultHostAlloc(uintptr_t sizeOrSource, int kind);
void DefaultHostFree(void* pointer, int kind);
void* HostAlloc(uintptr_t sizeOrSource, int kind);
void HostFree(void* pointer, int kind);

// The main program's string of an id, asked through the host entries (the library keeps no
// string table): false and out unchanged when the host has none (or there is no host).
bool LoadHostString(uint32_t id, std::string& out);
bool LoadHostString(HostAllocFn alloc, HostFreeFn free, uint32_t id, std::string& out);

// Fills the system-function map; the function table provides it.
using SystemFunctionBuilder = void (*)(CMapVariabile*& functions);
void SetSystemFunctionBuilder(SystemFunctionBuilder builder);

} // namespace formula
