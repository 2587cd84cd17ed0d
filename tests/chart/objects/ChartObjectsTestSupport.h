// What the chart-object tests share: the application object, a recording view and a
// recording send routine.
#pragma once

#include "chart/objects/KtBase.h"
#include "chart/objects/KtRequest.h"
#include "frame/session/DataRequest.h"
#include "platform/paint/Geometry.h"
#include "platform/ui/App.h"
#include "platform/ui/Window.h"
#include "view/core/KtView.h"

#include <cstdint>
#include <functional>
#include <cstdlib>
#include <vector>

namespace charttest {

inline void EnsureApp()
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "test_chart";
    static char* argv[] = {name, nullptr};
    if (!plat::App::instance())
        new plat::App(argc, argv);
}

// Runs a loop that waits for input (a drag) while a helper window feeds the scripted steps, one
// per tick of its timer; the loop's answer.
inline bool RunScripted(std::vector<std::function<void()>> steps, const std::function<bool()>& loop)
{
    struct Script : plat::Window {
        std::vector<std::function<void()>> steps;
        std::size_t at = 0;
        void onTimer(std::uint32_t) override
        {
            if (at < steps.size())
                steps[at++]();
            else
                killTimer(1);
        }
    } script;
    script.steps = std::move(steps);
    plat::CreateParams p;
    p.style = plat::WS_POPUP;
    if (!script.create(p))
        return false;
    script.setTimer(1, 1);
    return loop();
}

// Remembers every packet sent, with its flags and kind.
struct SentPacket {
    std::vector<std::uint8_t> bytes;
    std::uint32_t flags = 0;
    int kind = 0;
};

class RecordingSender {
public:
    RecordingSender()
    {
        EnsureApp();
        SetDataRequestSenderForTests([this](const std::uint8_t* p, int n, std::uint32_t flags, int kind) {
            sent.push_back({std::vector<std::uint8_t>(p, p + n), flags, kind});
            return n;
        });
    }
    ~RecordingSender() { SetDataRequestSenderForTests({}); }
    RecordingSender(const RecordingSender&) = delete;
    RecordingSender& operator=(const RecordingSender&) = delete;

    std::vector<SentPacket> sent;
};

// A view that records what the objects ask of it; its window is optional.
class RecordingView : public CKtView {
public:
    struct Invalidation {
        void* object = nullptr;
        plat::Rect saved;
    };
    // Set by the tests that look at the object's saved rectangle at the time of the call.
    std::function<plat::Rect(void*)> savedRectOf;

    void InvalidateObject(void* object) override
    {
        invalidations.push_back({object, savedRectOf && object ? savedRectOf(object) : plat::Rect{}});
    }
    plat::Window* GetViewWnd() override { return window; }
    int DispatchPageMessage(int code, void* record) override
    {
        requests.push_back({code, record});
        return 1;
    }
    // With asksInfoPath the figures' requests carry a small info-path request of their serial,
    // as a page with an info source gives; the tests of info pushes set it.
    void GetInfoPath(StockUserInfo* stock, std::uint8_t serial, int kind, std::vector<std::vector<std::uint8_t>>* out,
                     std::vector<std::int16_t>* lengths) override
    {
        if (!asksInfoPath) {
            CKtView::GetInfoPath(stock, serial, kind, out, lengths);
            return;
        }
        if (!out || !lengths) return;
        out->push_back({0x02, 0x05, serial, 0});
        lengths->push_back(4);
    }

    plat::Window* window = nullptr;
    bool asksInfoPath = false;
    std::vector<Invalidation> invalidations;
    std::vector<std::pair<int, void*>> requests;
};

// The figure asks for its data with the info index beside it, as on a page with an info source;
// the serial it asked with (other requests may draw serials after it).
inline std::uint8_t AskWithInfoPath(CKtBase& figure, RecordingView& view)
{
    view.asksInfoPath = true;
    const std::uint8_t serial = NextRequestSerial(1);
    std::vector<std::uint8_t*> buffers;
    std::vector<std::uint16_t> lengths;
    int length = 0;
    figure.GetRequestData(nullptr, serial, &length, 0, 0, &buffers, &lengths);
    view.asksInfoPath = false;
    return serial;
}

inline std::uint16_t U16At(const std::vector<std::uint8_t>& b, std::size_t at)
{
    return std::uint16_t(b.at(at) | (b.at(at + 1) << 8));
}

inline std::uint32_t U32At(const std::vector<std::uint8_t>& b, std::size_t at)
{
    return std::uint32_t(b.at(at)) | (std::uint32_t(b.at(at + 1)) << 8) | (std::uint32_t(b.at(at + 2)) << 16) |
           (std::uint32_t(b.at(at + 3)) << 24);
}

} // namespace charttest
