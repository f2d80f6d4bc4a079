/*
 * Boots the real splash into a small main scene that holds the consent panel, and follows the
 * player's choice from the panel to the ads. A choice is stored under "gdpr", copied to
 * ManagerAdControler and sent as the "npa" extra of later video requests, where 1 stands for
 * non-personalised and 0 for personalised. Every test calls BootWithPanel before it touches the
 * panel. The store belongs to the fixture and outlives the engine, which lets a test boot twice
 * and see what was kept.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/media/color.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/ads/gdpr_panel.h"
#include "game/ads/gdpr_panel_scene.h"
#include "splash_fixture.h"

namespace vexmark::testing_splash {
namespace {

// Green marks the button of the choice in force, white the other one.
constexpr vx::Color kVerde{0.0f, 1.0f, 0.0f, 1.0f};
constexpr vx::Color kBlanco{1.0f, 1.0f, 1.0f, 1.0f};

// The splash hands over to a main scene that holds the consent panel on its
// canvas, as the menu does.
class GdprPanelTest : public SplashTest {
protected:
  // Can be called again within a test, once ui and then driver have been reset. A failed ASSERT in
  // here ends just this helper, not the calling test.
  void BootWithPanel(const std::string& languageName) {
    language = vx::MakeFixedLanguage(languageName);
    driver = std::make_unique<vx::HeadlessDriver>();
    ui = std::make_unique<vx::UiSystem>(driver->engine());
    SceneServices s;
    s.ads = &ads;
    s.reachability = &reach;
    s.store = store.get();
    s.settings = &settings;
    s.language = language.get();
    RegisterScenes(s, {});
    // Registered after RegisterScenes so that this small scene takes index 1 in place of the
    // game's own.
    vx::SceneManager::Register(1, "main", [this](vx::Scene&) {
      vx::GameObject* canvas = vx::GameObject::Create("Canvas");
      canvas->AddComponent<vx::Canvas>();
      canvas->AddComponent<vx::RectTransform>();
      // The scene owns the panel, so this pointer dangles once the driver is reset; tests that
      // boot again clear it first.
      panel = BuildGdprPanel(canvas, language.get());
    });
    vx::SceneManager::LoadScene(kSplashSceneIndex);
    // Half a second is well past the splash's 0.12 s wait, so the main scene should be active by
    // now.
    driver->Advance(0.5);
    ASSERT_EQ(ActiveIndex(), 1);
    ASSERT_NE(panel, nullptr);
  }
  vx::GameObject* PanelObject() const { return panel->panelGDPR; }
  void Tap(const std::string& path) {
    vx::TapResult r = driver->Tap(path);
    ASSERT_TRUE(r.ok) << path << ": " << r.problem;
  }

  Gdpr_Panel* panel = nullptr;
};

TEST_F(GdprPanelTest, FirstOpeningShowsNonPersonalisedInForceAndChoosingStoresAndSends) {
  BootWithPanel("English");
  EXPECT_FALSE(PanelObject()->activeSelf());
  EXPECT_FALSE(panel->abierto());
  // Nothing was stored before this launch, so the start itself must have written the default of 1.
  ASSERT_TRUE(store->HasKey("gdpr"));
  EXPECT_EQ(store->GetInt("gdpr"), 1);
  ASSERT_EQ(ads.Requests(kVideo).size(), 1u);
  EXPECT_EQ(ads.Requests(kVideo).back().Extra("npa"), "1");

  panel->ButtonGDPR();
  EXPECT_TRUE(PanelObject()->activeInHierarchy());
  EXPECT_EQ(panel->btNo->color, kVerde);
  EXPECT_EQ(panel->btPersonal->color, kBlanco);

  // The personalised-ads button, tapped through the real input path.
  Tap("Canvas/GdprPanel/panelGDPR/card/btPersonal");
  EXPECT_FALSE(panel->abierto());
  EXPECT_FALSE(PanelObject()->activeSelf());
  EXPECT_EQ(store->GetInt("gdpr"), 0);
  EXPECT_EQ(ManagerAdControler::instance->gdpr, 0);
  EXPECT_EQ(ads.Requests(kVideo).back().Extra("npa"), "1") << "a loaded ad keeps its request";
  // A fresh request is needed to see the new choice, as the one already made keeps the value it
  // was built with.
  ManagerAdControler::instance->RequestInterstitial_Video();
  EXPECT_EQ(ads.Requests(kVideo).back().Extra("npa"), "0");

  panel->ButtonGDPR();
  EXPECT_EQ(panel->btPersonal->color, kVerde);
  EXPECT_EQ(panel->btNo->color, kBlanco);

  // The choice survives a restart: the next launch's first request says 0.
  ui.reset();
  // The UI system was built on the driver's engine, so it is reset before the driver.
  driver.reset();
  // A new service empties the request list; otherwise the first launch's requests would break the
  // count of one below.
  ads = vx::TestAdsService();
  panel = nullptr;
  BootWithPanel("English");
  EXPECT_EQ(ManagerAdControler::instance->gdpr, 0);
  ASSERT_EQ(ads.Requests(kVideo).size(), 1u);
  EXPECT_EQ(ads.Requests(kVideo).back().Extra("npa"), "0");
}

TEST_F(GdprPanelTest, OpeningAndClosingWithoutAChoiceChangesNothing) {
  BootWithPanel("English");
  panel->ButtonGDPR();
  Tap("Canvas/GdprPanel/panelGDPR/card/buttonCerrar");
  EXPECT_FALSE(panel->abierto());
  panel->ButtonGDPR();
  // ButtonGDPR toggles: the call before opened the panel and this one closes it, again without a
  // choice.
  panel->ButtonGDPR();
  EXPECT_FALSE(PanelObject()->activeSelf());
  EXPECT_EQ(store->GetInt("gdpr"), 1);
  EXPECT_EQ(ManagerAdControler::instance->gdpr, 1);

  // Choosing the value already in force closes the panel and keeps it.
  panel->ButtonGDPR();
  Tap("Canvas/GdprPanel/panelGDPR/card/btNo");
  EXPECT_FALSE(panel->abierto());
  EXPECT_EQ(store->GetInt("gdpr"), 1);
}

// The panel's language is the phone's, whatever the game's own option says.
TEST_F(GdprPanelTest, TextsFollowTheSystemLanguage) {
  struct Case {
    const char* language;
    bool isUK;
    const char* personal;
    const char* noPersonal;
    const char* datos;
  };
  // Catalan stands for the languages without texts of their own, which get the English ones.
  const Case cases[] = {
      {"Spanish", false, "Anuncios Personales", "Anuncios No Personales", Gdpr_Panel::kDatosEspanol},
      {"English", true, "Personal Ads", "No Personal Ads", Gdpr_Panel::kDatosIngles},
      {"Catalan", true, "Personal Ads", "No Personal Ads", Gdpr_Panel::kDatosIngles},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    panel = nullptr;
    BootWithPanel(c.language);
    // The game's language flag plays no part.
    store->SetInt("isUK", c.isUK ? 0 : 1);
    // The stored isUK is the opposite of the expected one, 0 for English and 1 for Spanish, so a
    // panel that followed it would fail every case.
    panel->ButtonGDPR();
    EXPECT_EQ(panel->isUK, c.isUK);
    EXPECT_EQ(panel->txtPersonal->text, c.personal);
    EXPECT_EQ(panel->txtNoPersonal->text, c.noPersonal);
    EXPECT_EQ(panel->txtDatos->text, c.datos);
    ui.reset();
    driver.reset();
  }
  // The texts as the player reads them, line breaks and spaces included.
  const std::string en = Gdpr_Panel::kDatosIngles;
  // These checks pin the wording and the line breaks exactly, so an edit to the panel's texts has
  // to be repeated here.
  EXPECT_EQ(en.rfind("Currently to show Ads, we have to comply the European GDPR regulation law.", 0), 0u);
  EXPECT_NE(en.find("you will look. \n\nWe give you this options:\n\n- Peronal Ads:"), std::string::npos);
  EXPECT_TRUE(en.ends_with("correct it.\n\nThanks!"));
  const std::string es = Gdpr_Panel::kDatosEspanol;
  EXPECT_NE(es.find("GDPR.\nEs útil"), std::string::npos);
  EXPECT_NE(es.find("opciones: \n\n- Personalizados:"), std::string::npos);
  EXPECT_TRUE(es.ends_with("corregiremos!\n\nGracias!"));
}

// A stored value other than 0 or 1 leaves both colours as they were.
TEST_F(GdprPanelTest, AnUnknownStoredValueLeavesTheColours) {
  // Stored before the boot, because the manager takes the value up at start.
  store->SetInt("gdpr", 7);
  BootWithPanel("English");
  const vx::Color antes = panel->btPersonal->color;
  panel->ButtonGDPR();
  EXPECT_EQ(panel->btPersonal->color, antes);
  // Compared with the personal button's colour, so this also relies on both buttons starting out
  // alike.
  EXPECT_EQ(panel->btNo->color, antes);
  // The value is passed on as it is: a stored 7 goes out as "7" and is not forced to 0 or 1.
  EXPECT_EQ(ads.Requests(kVideo).back().Extra("npa"), "7");
}

}  // namespace
}  // namespace vexmark::testing_splash
