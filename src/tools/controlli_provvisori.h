#pragma once
// A plain Qt stand-in for the program's date box, behind the one member the windows call,
// so that the program's own control can replace it in one place.

#include <QDate>
#include <QDateEdit>
#include <QString>

namespace ambrix {

// The date box: a date with a drop-down calendar, written dd/MM/yyyy.
class DataCalendario : public QDateEdit {
    Q_OBJECT
public:
    explicit DataCalendario(QWidget* parent = nullptr);
    QDate DateSelected() const { return date(); }
};

}  // namespace ambrix
