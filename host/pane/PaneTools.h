// The drawing tool and the mouse: the current tool, the cross cursor and the settings sheets a
// drawing tool opens through its page.
#pragma once

#include "host/DrawLineRequest.h"

#include <cstdint>
#include <span>

class PaneTools {
public:
    virtual int GetCurrentTool() const = 0;
    virtual void SetCurrentTool(int tool) = 0;
    virtual void SetToolMode(int mode) = 0;
    virtual bool IsLastMouseMessage(std::uint32_t message) const = 0;
    virtual void MoveCrossCursor(int value) = 0;
    // Key 'p' edits a Gann square record, 'q' a Gann hexagon one; 1 after OK.
    virtual int EditGannParams(int key, void* record) = 0;
    // The settings sheets of drawn lines.
    virtual std::intptr_t EditDrawLineProperty(
        int* option1, int* option2, std::span<const DrawLineRequest> records) = 0;
    virtual std::intptr_t EditAllDrawLines(std::span<const DrawLineRequest> records) = 0;
    // A request of a drawing tool; 0 when the page has nothing for it.
    virtual int HandleRequest(std::uint32_t command, void* record) = 0;

protected:
    ~PaneTools() = default;
};
