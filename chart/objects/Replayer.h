// The history-replay interface of the drawable objects; the K-line figure gives it a body.
#pragma once

#include "platform/base/Time.h"

#include <algorithm>
#include <cstdint>

namespace plat {
class Dc;
}

class CReplayer {
public:
    virtual ~CReplayer() = default;

    virtual bool IsReplaying() const { return m_cReplaying != 0; }
    virtual int GetReplayCount() const { return m_nReplayBars; }
    virtual int GetReplayPos() const { return m_nReplayPos; }
    virtual void BeginReplay() { m_cReplaying = 1; }
    virtual void EndReplay() { m_cReplaying = 0; }
    // Moves the position by steps, held within 0 ... count.
    virtual void ReplayStep(int steps)
    {
        const long long pos = (long long)m_nReplayPos + steps;
        m_nReplayPos = std::int32_t(std::clamp<long long>(pos, 0, std::max(0, m_nReplayBars)));
    }
    virtual bool GetReplayDate(int index, plat::DateTime* out) { return false; }
    // The index of the bar at the date and time; -1 when there is none.
    virtual int FindReplayIndex(const plat::DateTime& when) { return -1; }
    virtual void DrawReplay(plat::Dc* dc, int value) {}

protected:
    std::uint8_t m_cReplaying = 0;
    std::int32_t m_nReplayPos = 0;
    std::int32_t m_nReplayStart = 0;
    std::int32_t m_nReplayBars = 0;
    std::int32_t m_nReplayRequestedFrom = 0;
    float m_fReplayBarScale = 0.0f;
};
