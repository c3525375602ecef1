#pragma once
// Opens files with the desktop's default application (xdg-open through Qt). No command
// line is ever built from a path.

#include "core/interazione.h"

namespace ambrix {

class AperturaDesktop : public FileOpener {
public:
    bool Open(const std::filesystem::path& file) override;
};

}  // namespace ambrix
