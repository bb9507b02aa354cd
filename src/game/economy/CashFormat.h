#pragma once
#include <string>

namespace game {

// The group separator of amounts below 10,000 ("9,999"); a setting, "," by default.
std::string& CashGroupSeparator();

}  // namespace game
