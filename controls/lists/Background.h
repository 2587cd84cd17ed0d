// The base of the report list and its header: every live object is in one registry, and a
// colour-scheme change reaches each one through its hook.
#pragma once

class CBackground {
public:
    CBackground();
    virtual ~CBackground();
    CBackground(const CBackground&) = delete;
    CBackground& operator=(const CBackground&) = delete;

    virtual void OnSchemeChanged() {}
    // Calls OnSchemeChanged of every registered object.
    static void BroadcastSchemeChange();
};
