// A scripted socket and a simulated clock for connection objects, and a window that records
// their events with what the records point to.
#pragma once

#include "comm/CommLibraryTestSupport.h"
#include "comm/core/ExSession.h"
#include "common/comm/CommLibraryAbi.h"
#include "platform/base/Time.h"
#include "platform/system/Zlib.h"
#include "platform/ui/App.h"

#include <algorithm>
#include <chrono>
#include <deque>
#include <functional>

namespace tesseltest {

// Takes what the session sends (limited per call when asked) and hands it scripted reads.
class FakeSocket : public SessionSocket {
public:
    struct Script {
        std::vector<long> sendResults;  // per call: bytes taken at most; -1 would block; -2 error
        std::vector<std::vector<std::uint8_t>> sends;
        std::deque<std::vector<std::uint8_t>> reads;
        bool readEnd = false;
        int bufferSize = 0;
        int linger = -1;
        int armed = 0;
        bool open = true;
        std::string connectedTo;
    };
    explicit FakeSocket(Script& script) : s_(script) {}
    bool refuseConnect = false;
    bool Connect(const std::string& address, std::uint16_t port) override
    {
        if (refuseConnect)
            return false;
        s_.connectedTo = address + ":" + std::to_string(port);
        return true;
    }
    long Send(const void* data, std::size_t size) override
    {
        wouldBlock_ = false;
        long take = long(size);
        if (!s_.sendResults.empty()) {
            const long r = s_.sendResults.front();
            s_.sendResults.erase(s_.sendResults.begin());
            if (r == -1) {
                wouldBlock_ = true;
                return -1;
            }
            if (r < 0)
                return -1;
            take = std::min(take, r);
        }
        const auto* p = static_cast<const std::uint8_t*>(data);
        s_.sends.emplace_back(p, p + take);
        return take;
    }
    long Receive(void* buffer, std::size_t size) override
    {
        wouldBlock_ = false;
        if (s_.reads.empty()) {
            if (s_.readEnd)
                return 0;
            wouldBlock_ = true;
            return -1;
        }
        auto& front = s_.reads.front();
        const std::size_t n = std::min(size, front.size());
        std::memcpy(buffer, front.data(), n);
        front.erase(front.begin(), front.begin() + long(n));
        if (front.empty())
            s_.reads.pop_front();
        return long(n);
    }
    bool WouldBlock() const override { return wouldBlock_; }
    void SetBufferSizes(int bytes) override { s_.bufferSize = bytes; }
    void SetLinger(bool on) override { s_.linger = on ? 1 : 0; }
    void ArmSend() override { ++s_.armed; }
    void Close() override { s_.open = false; }
    bool IsOpen() const override { return s_.open; }

private:
    Script& s_;
    bool wouldBlock_ = false;
};

// A window that copies every event record and the bytes it points to.
class EventWindow : public plat::Window {
public:
    struct Event {
        plat::WParam w = 0;
        std::vector<std::int32_t> words;  // the record's int32 fields before the pointer
        std::vector<std::uint8_t> data;   // what the pointer showed (total bytes), or the text
        std::string text;
        plat::LParam raw = 0;
    };
    EventWindow()
    {
        plat::CreateParams p;
        p.className = "TesselEventWindow";
        p.style = plat::WS_POPUP;
        p.rect = plat::Rect{0, 0, 20, 20};
        create(p);
        message = plat::registerMessage(kCommDataMessageName);
    }
    std::vector<Event> events;
    std::function<plat::LParam(const Event&)> onEvent;
    plat::MsgId message = 0;

    std::vector<int> Codes() const
    {
        std::vector<int> codes;
        for (const auto& e : events) {
            if (e.words.size() > 2)
                codes.push_back(e.words[2]);
        }
        return codes;
    }
    const Event* Find(int code, int subKind = -1) const
    {
        for (const auto& e : events) {
            if (e.words.size() > 2 && e.words[2] == code && (subKind < 0 || (e.words.size() > 4 && e.words[4] == subKind)))
                return &e;
        }
        return nullptr;
    }

protected:
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override
    {
        if (msg != message)
            return plat::Window::onMessage(msg, w, l);
        Event e;
        e.w = w;
        if (w != 0) {
            e.raw = l;  // the raw-mode words carry a length, not a record
        } else if (l) {
            const auto* rec = reinterpret_cast<const std::uint8_t*>(l);
            std::int32_t size = 0;
            std::memcpy(&size, rec, 4);
            const int event = WordAt(std::vector<std::uint8_t>(rec, rec + 12), 8);
            const std::size_t words = event == kCommEventFailed ? 5 : event == kCommEventConnected ? 9 : size == 36 ? 8 : std::size_t(size) / 4;
            for (std::size_t i = 0; i < words; ++i) {
                std::int32_t v;
                std::memcpy(&v, rec + 4 * i, 4);
                e.words.push_back(v);
            }
            const void* ptr = nullptr;
            if (event == kCommEventFailed)
                ptr = reinterpret_cast<const CommFailedEventRecord*>(rec)->text;
            else if (event == kCommEventConnected)
                ptr = reinterpret_cast<const CommConnectedEventRecord*>(rec)->answer;
            else if (size == 36)
                ptr = reinterpret_cast<const CommEventRecord*>(rec)->data;
            if (event == kCommEventFailed && ptr)
                e.text = static_cast<const char*>(ptr);
            std::size_t n = 0;
            if (event == kCommEventConnected)
                n = std::size_t(e.words[5]);
            else if (size == 36)  // a part packet holds only what came so far
                n = std::size_t(std::max(0, std::min(e.words[6], e.words[7])));
            if (ptr && n)
                e.data.assign(static_cast<const std::uint8_t*>(ptr), static_cast<const std::uint8_t*>(ptr) + n);
        }
        events.push_back(e);
        return onEvent ? onEvent(events.back()) : 1;
    }
};

// Runs the loop until the condition holds or the time is up (on the machine's clock, so a test
// that holds the test clock still is bounded too).
inline bool PumpUntil(const std::function<bool()>& done, int timeoutMs = 5000)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        plat::App::processEvents(10);
    }
    return true;
}

inline std::vector<std::uint8_t> Bytes(std::initializer_list<int> values)
{
    std::vector<std::uint8_t> out;
    for (int v : values)
        out.push_back(std::uint8_t(v));
    return out;
}

inline std::vector<std::uint8_t> FrameOf(const std::string& marker, const std::vector<std::uint8_t>& payload)
{
    std::vector<std::uint8_t> f(marker.begin(), marker.end());
    const auto n = std::uint32_t(payload.size());
    for (int i = 0; i < 4; ++i)
        f.push_back(std::uint8_t(n >> (8 * i)));
    f.insert(f.end(), payload.begin(), payload.end());
    return f;
}

// The payload wrapped levels times in compressed packets, whatever its size (the send path
// would keep an incompressible one as it is).
inline std::vector<std::uint8_t> NestedCompressed(std::vector<std::uint8_t> payload, int levels)
{
    for (int i = 0; i < levels; ++i) {
        const std::vector<std::uint8_t> z = *plat::zlibCompress(payload);
        std::vector<std::uint8_t> packet(kCommCompressedHeadSize, 0);
        CommPutU16(packet.data(), kCommTypeCompressed);
        CommPutI32(packet.data() + 4, std::int32_t(z.size()));
        CommPutI32(packet.data() + 8, std::int32_t(payload.size()));
        packet.insert(packet.end(), z.begin(), z.end());
        packet.push_back(0);
        payload = std::move(packet);
    }
    return payload;
}

}  // namespace tesseltest
