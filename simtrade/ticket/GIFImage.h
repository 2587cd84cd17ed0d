// An animated image shown one frame after the other (the ticket's loading animation).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/paint/Geometry.h"
#include "platform/paint/Image.h"

namespace plat {
class Dc;
}

class CGIFImage {
public:
    // Reads the frames and starts at the first; a missing or unreadable file leaves none.
    bool Load(const std::string& path);
    bool LoadFromMemory(const std::uint8_t* data, std::size_t size);

    int FrameCount() const { return m_frames.count(); }
    int CurrentFrame() const { return m_frame; }
    // The next frame, the first again after the last.
    void NextFrame();
    // Size of the current frame; 0 × 0 without frames.
    plat::Size FrameSize() const;
    // Draws the current frame with its top left at (x, y); nothing without frames.
    void Draw(plat::Dc& dc, int x, int y) const;

private:
    plat::ImageFrames m_frames;
    int m_frame = 0;
};
