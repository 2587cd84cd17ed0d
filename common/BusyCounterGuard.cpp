#include "common/BusyCounterGuard.h"

int& BusyCounter()
{
    static int counter = 0;
    return counter;
}

BusyCounterGuard::~BusyCounterGuard()
{
    if (m_bArmed) --BusyCounter();
}

void BusyCounterGuard::Add(int n)
{
    BusyCounter() += n;
    if (n > 0) m_bArmed = true;
}

void BusyCounterGuard::Release()
{
    m_bArmed = false;
    --BusyCounter();
}
