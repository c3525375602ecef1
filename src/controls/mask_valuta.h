#pragma once
// The amount field of the program: holds one amount of money. Without the focus it shows
// the amount as currency ("€ 1.234,00"); with the focus it shows the plain number for
// editing ("1234"), all of it selected so that typing replaces it, lets only digits, points,
// one decimal comma and (where the sign rule allows) one minus be typed, and on leaving it
// reads the number back as the new amount (see LeggiImporto for the readings). Ctrl+A,
// Ctrl+C, Ctrl+X, Ctrl+V and undo work as in any text box. A text that is no sure amount,
// or an amount beyond € 9.999.999,99, is refused with a message, the amount stays and the
// focus comes back to the box.

#include <QString>
#include <QWidget>

#include "controls/consegna.h"
#include "core/valuta.h"

class QLineEdit;

namespace ambrix {

class MaskValuta : public QWidget, public ConsegnaTesto {
    Q_OBJECT
    // The settings a window is designed with (Designer's property sheet and the "Stile"
    // page).
    Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)
    Q_PROPERTY(bool Locked READ Locked WRITE SetLocked)
    Q_PROPERTY(int MaxLength READ MaxLength WRITE SetMaxLength)
    Q_PROPERTY(QString ToolTipText READ ToolTipText WRITE SetToolTipText)
    Q_PROPERTY(double Predefinito READ Predefinito WRITE SetPredefinito)
    Q_PROPERTY(int Appearance READ Appearance WRITE SetAppearance)
    Q_PROPERTY(int BorderStyle READ BorderStyle WRITE SetBorderStyle)
    Q_PROPERTY(int Alignment READ AlignmentCode WRITE SetAlignmentCode)
    Q_PROPERTY(int Tipo READ Tipo WRITE SetTipo)
    Q_PROPERTY(QString Simbolo READ Simbolo WRITE SetSimbolo)
public:
    // Sign rules.
    static constexpr int kTutti = kSegnoTutti;        // any sign; a minus goes to the front
    static constexpr int kPositivi = kSegnoPositivi;  // no minus can be typed; one is removed
    static constexpr int kNegativi = kSegnoNegativi;  // a minus anywhere goes to the front

    explicit MaskValuta(QWidget* parent = nullptr);

    // The committed amount and its formatted text. Typed text becomes the amount only
    // when the box loses the focus.
    double getValore() const { return valore_; }
    QString getTesto() const;
    // Puts an amount into the box and shows it.
    void SetValore(double valore);
    double Predefinito() const { return predefinito_; }
    // The default amount; it also becomes the amount.
    void SetPredefinito(double valore);
    int Tipo() const { return tipo_; }
    // Changes the sign rule only: the amount and the text are left alone.
    void SetTipo(int tipo) { tipo_ = tipo; }
    QString Simbolo() const { return simbolo_; }
    void SetSimbolo(const QString& simbolo);

    // Forwarded to the text box. A disabled box cannot take the focus; a locked one can,
    // but cannot be edited.
    bool Enabled() const;
    void SetEnabled(bool abilitato);
    bool Locked() const;
    void SetLocked(bool bloccato);
    QString ToolTipText() const;
    void SetToolTipText(const QString& testo);
    void SetAlignment(Qt::Alignment allineamento);
    // 0 means no limit.
    int MaxLength() const { return maxLength_; }
    void SetMaxLength(int lunghezza);
    // The visibility the window keeps for the box (hidden only when set so).
    bool Visible() const {
        return !(testAttribute(Qt::WA_WState_ExplicitShowHide) && isHidden());
    }
    void SetVisible(bool visibile) { setVisible(visibile); }
    // Settings coded as numbers: 0 flat, 1 three-dimensional; 0 no border, 1 a single
    // line; 0 left, 1 right, 2 centred.
    int Appearance() const { return appearance_; }
    void SetAppearance(int valore);
    int BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(int valore);
    int AlignmentCode() const;
    void SetAlignmentCode(int valore);

    QLineEdit* Text1() const { return text1_; }

    // While the operator is editing: reads the typed text as leaving the box does. A button
    // that acts on Enter without taking the focus calls it before reading the amount; the
    // box, still focused, goes on editing. False when the text was refused (the operator has
    // been told and the amount is the one from before).
    bool Conferma();
    bool InModifica() const { return inModifica_; }
    bool Consegna() override { return Conferma(); }

    // The character a keystroke inserts given the text that stays around it (the box's text
    // without the selection the keystroke replaces), or 0 to drop it.
    static QChar FiltraTasto(const QString& testo, QChar tasto, int tipo);

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    void Mostra();
    void IniziaModifica();
    bool Leggi(bool restaInModifica);
    void Rifiuta(const LetturaImporto& lettura, const QString& testo, bool dopo);
    bool Tasto(class QKeyEvent* evento);

    QLineEdit* text1_;
    double valore_ = 0;
    double predefinito_ = 0;
    int tipo_ = kTutti;
    QString simbolo_;
    bool inModifica_ = false;
    bool selezionaAlClic_ = false;  // the click that brought the focus selects, not places
    int maxLength_ = 0;
    int appearance_ = 1;
    int borderStyle_ = 1;

    void MostraBordo();
};

}  // namespace ambrix
