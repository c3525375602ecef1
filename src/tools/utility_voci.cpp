/*
 * Builds the utility window's two button tables once each, on the first call, as function-local
 * statics, and hands back references so every caller sees the same vectors in window order. The
 * tool list is four fixed entries followed by one fourteenth-payment calculator per year. The
 * document list is a fixed table of stored models.
 */
#include "tools/utility_voci.h"

namespace ambrix {

const std::vector<StrumentoUtility>& StrumentiUtility() {
    // The immediately invoked lambda runs the year loop only once, when the static is first
    // initialised; later calls return the vector already built.
    static const std::vector<StrumentoUtility> voci = [] {
        std::vector<StrumentoUtility> v = {
            // The calculator is a tool like the allowance ones: closing it brings the
            // utility window back as it was, with the focus on this button, rather than
            // leaving an empty area with nothing to press.
            {"cmdCodiceFiscale", "Codice Fiscale", "frmCodiceFiscale", "", true},
            {"cmdPerequazione", "Perequazione", "frmPerequazione", "", false},
            {"cmdANFUtility", "Utility ANF", "frmANFUtility", "", true},
            {"cmdANFGuida", "Guida ANF", "frmANFGuida", "", true},
        };
        // Adds one entry per year from 2007 to 2013 inclusive, seven in all. Each opens the same
        // window with its year as Params; for example, 2009 gives button "cmdSommaAggiuntiva2009"
        // and Params "2009".
        for (int anno = 2007; anno <= 2013; ++anno) {
            const std::string a = std::to_string(anno);
            v.push_back({"cmdSommaAggiuntiva" + a, "Somma Aggiuntiva 14 ^ " + a,
                         "frmSommaAggiuntiva", a, false});
        }
        return v;
    }();
    return voci;
}

const std::vector<DocumentoUtility>& DocumentiUtility() {
    static const std::vector<DocumentoUtility> voci = {
        {"cmdVolantino2012", "Volantino 2013", "Volantino2012", "Volantino_2012_",
         TipoDocumento::PDF},
        {"cmdPensioni2013", "Pensioni 2013 (Italiano)", "Pensioni2013", "Pensioni_2013_",
         TipoDocumento::PDF},
        {"cmdPensioni20092013Tedesco", "Pensioni 2009 - 2013 (Tedesco)", "Pensioni2013Tedesco",
         "Pensioni_2013_Tedesco_", TipoDocumento::PDF},
        {"cmdAddReg2012", "Add. Reg. 2012", "AddReg2012", "Add_Reg_2012", TipoDocumento::PDF},
        {"cmdAddCom2011", "Add. Com. 2011", "AddCom2011", "Add_Com_2011", TipoDocumento::XLS},
        {"cmdAddCom2012", "Add. Com. 2012", "AddCom2012", "Add_Com_2012", TipoDocumento::XLS},
        {"cmdAddCom2013", "Add. Com. 2013", "AddCom2013", "Add_Com_2013", TipoDocumento::XLS},
        {"cmd14Mensilita2013", "14 Mensilità 2013", "14Mensilita2013", "14_Mensilita_2013",
         TipoDocumento::PDF},
    };
    return voci;
}

}  // namespace ambrix
