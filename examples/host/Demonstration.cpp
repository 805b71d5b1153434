/*
 * Holds one script that takes the four kinds of cache through their operations and then reads the
 * module's text registry and identifier. Its echo lines announce what the next command shows, so
 * the two must be changed together. Commands build on the entries set before them, and the caches
 * are destroyed only at the end, so the order of lines matters.
 */
#include "Demonstration.h"

namespace zavo::host
{

// The view refers to a string literal, which lives as long as the program, so callers may keep it
// without a copy.
std::string_view DemonstrationScript()
{
    // The text begins directly after the parenthesis, so the script has no empty first line.
    // Quotes such as those around wall A need no escape, but a closing parenthesis followed at
    // once by a quote would end the literal early.
    return R"(echo == The typical request: element 42 gets the owner 7 ==
echo The component's CreateElementOwnerManager makes a new, empty owner cache:
create owner owners
echo Set(ElementId 42, 7) stores the owner 7 under element 42:
set owners 42 7
echo Get(ElementId 42) gives the owner:
get owners 42
echo The reverse lookup Get(7) lists every element that owner 7 holds:
reverse owners 7
echo An element never set reads as -1, without a warning:
get owners 43
echo The invalid id -5 reads as -1 too, with a warning from the cache:
get owners -5
echo The reserved owner -1 is refused with a warning; element 42 keeps its owner:
set owners 42 -1
get owners 42
echo A batch Get skips invalid ids silently and answers -1 for unknown ones:
get-batch owners 42 43 -3

echo
echo == Occupants: the same rules, with the reserved occupant -1 ==
create occupant occupants
echo A batch Set stores entry by entry; elements 10 and 11 get the occupant 3:
set-batch occupants 10=3 11=3 12=4
reverse occupants 3
set occupants 10 -1
delete occupants 11
echo GetAll shows the whole table:
all occupants

echo
echo == Versions: every value is stored, -1 included ==
create version versions
set versions 7 3
set versions 8 -1
echo Get cannot tell version -1 from no entry; GetAll can:
get versions 8
get versions 9
all versions
echo The filling batch Get first empties the caller's map (here {9: 5}):
get-into versions 7 8 9=5

echo
echo == Edit privileges: an element without an entry may not be edited ==
create edit-privilege privileges
set privileges 7 true
echo The batch Get answers whether every listed element may be edited:
get-into privileges 7 8
echo Lock groups are named lists of elements, kept apart from the flags:
lock privileges "wall A" 7 8
lock privileges B 5 -1 5
locks privileges
locked privileges "wall A"
clear privileges
echo Clear empties the flags only:
all privileges
locks privileges

echo
echo == The module: its texts and its identifier ==
echo The module's text registry starts empty, so every key reads as null:
text 1
module-id
echo
echo Every cache is destroyed through its deleter (module code) before the module is unloaded:
destroy owners
destroy occupants
destroy versions
destroy privileges
)";
}

} // namespace zavo::host
