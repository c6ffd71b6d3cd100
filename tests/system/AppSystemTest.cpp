/*
 * Checks clAppSystem's frame timing, single instance and main-thread test, each on an instance the
 * fixture creates and destroys, so a changed rate does not carry over.
 */
#include <gtest/gtest.h>

#include <thread>

#include "system/AppSystem.h"

class AppSystemTest : public ::testing::Test {
protected:
    void SetUp() override { clAppSystem::create(); }
    void TearDown() override { clAppSystem::destroy(); }
};

TEST_F(AppSystemTest, DefaultsAndRateChanges) {
    clAppSystem* a = clAppSystem::getInstance();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->getFrameRate(), 60);
    EXPECT_FLOAT_EQ(a->getFrameSec(), 0.016666668f);
    EXPECT_EQ(a->getFramePer(), 1.0f);
    EXPECT_TRUE(a->isFrameControl());

    a->setFrameRate(30);
    EXPECT_EQ(a->getFrameSec(), 1.0f / 30.0f);
    // The frame length is relative to 60 frames a second: 60 / 30 = 2.
    EXPECT_EQ(a->getFramePer(), 2.0f);
    // Rates of zero or below are ignored and the 30 set before stays.
    for (int bad : {-1, 0}) {
        a->setFrameRate(bad);
        EXPECT_EQ(a->getFrameRate(), 30);
        EXPECT_EQ(a->getFramePer(), 2.0f);
    }
    a->setFrameRate(60);
    EXPECT_EQ(a->getFrameSec(), 1.0f / 60.0f);
    EXPECT_EQ(a->getFramePer(), 1.0f);
}

TEST_F(AppSystemTest, SecondCreateKeepsInstanceAndMainThreadIsRecorded) {
    clAppSystem* a = clAppSystem::getInstance();
    clAppSystem::create();
    EXPECT_EQ(clAppSystem::getInstance(), a);
    EXPECT_TRUE(a->isMainThread());
    bool other = true;
    // join() completes the write before other is read; it starts true, so only the thread can make
    // it false.
    std::thread([&] { other = a->isMainThread(); }).join();
    EXPECT_FALSE(other);
    EXPECT_EQ(a->getVRamFree(), -1);
}
