// The ranking a quote table's rows wait for: the serials of the ranking it asked for and of
// its asks again, and the timer that asks again when no answer came.
#pragma once

#include <cstddef>
#include <cstdint>

#include "host/RequestSerials.h"
#include "quote/GridTableTimer.h"

class GridTableRankingWait {
public:
    GridTableRankingWait(plat::Window& window, std::uint32_t timerHandle) : m_retry(window, timerHandle) {}

    // A ranking request of the serial went out: a first ask replaces the ones before, an ask
    // again waits beside them. The wait for its answer starts anew.
    void Asked(std::uint8_t serial);
    // Whether the packet answers a ranking asked for, whatever serial other windows drew since.
    bool Answers(const std::uint8_t* answer, std::size_t length) const { return m_serials.Answers(answer, length); }
    // Answered: no need to ask again, and an older answer is no longer taken.
    void Answered();
    // The rows changed: a ranking asked for before belongs to the former rows. When they are
    // another request's, its answer fills none of them, even while its serial is still current.
    void Forget(bool otherRequest = false);
    bool AnswersFormerRows(const std::uint8_t* answer, std::size_t length) const
    {
        return m_former.Answers(answer, length);
    }
    // Starts the wait for an answer unless one runs: short when nothing was asked yet.
    void Await();
    // Runs send as an ask again, whose answer is taken beside the first ask's.
    template <class Send>
    void AskAgain(Send&& send)
    {
        m_retrying = true;
        send();
        m_retrying = false;
    }
    // The expiry is the wait's end; the wait is then over.
    bool Fired(std::uint32_t id) const { return m_retry.Fired(id); }
    void EndWait() { m_retry.Stop(); }
    bool Waiting() const { return m_retry.Running(); }
    std::uint32_t TimerHandle() const { return m_retry.Handle(); }

private:
    host::RequestSerials m_serials;
    host::RequestSerials m_former;
    GridTableTimer m_retry;
    bool m_retrying = false;
};
