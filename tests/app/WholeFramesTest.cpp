// What reaches the disk when the game is killed: whole frames only, and the imported store
// before the first frame.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GameSession.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/prefs/Prefs.h"
#include "support/TempDir.h"

namespace {

using testsupport::TempDir;

// A played game with stock of two forest types and a few coins; no cut scene.
constexpr const char* kShop =
    "{\"ints\": {\"PlayingFirstTime\": 1, \"IsDorthyFollowing\": 1, \"TotalCoins\": 5, "
    "\"Green\": 3, \"Pine\": 2}, \"floats\": {}}";

Options ShopOptions(const TempDir& dir, const std::string& save) {
  Options o;
  o.headless = true;
  o.saveDir = dir / save;
  o.prefsImport = dir.Write("shop.json", kShop);
  return o;
}

struct Sold {
  int coins, green, pine;
};

Sold Read(tl::Prefs& p) {
  return {p.GetInt("TotalCoins", -1), p.GetInt("Green", -1), p.GetInt("Pine", -1)};
}

// Runs the shop to the frame of the sale and calls `atWrite` after each store write of that
// frame, with the write's number from 1.
void SellWithObserver(GameSession& session, const std::function<void(int)>& atWrite) {
  session.Step(1 / 60.0f);
  session.Step(1 / 60.0f);
  session.Store().Flush();
  int writes = 0;
  session.Store().SetWriteObserver([&](const std::string&) { atWrite(++writes); });
  session.Built().input->ScriptPress("Sell");
  session.Step(1 / 60.0f);
  session.Store().SetWriteObserver({});
}

TEST(WholeFrames, AKillAtAnyWriteOfASaleKeepsTheSaleWholeOrNotAtAll) {
  tl::Log::SetEcho(false);
  TempDir dir;
  // A run without a kill: how many writes the frame of the sale makes, and its outcome.
  int frameWrites = 0;
  Sold after{};
  {
    GameSession session;
    std::string error;
    ASSERT_TRUE(session.Start(ShopOptions(dir, "whole"), tl::AudioBackend::Silent, error)) << error;
    SellWithObserver(session, [&](int n) { frameWrites = n; });
    after = Read(session.Store());
  }
  const Sold before{5, 3, 2};
  ASSERT_GT(after.coins, before.coins);
  ASSERT_EQ(after.green, 0);
  ASSERT_GE(frameWrites, 3) << "the coins and two stock counts at least";

  // k past the frame's writes: the kill comes once the frame has ended and been flushed.
  for (int k = 1; k <= frameWrites + 1; ++k) {
    SCOPED_TRACE("killed at write " + std::to_string(k) + " of " + std::to_string(frameWrites));
    const std::string save = "kill" + std::to_string(k);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      GameSession session;
      std::string error;
      if (!session.Start(ShopOptions(dir, save), tl::AudioBackend::Silent, error)) _exit(3);
      SellWithObserver(session, [&](int n) {
        if (n != k) return;
        // The background writer wakes exactly now and takes what it is given; then the kill.
        session.Store().Flush();
        raise(SIGKILL);
      });
      session.Store().Flush();
      if (k > frameWrites) raise(SIGKILL);
      _exit(4);  // the kill never came
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);

    auto store = tl::Prefs::Open(dir / save);
    const Sold got = Read(*store);
    const bool untouched =
        got.coins == before.coins && got.green == before.green && got.pine == before.pine;
    const bool whole =
        got.coins == after.coins && got.green == after.green && got.pine == after.pine;
    if (k > frameWrites) {
      EXPECT_TRUE(whole) << "the ended frame was not saved";
    }
    EXPECT_TRUE(untouched || whole)
        << "coins " << got.coins << ", Green " << got.green << ", Pine " << got.pine;
  }
}

TEST(WholeFrames, AKillRightAfterStartKeepsTheImportedStore) {
  tl::Log::SetEcho(false);
  TempDir dir;
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    GameSession session;
    std::string error;
    if (!session.Start(ShopOptions(dir, "save"), tl::AudioBackend::Silent, error)) _exit(3);
    raise(SIGKILL);  // before the first frame, well inside the writer's first second
    _exit(4);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
  auto store = tl::Prefs::Open(dir / "save");
  EXPECT_EQ(store->GetInt("PlayingFirstTime", 0), 1);
  EXPECT_EQ(store->GetInt("TotalCoins", 0), 5);
  EXPECT_EQ(store->GetInt("Green", 0), 3);
  EXPECT_EQ(store->GetInt("Pine", 0), 2);
}

}  // namespace
