/*
 * Tests what the ad manager does over time and across restarts: the retry after a failed load, the
 * consent kept in the store, the content of a request, and a second manager arriving with a later
 * scene. The retry tests start the manager, make the video ad fail through the test service, then
 * advance the driver and count the ads created.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/platform/log.h"
#include "tests/ads/ad_manager_fixture.h"

namespace vexmark::testing_ads {
namespace {

using AdState = ManagerAdControler::AdState;

// 4.5 seconds fall short of the five-second wait and one more carries it past, to 5.5. The video
// count going from 1 to 2 is the retry; the plain slot did not fail, so it stays at none.
TEST_F(AdManagerTest, RetryAfterFiveGameSecondsWhileOnline) {
  Boot();
  manager->IniciarManagerAds();
  // An allowance left, so this failure does not set nexoFail.
  manager->primeraCarga = 0;
  LiveAd(true)->FailLoad();
  ASSERT_TRUE(manager->isFallo);
  ASSERT_FALSE(manager->nexoFail);

  driver->Advance(4.5);
  EXPECT_TRUE(manager->isFallo);
  EXPECT_EQ(Created(true), 1);
  driver->Advance(1.0);
  EXPECT_FALSE(manager->isFallo);
  EXPECT_EQ(Created(true), 2) << "the failed video slot was not requested again";
  EXPECT_EQ(manager->interstitialState_Video, AdState::solicitado);
  EXPECT_EQ(manager->interstitialState, AdState::none) << "a slot that did not fail was requested";
}

TEST_F(AdManagerTest, RetryWithNexoFailClearsTheFlagAndRequestsNothing) {
  Boot();
  manager->IniciarManagerAds();
  LiveAd(true)->FailLoad();  // primeraCarga is at the cap after start-up
  ASSERT_TRUE(manager->nexoFail);
  driver->Advance(5.5);
  EXPECT_FALSE(manager->isFallo);
  EXPECT_EQ(Created(true), 1);
  EXPECT_EQ(manager->interstitialState_Video, AdState::fallo);
  driver->Advance(20.0);
  EXPECT_EQ(Created(true), 1) << "the retry idles once isFallo is clear";
}

// Eleven seconds offline span two whole waits, so the flag is seen to survive more than one.
// Another 5.5 seconds online hold a full wait wherever the last one stood.
TEST_F(AdManagerTest, RetryWaitsWhileOfflineAndGoesOnOnceOnline) {
  Boot();
  manager->IniciarManagerAds();
  manager->primeraCarga = 0;
  LiveAd(true)->FailLoad();
  reach.SetOnline(false);
  driver->Advance(11.0);
  EXPECT_TRUE(manager->isFallo);
  EXPECT_EQ(Created(true), 1);
  reach.SetOnline(true);
  driver->Advance(5.5);
  EXPECT_FALSE(manager->isFallo);
  EXPECT_EQ(Created(true), 2);
}

// With the time scale at zero, ten seconds of driver time add no game time, so the wait cannot run
// out.
TEST_F(AdManagerTest, RetryCountsGameTimeNotRealTime) {
  Boot();
  manager->IniciarManagerAds();
  manager->primeraCarga = 0;
  LiveAd(true)->FailLoad();
  vx::Time::SetTimeScale(0.0f);
  driver->Advance(10.0);
  EXPECT_TRUE(manager->isFallo);
  vx::Time::SetTimeScale(1.0f);
  driver->Advance(5.5);
  EXPECT_FALSE(manager->isFallo);
}

TEST_F(AdManagerTest, ConsentIsAskedNonPersonalisedOnAFirstRunAndKeptAcrossARestart) {
  ASSERT_FALSE(store->HasKey("gdpr"));
  Boot();
  EXPECT_EQ(manager->gdpr, 1);
  EXPECT_TRUE(store->HasKey("gdpr"));
  EXPECT_EQ(store->GetInt("gdpr"), 1);
  manager->RequestInterstitial();
  manager->RequestInterstitial_Video();
  for (const vx::AdRequest& r : ads.Requests(kPlain)) EXPECT_EQ(r.Extra("npa"), "1");
  for (const vx::AdRequest& r : ads.Requests(kVideo)) EXPECT_EQ(r.Extra("npa"), "1");

  // The choice applies from the next request; the loaded ones keep theirs.
  manager->CambiarGDPR(0);
  EXPECT_EQ(store->GetInt("gdpr"), 0);
  EXPECT_EQ(ads.Requests(kVideo).back().Extra("npa"), "1");
  manager->RequestInterstitial_Video();
  EXPECT_EQ(ads.Requests(kVideo).back().Extra("npa"), "0");

  // A restart: a new process opens the same store file.
  driver.reset();
  // The manager was given a reference to the store through Services, so the engine has to go
  // before the store does.
  store.reset();
  store = vx::OpenSqliteStore((dir_ / "prefs.sqlite").string());
  Boot();
  EXPECT_EQ(manager->gdpr, 0);
  manager->RequestInterstitial();
  EXPECT_EQ(ads.Requests(kPlain).back().Extra("npa"), "0");
}

TEST_F(AdManagerTest, RequestContentAndOrder) {
  Boot();
  manager->RequestInterstitial_Video();
  const vx::AdRequest shipped = ads.Requests(kVideo).back();
  EXPECT_EQ(shipped.Describe(),
            "test_devices=[] keywords=[game] extras={npa=1,color_bg=9B30FF} child_directed=true");

  // Test devices join the request only in debug; the request above, made without it, has an empty
  // list.
  ManagerAdControlerTestAccess::SetDebug(*manager, true);
  manager->RequestInterstitial();
  EXPECT_EQ(ads.Requests(kPlain).back().testDevices, (std::vector<std::string>{"SIMULATOR", kPhone}));
}

// The second scene arrives 2 seconds into the first manager's wait. Advancing 3.5 more passes five
// seconds in all, while a wait restarted by the newcomer would still leave isFallo set.
TEST_F(AdManagerTest, ASecondManagerDestroysItselfAndTheFirstCarriesOn) {
  Boot();
  vx::GameObject* first = manager->gameObject();
  manager->IniciarManagerAds();
  manager->primeraCarga = 0;
  LiveAd(true)->FailLoad();
  driver->Advance(2.0);

  // A later scene brings its own copy along.
  ManagerAdControler* second = LoadSceneWithManager(1);
  ASSERT_NE(second, nullptr);
  // After this frame the copy's object can no longer be found, so the pointer to it must not be
  // used from here on.
  driver->Step(1);
  EXPECT_EQ(ManagerAdControler::instance, manager);
  EXPECT_EQ(vx::GameObject::FindAllNamed("ManagerAds"), std::vector<vx::GameObject*>{first});
  EXPECT_EQ(ads.initializedWith.size(), 1u) << "the copy initialised the service again";
  EXPECT_EQ(manager->interstitialState_Video, AdState::fallo);

  // The first one's retry sequence still runs: 5 s after the failure.
  driver->Advance(3.5);
  EXPECT_FALSE(manager->isFallo);
  EXPECT_EQ(Created(true), 2);
}

}  // namespace
}  // namespace vexmark::testing_ads
