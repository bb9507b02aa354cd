// The command line of the game and the headless runner.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Options.h"

namespace {

// Calls ParseOptions the way main does, with a program name in argv[0] and writable C strings
// after it. `args` is taken by value so that this function owns the buffers argv points into, and
// they live until the parse returns.
bool Parse(std::vector<std::string> args, Options& o, std::string& error) {
  args.insert(args.begin(), "timberlane");
  std::vector<char*> argv;
  // The pointers are taken only after the insert above, which may move the strings and leave
  // earlier pointers dangling.
  for (std::string& a : args) argv.push_back(a.data());
  return ParseOptions(static_cast<int>(argv.size()), argv.data(), o, error);
}

// Three parses, each into fresh Options: an empty command line for the defaults, one with many
// options given at once, and --help.
TEST(Options, DefaultsAndEveryValue) {
  Options o;
  std::string error;
  ASSERT_TRUE(Parse({}, o, error)) << error;
  EXPECT_FALSE(o.headless);
  EXPECT_FALSE(o.help);
  // -1 marks a frame count that was not given. It cannot be typed, since --frames refuses negative
  // numbers, and it differs from the explicit 0 that is accepted below.
  EXPECT_EQ(o.frames, -1);
  EXPECT_FLOAT_EQ(o.dt, 1 / 60.0f);
  EXPECT_EQ(o.seed, 1u);

  Options v;
  ASSERT_TRUE(Parse({"--headless",
                     "--frames",
                     "0",
                     "--dt",
                     "0.02",
                     "--seed",
                     "18446744073709551615",
                     "--size",
                     "320x240",
                     "--save-dir",
                     "/tmp/s",
                     "--script",
                     "in.jsonl",
                     "--prefs-import",
                     "a.json",
                     "--prefs-export",
                     "b.json",
                     "--dump-state",
                     "d.jsonl",
                     "--content",
                     "c"},
                    v, error))
      << error;
  EXPECT_TRUE(v.headless);
  EXPECT_EQ(v.frames, 0);
  EXPECT_FLOAT_EQ(v.dt, 0.02f);
  // This is 2^64 - 1, the largest seed. A parse through a signed or floating type would overflow
  // or round it.
  EXPECT_EQ(v.seed, 18446744073709551615ull);
  EXPECT_EQ(v.width, 320);
  EXPECT_EQ(v.height, 240);
  EXPECT_EQ(v.saveDir, "/tmp/s");
  EXPECT_EQ(v.script, "in.jsonl");
  EXPECT_EQ(v.prefsImport, "a.json");
  EXPECT_EQ(v.prefsExport, "b.json");
  EXPECT_EQ(v.dumpState, "d.jsonl");
  EXPECT_EQ(v.contentDir, "c");

  // Asking for help is a successful parse that sets a flag; the parser itself does not end the
  // program.
  Options h;
  ASSERT_TRUE(Parse({"--help"}, h, error));
  EXPECT_TRUE(h.help);
  EXPECT_NE(std::string(UsageText()).find("--frames"), std::string::npos);
}

// Each command line has one mistake, and the parse must both fail and say which argument caused
// it. For a stray word such as "frames" that is the word itself; for a bad or missing value it is
// the option.
TEST(Options, BadInputIsRefusedWithTheOptionNamed) {
  // The rows cover missing and empty values, trailing text (10x, 0.01s, 320x240x2), numbers out of
  // range and plain words. 99999999999999999999 is above 2^64 - 1, so it overflows any 64-bit
  // type. "nan" needs its own row because every ordered comparison with it is false, so a test
  // like dt <= 0 lets it through. "-1" as a seed has one too, because the C library's unsigned
  // parse wraps it to 2^64 - 1 without an error.
  struct Case {
    std::vector<std::string> args;
    const char* named;  // the message names what was wrong
  } cases[] = {
      {{"--bogus"}, "--bogus"},          {{"--headless", "frames"}, "frames"},
      {{"--frames"}, "--frames"},        {{"--frames", "-1"}, "--frames"},
      {{"--frames", "ten"}, "--frames"}, {{"--frames", "10x"}, "--frames"},
      {{"--frames", ""}, "--frames"},    {{"--frames", "99999999999999999999"}, "--frames"},
      {{"--dt", "0"}, "--dt"},           {{"--dt", "-0.01"}, "--dt"},
      {{"--dt", "1"}, "--dt"},           {{"--dt", "abc"}, "--dt"},
      {{"--dt", "nan"}, "--dt"},         {{"--dt", "0.01s"}, "--dt"},
      {{"--seed", "-1"}, "--seed"},      {{"--seed", "x"}, "--seed"},
      {{"--size", "320"}, "--size"},     {{"--size", "320x"}, "--size"},
      {{"--size", "10x10"}, "--size"},   {{"--size", "320x240x2"}, "--size"},
      {{"--save-dir"}, "--save-dir"},    {{"--script", ""}, "--script"},
  };
  for (const Case& c : cases) {
    // The arguments are joined into one string so that a failure shows the command line it came
    // from.
    std::string joined;
    for (const std::string& a : c.args) joined += a + " ";
    SCOPED_TRACE(joined);
    Options o;
    std::string error;
    EXPECT_FALSE(Parse(c.args, o, error));
    EXPECT_NE(error.find(c.named), std::string::npos) << error;
  }
}

// The bot takes the game's seed unless --autoplay=N gives its own. As --seed may come after
// --autoplay, that choice can be settled only once all arguments are read: --autoplay --seed 42
// gives 42, while --autoplay=7 --seed 42 keeps 7. A bot seed of 0 is a valid choice, so 0 cannot
// be used to mean that none was given.
TEST(Options, AutoplaySeedAndInvariants) {
  struct Case {
    std::vector<std::string> args;
    bool autoplay;
    uint64_t seed;  // the bot's seed
    bool invariants;
  } cases[] = {
      {{}, false, 1, false},
      {{"--autoplay"}, true, 1, false},
      {{"--seed", "42", "--autoplay"}, true, 42, false},  // the game's seed, whatever the order
      {{"--autoplay", "--seed", "42"}, true, 42, false},
      {{"--autoplay=7", "--seed", "42"}, true, 7, false},  // its own seed wins
      {{"--autoplay=0"}, true, 0, false},
      {{"--check-invariants"}, false, 1, true},
      {{"--autoplay=18446744073709551615", "--check-invariants"},
       true,
       18446744073709551615ull,
       true},
  };
  for (const Case& c : cases) {
    std::string joined;
    for (const std::string& a : c.args) joined += a + " ";
    SCOPED_TRACE(joined);
    Options o;
    std::string error;
    ASSERT_TRUE(Parse(c.args, o, error)) << error;
    EXPECT_EQ(o.autoplay, c.autoplay);
    // Without --autoplay the bot's seed has no use, so the number in those rows is not compared.
    if (c.autoplay) {
      EXPECT_EQ(o.autoplaySeed, c.seed);
    }
    EXPECT_EQ(o.checkInvariants, c.invariants);
  }
  // The loop variable is a std::string, not a const char*, so each literal is converted once and
  // can be passed on as an argument. A value after the equals sign must be a whole number that
  // fits 64 bits; an equals sign with nothing after it is refused, not read as plain --autoplay.
  for (const std::string bad : {"--autoplay=", "--autoplay=x", "--autoplay=-1", "--autoplay=3x",
                                "--autoplay=99999999999999999999"}) {
    SCOPED_TRACE(bad);
    Options o;
    std::string error;
    EXPECT_FALSE(Parse({bad}, o, error));
    EXPECT_NE(error.find("--autoplay"), std::string::npos) << error;
  }
  EXPECT_NE(std::string(UsageText()).find("--autoplay"), std::string::npos);
  EXPECT_NE(std::string(UsageText()).find("--check-invariants"), std::string::npos);
}

}  // namespace

// This test stands outside the unnamed namespace but can still call Parse, because such a
// namespace is visible throughout its own source file.
TEST(Options, ConsoleAndReadoutSwitchesAreOffUnlessGiven) {
  Options o;
  std::string error;
  ASSERT_TRUE(Parse({}, o, error)) << error;
  EXPECT_FALSE(o.verbose);
  EXPECT_FALSE(o.showFrameTime);
  Options v;
  ASSERT_TRUE(Parse({"--verbose", "--fps"}, v, error)) << error;
  EXPECT_TRUE(v.verbose);
  EXPECT_TRUE(v.showFrameTime);
  EXPECT_NE(std::string(UsageText()).find("--verbose"), std::string::npos);
  EXPECT_NE(std::string(UsageText()).find("--fps"), std::string::npos);
}
