#pragma once
// The scene set-up of the consent panel: a full-screen layer with a dimmed
// backdrop and a centred card holding the explanation in a scroll view, the
// two choice buttons and a close button, all wired to a Gdpr_Panel.
//
//   <parent>/GdprPanel             Gdpr_Panel (stays active; opens panelGDPR)
//     panelGDPR                    backdrop, hidden until ButtonGDPR
//       card/scrollDatos/content/txtDatos
//       card/btPersonal/txtPersonal   card/btNo/txtNoPersonal   card/buttonCerrar
namespace vx {
class GameObject;
class SystemLanguage;
}  // namespace vx

namespace vexmark {

class Gdpr_Panel;

// Made as the last child of `parent` (a canvas or a full-screen panel of
// one), so that it draws over what is there. `language` outlives it.
Gdpr_Panel* BuildGdprPanel(vx::GameObject* parent, const vx::SystemLanguage* language);

}  // namespace vexmark
