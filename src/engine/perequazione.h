#pragma once
// Indexation of pensions between the years 2007 and 2013 (module mPerequazione).
//
// A gross pension amount of one year becomes the amount that the yearly indexation gives
// in another year, forward or backward, and within one year from the provisional to the
// definitive indexation and back. Periodicity: 1 monthly, 5 annual (thirteen payments).
// Kind: 2 provisional (the rate paid during the year), 1 definitive (the rate fixed
// afterwards). A combination that does not exist converts to 0.
//
// The pensions list: nullptr or an empty vector for one pension; otherwise one element per
// pension holding its amount in the source year and periodicity (an element that is not
// positive takes no part), whose sum the caller passes as the amount. On return each
// element holds the pension's amount in the target year and periodicity.
//
// Where a backward conversion has no unique answer (every earlier amount of a whole band
// ends on the same guarantee amount), the user is asked for the earlier monthly amount,
// one prompt per pension with a list, through Interaction().Amount. Leaving a prompt
// throws CalcoloAnnullato (engine/calcolo_annullato.h), which abandons the whole
// conversion.

#include <vector>

#include "engine/calcolo_annullato.h"

namespace ambrix {

// Converts between any two years from 2007 to 2013, one year at a time. Exactly one of
// the two amounts is the known one (the source), the other 0 and its side names the
// target; with pensione1 0 the second side is the source. Both amounts non-zero give 0
// and leave the list alone. The result is rounded by the last year-pair step: backward
// truncated to 5 decimals, forward half up to the cent.
double CalcolaPerequazione(double pensione1, double pensione2, int periodicita1, int periodicita2,
                           int anno1, int anno2, int tipo1, int tipo2,
                           std::vector<double>* pensioni = nullptr);

// The year-pair steps: the amount given (its periodicity, year and kind) becomes the
// amount of the pair's other year, in periodicitaA and of kind tipoA. annoDa the later
// year of the pair converts backward (truncated to 5 decimals), the earlier one forward
// (half up to the cent). An unlisted combination of year and kinds, or a periodicity
// other than 1 and 5, gives 0.
double Perequazione20072008(double importo, int periodicitaDa, int annoDa, int tipoDa,
                            int periodicitaA, int tipoA, std::vector<double>* pensioni = nullptr);
double Perequazione20082009(double importo, int periodicitaDa, int annoDa, int tipoDa,
                            int periodicitaA, int tipoA, std::vector<double>* pensioni = nullptr);
double Perequazione20092010(double importo, int periodicitaDa, int annoDa, int tipoDa,
                            int periodicitaA, int tipoA, std::vector<double>* pensioni = nullptr);
double Perequazione20102011(double importo, int periodicitaDa, int annoDa, int tipoDa,
                            int periodicitaA, int tipoA, std::vector<double>* pensioni = nullptr);
double Perequazione20112012(double importo, int periodicitaDa, int annoDa, int tipoDa,
                            int periodicitaA, int tipoA, std::vector<double>* pensioni = nullptr);
double Perequazione20122013(double importo, int periodicitaDa, int annoDa, int tipoDa,
                            int periodicitaA, int tipoA, std::vector<double>* pensioni = nullptr);

}  // namespace ambrix
