/*
 * Tests how the ad manager decides between its plain and video slots, and what it reports when ads
 * load, show and close. The decision tests bring both slots into a chosen state, make one call,
 * and compare the slots, the ads created and shown, the flag and the answer with a table row. The
 * later tests follow load results up to the cap, and record the order in which a closing ad is
 * reported, requested again and announced through EventMediationManager. Boot starts a fresh
 * engine and ads service for each case, while the store and the network switch carry over within a
 * test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ads/ad_manager_fixture.h"

namespace vexmark::testing_ads {
namespace {

using AdState = ManagerAdControler::AdState;
constexpr AdState N = AdState::none;
constexpr AdState S = AdState::solicitado;
constexpr AdState C = AdState::cargado;
constexpr AdState F = AdState::fallo;

// One row of the decision tables: the slots before, the slots after, what
// was requested or shown, the flag and the answer.
struct Row {
  AdState plain, video;
  AdState plainAfter, videoAfter;
  // Requests are those made by the tested call alone. Shows are totals since Boot, which comes to
  // the same because setting up the slots shows nothing.
  int plainRequests, videoRequests;
  int plainShows, videoShows;
  bool isFallo;
  bool result;
};

std::string Describe(const Row& r) {
  return std::string("plain ") + ToString(r.plain) + ", video " + ToString(r.video);
}

// Runs PedirAnuncio_new once per table row, on an engine booted for that row, so no row depends on
// the one before.
class PedirAnuncioNewTest : public AdManagerTest {
protected:
  void Check(bool isVideo, const Row& row) {
    SCOPED_TRACE((isVideo ? "video: " : "plain: ") + Describe(row));
    Boot();
    Bring(false, row.plain);
    Bring(true, row.video);
    // Bring makes requests of its own to reach a state, so the counts are taken after it and
    // compared as differences. The analytics are cleared here for the same reason.
    const int plainBefore = Created(false), videoBefore = Created(true);
    analytics.Clear();

    EXPECT_EQ(manager->PedirAnuncio_new(isVideo), row.result);
    EXPECT_EQ(manager->interstitialState, row.plainAfter);
    EXPECT_EQ(manager->interstitialState_Video, row.videoAfter);
    EXPECT_EQ(Created(false) - plainBefore, row.plainRequests);
    EXPECT_EQ(Created(true) - videoBefore, row.videoRequests);
    EXPECT_EQ(Shows(false), row.plainShows);
    EXPECT_EQ(Shows(true), row.videoShows);
    EXPECT_EQ(manager->isFallo, row.isFallo);
    // One call reports exactly one event, and its name follows the answer, not whether an ad was
    // shown: a row that only requests a video still reports PedirAnuncio_CORRECTO.
    EXPECT_EQ(EventNames(),
              std::vector<std::string>{row.result ? "PedirAnuncio_CORRECTO" : "PedirAnuncio_FALLO"});
    driver.reset();
  }
};

// The plain slot matters only once the video slot has failed; in the first three rows it comes out
// as it went in. A slot caught still loading is marked fallo and raises isFallo, but only if the
// decision reached it: in the third row the plain slot is loading and stays so, because the loaded
// video was shown first.
TEST_F(PedirAnuncioNewTest, VideoTableRowByRow) {
  const std::vector<Row> rows = {
      // plain, video -> plain', video'; requests p, v; shows p, v; isFallo; result
      {C, N, C, S, 0, 1, 0, 0, false, true},   // video none: request it, plain untouched
      {C, S, C, F, 0, 0, 0, 0, true, true},    // video still loading
      {S, C, S, N, 0, 0, 0, 1, false, true},   // video loaded: shown
      {N, F, S, F, 1, 0, 0, 0, false, false},  // fall back: request the plain slot
      {S, F, F, F, 0, 0, 0, 0, true, false},
      {C, F, N, F, 0, 0, 1, 0, false, true},   // fall back: show the plain ad
      {F, F, F, F, 0, 0, 0, 0, false, false},
  };
  for (const Row& row : rows) Check(true, row);
}

// A loaded plain ad ends the decision at once. Otherwise both slots are handled in the same call:
// an empty one is requested, a loading one is marked fallo and raises isFallo, and a loaded video
// is shown. The answer then hangs on the video slot, and is false only in the rows where it was
// still loading. For example {N, C} requests the plain ad, shows the video and answers true.
TEST_F(PedirAnuncioNewTest, PlainTableRowByRow) {
  const std::vector<Row> rows = {
      {C, S, N, S, 0, 0, 1, 0, false, true},   // plain loaded: shown, video not looked at
      {N, N, S, S, 1, 1, 0, 0, false, true},
      {N, S, S, F, 1, 0, 0, 0, true, false},
      {N, C, S, N, 1, 0, 0, 1, false, true},
      {N, F, S, F, 1, 0, 0, 0, false, true},
      {S, N, F, S, 0, 1, 0, 0, true, true},
      {S, S, F, F, 0, 0, 0, 0, true, false},
      {S, C, F, N, 0, 0, 0, 1, true, true},
      {S, F, F, F, 0, 0, 0, 0, true, true},
      {F, N, F, S, 0, 1, 0, 0, false, true},
      {F, S, F, F, 0, 0, 0, 0, true, false},
      {F, C, F, N, 0, 0, 0, 1, false, true},
      {F, F, F, F, 0, 0, 0, 0, false, true},
  };
  for (const Row& row : rows) Check(false, row);
}

// Being offline overrides the slot states: even the loaded video is marked fallo, and nothing is
// shown or requested. isFallo stays clear, unlike when a loading slot is marked failed online.
TEST_F(PedirAnuncioNewTest, OfflineFailsBothSlotsWithoutTouchingTheFlag) {
  for (bool isVideo : {true, false}) {
    SCOPED_TRACE(isVideo ? "video" : "plain");
    Boot();
    Bring(false, S);
    Bring(true, C);
    reach.SetOnline(false);
    analytics.Clear();
    const int before = Created(false) + Created(true);
    EXPECT_FALSE(manager->PedirAnuncio_new(isVideo));
    EXPECT_EQ(manager->interstitialState, F);
    EXPECT_EQ(manager->interstitialState_Video, F);
    EXPECT_FALSE(manager->isFallo);
    EXPECT_EQ(Created(false) + Created(true), before);
    EXPECT_EQ(Shows(true), 0);
    EXPECT_EQ(EventNames(), std::vector<std::string>{"PedirAnuncio_FALLO"});
    // Boot does not renew the network switch, so it is turned back on for the next pass.
    reach.SetOnline(true);
    driver.reset();
  }
}

// The video slot is loaded in every row, so a look at it would show up as a changed state. Only a
// loaded plain ad answers true; an empty slot is requested but still answers false, where
// PedirAnuncio_new can answer true for a request.
TEST_F(AdManagerTest, PedirAnuncioLooksAtThePlainSlotOnlyAndReportsNothing) {
  const std::vector<Row> rows = {
      {N, C, S, C, 1, 0, 0, 0, false, false},
      {S, C, F, C, 0, 0, 0, 0, true, false},
      {C, C, N, C, 0, 0, 1, 0, false, true},
      {F, C, F, C, 0, 0, 0, 0, false, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(Describe(row));
    Boot();
    Bring(false, row.plain);
    Bring(true, row.video);
    const int before = Created(false);
    analytics.Clear();
    EXPECT_EQ(manager->PedirAnuncio(), row.result);
    EXPECT_EQ(manager->interstitialState, row.plainAfter);
    EXPECT_EQ(manager->interstitialState_Video, row.videoAfter);
    EXPECT_EQ(Created(false) - before, row.plainRequests);
    EXPECT_EQ(Shows(false), row.plainShows);
    EXPECT_EQ(manager->isFallo, row.isFallo);
    EXPECT_TRUE(analytics.Events().empty());
    driver.reset();
  }
  // Offline: nothing changes.
  Boot();
  Bring(false, C);
  reach.SetOnline(false);
  EXPECT_FALSE(manager->PedirAnuncio());
  EXPECT_EQ(manager->interstitialState, C);
  EXPECT_EQ(Shows(false), 0);
}

TEST_F(AdManagerTest, ShowOperationsPerState) {
  for (bool video : {false, true}) {
    for (AdState state : {N, S, C, F}) {
      SCOPED_TRACE(std::string(video ? "video " : "plain ") + ToString(state));
      Boot();
      Bring(video, state);
      const int before = Created(video);
      video ? manager->ShowInterstitial_Video() : manager->ShowInterstitial();
      // Showing an empty slot requests an ad instead, and showing a loaded one empties the slot
      // without requesting the next. A loading or failed slot stays as it was.
      const AdState after = state == N ? S : state == C ? N : state;
      EXPECT_EQ(Slot(video), after);
      EXPECT_EQ(Created(video) - before, state == N ? 1 : 0);
      EXPECT_EQ(Shows(video), state == C ? 1 : 0);
      driver.reset();
    }
  }
}

// Successes count towards the cap as well as failures: the failed video takes primeraCarga from 0
// to 1 and the loaded one from 1 to 2. From there a failure leaves the count at 2 and sets
// nexoFail.
TEST_F(AdManagerTest, LoadResultsCountUntilTheCapThenFailuresSetNexoFail) {
  Boot();
  manager->maxCarga = 2;
  manager->primeraCarga = 0;
  manager->RequestInterstitial_Video();
  LiveAd(true)->FailLoad();  // 1 of 2: allowed
  EXPECT_EQ(manager->interstitialState_Video, F);
  EXPECT_TRUE(manager->isFallo);
  EXPECT_FALSE(manager->nexoFail);
  EXPECT_EQ(manager->primeraCarga, 1);

  manager->RequestInterstitial_Video();
  LiveAd(true)->CompleteLoad();  // 2 of 2
  EXPECT_EQ(manager->interstitialState_Video, C);
  EXPECT_TRUE(manager->CheckInterstitialVideo_State());
  EXPECT_EQ(manager->primeraCarga, 2);

  manager->RequestInterstitial();
  LiveAd(false)->FailLoad();  // at the cap
  EXPECT_TRUE(manager->nexoFail);
  EXPECT_EQ(manager->primeraCarga, 2);

  manager->RequestInterstitial();
  LiveAd(false)->CompleteLoad();  // any success clears it
  EXPECT_FALSE(manager->nexoFail);
}

// A re-request destroys the slot's previous ad object before making the next.
TEST_F(AdManagerTest, RequestReplacesTheSlotsAdObject) {
  Boot();
  manager->RequestInterstitial();
  const int before = Created(false);
  manager->RequestInterstitial();
  EXPECT_TRUE(ads.Records()[0]->destroyed);
  EXPECT_EQ(ads.Records()[0]->live, nullptr);
  // Counted, not compared by address: the new object may reuse the old one's memory.
  EXPECT_EQ(Created(false), before + 1);
  EXPECT_NE(LiveAd(false), nullptr);
  EXPECT_EQ(manager->interstitialState, S);
}

// Hub and analytics in one journal, to see the close handlers' order.
struct CloseJournal {
  AdManagerTest* test;
  std::vector<std::string>* lines;
  vx::RecordingAnalytics* analytics;
  const vx::TestAdsService* ads;
  // Notes the last event reported and the ads created at the moment a handler runs, so a line
  // shows what had already happened before the hub raised its event.
  void Line(const std::string& what) {
    const auto events = analytics->Events();
    lines->push_back(what + " after " + (events.empty() ? "-" : events.back().name) + ", video ads made " +
                     std::to_string(ads->CreatedCount(kVideo)) + ", plain ads made " +
                     std::to_string(ads->CreatedCount(kPlain)));
  }
  void Shown(bool s) { Line(std::string("shown(") + (s ? "true" : "false") + ")"); }
  void Video(bool s) { Line(std::string("video(") + (s ? "true" : "false") + ")"); }
};

TEST_F(AdManagerTest, VideoCloseReportsRequestsAgainAndRaisesBothEventsInOrder) {
  Boot();
  std::vector<std::string> lines;
  // The hub keeps a pointer to this local, so both handlers are removed before the test returns;
  // otherwise a later ad close would call into a dead object.
  CloseJournal journal{this, &lines, &analytics, &ads};
  EventMediationManager::AddOnAnuncioStateShowed<&CloseJournal::Shown>(&journal);
  EventMediationManager::AddOnVideoFinalizado<&CloseJournal::Video>(&journal);

  Bring(true, C);
  analytics.Clear();
  ASSERT_TRUE(manager->PedirAnuncio_new(true));
  EXPECT_EQ(manager->interstitialState_Video, N);
  EXPECT_EQ(EventNames(), std::vector<std::string>{"PedirAnuncio_CORRECTO"});
  LiveAd(true)->Close();
  // Bringing the slot to loaded made the first video ad and closing it made the second. A count of
  // 2 in both lines proves that the new request came before either event.
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "shown(true) after AnuncioCorrecto, video ads made 2, plain ads made 0",
                       "video(true) after AnuncioCorrecto, video ads made 2, plain ads made 0"}));
  EXPECT_EQ(manager->interstitialState_Video, S);
  EXPECT_EQ(EventNames(), (std::vector<std::string>{"PedirAnuncio_CORRECTO", "AnuncioCorrecto"}));

  // The plain slot's close raises the shown event only.
  lines.clear();
  Bring(false, C);
  manager->ShowInterstitial();
  LiveAd(false)->Close();
  EXPECT_EQ(lines, (std::vector<std::string>{"shown(true) after AnuncioCorrecto, video ads made 2, plain ads made 2"}));
  EXPECT_EQ(manager->interstitialState, S);

  EventMediationManager::RemoveOnAnuncioStateShowed<&CloseJournal::Shown>(&journal);
  EventMediationManager::RemoveOnVideoFinalizado<&CloseJournal::Video>(&journal);
}

// The first call finds the plain slot empty, so it can only request an ad and answer false; once
// that has loaded, the second call shows it. Closing it raises the shown event but not the video
// one, although a video was asked for.
TEST_F(AdManagerTest, HelpWithFailedVideoFallsBackToThePlainAd) {
  Boot();
  manager->IniciarManagerAds();
  LiveAd(true)->FailLoad();
  EXPECT_FALSE(manager->PedirAnuncio_new(true));  // plain slot requested now
  EXPECT_EQ(manager->interstitialState, S);
  LiveAd(false)->CompleteLoad();
  EXPECT_TRUE(manager->PedirAnuncio_new(true));
  EXPECT_EQ(Shows(false), 1);

  int videoEnds = 0, shown = 0;
  struct Count {
    int* n;
    void On(bool) { ++*n; }
  } ends{&videoEnds}, shows{&shown};
  EventMediationManager::AddOnVideoFinalizado<&Count::On>(&ends);
  EventMediationManager::AddOnAnuncioStateShowed<&Count::On>(&shows);
  LiveAd(false)->Close();
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(videoEnds, 0);
  EventMediationManager::RemoveOnVideoFinalizado<&Count::On>(&ends);
  EventMediationManager::RemoveOnAnuncioStateShowed<&Count::On>(&shows);
}

TEST_F(AdManagerTest, StartUpRequestsTheVideoOnlyWhenOnline) {
  Boot();
  EXPECT_EQ(ads.initializedWith, std::vector<std::string>{kAppId});
  EXPECT_EQ(Created(true) + Created(false), 0) << "set-up requests nothing";
  manager->IniciarManagerAds();
  EXPECT_EQ(Created(true), 1);
  EXPECT_EQ(Created(false), 0);
  EXPECT_EQ(manager->primeraCarga, manager->maxCarga);

  reach.SetOnline(false);
  Boot();
  manager->IniciarManagerAds();
  // Twelve seconds would cover two retry waits. Nothing is requested because no load failed, so
  // isFallo was not set and the retry has nothing to do.
  driver->Advance(12.0);
  EXPECT_EQ(Created(true), 0) << "offline start-up requested a video";
  EXPECT_EQ(manager->interstitialState_Video, N);
  EXPECT_FALSE(manager->isFallo);
  EXPECT_FALSE(manager->CheckInernet() && manager->CheckInterstitialVideo_State()) << "continue offered";

  // The first help asked while online requests the video.
  reach.SetOnline(true);
  // Coming back online requests nothing by itself; the empty video slot is filled by this call,
  // which answers true for the request alone.
  EXPECT_TRUE(manager->PedirAnuncio_new(true));
  EXPECT_EQ(manager->interstitialState_Video, S);
  EXPECT_EQ(Created(true), 1);
}

}  // namespace
}  // namespace vexmark::testing_ads
