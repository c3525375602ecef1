#pragma once
// The start screen: the product with its tax year, what the program does, the credits,
// the version and the logo in the current language. Nothing on it acts.

#include <QWidget>

#include "controls/finestre.h"

class QLabel;

namespace ambrix {

class FrmInfo : public QWidget {
    Q_OBJECT
public:
    explicit FrmInfo(QWidget* parent = nullptr);

    QLabel* Etichetta(const char* nome) const;
    BarreScorrimento& Scorrimento() { return m_cScroll; }

protected:
    void resizeEvent(QResizeEvent* evento) override;

private:
    BarreScorrimento m_cScroll;
};

}  // namespace ambrix
