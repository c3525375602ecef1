#pragma once
// The program's run, from the application object to the exit code: the look, the ways the
// core asks the user and opens files, then the main window started and shown.

class QApplication;

namespace ambrix {

// Runs the program until its main window closes; gives the exit code (1 when the start
// refused). With soloAvvio it ends as soon as the main window has been shown and its first
// events handled, as the start benchmark measures it.
int EseguiProgramma(QApplication& app, bool soloAvvio = false);

}  // namespace ambrix
