#include "chart/right/RightDispBase.h"

#include "chart/objects/KtRequest.h"
#include "host/CommandIds.h"
#include "host/RequestChannel.h"
#include "platform/base/ClassRegistry.h"
#include "platform/paint/Dc.h"

namespace {

plat::ClassRegistration<CKtBase, CRightDispBase> g_registration("CRightDispBase");

void PutLe32(std::uint8_t* p, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = std::uint8_t(v >> (8 * i));
}

} // namespace

CRightDispBase::CRightDispBase(int tab) : m_nTab(tab) {}

CRightDispBase::~CRightDispBase() = default;

CKtDrawObj* CRightDispBase::SwitchStock(StockUserInfo* stock)
{
    if (stock)
        SetStockInfo(stock);
    return this;
}

void CRightDispBase::Draw(plat::Dc* dc, const plat::Rect*)
{
    // The window that lies here paints itself; nothing later in this paint covers it.
    if (dc && !m_rect.isEmpty())
        dc->excludeClipRect(m_rect);
}

std::uint8_t* CRightDispBase::GetRequestData(StockUserInfo**, std::uint8_t serial, int* outLength, int, int,
                                             std::vector<std::uint8_t*>*, std::vector<std::uint16_t>*)
{
    if (outLength)
        *outLength = 0;
    if (m_nTab != kRightTabMovements || !m_nPending)
        return nullptr;
    m_nPending = 0;
    m_request.assign(kEventRequestSize, 0);
    std::uint8_t* p = m_request.data();
    p[kRequestTypeAt] = std::uint8_t(kEventRequest);
    p[kRequestTypeAt + 1] = std::uint8_t(kEventRequest >> 8);
    p[kRequestSerialAt] = serial;
    p[kRequestKindAt] = std::uint8_t((p[kRequestKindAt] & 0x03) | (1 << 2));
    PutLe32(p + kRequestOwnerAt, GetHandle());
    p[kRequestCountAt] = 2;
    PutLe32(p + 20, 0);
    PutLe32(p + 24, std::uint32_t(m_nMask));
    PutLe32(p + 28, 0);
    PutLe32(p + 32, kEventsAsked);
    if (outLength)
        *outLength = kEventRequestSize;
    return p;
}

void CRightDispBase::SetFilterMask(std::int32_t mask)
{
    m_nMask = mask;
    // A changed filter needs its own answer.
    m_nPending = 1;
    int length = 0;
    if (std::uint8_t* packet = GetRequestData(nullptr, NextRequestSerial(0), &length, 0, 0, nullptr, nullptr))
        RequestSendPacket(packet, length, 0, 1);
}
