// The store's writer in both modes: what it commits survives, and on the main loop it commits
// at most once per interval, however often it is pumped.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <unordered_map>

#include "platform/core/BackgroundWork.h"
#include "platform/core/Log.h"
#include "platform/prefs/PrefsWriter.h"
#include "support/TempDir.h"

namespace tl {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

class WriterDir : public ::testing::Test {
 protected:
  void SetUp() override { Log::SetEcho(false); }
  std::string Db() const { return dir_ / "prefs.db"; }
  std::unordered_map<std::string, PrefsValue> Read() {
    std::unordered_map<std::string, PrefsValue> loaded;
    PrefsWriter reader(Db(), milliseconds(1000), WorkMode::MainLoop);
    EXPECT_TRUE(reader.Start(&loaded));
    reader.Stop();
    return loaded;
  }
  testsupport::TempDir dir_{"writer"};
};

TEST_F(WriterDir, BothModesKeepWhatTheyWereGiven) {
  struct Case {
    const char* what;
    WorkMode mode;
    bool flushBeforeStop;
  };
  const Case cases[] = {
      {"thread, flushed", WorkMode::Thread, true},
      {"thread, stopped", WorkMode::Thread, false},
      {"main loop, flushed", WorkMode::MainLoop, true},
      {"main loop, stopped", WorkMode::MainLoop, false},
  };
  for (const Case& c : cases) {
    if (c.mode == WorkMode::Thread && DefaultWorkMode() != WorkMode::Thread)
      continue;  // no threads here
    SCOPED_TRACE(c.what);
    fs::remove(Db());
    {
      std::unordered_map<std::string, PrefsValue> loaded;
      PrefsWriter writer(Db(), milliseconds(1000), c.mode);
      ASSERT_TRUE(writer.Start(&loaded));
      EXPECT_EQ(writer.Mode(), c.mode);
      writer.Put("old", 1);
      writer.Flush();
      writer.DeleteAll();  // the wipe reaches the file with the values after it
      writer.Put("coins", 250);
      writer.Put("z", 3.5f);
      if (c.flushBeforeStop) writer.Flush();
      writer.Stop();
    }
    const auto stored = Read();
    EXPECT_EQ(stored.size(), 2u);
    EXPECT_EQ(std::get<int>(stored.at("coins")), 250);
    EXPECT_EQ(std::get<float>(stored.at("z")), 3.5f);
  }
}

TEST_F(WriterDir, OnTheMainLoopCommitsAtMostOncePerInterval) {
  std::unordered_map<std::string, PrefsValue> loaded;
  PrefsWriter writer(Db(), milliseconds(1000), WorkMode::MainLoop);
  ASSERT_TRUE(writer.Start(&loaded));
  const PrefsWriter::Clock::time_point t0{std::chrono::hours(1)};
  struct Pump {
    int atMs;
    bool change;  // a change recorded before the pump
    int commitsAfter;
  };
  const Pump pumps[] = {
      {0, false, 0},                       // nothing pending: nothing to commit
      {16, true, 1},                       // the first change after a quiet spell goes at once
      {33, true, 1},                       // the next frames' changes wait for the interval
      {500, true, 1},   {1015, false, 1},  // one interval after the commit is not yet reached
      {1016, false, 2},                    // reached: everything since goes in one commit
      {1500, false, 2},                    // nothing pending
      {3000, true, 3},
  };
  int n = 0;
  for (const Pump& p : pumps) {
    if (p.change) writer.Put("k", ++n);
    writer.Pump(t0 + milliseconds(p.atMs));
    EXPECT_EQ(writer.Commits(), static_cast<uint64_t>(p.commitsAfter)) << "at " << p.atMs << " ms";
  }
  writer.Put("k", 99);
  writer.Flush();  // a flush does not wait for the interval
  EXPECT_EQ(writer.Commits(), 4u);
  writer.Stop();
  EXPECT_EQ(std::get<int>(Read().at("k")), 99);
}

TEST_F(WriterDir, TheMainLoopsWorkPumpsTheWriterUntilItStops) {
  std::unordered_map<std::string, PrefsValue> loaded;
  auto writer = std::make_unique<PrefsWriter>(Db(), milliseconds(0), WorkMode::MainLoop);
  ASSERT_TRUE(writer->Start(&loaded));
  writer->Put("a", 1);
  MainLoopWork::Run();
  EXPECT_EQ(writer->Commits(), 1u);
  EXPECT_EQ(std::get<int>(Read().at("a")), 1);
  writer->Stop();
  writer.reset();
  MainLoopWork::Run();  // a stopped writer has left the main loop's work
}

TEST_F(WriterDir, ThreadModeCommitsNothingWhileIdle) {
  if (DefaultWorkMode() != WorkMode::Thread) GTEST_SKIP() << "no threads on this platform";
  std::unordered_map<std::string, PrefsValue> loaded;
  PrefsWriter writer(Db(), milliseconds(1), WorkMode::Thread);
  ASSERT_TRUE(writer.Start(&loaded));
  writer.Flush();
  writer.Flush();
  EXPECT_EQ(writer.Commits(), 0u);
  writer.Put("a", 1);
  writer.Flush();
  writer.Flush();
  EXPECT_EQ(writer.Commits(), 1u);
  writer.Stop();
}

}  // namespace
}  // namespace tl
