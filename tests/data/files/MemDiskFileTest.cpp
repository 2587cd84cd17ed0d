#include "data/files/MemDiskFile.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <string>
#include <vector>

#include "data/StoreTestSupport.h"
#include "platform/base/Path.h"

using storetest::StoreSandbox;

namespace {

std::string bytes(std::size_t n, char c)
{
    return std::string(n, c);
}

std::string headerOf970()
{
    std::string s;
    for (int i = 0; i < 970; ++i)
        s += static_cast<char>(i % 251);
    return s;
}

} // namespace

TEST(MemDiskFile, OpeningAnExistingFileLoadsIt)
{
    StoreSandbox box;
    const std::string path = box.dir() + "4352.fen";
    ASSERT_TRUE(plat::writeFileAtomic(path, headerOf970()));
    CMemDiskFile f;
    ASSERT_TRUE(f.Open(path, false));
    EXPECT_TRUE(f.IsOpen());
    EXPECT_EQ(f.GetLength(), 970);
    EXPECT_EQ(f.GetAllocatedSize(), 970u);
    EXPECT_EQ(f.GetPosition(), 0);
    char head[16];
    ASSERT_EQ(f.Read(head, 16), 16u);
    EXPECT_EQ(std::string(head, 16), headerOf970().substr(0, 16));
    // Nothing changed: nothing to write.
    EXPECT_FALSE(f.FlushIfChanged());
}

TEST(MemDiskFile, OpenFailuresAndCreate)
{
    StoreSandbox box;
    CMemDiskFile f;
    EXPECT_FALSE(f.Open(box.dir() + "missing.fen", false));
    EXPECT_FALSE(f.Open("", true));
    EXPECT_FALSE(f.Open(box.dir() + "no/such/folder/x.fen", true));
    EXPECT_FALSE(f.IsOpen());

    const std::string path = box.dir() + "old.fen";
    ASSERT_TRUE(plat::writeFileAtomic(path, "stale content"));
    CMemDiskFile created;
    ASSERT_TRUE(created.Open(path, true));
    EXPECT_EQ(created.GetLength(), 0);
    EXPECT_EQ(plat::fileSize(path), 0);  // a create empties the disk file
}

TEST(MemDiskFile, ReserveThenGrowInSteps)
{
    StoreSandbox box;
    CMemDiskFile f;
    ASSERT_TRUE(f.Open(box.dir() + "a.fen", true));
    ASSERT_TRUE(f.ReserveImage(970));
    EXPECT_EQ(f.GetLength(), 0);
    EXPECT_EQ(f.GetAllocatedSize(), 970u);
    // Nothing written after the reservation: nothing to flush.
    EXPECT_FALSE(f.FlushIfChanged());
    ASSERT_TRUE(f.Write(bytes(1000, 'x').data(), 1000));
    EXPECT_EQ(f.GetAllocatedSize(), 1994u);
    EXPECT_EQ(f.GetLength(), 1000);
    // A seek past the allocation grows it too; the length follows writes only.
    EXPECT_EQ(f.Seek(3000), 3000);
    EXPECT_EQ(f.GetAllocatedSize(), 3018u);
    EXPECT_EQ(f.GetLength(), 1000);
    EXPECT_EQ(f.Seek(-1), -1);
    EXPECT_EQ(f.Seek(CMemDiskFile::kMaxLength + 1), -1);
    EXPECT_EQ(f.Seek(-10, CMemDiskFile::SeekFrom::end), 990);
    char tail[20];
    EXPECT_EQ(f.Read(tail, sizeof tail), 10u);
}

TEST(MemDiskFile, FlushWritesTheLogicalLengthOnlyWhenChanged)
{
    // The program's flusher may take a change first (its first pass runs as a file opens): what
    // counts is that the change reaches the disk once, and an unchanged file is not written.
    StoreSandbox box;
    const std::string path = box.dir() + "b.fen";
    CMemDiskFile f;
    ASSERT_TRUE(f.Open(path, true));
    ASSERT_TRUE(f.ReserveImage(4096));
    ASSERT_TRUE(f.Write("abc", 3));
    f.FlushIfChanged();
    EXPECT_EQ(instrtest::ReadAll(path), "abc");  // not the 4096 allocated bytes
    EXPECT_FALSE(f.FlushIfChanged());
    // One byte changed: the whole content written again.
    ASSERT_EQ(f.Seek(1), 1);
    ASSERT_TRUE(f.Write("B", 1));
    f.FlushIfChanged();
    EXPECT_EQ(instrtest::ReadAll(path), "aBc");
    EXPECT_FALSE(f.FlushIfChanged());
    // Cutting to nothing is a change as well.
    ASSERT_TRUE(f.SetLength(0));
    f.FlushIfChanged();
    EXPECT_EQ(plat::fileSize(path), 0);
}

TEST(MemDiskFile, WhatWasWrittenBeforeCloseOrDestructionIsOnDisk)
{
    StoreSandbox box;
    const std::string path = box.dir() + "c.fen";
    {
        CMemDiskFile f;
        ASSERT_TRUE(f.Open(path, true));
        ASSERT_TRUE(f.ReserveImage(970));
        ASSERT_TRUE(f.Write(headerOf970().data(), 970));
        f.Close();
        EXPECT_FALSE(f.IsOpen());
        EXPECT_EQ(f.GetLength(), 0);
    }
    EXPECT_EQ(instrtest::ReadAll(path), headerOf970());
    {
        CMemDiskFile f;
        ASSERT_TRUE(f.Open(path, false));
        ASSERT_EQ(f.Seek(0, CMemDiskFile::SeekFrom::end), 970);
        ASSERT_TRUE(f.Write("tail", 4));
    }  // destroyed without a flush pass
    CMemDiskFile again;
    ASSERT_TRUE(again.Open(path, false));
    EXPECT_EQ(again.GetLength(), 974);
    EXPECT_EQ(plat::fileSize(path), 974);
}

TEST(MemDiskFile, DestroyedFilesLeaveTheRegistry)
{
    StoreSandbox box;
    const int before = RegisteredMemDiskFileCount();
    auto f = std::make_unique<CMemDiskFile>();
    const CMemDiskFile* raw = f.get();
    EXPECT_FALSE(IsMemDiskFileRegistered(raw));  // only on its first open
    ASSERT_TRUE(f->Open(box.dir() + "d.fen", true));
    EXPECT_TRUE(IsMemDiskFileRegistered(raw));
    ASSERT_TRUE(f->Open(box.dir() + "d.fen", false));
    EXPECT_EQ(RegisteredMemDiskFileCount(), before + 1);
    f.reset();
    EXPECT_FALSE(IsMemDiskFileRegistered(raw));
    EXPECT_EQ(RegisteredMemDiskFileCount(), before);
    FlushAllMemDiskFiles();  // does not touch the destroyed file
}

TEST(MemDiskFile, AFailedFlushKeepsTheChangeForTheNextPass)
{
    StoreSandbox box;
    const std::string dir = box.dir() + "gone/";
    ASSERT_TRUE(plat::makeDirs(dir));
    CMemDiskFile f;
    ASSERT_TRUE(f.Open(dir + "e.fen", true));
    // The folder goes before the change: the flusher thread's first pass, which may run at any
    // moment after the open, then can't write the change before this test's own failed pass.
    ASSERT_TRUE(plat::removeTree(dir));
    ASSERT_TRUE(f.Write("data", 4));
    EXPECT_FALSE(f.FlushIfChanged());
    ASSERT_TRUE(plat::makeDirs(dir));
    // The flusher thread's first pass may run now too; either pass writes the change once.
    f.FlushIfChanged();
    EXPECT_EQ(instrtest::ReadAll(dir + "e.fen"), "data");
    EXPECT_FALSE(f.FlushIfChanged());
}

TEST(MemDiskFile, FlushPassesWhileTheOwnerWritesSeeWholeWrites)
{
    StoreSandbox box;
    const std::string path = box.dir() + "busy.fen";
    CMemDiskFile f;
    ASSERT_TRUE(f.Open(path, true));
    std::atomic<bool> done{false};
    std::thread flusher([&] {
        while (!done.load())
            FlushAllMemDiskFiles();
    });
    std::string expected;
    for (int i = 0; i < 2000; ++i) {
        const std::string chunk(37, static_cast<char>('a' + i % 26));
        ASSERT_TRUE(f.Write(chunk.data(), chunk.size()));
        expected += chunk;
    }
    done = true;
    flusher.join();
    f.FlushIfChanged();
    EXPECT_EQ(instrtest::ReadAll(path), expected);
}
