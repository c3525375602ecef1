#pragma once
// What the tool windows do alike: the grey working window and its font, and closing or
// restoring a working window from inside it. Their controls come from controls/costruttori.h.

#include <QString>

#include "controls/costruttori.h"

class QWidget;

namespace ambrix {

// Kept apart from the wizard's helpers of the same names.
namespace strumenti {

// The light grey of the tool windows (&H00E0E0E0&) and their 8-point font.
void SfondoGrigio(QWidget* finestra);
// Unloads a working window: its sub-window of the working area closes with it.
void ChiudiFinestra(QWidget* finestra);
// The Qt window state of a working window's sub-window, and setting it back.
int StatoFinestra(QWidget* finestra);
void ImpostaStatoFinestra(QWidget* finestra, int stato);

}  // namespace strumenti
}  // namespace ambrix
