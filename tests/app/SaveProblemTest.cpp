// A run whose progress cannot be saved says so on the HUD and in the log, shows what is
// stored, and leaves the store as it found it.
#include <string>

#include <gtest/gtest.h>

#include "GameSession.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/UiText.h"
#include "support/TempDir.h"

namespace {

using testsupport::TempDir;

// The shown HUD text that holds `part`, or "".
std::string ShownText(tl::Scene& scene, const std::string& part) {
  for (tl::UiText* t : scene.FindAll<tl::UiText>())
    if (t->Object().ActiveInHierarchy() && t->Text().find(part) != std::string::npos)
      return t->Text();
  return "";
}

bool Logged(const std::string& part) {
  for (const std::string& line : tl::Log::All())
    if (line.find(part) != std::string::npos) return true;
  return false;
}

TEST(SaveProblem, ASecondCopyOnTheSameSaveFolderSaysSoAndSavesNothing) {
  tl::Log::SetEcho(false);
  tl::Log::Clear();
  TempDir dir;
  Options o;
  o.headless = true;
  o.saveDir = dir / "save";
  // The first copy: its store holds the folder for as long as it runs.
  auto first = tl::Prefs::Open(o.saveDir);
  first->SetInt("PlayingFirstTime", 1);
  first->SetInt("IsDorthyFollowing", 1);
  first->SetInt("TotalCoins", 5);
  first->SetInt("Green", 3);
  first->Flush();
  {
    GameSession second;
    std::string error;
    ASSERT_TRUE(second.Start(o, tl::AudioBackend::Silent, error)) << error;
    second.Step(1 / 60.0f);
    const std::string notice = ShownText(second.GetScene(), "will not be saved");
    EXPECT_NE(notice.find("another copy"), std::string::npos) << notice;
    EXPECT_TRUE(Logged("progress will not be saved this run: another copy"))
        << "said in the log too";
    EXPECT_EQ(second.Store().GetInt("TotalCoins", 0), 5) << "the progress is on show";
    second.Built().input->ScriptPress("Sell");
    second.Step(1 / 60.0f);
    EXPECT_GT(second.Store().GetInt("TotalCoins", 0), 5);
    second.Finish();
  }
  first->Close();
  auto after = tl::Prefs::Open(o.saveDir);
  EXPECT_EQ(after->GetInt("TotalCoins", 0), 5);
  EXPECT_EQ(after->GetInt("Green", 0), 3);
}

TEST(SaveProblem, AStoreThatSavesShowsNoNotice) {
  tl::Log::SetEcho(false);
  tl::Log::Clear();
  TempDir dir;
  Options o;
  o.headless = true;
  o.saveDir = dir / "save";
  GameSession session;
  std::string error;
  ASSERT_TRUE(session.Start(o, tl::AudioBackend::Silent, error)) << error;
  session.Step(1 / 60.0f);
  EXPECT_EQ(ShownText(session.GetScene(), "will not be saved"), "");
  EXPECT_FALSE(Logged("will not be saved"));
}

}  // namespace
