#include "simtrade/ticket/GIFImage.h"

bool CGIFImage::Load(const std::string& path)
{
    plat::ImageFrames frames;
    const bool ok = frames.load(path);
    m_frames = ok ? std::move(frames) : plat::ImageFrames{};
    m_frame = 0;
    return ok && !m_frames.isNull();
}

bool CGIFImage::LoadFromMemory(const std::uint8_t* data, std::size_t size)
{
    plat::ImageFrames frames;
    const bool ok = data && frames.loadFromMemory(data, size);
    m_frames = ok ? std::move(frames) : plat::ImageFrames{};
    m_frame = 0;
    return ok && !m_frames.isNull();
}

void CGIFImage::NextFrame()
{
    const int count = m_frames.count();
    m_frame = count > 0 ? (m_frame + 1) % count : 0;
}

plat::Size CGIFImage::FrameSize() const { return m_frames.frame(m_frame).size(); }

void CGIFImage::Draw(plat::Dc& dc, int x, int y) const
{
    const plat::Image& image = m_frames.frame(m_frame);
    if (!image.isNull()) image.draw(dc, x, y);
}
