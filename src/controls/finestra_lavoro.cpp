#include "controls/finestra_lavoro.h"

namespace ambrix {

FinestraLavoro::FinestraLavoro(QWidget* parent) : QWidget(parent) {}

}  // namespace ambrix
