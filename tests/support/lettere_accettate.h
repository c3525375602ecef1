#pragma once
// Every letter beyond ASCII that the program accepts and prints, with its Unicode character
// name, written out here (not taken from the program's tables) so that a test can tell from
// the name what the letter is: "LATIN SMALL LETTER S WITH COMMA BELOW" is a small S.

#include <span>
#include <string_view>

namespace ambrix::test {

struct LetteraAccettata {
    std::string_view lettera;  // UTF-8
    std::string_view nome;     // Unicode character name
};

std::span<const LetteraAccettata> LettereAccettate();

// The characters beyond ASCII that the program accepts and that are no letters (UTF-8), so
// that a test walking what the program accepts can tell a sign from a letter it misses.
std::string_view SegniAccettati();

}  // namespace ambrix::test
