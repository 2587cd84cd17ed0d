// What the frame-request tests share: a frame, the packets the frame sends, and a page that
// answers with a request of its own.
#pragma once

#include "host/Messages.h"
#include "chart/objects/KtDrawObj.h"
#include "frame/FrameTestSupport.h"
#include "frame/session/DataRequest.h"
#include "view/ViewCutPage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace requesttest {

struct SentPacket {
    std::vector<std::uint8_t> bytes;
    std::uint32_t flags = 0;
    int kind = 0;
};

// A figure that counts its data requests.
class CountingFigure : public CKtDrawObj {
public:
    void AskData() override { ++asks; }
    int asks = 0;
};

// A page with a fixed request (type 0x0A0B) and, when multi, a main figure.
class RequestPage : public CViewCutPage {
public:
    ~RequestPage() override { destroy(); }
    std::uint8_t* BuildRequest(StockUserInfo** stock, std::uint8_t serial, int* outLength, int, int,
                               std::vector<std::uint8_t*>*, std::vector<std::uint16_t>*) override
    {
        request.assign(24, 0);
        request[0] = 0x0B;
        request[1] = 0x0A;
        request[2] = serial;
        *outLength = int(request.size());
        return request.data();
    }
    bool IsMultiView() override { return multi; }
    CKtDrawObj* GetMainFigure() override { return &figure; }
    int OnCodeSelected(int key, const StockUserInfo*, int, int) override
    {
        selectedKeys.push_back(key);
        return 1;
    }
    int OpenCodeInPage(const formula::FormulaParamInfo* record, int viewType, int flag) override
    {
        if (record) opened.push_back(*record);
        return 1;
    }
    std::vector<std::uint8_t> request;
    bool multi = false;
    CountingFigure figure;
    std::vector<int> selectedKeys;
    std::vector<formula::FormulaParamInfo> opened;
};

class RequestFrameTest : public frametest::FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        SetDataRequestSenderForTests([this](const std::uint8_t* p, int n, std::uint32_t flags, int kind) {
            sent.push_back({std::vector<std::uint8_t>(p, p + n), flags, kind});
            return n;
        });
        frame = Open("requests", plat::Rect{0, 0, 800, 600});
        ASSERT_NE(frame, nullptr);
        sent.clear();
    }
    void TearDown() override
    {
        SetDataRequestSenderForTests({});
        FrameTest::TearDown();
    }
    plat::WParam Row(int n) const { return plat::registerMessage(kMsgGetMain) + plat::WParam(n); }
    plat::LParam Send(int n, plat::LParam l = 0)
    {
        return plat::sendMessage(frame->id(), plat::registerMessage(kMsgGetMain), Row(n), l);
    }
    template <class T>
    void Post(int n, std::unique_ptr<T> payload)
    {
        ASSERT_TRUE(plat::postMessage(frame->id(), plat::registerMessage(kMsgGetMain), Row(n), std::move(payload)));
        plat::App::processEvents(0);
    }
    // The parts of a combined request (type 0x8FFE: count at 16, lengths from 18).
    static std::vector<std::vector<std::uint8_t>> Parts(const std::vector<std::uint8_t>& packet)
    {
        std::vector<std::vector<std::uint8_t>> parts;
        if (packet.size() < 18 || (packet[0] | packet[1] << 8) != 0x8FFE) return parts;
        const int count = std::int16_t(packet[16] | packet[17] << 8);
        std::size_t at = 18 + std::size_t(count) * 2;
        for (int i = 0; i < count; ++i) {
            const auto length = std::size_t(std::uint16_t(packet[18 + 2 * i] | packet[19 + 2 * i] << 8));
            if (at + length > packet.size()) break;
            parts.emplace_back(packet.begin() + std::ptrdiff_t(at), packet.begin() + std::ptrdiff_t(at + length));
            at += length;
        }
        return parts;
    }
    static std::uint16_t TypeOf(const std::vector<std::uint8_t>& p) { return p.size() < 2 ? 0 : std::uint16_t(p[0] | p[1] << 8); }
    CKtChildFrame* frame = nullptr;
    std::vector<SentPacket> sent;
};

} // namespace requesttest
