// Bug reports that carry themselves: a fatal signal, an uncaught exception or a broken
// invariant leaves one file beside the store with the recording so far, the seed and the last
// state kept, the run says where, and --replay-report plays it to the failing frame.
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <fcntl.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "GameSession.h"
#include "Headless.h"
#include "Playback.h"
#include "StateDump.h"
#include "app/HeadlessRun.h"
#include "platform/core/Log.h"
#include "support/Files.h"
#include "support/TempDir.h"

namespace {

using nlohmann::json;
using testsupport::ReadJsonLines;
using testsupport::ReadText;
using testsupport::TempDir;

constexpr uint64_t kSeed = 13;
constexpr long kFailAt = Playback::kSnapshotEveryFrames + 50;
const std::string kReportName = "save/bug-report-seed13-frame" + std::to_string(kFailAt) + ".jsonl";

Options BotOptions(const TempDir& dir) {
  Options o = apptest::BotOptions(dir, kSeed, 1000);
  o.checkInvariants = true;
  return o;
}

// Plays as the runner does, with `fault` striking just before frame `kFailAt` is stepped.
void PlayWithFault(Options o, const std::function<void(GameSession&)>& fault) {
  tl::Log::SetEcho(false);
  tl::Log::Clear();
  Playback playback;
  std::string error;
  ASSERT_TRUE(playback.Load(o, error)) << error;
  GameSession session;
  ASSERT_TRUE(session.Start(o, tl::AudioBackend::Silent, error)) << error;
  ASSERT_TRUE(playback.Begin(session, o, error)) << error;
  StateDump dumper(session.GetScene(), session.Built());
  long f = 0;
  for (; f < o.frames; ++f) {
    const float dt = playback.BeforeStep(f, session, nullptr);
    if (f == kFailAt) fault(session);
    session.Step(dt);
    playback.AfterStep(f, session, dumper);
    if (session.InvariantBroken()) {
      ++f;
      break;
    }
  }
  playback.Finish(f, session);
}

bool LogHas(const std::string& a, const std::string& b = "") {
  for (const std::string& l : tl::Log::All())
    if (l.find(a) != std::string::npos && l.find(b) != std::string::npos) return true;
  return false;
}

// Checks the report in `dir` and plays it; returns the replay's final snapshot.
json CheckAndReplay(const TempDir& dir, const std::string& reason, long snapshotFrames,
                    int expectCode) {
  const std::string path = dir / ("save/bug-report-seed" + std::to_string(kSeed) + "-frame" +
                                  std::to_string(kFailAt) + ".jsonl");
  EXPECT_TRUE(std::filesystem::exists(path)) << path;
  const std::vector<json> lines = ReadJsonLines(path);
  if (lines.size() < 3) {
    ADD_FAILURE() << "report too short";
    return json();
  }
  EXPECT_EQ(lines.front()["recording"]["seed"], kSeed);
  const json& failure = lines.back()["failure"];
  EXPECT_EQ(lines.back()["frame"], kFailAt);
  EXPECT_NE(failure.value("reason", "").find(reason), std::string::npos)
      << failure.value("reason", "");
  EXPECT_EQ(failure.value("snapshotFrames", -1L), snapshotFrames);
  EXPECT_EQ(failure["snapshot"].value("frame", -1L), snapshotFrames);

  Options o;
  o.headless = true;
  o.replayReport = path;
  o.dumpState = dir / "replay.jsonl";
  tl::Log::SetEcho(false);
  tl::Log::Clear();
  EXPECT_EQ(RunHeadless(o), expectCode);
  EXPECT_TRUE(
      LogHas("replay-report: the report's run failed at frame " + std::to_string(kFailAt), reason));
  const std::vector<json> dump = ReadJsonLines(o.dumpState);
  if (dump.empty()) return json();
  EXPECT_EQ(dump.back()["frame"], kFailAt + 1)
      << "the replay runs through the failing frame, no further";
  return dump.back();
}

TEST(BugReport, ACrashLeavesAReportThatReplaysToItsFrame) {
  struct Case {
    const char* name;
    int signal;  // the one the process dies of
    const char* reason;
    std::function<void(GameSession&)> fault;
  };
  const Case cases[] = {
      {"segv", SIGSEGV, "fatal signal SIGSEGV", [](GameSession&) { std::raise(SIGSEGV); }},
      {"null write", SIGSEGV, "fatal signal SIGSEGV",
       [](GameSession&) {
         volatile int* volatile nowhere = nullptr;
         *nowhere = 1;  // a real fault: the handler's return lets it strike again, unhandled
       }},
      {"abort", SIGABRT, "fatal signal SIGABRT", [](GameSession&) { std::abort(); }},
      {"fpe", SIGFPE, "fatal signal SIGFPE", [](GameSession&) { std::raise(SIGFPE); }},
      {"throw", SIGABRT, "uncaught exception: tree of no kind",
       [](GameSession&) {
         const std::function<void()> fell = [] { throw std::runtime_error("tree of no kind"); };
         [&]() noexcept { fell(); }();  // escapes every handler, as one from a frame would
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string err = dir / "stderr.txt";
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      const int fd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      ::dup2(fd, 2);
      PlayWithFault(BotOptions(dir), c.fault);
      std::_Exit(0);  // the fault did not end the run
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizer's own handler, which ours hands the signal on to, ends with an exit code.
    ASSERT_TRUE(WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) != 0));
#else
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    EXPECT_EQ(WTERMSIG(status), c.signal);
#endif
    const std::string said = ReadText(err);
    EXPECT_NE(said.find("bug report written to " + dir / kReportName), std::string::npos) << said;
    EXPECT_EQ(said.find("bug report written to", said.find("bug report written to") + 1),
              std::string::npos)
        << "one report a crash: " << said;
    // The state is kept every kSnapshotEveryFrames frames: the last before the crash.
    const long kept = Playback::kSnapshotEveryFrames;
    const json replayed = CheckAndReplay(dir, c.reason, kept, 0);
    EXPECT_TRUE(LogHas("replay-report: the state after " + std::to_string(kept) +
                       " frames matches the report's"));
  }
}

TEST(BugReport, ABrokenInvariantLeavesAReportWithTheStateAtThatFrame) {
  TempDir dir;
  // A balance below zero, from outside the game's inputs: the replay cannot meet it again,
  // and says where its state parts from the report's.
  PlayWithFault(BotOptions(dir), [](GameSession& s) { s.Store().SetInt("TotalCoins", -5); });
  EXPECT_TRUE(LogHas("bug report written to", dir / kReportName));
  CheckAndReplay(dir, "TotalCoins", kFailAt + 1, 0);
  EXPECT_TRUE(LogHas("replay-report: the state after " + std::to_string(kFailAt + 1) +
                         " frames differs from the report's in:",
                     "prefs"));
}

TEST(BugReport, ReplayReportRefusesWhatIsNoReport) {
  TempDir dir;
  const std::string script = dir.Write("plain.jsonl", "{\"frame\": 0, \"press\": \"Upgrade\"}\n");
  Options o;
  o.headless = true;
  o.replayReport = script;
  tl::Log::SetEcho(false);
  EXPECT_EQ(RunHeadless(o), 2);
}

}  // namespace

namespace {

TEST(BugReport, AReplayThatFailsReportsBesideThePlayersStoreNotInItsScratchFolder) {
  TempDir dir;
  // A recording whose store breaks an invariant at once; replays play on a scratch folder
  // that goes when the run ends, so the report must not go there.
  const std::string recording = dir.Write(
      "negative.jsonl",
      "{\"recording\": {\"version\": \"0.14.0\", \"seed\": 1, \"dt\": 0.016666668, \"store\": "
      "{\"ints\": {\"TotalCoins\": -5, \"PlayingFirstTime\": 1, \"CutSceneDone\": 1}, \"floats\": "
      "{}}}}\n"
      "{\"frame\": 0, \"axes\": {\"Vertical\": 1}}\n"
      "{\"frame\": 100, \"end\": true}\n");
  Options o;
  o.headless = true;
  o.script = recording;
  o.checkInvariants = true;
  o.saveDir = dir / "mine";
  tl::Log::SetEcho(false);
  tl::Log::Clear();
  EXPECT_EQ(RunHeadless(o), 3);
  const std::string report = dir / "mine/bug-report-seed1-frame0.jsonl";
  EXPECT_TRUE(std::filesystem::exists(report)) << "the report went where it cannot be found";
  EXPECT_TRUE(LogHas("bug report written to", report));
}

}  // namespace
