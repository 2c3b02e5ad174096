#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <vector>

#include "engine/core/FifoPool.h"

using engine::FifoPool;
using engine::PoolHandle;

namespace {

struct Item {
    int id = 0;
};

std::vector<Item*> IdleOf(const FifoPool<Item>& pool) {
    std::vector<Item*> out;
    auto idle = pool.Idle();
    for (std::size_t i = 0; i < idle.size(); ++i)
        out.push_back(idle[i]);
    return out;
}

} // namespace

TEST(FifoPool, AHandleGoesStaleOnReturnAndStaysStaleWhenTheObjectComesOutForSomeoneElse) {
    FifoPool<Item> pool;
    Item a{1}, b{2};
    PoolHandle<Item> first = pool.Adopt(a);
    pool.Adopt(b);
    EXPECT_EQ(first.Get(), &a);
    EXPECT_TRUE(first);
    EXPECT_EQ(pool.HandleOf(a), first);

    ASSERT_TRUE(pool.Return(a));
    EXPECT_EQ(first.Get(), nullptr);
    EXPECT_FALSE(first.Empty()); // it names a turn that is over
    EXPECT_TRUE(pool.HandleOf(a).Empty());

    ASSERT_EQ(pool.Take(), &a);
    PoolHandle<Item> second = pool.HandleOf(a);
    EXPECT_EQ(first.Get(), nullptr);
    EXPECT_EQ(second.Get(), &a);
    EXPECT_FALSE(first == second);
    // Many turns later the first one's handle still names nothing.
    for (int i = 0; i < 100; ++i) {
        pool.Return(a);
        pool.Take();
    }
    EXPECT_EQ(first.Get(), nullptr);
    EXPECT_EQ(second.Get(), nullptr);
    EXPECT_EQ(pool.HandleOf(b).Get(), &b); // untouched by the others' turns

    PoolHandle<Item> none;
    EXPECT_TRUE(none.Empty());
    EXPECT_EQ(none.Get(), nullptr);
    EXPECT_TRUE(pool.HandleOf(Item{}).Empty());
}

TEST(FifoPool, StaysFirstInFirstOutAcrossWrapAroundAndGrowth) {
    // A fixed mix of adoptions, takes and returns, checked after every step against a plain queue.
    FifoPool<Item> pool;
    std::deque<Item> storage; // stable addresses
    std::deque<Item*> model;  // idle, oldest first
    std::vector<Item*> out;   // handed out, oldest first
    std::uint32_t state = 12345;
    auto next = [&state] {
        state = state * 1103515245u + 12345u;
        return (state >> 16) % 100;
    };
    for (int step = 0; step < 3000; ++step) {
        const unsigned r = next();
        if (r < 8) { // a new one joins, out
            storage.push_back(Item{static_cast<int>(storage.size())});
            pool.Adopt(storage.back());
            out.push_back(&storage.back());
        } else if (r < 54 && !out.empty()) { // the one out longest comes back
            ASSERT_TRUE(pool.Return(*out.front()));
            model.push_back(out.front());
            out.erase(out.begin());
        } else if (r >= 54) {
            Item* taken = pool.Take();
            if (model.empty()) {
                ASSERT_EQ(taken, nullptr) << "step " << step;
            } else {
                ASSERT_EQ(taken, model.front()) << "step " << step;
                model.pop_front();
                out.push_back(taken);
            }
        }
        ASSERT_EQ(pool.IdleCount(), model.size());
    }
    EXPECT_EQ(IdleOf(pool), std::vector<Item*>(model.begin(), model.end()));
    EXPECT_GT(storage.size(), 100u);
}

TEST(FifoPool, ADoubleReturnIsRefusedAndAStrangerJoinsAtTheBack) {
    FifoPool<Item> pool;
    Item a{1}, b{2}, stranger{3};
    pool.Adopt(a);
    pool.Adopt(b);
    ASSERT_TRUE(pool.Return(a));
    EXPECT_FALSE(pool.Return(a));
    EXPECT_EQ(IdleOf(pool), (std::vector<Item*>{&a}));
    // One the pool never saw (placed in the scene by hand) joins it idle.
    EXPECT_TRUE(pool.Return(stranger));
    EXPECT_TRUE(pool.Return(b));
    EXPECT_EQ(IdleOf(pool), (std::vector<Item*>{&a, &stranger, &b}));
    EXPECT_EQ(pool.Size(), 3u);
    EXPECT_TRUE(pool.IsIdle(stranger));

    // A copy is empty: the objects and their handles stay with the original.
    FifoPool<Item> copy(pool);
    EXPECT_EQ(copy.Size(), 0u);
    EXPECT_EQ(copy.Take(), nullptr);
    EXPECT_EQ(pool.Take(), &a);
}
