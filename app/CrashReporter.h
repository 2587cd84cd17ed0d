// The crash report: when the program dies of a fault, a plain-text report with the fault, the
// registers and the call stack is appended to <program>.RPT beside the program.
#pragma once

#include "platform/system/FatalSignal.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

class CrashReporter {
public:
    static constexpr std::size_t kPathSize = 4096;
    static constexpr std::size_t kLineSize = 1024;
    // More frames than any real stack holds: a bound for a corrupt chain.
    static constexpr int kMaxFrames = 256;

    // Installs the report for the running program (process-wide, once; the object must stay
    // until the program ends).
    CrashReporter();
    // A report writer for the given file; installed only when asked.
    CrashReporter(const std::string& reportPath, bool install);
    ~CrashReporter();
    CrashReporter(const CrashReporter&) = delete;
    CrashReporter& operator=(const CrashReporter&) = delete;

    // The program path with an extension of 3 or more characters replaced by "RPT", else
    // with ".RPT" appended.
    static std::string ReportPathFor(std::string_view programPath);
    const char* GetReportPath() const { return m_szReportPath; }
    bool IsInstalled() const { return m_bInstalled; }

    // The fatal-signal hook: writes one report (the platform then runs the handler that was
    // there before, or the default action).
    static void Filter(const plat::FaultInfo& info, void* reporter) noexcept;
    // Appends one report; false when the file cannot be opened. Signal-safe.
    bool WriteReport(const plat::FaultInfo& info) noexcept;

    // The exception code and name of a fault.
    struct ExceptionName {
        std::uint32_t code;
        const char* name;
    };
    static ExceptionName NameOf(const plat::FaultInfo& info) noexcept;

    // The module, segment (from 1) and offset of an address; segment 0, offset 0 and no
    // module when it lies in no loaded file.
    static bool GetLogicalAddress(std::uintptr_t address, plat::ModuleSegment& out) noexcept;

private:
    // The line being formatted: text and fixed-width upper-case hex, cut at the buffer's end.
    void Put(const char* text) noexcept;
    void PutHex(std::uint64_t value, int digits) noexcept;
    // A piece of a line: its text, then the value in that many hex digits (none for 0).
    struct Field {
        const char* text;
        std::uint64_t value = 0;
        int digits = 0;
    };
    // Formats the pieces as one line and writes it.
    void WriteFields(plat::SignalSafeAppend& out, std::initializer_list<Field> fields) noexcept;
    void WriteRegisters(plat::SignalSafeAppend& out, const plat::FaultRegisters& regs) noexcept;
    void WriteStackWalk(plat::SignalSafeAppend& out, std::uint64_t pc, std::uint64_t fp) noexcept;
    void WriteLine(plat::SignalSafeAppend& out) noexcept;

    char m_szReportPath[kPathSize] = {};
    char m_szLine[kLineSize] = {};
    std::size_t m_nLine = 0;
    std::atomic<bool> m_busy{false};
    bool m_bInstalled = false;
};
