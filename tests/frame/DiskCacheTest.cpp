#include "frame/DiskCache.h"

#include <gtest/gtest.h>

#include "data/store/KtDisk.h"

TEST(DiskCache, OneStoreWithoutWindowForTheProcess)
{
    CKtDisk* store = GetDiskCache();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(GetDiskCache(), store);
    EXPECT_EQ(store->kind(), kStoreKindDisk);
    EXPECT_EQ(store->answerWindow(), 0u);
    EXPECT_EQ(store->openFile(), nullptr);
}
