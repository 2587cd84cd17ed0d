#include "common/settings/DialupApi.h"

#include "platform/base/Text.h"
#include "platform/system/Library.h"

#include <algorithm>
#include <mutex>

namespace DialupApi {

struct Binding {
    plat::Library library;
    bool installed = false;  // this holder's entries are the table
    ~Binding();
};

namespace {

struct Table {
    RasEnumEntriesFn* enumEntries = nullptr;
    RasGetEntryDialParamsFn* getEntryDialParams = nullptr;
    RasSetEntryDialParamsFn* setEntryDialParams = nullptr;
    RasDialFn* dial = nullptr;
    RasHangUpFn* hangUp = nullptr;
    RasGetErrorStringFn* getErrorString = nullptr;
    RasEnumConnectionsFn* enumConnections = nullptr;
    RasGetConnectStatusFn* getConnectStatus = nullptr;
};

// Constant-initialised, and its destructor does nothing, so holders that unbind during the
// static destructors can still take it; nothing is left allocated when the library unloads.
constinit std::mutex g_tableLock;

std::mutex& Lock() { return g_tableLock; }
Table g_table;
std::weak_ptr<Binding> g_binding;

Table Current()
{
    std::lock_guard lock(Lock());
    return g_table;
}

template <typename Fn>
Fn* As(void* entry)
{
    return reinterpret_cast<Fn*>(entry);
}

// Asks a list call for at most `limit` records of N bytes, each carrying its size word.
template <typename Record, typename Call>
std::uint32_t ListRecords(std::vector<Record>& out, std::size_t limit, Call call)
{
    out.clear();
    if (limit == 0)
        return 0;
    std::vector<std::uint8_t> buffer(limit * Record::size(), 0);
    for (std::size_t i = 0; i < limit; ++i) {
        Record blank;
        std::copy(blank.bytes.begin(), blank.bytes.end(), buffer.begin() + std::ptrdiff_t(i * Record::size()));
    }
    std::uint32_t bytes = std::uint32_t(buffer.size());
    std::uint32_t count = 0;
    const std::uint32_t result = call(buffer.data(), &bytes, &count);
    if (result != 0)
        return result;
    // Never more than the buffer holds, whatever the library says.
    const std::size_t n = std::min<std::size_t>(count, limit);
    out.resize(n);
    for (std::size_t i = 0; i < n; ++i)
        out[i].CopyBytes(0, buffer.data() + i * Record::size(), Record::size());
    return 0;
}

}  // namespace

Binding::~Binding()
{
    if (!installed)
        return;  // a refused library never filled the table (and Bind holds the lock then)
    std::lock_guard lock(Lock());
    g_table = Table{};
}

std::shared_ptr<Binding> Bind(const std::string& absolutePath)
{
    std::lock_guard lock(Lock());
    if (std::shared_ptr<Binding> bound = g_binding.lock())
        return bound;
    auto binding = std::make_shared<Binding>();
    if (!binding->library.load(absolutePath))
        return nullptr;
    std::array<void*, kDialupEntryNames.size()> entries{};
    for (std::size_t i = 0; i < entries.size(); ++i) {
        entries[i] = binding->library.resolve(kDialupEntryNames[i]);
        if (!entries[i])
            return nullptr;  // all or nothing: the holder frees the library
    }
    g_table.enumEntries = As<RasEnumEntriesFn>(entries[0]);
    g_table.getEntryDialParams = As<RasGetEntryDialParamsFn>(entries[1]);
    g_table.setEntryDialParams = As<RasSetEntryDialParamsFn>(entries[2]);
    g_table.dial = As<RasDialFn>(entries[3]);
    g_table.hangUp = As<RasHangUpFn>(entries[4]);
    g_table.getErrorString = As<RasGetErrorStringFn>(entries[5]);
    g_table.enumConnections = As<RasEnumConnectionsFn>(entries[6]);
    g_table.getConnectStatus = As<RasGetConnectStatusFn>(entries[7]);
    binding->installed = true;
    g_binding = binding;
    return binding;
}

bool IsBound() { return Current().dial != nullptr; }

std::uint32_t EnumEntries(std::vector<RasEntryName>& entries, std::size_t limit)
{
    const Table t = Current();
    if (!t.enumEntries) {
        entries.clear();
        return kDialupNotBound;
    }
    return ListRecords(entries, limit, [&](std::uint8_t* buffer, std::uint32_t* bytes, std::uint32_t* count) {
        return t.enumEntries(nullptr, nullptr, buffer, bytes, count);
    });
}

std::uint32_t GetEntryDialParams(RasDialParams& params, bool& hasPassword)
{
    const Table t = Current();
    hasPassword = false;
    if (!t.getEntryDialParams)
        return kDialupNotBound;
    params.SetU32(RasDialParams::kSize, kRasDialParamsSize);
    std::int32_t flag = 0;
    const std::uint32_t result = t.getEntryDialParams(nullptr, params.data(), &flag);
    hasPassword = flag != 0;
    return result;
}

std::uint32_t SetEntryDialParams(const RasDialParams& params, bool removePassword)
{
    const Table t = Current();
    if (!t.setEntryDialParams)
        return kDialupNotBound;
    return t.setEntryDialParams(nullptr, params.data(), removePassword ? 1 : 0);
}

std::uint32_t Dial(const RasDialParams& params, RasDialNotifier notifier, std::uint32_t& connection)
{
    const Table t = Current();
    if (!t.dial)
        return kDialupNotBound;
    return t.dial(nullptr, nullptr, params.data(), 0, notifier, &connection);
}

std::uint32_t HangUp(std::uint32_t connection)
{
    const Table t = Current();
    return t.hangUp ? t.hangUp(connection) : kDialupNotBound;
}

std::string GetErrorString(std::uint32_t error)
{
    const Table t = Current();
    if (!t.getErrorString)
        return {};
    char buffer[kDialupErrorTextSize] = {};
    if (t.getErrorString(error, buffer, sizeof(buffer)) != 0)
        return {};
    buffer[sizeof(buffer) - 1] = 0;  // a library that fills the whole buffer still ends here
    return plat::fromGbk(buffer);
}

std::uint32_t EnumConnections(std::vector<RasConn>& connections, std::size_t limit)
{
    const Table t = Current();
    if (!t.enumConnections) {
        connections.clear();
        return kDialupNotBound;
    }
    return ListRecords(connections, limit, [&](std::uint8_t* buffer, std::uint32_t* bytes, std::uint32_t* count) {
        return t.enumConnections(buffer, bytes, count);
    });
}

std::uint32_t GetConnectStatus(std::uint32_t connection, RasConnStatus& status)
{
    const Table t = Current();
    if (!t.getConnectStatus)
        return kDialupNotBound;
    status.SetU32(RasConnStatus::kSize, kRasConnStatusSize);
    return t.getConnectStatus(connection, status.data());
}

}  // namespace DialupApi
