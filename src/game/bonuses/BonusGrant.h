#pragma once

namespace game {

class Tree;

// What a felled tree with a power index grants (the power index table). Taps honour power
// indices 1 to 9 only; a contact felling honours 1 to 11.
void GrantBonus(Tree& tree, bool byTaps);

}  // namespace game
