/*
 * Exercises a store of int and float settings through in-memory instances, the active store and
 * the default save directory. Values go in by typed setters or a JSON import and are read back
 * with a default. Imports follow one contract: a document is merged whole, or refused with the
 * store left as it was. Later tests reach process-wide state such as the log, the active store and
 * the environment, so the order of steps inside them matters.
 */
#include "platform/prefs/Prefs.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"

namespace tl {
namespace {

using nlohmann::json;

TEST(Prefs, TypesAreKeptApartAndTheLastWriteWins) {
  auto prefs = Prefs::InMemory();
  EXPECT_FALSE(prefs->HasKey("a"));
  EXPECT_EQ(prefs->GetInt("a", 7), 7);
  EXPECT_EQ(prefs->GetFloat("a", -5.f), -5.f);

  prefs->SetInt("i", 3);
  prefs->SetFloat("f", 0.25f);
  EXPECT_TRUE(prefs->HasKey("i"));
  EXPECT_TRUE(prefs->HasKey("f"));
  EXPECT_EQ(prefs->GetInt("i", 0), 3);
  EXPECT_EQ(prefs->GetFloat("f", 0.f), 0.25f);
  // A value of the other type reads as the default, though the key is present.
  EXPECT_EQ(prefs->GetFloat("i", 9.f), 9.f);
  EXPECT_EQ(prefs->GetInt("f", 9), 9);

  prefs->SetFloat("i", 1.5f);  // replaces the int
  prefs->SetInt("f", 0);       // replaces the float; 0 is a value, not absence
  EXPECT_EQ(prefs->GetInt("i", -1), -1);
  EXPECT_EQ(prefs->GetFloat("i", 0.f), 1.5f);
  EXPECT_EQ(prefs->GetInt("f", -1), 0);
  // Whole maps are compared, so an entry left behind under a key's old type would show up here.
  EXPECT_EQ(prefs->Ints(), (std::map<std::string, int>{{"f", 0}}));
  EXPECT_EQ(prefs->Floats(), (std::map<std::string, float>{{"i", 1.5f}}));

  prefs->DeleteAll();
  EXPECT_FALSE(prefs->HasKey("i"));
  EXPECT_TRUE(prefs->Ints().empty());
  EXPECT_TRUE(prefs->Floats().empty());
  prefs->SetInt("after", 1);
  EXPECT_EQ(prefs->GetInt("after", 0), 1);
}

TEST(Prefs, JsonRoundTripIsExact) {
  auto prefs = Prefs::InMemory();
  prefs->SetInt("min", INT_MIN);
  prefs->SetInt("max", INT_MAX);
  prefs->SetInt("zero", 0);
  // 0.1 has no exact binary form, so the printed text must carry enough digits to give the same
  // float back.
  prefs->SetFloat("tenth", 0.1f);
  prefs->SetFloat("whole", 2.f);
  prefs->SetFloat("neg", -123456.78f);
  // Below the smallest normal float (about 1.2e-38), so this is a subnormal value, which a
  // careless conversion would flush to zero.
  prefs->SetFloat("tiny", 1e-40f);

  const json doc = prefs->ToJson();
  EXPECT_EQ(doc["ints"]["max"], INT_MAX);
  // Going through text tests the printed digits too, which handing over the json object directly
  // would not.
  const json reread = json::parse(doc.dump());

  auto copy = Prefs::InMemory();
  copy->SetInt("kept", 5);  // an import merges, it does not wipe
  std::string error;
  ASSERT_TRUE(copy->FromJson(reread, &error)) << error;
  EXPECT_EQ(copy->GetInt("kept", 0), 5);
  auto expectedInts = prefs->Ints();
  expectedInts["kept"] = 5;
  EXPECT_EQ(copy->Ints(), expectedInts);
  EXPECT_EQ(copy->Floats(), prefs->Floats());
  EXPECT_EQ(copy->GetInt("whole", -1), -1);  // 2.0 stayed a float

  EXPECT_EQ(Prefs::InMemory()->ToJson(), json::parse(R"({"ints": {}, "floats": {}})"));
}

TEST(Prefs, JsonAcceptsTheEdgesOfTheRanges) {
  auto prefs = Prefs::InMemory();
  std::string error;
  ASSERT_TRUE(prefs->FromJson(json::parse(R"({})"), &error)) << error;
  // The ints sit exactly on INT_MIN and INT_MAX, and 3.0e38 lies under the largest float, about
  // 3.4e38. The next test steps just past these limits with 2147483648, -2147483649 and 1e39.
  ASSERT_TRUE(prefs->FromJson(
      json::parse(
          R"({"ints": {"lo": -2147483648, "hi": 2147483647}, "floats": {"n": 3, "big": 3.0e38}})"),
      &error))
      << error;
  EXPECT_EQ(prefs->GetInt("lo", 0), INT_MIN);
  EXPECT_EQ(prefs->GetInt("hi", 0), INT_MAX);
  EXPECT_EQ(prefs->GetFloat("n", 0.f), 3.f);  // an integer is a fine float
  // The section decides the type, not the look of the number: 3 under "floats" is no int.
  EXPECT_EQ(prefs->GetInt("n", -1), -1);
  EXPECT_EQ(prefs->GetFloat("big", 0.f), 3.0e38f);
}

TEST(Prefs, MalformedJsonIsRejectedAndChangesNothing) {
  // Many cases put a good "a": 1 before a bad "b", so an import that stored values while still
  // checking would turn the 42 below into 1. The value 18446744073709551615 is the largest
  // unsigned 64-bit number and would become -1 if narrowed to a signed one before the range check.
  // The last case gives one key both types.
  const char* cases[] = {
      R"([1, 2])",
      R"("ints")",
      R"({"ints": [1]})",
      R"({"floats": 1})",
      R"({"ints": {"a": 1}, "extra": {}})",
      R"({"ints": {"a": 1, "b": 1.5}})",
      R"({"ints": {"a": 1, "b": 2147483648}})",
      R"({"ints": {"a": 1, "b": -2147483649}})",
      R"({"ints": {"a": 1, "b": 18446744073709551615}})",
      R"({"ints": {"a": 1, "b": "2"}})",
      R"({"ints": {"a": 1, "b": true}})",
      R"({"floats": {"a": 1, "b": "0.5"}})",
      R"({"floats": {"a": 1, "b": null}})",
      R"({"floats": {"a": 1, "b": false}})",
      R"({"floats": {"a": 1, "b": 1e39}})",
      R"({"floats": {"a": 1, "b": {}}})",
      R"({"ints": {"a": 1}, "floats": {"a": 0.5}})",
  };
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    auto prefs = Prefs::InMemory();
    prefs->SetInt("a", 42);
    const json before = prefs->ToJson();
    std::string error;
    EXPECT_FALSE(prefs->FromJson(json::parse(text), &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(prefs->ToJson(), before);
  }
}

TEST(Prefs, RejectionWithoutAnErrorStringIsLogged) {
  Log::SetEcho(false);
  // Taken before the import, so that Since returns just the lines logged from here on.
  std::size_t cursor = Log::Count();
  auto prefs = Prefs::InMemory();
  EXPECT_FALSE(prefs->FromJson(json::parse(R"({"ints": {"x": 0.5}})"), nullptr));
  const auto lines = Log::Since(cursor);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("\"x\""), std::string::npos) << lines[0];
}

TEST(Prefs, ActiveStoreIsNeverNull) {
  // Null selects the built-in store, so the test starts from a known state whatever was active
  // before.
  Prefs::SetActive(nullptr);
  Prefs& builtIn = Prefs::Active();
  builtIn.SetInt("probe", 1);
  EXPECT_EQ(Prefs::Active().GetInt("probe", 0), 1);
  {
    auto mine = Prefs::InMemory();
    Prefs::SetActive(mine.get());
    EXPECT_EQ(&Prefs::Active(), mine.get());
    EXPECT_FALSE(Prefs::Active().HasKey("probe"));
  }
  // Destroying the active store hands back the built-in one instead of a dangling reference.
  EXPECT_EQ(&Prefs::Active(), &builtIn);
  // The built-in store outlives this test, so the probe must not stay for others to find.
  builtIn.DeleteAll();
}

// Saves one environment variable when built and restores it when destroyed, even if a check fails
// in between. An unset variable is restored as unset, not as empty.
class EnvGuard {
 public:
  explicit EnvGuard(const char* name) : name_(name) {
    const char* value = std::getenv(name);
    had_ = value != nullptr;
    // Copied, because the buffer getenv returns may change once the variable is set again.
    if (had_) old_ = value;
  }
  ~EnvGuard() {
    if (had_) {
      setenv(name_, old_.c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  void Set(const char* value) {
    if (value != nullptr) {
      setenv(name_, value, 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  // Only the pointer is kept, so the name must outlive the guard; string literals do.
  const char* name_;
  bool had_ = false;
  std::string old_;
};

TEST(Prefs, DefaultDirFollowsTheEnvironment) {
  struct Case {
    const char* xdg;
    const char* home;
    const char* expected;
  };
  const Case cases[] = {
      {"/data", "/home/u", "/data/timberlane"},
      {"", "/home/u", "/home/u/.local/share/timberlane"},
      {nullptr, "/home/u", "/home/u/.local/share/timberlane"},
      {nullptr, "", "./timberlane-save"},
      {nullptr, nullptr, "./timberlane-save"},
  };
  // Both guards stand outside the loop: they save the original values once and restore them after
  // the last case.
  EnvGuard xdg("XDG_DATA_HOME");
  EnvGuard home("HOME");
  for (const Case& c : cases) {
    xdg.Set(c.xdg);
    home.Set(c.home);
    EXPECT_EQ(Prefs::DefaultDir(), c.expected) << "XDG_DATA_HOME=" << (c.xdg ? c.xdg : "(unset)")
                                               << " HOME=" << (c.home ? c.home : "(unset)");
  }
}

}  // namespace
}  // namespace tl
