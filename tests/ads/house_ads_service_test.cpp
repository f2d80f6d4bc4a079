/*
 * Drives the house ads service by hand and checks which events it raises, when, and in what order.
 * LoadAd, Show and the presenter's onClose only ask for something; the matching event reaches its
 * handlers in a later DeliverDue. The fixture shares one clock, one reachability switch, one
 * presenter and one event list with the service, so a test sets the clock or the switch, calls
 * DeliverDue and then compares the list.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/ads/house_ads_service.h"
#include "engine/platform/log.h"

namespace {

// The service on a clock the test moves by hand, with a presenter that
// records what it was asked to show.
struct Presenter : vx::HouseAdPresenter {
  // Keeps each showing whole, onClose included, so a test can play the viewer closing the ad by
  // calling it.
  std::vector<vx::HouseAdShowing> shown;
  std::vector<std::uint64_t> dismissed;
  void Present(vx::HouseAdShowing s) override { shown.push_back(std::move(s)); }
  void Dismiss(std::uint64_t id) override { dismissed.push_back(id); }
};

class HouseAdsTest : public ::testing::Test {
protected:
  // With the default fill of 1.0 the tests expect each online load to succeed, so only the fill
  // rate test passes another value.
  static vx::HouseAdsConfig Config(double latency, double fill = 1.0, std::uint32_t seed = 1) {
    vx::HouseAdsConfig c;
    c.latencySeconds = latency;
    c.fillRate = fill;
    c.seed = seed;
    return c;
  }
  // Called without a config, it leaves the latency at the service's default, which the tests below
  // take to be one second.
  std::unique_ptr<vx::HouseAdsService> Make(vx::HouseAdsConfig config = {}) {
    // Only "video" is listed, so it gets the five second close delay; "plain" is not, and may
    // close at once.
    config.videoAdUnitIds = {"video"};
    // The clock is read through this, so assigning to now is enough to move the service's time.
    // The service must not outlive the fixture.
    auto s = std::make_unique<vx::HouseAdsService>(config, [this] { return now; }, reach);
    s->SetPresenter(&presenter);
    s->Initialize("app");
    return s;
  }
  // Records every event of `ad` into `events` as "unit:event".
  void Watch(vx::FullScreenAd& ad) {
    // The handlers stay on the ad after Watch returns, so each one holds its own copy of name.
    auto add = [this](vx::AdEvent& e, std::string name) {
      e.Add([this, name](vx::FullScreenAd& sender, const vx::AdEventArgs& args) {
        // A message is added in brackets, so a failure reads "video:failed(offline)" and a plain
        // load "video:loaded".
        events.push_back(sender.AdUnitId() + ":" + name + (args.message.empty() ? "" : "(" + args.message + ")"));
      });
    };
    add(ad.OnAdLoaded, "loaded");
    add(ad.OnAdFailedToLoad, "failed");
    add(ad.OnAdOpening, "opening");
    add(ad.OnAdClosed, "closed");
  }
  double now = 0.0;
  vx::SettableReachability reach{true};
  Presenter presenter;
  std::vector<std::string> events;
};

TEST_F(HouseAdsTest, LoadArrivesAtTheFirstDeliveryAtOrAfterItsLatency) {
  auto service = Make();
  auto ad = service->CreateFullScreenAd("video");
  Watch(*ad);
  vx::Log::StartCapture();
  ad->LoadAd(vx::AdRequestBuilder().AddKeyword("game").AddExtra("npa", "1").TagForChildDirectedTreatment(true).Build());
  vx::Log::StopCapture();
  EXPECT_TRUE(vx::Log::CapturedContains("house ads: load video test_devices=[] keywords=[game] extras={npa=1} child_directed=true"));

  // The load was asked for at 0 with a latency of 1.0: nothing at 0.99, and delivery at exactly
  // 1.0 counts as due.
  now = 0.99;
  service->DeliverDue();
  EXPECT_TRUE(events.empty());
  EXPECT_FALSE(ad->IsLoaded());
  now = 1.0;
  service->DeliverDue();
  EXPECT_EQ(events, (std::vector<std::string>{"video:loaded"}));
  EXPECT_TRUE(ad->IsLoaded());

  // Showing: opening at the next delivery, the video's close waits five seconds.
  ad->Show();
  ASSERT_EQ(presenter.shown.size(), 1u);
  EXPECT_DOUBLE_EQ(presenter.shown[0].closeDelaySeconds, 5.0);
  // Showing uses up the load at once, before the opening event has been delivered.
  EXPECT_FALSE(ad->IsLoaded());
  service->DeliverDue();
  presenter.shown[0].onClose();
  // The close has been asked for but not delivered, so the opening is still the last event.
  EXPECT_EQ(events.back(), "video:opening");
  service->DeliverDue();
  EXPECT_EQ(events, (std::vector<std::string>{"video:loaded", "video:opening", "video:closed"}));
}

TEST_F(HouseAdsTest, PlainUnitClosesAtOnceAndShowWithoutLoadShowsNothing) {
  auto service = Make(Config(0.0));
  auto ad = service->CreateFullScreenAd("plain");
  Watch(*ad);
  // Nothing is loaded yet, so this call must leave the presenter untouched.
  ad->Show();
  EXPECT_TRUE(presenter.shown.empty());
  ad->LoadAd({});
  service->DeliverDue();
  ad->Show();
  ASSERT_EQ(presenter.shown.size(), 1u);
  EXPECT_DOUBLE_EQ(presenter.shown[0].closeDelaySeconds, 0.0);
}

TEST_F(HouseAdsTest, OfflineAtRequestOrAtDeliveryFails) {
  auto service = Make();
  auto a = service->CreateFullScreenAd("plain");
  auto b = service->CreateFullScreenAd("video");
  Watch(*a);
  Watch(*b);
  reach.SetOnline(false);
  a->LoadAd({});
  reach.SetOnline(true);
  // Asked for while online, this load passes the request and has to fail at delivery, at 2.0, when
  // the connection is gone again. The load of a was asked for offline.
  b->LoadAd({});
  reach.SetOnline(false);
  now = 2.0;
  service->DeliverDue();
  EXPECT_EQ(events, (std::vector<std::string>{"plain:failed(offline)", "video:failed(offline)"}));
  EXPECT_FALSE(b->IsLoaded());
}

TEST_F(HouseAdsTest, FillRateIsSeededAndRepeats) {
  auto outcomes = [this](std::uint32_t seed) {
    events.clear();
    // A new service for each run starts the random sequence again from the seed.
    auto service = Make(Config(0.0, 0.5, seed));
    auto ad = service->CreateFullScreenAd("plain");
    Watch(*ad);
    for (int i = 0; i < 40; ++i) {
      ad->LoadAd({});
      service->DeliverDue();
    }
    // Returns a copy of the member, so the clear in the next run leaves the first result intact.
    return events;
  };
  const auto first = outcomes(7);
  EXPECT_EQ(first, outcomes(7));
  const auto fills = std::count(first.begin(), first.end(), "plain:loaded");
  // Forty tries at a fill of 0.5 average 20 loads; the wide bounds only rule out a rate that is
  // ignored. The size check below shows that each try raised exactly one event.
  EXPECT_GT(fills, 5);
  EXPECT_LT(fills, 35);
  EXPECT_EQ(first.size(), 40u);
}

TEST_F(HouseAdsTest, DestroyedOrReloadedAdsDropTheirPendingEvents) {
  auto service = Make();
  auto a = service->CreateFullScreenAd("plain");
  auto b = service->CreateFullScreenAd("video");
  Watch(*a);
  Watch(*b);
  a->LoadAd({});
  b->LoadAd({});
  a->Destroy();
  now = 0.5;
  b->LoadAd({});  // the newer load replaces the older outcome
  now = 1.2;
  service->DeliverDue();
  // At 1.2 both first loads would have been due at 1.0, but a was destroyed and b now waits until
  // 0.5 + 1.0 = 1.5.
  EXPECT_TRUE(events.empty());
  now = 1.5;
  service->DeliverDue();
  EXPECT_EQ(events, (std::vector<std::string>{"video:loaded"}));

  // Destroying an ad on screen takes the overlay away and raises no close.
  b->Show();
  ASSERT_EQ(presenter.shown.size(), 1u);
  // The opening from Show has not been delivered yet, so it must be dropped along with the ad.
  b.reset();
  EXPECT_EQ(presenter.dismissed, (std::vector<std::uint64_t>{presenter.shown[0].adId}));
  // The presenter may still hold this callback after the ad is gone, so calling it must do no harm
  // and raise nothing.
  presenter.shown[0].onClose();
  service->DeliverDue();
  EXPECT_EQ(events, (std::vector<std::string>{"video:loaded"}));
}

// The close handler of the game drops the ad and creates the next one of the
// same unit from inside the delivery.
TEST_F(HouseAdsTest, HandlerMayReplaceItsAdDuringDelivery) {
  auto service = Make(Config(0.0));
  // Declared after the service, so the last ad is destroyed while the service still exists.
  std::unique_ptr<vx::FullScreenAd> slot;
  int created = 0;
  std::function<void()> request = [&] {
    if (slot) slot->Destroy();
    // When called from the close handler, this deletes the ad whose event is being raised, so the
    // service must not touch that ad afterwards.
    slot = service->CreateFullScreenAd("video");
    ++created;
    slot->OnAdClosed.Add([&](vx::FullScreenAd&, const vx::AdEventArgs&) { request(); });
    slot->LoadAd({});
  };
  request();
  service->DeliverDue();
  ASSERT_TRUE(slot->IsLoaded());
  slot->Show();
  presenter.shown.back().onClose();
  service->DeliverDue();
  EXPECT_EQ(created, 2);
  // Gives the load asked for inside the handler a delivery of its own.
  service->DeliverDue();
  EXPECT_TRUE(slot->IsLoaded());
}

}  // namespace
