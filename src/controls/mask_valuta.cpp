#include "controls/mask_valuta.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

#include "core/lingua.h"

namespace ambrix {

MaskValuta::MaskValuta(QWidget* parent)
    : QWidget(parent), text1_(new QLineEdit(this)), simbolo_(QString::fromUtf8(kEuro)) {
    text1_->setObjectName("Text1");
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(text1_);
    setFocusProxy(text1_);
    setFocusPolicy(Qt::StrongFocus);
    text1_->installEventFilter(this);
    Mostra();
    ConsegnaTesto::Sorveglia();
}

QString MaskValuta::getTesto() const {
    return QString::fromStdString(FormatoValuta(valore_, simbolo_.trimmed().toStdString()));
}

void MaskValuta::Mostra() {
    // While the operator edits, a value written by the window shows in the editing form,
    // so that leaving the box reads it back unchanged.
    text1_->setText(inModifica_ ? QString::fromStdString(TestoNumeroSemplice(valore_))
                                : getTesto());
}

void MaskValuta::SetValore(double valore) {
    valore_ = valore;
    Mostra();
}

void MaskValuta::SetPredefinito(double valore) {
    predefinito_ = valore;
    valore_ = valore;
    Mostra();
}

void MaskValuta::SetSimbolo(const QString& simbolo) {
    simbolo_ = simbolo;
    Mostra();
}

bool MaskValuta::Enabled() const {
    return text1_->isEnabled();
}
void MaskValuta::SetEnabled(bool abilitato) {
    text1_->setEnabled(abilitato);
}
bool MaskValuta::Locked() const {
    return text1_->isReadOnly();
}
void MaskValuta::SetLocked(bool bloccato) {
    text1_->setReadOnly(bloccato);
}
QString MaskValuta::ToolTipText() const {
    return text1_->toolTip();
}
void MaskValuta::SetToolTipText(const QString& testo) {
    text1_->setToolTip(testo);
}
void MaskValuta::SetAlignment(Qt::Alignment allineamento) {
    text1_->setAlignment(allineamento);
}
void MaskValuta::SetMaxLength(int lunghezza) {
    maxLength_ = lunghezza;
    text1_->setMaxLength(lunghezza > 0 ? lunghezza : 32767);
}

int MaskValuta::AlignmentCode() const {
    const auto a = text1_->alignment() & Qt::AlignHorizontal_Mask;
    if (a & Qt::AlignRight) return 1;
    if (a & Qt::AlignHCenter) return 2;
    return 0;
}
void MaskValuta::SetAlignmentCode(int valore) {
    const Qt::Alignment orizzontale = valore == 1   ? Qt::AlignRight
                                      : valore == 2 ? Qt::AlignHCenter
                                                    : Qt::AlignLeft;
    text1_->setAlignment(orizzontale | Qt::AlignVCenter);
}

void MaskValuta::SetAppearance(int valore) {
    appearance_ = valore;
    MostraBordo();
}
void MaskValuta::SetBorderStyle(int valore) {
    borderStyle_ = valore;
    MostraBordo();
}

void MaskValuta::MostraBordo() {
    // Three-dimensional is the text box's own frame; flat is a single plain line.
    text1_->setFrame(borderStyle_ != 0);
    text1_->setStyleSheet(borderStyle_ != 0 && appearance_ == 0
                              ? QStringLiteral("QLineEdit { border: 1px solid palette(dark); }")
                              : QString());
}

QChar MaskValuta::FiltraTasto(const QString& testo, QChar tasto, int tipo) {
    const char16_t c = tasto.unicode();
    if (c >= u'0' && c <= u'9') return tasto;
    // Points group thousands or stand for the decimal comma: the reading decides which.
    if (c == u'.') return tasto;
    if (c == u',') return testo.contains(u',') ? QChar() : tasto;
    if (c == u'-') return testo.contains(u'-') || tipo == kPositivi ? QChar() : tasto;
    if (c == u'\b') return tasto;
    return QChar();
}

void MaskValuta::IniziaModifica() {
    if (inModifica_) return;
    inModifica_ = true;
    Mostra();
}

bool MaskValuta::Conferma() {
    // Read while the focus stays in the box (Enter on a dialog), the box goes on editing.
    return Leggi(text1_->hasFocus());
}

bool MaskValuta::Leggi(bool restaInModifica) {
    if (!inModifica_) return true;
    const QString testo = text1_->text();
    const LetturaImporto lettura = LeggiImporto(testo.toStdString(), tipo_);
    const bool preso = lettura.esito == LetturaImporto::Esito::Valido;
    if (preso) valore_ = lettura.valore;
    inModifica_ = restaInModifica;
    Mostra();
    if (!preso) {
        // The amount from before stays; still editing, it is selected for the next try.
        if (restaInModifica) text1_->selectAll();
        Rifiuta(lettura, testo, !restaInModifica);
    }
    return preso;
}

void MaskValuta::Rifiuta(const LetturaImporto& lettura, const QString& testo, bool dopo) {
    const std::string messaggio = lettura.esito == LetturaImporto::Esito::TroppoGrande
                                      ? TestoInLingua(125, {FormatoValuta(kImportoMassimo, kEuro)})
                                      : TestoInLingua(124, {testo.toStdString()});
    ConsegnaTesto::Rifiuta(text1_, messaggio, TestoInLingua(126), dopo);
}

bool MaskValuta::Tasto(QKeyEvent* evento) {
    if (text1_->isReadOnly()) return false;
    switch (evento->key()) {
        // Keys that insert nothing work as in any text box; Escape and Tab go on to the
        // window (its buttons and the focus chain).
        case Qt::Key_Backspace:
        case Qt::Key_Delete:
        case Qt::Key_Escape:
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return false;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Enter may press a default button: the typed amount counts first, and a refused
            // one presses nothing.
            return !Conferma();
        default:
            break;
    }
    // The clipboard and undo work as in any text box; what is pasted is read on leaving.
    for (auto tasto : {QKeySequence::SelectAll, QKeySequence::Copy, QKeySequence::Cut,
                       QKeySequence::Paste, QKeySequence::Undo, QKeySequence::Redo})
        if (evento->matches(tasto)) return false;
    const auto mod = evento->modifiers();
    const bool controllo = mod.testFlag(Qt::ControlModifier) && !mod.testFlag(Qt::AltModifier);
    // The other control-letter shortcuts do nothing in the box.
    if (controllo &&
        (!evento->text().isEmpty() || (evento->key() >= Qt::Key_A && evento->key() <= Qt::Key_Z)))
        return true;
    const QString testo = evento->text();
    if (testo.isEmpty()) return false;  // arrows, Home, End and the like
    for (QChar c : testo) {
        // The filter looks at what stays once the key has replaced the selection.
        QString resta = text1_->text();
        if (text1_->hasSelectedText())
            resta.remove(text1_->selectionStart(), text1_->selectedText().size());
        QChar r = FiltraTasto(resta, c, tipo_);
        if (!r.isNull()) text1_->insert(QString(r));
    }
    return true;
}

bool MaskValuta::eventFilter(QObject* oggetto, QEvent* evento) {
    if (oggetto == text1_) {
        switch (evento->type()) {
            case QEvent::KeyPress:
                return Tasto(static_cast<QKeyEvent*>(evento));
            case QEvent::FocusIn: {
                const bool entrando = !inModifica_;
                IniziaModifica();
                // Coming in, by Tab or by a click, the whole amount is selected, so that
                // typing replaces it; the click that brought the focus places no caret. The
                // window coming back to the front resumes an edit where it was, but a box
                // that was not being edited is entered afresh: after a refused amount the
                // focus comes back this way once the message has gone.
                const auto motivo = static_cast<QFocusEvent*>(evento)->reason();
                if (entrando ||
                    (motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason)) {
                    text1_->selectAll();
                    selezionaAlClic_ = motivo == Qt::MouseFocusReason;
                }
                break;
            }
            case QEvent::MouseButtonPress:
                if (selezionaAlClic_) {
                    selezionaAlClic_ = false;
                    return static_cast<QMouseEvent*>(evento)->button() == Qt::LeftButton;
                }
                break;
            case QEvent::FocusOut: {
                // Another window coming to the front or the box's own context menu is no
                // leaving of the box: the edit goes on when the focus comes back.
                auto motivo = static_cast<QFocusEvent*>(evento)->reason();
                selezionaAlClic_ = false;
                if (motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason)
                    Leggi(false);
                break;
            }
            default:
                break;
        }
    }
    return QWidget::eventFilter(oggetto, evento);
}

}  // namespace ambrix
