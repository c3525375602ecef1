/*
 * Pins how XMLTAG reads one tag from the front of a text and what it reports of it, and how
 * XMLATTRIBUTES, XMLATTRIBUTE, XMLDecode and XMLEscape treat attributes and references. A table of
 * tag cases drives one parameterised test that checks kind, termination, name, value, the tag
 * written back and the rest of the text left after it. The other tests cover attribute order, keys
 * and lookup, reference decoding with leading zeros, and the errors the reader both records on its
 * owner document and passes to the handler set with SetXMLErrorHandler.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "render/xml.h"

using namespace ambrix;

namespace {

// Collects what the reader reports while it lives.
struct ErroriRiportati {
    // One report: its source and its error number.
    struct Voce {
        std::string source;
        int number;
    };
    // Installs a handler that records the source and number of each report; the other two
    // arguments are ignored.
    ErroriRiportati() {
        SetXMLErrorHandler(
            [this](const std::string& s, const XMLError& e, int, const std::string&) {
                voci.push_back({s, e.Number});
            });
    }
    // Clears the handler so that no later report reaches this object once it is gone.
    ~ErroriRiportati() { SetXMLErrorHandler({}); }
    std::vector<Voce> voci;
};

// One tag case: the text read and, after Parse, the expected kind, termination, name, value, text
// written back and unread rest.
struct CasoTag {
    const char* nome;
    const char* testo;
    int kind;
    bool terminated;
    const char* name;
    const char* value;
    const char* xml;
    const char* resto;
};

// Kinds as these cases pin them: 0 no tag, 1 end tag, 2 start tag, 3 declaration or instruction, 4
// comment, 5 CDATA, 6 DOCTYPE, 7 ENTITY, 8 ATTLIST, 9 ELEMENT.
const CasoTag kCasiTag[] = {
    {"SelfClosingCellWithoutBlank", "<Cell ss:StyleID=\"s22\"/>", 2, true, "Cell", "",
     "<Cell ss:StyleID=\"s22\" />", ""},
    {"StartTagWithoutAttributes", "<Row>", 2, false, "Row", "", "<Row>", ""},
    {"EndTagWithBlank", "</Row >", 1, false, "Row", "", "</Row>", ""},
    {"XmlDeclaration", "<?xml version=\"1.0\"?>", 3, false, "xml", "", "<?xml version=\"1.0\" ?>",
     ""},
    {"CommentWithBlanks", "<!--  una nota  -->", 4, false, "", "una nota", "<!--una nota-->", ""},
    // The first ">" ends the tag: without its "-->" the comment reads as an element.
    {"CommentHoldingGreaterThan", "<!-- a > b -->", 2, false, "!--", "", "<!-->", " b -->"},
    {"CDataWithBlanks", "<![CDATA[  x y  ]]>", 5, false, "", "x y", "<![CDATA[x y]]>", ""},
    {"DocTypeHtml", "<!DOCTYPE html>", 6, false, "", "html", "<!DOCTYPE html>", ""},
    {"EntityDeclaration", "<!ENTITY e \"v\">", 7, false, "", "e \"v\"", "<!ENTITY e \"v\">", ""},
    {"AttListDeclaration", "<!ATTLIST a b CDATA #IMPLIED>", 8, false, "", "a b CDATA #IMPLIED",
     "<!ATTLIST a b CDATA #IMPLIED>", ""},
    {"ElementDeclaration", "<!ELEMENT a (#PCDATA)>", 9, false, "", "a (#PCDATA)",
     "<!ELEMENT a (#PCDATA)>", ""},
    {"TextBeforeTagSkipped", "prima<Data>dopo", 2, false, "Data", "", "<Data>", "dopo"},
    {"TextWithoutTag", "solo testo", 0, false, "", "", "", "solo testo"},
    {"TerminatedWithoutAttributes", "<Cell/>", 2, true, "Cell", "", "<Cell  />", ""},
    {"TerminatedWithBlankNoAttributes", "<Cell />", 2, true, "Cell", "", "<Cell  />", ""},
    {"LineBreakInsideName", "<Row\r\n ss:Index=\"2\">", 2, false, "Row", "",
     "<Row \r\n ss:Index=\"2\">", ""},
};

// A case shows as its name, in the test's name as ctest lists it (not as the bytes of its
// pointers, which change at every run) and in a failure's message.
void PrintTo(const CasoTag& c, std::ostream* os) {
    *os << c.nome;
}

// Each instance receives one CasoTag, shown under its name by PrintTo.
class TagCase : public ::testing::TestWithParam<CasoTag> {};

}  // namespace

TEST_P(TagCase, KindNameValueAndWrittenBack) {
    const CasoTag& c = GetParam();
    XMLTAG tag;
    // Parse returns the text after the tag it read; text before the first "<" is skipped.
    std::string_view resto = tag.Parse(c.testo);
    EXPECT_EQ(tag.TagType(), c.kind);
    EXPECT_EQ(tag.IsTerminated(), c.terminated);
    EXPECT_EQ(tag.name(), c.name);
    EXPECT_EQ(tag.Value(), c.value);
    EXPECT_EQ(tag.XML(), c.xml);
    EXPECT_EQ(resto, c.resto);
}

// Runs TagCase once per entry of kCasiTag, under the prefix XMLTAG.
INSTANTIATE_TEST_SUITE_P(XMLTAG, TagCase, ::testing::ValuesIn(kCasiTag));

TEST(XMLTAG, AttributesAreKeptInOrderUnderTheirNumbers) {
    XMLTAG tag;
    tag.Parse("<Cell ss:StyleID=\"s22\" ss:MergeAcross = \"  2 \" ss:Index=\"3\">");
    const XMLATTRIBUTES& a = tag.Attributes();
    // Attributes keep the order they were written in.
    ASSERT_EQ(a.Count(), 3);
    std::vector<std::string> nomi;
    for (const XMLATTRIBUTE& x : a) nomi.push_back(x.name());
    EXPECT_EQ(nomi, (std::vector<std::string>{"ss:StyleID", "ss:MergeAcross", "ss:Index"}));
    // Item takes a position (0) or the position as a string key ("1").
    ASSERT_NE(a.Item(0), nullptr);
    EXPECT_EQ(a.Item(0)->Value(), "s22");
    // A value with blanks around it is stored trimmed.
    EXPECT_EQ(a.Item("1")->Value(), "2");
    // XML rejoins the attributes with single blanks, no blanks around "=", and values trimmed.
    EXPECT_EQ(a.XML(), "ss:StyleID=\"s22\" ss:MergeAcross=\"2\" ss:Index=\"3\"");
}

TEST(XMLTAG, StartTagWithoutAttributesGivesAnEmptyList) {
    XMLTAG tag;
    tag.Parse("<Row>");
    // A tag without attributes gives an empty list that writes nothing.
    EXPECT_EQ(tag.Attributes().Count(), 0);
    EXPECT_EQ(tag.Attributes().XML(), "");
}

TEST(XMLTAG, EntityReferencesInValuesAreDecodedButWrittenBackAsRead) {
    XMLTAG tag;
    tag.Parse("<Data v=\"Rossi &amp; Figli &lt;srl&gt; &quot;A&quot; &apos;B&apos; &#38;&#x41;\">");
    const XMLATTRIBUTE* v = tag.Attributes().getNamedItem("v");
    ASSERT_NE(v, nullptr);
    // Value decodes named and numeric references, while RawValue and XML keep them as written.
    EXPECT_EQ(v->Value(), "Rossi & Figli <srl> \"A\" 'B' &A");
    EXPECT_EQ(v->RawValue(),
              "Rossi &amp; Figli &lt;srl&gt; &quot;A&quot; &apos;B&apos; &#38;&#x41;");
    EXPECT_EQ(tag.XML(),
              "<Data v=\"Rossi &amp; Figli &lt;srl&gt; &quot;A&quot; &apos;B&apos; "
              "&#38;&#x41;\">");
}

TEST(XMLTAG, ValueHoldingSlashGreaterThanTerminatesTheTag) {
    XMLTAG tag;
    tag.Parse("<a href=\"x/>y\">");
    // The "/>" inside the quoted value marks the tag terminated, though it sits in the value.
    EXPECT_TRUE(tag.IsTerminated());
    EXPECT_EQ(tag.TagType(), 2);
    // The first ">" cut the tag, and the "/>" is dropped from the attribute text.
    EXPECT_EQ(tag.Attributes().getNamedItem("href"), nullptr);
    XMLTAG intero;
    intero.Parse("<a b=\"1/>2\" c=\"3\">");
    // A later attribute does not change this: the "/>" in a value still terminates the tag.
    EXPECT_TRUE(intero.IsTerminated());
}

TEST(XMLTAG, GetNamedItemIsCaseSensitiveAndTakesTheFirst) {
    XMLTAG tag;
    tag.Parse("<Cell ss:Index=\"1\" ss:Index=\"2\">");
    ASSERT_NE(tag.Attributes().getNamedItem("ss:Index"), nullptr);
    // With a name written twice, getNamedItem returns the first, and the name must match case
    // exactly.
    EXPECT_EQ(tag.Attributes().getNamedItem("ss:Index")->Value(), "1");
    EXPECT_EQ(tag.Attributes().getNamedItem("ss:index"), nullptr);
    EXPECT_EQ(tag.Attributes().getNamedItem("SS:INDEX"), nullptr);
}

TEST(XMLTAG, AttributeAfterALineBreakCarriesTheBreakInItsName) {
    XMLTAG tag;
    tag.Parse("<Table ss:ExpandedColumnCount=\"2\"\r\n   ss:ExpandedRowCount=\"3\">");
    const XMLATTRIBUTES& a = tag.Attributes();
    ASSERT_EQ(a.Count(), 2);
    EXPECT_EQ(a.Item(0)->name(), "ss:ExpandedColumnCount");
    // The CRLF and blanks before the second attribute become part of its name, so the bare name
    // finds nothing.
    EXPECT_EQ(a.Item(1)->name(), "\r\n   ss:ExpandedRowCount");
    EXPECT_EQ(a.getNamedItem("ss:ExpandedRowCount"), nullptr);
}

TEST(XMLTAG, UnquotedOrSingleQuotedValueStopsTheReadWithARecordedError) {
    // An unquoted and a single-quoted value: each stops the reader at b, keeping a, and records
    // error 5.
    for (const char* testo : {"<Cell a=\"1\" b=2>", "<Cell a=\"1\" b='2'>"}) {
        SCOPED_TRACE(testo);
        ErroriRiportati riportati;
        XMLDOC doc;
        XMLTAG tag;
        // SetOwner gives the tag a document to record its errors on.
        tag.SetOwner(&doc);
        tag.Parse(testo);
        EXPECT_EQ(tag.TagType(), 2);
        EXPECT_EQ(tag.name(), "Cell");
        // The attributes before the fault stay.
        ASSERT_EQ(tag.Attributes().Count(), 1);
        EXPECT_EQ(tag.Attributes().Item(0)->name(), "a");
        ASSERT_TRUE(doc.ParseError().has_value());
        EXPECT_EQ(doc.ParseError()->Number, 5);
        ASSERT_FALSE(riportati.voci.empty());
        EXPECT_EQ(riportati.voci.back().source, "XMLTAG.LoadAttributes");
    }
}

TEST(XMLTAG, EmptyTextIsRecordedOnTheOwnerAsErrorZero) {
    ErroriRiportati riportati;
    XMLDOC doc;
    XMLTAG tag;
    tag.SetOwner(&doc);
    tag.Parse("<Row>");
    // An empty text returns empty, keeps the earlier read, records error 0 and is reported once.
    EXPECT_EQ(tag.Parse(""), "");
    // The tag keeps what it had.
    EXPECT_EQ(tag.name(), "Row");
    ASSERT_TRUE(doc.ParseError().has_value());
    EXPECT_EQ(doc.ParseError()->Number, 0);
    ASSERT_EQ(riportati.voci.size(), 1u);
    EXPECT_EQ(riportati.voci[0].source, "XMLTAG.Parse");

    // Without an owner the failure is only reported.
    XMLTAG libero;
    libero.Parse("");
    EXPECT_EQ(riportati.voci.size(), 2u);
}

TEST(XMLTAG, ProcessingInstructionThatCannotBeCutIsRecorded) {
    XMLDOC doc;
    XMLTAG tag;
    tag.SetOwner(&doc);
    // "<?>" is kind 3, but no name can be cut from it, so error 5 is recorded.
    tag.Parse("<?>");
    EXPECT_EQ(tag.TagType(), 3);
    EXPECT_EQ(tag.name(), "");
    ASSERT_TRUE(doc.ParseError().has_value());
    EXPECT_EQ(doc.ParseError()->Number, 5);
}

TEST(XMLTAG, ProcessingInstructionNameIsTheFirstWord) {
    XMLTAG tag;
    // Blanks after "<?" are skipped; the name is the first word and the rest reads as attributes,
    // "?>" excluded.
    tag.Parse("<?  mso-application progid=\"Excel.Sheet\"?>");
    EXPECT_EQ(tag.name(), "mso-application");
    EXPECT_EQ(tag.Attributes().Count(), 1);
    EXPECT_EQ(tag.Attributes().Item(0)->Value(), "Excel.Sheet");
}

TEST(XMLTAG, AttributesKnowTheirTag) {
    XMLDOC doc;
    XMLTAG tag;
    tag.SetOwner(&doc);
    tag.Parse("<Cell a=\"1\">");
    // Attributes take their owner document from their tag.
    EXPECT_EQ(tag.Attributes().Item(0)->OwnerDocument(), &doc);
}

TEST(XMLATTRIBUTE, ParseReadsNameValueAndGivesTheRest) {
    struct Caso {
        const char* testo;
        const char* name;
        const char* value;
        const char* resto;
    };
    // Parse skips blanks, trims the value and returns the text after the closing quote, trimmed as
    // well.
    const Caso casi[] = {
        {"a=\"1\"", "a", "1", ""},
        {" ss:Width = \" 12.5 \"  resto ", "ss:Width", "12.5", "resto"},
        {"a=\"x=y\"", "a", "x=y", ""},
        {"a=1", "", "", ""},          // no quote: nothing read
        {"a \"1\"", "", "", ""},      // no "=": nothing read
        {"a=\"1", "a", "", "a=\"1"},  // no second quote: no value, the whole text back
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.testo);
        XMLATTRIBUTE a;
        EXPECT_EQ(a.Parse(c.testo), c.resto);
        EXPECT_EQ(a.name(), c.name);
        EXPECT_EQ(a.Value(), c.value);
    }
}

TEST(XMLATTRIBUTES, KeysAreUniqueAndMissingOnesAreReported) {
    ErroriRiportati riportati;
    XMLATTRIBUTES list;
    auto nuovo = [](const char* testo) {
        auto a = std::make_unique<XMLATTRIBUTE>();
        a->Parse(testo);
        return a;
    };
    // Keys are trimmed, so " k " is stored as "k" and a second "k" is refused with null.
    ASSERT_NE(list.Add(nuovo("a=\"1\""), " k "), nullptr);
    EXPECT_EQ(list.Add(nuovo("b=\"2\""), "k"), nullptr);  // the trimmed key is taken
    // With an empty key the attribute is accepted but cannot be found by key.
    EXPECT_NE(list.Add(nuovo("c=\"3\""), ""), nullptr);   // no key at all
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Item("k")->name(), "a");
    EXPECT_EQ(list.Item(""), nullptr);
    size_t prima = riportati.voci.size();
    // An unknown non-empty key both gives null and is reported through the handler.
    EXPECT_EQ(list.Item("assente"), nullptr);
    EXPECT_EQ(riportati.voci.size(), prima + 1);

    EXPECT_FALSE(list.Remove(5L));
    EXPECT_FALSE(list.Remove("assente"));
    // By number, 2 removes c, the attribute added without a key, while 5 is out of range.
    EXPECT_TRUE(list.Remove(2L));  // by position: the attribute without a key
    EXPECT_EQ(list.Count(), 1);
    EXPECT_TRUE(list.Remove("k"));
    EXPECT_EQ(list.Count(), 0);
}

TEST(XMLDecode, NamedAndNumericReferences) {
    struct Caso {
        const char* in;
        const char* out;
    };
    // Only the five named references and valid numeric ones are decoded, numeric ones into UTF-8;
    // unknown names, a bare "&", invalid numbers and a reference without ";" stay as written.
    const Caso casi[] = {
        {"a &amp; b", "a & b"},
        {"&lt;&gt;&quot;&apos;", "<>\"'"},
        {"&amp;lt;", "&lt;"},  // decoded once only
        {"riga&#10;riga", "riga\nriga"},
        {"&#xE8; &#232;", "\xC3\xA8 \xC3\xA8"},
        {"&#x20AC;", "\xE2\x82\xAC"},
        {"&nbsp; &bogus; & solo", "&nbsp; &bogus; & solo"},
        {"&#0; &#xD800; &#x110000; &#; &#x;", "&#0; &#xD800; &#x110000; &#; &#x;"},
        {"fine &amp", "fine &amp"},
    };
    for (const Caso& c : casi) EXPECT_EQ(XMLDecode(c.in), c.out) << c.in;
}

TEST(XMLDecode, CharacterReferencesHaveAnyNumberOfLeadingZeros) {
    // The value of the digits decides, however many zeros come first; a value that is not
    // a character XML allows, or does not fit, stays as written.
    struct Caso {
        const char* in;
        const char* out;
    };
    const Caso casi[] = {
        {"&#x00000000041;", "A"},
        {"&#0065;", "A"},
        {"&#x41;&#0066;&#x0043;", "ABC"},
        {"&#000000000000000000000000000000000000000065;", "A"},
        {"&#x000000000000000000000000000020AC;", "\xE2\x82\xAC"},
        {"&#x0000000000000000000000000000010FFFF;", "\xF4\x8F\xBF\xBF"},
        {"&#x00000000009; &#000010;", "\t \n"},
        {"&#x0000000000000;", "&#x0000000000000;"},  // 0 is no character
        {"&#0000000000000000000001114112;", "&#0000000000000000000001114112;"},  // 0x110000
        {"&#x0000000000D800;", "&#x0000000000D800;"},                            // a surrogate
        {"&#x000000000FFFE;", "&#x000000000FFFE;"},
        {"&#99999999999999999999999999999;", "&#99999999999999999999999999999;"},
        {"&#x1000000000000000000000041;", "&#x1000000000000000000000041;"},
        {"&#X41; &#0x41; &#x-41; &#1A;", "&#X41; &#0x41; &#x-41; &#1A;"},  // not references
        {"&#x00000000041 fine", "&#x00000000041 fine"},                    // no ";"
    };
    for (const Caso& c : casi) EXPECT_EQ(XMLDecode(c.in), c.out) << c.in;

    // The same in an attribute value and in an element's text.
    XMLTAG tag;
    tag.Parse("<Data v=\"&#x00000000041;&#0066;\">");
    const XMLATTRIBUTE* v = tag.Attributes().getNamedItem("v");
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->Value(), "AB");
    XMLDOC doc;
    ASSERT_TRUE(doc.loadXML("<Data>&#x000000000E8;&#00000232;</Data>"));
    EXPECT_EQ(doc.nodeFromID(0)->text(), "\xC3\xA8\xC3\xA8");
}

TEST(XMLEscape, MarkupCharactersBecomeReferences) {
    // XMLEscape turns &, <, > and the double quote into references and leaves the apostrophe
    // alone.
    EXPECT_EQ(XMLEscape("Rossi & <Figli> \"srl\" l'una"),
              "Rossi &amp; &lt;Figli&gt; &quot;srl&quot; l'una");
    // Escaping then decoding gives back the original text.
    EXPECT_EQ(XMLDecode(XMLEscape("a<&>\"b")), "a<&>\"b");
}
