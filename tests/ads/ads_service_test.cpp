/*
 * Checks the text a built ad request describes itself with, and when a full-screen ad may still
 * raise events. The ad tests own the object CreateFullScreenAd returns and act on it through the
 * concrete test type, where Close and CompleteLoad trigger events by hand. Handlers count into
 * captured locals, and the service is asked afterwards what became of the ad.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/ads/test_ads_service.h"

namespace {

TEST(AdRequestTest, BuilderKeepsOrderAndDescribesEveryField) {
  vx::AdRequest request = vx::AdRequestBuilder()
                              .AddTestDevice("SIMULATOR")
                              .AddTestDevice("0123456789ABCDEF0123456789ABCDEF")
                              .AddKeyword("game")
                              .AddExtra("npa", "1")
                              .TagForChildDirectedTreatment(true)
                              .AddExtra("color_bg", "9B30FF")
                              .Build();
  EXPECT_EQ(request.Extra("npa"), "1");
  EXPECT_EQ(request.Extra("missing"), std::nullopt);
  // Extras print in the order they were added, even with another builder call between them; sorted
  // keys would put color_bg before npa.
  EXPECT_EQ(request.Describe(),
            "test_devices=[SIMULATOR,0123456789ABCDEF0123456789ABCDEF] keywords=[game] "
            "extras={npa=1,color_bg=9B30FF} child_directed=true");
  EXPECT_EQ(vx::AdRequest{}.Describe(), "test_devices=[] keywords=[] extras={} child_directed=unset");
}

// The game's close handler re-requests its slot, which drops the ad object
// that is raising the event: the other handlers are skipped and nothing reads
// the freed object.
TEST(FullScreenAdTest, HandlerThatDropsTheSenderEndsTheRaiseSafely) {
  vx::TestAdsService service;
  std::unique_ptr<vx::FullScreenAd> owned = service.CreateFullScreenAd("unit");
  auto* ad = static_cast<vx::TestFullScreenAd*>(owned.get());
  int later = 0;
  ad->OnAdClosed.Add([&](vx::FullScreenAd& sender, const vx::AdEventArgs&) {
    sender.Destroy();
    owned.reset();
  });
  ad->OnAdClosed.Add([&](vx::FullScreenAd&, const vx::AdEventArgs&) { ++later; });
  ad->Close();
  EXPECT_EQ(later, 0);
  EXPECT_EQ(service.Live("unit"), nullptr);
  // The record is read after the ad object is gone, so the service must keep it separately.
  EXPECT_TRUE(service.Records().front()->destroyed);
}

TEST(FullScreenAdTest, DestroyedAdRaisesNothing) {
  vx::TestAdsService service;
  auto owned = service.CreateFullScreenAd("unit");
  auto* ad = service.Live("unit");
  int loaded = 0;
  ad->OnAdLoaded.Add([&](vx::FullScreenAd&, const vx::AdEventArgs&) { ++loaded; });
  ad->LoadAd(vx::AdRequest{});
  owned->Destroy();
  // Destroy does not free the object, which owned still holds, so a late load can be completed on
  // it.
  ad->CompleteLoad();
  EXPECT_EQ(loaded, 0);
  EXPECT_FALSE(ad->IsLoaded());
}

}  // namespace
