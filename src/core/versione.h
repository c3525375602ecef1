#pragma once

#include <string>

namespace ambrix {

// The program's major, minor and revision numbers joined by ".".
std::string VersioneProgramma();

}  // namespace ambrix
