#pragma once
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "Script.h"

// The lines a recorded session adds to the input script, read and written in one place so the
// two always agree. A recorded value reads back bit for bit.

// Reads the object under "recording"; false with the reason.
bool ReadRecordingHeader(const nlohmann::json& j, ScriptHeader& out, std::string& why);
nlohmann::json RecordingHeaderLine(const ScriptHeader& header);

// Reads the recorded kinds of `j` into `e` and returns how many it found; a malformed one
// sets `why`.
int ReadRecordedEvent(const nlohmann::json& j, ScriptEvent& e, std::string& why);
// Any event, the hand-written kinds included, as its line.
nlohmann::json EventLine(const ScriptEvent& e);
// The recorded kinds, for messages.
const char* RecordedKindNames();
