// ambrix-banco-risultato: how long the result window takes to open for a person with three
// pensions (fill, the whole 2013 chain, summary and table) and to switch between pensions,
// on the test database. A measure to read, not a test: it prints the median of the runs.
//
//   QT_QPA_PLATFORM=offscreen ambrix-banco-risultato [runs]

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "controls/finestre.h"
#include "core/input.h"
#include "core/input_globale.h"
#include "results/frm_risultato.h"
#include "results/risultato_modello.h"
#include "support/cartella.h"
#include "support/fakes.h"

using namespace ambrix;
using Orologio = std::chrono::steady_clock;

namespace {

// Converts a steady_clock duration to fractional milliseconds.
double Ms(Orologio::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// Takes v by value, so sorting leaves the caller's samples untouched; with an even count it takes
// the upper middle value, e.g. the 16th smallest of 30.
double Mediana(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Resets the input and fills three pension slots, each with its own amount, type, start date and
// union membership, plus the two slot-2 figures.
void TrePensioni(clsInput& in) {
    in.Resetta();
    in.SetComuneID("F205");
    in.SetTipoCalcolo(1);
    const double importi[] = {1200, 900, 300};
    const int tipi[] = {1, 3, 4};
    const Data inizi[] = {CreaData(2001, 1, 1), CreaData(1998, 7, 1), CreaData(2013, 4, 1)};
    for (int n = 1; n <= 3; ++n) {
        in.SetPensione(n, importi[n - 1]);
        in.SetTipoPensione(n, tipi[n - 1]);
        in.SetDataDecorrenza(n, inizi[n - 1]);
        in.SetIscrizioneSindacale(n, true);
    }
    in.SetIndIntSpe(2, 50);
    in.SetIndIntSpeCon(2, 10);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Runs default to 30, and a number below 1 is raised to 1.
    const int giri = argc > 1 ? std::max(1, std::stoi(argv[1])) : 30;
    test::ProgrammaDiProva programma;
    test::ScriptedInteraction utente;
    // The global input must exist before TrePensioni fills it; it is released at the end.
    CreaInputGlobale();
    TrePensioni(*gblInput);

    std::vector<double> calcolo, modello, cambio, finestra, cambioFinestra;
    for (int i = 0; i < giri; ++i) {
        auto t0 = Orologio::now();
        CalcoloRisultato c = CalcolaRisultato(*gblInput);
        auto t1 = Orologio::now();
        // Selector -1 first, then 2, so that t2 - t0 times the calculation plus the first view and
        // t3 - t2 the switch to pension 2.
        MostraRiepilogo(*c.Pensione2013, *gblInput, -1);
        RiempiGriglia(*c.Pensione2013, *gblInput, -1);
        auto t2 = Orologio::now();
        MostraRiepilogo(*c.Pensione2013, *gblInput, 2);
        RiempiGriglia(*c.Pensione2013, *gblInput, 2);
        auto t3 = Orologio::now();
        calcolo.push_back(Ms(t1 - t0));
        modello.push_back(Ms(t2 - t0));
        cambio.push_back(Ms(t3 - t2));
    }

    // A shown MDI area is set as the work area so the forms open as real windows.
    QMdiArea area;
    area.resize(1200, 900);
    area.show();
    ImpostaAreaLavoro(&area);
    for (int i = 0; i < giri; ++i) {
        auto t0 = Orologio::now();
        // Each run gives its form a distinct name: frmRisultato0, frmRisultato1 and so on.
        auto* r = CaricaForm<FrmRisultato>(QString("frmRisultato%1").arg(i), kStatoMassimizzato,
                                           true);
        // Running the queued events makes the measure include what opening the window set off.
        QApplication::processEvents();
        auto t1 = Orologio::now();
        r->MostraRiepilogo(2);
        QApplication::processEvents();
        auto t2 = Orologio::now();
        finestra.push_back(Ms(t1 - t0));
        cambioFinestra.push_back(Ms(t2 - t1));
    }
    // Clears the work area before area is destroyed at the end of main.
    ImpostaAreaLavoro(nullptr);

    std::printf("result window, three pensions, Milano, %d runs (median, ms)\n", giri);
    std::printf("  calculation (fill and the 2013 chain)       %7.2f\n", Mediana(calcolo));
    std::printf("  calculation + summary + table (no widgets)  %7.2f\n", Mediana(modello));
    std::printf("  switching pension (no widgets)              %7.2f\n", Mediana(cambio));
    std::printf("  opening the window (all of it, painted)     %7.2f\n", Mediana(finestra));
    std::printf("  switching pension in the window             %7.2f\n", Mediana(cambioFinestra));
    RilasciaInputGlobale();
    return 0;
}
