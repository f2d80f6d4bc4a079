// The win and loss cards with their share buttons (the scene builds them only
// with a share facility): the layout check at rest, after the cards' slide,
// and the card with its mark inside the window, at the reference, the narrow
// and the wide window in both languages.
#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/platform/opener.h"
#include "engine/platform/share.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/play/game_control.h"
#include "game/progress/stored_keys.h"
#include "tests/play/play_fixture.h"
#include "tests/play/layout_check.h"

namespace vexmark::play_test {
namespace {

struct Caso {
  int w, h;
  bool uk;
};

class TarjetasLayout : public ::testing::TestWithParam<Caso> {
protected:
  PlayFixture j;
  vx::RecordingOpener opener;
  std::unique_ptr<vx::ShareService> share = vx::MakeDesktopShare(j.dir / "share", opener);

  // The main scene again, now with the share facility.
  void StartWithShare() {
    const Caso c = GetParam();
    keys::WriteFlag(*j.store, keys::kIdiomaUK, c.uk);
    j.share = share.get();
    j.Start({}, c.w, c.h);
  }
  void Check(const std::string& panel) {
    const Caso c = GetParam();
    const std::string where = std::to_string(c.w) + "x" + std::to_string(c.h) + (c.uk ? " English, " : " Spanish, ");
    ASSERT_TRUE(j.IsShown(kGame + panel + "/card/buttonShare")) << where << panel;
    for (const std::string& p : CheckLayout(j.driver().engine(), c.w, c.h)) ADD_FAILURE() << where << panel << ": " << p;
    const float escala = j.Find("Canvas")->GetComponent<vx::Canvas>()->ScaleFor(c.w, c.h);
    const vx::CanvasRect pantalla{-c.w / escala / 2, -c.h / escala / 2, c.w / escala, c.h / escala};
    for (const char* parte : {"/card", "/card/imgMarca"}) {
      const vx::CanvasRect r = j.Find(kGame + panel + parte)->GetComponent<vx::RectTransform>()->canvasRect();
      EXPECT_TRUE(r.x >= pantalla.x && r.y >= pantalla.y && r.x + r.w <= pantalla.x + pantalla.w &&
                  r.y + r.h <= pantalla.y + pantalla.h)
          << where << panel << parte << " leaves the window: " << r.w << "x" << r.h << " at (" << r.x << ", " << r.y
          << ")";
    }
  }
};

TEST_P(TarjetasLayout, WinAndLossCardsWithTheirShareButtons) {
  StartWithShare();
  j.BeginGame(0, -1);
  ASSERT_TRUE(j.UntilTappable());
  GameControl& gc = j.gc();
  gc.MostrarPanelLose();
  gc.butonContinuarVideo->SetActive(true);
  gc.txtInfoLose->text = gc.txtAcierto() + " 100 %";
  j.driver().Advance(1.5);
  Check("panelLose");
  gc.panelLose->SetActive(false);
  gc.txtInfoWin->text = gc.txtAcierto() + " 100 %";
  gc.panelWin->SetActive(true);
  j.driver().Advance(1.5);
  Check("panelWin");
}

INSTANTIATE_TEST_SUITE_P(Ventanas, TarjetasLayout,
                         ::testing::Values(Caso{720, 1280, false}, Caso{576, 1280, false}, Caso{960, 1280, false},
                                           Caso{720, 1280, true}, Caso{576, 1280, true}, Caso{960, 1280, true},
                                           // Wider than the portrait layout: pillar-boxed.
                                           Caso{1280, 800, false}, Caso{1920, 1080, true}, Caso{844, 390, false},
                                           Caso{844, 390, true}));

}  // namespace
}  // namespace vexmark::play_test
