#include "windowmodel/TextToolCommands.h"

#include "windowmodel/ResourceTables.h"

namespace text_tool {

const std::vector<FixedCommand>& FixedCommands() {
    static const std::vector<FixedCommand> commands = {
        {32823, kSize, 6},     {32825, kSize, 8},     {32827, kSize, 10},    {32960, kSize, 11},
        {32828, kSize, 12},    {32961, kSize, 13},    {32829, kSize, 14},    {32962, kSize, 15},
        {32830, kSize, 16},    {32963, kSize, 17},    {32831, kSize, 18},    {32964, kSize, 19},
        {32832, kSize, 20},    {32965, kSize, 22},    {32966, kSize, 24},
        {32855, kStyle, 0},    {32856, kStyle, 1},    {32857, kStyle, 2},    {32858, kStyle, 3},
        {32859, kStyle, 4},    {32860, kStyle, 8},
        {32998, kAlign, 1},    {32999, kAlign, 2},    {33000, kAlign, 3},
        {33001, kAngle, 0},    {33002, kAngle, 45},   {33003, kAngle, 90},   {33005, kAngle, 180},
        {33007, kAngle, 270},  {33018, kAngle, 360},
    };
    return commands;
}

const std::vector<int>& ControlCommands() {
    static const std::vector<int> commands = {32812, 32814, 32815, 32816, 32817, 33020, 33021};
    return commands;
}

std::vector<int> ImageModeCommands() {
    std::vector<int> ids;
    for (const FixedCommand& c : FixedCommands()) ids.push_back(c.id);
    ids.push_back(res::ID_TEXTSIZE_CUSTOM);
    ids.push_back(res::ID_TEXTANGLE_CUSTOM);
    for (int id : ControlCommands()) ids.push_back(id);
    return ids;
}

}  // namespace text_tool
