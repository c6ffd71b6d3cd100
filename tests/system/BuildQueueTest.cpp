// The build queue: one piece per presented frame, follow-up work run right
// after the piece that queued it, and nothing after Run() before the last piece.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "system/BuildQueue.h"

namespace {

TEST(BuildQueueTest, EachPieceIsFollowedByOnePresentedFrame) {
    std::string trace;
    clBuildQueue queue([&] { trace += '|'; });
    queue.Add([&] { trace += 'a'; });
    queue.Add([&] {
        trace += 'b';
        // Queued in order behind b, ahead of c.
        clBuildQueue::Later([&] {
            trace += '1';
            clBuildQueue::Later([&] { trace += '3'; });
        });
        clBuildQueue::Later([&] { trace += '2'; });
    });
    queue.Add([&] { trace += 'c'; });
    queue.Run();
    trace += "start";
    EXPECT_EQ(trace, "a|b|1|3|2|c|start");
    EXPECT_EQ(queue.Presented(), 6);

    // A queue reused after its run starts empty.
    queue.Add([&] { trace += 'd'; });
    queue.Run();
    EXPECT_EQ(trace, "a|b|1|3|2|c|startd|");
    EXPECT_EQ(queue.Presented(), 7);
}

TEST(BuildQueueTest, WithNoQueueRunningLaterWorkRunsAtOnce) {
    std::string trace;
    clBuildQueue::Later([&] { trace += 'x'; });
    EXPECT_EQ(trace, "x");
    {
        clBuildQueue queue([&] { trace += '|'; });
        queue.Add([&] { trace += 'a'; });
        queue.Run();
    }
    // After a run the queue is no longer the one Later() feeds.
    clBuildQueue::Later([&] { trace += 'y'; });
    EXPECT_EQ(trace, "xa|y");
}

TEST(BuildQueueTest, WorkOfAnObjectGoneBeforeItsTurnIsSkipped) {
    std::string trace;
    clBuildQueue queue([&] { trace += '|'; });
    queue.Add([&] {
        auto owner = std::make_shared<char>();
        clBuildQueue::Later(owner, [&] { trace += 'x'; });
        auto kept = std::make_shared<char>();
        clBuildQueue::Later(kept, [&, kept] { trace += 'k'; });
        trace += 'a';
    });
    queue.Run();
    EXPECT_EQ(trace, "a||k|");
}

}  // namespace
