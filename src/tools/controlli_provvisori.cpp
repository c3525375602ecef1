/*
 * Builds the date box: today's date, dd/MM/yyyy text, a Monday-first drop-down calendar, no date
 * before 1880.
 */
#include "tools/controlli_provvisori.h"

#include <QCalendarWidget>

namespace ambrix {

DataCalendario::DataCalendario(QWidget* parent) : QDateEdit(QDate::currentDate(), parent) {
    setDisplayFormat("dd/MM/yyyy");
    setCalendarPopup(true);
    calendarWidget()->setFirstDayOfWeek(Qt::Monday);
    setMinimumDate(QDate(1880, 1, 1));
}

}  // namespace ambrix
