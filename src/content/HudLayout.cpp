// The HUD, laid out for a portrait phone (540×960) and anchored to the edges so every aspect
// ratio works: balance at the top, stock counters in a column, "Sell" and the upgrade button
// large at the bottom, the move stick where a thumb rests.
#include "content/AdOverlay.h"
#include "content/AwakeButtonVisibility.h"
#include "content/BalanceCounter.h"
#include "content/BindingLook.h"
#include "content/BuildContext.h"
#include "content/CountDownLabel.h"
#include "content/FadeOutAfter.h"
#include "content/FirstChopHint.h"
#include "content/FitTextWidth.h"
#include "content/FlashFade.h"
#include "content/FlightHud.h"
#include "content/FrameTimeSwitch.h"
#include "content/GoCue.h"
#include "content/HudKit.h"
#include "content/HudScaler.h"
#include "content/PlusLabelMerge.h"
#include "content/Sprites.h"
#include "content/StackShownChildren.h"
#include "content/StickKnob.h"
#include "content/UpgradeButtonLabel.h"
#include "content/UpgradePanelInfo.h"
#include "game/characters/CutSceneScript.h"
#include "game/core/GameManager.h"
#include "game/ui/ButtonNames.h"
#include "game/ui/ElectricIconSelector.h"
#include "game/ui/FPSDisplay.h"
#include "game/ui/SoundManager.h"
#include "game/ui/TextSelector.h"
#include "platform/input/OnScreenButton.h"
#include "platform/input/OnScreenStick.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiGroup.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"

namespace content {

namespace {

using glm::vec2;
using glm::vec4;
namespace pal = palette;
namespace btn = game::buttons;
using tl::TextAlign;

// The rounded plate used behind panels and buttons alike: what sets a green buy button apart from
// a dark panel is the tint passed in here.
tl::SpriteRef Round(vec4 c) { return MakeSprite("round", c); }
// Puts the "icon:" prefix before the id, so Icon("coin") asks MakeSprite for "icon:coin". With no
// colours given, the icon is white with an ink accent. The close crosses call MakeSprite with the
// prefix written out, so a change of prefix has to reach them as well.
tl::SpriteRef Icon(const std::string& id, vec4 c = pal::kWhite, vec4 accent = pal::kInk) {
  return MakeSprite("icon:" + id, c, accent);
}

// Makes one counter per entry of gm->TreeTypes and hands its text back through that entry's
// CountText. ctx.treeColors is read with the same index and nothing here tests its length, so it
// needs at least as many colours as there are tree types.
void BuildCounters(BuildContext& ctx, tl::SceneObject* hud) {
  tl::Scene& scene = ctx.scene;
  game::GameManager* gm = ctx.gm;
  tl::SceneObject* column =
      HudRect(scene, hud, "Counters", {{0, 1}, {0, 1}, {16, -108}, {150, 600}});
  column->Add<StackShownChildren>();
  for (size_t i = 0; i < gm->TreeTypes.size(); ++i) {
    // A reference, not a copy: CountText is written further down and has to land in the manager's
    // own list.
    game::TreeType& t = gm->TreeTypes[i];
    // Rows step down by 40 for a frame 36 tall, which leaves 4 between them: index 3 sits at y =
    // -120 inside the column.
    const float y = -static_cast<float>(i) * 40.0f;
    tl::SceneObject* frame =
        HudRect(scene, column, "Counter" + t._Color, {{0, 1}, {0, 1}, {0, y}, {128, 36}});
    AddImage(frame, Round(pal::kPanel));
    tl::SceneObject* icon = HudRect(scene, frame, "Icon", {{0, 0.5f}, {0, 0.5f}, {6, 0}, {28, 28}});
    // The first nine types get the tree icon and later ones the crop icon. BuildWorldPopUps splits
    // at 9 too, so both must change together to keep a counter and its "+N" label alike.
    AddImage(icon, Icon(i < 9 ? "tree" : "crop", ctx.treeColors[i], vec4(0.45f, 0.3f, 0.18f, 1)));
    tl::SceneObject* label =
        HudRect(scene, frame, "CountText" + t._Color, {{0, 0.5f}, {0, 0.5f}, {42, 0}, {82, 32}});
    t.CountText = AddText(label, "0", 26, pal::kWhite, TextAlign::MiddleLeft);
    frame->SetActive(false);
  }
}

// Lays out twelve bonus clocks in three rows of four, counted leftwards from the top right corner.
// The loop index picks the icon, the colour and the object names, so a clock that is added or
// moved has to change place in both tables at once.
void BuildClocks(BuildContext& ctx, tl::SceneObject* hud) {
  tl::Scene& scene = ctx.scene;
  static const char* kIcons[12] = {"bolt", "bolt", "bolt",  "saw",  "saw", "saw",
                                   "star", "hand", "swirl", "spin", "saw", "broom"};
  static const vec4 kColors[12] = {pal::kGold,
                                   pal::kGreen,
                                   pal::kPurple,
                                   pal::kOrange,
                                   pal::kOrange,
                                   pal::kOrange,
                                   pal::kRed,
                                   pal::kBlue,
                                   vec4(0.6f, 0.6f, 0.6f, 1),
                                   vec4(0.95f, 0.4f, 0.75f, 1),
                                   pal::kOrange,
                                   vec4(0.55f, 0.35f, 0.2f, 1)};
  // The lift level: the flying icons travel under it while away from their holders.
  tl::SceneObject* lift = HudFill(scene, hud, "ClockArea");
  for (int i = 0; i < 12; ++i) {
    // Clock 5 is column 1, row 1, so x = -16 - 112 = -128 and y = -108 - 52 = -160. Slots of
    // 106×46 leave a gap of 6 both ways.
    const int col = i % 4, row = i / 4;
    const float x = -16 - static_cast<float>(col) * 112.0f;
    const float y = -108 - static_cast<float>(row) * 52.0f;
    tl::SceneObject* slot =
        HudRect(scene, lift, "ClockSlot" + std::to_string(i), {{1, 1}, {1, 1}, {x, y}, {106, 46}});
    // The slot keeps the place in the grid; the clock that fills it is the part that is hidden.
    tl::SceneObject* clock = HudFill(scene, slot, "Clock" + std::to_string(i));
    // This plate is made before the holder, so here it becomes child 0 and pushes the holder to
    // child 1. For the other clocks the holder is child 0, and code that reaches it by child index
    // has to allow for that.
    if (i == 7)
      AddImage(HudFill(scene, clock, "Back"), Round(pal::kPanel));  // holder is child 1 here
    tl::SceneObject* holder =
        HudRect(scene, clock, "IconHolder", {{0, 0.5f}, {0, 0.5f}, {4, 0}, {38, 38}});
    AddImage(holder,
             Icon(kIcons[i], kColors[i]));  // the clock shows its bonus; the icon flies into it
    tl::SceneObject* flying =
        HudRect(scene, holder, "FlyingIcon", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 30}, {40, 40}});
    AddImage(flying, Icon(kIcons[i], kColors[i]));
    flying->SetActive(false);
    tl::SceneObject* label =
        HudRect(scene, clock, "ClockText", {{0, 0.5f}, {0, 0.5f}, {46, 0}, {60, 36}});
    // Appended in loop order, so BonusClocks[i] is the text of clock i as long as the list is
    // empty on entry.
    ctx.gm->BonusClocks.push_back(AddText(label, "00:00", 24, pal::kWhite, TextAlign::MiddleLeft));
    // A ring behind the label reads as a timer.
    AddImage(clock, Round(vec4(kColors[i].r, kColors[i].g, kColors[i].b, 0.55f)));
    clock->SetActive(false);
  }
}

// Anchor and pivot are both the middle, so the offset moves the panel from its parent's centre and
// the size spreads evenly to both sides. The panel comes back active: hiding it, or a parent of
// it, is up to the caller.
tl::SceneObject* Panel(tl::Scene& scene, tl::SceneObject* parent, const std::string& name,
                       vec2 size, vec2 at = {0, 0}) {
  tl::SceneObject* p = HudRect(scene, parent, name, {{0.5f, 0.5f}, {0.5f, 0.5f}, at, size});
  AddImage(p, Round(pal::kPanelLight));
  p->Add<tl::UiGroup>();
  return p;
}

// The title that greets the player once the first rows stand; under the pop-ups, high up.
void BuildLogo(BuildContext& ctx, tl::SceneObject* hud) {
  tl::Scene& scene = ctx.scene;
  tl::SceneObject* logo =
      HudRect(scene, hud, "LogoSplash", {{0.5f, 0.78f}, {0.5f, 0.5f}, {0, 0}, {460, 140}});
  logo->Add<tl::UiGroup>();
  AddImage(logo, Round(pal::kPanel));
  AddText(HudFill(scene, logo, "LogoText"), "TIMBERLANE", 64, pal::kGold);
  logo->Add<FadeOutAfter>();
  // The logo waits hidden, with the fade's default times; gm->LogoSplash is the handle for showing
  // it.
  logo->SetActive(false);
  ctx.gm->LogoSplash = logo;
  ctx.Refer(logo);
}

void BuildPopUps(BuildContext& ctx, tl::SceneObject* hud) {
  tl::Scene& scene = ctx.scene;
  game::GameManager* gm = ctx.gm;

  // Upgrade pop-up.
  tl::SceneObject* up = Panel(scene, hud, "AxeUpgradePop", {420, 330});
  tl::SceneObject* title =
      HudRect(scene, up, "UpgradeTitle", {{0.5f, 1}, {0.5f, 1}, {0, -70}, {360, 50}});
  AddText(title, "AXE UPGRADE", 34, pal::kInk, TextAlign::MiddleCenter, false);
  title->Add<game::TextSelector>();
  tl::SceneObject* priceRow =
      HudRect(scene, up, "PriceRow", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 30}, {260, 60}});
  tl::SceneObject* priceCoin =
      HudRect(scene, priceRow, "PriceCoin", {{0, 0.5f}, {0, 0.5f}, {10, 0}, {48, 48}});
  AddImage(priceCoin, Icon("coin", pal::kGold, vec4(0.8f, 0.5f, 0.05f, 1)));
  tl::SceneObject* price =
      HudRect(scene, priceRow, "UpgradePrice", {{0, 0.5f}, {0, 0.5f}, {70, 0}, {180, 56}});
  gm->UpgradeAxeRequiredCoinsText =
      AddText(price, "1,000", 40, pal::kInk, TextAlign::MiddleLeft, false);
  tl::SceneObject* toolInfo =
      HudRect(scene, up, "ToolLevelText", {{0.5f, 0}, {0.5f, 0.5f}, {0, 22}, {380, 30}});
  // UpgradePanelInfo points at the same price label the manager holds, so both refer to one text
  // on the screen. The pointer is copied here, so the label has to exist first.
  auto* panelInfo = up->Add<UpgradePanelInfo>();
  panelInfo->price = gm->UpgradeAxeRequiredCoinsText;
  panelInfo->priceCoin = priceCoin;
  panelInfo->info =
      AddText(toolInfo, "LEVEL 1   DAMAGE 100", 24, pal::kInk, TextAlign::MiddleCenter, false);
  tl::SceneObject* buy =
      HudButton(scene, up, "UpgradeButton", btn::kUpgrade,
                {{0.5f, 0}, {0.5f, 0}, {0, 62}, {240, 86}}, Round(pal::kGreen), "UPGRADE", 34);
  // HudButton returns the scene object, so the manager's handle is fetched from it as a component.
  // BindingLook is given the name the button was made with, and the two have to stay the same.
  gm->AxeUpgradeBtn = buy->Get<tl::OnScreenButton>();
  buy->Add<BindingLook>()->buttonName = btn::kUpgrade;
  HudButton(scene, up, "PopCloseButton", btn::kPopClose, {{1, 1}, {1, 1}, {-34, -34}, {60, 60}},
            MakeSprite("icon:cross", pal::kRed, pal::kWhite));
  // Title, price, buy button and close button are all children of the panel, so one SetActive
  // shows or hides them together.
  up->SetActive(false);
  gm->AxeUpgradePop = up;

  // Pause and settings.
  tl::SceneObject* pause = HudFill(scene, hud, "PauseScreen");
  AddImage(pause, MakeSprite("rect", vec4(0.05f, 0.08f, 0.12f, 0.6f)));
  tl::SceneObject* box = Panel(scene, pause, "PausePanel", {420, 380});
  AddText(HudRect(scene, box, "PauseTitle", {{0.5f, 1}, {0.5f, 1}, {0, -50}, {360, 60}}), "PAUSED",
          44, pal::kInk, TextAlign::MiddleCenter, false);
  tl::SceneObject* music = HudButton(scene, box, "MusicButton", btn::kMusic,
                                     {{0.5f, 0.5f}, {0.5f, 0.5f}, {-80, 10}, {110, 110}},
                                     Icon("music", pal::kBlue, pal::kWhite));
  tl::SceneObject* fx = HudButton(scene, box, "FXButton", btn::kFX,
                                  {{0.5f, 0.5f}, {0.5f, 0.5f}, {80, 10}, {110, 110}},
                                  Icon("sound", pal::kBlue, pal::kWhite));
  HudButton(scene, box, "CloseSettingButton", btn::kCloseSetting,
            {{0.5f, 0}, {0.5f, 0}, {0, 70}, {220, 80}}, Round(pal::kGreen), "RESUME", 32);
  // The panel inside is not hidden separately: it hangs under the dimmed screen and comes and goes
  // with it.
  pause->SetActive(false);
  gm->PauseScreen = pause;
  game::SoundManager* sound = ctx.sound;
  sound->musicbtn = music->Get<tl::UiImage>();
  sound->soundbtn = fx->Get<tl::UiImage>();
  // Two looks in a fixed order: entry 0 is the grey icon with a red accent, entry 1 the blue one,
  // equal to the sprite the button was built with above. The sound pair keeps the same order, so
  // an index means the same look for both buttons.
  sound->Musicbtns = {Icon("music", vec4(0.55f, 0.55f, 0.6f, 1), pal::kRed),
                      Icon("music", pal::kBlue, pal::kWhite)};
  sound->soundbtns = {Icon("sound", vec4(0.55f, 0.55f, 0.6f, 1), pal::kRed),
                      Icon("sound", pal::kBlue, pal::kWhite)};

  tl::SceneObject* noAds =
      HudRect(scene, hud, "NoAdsPopUp", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 120}, {420, 90}});
  noAds->Add<tl::UiGroup>();
  AddImage(noAds, Round(pal::kPanel));
  AddText(HudFill(scene, noAds, "NoAdsText"), "No video available right now", 28);
  noAds->SetActive(false);
  gm->NoAdsPopUp = noAds;

  for (tl::SceneObject* o : {up, pause, noAds, buy}) ctx.Refer(o);
}

// What the world raises on the HUD: the felled-tree "+N" labels, the flying coin icons and the
// bonus pop-up. They live in one layer drawn under every screen that takes the player's
// attention (upgrade panel, pause, advertisement), so those always cover them.
void BuildWorldPopUps(BuildContext& ctx, tl::SceneObject* hud) {
  tl::Scene& scene = ctx.scene;
  game::GameManager* gm = ctx.gm;
  tl::SceneObject* layer = HudFill(scene, hud, "WorldPopUps");
  // Felled-tree pop-ups, one per icon, and the flying coin icon: hidden models for copies.
  for (size_t i = 0; i < ctx.treeColors.size(); ++i) {
    // Anchored to the lower left corner with the pivot in the middle, so the position of a label
    // is where its centre lies, measured from that corner.
    tl::SceneObject* pop = HudRect(scene, layer, "PlusTree" + std::to_string(i),
                                   {{0, 0}, {0.5f, 0.5f}, {0, 0}, {110, 50}});
    pop->Add<tl::UiGroup>();
    AddImage(HudRect(scene, pop, "PlusIcon", {{0, 0.5f}, {0, 0.5f}, {4, 0}, {42, 42}}),
             Icon(i < 9 ? "tree" : "crop", ctx.treeColors[i], vec4(0.45f, 0.3f, 0.18f, 1)));
    AddText(HudRect(scene, pop, "PlusText", {{0, 0.5f}, {0, 0.5f}, {50, 0}, {60, 46}}), "+1", 36,
            pal::kGold, TextAlign::MiddleLeft);
    pop->Add<PlusLabelMerge>();
    pop->SetActive(false);
    // Pushed in colour order, so PlusTree[i] goes with treeColors[i] and with counter i from
    // BuildCounters.
    gm->PlusTree.emplace_back(pop);
  }
  tl::SceneObject* coinIcon =
      HudRect(scene, layer, "CoinIcon", {{0, 0}, {0.5f, 0.5f}, {0, 0}, {40, 40}});
  AddImage(coinIcon, Icon("coin", pal::kGold, vec4(0.8f, 0.5f, 0.05f, 1)));
  coinIcon->SetActive(false);
  gm->CoinIcon = coinIcon;
  // The counter is found by name, so BuildHud has to create CoinsTextShown before it calls this
  // function. If the object or its BalanceCounter is absent, the link is skipped silently and
  // coinIcon keeps its default.
  if (tl::SceneObject* shown = scene.Find("CoinsTextShown"))
    if (auto* counter = shown->Get<BalanceCounter>()) counter->coinIcon = coinIcon;

  // Bonus pop-up: child 0 the image, child 1 the text. Under the clocks (one of which the bonus
  // starts) and left of the reward buttons, so that all of them stay in sight.
  tl::SceneObject* bonus =
      HudRect(scene, layer, "BonusPopUp",
              {{0, 1}, {0.5f, 0.5f}, {16 + 206, -266 - 46}, {412, 92}});  // grows from its middle
  // The offsets above add half the size to the corner wanted: 16 + 206 puts the left edge at 16,
  // and -266 - 46 puts the top edge at -266. The last clock row starts at -212 and is 46 tall, so
  // it ends at -258, 8 higher. The right edge is 428, and on the 540 layout the reward buttons
  // begin at 540 - 16 - 88 = 436.
  bonus->Add<tl::UiGroup>();
  AddImage(HudRect(scene, bonus, "BonusIcon", {{0, 0.5f}, {0, 0.5f}, {10, 0}, {72, 72}}),
           Icon("star", pal::kGold));
  tl::SceneObject* bonusText =
      HudRect(scene, bonus, "BonusText", {{0, 0.5f}, {0, 0.5f}, {92, 0}, {306, 80}});
  AddText(bonusText, "", 30, pal::kWhite, TextAlign::MiddleLeft);
  bonusText->Add<FitTextWidth>();
  // The plate is an image on the pop-up itself, not another child, so the icon and the text keep
  // indices 0 and 1.
  AddImage(bonus, Round(pal::kPanel));
  bonus->SetActive(false);
  gm->BonusPopUp = bonus;
  for (tl::SceneObject* o : {coinIcon, bonus}) ctx.Refer(o);
}

// Stacks its screens in creation order: flash, count-down, "GO!", first hint, then the loading
// screen over them. The loading screen alone is left active, so it is what shows at the start; the
// others wait hidden.
void BuildOverlays(BuildContext& ctx, tl::SceneObject* hud) {
  tl::Scene& scene = ctx.scene;
  game::GameManager* gm = ctx.gm;
  tl::SceneObject* flash = HudFill(scene, hud, "Flash");
  AddImage(flash, MakeSprite("rect", vec4(1, 1, 1, 0.95f)));
  flash->Add<tl::UiGroup>();
  flash->Add<FlashFade>();
  flash->SetActive(false);
  gm->Flash = flash;

  tl::SceneObject* countDown =
      HudRect(scene, hud, "CountDown", {{0.5f, 0.6f}, {0.5f, 0.5f}, {0, 0}, {300, 160}});
  AddText(countDown, "3", 120, pal::kGold);
  countDown->Add<CountDownLabel>();
  countDown->SetActive(false);
  tl::SceneObject* go =
      HudRect(scene, hud, "GoCue", {{0.5f, 0.6f}, {0.5f, 0.5f}, {0, 0}, {300, 160}});
  go->Add<tl::UiGroup>();
  AddText(go, "GO!", 120, pal::kGold);
  auto* goFade = go->Add<FadeOutAfter>();
  // A hold of 0.8 and a fade of 0.3 keep "GO!" up for 1.1 in all.
  goFade->hold = 0.8f;
  goFade->fade = 0.3f;
  go->SetActive(false);
  // The cue sits on the HUD frame and not on the labels it points at: those start inactive, while
  // the frame stays active throughout this build. FirstChopHint and FlightHud are placed the same
  // way.
  auto* cue = hud->Add<GoCue>();
  cue->countDown = countDown;
  cue->go = go;

  tl::SceneObject* firstHint =
      HudRect(scene, hud, "FirstChopHint", {{0.5f, 0.3f}, {0.5f, 0.5f}, {0, 0}, {470, 80}});
  AddImage(firstHint, Round(pal::kPanel));
  tl::SceneObject* firstHintText = HudRect(scene, firstHint, "FirstChopHintText",
                                           {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {440, 70}});
  AddText(firstHintText, FirstChopHint::kText, 28);
  auto* fit = firstHintText->Add<FitTextWidth>();
  // Matches the size 28 the text is made with; change the two together.
  fit->largest = 28;
  firstHint->SetActive(false);
  hud->Add<FirstChopHint>()->hint = firstHint;
  // The cut scene shares this count-down label, so its object has to be in gm before the HUD is
  // built. With no such object, or one without the script, the label goes to GoCue alone.
  if (tl::SceneObject* cut = gm->CutSceneObject.Get())
    if (auto* script = cut->Get<game::CutSceneScript>()) script->CountDown = countDown;

  tl::SceneObject* loading = HudFill(scene, hud, "LoadingScreen");
  AddImage(loading, MakeSprite("rect", vec4(0.16f, 0.45f, 0.25f, 1)));
  AddText(HudRect(scene, loading, "LoadingTitle", {{0.5f, 0.6f}, {0.5f, 0.5f}, {0, 0}, {480, 100}}),
          "TIMBERLANE", 72, pal::kGold);
  AddText(HudRect(scene, loading, "LoadingText", {{0.5f, 0.45f}, {0.5f, 0.5f}, {0, 0}, {400, 60}}),
          "Loading...", 34);
  gm->LoadingScreen = loading;

  for (tl::SceneObject* o : {flash, countDown, loading}) ctx.Refer(o);
}

// The simulated advertisement, drawn over everything while one plays.
tl::SceneObject* BuildAdScreen(BuildContext& ctx, tl::SceneObject* hud) {
  tl::Scene& scene = ctx.scene;
  tl::SceneObject* screen =
      HudButton(scene, hud, "AdScreen", "AdScreen", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}},
                MakeSprite("rect", vec4(0.08f, 0.1f, 0.16f, 0.97f)));
  // HudButton takes a single anchor point, so the rectangle is stretched afterwards: anchors at 0
  // and 1 with a size of 0 make it exactly as large as the HUD frame.
  auto* r = screen->Get<tl::UiRect>();
  r->anchorMin = {0, 0};
  r->anchorMax = {1, 1};
  tl::SceneObject* title =
      HudRect(scene, screen, "AdTitle", {{0.5f, 0.62f}, {0.5f, 0.5f}, {0, 0}, {480, 70}});
  tl::SceneObject* count =
      HudRect(scene, screen, "AdCountdown", {{0.5f, 0.48f}, {0.5f, 0.5f}, {0, 0}, {300, 140}});
  HudButton(scene, screen, "AdCloseButton", btn::kAdClose, {{1, 1}, {1, 1}, {-24, -24}, {72, 72}},
            MakeSprite("icon:cross", vec4(0.9f, 0.9f, 0.9f, 1), pal::kInk));
  // The component lives on an object at the root of the scene, outside the HUD, so hiding the
  // screen below does not deactivate it. It works on the screen and both texts through pointers.
  auto* overlay = scene.CreateObject("AdOverlay")->Add<AdOverlay>();
  overlay->screen = screen;
  overlay->title = AddText(title, "Advertisement", 44);
  overlay->countdown = AddText(count, "5", 110, pal::kGold);
  screen->SetActive(false);
  return screen;
}

}  // namespace

// Builds the whole HUD. The manager, the sound manager, the tree colours and the cut scene must be
// in place first, because the helpers read them at once. Later siblings cover earlier ones, so the
// calls run from the plain controls up to the advertisement, and moving a call changes what hides
// what. Objects the game drives are handed over as pointers in gm, ctx.sound and small components.
void BuildHud(BuildContext& ctx) {
  tl::Scene& scene = ctx.scene;
  game::GameManager* gm = ctx.gm;
  tl::SceneObject* canvas = scene.CreateObject("HUD");
  canvas->Add<tl::UiCanvas>();
  // What goes out is the canvas, not the scaled frame below it.
  ctx.out.hud = canvas;
  // Everything hangs under one frame that scales with the screen.
  tl::SceneObject* hud = HudFill(scene, canvas, "HudFrame");
  // Fits as soon as it is created and again on each frame. On a 1080×2400 parent the ratios are 2
  // and 2.5, so the scale is 2 and the frame measures 540×1200: the offsets below stay in layout
  // units and the extra height opens up between the top and bottom anchors.
  hud->Add<HudScaler>();

  // Balance, top left.
  tl::SceneObject* coins = HudRect(scene, hud, "CoinPanel", {{0, 1}, {0, 1}, {16, -16}, {230, 72}});
  AddImage(coins, Round(pal::kPanel));
  tl::SceneObject* coinImg =
      HudRect(scene, coins, "CoinImage", {{0, 0.5f}, {0, 0.5f}, {8, 0}, {58, 58}});
  AddImage(coinImg, Icon("coin", pal::kGold, vec4(0.8f, 0.5f, 0.05f, 1)));
  // The manager gets the rectangle of the coin picture, not that of the whole panel.
  gm->CoinEndPoint = coinImg->Get<tl::UiRect>();
  tl::SceneObject* coinsText =
      HudRect(scene, coins, "CoinsText", {{0, 0.5f}, {0, 0.5f}, {74, 0}, {150, 60}});
  gm->CoinsText = AddText(coinsText, "0", 42, pal::kWhite, TextAlign::MiddleLeft);
  // The game's label holds the exact balance; what is drawn is the counter over it, which
  // counts up as the coins of a sale arrive.
  gm->CoinsText->color.a = 0;
  // The outline has an alpha of its own; left alone, it would still draw the shape of the exact
  // number behind the counter. The label object stays active.
  gm->CoinsText->outlineColor.a = 0;
  // Takes the anchor, offset, size and font size of the invisible label. BuildWorldPopUps searches
  // for this name to hand over the coin icon.
  tl::SceneObject* coinsShown =
      HudRect(scene, coins, "CoinsTextShown", {{0, 0.5f}, {0, 0.5f}, {74, 0}, {150, 60}});
  AddText(coinsShown, "0", 42, pal::kWhite, TextAlign::MiddleLeft);
  coinsShown->Add<BalanceCounter>();

  HudButton(scene, hud, "SettingButton", btn::kSetting, {{1, 1}, {1, 1}, {-16, -16}, {76, 76}},
            Icon("gear", pal::kWhite, pal::kPanel));
  BuildCounters(ctx, hud);
  BuildClocks(ctx, hud);

  // Bottom: sell (left), upgrade (right), the move stick in between where the thumb rests.
  HudButton(scene, hud, "SellButton", btn::kSell, {{0, 0}, {0, 0}, {16, 24}, {160, 96}},
            Round(pal::kOrange), "SELL", 40);
  tl::SceneObject* upgrade = HudButton(scene, hud, "UpgradeOpenButton", btn::kOnUpgradePop,
                                       {{1, 0}, {1, 0}, {-16, 24}, {160, 96}}, Round(pal::kBlue));
  AddImage(HudRect(scene, upgrade, "UpgradeIcon", {{0.5f, 0.5f}, {0.5f, 0.5f}, {-48, 0}, {48, 48}}),
           Icon("arrow-up", pal::kWhite, pal::kGreen));
  AddText(HudRect(scene, upgrade, "UpgradeLabel", {{0.5f, 0.5f}, {0.5f, 0.5f}, {24, 0}, {104, 60}}),
          "AXE", 28);
  // The pointer to the label object was not kept, so it is found again by name; the string has to
  // match the one given just above.
  upgrade->FindChild("UpgradeLabel")->Add<UpgradeButtonLabel>();

  tl::SceneObject* stick =
      HudRect(scene, hud, "MoveStick", {{0.5f, 0}, {0.5f, 0.5f}, {0, 170}, {220, 220}});
  AddImage(stick, MakeSprite("circle", vec4(1, 1, 1, 0.22f)));
  stick->Add<tl::OnScreenStick>()->radius = 80;
  // A child of the stick, so it disappears along with it.
  tl::SceneObject* knob =
      HudRect(scene, stick, "Knob", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {96, 96}});
  AddImage(knob, MakeSprite("circle", vec4(1, 1, 1, 0.75f)));
  knob->Add<StickKnob>();

  // While flying the stick does nothing: it goes, and a hint says how to steer instead.
  tl::SceneObject* swipe =
      HudRect(scene, hud, "SwipeHint", {{0.5f, 0.3f}, {0.5f, 0.5f}, {0, 0}, {440, 80}});
  swipe->Add<tl::UiGroup>();
  AddImage(swipe, Round(pal::kPanel));
  AddText(HudFill(scene, swipe, "SwipeHintText"), "Swipe left or right to steer", 30);
  auto* swipeFade = swipe->Add<FadeOutAfter>();
  // The fade time stays at the component's default here, while the "GO!" label sets both values.
  swipeFade->hold = 3.0f;
  swipe->SetActive(false);
  auto* flightHud = hud->Add<FlightHud>();
  flightHud->stick = stick;
  flightHud->swipeHint = swipe;

  // Rewarded videos, right edge.
  struct Reward {
    const char* name;
    const char* button;
    const char* icon;
    glm::vec4 color;
    // Height above the middle of the right edge. Steps of 100 for buttons 88 tall leave 12 between
    // them. Coin and spin share the place at 120; the spin button is made later, so it lies over
    // the coin button where both are shown.
    float y;
  };
  const Reward rewards[] = {
      {"CoinRewardBtn", btn::kCoinsRewarded, "coin", pal::kGold, 120},
      {"SpinRewardBtn", btn::kSpinRewarded, "spin", vec4(0.95f, 0.4f, 0.75f, 1), 120},
      {"ElectricSawRewardBtn", btn::kElectricRewarded, "saw", pal::kOrange, 20},
      {"AwakeRewardBtn", btn::kAwakeRewarded, "swirl", pal::kPurple, -80}};
  for (const Reward& r : rewards) {
    tl::SceneObject* b =
        HudButton(scene, hud, r.name, r.button, {{1, 0.5f}, {1, 0.5f}, {-16, r.y}, {88, 88}},
                  Round(pal::kPanel));
    tl::SceneObject* icon =
        HudRect(scene, b, "Icon", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 4}, {56, 56}});
    AddImage(icon, Icon(r.icon, r.color, pal::kInk));
    // The names are C strings, so one side is wrapped in std::string to compare the characters; ==
    // on two pointers would compare addresses. The selector has to be added here, before the block
    // further down fetches it with Get.
    if (std::string(r.name) == "ElectricSawRewardBtn") icon->Add<game::ElectricIconSelector>();
    AddImage(HudRect(scene, b, "Video", {{1, 0}, {1, 0}, {4, -4}, {34, 34}}),
             Icon("video", pal::kRed, pal::kWhite));
    ctx.Refer(b);
    if (std::string(r.name) == "AwakeRewardBtn") hud->Add<AwakeButtonVisibility>()->button = b;
    if (std::string(r.name) == "CoinRewardBtn") gm->CoinRewardBtn = b;
    if (std::string(r.name) == "SpinRewardBtn") gm->SpinRewardBtn = b;
    if (std::string(r.name) == "ElectricSawRewardBtn") {
      gm->ElectricSawRewardBtn = b;
      auto* sel = icon->Get<game::ElectricIconSelector>();
      // ChainSaw repeats the sprite the icon starts with from the table above, so a new colour
      // there has to be copied here.
      sel->ChainSaw = Icon("saw", pal::kOrange, pal::kInk);
      sel->GrassMachine = Icon("crop", pal::kGreen, pal::kInk);
    }
  }

  BuildLogo(ctx, hud);
  BuildWorldPopUps(ctx, hud);
  // The flash and the start-up screens under the panel and the pause screen: a pause while
  // the flash holds must still show its RESUME.
  BuildOverlays(ctx, hud);
  BuildPopUps(ctx, hud);
  // Made last under the frame, so it covers the pause screen too. The pointer is kept for the
  // frame-time switch.
  tl::SceneObject* adScreen = BuildAdScreen(ctx, hud);
  // An object at the root of the scene, so the scaling of the HUD does not reach it.
  tl::SceneObject* frameTime = scene.CreateObject("FrameTime");
  frameTime->Add<game::FPSDisplay>();
  auto* frameTimeSwitch = frameTime->Add<FrameTimeSwitch>();
  frameTimeSwitch->on = ctx.options.showFrameTime;
  frameTimeSwitch->adScreen = adScreen;
}

}  // namespace content
