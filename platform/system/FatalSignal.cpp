#include "platform/system/FatalSignal.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>

#include <fcntl.h>
#include <sys/uio.h>
#include <ucontext.h>
#include <unistd.h>

namespace plat {

namespace {

constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGTRAP, SIGABRT};
constexpr std::size_t kFatalSignalCount = sizeof(kFatalSignals) / sizeof(kFatalSignals[0]);
// Room for the handler's fixed buffers and the frames of the calls it makes.
constexpr std::size_t kAltStackSize = 256 * 1024;

struct FatalSignalState {
    std::atomic<bool> installed{false};
    FatalSignalHandler handler = nullptr;
    void* context = nullptr;
    struct sigaction previous[kFatalSignalCount] = {};
};

FatalSignalState g_fatal;
alignas(16) char g_altStack[kAltStackSize];

int fatalSignalIndex(int sig) noexcept
{
    for (std::size_t i = 0; i < kFatalSignalCount; ++i)
        if (kFatalSignals[i] == sig) return int(i);
    return -1;
}

FaultCause causeOf(int sig, int code) noexcept
{
    switch (sig) {
    case SIGSEGV:
        return FaultCause::AccessViolation;
    case SIGILL:
        return FaultCause::IllegalInstruction;
    case SIGTRAP:
        return FaultCause::Breakpoint;
    case SIGBUS:
        return code == BUS_ADRALN ? FaultCause::Misaligned : FaultCause::PageError;
    case SIGFPE:
        switch (code) {
        case FPE_INTDIV: return FaultCause::IntDivideByZero;
        case FPE_INTOVF: return FaultCause::IntOverflow;
        case FPE_FLTDIV: return FaultCause::FltDivideByZero;
        case FPE_FLTOVF: return FaultCause::FltOverflow;
        case FPE_FLTUND: return FaultCause::FltUnderflow;
        case FPE_FLTRES: return FaultCause::FltInexactResult;
        case FPE_FLTINV: return FaultCause::FltInvalidOperation;
        case FPE_FLTSUB: return FaultCause::FltSubscript;
        default: return FaultCause::Other;
        }
    default:
        return FaultCause::Other;
    }
}

void fillRegisters(const void* uc, FaultRegisters& out) noexcept
{
    if (!uc) return;
    const auto* u = static_cast<const ucontext_t*>(uc);
#if defined(__x86_64__)
    const greg_t* g = u->uc_mcontext.gregs;
    out.x86_64 = true;
    out.pc = std::uint64_t(g[REG_RIP]);
    out.sp = std::uint64_t(g[REG_RSP]);
    out.fp = std::uint64_t(g[REG_RBP]);
    out.rax = std::uint64_t(g[REG_RAX]);
    out.rbx = std::uint64_t(g[REG_RBX]);
    out.rcx = std::uint64_t(g[REG_RCX]);
    out.rdx = std::uint64_t(g[REG_RDX]);
    out.rsi = std::uint64_t(g[REG_RSI]);
    out.rdi = std::uint64_t(g[REG_RDI]);
    out.flags = std::uint64_t(g[REG_EFL]);
    const auto csgsfs = std::uint64_t(g[REG_CSGSFS]);
    out.cs = std::uint16_t(csgsfs);
    out.gs = std::uint16_t(csgsfs >> 16);
    out.fs = std::uint16_t(csgsfs >> 32);
    // The kernel does not save these three in 64-bit mode; they never change in user space.
    std::uint16_t ss = 0, ds = 0, es = 0;
    asm volatile("mov %%ss, %0" : "=r"(ss));
    asm volatile("mov %%ds, %0" : "=r"(ds));
    asm volatile("mov %%es, %0" : "=r"(es));
    out.ss = ss;
    out.ds = ds;
    out.es = es;
#elif defined(__aarch64__)
    out.pc = std::uint64_t(u->uc_mcontext.pc);
    out.sp = std::uint64_t(u->uc_mcontext.sp);
    out.fp = std::uint64_t(u->uc_mcontext.regs[29]);
    out.flags = std::uint64_t(u->uc_mcontext.pstate);
#else
    (void)u;
#endif
}

// The default action, as if no handler had been set: the signal is blocked while this runs,
// so the raised one arrives as the handler returns.
void runDefaultAction(int sig) noexcept
{
    struct sigaction dfl = {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    sigaction(sig, &dfl, nullptr);
    raise(sig);
}

void onFatalSignal(int sig, siginfo_t* si, void* uc)
{
    const int savedErrno = errno;
    const int index = fatalSignalIndex(sig);
    if (g_fatal.installed.load() && g_fatal.handler) {
        FaultInfo info;
        info.signal = sig;
        info.signalName = fatalSignalName(sig);
        // A code above 0 says the kernel raised it for a fault; a sent signal has no cause.
        const int code = si ? si->si_code : 0;
        info.cause = code > 0 || sig == SIGSEGV || sig == SIGILL || sig == SIGTRAP
                         ? causeOf(sig, code)
                         : FaultCause::Other;
        if (si && code > 0) info.dataAddress = reinterpret_cast<std::uintptr_t>(si->si_addr);
        fillRegisters(uc, info.registers);
        g_fatal.handler(info, g_fatal.context);
    }
    errno = savedErrno;
    if (index < 0) return;
    const struct sigaction& prev = g_fatal.previous[index];
    if ((prev.sa_flags & SA_SIGINFO) && prev.sa_sigaction) {
        prev.sa_sigaction(sig, si, uc);
        return;
    }
    if (!(prev.sa_flags & SA_SIGINFO) && prev.sa_handler != SIG_DFL && prev.sa_handler != SIG_IGN) {
        prev.sa_handler(sig);
        return;
    }
    // No handler before (or one that ignored it, which a fault can't be): the process ends.
    runDefaultAction(sig);
}

void ensureAltStack() noexcept
{
    stack_t current = {};
    if (sigaltstack(nullptr, &current) == 0 && !(current.ss_flags & SS_DISABLE)) return;
    stack_t ss = {};
    ss.ss_sp = g_altStack;
    ss.ss_size = sizeof(g_altStack);
    ss.ss_flags = 0;
    sigaltstack(&ss, nullptr);
}

// Parses a hexadecimal number at p; p moves past it.
std::uintptr_t parseHex(const char*& p, const char* end) noexcept
{
    std::uintptr_t v = 0;
    for (; p < end; ++p) {
        const char c = *p;
        int d;
        if (c >= '0' && c <= '9') d = c - '0';
        else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
        else break;
        v = (v << 4) | std::uintptr_t(d);
    }
    return v;
}

void copyCut(char* to, std::size_t size, const char* from, std::size_t n) noexcept
{
    if (n >= size) n = size - 1;
    std::memcpy(to, from, n);
    to[n] = 0;
}

// Walks the lines of the process's map, one line at a time.
struct MapsScan {
    std::uintptr_t address;
    ModuleSegment& out;
    char lastPath[ModuleSegment::kPathSize] = {};
    int segment = 0;
    bool found = false;
    bool done = false;

    // One line without its line feed: "start-end perms offset dev inode   path".
    void line(const char* p, const char* end) noexcept
    {
        const std::uintptr_t start = parseHex(p, end);
        if (p >= end || *p != '-') return;
        ++p;
        const std::uintptr_t stop = parseHex(p, end);
        // Skip the four fields after the range, then the blanks before the path.
        for (int field = 0; field < 4 && p < end; ++field) {
            while (p < end && *p == ' ') ++p;
            while (p < end && *p != ' ') ++p;
        }
        while (p < end && *p == ' ') ++p;
        const bool isFile = p < end && *p == '/';
        if (isFile) {
            char path[ModuleSegment::kPathSize];
            copyCut(path, sizeof(path), p, std::size_t(end - p));
            if (std::strcmp(path, lastPath) == 0) {
                ++segment;
            } else {
                segment = 1;
                std::memcpy(lastPath, path, sizeof(path));
            }
        }
        if (address < start || address >= stop) return;
        done = true;
        if (!isFile) return;
        found = true;
        out.segment = segment;
        out.offset = address - start;
        std::memcpy(out.path, lastPath, sizeof(out.path));
    }
};

}  // namespace

bool installFatalSignalHandler(FatalSignalHandler handler, void* context)
{
    if (!handler || g_fatal.installed.load()) return false;
    g_fatal.handler = handler;
    g_fatal.context = context;
    ensureAltStack();
    struct sigaction sa = {};
    sa.sa_sigaction = onFatalSignal;
    sa.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&sa.sa_mask);
    for (std::size_t i = 0; i < kFatalSignalCount; ++i)
        sigaction(kFatalSignals[i], &sa, &g_fatal.previous[i]);
    g_fatal.installed.store(true);
    return true;
}

void removeFatalSignalHandler()
{
    if (!g_fatal.installed.load()) return;
    for (std::size_t i = 0; i < kFatalSignalCount; ++i)
        sigaction(kFatalSignals[i], &g_fatal.previous[i], nullptr);
    g_fatal.installed.store(false);
    g_fatal.handler = nullptr;
    g_fatal.context = nullptr;
}

bool isFatalSignalHandlerInstalled() { return g_fatal.installed.load(); }

const char* fatalSignalName(int signal) noexcept
{
    struct Name {
        int number;
        const char* name;
    };
    static constexpr Name kNames[] = {
        {SIGHUP, "SIGHUP"},   {SIGINT, "SIGINT"},   {SIGQUIT, "SIGQUIT"}, {SIGILL, "SIGILL"},
        {SIGTRAP, "SIGTRAP"}, {SIGABRT, "SIGABRT"}, {SIGBUS, "SIGBUS"},   {SIGFPE, "SIGFPE"},
        {SIGKILL, "SIGKILL"}, {SIGUSR1, "SIGUSR1"}, {SIGSEGV, "SIGSEGV"}, {SIGUSR2, "SIGUSR2"},
        {SIGPIPE, "SIGPIPE"}, {SIGALRM, "SIGALRM"}, {SIGTERM, "SIGTERM"}, {SIGSYS, "SIGSYS"},
    };
    for (const Name& n : kNames)
        if (n.number == signal) return n.name;
    return "SIG?";
}

bool readSelfMemory(std::uintptr_t address, void* out, std::size_t size) noexcept
{
    if (size == 0) return true;
    if (!out || address == 0) return false;
    struct iovec local = {out, size};
    struct iovec remote = {reinterpret_cast<void*>(address), size};
    const ssize_t n = process_vm_readv(getpid(), &local, 1, &remote, 1, 0);
    if (n == ssize_t(size)) return true;
    if (n >= 0 || (errno != ENOSYS && errno != EPERM)) return false;
    // Where the call is not allowed: a pipe takes the bytes, and refuses unreadable ones.
    int fds[2];
    if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) return false;
    bool ok = write(fds[1], reinterpret_cast<const void*>(address), size) == ssize_t(size) &&
              read(fds[0], out, size) == ssize_t(size);
    close(fds[0]);
    close(fds[1]);
    return ok;
}

bool findModuleSegment(std::uintptr_t address, ModuleSegment& out) noexcept
{
    out.segment = 0;
    out.offset = 0;
    out.path[0] = 0;
    const int fd = open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    MapsScan scan{address, out};
    char chunk[4096];
    char line[ModuleSegment::kPathSize + 128];
    std::size_t lineLen = 0;  // a line longer than the buffer is cut (only its path's end)
    while (!scan.done) {
        const ssize_t n = read(fd, chunk, sizeof(chunk));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        for (ssize_t i = 0; i < n && !scan.done; ++i) {
            if (chunk[i] == '\n') {
                scan.line(line, line + lineLen);
                lineLen = 0;
            } else if (lineLen < sizeof(line)) {
                line[lineLen++] = chunk[i];
            }
        }
    }
    if (!scan.done && lineLen > 0) scan.line(line, line + lineLen);
    close(fd);
    return scan.found;
}

void signalSafeSleep(int milliseconds) noexcept
{
    if (milliseconds <= 0) return;
    timespec left = {milliseconds / 1000, long(milliseconds % 1000) * 1000000L};
    while (nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
}

SignalSafeAppend::SignalSafeAppend(const char* path) noexcept
{
    if (path && *path) m_fd = open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
}

SignalSafeAppend::~SignalSafeAppend()
{
    if (m_fd < 0) return;
    fsync(m_fd);
    close(m_fd);
}

bool SignalSafeAppend::write(const char* data, std::size_t size) noexcept
{
    if (m_fd < 0) return false;
    while (size > 0) {
        const ssize_t n = ::write(m_fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= std::size_t(n);
    }
    return true;
}

}  // namespace plat
