#include "tools/controlli_provvisori.h"

#include <QCalendarWidget>
#include <QCompleter>
#include <QLineEdit>

#include "db/database.h"

namespace ambrix {

ListaTabella::ListaTabella(QWidget* parent) : QComboBox(parent) {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setMaxVisibleItems(15);
    completer()->setCompletionMode(QCompleter::InlineCompletion);
    completer()->setCaseSensitivity(Qt::CaseInsensitive);
    connect(this, &QComboBox::editTextChanged, this, [this] { emit Click(); });
}

void ListaTabella::StartUp(db::Connection& conn) {
    if (!conn.IsOpen() || tabella_.isEmpty() || chiave_.isEmpty() || descrizione_.isEmpty())
        return;
    // The names come from the program, never from what is typed.
    const std::string sql = "SELECT " + db::QuoteName(chiave_.toStdString()) + ", " +
                            db::QuoteName(descrizione_.toStdString()) + " FROM " +
                            db::QuoteName(tabella_.toStdString()) + " ORDER BY " +
                            db::QuoteName(descrizione_.toStdString());
    const db::Rows righe = conn.Query(sql);
    const QSignalBlocker blocco(this);
    clear();
    for (const auto& r : righe.rows)
        addItem(QString::fromStdString(r[1].ToText()), QString::fromStdString(r[0].ToText()));
    setCurrentIndex(-1);
    setEditText(QString());
}

QString ListaTabella::Key() const {
    const QString t = currentText();
    if (t.trimmed().isEmpty()) return {};
    const int i = findText(t, Qt::MatchFixedString);
    return i >= 0 ? itemData(i).toString() : QString();
}

void ListaTabella::setText(const QString& testo) {
    const int i = findText(testo, Qt::MatchFixedString);
    {
        const QSignalBlocker blocco(this);
        setCurrentIndex(i);
        setEditText(testo);
    }
    emit Click();
}

void ListaTabella::focusOutEvent(QFocusEvent* evento) {
    emit Validate();
    QComboBox::focusOutEvent(evento);
}

DataCalendario::DataCalendario(QWidget* parent) : QDateEdit(QDate::currentDate(), parent) {
    setDisplayFormat("dd/MM/yyyy");
    setCalendarPopup(true);
    calendarWidget()->setFirstDayOfWeek(Qt::Monday);
    setMinimumDate(QDate(1880, 1, 1));
}

}  // namespace ambrix
