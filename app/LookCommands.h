#pragma once
// The fourteen look commands of View > Application Look and the look number
// each one chooses.

#include <vector>

namespace look_commands {

struct LookCommand {
    int id;
    int number;  // 1..14
};
// By look number.
const std::vector<LookCommand>& All();

}  // namespace look_commands
