#pragma once
// The application's look: style, font substitutions, icon and name.

class QApplication;

namespace ambrix {

// Called once after QApplication is created.
void ImpostaAspetto(QApplication& app);

}  // namespace ambrix
