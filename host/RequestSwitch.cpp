#include "host/RequestSwitch.h"

namespace {
int g_nRequestSwitch = 1;
} // namespace

int GetRequestSwitch() { return g_nRequestSwitch; }

int SetRequestSwitch(int value)
{
    g_nRequestSwitch = value;
    return value;
}
