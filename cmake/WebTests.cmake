# The test suites compiled to WebAssembly, run under node: wasm32's 32-bit size_t and long
# find faults the desktop build never shows. Node reads and writes the real file system, so
# the suites find the content and their temporary folders as on the desktop.
find_program(TL_NODE node REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR "${TL_NODE};--no-experimental-fetch" CACHE STRING "" FORCE)
add_link_options("SHELL:-s ENVIRONMENT=node" "SHELL:-s NODERAWFS=1" "SHELL:-s EXIT_RUNTIME=1")

# Left out of the web set, with the reason:
# - platform/render and the scene's render test draw through EGL without a window, which a
#   browser does not have (the page itself is tested in the browser);
set(TL_WEB_SKIP_FOLDERS platform/render)
# - tests that fork a process (no processes under node's WebAssembly: the kill tests of the
#   store, the crash reports, the stores a child without root cannot write), that need the
#   loopback sound device (the browser's OpenAL has none), that hand the process's stderr to a
#   file (node's console is not a file descriptor), that read device files such as /dev/zero,
#   or that rely on file locks (a stub that always succeeds in the web's libc: the page finds a
#   second tab with the browser's own locks, which its browser test covers).
set(TL_WEB_TEST_FILTER "-RenderSceneTest.*:PrefsDisk.AKilledWriterLeavesAReadableStore:\
AudioSourceTest.EveryBackendOpensWithOneLogLineAndNoError:\
AudioSourceTest.MutedSourceRendersSilenceAndUnmutedOneSounds:\
AudioSourceTest.MutingAndPausingSilenceWhatIsAlreadyPlaying:\
AudioSourceTest.VolumeFieldTakesEffectOnTheNextFrame:\
Log.DebugLinesReachTheConsoleOnlyWhileVerboseButAlwaysTheCapture:\
PrefsDisk.ASecondStoreOnTheSameFolderReadsItButWritesNothing:\
PrefsDisk.AStoreThatCannotBeWrittenIsReadAndLeftAsItIs:\
SaveProblem.ASecondCopyOnTheSameSaveFolderSaysSoAndSavesNothing:\
HostileInput.EveryInputFileHasASizeLimit:\
HostileInput.UnwritableOutputPathsStopTheRunAtStart:\
WholeFrames.*:BugReport.*")
