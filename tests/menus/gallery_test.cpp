// The gallery: one slot per logo, placeholders, revealed logos and names.
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/content/control_grupo_logos.h"
#include "game/content/logos_menu_control.h"
#include "game/progress/save_load.h"
#include "game/shell/canvas_menu.h"
#include "tests/menus/menus_fixture.h"

namespace vexmark::menus_test {
namespace {

// The first and last characters are dropped whatever they are, so "aTavrello0" gives "Tavrello"
// and a two-character name gives an empty string.
TEST(GalleryName, BothOuterCharactersGo) {
  EXPECT_EQ(LogosMenuControl::NombreLogo("aTavrello0"), "Tavrello");
  EXPECT_EQ(LogosMenuControl::NombreLogo("xMiro Vanta3"), "Miro Vanta");
  EXPECT_EQ(LogosMenuControl::NombreLogo("ab"), "");
}

TEST_F(MenusTest, EveryPageHasOneSlotPerLogoAndAFreshRecordShowsOnlyPlaceholders) {
  m.Start();
  m.Tap(kMenu + "mainMenu/botones/buttonLogos");
  for (int g = 0; g < 2; ++g) {
    SCOPED_TRACE(g);
    m.logos().ButtonAbrirSeccion_grupo(g);
    LogosMenuControl& gal = m.logos();
    const int logos = g == 0 ? 44 : 40;
    // The image list has one entry more than there are logos: logo k is drawn by imgGrupo[k + 1]
    // but named by txtGrupo[k]. Group 0 therefore has 45 images and 44 names.
    EXPECT_EQ(gal.totalImg, logos + 1);
    EXPECT_EQ(int(gal.txtGrupo.size()), logos);
    // The first slot's sprite is the reference; on a fresh record all the others must share it.
    const vx::SpritePtr placeholder = gal.imgGrupo[1]->sprite;
    for (int k = 0; k < logos; ++k) {
      EXPECT_EQ(gal.imgGrupo[k + 1]->sprite, placeholder) << k;
      EXPECT_EQ(gal.txtGrupo[k]->text, "") << k;
    }
    EXPECT_TRUE(m.IsShown(kMenu + "logoMenu/titulo"));
    EXPECT_FALSE(m.IsShown(kMenu + "logoMenu/bt_Grupos"));
    m.Back();
  }
}

TEST_F(MenusTest, FirstLogoOfSectionOneIsSlotSixteen) {
  m.Start();
  (*(*SaveLoad::nivelesGameControl.controlGrupos)[0].secciones)[1]->at(0) = true;
  m.Tap(kMenu + "mainMenu/botones/buttonLogos");
  m.Tap(kMenu + "logoMenu/bt_Grupos/buttonGrupo0");
  LogosMenuControl& gal = m.logos();
  const auto& sprites = ControlGrupoLogos::instance->imgSeccion;
  // Slot 16 is image 17 and takes sprite 64, while slot 15 would take sprite 60: the sprites of
  // neighbouring logos lie four apart.
  EXPECT_EQ(gal.imgGrupo[17]->sprite, sprites[64]);
  EXPECT_EQ(gal.txtGrupo[16]->text, LogosMenuControl::NombreLogo(sprites[64]->name()));
  EXPECT_FALSE(gal.txtGrupo[16]->text.empty());
  // The slots on either side stay unnamed, which catches an index that is off by one.
  EXPECT_EQ(gal.txtGrupo[15]->text, "");
  EXPECT_EQ(gal.txtGrupo[17]->text, "");
  EXPECT_NE(gal.imgGrupo[16]->sprite, sprites[60]);
  EXPECT_EQ(m.TextAt(kMenu + "logoMenu/titulo/txtTitulo"), "Grupo 1");
}

TEST_F(MenusTest, OpeningGroupOnesPageAfterAGameOnGroupZeroLoadsItsSprites) {
  m.Start();
  m.PlayAndReturn(0, 0);
  // Makes sure the test starts with the other group's sprites loaded; otherwise the page could
  // pass without loading anything.
  ASSERT_EQ(ControlGrupoLogos::instance->idGrupoLoad, 0);
  (*(*SaveLoad::nivelesGameControl.controlGrupos)[1].secciones)[0]->at(0) = true;
  m.menu().ButtonLogos();
  m.Tap(kMenu + "logoMenu/bt_Grupos/buttonGrupo1");
  EXPECT_EQ(ControlGrupoLogos::instance->idGrupoLoad, 1);
  // imgSeccion is read after the page opens, so it is group 1's set that the first slot must draw
  // from.
  EXPECT_EQ(m.logos().imgGrupo[1]->sprite, ControlGrupoLogos::instance->imgSeccion[0]);
  // Titles count from one, so group index 1 reads "Grupo 2".
  EXPECT_EQ(m.TextAt(kMenu + "logoMenu/titulo/txtTitulo"), "Grupo 2");
}

}  // namespace
}  // namespace vexmark::menus_test
