#pragma once
// The January adjustment (Conguaglio01): what a pension is paid back, or charged, in the
// first months of a tax year for something of the year before. Each rule works on the
// previous year's figures of one pension; the year classes decide which pensions qualify
// and write the months. No rule rounds: the amounts go into the months as computed.

namespace ambrix {

struct MesiConguaglio01 {
    double Gennaio = 0;
    double Febbraio = 0;
};

// From 2010: the previous year's annual taxable amount with the definitive indexation less
// the one with the provisional indexation. An INPS pension (type 1) gets a difference of
// more than 6 euro either way in two halves, January and February; otherwise January
// takes it whole.
MesiConguaglio01 ImportoConguaglio01Dal2010(int tipoPensione, double imponibileDefinitivo,
                                            double imponibileProvvisorio);

// From 2011: the tax effect of the previous year's own adjustment (its net tax less the net
// tax recomputed with that adjustment as income), in January, for INPS pensions only; the
// others bore it in the previous year itself.
MesiConguaglio01 ImportoConguaglio01Dal2011(int tipoPensione, double impostaNetta,
                                            double impostaNetta01);

// From 2012: the indexation difference of 2010, paid net of the income tax at the marginal
// rate of the previous year's annual provisional taxable amount, in January, for every
// type of pension.
MesiConguaglio01 ImportoConguaglio01Dal2012(double imponibileDefinitivo,
                                            double imponibileProvvisorio);
// The marginal income-tax rate in percent of an annual taxable amount; each bracket's
// upper limit belongs to it.
double AliquotaMarginaleDal2012(double imponibile);

}  // namespace ambrix
