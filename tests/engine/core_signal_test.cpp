/*
 * Exercises Signal and the Subscription handles it returns: delivery order, listeners that come or
 * go while a raise is running, and handles that outlive their signal. Listeners mostly append to a
 * vector that is compared whole, so order, omissions and repeats all show. A listener lasts only
 * as long as its Subscription, which is why each handle is kept in a variable, a member or a
 * vector.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Signal.h"
#include "engine/scene/Runtime.h"

using namespace engine;

TEST(Signal, DeliversInSubscriptionOrderToListenersPresentAtRaise) {
    Signal<int> signal;
    std::vector<int> calls;
    Subscription late;
    Subscription a = signal.Subscribe([&](int v) {
        calls.push_back(v * 10 + 1);
        // Without the Active check the second raise would subscribe again and replace the handle.
        if (!late.Active()) late = signal.Subscribe([&](int w) { calls.push_back(w * 10 + 3); });
    });
    Subscription b = signal.Subscribe([&](int v) { calls.push_back(v * 10 + 2); });
    signal.Raise(1);
    signal.Raise(2);
    // The listener added during the first delivery first hears the second raise.
    EXPECT_EQ(calls, (std::vector<int>{11, 12, 21, 22, 23}));
}

TEST(Signal, ListenerRemovedDuringDeliveryIsNotCalled) {
    Signal<> signal;
    std::vector<int> calls;
    // Declared ahead of the first listener so that its lambda can capture it, but subscribed after
    // it, so it is still waiting its turn when reset.
    Subscription second;
    Subscription first = signal.Subscribe([&] {
        calls.push_back(1);
        second.Reset();  // unsubscribe another listener mid-delivery
    });
    second = signal.Subscribe([&] { calls.push_back(2); });
    Subscription self;
    self = signal.Subscribe([&] {
        calls.push_back(3);
        self.Reset();  // unsubscribe itself while running
    });
    signal.Raise();
    signal.Raise();
    // The first raise gives 1 and 3, with 2 skipped; by the second only the first listener is
    // left.
    EXPECT_EQ(calls, (std::vector<int>{1, 3, 1}));
    EXPECT_EQ(signal.ListenerCount(), 1u);
}

TEST(Signal, NestedRaiseAndNoListeners) {
    Signal<int> signal;
    signal.Raise(5);  // nobody listens: nothing happens
    std::vector<int> calls;
    Subscription s = signal.Subscribe([&](int depth) {
        calls.push_back(depth);
        if (depth < 3) signal.Raise(depth + 1);
    });
    signal.Raise(1);
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 3}));
}

TEST(Signal, SubscriptionOutlivingItsSignalIsHarmless) {
    Subscription s;
    {
        Signal<> signal;
        s = signal.Subscribe([] {});
    }
    // The signal was destroyed with the block above, so this reset runs without it.
    s.Reset();
    EXPECT_FALSE(s.Active());
}

TEST(Signal, DestroyedComponentIsNeverCalled) {
    // Static because a local class cannot use the test's automatic variables.
    static Signal<> announced;
    struct Listener : Component {
        int* calls = nullptr;
        Subscription sub;
        void OnCreate() override {
            // Capturing this is sound because sub is a member and ends with the component.
            sub = announced.Subscribe([this] { ++*calls; });
        }
    };
    Runtime runtime;
    int calls = 0;
    GameObject& o = runtime.scene().CreateObject("listener");
    {
        Scene::Batch batch(runtime.scene());
        o.AddComponent<Listener>().calls = &calls;
    }
    announced.Raise();
    Destroy(o);
    announced.Raise();  // marked objects still take part until the end of the frame
    runtime.Step(1.0f / 60);
    announced.Raise();
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(announced.ListenerCount(), 0u);
}

TEST(SignalTest, ManyListenersLeavingInAnyOrderLeaveTheRestInOrder) {
    Signal<int> signal;
    std::vector<int> heard;
    std::vector<Subscription> subscriptions;
    for (int i = 0; i < 100; ++i)
        subscriptions.push_back(signal.Subscribe([&heard, i](int) { heard.push_back(i); }));
    // Every third leaves, from the back, then a few more from the front, between raises.
    for (int i = 99; i >= 0; i -= 3) subscriptions[static_cast<std::size_t>(i)].Reset();
    signal.Raise(0);
    for (int i = 1; i < 12; i += 3) subscriptions[static_cast<std::size_t>(i)].Reset();
    heard.clear();
    signal.Raise(1);
    // Multiples of 3 (34 of them) and 1, 4, 7, 10 have left, so 62 remain.
    std::vector<int> expected;
    for (int i = 0; i < 100; ++i)
        if (i % 3 != 0 && !(i < 12 && i % 3 == 1)) expected.push_back(i);
    EXPECT_EQ(heard, expected);
    EXPECT_EQ(signal.ListenerCount(), expected.size());
    // The newcomer must be heard last, whatever gaps the removals left.
    subscriptions.push_back(signal.Subscribe([&heard](int) { heard.push_back(1000); }));
    heard.clear();
    signal.Raise(2);
    EXPECT_EQ(heard.back(), 1000);
    EXPECT_EQ(heard.size(), expected.size() + 1);
}
