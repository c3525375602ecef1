/*
 * An editable combo whose items are read once from a query, each with the description as its text
 * and the key as its item data. Typed text is completed from a popup by case-insensitive prefix,
 * and Key maps the shown text back to its row. silenzio_ mutes the Change signal while StartUp
 * refills the list and while SetKey selects, but setText lets it through.
 */
#include "tools/lista_strumenti.h"

#include <QCompleter>
#include <QLineEdit>
#include <QSignalBlocker>

#include "db/database.h"

namespace ambrix {

ListaStrumenti::ListaStrumenti(QWidget* parent) : QComboBox(parent) {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setMaxVisibleItems(9);
    completer()->setCompletionMode(QCompleter::PopupCompletion);
    completer()->setCaseSensitivity(Qt::CaseInsensitive);
    completer()->setFilterMode(Qt::MatchStartsWith);
    connect(this, &QComboBox::currentTextChanged, this, [this] {
        if (!silenzio_) emit Change();
    });
}

void ListaStrumenti::StartUp(db::Connection& connessione, const QString& chiave,
                             const QString& descrizione, const QString& tabella) {
    // With a closed connection the list keeps the rows it had.
    if (!connessione.IsOpen()) return;
    // Program text only: the windows name the columns and the source.
    db::Rows r = connessione.Query(("SELECT " + chiave + ", " + descrizione + " FROM " + tabella +
                                    " ORDER BY " + descrizione)
                                       .toStdString());
    silenzio_ = true;
    clear();
    for (const auto& f : r.rows)
        addItem(QString::fromStdString(f[1].ToText()), QString::fromStdString(f[0].ToText()));
    setCurrentIndex(-1);
    setEditText({});
    silenzio_ = false;
}

QString ListaStrumenti::Key() const {
    const QString t = currentText();
    if (t.trimmed().isEmpty()) return {};
    // MatchFixedString compares without case, so "roma" finds "Roma"; with two equal descriptions
    // the first row's key is returned.
    int i = findText(t, Qt::MatchFixedString);
    return i < 0 ? QString() : itemData(i).toString();
}

void ListaStrumenti::SetKey(const QString& chiave) {
    // A prefix of the key is enough: "A1" selects a row keyed "A12". With no match the selection
    // stays as it was.
    for (int i = 0; i < count(); ++i)
        if (itemData(i).toString().startsWith(chiave, Qt::CaseInsensitive)) {
            silenzio_ = true;
            setCurrentIndex(i);
            silenzio_ = false;
            return;
        }
}

void ListaStrumenti::setText(const QString& testo) {
    int i = findText(testo, Qt::MatchFixedString);
    if (i >= 0)
        setCurrentIndex(i);
    else
        setEditText(testo);
}

}  // namespace ambrix
