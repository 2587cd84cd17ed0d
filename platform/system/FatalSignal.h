// A process-wide hook for fatal signals (bad memory access, illegal instruction, arithmetic
// fault, bus error, trap, abort): the handler gets the fault and the registers on a stack of
// its own, then the handler that was there before runs, or the default action.
#pragma once

#include <cstddef>
#include <cstdint>

namespace plat {

// What went wrong, independent of the signal numbering of the system.
enum class FaultCause {
    AccessViolation,      // an address that is not mapped or not allowed
    IllegalInstruction,
    IntDivideByZero,
    IntOverflow,
    FltDivideByZero,
    FltOverflow,
    FltUnderflow,
    FltInexactResult,
    FltInvalidOperation,
    FltSubscript,         // an array subscript out of range
    Misaligned,           // a bus error for an unaligned address
    PageError,            // a bus error for a page that could not be read in
    Breakpoint,
    Other,                // abort and arithmetic faults of unknown kind: see the signal
};

// The registers of the faulting thread. `x86_64` tells whether the named x86-64 registers are
// filled; the program counter, stack and frame pointers are filled on every machine.
struct FaultRegisters {
    bool x86_64 = false;
    std::uint64_t pc = 0;
    std::uint64_t sp = 0;
    std::uint64_t fp = 0;
    std::uint64_t rax = 0, rbx = 0, rcx = 0, rdx = 0, rsi = 0, rdi = 0;
    std::uint64_t flags = 0;
    std::uint16_t cs = 0, ss = 0, ds = 0, es = 0, fs = 0, gs = 0;
};

struct FaultInfo {
    int signal = 0;
    const char* signalName = "";  // "SIGSEGV", ...; from a fixed table
    FaultCause cause = FaultCause::Other;
    std::uintptr_t dataAddress = 0;  // the address the fault was about, when the system says
    FaultRegisters registers;
};

// Runs inside the signal handler: only async-signal-safe work (no allocation, no stdio, no
// locks), no exceptions.
using FatalSignalHandler = void (*)(const FaultInfo& info, void* context) noexcept;

// Installs the handler for SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGTRAP and SIGABRT, keeping the
// handlers that were set before, and gives the calling thread an alternate signal stack (so
// a stack overflow still reaches the handler). False when a handler is installed already.
bool installFatalSignalHandler(FatalSignalHandler handler, void* context);
// Puts the previous handlers back; nothing when none is installed.
void removeFatalSignalHandler();
bool isFatalSignalHandlerInstalled();

// The name of a signal number from a fixed table ("SIG?" when it is not in the table).
const char* fatalSignalName(int signal) noexcept;

// Reads size bytes of the own address space without faulting: false when any of them is not
// readable. Safe inside a signal handler.
bool readSelfMemory(std::uintptr_t address, void* out, std::size_t size) noexcept;

// The loaded file that maps an address: its mapped segments are numbered from 1 in address
// order; offset is the address's distance from the start of its segment. Safe inside a
// signal handler (it reads the system's map of the process with plain system calls).
struct ModuleSegment {
    static constexpr std::size_t kPathSize = 512;
    int segment = 0;
    std::uintptr_t offset = 0;
    char path[kPathSize] = {};  // cut to fit, always terminated
};
bool findModuleSegment(std::uintptr_t address, ModuleSegment& out) noexcept;

// Sleeps the calling thread; safe inside a signal handler.
void signalSafeSleep(int milliseconds) noexcept;

// Appending to a file from inside a signal handler: plain system calls, no buffering; the
// file is created when missing (mode 0644) and flushed to the disk when closed.
class SignalSafeAppend {
public:
    explicit SignalSafeAppend(const char* path) noexcept;
    ~SignalSafeAppend();
    SignalSafeAppend(const SignalSafeAppend&) = delete;
    SignalSafeAppend& operator=(const SignalSafeAppend&) = delete;

    bool isOpen() const noexcept { return m_fd >= 0; }
    // Writes all bytes (retrying short writes); false when the system refused some.
    bool write(const char* data, std::size_t size) noexcept;

private:
    int m_fd = -1;
};

}  // namespace plat
