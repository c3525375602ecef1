// The tree the reader builds from a large workbook, written out member by member and
// compared with the fingerprint of the tree the reader built before it was made faster:
// its speed-ups must not move a single node, attribute, text or byte of written-back XML,
// the odd corners included (markup inside values, comments, CDATA, declarations, an end
// tag of another name, line breaks inside tags, a text that breaks off).

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "render/xml.h"

using namespace ambrix;

namespace {

// Builds a workbook of more than 200000 bytes with CRLF line ends: 40 styles and 400 rows of 8
// cells, plus declarations, comments, CDATA and malformed tags placed among them.
std::string Cartella() {
    std::string x =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<?mso-application progid=\"Excel.Sheet\"?>\r\n"
        "<!DOCTYPE Workbook>\r\n<!-- modello <di> prova -->\r\n"
        "<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\"\r\n"
        " xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\">\r\n"
        " <DocumentProperties><Title>Certificato &amp; prova</Title><Author/></DocumentProperties>\r\n"
        " <Styles>\r\n";
    for (int s = 0; s < 40; ++s) {
        // Each style name has blanks at both ends and its Alignment tag is split over a line
        // break; the border weight cycles 0, 1, 2, and odd styles are bold.
        x += "  <Style ss:ID=\"s" + std::to_string(s) + "\" ss:Name=\" nome " + std::to_string(s) +
             " \">\r\n   <Alignment ss:Horizontal=\"Center\"\r\n    ss:Vertical=\"Top\"/>\r\n"
             "   <Borders><Border ss:Position=\"Left\" ss:Weight=\"" +
             std::to_string(s % 3) + "\"/></Borders>\r\n   <Font ss:FontName=\"Times New Roman\"" +
             (s % 2 ? " ss:Bold=\"1\"" : "") + "/>\r\n  </Style>\r\n";
    }
    // The sheet name holds &quot; entities inside an attribute value.
    x += " </Styles>\r\n <Worksheet ss:Name=\"Foglio &quot;1&quot;\">\r\n  <Table>\r\n";
    // The eight cell texts cover entity and character references, an ampersand without its
    // semicolon, an empty text, surrounding blanks and a CRLF inside the value.
    static const char* kDati[] = {"Pensione lorda", "&lt;%IMPORTO%&gt;", "&#8364; 1.234,56",
                                  "a &amp b", "", "  spazi  ", "&#xE8; &apos;qui&apos;",
                                  "riga\r\nnuova"};
    for (int r = 0; r < 400; ++r) {
        x += "   <Row ss:Index=\"" + std::to_string(r + 1) + "\">\r\n";
        for (int c = 0; c < 8; ++c) {
            // Styles cycle by (r+c)%40 and texts by (r*3+c)%8, so neighbouring rows start on
            // different texts: row 1, cell 0 takes index 3, "a &amp b".
            x += "    <Cell ss:StyleID=\"s" + std::to_string((r + c) % 40) + "\"";
            if (c == 0 && r % 5 == 0) x += " ss:MergeAcross=\"1\"";
            x += "><Data ss:Type=\"String\">" + std::string(kDati[(r * 3 + c) % 8]) +
                 "</Data></Cell>\r\n";
        }
        // A CDATA section and a comment sit directly inside the rows numbered 0, 50, …, 350, eight
        // rows in all.
        if (r % 50 == 0) x += "    <![CDATA[ grezzo <b> ]]>\r\n    <!-- nota -->\r\n";
        // Rows 0, 97, 194, 291 and 388 get a self-closed cell and an empty cell whose formula
        // attribute is followed by a blank before >.
        if (r % 97 == 0) x += "    <Cell/>\r\n    <Cell ss:Formula=\"=A1/2\" ></Cell>\r\n";
        x += "   </Row>\r\n";
    }
    // The end closes Aperto with an end tag of another name, adds an entity declaration and a
    // processing instruction, and leaves the text broken off inside Coda after the root.
    x += "  </Table>\r\n  <Vuoto></Vuoto>\r\n  <Aperto><Figlio>testo</Altro>\r\n"
         "  <!ENTITY e \"x\">\r\n  <?istruzione a=\"1\" ?>\r\n </Worksheet>\r\n</Workbook>\r\n"
         "<Coda a=\"1\"><Rotto>";
    return x;
}

// Writes a node and its subtree in depth-first order: its own fields, each attribute with both its
// raw and decoded value, one + or - per indexed lookup, and s when getNamedItem finds ss:StyleID.
void Scrivi(std::string& out, const XMLNODE& n) {
    out += "[" + std::to_string(n.Depth()) + " " + std::to_string(n.NodeType()) + " " +
           n.NodeName() + "|" + n.NodeStartTag() + "|" + n.NodeEndTag() + "|" + n.text() + "|" +
           std::to_string(n.HasAttributes()) + " " + std::to_string(n.Attributes().Count());
    for (const XMLATTRIBUTE& a : n.Attributes())
        out += "{" + a.name() + "=" + a.RawValue() + "=" + a.Value() + "}";
    for (long i = 0; i < n.Attributes().Count(); ++i)
        out += n.Attributes().Item(i) ? "+" : "-";
    out += n.Attributes().getNamedItem("ss:StyleID") ? "s" : "";
    for (const XMLNODE& c : n.ChildNodes()) {
        // Marks any child whose parent link does not point back to the node being written.
        if (c.Parent() != &n) out += "!parent";
        Scrivi(out, c);
    }
    out += "]\n";
}

std::uint64_t Impronta(const std::string& s) {
    // 64-bit FNV-1a with its standard offset basis and prime; unsigned overflow wraps modulo 2^64.
    std::uint64_t h = 1469598103934665603ull;  // FNV-1a
    for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
    return h;
}

}  // namespace

TEST(XMLDOC, LargeWorkbookTreeIsTheOneTheReaderAlwaysBuilt) {
    const std::string testo = Cartella();
    ASSERT_GT(testo.size(), 200000u);
    XMLDOC doc;
    doc.loadXML(testo);
    // The parse error number, or - when there is none.
    std::string albero = doc.ParseError() ? std::to_string(doc.ParseError()->Number) : "-";
    albero += "\n" + doc.XML() + "\n";
    for (const XMLNODE& n : doc.ChildNodes()) Scrivi(albero, n);
    // One = or # per top-level index, telling whether nodeFromID(i) gives the same node as
    // ChildNodes().Item(i).
    for (long i = 0; i < doc.ChildNodes().Count(); ++i)
        albero += doc.nodeFromID(i) == doc.ChildNodes().Item(i) ? "=" : "#";

    // The length alone catches output that was added or lost; the hash catches any changed byte.
    EXPECT_EQ(albero.size(), 787019u);
    EXPECT_EQ(Impronta(albero), 17278803075914836699ull);
}

// Damaged and odd texts, each loaded alone: the tree, what was reported and recorded, and
// what a node shows once its children are removed (the text it read after the last one).
TEST(XMLDOC, OddTextsGiveTheTreesAndErrorsTheReaderAlwaysGave) {
    const char* const kTesti[] = {
        "<r><a>x</a ><a>y</a></r>",
        "<r><a>x</a\r\n><b>y</b\t></r>",
        "<r>\r\n  <a>uno</a>\r\n  <b/>\r\n  coda\r\n</r>",
        "<a/b/>",
        "<a b=\"1\"c=\"2\">t</a>",
        "<a\tb=\"1\">t</a>",
        "<a b = \"1\" >t</a>",
        "<a  b=\"1\"   c=\" 2 \"  >t</a>",
        "<a b=\"x=y\" \"q\" =\"z\">t</a>",
        "<a \"x\">t</a>",
        "<a b=\"1\" c=2></a><z/>",
        "<r><a b='1'><c/></a></r>",
        "<r><a x=\"1<2\">t</a></r>",
        "<r><b<c>t</b></r>",
        "<r>< a>t</a></r>",
        "<>",
        "</>",
        "<a></>",
        "<a>t</a/>",
        "<a></a></b>",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><?pi?><?>",
        "<?pi a=\"1\" b?>",
        "<!-- a > b --><r/>",
        "<r><![CDATA[x<y]]><!---->t</r>",
        "<r>testo &amp; &#x41; &bogus; &#0;</r>",
        "<r>  </r><s></s>",
        "<a><b>",
        "<a>t",
        "<a>t<",
        "<a><b></b>",
        "testo<a>t</a>altro",
        "<a>t</a>coda<",
        ">x<a/>",
        "<Row\r\nss:Index=\"2\"/>",
        "<Row \r\n ss:Index=\"2\" \r\n/>",
        "<a b=\"1\"/ >t</a>",
        "<a\r\n/>",
        "<a>x</A>",
        "<a>&lt;</a >&gt;</a>",
        " \r\n <a/> \r\n <b/> \r\n",
        "<a b=\"1\" b=\"2\" ss:c=\"&quot;v&quot;\"/>",
        "<a><b c=\"1\"><d>1</d><d>2</d></b></a>",
        "<a>\r\n<!DOCTYPE x><!ENTITY y \"z\"><!ATTLIST q><!ELEMENT e (x)>\r\n</a>",
        "<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\"><Cell/></Workbook>",
        "<a><b/></a></a></a>",
        "<a><b>1</b></c><d/>",
        "<a b=\"\"/><c d=\"  \"></c>",
        "<a>\xC3\xA8 &#xE8;</a>",
    };
    // Collects every reported error in order while it exists; the destructor installs an empty
    // handler so that reports stop being collected once the test ends.
    struct Riportati {
        std::string voci;
        Riportati() {
            // The integer argument is not recorded.
            SetXMLErrorHandler([this](const std::string& s, const XMLError& e, int,
                                      const std::string& t) {
                voci += s + "#" + std::to_string(e.Number) + ":" + e.Description + ":" + t + ";";
            });
        }
        ~Riportati() { SetXMLErrorHandler({}); }
    } riportati;
    std::string tutto;
    for (const char* testo : kTesti) {
        // Cleared for each text, so that every dump holds only the reports for its own text.
        riportati.voci.clear();
        XMLDOC doc;
        // The returned flag is recorded apart from ParseError, since the two are written
        // separately.
        const bool ok = doc.loadXML(testo);
        std::string albero = std::string(testo) + "\n" + (ok ? "ok" : "ko") + " " +
                             (doc.ParseError() ? std::to_string(doc.ParseError()->Number) : "-") +
                             " " + riportati.voci + "\n" + doc.XML() + "\n";
        for (const XMLNODE& n : doc.ChildNodes()) Scrivi(albero, n);
        // Each top-level node loses its children from the last index down to 0, so every lower
        // index still names a child when its turn comes.
        for (XMLNODE& n : doc.ChildNodes()) {
            for (long i = n.ChildNodes().Count() - 1; i >= 0; --i)
                n.ChildNodes().Remove(std::to_string(i));
            albero += "<" + n.XML() + "|" + n.text() + ">";
        }
        tutto += albero + "\n";
    }
    EXPECT_EQ(tutto.size(), 6676u);
    EXPECT_EQ(Impronta(tutto), 10666578483834730769ull);
}
