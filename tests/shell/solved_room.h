#pragma once

#include <string>
#include <string_view>

// A room where the box goes two columns right and two rows down. Its solutions differ by the
// walks between the pushes: right twice then down twice is the best in every measure; one push
// right, down to the target row, then right takes two walking steps, one push line and one
// session more.
inline constexpr std::string_view SOLVED_ROOM = "########\n"
                                                "#      #\n"
                                                "#@$    #\n"
                                                "#      #\n"
                                                "#   .  #\n"
                                                "#      #\n"
                                                "########\n"
                                                "Title: Room\n";

// The two solutions as the solution list shows them. The walk to the first push is counted from
// the cell where the stored form of the level has its man, one step from the man's cell here;
// the moves include the pushes.
inline const std::string FEWEST_MOVES_LINE = " 4, 7, 2, 1, 2";
inline const std::string MORE_MOVES_LINE = " 4, 9, 3, 1, 3";
