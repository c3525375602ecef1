#pragma once
// Plain Qt stand-ins for the lookup list and the date box the archive windows use, behind
// the few members those windows call, so that the program's own controls can replace them
// in one place.

#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QString>

namespace ambrix {

namespace db {
class Connection;
}

// A type-ahead list over a lookup table: shows DBDesc, gives DBKey of the chosen row.
class ListaTabella : public QComboBox {
    Q_OBJECT
public:
    explicit ListaTabella(QWidget* parent = nullptr);

    void SetDBTable(const QString& t) { tabella_ = t; }
    void SetDBKey(const QString& k) { chiave_ = k; }
    void SetDBDesc(const QString& d) { descrizione_ = d; }
    // Reads the rows of the table, ordered by the text shown.
    void StartUp(db::Connection& conn);

    // The key of the row whose text is in the box; "" when none is.
    QString Key() const;
    QString text() const { return currentText(); }
    void setText(const QString& testo);

signals:
    // After every change of the text, by typing or by picking a row.
    void Click();
    // When the focus leaves the list.
    void Validate();

protected:
    void focusOutEvent(QFocusEvent* evento) override;

private:
    QString tabella_, chiave_, descrizione_;
};

// The date box: a date with a drop-down calendar, written dd/MM/yyyy.
class DataCalendario : public QDateEdit {
    Q_OBJECT
public:
    explicit DataCalendario(QWidget* parent = nullptr);
    QDate DateSelected() const { return date(); }
};

}  // namespace ambrix
