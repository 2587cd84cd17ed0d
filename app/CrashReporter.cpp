#include "app/CrashReporter.h"

#include "platform/system/Process.h"

#include <cstring>

namespace {

constexpr const char* kCrashReportExtension = "RPT";
// An extension shorter than this is kept and the report's appended after it.
constexpr std::size_t kCrashMinReplacedExtension = 3;
constexpr int kCrashAddressDigits = 2 * int(sizeof(std::uintptr_t));
// How long a second faulting thread waits for the first one's report before going on.
constexpr int kCrashBusyWaitSteps = 200;
constexpr int kCrashBusyWaitStepMs = 10;

constexpr const char* kCrashSeparatorLine = "//=====================================================\n";
constexpr const char* kCrashStackHeader = "Address   Frame     Logical addr  Module\n";

} // namespace

CrashReporter::CrashReporter() : CrashReporter(ReportPathFor(plat::currentExecutablePath()), true) {}

CrashReporter::CrashReporter(const std::string& reportPath, bool install)
{
    // A path that does not fit writes no report rather than a report somewhere else.
    if (reportPath.size() < sizeof(m_szReportPath))
        std::memcpy(m_szReportPath, reportPath.c_str(), reportPath.size() + 1);
    if (install) m_bInstalled = plat::installFatalSignalHandler(&CrashReporter::Filter, this);
}

CrashReporter::~CrashReporter()
{
    if (m_bInstalled) plat::removeFatalSignalHandler();
}

std::string CrashReporter::ReportPathFor(std::string_view programPath)
{
    std::string path(programPath);
    if (path.empty()) return path;
    const std::size_t slash = path.rfind('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t dot = path.rfind('.');
    if (dot != std::string::npos && dot >= nameStart && path.size() - dot - 1 >= kCrashMinReplacedExtension)
        return path.substr(0, dot + 1) + kCrashReportExtension;
    return path + "." + kCrashReportExtension;
}

void CrashReporter::Filter(const plat::FaultInfo& info, void* reporter) noexcept
{
    if (reporter) static_cast<CrashReporter*>(reporter)->WriteReport(info);
}

CrashReporter::ExceptionName CrashReporter::NameOf(const plat::FaultInfo& info) noexcept
{
    using plat::FaultCause;
    switch (info.cause) {
    case FaultCause::AccessViolation: return {0xC0000005, "ACCESS_VIOLATION"};
    case FaultCause::IllegalInstruction: return {0xC000001D, "ILLEGAL_INSTRUCTION"};
    case FaultCause::IntDivideByZero: return {0xC0000094, "INT_DIVIDE_BY_ZERO"};
    case FaultCause::IntOverflow: return {0xC0000095, "INT_OVERFLOW"};
    case FaultCause::FltDivideByZero: return {0xC000008E, "FLT_DIVIDE_BY_ZERO"};
    case FaultCause::FltOverflow: return {0xC0000091, "FLT_OVERFLOW"};
    case FaultCause::FltUnderflow: return {0xC0000093, "FLT_UNDERFLOW"};
    case FaultCause::FltInexactResult: return {0xC000008F, "FLT_INEXACT_RESULT"};
    case FaultCause::FltInvalidOperation: return {0xC0000090, "FLT_INVALID_OPERATION"};
    case FaultCause::FltSubscript: return {0xC000008C, "ARRAY_BOUNDS_EXCEEDED"};
    case FaultCause::Misaligned: return {0x80000002, "DATATYPE_MISALIGNMENT"};
    case FaultCause::PageError: return {0xC0000006, "IN_PAGE_ERROR"};
    case FaultCause::Breakpoint: return {0x80000003, "BREAKPOINT"};
    case FaultCause::Other: break;
    }
    return {std::uint32_t(info.signal), info.signalName ? info.signalName : ""};
}

bool CrashReporter::GetLogicalAddress(std::uintptr_t address, plat::ModuleSegment& out) noexcept
{
    return plat::findModuleSegment(address, out);
}

void CrashReporter::Put(const char* text) noexcept
{
    while (text && *text && m_nLine + 1 < sizeof(m_szLine)) m_szLine[m_nLine++] = *text++;
}

void CrashReporter::PutHex(std::uint64_t value, int digits) noexcept
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    for (int i = digits - 1; i >= 0; --i) {
        if (m_nLine + 1 >= sizeof(m_szLine)) return;
        m_szLine[m_nLine++] = kDigits[(value >> (4 * i)) & 0xF];
    }
}

void CrashReporter::WriteLine(plat::SignalSafeAppend& out) noexcept
{
    out.write(m_szLine, m_nLine);  // a failed write is not retried: there is nothing else to do
    m_nLine = 0;
}

void CrashReporter::WriteFields(plat::SignalSafeAppend& out, std::initializer_list<Field> fields) noexcept
{
    for (const Field& f : fields) {
        Put(f.text);
        if (f.digits > 0) PutHex(f.value, f.digits);
    }
    WriteLine(out);
}

bool CrashReporter::WriteReport(const plat::FaultInfo& info) noexcept
{
    // One report at a time: a second faulting thread waits for the first one's.
    bool expected = false;
    int waited = 0;
    while (!m_busy.compare_exchange_strong(expected, true)) {
        expected = false;
        if (++waited > kCrashBusyWaitSteps) return false;
        plat::signalSafeSleep(kCrashBusyWaitStepMs);
    }
    bool written = false;
    {
        plat::SignalSafeAppend out(m_szReportPath);
        if (out.isOpen()) {
            m_nLine = 0;
            const plat::FaultRegisters& regs = info.registers;
            WriteFields(out, {{kCrashSeparatorLine}});
            const ExceptionName name = NameOf(info);
            WriteFields(out, {{"Exception code: ", name.code, 8}, {" "}, {name.name}, {"\n"}});
            plat::ModuleSegment where;
            GetLogicalAddress(std::uintptr_t(regs.pc), where);
            WriteFields(out, {{"Fault address:  ", regs.pc, kCrashAddressDigits},
                              {" ", std::uint64_t(where.segment), 2},
                              {":", where.offset, kCrashAddressDigits},
                              {" "}, {where.path}, {"\n"}});
            WriteFields(out, {{"\nRegisters:\n"}});
            WriteRegisters(out, regs);
            WriteFields(out, {{"\nCall stack:\n"}, {kCrashStackHeader}});
            WriteStackWalk(out, regs.pc, regs.fp);
            WriteFields(out, {{"\n"}});
            written = true;
        }
    }
    m_busy.store(false);
    return written;
}

void CrashReporter::WriteRegisters(plat::SignalSafeAppend& out, const plat::FaultRegisters& regs) noexcept
{
    if (regs.x86_64) {
        WriteFields(out, {{"RAX:", regs.rax, 16}, {"\nRBX:", regs.rbx, 16}, {"\nRCX:", regs.rcx, 16},
                          {"\nRDX:", regs.rdx, 16}, {"\nRSI:", regs.rsi, 16}, {"\nRDI:", regs.rdi, 16},
                          {"\n"}});
        WriteFields(out, {{"CS:RIP:", regs.cs, 4}, {":", regs.pc, 16}, {"\n"}});
        WriteFields(out, {{"SS:RSP:", regs.ss, 4}, {":", regs.sp, 16}, {"  RBP:", regs.fp, 16}, {"\n"}});
        WriteFields(out, {{"DS:", regs.ds, 4}, {"  ES:", regs.es, 4}, {"  FS:", regs.fs, 4},
                          {"  GS:", regs.gs, 4}, {"\n"}});
    } else {
        // Other machines: the program counter and the stack and frame pointers.
        WriteFields(out, {{"PC:", regs.pc, 16}, {"\n"}});
        WriteFields(out, {{"SP:", regs.sp, 16}, {"  FP:", regs.fp, 16}, {"\n"}});
    }
    WriteFields(out, {{"Flags:", regs.flags, 16}, {"\n"}});
}

void CrashReporter::WriteStackWalk(plat::SignalSafeAppend& out, std::uint64_t pc, std::uint64_t fp) noexcept
{
    // A frame holds the caller's frame pointer and then the return address.
    constexpr std::uint64_t kWord = sizeof(std::uintptr_t);
    for (int frame = 0; frame < kMaxFrames; ++frame) {
        plat::ModuleSegment where;
        GetLogicalAddress(std::uintptr_t(pc), where);
        WriteFields(out, {{"", pc, kCrashAddressDigits}, {"  ", fp, kCrashAddressDigits},
                          {"  ", std::uint64_t(where.segment), 4}, {":", where.offset, kCrashAddressDigits},
                          {" "}, {where.path}, {"\n"}});

        std::uintptr_t words[2] = {};
        if (!plat::readSelfMemory(std::uintptr_t(fp), words, sizeof(words))) return;
        const std::uint64_t nextFp = words[0];
        const std::uint64_t nextPc = words[1];
        if (nextFp % kWord != 0 || nextFp <= fp) return;
        std::uintptr_t probe[2];
        if (!plat::readSelfMemory(std::uintptr_t(nextFp), probe, sizeof(probe))) return;
        pc = nextPc;
        fp = nextFp;
    }
}
