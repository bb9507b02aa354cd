// Input files and output paths that are wrong on purpose or by accident: each is refused at
// start with a message that names it (exit 2), and nothing in a run's data aborts its end.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Headless.h"
#include "Script.h"
#include "app/HeadlessRun.h"
#include "platform/core/Log.h"
#include "platform/prefs/Prefs.h"
#include "support/TempDir.h"

namespace {

using apptest::HeadlessOptions;
using nlohmann::json;
using testsupport::TempDir;
namespace fs = std::filesystem;

// A prefs key holding bytes that are not UTF-8 goes through a whole run and must come out in both
// JSON outputs. nlohmann's dump() throws on such bytes unless told to replace them, so one odd key
// could end the run before its state is written.
TEST(HostileInput, TextThatIsNotUtf8NeitherAbortsTheDumpNorTheExport) {
  TempDir dir;
  tl::Log::SetEcho(false);
  // The bytes ff and fe occur nowhere in UTF-8, and c3 opens a two-byte character that the end of
  // the string cuts short. That makes three separate errors, so three replacement characters are
  // expected below.
  const std::string badKey = std::string("Green") + "\xff\xfe" + "\xc3";  // not UTF-8
  {
    // The store is closed at the end of this block, before RunHeadless opens the same folder. A
    // store still held here would make the run a second copy that cannot save.
    auto store = tl::Prefs::Open(dir / "save");
    store->SetInt("PlayingFirstTime", 1);
    store->SetInt(badKey, 4);
  }
  Options o = HeadlessOptions(dir, 3);
  o.script = dir.Write("s.jsonl", "{\"frame\": 1, \"dump\": \"one\"}\n");
  o.dumpState = dir / "dump.jsonl";
  o.prefsExport = dir / "out.json";
  // Starts at -1 so that a throw, which leaves it unset, fails the exit code check as well.
  int code = -1;
  EXPECT_NO_THROW(code = RunHeadless(o));
  EXPECT_EQ(code, 0);
  std::ifstream in(o.dumpState);
  std::string line;
  int lines = 0;
  while (std::getline(in, line)) {
    ++lines;
    // With the last argument false, a parse error gives a discarded value instead of an exception.
    // The ASSERT below then stops the test before that value is indexed.
    const json d = json::parse(line, nullptr, false);
    ASSERT_FALSE(d.is_discarded()) << "line " << lines << " is not JSON";
    // ef bf bd is U+FFFD, the replacement character. It appears once for each bad byte, and the
    // readable "Green" in front is kept.
    EXPECT_EQ(d["prefs"]["ints"]["Green\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"], 4)
        << d["prefs"].dump();
  }
  // One line comes from the script's dump at frame 1, the other from the snapshot at the end of
  // the run.
  EXPECT_EQ(lines, 2);
  std::ifstream exported(o.prefsExport);
  const json out = json::parse(exported, nullptr, false);
  ASSERT_FALSE(out.is_discarded());
  EXPECT_EQ(out["ints"]["Green\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"], 4) << out.dump();
  // The store itself keeps the key as it was.
  EXPECT_EQ(tl::Prefs::Open(dir / "save")->GetInt(badKey, 0), 4);
}

// A file of endless bytes and a file far beyond any real one are refused, not read whole.
TEST(HostileInput, EveryInputFileHasASizeLimit) {
  TempDir dir;
  tl::Log::SetEcho(false);
  const std::string huge = dir / "huge.txt";
  {
    // Written in blocks of 1 << 20 bytes, 1 MiB each, so 80 rounds make 80 MiB without holding it
    // all in memory.
    std::ofstream out(huge, std::ios::binary);
    const std::string block(1 << 20, ' ');
    for (int i = 0; i < 80; ++i) out << block;  // 80 MiB of spaces: whitespace JSON would take
  }
  fs::create_directories(dir / "zero-content");
  // A device such as /dev/zero has no useful file size and no end, so asking for the size up front
  // is not enough: the limit has to hold while reading. The content folder is tested through links
  // named scene.json, the file its message must name.
  fs::create_symlink("/dev/zero", dir / "zero-content/scene.json");
  fs::create_directories(dir / "huge-content");
  fs::create_symlink(huge, dir / "huge-content/scene.json");
  // Each case gives one of the three inputs, so a refusal can come from that input alone.
  struct Case {
    const char* what;
    std::string script, import, content;
    const char* named;
  } cases[] = {
      {"script of endless zeros", "/dev/zero", "", "", "/dev/zero"},
      {"script beyond the limit", huge, "", "", "huge.txt"},
      {"import of endless zeros", "", "/dev/zero", "", "/dev/zero"},
      {"import beyond the limit", "", huge, "", "huge.txt"},
      {"content of endless zeros", "", "", dir / "zero-content", "zero-content/scene.json"},
      {"content beyond the limit", "", "", dir / "huge-content", "huge-content/scene.json"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Options o = HeadlessOptions(dir, 2);
    o.script = c.script;
    o.prefsImport = c.import;
    o.contentDir = c.content;
    // The capture is opened and read back around a single run. GoogleTest allows one stderr
    // capture at a time, and `said` must hold this case's message only.
    testing::internal::CaptureStderr();
    const int code = RunHeadless(o);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 2);
    EXPECT_NE(said.find(c.named), std::string::npos) << said;
    // Exit code 2 also stands for other refusals, such as an unwritable output, so the wording
    // shows that the size was the reason.
    EXPECT_NE(said.find("larger than"), std::string::npos) << said;
  }
}

// Names in a script are matched exactly, case included: "Sell" is taken and "sell" is not. A
// misspelt name is an error at load, where otherwise the script would run and press nothing.
TEST(HostileInput, AScriptNamesOnlyButtonsAndAxesTheGameHas) {
  TempDir dir;
  struct Case {
    const char* line;
    const char* named;
  } cases[] = {
      {"{\"frame\": 2, \"press\": \"Sel\"}", "\"Sel\""},
      {"{\"frame\": 2, \"press\": \"sell\"}", "\"sell\""},
      {"{\"frame\": 2, \"axes\": {\"Vertical\": 1, \"Sideways\": 0.5}}", "\"Sideways\""},
      {"{\"frame\": 2, \"axes\": {\"horizontal\": 1}}", "\"horizontal\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // The first line is good, so the reported number has to be 2: the message must point at the
    // offending line and not just at the file. In the third case one good axis does not excuse the
    // unknown one beside it.
    const std::string path =
        dir.Write("s.jsonl", std::string("{\"frame\": 0, \"press\": \"Sell\"}\n") + c.line + "\n");
    std::vector<ScriptEvent> events;
    std::string error;
    EXPECT_FALSE(LoadScript(path, events, error));
    EXPECT_NE(error.find("s.jsonl:2:"), std::string::npos) << error;
    EXPECT_NE(error.find(c.named), std::string::npos) << error;
  }
  // Every name the game reads is taken.
  std::string all;
  for (const char* b :
       {"Setting", "CloseSetting", "Music", "FX", "Sell", "Upgrade", "OnUpgradePop", "PopClose",
        "CoinsRewarded", "ElectricRewarded", "SpinRewarded", "AwakeRewarded", "Jump"})
    all += std::string("{\"frame\": 1, \"press\": \"") + b + "\"}\n";
  all += "{\"frame\": 1, \"axes\": {\"Horizontal\": -1, \"Vertical\": 1}}\n";
  std::vector<ScriptEvent> events;
  std::string error;
  EXPECT_TRUE(LoadScript(dir.Write("all.jsonl", all), events, error)) << error;
  // Thirteen presses and one axes line; the two axes on that line make a single event.
  EXPECT_EQ(events.size(), 14u);

  // On Linux a folder can be opened as a stream and fails only when read, so a loader that checks
  // just the opening would take it for an empty script.
  fs::create_directories(dir / "folder.jsonl");
  EXPECT_FALSE(LoadScript(dir / "folder.jsonl", events, error));
  EXPECT_NE(error.find("folder.jsonl"), std::string::npos) << error;
  EXPECT_NE(error.find("folder"), std::string::npos) << error;
  Options o = HeadlessOptions(dir, 2);
  o.script = dir / "folder.jsonl";
  tl::Log::SetEcho(false);
  // The run is expected to complain, and the capture keeps that out of the test's own output. The
  // text was checked through LoadScript above.
  testing::internal::CaptureStderr();
  EXPECT_EQ(RunHeadless(o), 2);
  testing::internal::GetCapturedStderr();
}

// An output the run cannot write is found before the first frame, not after the last.
TEST(HostileInput, UnwritableOutputPathsStopTheRunAtStart) {
  TempDir dir;
  tl::Log::SetEcho(false);
  fs::create_directories(dir / "a-folder");
  struct Case {
    const char* what;
    std::string screenshot, prefsExport;
    const char* named;
  } cases[] = {
      {"screenshot in a missing folder", dir / "missing/shot.png", "", "--screenshot"},
      {"screenshot onto a folder", dir / "a-folder", "", "--screenshot"},
      {"export in a missing folder", "", dir / "missing/prefs.json", "--prefs-export"},
      {"export onto a folder", "", dir / "a-folder", "--prefs-export"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The save folder is the sign that a run got under way, so one left by an earlier case must go
    // first, or the last check would report on the wrong run.
    fs::remove_all(dir / "save");
    Options o = HeadlessOptions(dir, 2);
    o.screenshot = c.screenshot;
    o.prefsExport = c.prefsExport;
    testing::internal::CaptureStderr();
    const int code = RunHeadless(o);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 2);
    // The message must name the option, not just the path, as the same path could have been given
    // to either one.
    EXPECT_NE(said.find(c.named), std::string::npos) << said;
    EXPECT_FALSE(fs::exists(dir / "save")) << "the store was opened: the run got under way";
  }
  // Refusing the folder as an output must not have removed or replaced it.
  EXPECT_TRUE(fs::is_directory(dir / "a-folder"));
}

}  // namespace
