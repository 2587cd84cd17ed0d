// The objects the main program shares with the formula library ("Compile Data" code 0), the
// host's allocate and free entries, and the sender of the library's requests to the host.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace formula {

class CMapVariabile;
class CKtDataSource;
struct DoubleValue;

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
// The formula event callback: value or formula, two unused words, event character.
using NotifyFn = int (*)(void* value, intptr_t, intptr_t, char event);

// Positions of the table, read by number on both sides.
enum SharedObjectSlot : int {
    kSharedFormulas = 0,
    kSharedVariables = 1,
    kSharedFunctions = 2,
    kSharedNotify = 3,
    kSharedDataSource = 4,
    kSharedIndicatorColors = 5,
    kSharedImageList = 6,
    kSharedSupport = 7,
    kSharedAlloc = 8,
    kSharedFree = 9,
    kSharedFrameRecord = 10,
    kSharedFrameRoutine = 11,
    kSharedSlotCount = 12,
};
// The library takes a table only when it holds more than the free entry.
inline constexpr size_t kSharedMinEntries = kSharedFree + 1;

// The table as one typed record. The host builds its array of pointers from it (ToEntries) and
// the library reads the array back into it (FromEntries), so both agree on every slot.
struct SharedObjectTable {
    CMapVariabile* formulas = nullptr;  // every formula under its typed key
    CMapVariabile* variables = nullptr; // values supplied by the host
    CMapVariabile* functions = nullptr; // the system functions, filled by the library
    NotifyFn notify = nullptr;
    CKtDataSource* dataSource = nullptr;
    void* indicatorColors = nullptr; // the host's indicator-line colours
    void* imageList = nullptr;       // the host's image list
    void* support = nullptr;         // the host's formula-support object
    HostAllocFn alloc = nullptr;
    HostFreeFn free = nullptr;
    void* frameRecord = nullptr;
    void* frameRoutine = nullptr;

    // The slots in order; the host appends further entries of its own after these.
    std::vector<void*> ToEntries() const;
    // False (and the record untouched) when fewer than kSharedMinEntries entries are given.
    bool FromEntries(const std::vector<void*>& entries);
};

// The host's entries in force; without any the library's own defaults serve. The defaults are
// the one implementation of the pair: the main program's entries call them too, so either side
// frees what the other made.
void SetHostEntries(HostAllocFn alloc, HostFreeFn free);
void* DefaultHostAlloc(uintptr_t sizeOrSource, int kind);
void DefaultHostFree(void* pointer, int kind);
void* HostAlloc(uintptr_t sizeOrSource, int kind);
void HostFree(void* pointer, int kind);
// A series of n elements for a caller that writes every element, value and handle, before any is
// read: the library's own store leaves out the no-value fill (a host's entry fills as it does).
DoubleValue* HostAllocSeriesToOverwrite(uintptr_t n);
// The element count of a series made by kind kHostSeries (0 for null).
uintptr_t HostSeriesCount(const DoubleValue* series);

// Sends "Compile Data" to the main window and returns the answer (null without one).
using CompileDataSender = std::function<void*(uintptr_t wParam, void* lParam)>;
void SetCompileDataSender(const CompileDataSender& sender);
// The answer of the main window, or null when there is no main window.
void* SendCompileData(uintptr_t code, void* argument);
bool CompileDataAvailable();
// The main window answers on its own thread, which may be waiting for this one: while one of
// these is alive, this thread sends nothing to it. The thread's requests get the given answers
// instead (a screening's worker: what the main window answered for its instrument before the
// run), or none, as without a main window.
class HostRequestsOff {
public:
    explicit HostRequestsOff(CompileDataSender answers = nullptr);
    ~HostRequestsOff();
    HostRequestsOff(const HostRequestsOff&) = delete;
    HostRequestsOff& operator=(const HostRequestsOff&) = delete;

private:
    bool m_was;
    CompileDataSender m_answers;
    const CompileDataSender* m_wasAnswers;
};

} // namespace formula
