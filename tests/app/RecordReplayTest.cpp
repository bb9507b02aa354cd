// Record and replay end to end: a session written down with --record plays again through
// --script to the same state, bit for bit; recorded values read back exactly; the recording's
// first line sets the run up; a replay never touches the player's save.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Headless.h"
#include "Options.h"
#include "RecordedLines.h"
#include "Script.h"
#include "Version.h"
#include "app/HeadlessRun.h"
#include "platform/core/Log.h"
#include "platform/prefs/Prefs.h"
#include "support/Files.h"
#include "support/TempDir.h"

namespace {

using apptest::RunQuiet;
using nlohmann::json;
using testsupport::ReadJsonLines;
using testsupport::ReadText;
using testsupport::TempDir;

// The game's final snapshot; the bot's own tally is not the game's state.
json FinalState(const std::string& dumpPath) {
  std::vector<json> lines = ReadJsonLines(dumpPath);
  EXPECT_FALSE(lines.empty());
  // EXPECT records a failure and carries on, and back() on an empty vector is undefined, so an
  // empty dump returns a null value here.
  if (lines.empty()) return json();
  json last = lines.back();
  // A replay's dump has no such section, so leaving it in would make equal games compare as
  // different. Erasing a key that is absent does nothing.
  last.erase("autoplay");
  return last;
}

// Both parts must be on the same log line; two lines with one part each do not count.
bool LogHasLineWith(const std::string& a, const std::string& b) {
  for (const std::string& l : tl::Log::All())
    if (l.find(a) != std::string::npos && l.find(b) != std::string::npos) return true;
  return false;
}

// Paths of the files that belong to one run: its recording, its state dump and its exported store.
// Both helpers below return one, so a played session and its replay can be compared field by
// field.
struct Recorded {
  std::string recording, dump, store;
};

// A bot session of `frames` frames, written down.
Recorded RecordBot(const TempDir& dir, uint64_t seed, long frames, float dt,
                   const std::string& script = "") {
  Options o = apptest::BotOptions(dir, seed, frames, "played");
  o.dt = dt;
  o.script = script;
  // The file names are fixed, so one folder holds one recorded session; a test that records
  // several needs a folder for each.
  o.record = dir / "session.jsonl";
  o.dumpState = dir / "played.jsonl";
  o.prefsExport = dir / "played-store.json";
  EXPECT_EQ(RunQuiet(o), 0);
  return {o.record, o.dumpState, o.prefsExport};
}

// Plays a recording with nothing but --script (and the outputs); the recorded store is played
// on a scratch folder, `saveDir` is left alone.
Recorded Replay(const TempDir& dir, const std::string& recording, const std::string& saveDir = "") {
  // No seed, frame count or time step is set here. They have to come from the recording's first
  // line and its end line, which is what the tests built on this helper rely on.
  Options o;
  o.headless = true;
  o.script = recording;
  o.saveDir = saveDir;
  o.dumpState = dir / "replayed.jsonl";
  o.prefsExport = dir / "replayed-store.json";
  EXPECT_EQ(RunQuiet(o), 0);
  return {recording, o.dumpState, o.prefsExport};
}

// The bot plays and is recorded, then the recording is played without the bot, and the final
// states and stores must match exactly. Any input the recorder missed, or any value rounded on the
// way through the file, would send the two games apart.
TEST(RecordReplay, BotSessionReplaysToAnIdenticalState) {
  struct Case {
    uint64_t seed;
    long frames;
    float dt;
  };
  // Long enough for sales, upgrades, taps and pauses; one at another frame time.
  const Case cases[] = {{3, 5000, 1.0f / 60.0f}, {11, 3000, 1.0f / 30.0f}, {42, 2000, 0.02f}};
  for (const Case& c : cases) {
    SCOPED_TRACE("seed " + std::to_string(c.seed));
    // A new folder for each case, as RecordBot and Replay reuse the same file names.
    TempDir dir;
    const Recorded played = RecordBot(dir, c.seed, c.frames, c.dt);
    const std::vector<json> lines = ReadJsonLines(played.recording);
    // The least a useful recording can hold: the header, one event and the end line.
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines.front()["recording"]["seed"], c.seed);
    EXPECT_EQ(lines.front()["recording"]["version"], kGameVersion);
    EXPECT_EQ(lines.back()["end"], true);
    // The end line carries the length of the session, for example 5000 for seed 3, so the replay
    // knows where to stop without --frames.
    EXPECT_EQ(lines.back()["frame"], c.frames);

    const Recorded replayed = Replay(dir, played.recording);
    const std::vector<json> replayDump = ReadJsonLines(replayed.dump);
    ASSERT_FALSE(replayDump.empty());
    EXPECT_FALSE(replayDump.back().contains("autoplay")) << "the replay came from the script alone";
    const json a = FinalState(played.dump), b = FinalState(replayed.dump);
    EXPECT_EQ(a["frame"], c.frames);
    // Read from the dump itself, because FinalState has removed this section.
    const json tally = ReadJsonLines(played.dump).back()["autoplay"];
    // Guards against an empty success: two runs in which nothing happened would match as well. A
    // missing PlayerZ reads as 0 and fails here.
    EXPECT_GT(a["prefs"]["floats"].value("PlayerZ", 0.0), 5.0)
        << "the bot went nowhere: the comparison would say little";
    EXPECT_GT(tally.value("upgrades", 0) + tally.value("sales", 0) + tally.value("taps", 0), 0);
    // Compared section by section, so that a failure names the part that differs.
    for (auto it = a.begin(); it != a.end(); ++it) EXPECT_EQ(it.value(), b[it.key()]) << it.key();
    // The exported stores are compared as text, so even a number written differently counts as a
    // difference.
    EXPECT_EQ(ReadText(played.store), ReadText(replayed.store));
  }
}

// One event of each recorded kind is written with EventLine, read with LoadScript and compared bit
// by bit. The floats are chosen to have no short exact decimal form, so a writer that prints too
// few digits is caught.
TEST(RecordReplay, EveryRecordedKindReadsBackBitForBit) {
  using K = ScriptEvent::Kind;
  // Sets only the kind and the frame. Fields a kind does not use keep their defaults, which lets
  // the loop at the end compare nearly every field for every kind.
  auto make = [](K kind, long frame) {
    ScriptEvent e{kind};
    e.frame = frame;
    return e;
  };
  std::vector<ScriptEvent> events;
  ScriptEvent axis = make(K::Axes, 0);
  axis.axes["Horizontal"] = 0.699999988f;
  axis.axes["Vertical"] = -1.0f / 3.0f;
  events.push_back(axis);
  ScriptEvent press = make(K::Press, 1);
  press.name = "Upgrade";
  events.push_back(press);
  // All five phases share frame 2, so this also checks that events of one frame keep their order
  // in the file.
  for (tl::TouchPhase phase :
       {tl::TouchPhase::Began, tl::TouchPhase::Moved, tl::TouchPhase::Stationary,
        tl::TouchPhase::Ended, tl::TouchPhase::Canceled}) {
    ScriptEvent t = make(K::Touch, 2);
    t.phase = phase;
    t.position = {270.123456f, 1e-7f};
    events.push_back(t);
  }
  ScriptEvent key = make(K::Key, 3);
  key.key = 265;
  key.down = true;
  events.push_back(key);
  ScriptEvent mouse = make(K::Mouse, 3);
  mouse.down = false;
  events.push_back(mouse);
  ScriptEvent pointer = make(K::Pointer, 4);
  pointer.position = {0.1f, 959.99994f};
  events.push_back(pointer);
  ScriptEvent stick = make(K::Stick, 4);
  stick.position = {-0.15000001f, 0.9999999f};
  events.push_back(stick);
  for (K k : {K::Focus, K::Iconify}) {
    ScriptEvent e = make(k, 5);
    // Focus is written as true and iconify as false, so both values of the flag make the trip.
    e.down = k == K::Focus;
    events.push_back(e);
  }
  ScriptEvent resize = make(K::Resize, 6);
  resize.position = {529, 942};
  events.push_back(resize);
  ScriptEvent dt = make(K::FrameTime, 7);
  // Floats near 0.0167 lie about 1.86e-9 apart. Adding 1e-9 is just over half of that, so the sum
  // rounds to the next float after 0.016667f, and losing the last bit would show.
  dt.seconds = 0.016667f + 1e-9f;
  events.push_back(dt);
  ScriptEvent dt2 = make(K::FrameTime, 8);
  dt2.seconds = 0.0999999f;
  events.push_back(dt2);
  events.push_back(make(K::End, 9));

  ScriptHeader header;
  header.version = "test";
  // 2^64 - 1 has no exact double, so this seed survives only if it is written and read as an
  // integer.
  header.seed = 18446744073709551615ull;
  header.dt = 1.0f / 60.0f;
  header.width = 529;
  header.height = 942;
  // The recording carries the store the session began with. Its 12 is signed here and unsigned
  // after parsing, but nlohmann compares the two by value.
  header.store = {{"ints", {{"TotalCoins", 12}}}, {"floats", {{"PlayerZ", 0.1f}}}};

  TempDir dir;
  // The header must be the first line of the file, and the events follow one to a line.
  std::string text = RecordingHeaderLine(header).dump() + "\n";
  for (const ScriptEvent& e : events) text += EventLine(e).dump() + "\n";
  std::vector<ScriptEvent> read;
  ScriptHeader h;
  std::string error;
  // The fourth argument receives the header. Callers that only want the events leave it out.
  ASSERT_TRUE(LoadScript(dir.Write("all.jsonl", text), read, error, &h)) << error;
  EXPECT_TRUE(h.present);
  EXPECT_EQ(h.version, header.version);
  EXPECT_EQ(h.seed, header.seed);
  // Compared as bytes, because == would take 0 and -0 for the same value.
  EXPECT_EQ(std::memcmp(&h.dt, &header.dt, sizeof(float)), 0);
  EXPECT_EQ(h.width, 529);
  EXPECT_EQ(h.height, 942);
  EXPECT_EQ(h.store, header.store);
  ASSERT_EQ(read.size(), events.size());
  // The same test of bits, used for every float in the events below.
  auto same = [](float a, float b) { return std::memcmp(&a, &b, sizeof(float)) == 0; };
  // The events were added in rising frame order, so sorting by frame on load moves nothing and the
  // two lists line up by index.
  for (size_t i = 0; i < events.size(); ++i) {
    const ScriptEvent &w = events[i], &r = read[i];
    // Line numbers start at 1 and the header takes the first, so event i stands on line i + 2.
    SCOPED_TRACE("line " + std::to_string(i + 2) + ": " + EventLine(w).dump());
    EXPECT_EQ(r.kind, w.kind);
    EXPECT_EQ(r.frame, w.frame);
    EXPECT_EQ(r.name, w.name);
    EXPECT_EQ(r.axes.size(), w.axes.size());
    for (const auto& [name, value] : w.axes) EXPECT_TRUE(same(r.axes.at(name), value)) << name;
    if (w.kind == K::Touch) {
      EXPECT_EQ(r.phase, w.phase);
    }
    EXPECT_TRUE(same(r.position.x, w.position.x) && same(r.position.y, w.position.y));
    EXPECT_EQ(r.key, w.key);
    EXPECT_EQ(r.down, w.down);
    EXPECT_TRUE(same(r.seconds, w.seconds));
  }
}

TEST(RecordReplay, MalformedRecordedLinesNameTheirLine) {
  // Several of these are valid JSON that breaks one rule. 1e300 is a finite double but far beyond
  // the largest float, about 3.4e38. A key code must be a number, focus must be true or false, a
  // frame time of 0 or 5 is out of range, and a line may hold one kind of event only. The three
  // headers lack a version, have a negative seed, or ask for a 10 by 10 window.
  const char* bad[] = {
      "{\"frame\": 1, \"key\": {\"code\": \"A\", \"down\": true}}",
      "{\"frame\": 1, \"mouse\": {}}",
      "{\"frame\": 1, \"pointer\": {\"x\": 1}}",
      "{\"frame\": 1, \"stick\": {\"x\": 1, \"y\": 1e300}}",
      "{\"frame\": 1, \"focus\": 1}",
      "{\"frame\": 1, \"resize\": {\"width\": 0, \"height\": 10}}",
      "{\"frame\": 1, \"dt\": 0}",
      "{\"frame\": 1, \"dt\": 5}",
      "{\"frame\": 1, \"end\": false}",
      "{\"frame\": 1, \"failure\": {}}",
      "{\"frame\": 1, \"key\": {\"code\": 65, \"down\": true}, \"mouse\": {\"down\": true}}",
      "{\"recording\": {\"seed\": 1, \"dt\": 0.02}}",
      "{\"recording\": {\"version\": \"1\", \"seed\": -1, \"dt\": 0.02}}",
      "{\"recording\": {\"version\": \"1\", \"seed\": 1, \"dt\": 0.02, \"width\": 10, \"height\": "
      "10}}",
  };
  for (const char* line : bad) {
    SCOPED_TRACE(line);
    TempDir dir;
    // The bad line comes second, after a good one (a recording's first line only opens a file).
    const bool header = std::string(line).find("recording") != std::string::npos;
    const std::string text =
        header ? std::string(line) + "\n"
               : std::string("{\"frame\": 0, \"press\": \"Upgrade\"}\n") + line + "\n";
    std::vector<ScriptEvent> out;
    std::string error;
    EXPECT_FALSE(LoadScript(dir.Write("bad.jsonl", text), out, error));
    // The colons and the space around the digit tie the match to the line number, not to some
    // other digit in the message.
    EXPECT_NE(error.find(header ? ":1: " : ":2: "), std::string::npos) << error;
  }
  // The first line of a recording belongs first.
  TempDir dir;
  std::vector<ScriptEvent> out;
  std::string error;
  // This header is well formed, so its place on the second line is the one reason to refuse it.
  EXPECT_FALSE(
      LoadScript(dir.Write("late.jsonl",
                           "{\"frame\": 0, \"press\": \"Upgrade\"}\n"
                           "{\"recording\": {\"version\": \"1\", \"seed\": 1, \"dt\": 0.02}}\n"),
                 out, error));
  EXPECT_NE(error.find(":2: "), std::string::npos) << error;
}

// A dt line changes the time step from its frame onwards, and the change survives recording and
// replay.
TEST(RecordReplay, FrameTimeLinesSetTheStepFromTheirFrame) {
  TempDir dir;
  // A hand-written script that walks and changes the frame time half way.
  const std::string walk = "{\"frame\": 0, \"axes\": {\"Vertical\": 1}}\n";
  // With the default step of 1/60 s, 150 frames make about 2.5 s and the other 150 at 0.05 s make
  // 7.5 s, about 10 s in all. The steady run below covers about 5 s, so their times cannot agree
  // unless the line is ignored.
  const std::string script = dir.Write("walk.jsonl", walk + "{\"frame\": 150, \"dt\": 0.05}\n");
  // A replay gives no save folder: it plays on a scratch copy of the recorded store.
  auto run = [&](const std::string& s, const std::string& name, const std::string& record,
                 bool replay = false) {
    // Runs 300 frames and returns the final state. `name` keeps the outputs of the three runs
    // apart in the one folder.
    Options o;
    o.headless = true;
    o.frames = 300;
    o.script = s;
    if (!replay) o.saveDir = dir / name;
    o.record = record;
    o.dumpState = dir / (name + ".jsonl");
    EXPECT_EQ(RunQuiet(o), 0);
    return FinalState(o.dumpState);
  };
  const json changed = run(script, "changed", dir / "changed-rec.jsonl");
  const json steady = run(dir.Write("steady.jsonl", walk), "steady", "");
  EXPECT_NE(changed["time"], steady["time"]) << "the dt line took no effect";
  // Plays the recording of the changed run, not the script behind it, so the match below also
  // shows that the new step was written down.
  const json replayed = run(dir / "changed-rec.jsonl", "replayed", "", true);
  EXPECT_EQ(replayed, changed);
}

TEST(RecordReplay, AReplayOfAnotherVersionSaysSo) {
  TempDir dir;
  const Recorded played = RecordBot(dir, 5, 600, 1.0f / 60.0f);
  std::vector<json> lines = ReadJsonLines(played.recording);
  // Only the version is altered. The recording must still play and exit with 0: a different
  // version is a warning, not a refusal.
  lines.front()["recording"]["version"] = "0.0.1-old";
  std::string text;
  for (const json& l : lines) text += l.dump() + "\n";
  Options o;
  o.headless = true;
  o.script = dir.Write("old.jsonl", text);
  o.saveDir = dir / "old";
  ASSERT_EQ(RunQuiet(o), 0);
  // The warning has to name both sides, the version that recorded and the version now playing.
  EXPECT_TRUE(LogHasLineWith("warning: replay of", "0.0.1-old"));
  EXPECT_TRUE(LogHasLineWith("warning: replay of", kGameVersion));

  // The same version says nothing of the kind.
  o.script = played.recording;
  ASSERT_EQ(RunQuiet(o), 0);
  // The first replay did log this warning, so the check depends on the log starting empty for each
  // RunQuiet.
  EXPECT_FALSE(LogHasLineWith("warning: replay of", ""));
}

TEST(RecordReplay, AReplayLeavesThePlayersSaveAlone) {
  TempDir dir;
  const Recorded played = RecordBot(dir, 9, 2400, 1.0f / 60.0f);
  // The player's own save, with progress of its own.
  const std::string save = dir / "mine";
  {
    // The block flushes and closes this store before the replay runs, so the folder is free and
    // holds exactly these values.
    std::unique_ptr<tl::Prefs> p = tl::Prefs::Open(save);
    p->SetInt("TotalCoins", 777);
    p->SetInt("AxeDamageLevel", 4);
    p->Flush();
  }
  // Unlike the other replays, this one is given a save folder. The exported store must match the
  // recorded session, which shows that the run began from the recorded store and not from the 777
  // coins in this folder.
  const Recorded replayed = Replay(dir, played.recording, save);
  EXPECT_EQ(ReadText(played.store), ReadText(replayed.store));
  // Opened again from disk, so the values read are those the replay left there.
  std::unique_ptr<tl::Prefs> p = tl::Prefs::Open(save);
  EXPECT_EQ(p->GetInt("TotalCoins", 0), 777);
  EXPECT_EQ(p->GetInt("AxeDamageLevel", 0), 4);
}

// --speed takes 0.25 to 8 with both ends included, so 0.2 and 9 fall just outside. --replay-report
// is refused together with --script, and each is accepted alone.
TEST(RecordReplay, OptionsOfRecordReplayAndSpeed) {
  struct Case {
    std::vector<std::string> args;
    bool ok;
    float speed;
  };
  const Case cases[] = {
      {{"--record", "r.jsonl"}, true, 1},
      {{"--record"}, false, 1},
      {{"--replay-report", "b.jsonl"}, true, 1},
      {{"--replay-report", "b.jsonl", "--script", "s.jsonl"}, false, 1},
      {{"--speed", "0.25"}, true, 0.25f},
      {{"--speed", "8"}, true, 8},
      {{"--speed", "2.5"}, true, 2.5f},
      {{"--speed", "0.2"}, false, 1},
      {{"--speed", "9"}, false, 1},
      {{"--speed", "nan"}, false, 1},
      {{"--speed", "2x"}, false, 1},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"timberlane"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    Options o;
    std::string error;
    // Labels a failure with the first two arguments, and copes with an option that stands alone.
    SCOPED_TRACE(args.size() > 1 ? args[1] + " " + (args.size() > 2 ? args[2] : "") : "");
    EXPECT_EQ(ParseOptions(static_cast<int>(argv.size()), argv.data(), o, error), c.ok) << error;
    if (c.ok) {
      // An exact comparison is fine for floats here, since 1, 0.25, 8 and 2.5 are all sums of
      // powers of two.
      EXPECT_EQ(o.speed, c.speed);
    }
  }
  const std::string help = UsageText();
  for (const char* option : {"--record FILE", "--replay-report FILE", "--speed X"})
    EXPECT_NE(help.find(option), std::string::npos) << option;
}

}  // namespace
