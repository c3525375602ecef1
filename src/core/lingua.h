#pragma once
// The program's two languages and its table of fixed texts.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

namespace ambrix {

inline constexpr std::int32_t kItaliano = 1040;
inline constexpr std::int32_t kTedesco = 1031;

// The language in force: 1040 Italian, 1031 German.
extern std::int32_t gblLingua;

// The user's language: German for a German locale, Italian otherwise. It comes from the
// environment (LC_ALL, LC_MESSAGES, LANG) unless the application has fixed it.
std::int32_t LinguaUtente();
void ImpostaLinguaUtente(std::int32_t lingua);  // 0 goes back to the environment

// The language of the user (true) or of the office settings (false); the main window's
// caption becomes text 101 in it. Any failure gives 1040 and leaves the caption alone.
std::int32_t ImpostaLingua(bool utente);
// Switches gblLingua and the caption; 1, or -1 after a failure (gblLingua becomes 1040).
int CambiaLingua(std::int32_t lingua);
// A text of the string table (101 to 114, and the messages from 120) in a language; a
// language without a table falls back to the user's; a number without a text gives an empty
// text.
std::string CaricaStringaRisorsa(int numero, std::int32_t lingua);

// A message the program words itself (texts from 120 on), in the language in force, with
// %1, %2, ... replaced by the values in their order: it speaks the operator's language as
// the fixed texts do.
std::string TestoInLingua(int numero, std::initializer_list<std::string_view> valori = {});

// Why the archive could not do what was asked, as the operator reads it (CausaErroreDatabase):
// %1 the archive file's name; for the key, %2 the key file and %3 the key's variable.
inline constexpr int kTestoArchivioVuoto = 134;
inline constexpr int kTestoArchivioSenzaChiave = 135;
inline constexpr int kTestoArchivioChiaveSbagliata = 136;
inline constexpr int kTestoArchivioDanneggiato = 137;
inline constexpr int kTestoArchivioDiscoPieno = 138;
inline constexpr int kTestoArchivioErroreDisco = 139;
inline constexpr int kTestoArchivioSalvataggioInterrotto = 140;
inline constexpr int kTestoArchivioNonScrivibile = 141;
inline constexpr int kTestoArchivioNonApribile = 142;
inline constexpr int kTestoArchivioOccupato = 143;
// Any other refusal: %1 the archive's own description, %2 its error number.
inline constexpr int kTestoArchivioRifiuta = 144;
// A failure of the program itself while it worked on the archive: %1 its own description.
inline constexpr int kTestoArchivioErroreProgramma = 145;
// The fourteenth payment's rows could not be read or written: %1 the reason.
inline constexpr int kTestoErroreRigheSommaAggiuntiva = 146;
// The program's own captions before such a reason (%1), where the reason stands after them;
// numbered from 190, clear of the blocks that follow.
inline constexpr int kTestoUtenteNonSalvato = 190;
inline constexpr int kTestoUtenteNonEliminato = 191;
inline constexpr int kTestoLuoghiNascitaIlleggibili = 192;
inline constexpr int kTestoProvinciaIlleggibile = 193;
inline constexpr int kTestoErroreCalcolo = 194;  // %1 may be the calculation's own error too
inline constexpr int kTestoTabelleANFIlleggibili = 195;  // likewise
inline constexpr int kTestoFinestraNonAperta = 196;      // %1 whatever stopped the window
inline constexpr int kTestoFinestraElenchiIlleggibili = 197;
inline constexpr int kTestoSedeIlleggibile = 198;
inline constexpr int kTestoSedeNonSalvata = 199;
inline constexpr int kTestoPdfNonCreato = 200;  // %1 may be the print's own error too

// The program's own refusals of what the operator typed. In the text, %1, %2 and %3 stand
// for the values TestoInLingua puts in.
inline constexpr int kTestoNonTrovatoTitolo = 150;     // title of the three below
inline constexpr int kTestoNonNellElenco = 151;        // %1 the typed text
inline constexpr int kTestoComuneNonTrovato = 152;     // %1 the typed name
inline constexpr int kTestoStatoNonTrovato = 153;      // %1 the typed name
inline constexpr int kTestoDataFuoriIntervallo = 154;  // %1 the typed date, %2 and %3 the bounds
// The questions before what was typed is dropped, and their title.
inline constexpr int kTestoDatiNonSalvati = 155;
inline constexpr int kTestoRisultatoNonSalvato = 156;
inline constexpr int kTestoAttenzione = 157;
// Characters no print can show: the refusal where they are typed (%1 the character as
// kTestoNomeCarattere names it, %2 the box's caption), the notice after a print (%1 the
// fields, a line each), their title, and a character with its code (%1, %2).
inline constexpr int kTestoCarattereNonStampabileTitolo = 170;
inline constexpr int kTestoCarattereNonStampabile = 171;
inline constexpr int kTestoCaratteriNonStampati = 172;
inline constexpr int kTestoNomeCarattere = 173;
// The fourteenth payment's step: a birth date that would drop the rows entered, and a row
// added before any birth date was given.
inline constexpr int kTestoNascitaEliminaRighe = 174;
inline constexpr int kTestoNascitaMancante = 175;
// The user-data dialog's refusal at Ok of a text that does not fit its cell: %1 the box
// as the dialog names it, %2 the part of the text that fits.
inline constexpr int kTestoNonEntraNelCertificato = 176;
// The tax code asked for without a place of birth, and the title of that message.
inline constexpr int kTestoLuogoNascitaMancante = 177;
inline constexpr int kTestoCodiceFiscaleTitolo = 178;
// The fourteenth payment's rows of a dropped journey could not be put back (%1 the reason):
// nothing was lost, the entries stay open to be dropped again once the archive is free, or
// saved.
inline constexpr int kTestoRigheNonRipristinate = 179;
// What to do after such a drop, by the cause: once the archive is free, or once there is room
// on the disk, drop them again or save them. Any other cause says itself what to do.
inline constexpr int kTestoRiprovaAbbandonoArchivioLibero = 180;
inline constexpr int kTestoRiprovaAbbandonoSpazio = 181;
// The fourteenth payment's step or calculator could not open, since the archive refused the
// writes of its opening (%1 the reason): nothing was changed; and, for an archive that another
// program holds, to try again once it is free.
inline constexpr int kTestoSommaAggiuntivaNonAperta = 182;
inline constexpr int kTestoRiprovaArchivioLibero = 183;

// The program's own errors (core/errore_programma.h), described in the office's language:
// a value the calculation needs as a number or a date, which the data leaves empty.
inline constexpr int kTestoNullNonValido = 210;

// What to do about an archive the start could not open or check, after "Impossibile
// connettersi al DataBase", one text per cause (CausaArchivioNonAperto): %1 the program
// folder; in all but the first, %2 the archive's name, %3 the key file, %4 the key's variable.
inline constexpr int kTestoAvvioArchivioMancante = 211;
inline constexpr int kTestoAvvioArchivioOccupato = 212;
inline constexpr int kTestoAvvioArchivioDanneggiato = 213;
inline constexpr int kTestoAvvioArchivioChiave = 214;
inline constexpr int kTestoAvvioArchivioAltraCausa = 215;

// Where the main window takes its new caption; without it a caption change does nothing.
void ImpostaGestoreTitolo(std::function<void(const std::string&)> gestore);

}  // namespace ambrix
