#include "LookCommands.h"

namespace look_commands {

const std::vector<LookCommand>& All() {
    static const std::vector<LookCommand> commands = {
        {33093, 1},  {33094, 2},  {33095, 3},  {33089, 4},  {33090, 5},  {33091, 6},  {33092, 7},
        {33096, 8},  {33086, 9},  {33085, 10}, {33088, 11}, {33082, 12}, {33083, 13}, {33084, 14},
    };
    return commands;
}

}  // namespace look_commands
