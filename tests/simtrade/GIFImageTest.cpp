// The ticket's loading animation: its frames, their order and a file that is not there.
#include "simtrade/ticket/GIFImage.h"

#include "TicketGif.h"

#include "platform/paint/Color.h"
#include "platform/paint/Dc.h"

#include <gtest/gtest.h>

#include <QImage>

#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace {

plat::Color DrawnAt(const CGIFImage& gif, int x, int y)
{
    QImage target(4, 4, QImage::Format_RGB32);
    target.fill(Qt::white);
    {
        plat::Dc dc(target);
        gif.Draw(dc, x, y);
    }
    return plat::fromPixel(target.pixel(x, y));
}

} // namespace

TEST(GIFImage, StepsThroughItsFramesAndWraps)
{
    const std::string path =
        (std::filesystem::temp_directory_path() / ("orvex-gif-" + std::to_string(::getpid()) + ".gif")).string();
    const auto bytes = ticket_test::ThreeFrameGif();
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    CGIFImage gif;
    ASSERT_TRUE(gif.Load(path));
    std::filesystem::remove(path);
    ASSERT_EQ(gif.FrameCount(), 3);
    EXPECT_EQ(gif.FrameSize(), (plat::Size{1, 1}));
    const plat::Color colours[] = {plat::rgb(255, 0, 0), plat::rgb(0, 255, 0), plat::rgb(0, 0, 255)};
    for (int step = 0; step < 7; ++step) {
        EXPECT_EQ(gif.CurrentFrame(), step % 3) << step;
        EXPECT_EQ(DrawnAt(gif, 2, 1), colours[step % 3]) << step;
        gif.NextFrame();
    }
}

TEST(GIFImage, AMissingOrBrokenFileLeavesNoFrames)
{
    CGIFImage gif;
    const auto bytes = ticket_test::ThreeFrameGif();
    ASSERT_TRUE(gif.LoadFromMemory(bytes.data(), bytes.size()));
    gif.NextFrame();
    // A failed load drops the frames it had: the ticket then shows no animation at all.
    EXPECT_FALSE(gif.Load("/nonexistent/Res/main/loading.gif"));
    EXPECT_EQ(gif.FrameCount(), 0);
    EXPECT_EQ(gif.CurrentFrame(), 0);
    EXPECT_FALSE(gif.LoadFromMemory(bytes.data(), 12));
    EXPECT_FALSE(gif.LoadFromMemory(nullptr, 0));
    gif.NextFrame();
    EXPECT_EQ(gif.CurrentFrame(), 0);
    EXPECT_EQ(gif.FrameSize(), (plat::Size{0, 0}));
    EXPECT_EQ(DrawnAt(gif, 0, 0), plat::rgb(255, 255, 255));
}
