/*
 * Holds the per-year constants in one constant table searched linearly by year. The span exposes
 * the whole table, and the lookup throws for any year not listed.
 */
#include "years/costanti_anno.h"

#include <stdexcept>
#include <string>

namespace ambrix {

namespace {

// Rows stay in ascending year order, as the span's callers expect. The 2014 row leaves the
// fourteenth-payment limit empty.
constexpr CostantiAnno kCostanti[] = {
    {2007, 436.14, 19.99, 0.01, 8504.73}, {2008, 443.56, 19.99, 0.01, 8649.42},
    {2009, 457.76, 19.99, 0.01, 8934.90}, {2010, 460.97, 19.99, 0.01, 8988.92},
    {2011, 467.43, 19.99, 0.01, 9114.89}, {2012, 480.53, 19.99, 0.01, 9114.89},
    {2013, 495.43, 19.99, 0.01, 9114.89}, {2014, 495.43, 19.99, 0.01, std::nullopt},
};

}  // namespace

std::span<const CostantiAnno> TabellaCostantiAnni() {
    return kCostanti;
}

const CostantiAnno& CostantiDellAnno(int anno) {
    for (const CostantiAnno& c : kCostanti)
        if (c.Anno == anno) return c;
    throw std::out_of_range("Nessuna costante per l'anno " + std::to_string(anno));
}

}  // namespace ambrix
