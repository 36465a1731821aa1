#include "sdl/DecodeQueue.h"

#include <thread>

#include <gtest/gtest.h>

namespace {

using Queue = rt::sdl::DecodeQueue<std::string>;

// A sound is withdrawn only while it waits: once the loader has it, the
// device waits for it and collects what it made.
TEST(DecodeQueue, ASoundIsWithdrawnOnlyWhileItWaits) {
    Queue q;
    q.push("a", "a.ogg");
    q.push("b", "b.ogg");
    EXPECT_TRUE(q.withdraw("b"));
    EXPECT_FALSE(q.withdraw("b"));
    auto job = q.next();
    ASSERT_TRUE(job);
    EXPECT_EQ(job->sound, "a");
    EXPECT_EQ(job->file, "a.ogg");
    EXPECT_FALSE(q.withdraw("a")) << "being decoded";
    EXPECT_TRUE(q.busy());
    q.finish("a decoded");
    q.waitNotDecoding("a");
    q.waitIdle();
    EXPECT_EQ(q.takeDone(), std::vector<std::string>{"a decoded"});
    EXPECT_FALSE(q.busy());
}

// A loader waiting for work ends when the queue is quit; what still waited
// is dropped.
TEST(DecodeQueue, QuitEndsTheLoadersWait) {
    Queue q;
    std::thread loader([&] {
        while (auto job = q.next()) q.finish(job->sound);
    });
    q.push("a", "a.ogg");
    q.waitIdle();
    q.quit();
    loader.join();
    q.push("late", "late.ogg");
    EXPECT_FALSE(q.next()) << "quit for good";
    EXPECT_EQ(q.takeDone(), std::vector<std::string>{"a"});
}

}  // namespace
