#pragma once
// Opens files with the desktop's default application: xdg-open, given the path as its one
// argument (never a command line), run without waiting for it. Its exit status tells
// whether the desktop found a program for the file: on a desktop it hands the file over
// and ends with 0 at once; with no program for that kind of file it ends with an error
// ("no method available"), which is reported through the caller's failure hook.

#include "core/interazione.h"

namespace ambrix {

class AperturaDesktop : public FileOpener {
public:
    bool Open(const std::filesystem::path& file, std::function<void()> failed) override;
};

}  // namespace ambrix
