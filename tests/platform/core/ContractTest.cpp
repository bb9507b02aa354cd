/*
 * Breaks the scene's rules on purpose, in builds with and without rule checking. A table pairs
 * each misuse with advice expected in its message, and with checks on every entry must end its
 * process and print that text. With checks off, parent cycles and nested frames must be refused
 * while the scene carries on. kContractsChecked decides which of the two tests runs; the other
 * skips itself.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Contract.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

using namespace tl;

namespace {

class Part : public Cloneable<Part> {
 public:
  int Answer() const { return 42; }
};

// Runs `what` from inside its per-frame hook.
class FromFrame : public Cloneable<FromFrame> {
 public:
  // May be left empty, in which case the hook only counts frames.
  std::function<void(Scene&)> what;
  int frames = 0;
  void OnFrame() override {
    ++frames;
    if (what) what(GetScene());
  }
};

// Each run builds its own scenes, so no entry depends on another. The text in says becomes part of
// a regular expression, so characters special there would need escaping.
struct Breach {
  const char* rule;
  std::function<void()> run;
  const char* says;  // part of the message, what to do
};

// Takes a plain function pointer, so only lambdas without captures can be passed in.
void StepFromAHook(void (*inner)(Scene&)) {
  Scene scene;
  scene.CreateObject("o")->Add<FromFrame>()->what = inner;
  scene.Step(0.01f);
  scene.Step(0.01f);
}

std::vector<Breach> Breaches() {
  return {
      {"an object made its own parent",
       [] {
         Scene scene;
         SceneObject* a = scene.CreateObject("a");
         a->SetParent(a);
       },
       "cannot be its own parent"},
      {"a parent cycle",
       [] {
         Scene scene;
         SceneObject* a = scene.CreateObject("a");
         SceneObject* b = scene.CreateObject("b", a);
         SceneObject* c = scene.CreateObject("c", b);
         // The chain is already a, b, c from the top down, so putting a under c would close the
         // loop.
         a->SetParent(c);
       },
       "would make a cycle"},
      {"a parent from another scene",
       [] {
         Scene one, two;
         one.CreateObject("a")->SetParent(two.CreateObject("b"));
       },
       "belongs to another scene"},
      {"a destroyed object's handle used",
       [] {
         Scene scene;
         ObjectRef ref(scene.CreateObject("a"));
         scene.Destroy(ref);
         // The step between destroying and using the handle lets the removal take effect, so the
         // use below meets an object that is gone.
         scene.Step(0.01f);
         (void)ref->Name();
       },
       "the object is gone"},
      {"a destroyed component's handle used",
       [] {
         Scene scene;
         SceneObject* o = scene.CreateObject("a");
         // Here the handle names the component while its owner is what gets destroyed; the handle
         // must notice that as well.
         Ref<Part> ref(o->Add<Part>());
         scene.Destroy(o);
         scene.Step(0.01f);
         (void)ref->Answer();
       },
       "the component's object is gone"},
      {"a frame started from inside a hook", [] { StepFromAHook([](Scene& s) { s.Step(0.01f); }); },
       "step the scene from the loop"},
      {"the GUI pass started from inside a hook",
       [] { StepFromAHook([](Scene& s) { s.RunGuiPass(); }); }, "once per drawn frame"},
      {"a null component added",
       [] {
         Scene scene;
         scene.CreateObject("a")->AddComponent(nullptr);
       },
       "add a newly made component"},
      {"an object destroyed through another scene",
       [] {
         Scene one, two;
         two.Destroy(one.CreateObject("a"));
       },
       "through the scene that owns it"},
  };
}

}  // namespace

TEST(Contract, EachBrokenRuleStopsWithWhereAndWhatToDo) {
  if (!kContractsChecked) GTEST_SKIP() << "rules are not checked in this build";
#if GTEST_HAS_DEATH_TEST
  // In this style the child process runs the test again from its start instead of continuing from
  // a fork, so the table is rebuilt there.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  Log::SetEcho(false);
  for (const Breach& b : Breaches()) {
    SCOPED_TRACE(b.rule);
    // The message must name the broken rule first and, after a line break, give the advice that
    // contains this entry's text.
    EXPECT_DEATH(b.run(), std::string("broken rule: .*\n.*what to do: .*") + b.says);
  }
#else
  GTEST_SKIP() << "no death tests on this platform";
#endif
}

// Without checks the engine goes on as before: a cycle is refused, a frame or GUI pass inside
// a hook is not run (it would garble the passes under way).
TEST(Contract, UncheckedBrokenRulesAreRefused) {
  if (kContractsChecked) GTEST_SKIP() << "rules are checked in this build";
  Scene scene;
  SceneObject* a = scene.CreateObject("a");
  SceneObject* b = scene.CreateObject("b", a);
  // b is already a child of a, so this would close a loop. Both parent links must stay as they
  // were.
  a->SetParent(b);
  EXPECT_EQ(a->Parent(), nullptr);
  EXPECT_EQ(b->Parent(), a);
  a->SetParent(a);
  EXPECT_EQ(a->Parent(), nullptr);

  auto* hook = scene.CreateObject("hook")->Add<FromFrame>();
  hook->what = [](Scene& s) {
    s.Step(0.01f);
    s.RunGuiPass();
  };
  // Two outer steps must give two hook calls and raise the frame number by 2. A nested step let
  // through would push both higher.
  const auto before = scene.GetTime().frame;
  scene.Step(0.01f);
  scene.Step(0.01f);
  EXPECT_EQ(hook->frames, 2);
  EXPECT_EQ(scene.GetTime().frame - before, 2);
}
