// A page's subscription to the answers of the frame it lives in: which frame it hears, the
// reading of one answer at a time, and whether a view beside the page hears the same answer
// by itself (the page then hands it nothing).
#pragma once

#include "host/AnswerBus.h"
#include "platform/ui/Window.h"

class CViewCutPage;

class PageAnswers {
public:
    explicit PageAnswers(CViewCutPage& page) : m_page(page) {}
    PageAnswers(const PageAnswers&) = delete;
    PageAnswers& operator=(const PageAnswers&) = delete;

    // Whether the page hears the answers of a frame, and which frame's.
    bool Active() const { return m_subscription.Active(); }
    plat::WindowId From() const { return m_from; }
    // Subscribes the page, and its hosted table's grid, to the frame's answers (none for 0).
    void HearFrame(plat::WindowId frame);
    // The page hears the answers of the frame it lives in now (after it moved to another).
    void FollowFrame();
    // The page hears nothing more; with `forget` it no longer names the frame either.
    void Stop(bool forget);
    // Set while the page takes an answer from the bus.
    bool Taking() const { return m_taking; }
    // Whether a view this page hands records to takes the answer the page reads now by its own
    // subscription (it hears the same frame).
    bool HearsItself(CViewCutPage* view) const;
    // A page linked to this one outside every frame (a floating bar's panel) hears this page's.
    void ShareWith(CViewCutPage& other) const;

private:
    CViewCutPage& m_page;
    host::AnswerSubscription m_subscription;
    plat::WindowId m_from = 0;
    bool m_taking = false;
};
