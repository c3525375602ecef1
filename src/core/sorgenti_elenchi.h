#pragma once
// The sources of the lookup lists that are not plain tables: derived tables with the alias
// T_DATI, to be given to a lookup list with its key and description columns. Fixed lists are
// constant rows selected from the one-row table T_DUMMY.

#include <string>

namespace ambrix {

// The statement with which a lookup list reads its rows: key and description of the source,
// in the order of the descriptions without regard to case (as the original database sorted
// text, also the columns of a derived table, which carry no collation of their own). The
// three names are the windows' own text, never the operator's.
std::string IstruzioneElenco(const std::string& chiave, const std::string& descrizione,
                             const std::string& sorgente);

// Languages: key "1040" ITALIANO, "1031" TEDESCO (columns CHIAVE, VALORE).
std::string SorgenteLingue();
// The certificate years, each as key and text (columns CHIAVE, VALORE): 2013 and 2014.
std::string SorgenteAnniCertificati();
// The two kinds of office (column Tipo, key and text): "Vekora" and "Patronato Dulp".
std::string SorgenteTipiComprensorio();
// The latest version of each family-allowance table by its text, and "Altro" with index -1
// for an allowance entered directly (columns Indice, Testo; the text serves as key).
std::string SorgenteTabelleAssegno();
// Every family-allowance table with its period, "Tabella 11 (01/07/2011-30/06/2012)", keyed
// by its index as text (columns Indice, Testo). The start date is the ten characters after
// the last "(".
std::string SorgentePeriodiAssegno();

}  // namespace ambrix
