#include "game/shell/menu_panels.h"

#include <vector>

#include "engine/core/event.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/safe_area.h"
#include "engine/ui/text.h"
#include "engine/ui/vertical_stack.h"
#include "game/language/idioma_script.h"
#include "game/language/load_idioma_data.h"
#include "game/shell/canvas_menu.h"
#include "game/shell/rating.h"
#include "game/ui/builders.h"
#include "game/ui/fit_column.h"
#include "game/ui/readable_text.h"
#include "game/ui/icons.h"
#include "game/ui/palette.h"
#include "game/ui/text_binding.h"

namespace vexmark {

namespace {

using ui::ButtonStyle;

// A help topic's entry holds its heading as the first line and then its
// paragraphs, one a line: they are drawn as texts of their own, so that the
// heading stands out and the paragraphs part. The entry's own box is never
// drawn; its wording is split again whenever the language writes it.
class HelpTopics : public vx::Component {
public:
  struct Topic {
    vx::Text* source = nullptr;
    vx::Text* heading = nullptr;
    std::vector<vx::Text*> paragraphs;  // a wording with more keeps them in the last
  };
  std::vector<Topic> topics;
  IdiomaScript* language = nullptr;
  vx::VerticalStack* stack = nullptr;  // laid out again at once after a split

protected:
  void Awake() override {
    if (language != nullptr) subscription_ = language->changed.Subscribe([this] { Split(); });
    Split();
  }

private:
  void Split() {
    for (Topic& t : topics) {
      std::vector<std::string> lines;
      const std::string& text = t.source->text;
      for (std::size_t from = 0;;) {
        const std::size_t end = text.find('\n', from);
        lines.push_back(text.substr(from, end == std::string::npos ? std::string::npos : end - from));
        if (end == std::string::npos) break;
        from = end + 1;
      }
      t.heading->text = lines[0];
      for (std::size_t i = 0; i < t.paragraphs.size(); ++i) {
        std::string paragraph;
        for (std::size_t k = i + 1; k < lines.size() && (k == i + 1 || i + 1 == t.paragraphs.size()); ++k)
          paragraph += (k == i + 1 ? "" : "\n") + lines[k];
        t.paragraphs[i]->text = paragraph;
        t.paragraphs[i]->gameObject()->SetActive(!paragraph.empty());
      }
    }
    if (stack != nullptr) stack->Arrange();
  }
  vx::Event::Subscription subscription_;
};

// Paragraphs a help topic can show apart; the topics have two.
constexpr int kHelpParagraphs = 4;
constexpr const char* kHelpTopicKeys[] = {"help.turn",   "help.genuine", "help.sections",
                                          "help.exams",  "help.clock",   "help.helps"};

}  // namespace

vx::GameObject* BuildMainMenu(vx::GameObject* panel, CanvasMenu& menu, ui::TextBinding& texts,
                              std::function<void()> onShare) {
  vx::GameObject* m = ui::Stretch(panel, "mainMenu");
  // Title from the top and buttons from the middle down, so that a short
  // canvas still keeps them apart.
  texts.Bind("menu.title", ui::Label(ui::Place(m, "txtTitulo", {0.5f, 1.0f}, {0, -150}, {620, 110}), 72, true,
                                     vx::Color::White()));
  ui::Place(m, "acento", {0.5f, 1.0f}, {0, -270}, {120, 8})->AddComponent<vx::Image>()->Card(ui::kAccent, 4.0f)
      .raycastTarget = false;

  vx::GameObject* column = ui::Place(m, "botones", {0.5f, 0.4f}, {0, 0}, {540, 640});
  struct Item {
    const char* name;
    const char* key;
    ButtonStyle style;
    std::function<void()> action;
  };
  CanvasMenu* nav = &menu;
  std::vector<Item> items = {
      {"buttonPlay", "menu.play", ButtonStyle::Primary, [nav] { nav->ButtonPlay(); }},
      {"buttonLogos", "menu.gallery", ButtonStyle::Secondary, [nav] { nav->ButtonLogos(); }},
      {"buttonOptions", "menu.options", ButtonStyle::Secondary, [nav] { nav->ButtonOptions(); }},
      {"buttonAyuda", "menu.help", ButtonStyle::Secondary, [nav] { nav->ButtonAyuda(); }},
  };
  if (onShare) items.push_back({"buttonShare", "menu.share", ButtonStyle::Secondary, std::move(onShare)});
  float y = 130.0f;
  for (const Item& it : items) {
    const bool primary = it.style == ButtonStyle::Primary;
    const float height = primary ? 124.0f : 104.0f;
    ui::ButtonParts b =
        ui::Button(column, it.name, {0.5f, 0.5f}, {0, y}, {primary ? 540.0f : 480.0f, height}, it.style, it.action);
    if (primary) b.label->fontSize = 40;
    texts.Bind(it.key, b.label);
    y -= height / 2 + 24 + 52;
  }
  auto* fit = m->AddComponent<ui::FitColumn>();
  fit->column = ui::Rect(column);

  // The notice that every brand is invented, from its own text resource;
  // kept readable where the whole menu is drawn small.
  vx::GameObject* notice = ui::Place(m, "txtAviso", {0.5f, 0.0f}, {0, 22}, {700, 30});
  vx::Text* noticeText = ui::Label(notice, 18, false, ui::kCard.WithAlpha(0.55f));
  notice->AddComponent<LoadIdiomaData>()->txtI = noticeText;
  auto* readable = notice->AddComponent<ui::ReadableText>();
  readable->text = noticeText;
  readable->column = fit;
  return m;
}

vx::GameObject* BuildHelpPanel(vx::GameObject* panel, CanvasMenu& menu, ui::TextBinding& texts,
                               IdiomaScript& language) {
  vx::GameObject* p = ui::Stretch(panel, "panelTutorial");
  ui::Veil(p);
  vx::GameObject* card = ui::Stretch(p, "tarjeta", 36, 48, 36, 48);
  card->AddComponent<vx::Image>()->Card(ui::kCard, 28.0f, 18.0f);
  texts.Bind("help.title", ui::Label(ui::Place(card, "txtTitulo", {0.5f, 1.0f}, {0, -28}, {560, 80}), 46, true,
                                     ui::kTextDark));
  // The text fades out above the close button while there is more below.
  vx::GameObject* content = ui::ScrollView(card, "scrollAyuda", 36, 150, 36, 124, "content", ui::kCard).content;
  // Split before the stack measures, so a new wording is laid out at once.
  auto* topics = content->AddComponent<HelpTopics>();
  auto* stack = content->AddComponent<vx::VerticalStack>();
  stack->fallbackWidth = 576.0f;  // 720 - 2 x 36 - 2 x 36
  stack->spacing = 10.0f;
  stack->marginTop = stack->marginBottom = 4.0f;
  topics->language = &language;
  topics->stack = stack;
  auto fullWidth = [](vx::GameObject* o, float height) {
    ui::Rect(o)->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    ui::Rect(o)->SetSizeDelta({0.0f, height});
    return o;
  };
  for (int i = 0; i < int(std::size(kHelpTopicKeys)); ++i) {
    const std::string n = std::to_string(i);
    HelpTopics::Topic topic;
    vx::GameObject* source = ui::Place(content, "fuenteAyuda" + n, {0.5f, 1.0f}, {0, 0}, {576, 10});
    topic.source = texts.Bind(kHelpTopicKeys[i], ui::Label(source, 28, false, ui::kTextDark, vx::TextAnchor::UpperLeft));
    source->SetActive(false);
    // The space above a heading parts the topics; the one under it is small,
    // so each heading reads with its own text.
    if (i > 0) ui::Place(content, "separacion" + n, {0.5f, 1.0f}, {0, 0}, {576, 14});
    topic.heading = ui::Label(fullWidth(ui::Place(content, "tituloAyuda" + n, {0.5f, 1.0f}, {0, 0}, {576, 60}), 60),
                              36, true, ui::kHeadingOnCard, vx::TextAnchor::UpperLeft);
    for (int k = 0; k < kHelpParagraphs; ++k) {
      vx::GameObject* paragraph =
          fullWidth(ui::Place(content, "txtAyuda" + n + "_" + std::to_string(k), {0.5f, 1.0f}, {0, 0}, {576, 100}), 100);
      topic.paragraphs.push_back(ui::Label(paragraph, 28, false, ui::kTextDark, vx::TextAnchor::UpperLeft));
    }
    topics->topics.push_back(topic);
  }
  // Room under the last paragraph, so that it scrolls clear of the fade.
  ui::Place(content, "pie", {0.5f, 1.0f}, {0, 0}, {576, 30});
  CanvasMenu* nav = &menu;
  ui::ButtonParts close = ui::Button(card, "buttonCerrarAyuda", {0.5f, 0.0f}, {0, 30}, {400, 104},
                                     ButtonStyle::Primary, [nav] { nav->ButtonCerrarAyuda(); });
  texts.Bind("help.close", close.label);
  p->SetActive(false);
  return p;
}

ScriptRate* BuildRatePanel(vx::GameObject* panel, CanvasMenu& menu, ui::TextBinding& texts,
                           const RatePanelServices& services) {
  vx::GameObject* p = ui::Stretch(panel, "panelRate");
  ui::Veil(p);
  auto* rate = p->AddComponent<ScriptRate>();
  rate->store = services.store;
  rate->opener = services.opener;
  rate->urlTienda = services.storePageUrl;
  rate->img_Stars = {ui::StarIcon(false), ui::StarIcon(true)};

  // Send above later, both centred, so the card stays balanced while send
  // is hidden.
  vx::GameObject* card = ui::Card(p, "tarjeta", {0.5f, 0.5f}, {0, 0}, {660, 700});
  texts.Bind("rate.title", ui::Label(ui::Place(card, "txtTitulo", {0.5f, 1.0f}, {0, -34}, {580, 70}), 44, true,
                                     ui::kTextDark));
  texts.Bind("rate.text", ui::Label(ui::Place(card, "txtTexto", {0.5f, 1.0f}, {0, -120}, {580, 110}), 28, false,
                                    ui::kTextSoft));
  for (int i = 1; i <= 5; ++i) {
    ui::ButtonParts b = ui::Button(card, "buttonStar" + std::to_string(i), {0.5f, 0.5f}, {(i - 3) * 116.0f, 36},
                                   {104, 104}, ButtonStyle::Card, [rate, i] { rate->Button_Rate_Strellas(i); });
    b.image->color = vx::Color::Clear();
    b.image->shadowBlur = 0;
    b.label->gameObject()->SetActive(false);
    rate->imgBts[std::size_t(i - 1)] = ui::Icon(b.object, "imgStar", {0.5f, 0.5f}, {0, 0}, {96, 96}, rate->img_Stars[0]);
  }
  CanvasMenu* nav = &menu;
  ui::ButtonParts later = ui::Button(card, "buttonMasTarde", {0.5f, 0.0f}, {0, 36}, {400, 104}, ButtonStyle::Card,
                                     [rate, nav] {
                                       rate->ButtonMasTardeNoStrella();
                                       nav->ButtonMasTarde();
                                     });
  later.image->Card(ui::kCardPressed, 24.0f);
  texts.Bind("rate.later", later.label);
  vx::GameObject* mainMenu = menu.mainMenu;
  ui::ButtonParts send = ui::Button(card, "btEnviar", {0.5f, 0.0f}, {0, 160}, {400, 104}, ButtonStyle::Primary,
                                    [rate, p, mainMenu] {
                                      rate->ButtonEnviar();
                                      // The send click was played by the panel; closing it adds none.
                                      p->SetActive(false);
                                      if (mainMenu != nullptr) mainMenu->SetActive(true);
                                    });
  rate->btEnviar = send.object;
  texts.Bind("rate.send", send.label);
  p->SetActive(false);
  return rate;
}

void BuildBackButton(vx::GameObject* panel, CanvasMenu& menu) {
  CanvasMenu* nav = &menu;
  ui::ButtonParts back = ui::Button(panel, "buttonVolver", {0.0f, 1.0f}, {24, -24}, {104, 104},
                                    ButtonStyle::Secondary, [nav] { nav->ButtonVoler(); });
  back.label->gameObject()->SetActive(false);
  back.object->AddComponent<vx::SafeAreaPlacement>();
  menu.imgbuttonVolver = {ui::BackIcon(true), ui::BackIcon(false)};
  menu.imgBtVolver = ui::Icon(back.object, "imgBtVolver", {0.5f, 0.5f}, {0, 0}, {72, 72}, menu.imgbuttonVolver[0]);
}

}  // namespace vexmark
