/*
 * Holds one table pairing look commands with numbers, built on the first call of All() and
 * returned by reference.
 */
#include "LookCommands.h"

#include "windowmodel/ResourceTables.h"

namespace look_commands {

const std::vector<LookCommand>& All() {
    // Number n stands at index n - 1: ID_LOOK_VS2005, number 12, is at index 11.
    static const std::vector<LookCommand> commands = {
        {res::ID_LOOK_OFFICE_XP, 1}, {res::ID_LOOK_OFFICE_2000, 2}, {res::ID_LOOK_OFFICE_2003, 3},
        {res::ID_LOOK_OFFICE_2008_FIRST_RELEASE, 4}, {res::ID_LOOK_OFFICE_2008_BLUE, 5},
        {res::ID_LOOK_OFFICE_2008_BLACK, 6}, {res::ID_LOOK_OFFICE_2008_SILVER, 7},
        {res::ID_LOOK_OFFICE_2010_FIRST_RELEASE, 8}, {res::ID_LOOK_OFFICE_2010_BLUE, 9},
        {res::ID_LOOK_OFFICE_2010_BLACK, 10}, {res::ID_LOOK_OFFICE_2010_SILVER, 11}, {res::ID_LOOK_VS2005, 12},
        {res::ID_LOOK_VS2008, 13}, {res::ID_LOOK_VS2010, 14},
    };
    return commands;
}

}  // namespace look_commands
