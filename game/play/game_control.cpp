/*
 * Runs a quiz game from the deal to the win or loss panel. Button_IniciarGame builds a deck of
 * sprite indices, ComerzarTurno deals one logo onto the buttons, and a tap starts a chain of
 * sequences: the dissolve, the move to the centre, then the verdict. A hit drops the logo from the
 * deck and leads to the next turn, or to the win once the deck is empty; a miss or an expired exam
 * clock loses. StaticValues::isPulsado is the shared input lock, and each turn's TurnLock token
 * keeps late callbacks from clearing it for another turn.
 */
#include "game/play/game_control.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/core/check.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/platform/key_value_store.h"
#include "engine/platform/log.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/ads/manager_ad_controler.h"
#include "game/analytics/manager_zenta_analytics.h"
#include "game/content/control_grupo_logos.h"
#include "game/play/efecto_transicion_imagenes.h"
#include "game/play/turn_lock.h"
#include "game/progress/save_load.h"
#include "game/progress/static_values.h"
#include "game/progress/stored_keys.h"
#include "game/sound/music_manager.h"

namespace vexmark {

namespace {

// The shortest decimal form of a float: 10 shows as 10, 2.5 as 2.5.
std::string Shortest(float v) {
  // to_chars writes no terminating zero, so the string is built from the end pointer it returns;
  // 32 characters are more than the shortest form of a float needs.
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

MusicManager* Sound() { return MusicManager::instance; }

}  // namespace

// The scene's wiring, checked once: every later step trusts it. A release
// build that gets past a failed check starts no game on the broken panel.
void GameControl::Awake() {
  const std::string who = gameObject()->path();
  wired_ = VX_CHECK(txtAciertoActuales && txtCountExamen && txtPauseAcierto && txtInfoWin && txtInfoLose && txtNameLogo,
           who + ": a text of the game panel is not wired") &&
           VX_CHECK(panelPause && buttonPause && panelGame && panelWin && panelLose && butonContinuarVideo && buttonBomba,
           who + ": an object of the game panel is not wired");
  // The four lists run in parallel: index i is the same button in bt, imgStado, imgButtons and
  // img_ButtonGlobal. The turn code indexes them up to totalImgBt without further checks, hence
  // the exact sizes demanded here.
  const auto n = static_cast<std::size_t>(totalImgBt);
  const auto wiredOne = [](const auto& list) {
    return std::all_of(list.begin(), list.end(), [](const auto& p) { return p != nullptr; });
  };
  wired_ = wired_ &&
           VX_CHECK(totalImgBt > 0 && bt.size() == n && imgStado.size() == n && imgButtons.size() == n &&
               img_ButtonGlobal.size() == n && wiredOne(bt) && wiredOne(imgStado) && wiredOne(imgButtons) &&
               wiredOne(img_ButtonGlobal),
           who + ": the answer buttons are not wired one to one") &&
           VX_CHECK(!mtDisolver.empty() && wiredOne(mtDisolver) && spCorrect && spFallo,
                    who + ": the dissolve materials or the marks are missing");
  if (!wired_) return;
  txtCountExamen->SetEnabled(false);
  totalMt_ = static_cast<int>(mtDisolver.size());
}

// ---- Game set-up and deck ------------------------------------------------

void GameControl::Button_IniciarGame(int g, int s, bool hayIntento) {
  if (!wired_) return;  // said at wake, with the file and line
  // A sequence of the game being replaced (a pending next turn) must not
  // deal into the new one.
  StopAllCoroutines();
  // Each start takes a new number, so a continue video asked for in the previous game no longer
  // matches when it closes.
  ++partida_;
  esperaGrupo_.reset();
  // A group still on its way parks the request, and Update calls this method again once the group
  // is ready. The analytics event and the exam attempt come after this return, so a parked start
  // is not counted twice. A group neither ready nor on its way falls through to the direct load
  // below.
  if (ControlGrupoLogos* catalogo = ControlGrupoLogos::instance; catalogo != nullptr && !catalogo->GrupoListo(g)) {
    catalogo->PedirGrupo(g);
    if (catalogo->GrupoEnCamino(g)) {
      panelGame->SetActive(false);
      panelWin->SetActive(false);
      panelLose->SetActive(false);
      panelPause->SetActive(false);
      esperaGrupo_ = EsperaGrupo{g, s, hayIntento};
      return;
    }
  }

  ManagerZentaAnalytics::InicioGame(g, s);
  OcultarNombre();
  isPause_ = false;

  // The hits label carries over from the loss text, whatever the language
  // system or the previous game left there.
  {
    // Takes the first non-empty piece between colons: "Hits: 40 %" gives "Hits", kept with its
    // colon put back. MostrarPanelLose writes the percentage line into this same text, so cutting
    // at the colon is what recovers the bare label at the next start. Without such a piece the
    // previous label stays.
    const std::string& lose = txtInfoLose->text;
    std::size_t start = 0;
    std::string first;
    while (start <= lose.size()) {
      std::size_t end = lose.find(':', start);
      if (end == std::string::npos) end = lose.size();
      if (end > start) {
        first = lose.substr(start, end - start);
        break;
      }
      start = end + 1;
    }
    if (first.empty()) {
      vx::Log::Error("GameControl: the loss text holds no hits label");
    } else {
      txtAcierto_ = first + ": ";
    }
  }

  // Hidden even on a restart with the panel still up: the cards' entrance runs when the panel is
  // enabled, so ComerzarTurno needs it off beforehand.
  panelGame->SetActive(false);
  panelWin->SetActive(false);
  panelLose->SetActive(false);
  buttonPause->SetActive(true);
  panelPause->SetActive(false);

  idGrupo = g;
  ControlGrupoLogos* catalogo = ControlGrupoLogos::instance;
  if (catalogo == nullptr) {
    vx::Log::Error("GameControl: no logo catalogue; the game cannot start");
    return;
  }
  if (g != catalogo->idGrupoLoad) catalogo->CargarImgGrupo(g);
  // Read here, with the group, rather than in the frame the loss card opens.
  catalogo->Changes();

  sumarIntentoExamen = hayIntento;
  seccion = s;

  int start = 0;
  int end = 0;
  if (s < 0) {
    if (hayIntento) {
      if (store != nullptr) {
        const std::string key = keys::IntentosExamenKey(s, g);
        keys::WriteInt(*store, key, keys::ReadInt(*store, key) + 1);
      } else {
        vx::Log::Error("GameControl: no key-value store; the exam attempt is not counted");
      }
    }
    // The clock starts empty because the first ComerzarTurno adds bonoTimer through BonoReloj; the
    // label shows the bonus already, since the clock stands still during the entrance.
    timeCurrent = 0.0f;
    isExamen = true;
    txtCountExamen->text = Shortest(bonoTimer);
    txtCountExamen->SetEnabled(true);
    end = static_cast<int>(catalogo->imgSeccion.size());
  } else {
    isExamen = false;
    txtCountExamen->SetEnabled(false);
    SectionRange range;
    if (g >= 0 && static_cast<std::size_t>(g) < catalogo->gE.size())
      range = RangeOfSection(catalogo->gE[static_cast<std::size_t>(g)].totalLogosSeccion, s);
    // Sprites lie in blocks of totalImgBt per logo, the genuine one first and its look-alikes
    // behind it. With four buttons, a section of 5 logos starting at logo 10 covers sprites 40 to
    // 59, and the deck becomes 40, 44, 48, 52, 56.
    start = totalImgBt * range.first;
    end = totalImgBt * (range.first + range.count);
  }

  cajaLogos.clear();
  for (int v = start; v < end; v += totalImgBt) cajaLogos.push_back(v);
  totalLogos_ = static_cast<int>(cajaLogos.size());

  // The -2 exam draws its wrong cards from this pool, which keeps the group's logos while
  // cajaLogos shrinks with each hit. It outlives a game and is refilled only when empty or when
  // the group changes.
  if (s == -2 && (cajaExamenLogos.empty() || grupoCajaExamenLogos != g)) {
    cajaExamenLogos = cajaLogos;
    grupoCajaExamenLogos = g;
  }

  aciertos_ = 0;
  txtAciertoActuales->text = "0 %";

  if (cajaLogos.empty()) {
    vx::Log::Error("GameControl: group " + std::to_string(g) + " section " + std::to_string(s) +
                   " has no logos; no turn is dealt");
    return;
  }
  ComerzarTurno();
}

void GameControl::ActualizarLogos() {
  if (indexLogo < 0 || static_cast<std::size_t>(indexLogo) >= cajaLogos.size()) {
    vx::Log::Error("GameControl: ActualizarLogos without a turn's logo");
    return;
  }
  // Turns a deck entry into a logo number: with four buttons, entry 48 is logo 12 of the group. In
  // a section starting at logo 10, the subtraction below makes that 2, the number within the
  // section that UnlockLogo is given.
  int n = cajaLogos[static_cast<std::size_t>(indexLogo)] / totalImgBt;

  // A logo won in a section game is won for good (the gallery and the exams' lock).
  if (seccion >= 0) {
    if (const ControlGrupoLogos* catalogo = ControlGrupoLogos::instance;
        catalogo != nullptr && static_cast<std::size_t>(idGrupo) < catalogo->gE.size())
      n -= RangeOfSection(catalogo->gE[static_cast<std::size_t>(idGrupo)].totalLogosSeccion, seccion).first;
    NivelControl& record = SaveLoad::nivelesGameControl;
    if (record.controlGrupos && static_cast<std::size_t>(idGrupo) < record.controlGrupos->size()) {
      switch (record.UnlockLogo(idGrupo, seccion, n)) {
        case ProgressChange::Changed: SaveLoad::Save(); break;
        case ProgressChange::Unchanged: break;
        case ProgressChange::Missing:
          vx::Log::Error("GameControl: the record has no flag for logo " + std::to_string(n) + " of section " +
                         std::to_string(seccion));
          break;
      }
    }
  }

  // Only a hit comes this far, so a wrongly answered logo stays in the deck and can be dealt again
  // after a continue.
  cajaLogos.erase(cajaLogos.begin() + indexLogo);
  if (!cajaLogos.empty()) {
    StartCoroutine(esperarNextTurn(), "esperarNextTurn");
    return;
  }

  TurnLock::Retire();
  txtInfoWin->text = LineaPorcentaje();
  OcultarNombre();
  buttonBomba->SetActive(false);
  if (Sound() != nullptr) Sound()->SonidoWinPanel();
  ManagerZentaAnalytics::GameSuperado(idGrupo, seccion);
  panelWin->SetActive(true);
  buttonPause->SetActive(false);
}

// ---- Turn cycle ----------------------------------------------------------

vx::SpritePtr GameControl::SpriteAt(int index) const {
  ControlGrupoLogos* catalogo = ControlGrupoLogos::instance;
  if (catalogo != nullptr && index >= 0 && static_cast<std::size_t>(index) < catalogo->imgSeccion.size()) {
    return catalogo->imgSeccion[static_cast<std::size_t>(index)];
  }
  vx::Log::Error("GameControl: no sprite at index " + std::to_string(index) + " of the loaded group");
  return nullptr;
}

void GameControl::ComerzarTurno() {
  StaticValues::isPulsado = true;
  // The new token must exist before the panel is shown at the end: the entrance picks up the
  // current token when it is enabled, and clears the lock set above with it.
  TurnLock::Issue();
  chosen_ = -1;

  // The last material is never the turn's, so the tapped card always has
  // the one after it to stay drawn on (SeleccionButton).
  mtIndex_ = vx::Random::Range(0, totalMt_ - 1);
  for (const vx::MaterialPtr& m : mtDisolver) m->SetFloat(vx::Material::kProgress, 1.0f);
  // The entrance finds its own dissolve material by this index, so it too must be set before the
  // panel is shown.
  StaticValues::mtIndex = mtIndex_;
  const vx::MaterialPtr& material = mtDisolver[static_cast<std::size_t>(mtIndex_)];

  // Every button can carry the genuine logo and every deck entry can come
  // next: a position or an order that never occurs would give the answer away.
  int a = vx::Random::Range(0, totalImgBt);
  indexLogo = vx::Random::Range(0, static_cast<int>(cajaLogos.size()));
  int base = cajaLogos.empty() ? 0 : cajaLogos[static_cast<std::size_t>(indexLogo)];

  // Wrong buttons still without a look-alike. Each wrong pass of the loop fills one of them, not
  // necessarily button k: with four buttons and the genuine logo on 1, three passes share out 0, 2
  // and 3.
  std::vector<int> libres;
  for (int k = 0; k < totalImgBt; ++k)
    if (k != a) libres.push_back(k);
  std::vector<int> tomados;
  int v = 1;

  for (int k = 0; k < totalImgBt; ++k) {
    const auto slot = static_cast<std::size_t>(k);
    vx::GameObject* boton = bt[slot];
    vx::Image* estado = imgStado[slot];
    vx::Image* logo = imgButtons[slot];
    vx::Image* fondo = img_ButtonGlobal[slot];
    if (k == a) {
      boton->SetTag(stCorrecto);
      vx::SpritePtr genuino = SpriteAt(base);
      logo->sprite = genuino;
      // The shown name is the sprite's name without its first and last character: "1abc2" gives
      // "abc". The second emptiness test covers a one-character name, which has nothing left to
      // erase after the pop.
      std::string name = genuino ? genuino->name() : std::string();
      if (!name.empty()) name.pop_back();
      if (!name.empty()) name.erase(name.begin());
      logoBuenoName_ = name;
      txtNameLogo->text = logoBuenoName_;
      // Puts the card back on the turn's material, since the previous answer moved its tapped card
      // to a different one.
      fondo->material = material;
      logo->material = material;
      estado->sprite = spCorrect;
      // The mark is prepared now but stays hidden until MoverACentro has brought the chosen card
      // to the centre; shown earlier, it would reveal the answer.
      estado->SetEnabled(false);
      boton->SetActive(true);
    } else {
      boton->SetTag(stFallo);
      estado->sprite = spFallo;
      estado->SetEnabled(false);
      // Brings back a card that the help may have hidden in the previous turn.
      boton->SetActive(true);
      fondo->material = material;
      logo->material = material;
      if (seccion >= -1) {
        // Look-alike v goes to any button still free: every arrangement of
        // the look-alikes on the wrong buttons is equally likely.
        int x = vx::Random::Range(0, static_cast<int>(libres.size()));
        if (!libres.empty()) {
          imgButtons[static_cast<std::size_t>(libres[static_cast<std::size_t>(x)])]->sprite = SpriteAt(base + v);
          libres.erase(libres.begin() + x);
        }
        v += 1;
      } else {
        // The draw runs over the pool without the turn's own logo and passes
        // over that entry, so every other logo is equally likely; moving on
        // to the next entry after a hit on the own logo would give that
        // neighbour twice the chance.
        auto own = std::find(cajaExamenLogos.begin(), cajaExamenLogos.end(), base);
        const int size = static_cast<int>(cajaExamenLogos.size());
        const int candidates = size - (own != cajaExamenLogos.end() ? 1 : 0);
        if (candidates > 0) {
          int x = vx::Random::Range(0, candidates);
          // Skips the turn's own entry: with 5 in the pool and the own logo at index 2, x is drawn
          // from 0 to 3; 0 and 1 stay, while 2 and 3 become 3 and 4.
          if (own != cajaExamenLogos.end() && x >= own - cajaExamenLogos.begin()) x += 1;
          int otro = cajaExamenLogos[static_cast<std::size_t>(x)];
          tomados.push_back(otro);
          int c = vx::Random::Range(1, totalImgBt);  // any of its look-alikes
          logo->sprite = SpriteAt(otro + c);
          // Taken out for the rest of the turn, so that two wrong cards cannot come from the same
          // logo. The entries collected in tomados go back into the pool after the loop.
          cajaExamenLogos.erase(cajaExamenLogos.begin() + x);
        } else {
          vx::Log::Error("GameControl: the exam look-alike pool holds no other logo");
        }
      }
    }
  }

  // One line per set-up, for support and soak replays.
  vx::Log::Debug("turn: group " + std::to_string(idGrupo) + " section " + std::to_string(seccion) + " logo " +
                 logoBuenoName_ + " genuine on button " + std::to_string(a));

  if (isExamen) {
    if (seccion == -2) cajaExamenLogos.insert(cajaExamenLogos.end(), tomados.begin(), tomados.end());
    BonoReloj();
  }

  panelGame->SetActive(true);
  helpUsed_ = false;
  buttonBomba->SetActive(CheckCargarPublicidad());
}

void GameControl::ButtonSelectImg(int i) {
  // The lock is set by the deal and again by an accepted tap, so taps during the entrance and
  // second taps on an answered turn are dropped.
  if (isPause_ || StaticValues::isPulsado) return;
  if (i < 0 || i >= totalImgBt) {
    vx::Log::Error("GameControl: no answer button " + std::to_string(i));
    return;
  }
  buttonPause->SetActive(false);
  StaticValues::isPulsado = true;
  chosen_ = i;
  // From the tap on, no delayed clearing of this turn may free the lock.
  TurnLock::Retire();
  buttonBomba->SetActive(false);
  SeleccionButton(i);
}

// Moves the tapped card to the next material, which the deal left at full progress, so it stays
// drawn while the other cards fade with the turn's material. With mtIndex_ 1 of four materials,
// the card goes to 2.
void GameControl::SeleccionButton(int i) {
  int m = mtIndex_ + 1 < totalMt_ ? mtIndex_ + 1 : 0;
  const vx::MaterialPtr& material = mtDisolver[static_cast<std::size_t>(m)];
  img_ButtonGlobal[static_cast<std::size_t>(i)]->material = material;
  imgButtons[static_cast<std::size_t>(i)]->material = material;
  // From here the answer's dissolve alone writes the turn material.
  if (auto* entrance = panelGame->GetComponent<EfectoTransicionImagenes>()) entrance->HandOverMaterial();
  StartCoroutine(efectoDisolver(i), "efectoDisolver");
}

vx::Sequence GameControl::efectoDisolver(int i) {
  float t = 0.0f;
  float rate = 1.0f / timerEffectShader;
  if (Sound() != nullptr) Sound()->SonidoDisolver();
  vx::Material* m = mtDisolver[static_cast<std::size_t>(mtIndex_)].get();
  // The cards fade out from where they stand: fully drawn after the
  // entrance, part way when the answer overtook a dissolve-in.
  const float from = std::clamp(m->GetFloat(vx::Material::kProgress, 1.0f), 0.0f, 1.0f);
  dis_ = from;
  // The fade lasts timerEffectShader seconds of unpaused time. It scales down from the starting
  // value, so a card at 0.5 when tapped stands at 0.3 once t is 0.4, without jumping to full
  // first.
  while (t < 1.0f) {
    if (!isPause_) {
      t += vx::Time::deltaTime() * rate;
      dis_ = std::clamp(1.0f - t, 0.0f, 1.0f) * from;
      m->SetFloat(vx::Material::kProgress, dis_);
    }
    co_await vx::NextFrame();
  }
  StartCoroutine(MoverACentro(i), "MoverACentro");
}

vx::Sequence GameControl::MoverACentro(int i) {
  vx::GameObject* boton = bt[static_cast<std::size_t>(i)];
  bool moving = true;
  float t = 0.0f;
  float rate = 1.0f / timerEffectShader;
  co_await vx::WaitSeconds(0.2f);
  while (moving) {
    if (!isPause_) {
      vx::Vec3 p = boton->localPosition();
      // The factor applies to the current position, not to the starting one, so the steps compound
      // and the card gathers speed: with t at 0, 0.1 and 0.2, an x of 100 becomes 100, 90 and 72.
      boton->SetLocalPosition({p.x * (1.0f - t), p.y * (1.0f - t), 0.0f});
      t += vx::Time::deltaTime() * rate;
      if (t >= 1.0f) moving = false;
    }
    co_await vx::NextFrame();
  }
  // The loop can end before the position reaches zero, so the centre is set exactly. The next
  // entrance places the card at its resting position again.
  boton->SetLocalPosition({0.0f, 0.0f, 0.0f});
  imgStado[static_cast<std::size_t>(i)]->SetEnabled(true);

  if (!boton->CompareTag(stCorrecto)) {
    ManagerZentaAnalytics::FinGameFallo(logoBuenoName_, seccion);
    MostrarPanelLose();
    co_return;
  }
  // The hit is counted first: SaveValores stores the new count, and ActualizarLogos may open the
  // win panel with the percentage made from it.
  RegistrarAcierto();
  if (Sound() != nullptr) Sound()->SonidoWin();
  SaveValores();
  ActualizarLogos();
}

vx::Sequence GameControl::esperarNextTurn() {
  co_await vx::WaitSeconds(0.3f);
  buttonPause->SetActive(true);
  // Switched off so that ComerzarTurno's switching on enables the panel anew; without that change
  // the entrance would not run and the lock would stay set.
  panelGame->SetActive(false);
  ComerzarTurno();
}

bool GameControl::CheckCargarPublicidad() const {
  return ManagerAdControler::instance != nullptr && ManagerAdControler::instance->CheckInernet();
}

// ---- Exam clock, scoring and end of game --------------------------------

void GameControl::BonoReloj() {
  // Each exam turn adds the bonus, the one after a continue included, which gives a game lost on
  // time something to play with. The sum is capped: with a limit of 60 and a bonus of 10, 55
  // becomes 60.
  if (timeCurrent < totalTimer) {
    timeCurrent += bonoTimer;
    if (timeCurrent > totalTimer) timeCurrent = totalTimer;
  }
}

void GameControl::Update() {
  if (esperaGrupo_) {
    ControlGrupoLogos* catalogo = ControlGrupoLogos::instance;
    if (catalogo != nullptr && catalogo->GrupoEnCamino(esperaGrupo_->g)) return;
    // Copied before the reset because the request is consumed either way, and Button_IniciarGame
    // clears esperaGrupo_ itself while it still needs these values.
    const EsperaGrupo espera = *esperaGrupo_;
    esperaGrupo_.reset();
    if (catalogo != nullptr && catalogo->GrupoListo(espera.g)) {
      Button_IniciarGame(espera.g, espera.s, espera.hayIntento);
    } else {
      vx::Log::Error("GameControl: group " + std::to_string(espera.g) + "'s logos are not there; no turn is dealt");
    }
    return;
  }
  // The exam clock runs only while an answer can be given: pause, entrance, the answer's animation
  // and the end panels all stop it.
  if (isPause_ || !isExamen || StaticValues::isPulsado) return;
  timeCurrent -= vx::Time::deltaTime();
  timerMostrar = static_cast<int>(std::trunc(timeCurrent));
  txtCountExamen->text = std::to_string(timerMostrar);
  // The game ends below 1, not at 0, because the label drops the fraction: 1.4 still reads 1,
  // while 0.9 reads 0 and loses in the same frame.
  if (timeCurrent < 1.0f) {
    StaticValues::isPulsado = true;
    // Without this, a delayed release for the turn, such as that of a help just tapped, could free
    // the lock behind the loss panel.
    TurnLock::Retire();
    MostrarPanelLose();
  }
}

// Measured against the deck's size at the start, not against what is left of it. Integer division
// rounds down, so 2 of 3 gives 66; an empty deck gives 0.
int GameControl::Porcentaje() const { return totalLogos_ > 0 ? aciertos_ * 100 / totalLogos_ : 0; }

std::string GameControl::LineaPorcentaje() const { return txtAcierto_ + " " + std::to_string(Porcentaje()) + " %"; }

void GameControl::OcultarNombre() {
  isNameActivado = false;
  txtNameLogo->SetEnabled(false);
}

// Serves both ways to lose, a wrong card and the expired clock. Deck and hit count are left as
// they are, because a continue plays on with them.
void GameControl::MostrarPanelLose() {
  TurnLock::Retire();
  txtInfoLose->text = LineaPorcentaje();
  if (isNameActivado) OcultarNombre();
  buttonBomba->SetActive(false);
  if (CheckCargarPublicidad()) butonContinuarVideo->SetActive(ManagerAdControler::instance->CheckInterstitialVideo_State());
  panelLose->SetActive(true);
  buttonPause->SetActive(false);
}

void GameControl::RegistrarAcierto() {
  aciertos_ += 1;
  txtAciertoActuales->text = std::to_string(Porcentaje()) + " %";
  std::int32_t* counter = nullptr;
  std::string_view key;
  // Only sections 0 and 1 and the exams -1 and -2 have a stored best counter; in another section
  // the hit still counts towards the percentage. The counters are not split by group, unlike the
  // record that SaveValores updates.
  switch (seccion) {
    case 0: counter = &StaticValues::totalAciertosSeccion_0; key = keys::kAciertoSeccion0; break;
    case 1: counter = &StaticValues::totalAciertosSeccion_1; key = keys::kAciertoSeccion1; break;
    case -1: counter = &StaticValues::totalAciertosExamen_0; key = keys::kAciertosExamen0; break;
    case -2: counter = &StaticValues::totalAciertosExamen_1; key = keys::kAciertosExamen1; break;
    default: break;
  }
  // Strictly greater, so equalling the best writes nothing. The counter in memory rises even when
  // there is no store to write to.
  if (counter != nullptr && aciertos_ > *counter) {
    *counter = aciertos_;
    if (store != nullptr) {
      keys::WriteInt(*store, key, aciertos_);
    } else {
      vx::Log::Error("GameControl: no key-value store; the best counter is not stored");
    }
  }
}

void GameControl::SaveValores() {
  NivelControl& record = SaveLoad::nivelesGameControl;
  // The record can lack its groups, this group or its score list; the hit then goes unrecorded
  // here, without an error, and the game goes on.
  if (!record.controlGrupos || static_cast<std::size_t>(idGrupo) >= record.controlGrupos->size()) return;
  if (!(*record.controlGrupos)[static_cast<std::size_t>(idGrupo)].aciertoSeccion) return;
  switch (record.RaiseBestScore(idGrupo, seccion, aciertos_)) {
    case ProgressChange::Changed: SaveLoad::Save(); break;
    case ProgressChange::Unchanged: break;
    case ProgressChange::Missing:
      vx::Log::Error("GameControl: no best-hit slot for section " + std::to_string(seccion));
      break;
  }
}

// ---- In-game controls -----------------------------------------------------

void GameControl::ButtonPause() {
  // One button handler for both directions. The flag stops the exam clock, refuses answers and
  // holds the dissolve and the move to the centre where they are.
  if (!isPause_) {
    txtPauseAcierto->text = LineaPorcentaje();
    buttonPause->SetActive(false);
    buttonBomba->SetActive(false);
    isPause_ = true;
    panelPause->SetActive(true);
  } else {
    isPause_ = false;
    buttonPause->SetActive(true);
    // The help comes back after a pause only if this turn has not used it and an ad connection is
    // still there.
    buttonBomba->SetActive(!helpUsed_ && CheckCargarPublicidad());
    panelPause->SetActive(false);
  }
}

void GameControl::ButtonReiniciar() {
  if (Sound() != nullptr) Sound()->SonidoClick();
  // Passes on the attempt flag of the running game, so restarting an exam that counts attempts
  // counts another one.
  Button_IniciarGame(idGrupo, seccion, sumarIntentoExamen);
}

// Goes on with the same deck, score and game number. The next turn is drawn afresh, so the lost
// logo need not come up at once.
void GameControl::ButtonSeguirGameVideo() {
  panelLose->SetActive(false);
  ManagerZentaAnalytics::ContinuarGame(idGrupo, seccion, aciertos_);
  StartCoroutine(esperarNextTurn(), "esperarNextTurn");
}

void GameControl::ButtonBomba() { ButtonBomba(TurnLock::Current()); }

void GameControl::ButtonBomba(std::uint32_t token) {
  // A token that is no longer live means the turn was answered, timed out or replaced during the
  // delay. Nothing is hidden then, and the lock is left to whoever holds it now.
  if (!TurnLock::IsLive(token)) return;
  helpUsed_ = true;
  if (Sound() != nullptr) Sound()->SonidoTransition();
  ManagerZentaAnalytics::Pedir50PorCierto(logoBuenoName_);
  // Hides the first two wrong cards from a randomly chosen end, so the card left beside the
  // genuine one varies. With four buttons and the genuine one on 1, going forward hides 0 and 2,
  // going backward 3 and 2.
  bool desdeElUltimo = vx::Random::Range(0, 2) == 0;
  int ocultos = 0;
  for (int n = 0; n < totalImgBt && ocultos < 2; ++n) {
    int k = desdeElUltimo ? totalImgBt - 1 - n : n;
    vx::GameObject* boton = bt[static_cast<std::size_t>(k)];
    if (boton->CompareTag(stFallo)) {
      boton->SetActive(false);
      ++ocultos;
    }
  }
  // The help also shows the logo's name, except in the -2 exam.
  if (seccion >= -1 && !isNameActivado) {
    isNameActivado = true;
    txtNameLogo->SetEnabled(true);
  }
  // Reopens the input that CanvasGame::ButtonBomba locked at the tap; an early return without this
  // would be right only for a dead token.
  TurnLock::Release(token);
}

}  // namespace vexmark
