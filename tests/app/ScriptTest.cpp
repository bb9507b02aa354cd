// The runner's input scripts: JSON Lines, one event a line.
#include <gtest/gtest.h>

#include "Script.h"
#include "support/TempDir.h"

namespace {

using testsupport::TempDir;

// The file lists frames 120, 0, 200 and 120, and the events must come out as 0, 120, 120, 200. The
// sort has to be stable, because two events of one frame take effect in the order they were
// written. The blank line gives no event, hence four.
TEST(Script, ReadsEveryKindInFrameOrder) {
  TempDir dir;
  const std::string path =
      dir.Write("s.jsonl",
                "{\"frame\": 120, \"press\": \"Sell\"}\n"
                "\n"
                "{\"frame\": 0, \"axes\": {\"Horizontal\": 0.5, \"Vertical\": 3}}\n"
                "{\"frame\": 200, \"touch\": {\"phase\": \"cancelled\", \"x\": 640, \"y\": 360}}\n"
                "{\"frame\": 120, \"dump\": \"after sale\"}\n");
  std::vector<ScriptEvent> events;
  std::string error;
  ASSERT_TRUE(LoadScript(path, events, error)) << error;
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[0].kind, ScriptEvent::Kind::Axes);
  EXPECT_EQ(events[0].frame, 0);
  EXPECT_FLOAT_EQ(events[0].axes.at("Horizontal"), 0.5f);
  EXPECT_FLOAT_EQ(events[0].axes.at("Vertical"), 1.0f);  // an axis reads -1..1
  EXPECT_EQ(events[1].kind, ScriptEvent::Kind::Press);   // same frame: file order kept
  EXPECT_EQ(events[1].name, "Sell");
  EXPECT_EQ(events[2].kind, ScriptEvent::Kind::Dump);
  EXPECT_EQ(events[2].name, "after sale");
  EXPECT_EQ(events[3].kind, ScriptEvent::Kind::Touch);
  // The script spells this with two l's, the enum with one.
  EXPECT_EQ(events[3].phase, tl::TouchPhase::Canceled);
  EXPECT_FLOAT_EQ(events[3].position.x, 640);
  EXPECT_FLOAT_EQ(events[3].position.y, 360);
}

TEST(Script, MalformedLineIsReportedWithItsNumber) {
  // The rows cover text that is not JSON, JSON that is not an object, a frame that is missing,
  // negative, fractional or a string, no event or two events on a line, and values of the wrong
  // type or incomplete.
  const char* bad[] = {
      "frame 3 press Sell",
      "[1, 2]",
      "{\"press\": \"Sell\"}",
      "{\"frame\": -1, \"press\": \"Sell\"}",
      "{\"frame\": 1.5, \"press\": \"Sell\"}",
      "{\"frame\": \"2\", \"press\": \"Sell\"}",
      "{\"frame\": 2}",
      "{\"frame\": 2, \"press\": \"Sell\", \"dump\": \"x\"}",
      "{\"frame\": 2, \"press\": \"\"}",
      "{\"frame\": 2, \"axes\": {\"Horizontal\": \"left\"}}",
      "{\"frame\": 2, \"axes\": [1]}",
      "{\"frame\": 2, \"touch\": {\"phase\": \"hover\", \"x\": 1, \"y\": 2}}",
      "{\"frame\": 2, \"touch\": {\"phase\": \"began\", \"x\": 1}}",
      "{\"frame\": 2, \"dump\": 5}",
  };
  TempDir dir;
  for (const char* line : bad) {
    SCOPED_TRACE(line);
    // The blank second line produces no event but still counts, so the bad line is number 3 and
    // matches what an editor shows. Good lines stand on both sides of it.
    const std::string path =
        dir.Write("bad.jsonl", std::string("{\"frame\": 0, \"dump\": \"a\"}\n\n") + line +
                                   "\n{\"frame\": 9, \"dump\": \"b\"}\n");
    // Starts with one element so that the check below can tell an untouched list from one that was
    // cleared or had the good first line added before the failure.
    std::vector<ScriptEvent> events(1);
    std::string error;
    EXPECT_FALSE(LoadScript(path, events, error));
    EXPECT_NE(error.find(":3:"), std::string::npos) << error;
    EXPECT_EQ(events.size(), 1u);  // untouched
  }
  std::vector<ScriptEvent> events;
  std::string error;
  // A file that cannot be opened has no line to report, so the message gives its path.
  EXPECT_FALSE(LoadScript(dir / "missing.jsonl", events, error));
  EXPECT_NE(error.find("missing.jsonl"), std::string::npos) << error;
}

}  // namespace
