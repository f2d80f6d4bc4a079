#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "game/ads/event_mediation_manager.h"

using vexmark::EventMediationManager;

namespace {

// Receivers write what they got into one shared journal, so order across
// receivers is visible.
struct Journal {
  std::vector<std::string> lines;
};

struct Receiver {
  Journal* journal;
  std::string name;
  void A(bool s) { journal->lines.push_back(name + ".A(" + (s ? "true" : "false") + ")"); }
  void B(bool s) { journal->lines.push_back(name + ".B(" + (s ? "true" : "false") + ")"); }
};

// Every test leaves the class-level lists as it found them.
class EventHubTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_EQ(EventMediationManager::VideoFinalizadoCount(), 0u);
    ASSERT_EQ(EventMediationManager::AnuncioStateShowedCount(), 0u);
  }
  void TearDown() override {
    EXPECT_EQ(EventMediationManager::VideoFinalizadoCount(), 0u) << "a test leaked a subscription";
    EXPECT_EQ(EventMediationManager::AnuncioStateShowedCount(), 0u) << "a test leaked a subscription";
  }
  Journal journal;
};

TEST_F(EventHubTest, RaisingWithoutSubscribersDoesNothing) {
  EventMediationManager::VideoFinalizado(true);
  EventMediationManager::AnuncioStateShowed(false);
  // Removing what was never added leaves the lists empty and valid.
  Receiver r{&journal, "r"};
  EventMediationManager::RemoveOnVideoFinalizado<&Receiver::A>(&r);
  EventMediationManager::VideoFinalizado(true);
  EXPECT_TRUE(journal.lines.empty());
}

TEST_F(EventHubTest, SubscribersAreCalledInSubscriptionOrderAcrossReceivers) {
  // The game screen and the test screen enabled together.
  Receiver game{&journal, "game"};
  Receiver example{&journal, "example"};
  EventMediationManager::AddOnVideoFinalizado<&Receiver::A>(&game);
  EventMediationManager::AddOnVideoFinalizado<&Receiver::A>(&example);
  EventMediationManager::AddOnVideoFinalizado<&Receiver::B>(&example);

  EventMediationManager::VideoFinalizado(true);
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"game.A(true)", "example.A(true)", "example.B(true)"}));

  // The other event's list is separate.
  journal.lines.clear();
  EventMediationManager::AnuncioStateShowed(true);
  EXPECT_TRUE(journal.lines.empty());

  EventMediationManager::RemoveOnVideoFinalizado<&Receiver::A>(&example);
  EventMediationManager::RemoveOnVideoFinalizado<&Receiver::B>(&example);
  EventMediationManager::RemoveOnVideoFinalizado<&Receiver::A>(&game);
}

TEST_F(EventHubTest, EnableDisableEnableReceivesOnce) {
  Receiver r{&journal, "r"};
  EventMediationManager::AddOnAnuncioStateShowed<&Receiver::A>(&r);
  EventMediationManager::RemoveOnAnuncioStateShowed<&Receiver::A>(&r);
  EventMediationManager::AddOnAnuncioStateShowed<&Receiver::A>(&r);
  EventMediationManager::AnuncioStateShowed(true);
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"r.A(true)"}));
  EventMediationManager::RemoveOnAnuncioStateShowed<&Receiver::A>(&r);
}

TEST_F(EventHubTest, RemoveTakesTheLastEqualEntryOnly) {
  Receiver r{&journal, "r"};
  Receiver other{&journal, "other"};
  // The same pair twice, with another entry between them; a different handler
  // or a different receiver is not equal.
  EventMediationManager::AddOnVideoFinalizado<&Receiver::A>(&r);
  EventMediationManager::AddOnVideoFinalizado<&Receiver::B>(&r);
  EventMediationManager::AddOnVideoFinalizado<&Receiver::A>(&r);
  EventMediationManager::RemoveOnVideoFinalizado<&Receiver::A>(&other);
  EXPECT_EQ(EventMediationManager::VideoFinalizadoCount(), 3u);

  EventMediationManager::RemoveOnVideoFinalizado<&Receiver::A>(&r);
  EventMediationManager::VideoFinalizado(false);
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"r.A(false)", "r.B(false)"}));

  EventMediationManager::RemoveOnVideoFinalizado<&Receiver::A>(&r);
  EventMediationManager::RemoveOnVideoFinalizado<&Receiver::B>(&r);
}

// A handler that subscribes and unsubscribes while it is being called: the
// raise in progress keeps its snapshot, the change shows from the next raise.
struct SelfChanging {
  Journal* journal;
  Receiver* late;
  void Handle(bool) {
    journal->lines.push_back("self");
    EventMediationManager::AddOnVideoFinalizado<&Receiver::A>(late);
    EventMediationManager::RemoveOnVideoFinalizado<&SelfChanging::Handle>(this);
  }
};

TEST_F(EventHubTest, ChangesDuringARaiseApplyFromTheNextRaise) {
  Receiver late{&journal, "late"};
  SelfChanging self{&journal, &late};
  EventMediationManager::AddOnVideoFinalizado<&SelfChanging::Handle>(&self);

  EventMediationManager::VideoFinalizado(true);
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"self"}));
  EventMediationManager::VideoFinalizado(true);
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"self", "late.A(true)"}));
  EventMediationManager::RemoveOnVideoFinalizado<&Receiver::A>(&late);
}

// Another thread subscribes and unsubscribes while the main thread is inside
// a raise: the raise sees exactly the list it started with, and no change of
// the other thread is lost.
struct Blocking {
  std::atomic<bool> entered{false};
  std::atomic<bool> release{false};
  int calls = 0;
  void Handle(bool) {
    ++calls;
    entered = true;
    while (!release) std::this_thread::yield();
  }
};

struct Counter {
  std::atomic<int> calls{0};
  void Handle(bool) { ++calls; }
};

TEST_F(EventHubTest, SubscriptionFromAnotherThreadWhileRaising) {
  Blocking blocking;
  constexpr int kThreads = 4;
  constexpr int kPerThread = 200;
  std::vector<Counter> counters(kThreads);
  EventMediationManager::AddOnAnuncioStateShowed<&Blocking::Handle>(&blocking);

  std::thread raiser([] { EventMediationManager::AnuncioStateShowed(true); });
  while (!blocking.entered) std::this_thread::yield();

  // Each thread adds its receiver kPerThread times and removes half of them,
  // all racing each other on the same list.
  std::vector<std::thread> writers;
  for (int t = 0; t < kThreads; ++t) {
    writers.emplace_back([&counters, t] {
      for (int i = 0; i < kPerThread; ++i) EventMediationManager::AddOnAnuncioStateShowed<&Counter::Handle>(&counters[t]);
      for (int i = 0; i < kPerThread / 2; ++i) EventMediationManager::RemoveOnAnuncioStateShowed<&Counter::Handle>(&counters[t]);
    });
  }
  for (auto& w : writers) w.join();
  blocking.release = true;
  raiser.join();

  EXPECT_EQ(blocking.calls, 1);
  for (const Counter& c : counters) EXPECT_EQ(c.calls, 0) << "a raise called an entry added after it began";
  EXPECT_EQ(EventMediationManager::AnuncioStateShowedCount(), 1u + kThreads * kPerThread / 2);

  EventMediationManager::RemoveOnAnuncioStateShowed<&Blocking::Handle>(&blocking);
  blocking.release = true;
  EventMediationManager::AnuncioStateShowed(true);
  for (const Counter& c : counters) EXPECT_EQ(c.calls, kPerThread / 2);

  for (int t = 0; t < kThreads; ++t)
    for (int i = 0; i < kPerThread / 2; ++i) EventMediationManager::RemoveOnAnuncioStateShowed<&Counter::Handle>(&counters[t]);
}

}  // namespace
