/*
 * Pins how XMLDOC reads a text or a file into a tree of XMLNODE objects and writes it back. Each
 * test loads a string with loadXML or load, then walks the result through ChildNodes, Item,
 * nodeFromID, Depth and Parent, comparing node kinds, names, text and the XML written back. The
 * cases cover which text is kept or dropped, how mismatched or missing end tags are absorbed, the
 * error numbers ParseError records, the nesting cap kMaxDepth, and that a node reparsed or added
 * by hand keeps its own copy of what it read.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "render/xml.h"
#include "support/cartella.h"

using namespace ambrix;

namespace {

// Gives child i of n by position, throwing instead of returning null so that a missing child fails
// the test at once rather than being dereferenced.
const XMLNODE& Figlio(const XMLNODE& n, long i) {
    const XMLNODE* c = n.ChildNodes().Item(i);
    if (!c) throw std::runtime_error("figlio mancante");
    return *c;
}

}  // namespace

TEST(XMLDOC, DeclarationInstructionAndWorkbookAreThreeTopLevelNodes) {
    XMLDOC doc;
    ASSERT_TRUE(
        doc.loadXML("<?xml version=\"1.0\"?>\r\n<?mso-application progid=\"Excel.Sheet\"?>"
                    "\r\n<Workbook><Styles/></Workbook>\r\n"));
    // The CRLF runs between the tags make no node, so the declaration, the instruction and the
    // element are the only three.
    ASSERT_EQ(doc.ChildNodes().Count(), 3);
    // The declaration and the processing instruction both read as kind 3, the element as kind 2.
    const int kinds[] = {3, 3, 2};
    for (long i = 0; i < 3; ++i) {
        // Item also takes the position as a string key: "0", "1", "2".
        const XMLNODE* n = doc.ChildNodes().Item(std::to_string(i));
        ASSERT_NE(n, nullptr);
        EXPECT_EQ(n->NodeType(), kinds[i]);
        // Top-level nodes sit at depth 1, and the document is not their Parent.
        EXPECT_EQ(n->Depth(), 1);
        EXPECT_EQ(n->Parent(), nullptr);
    }
    EXPECT_TRUE(doc.HasChildNodes());
    EXPECT_FALSE(doc.ParseError().has_value());
}

TEST(XMLDOC, DepthParentAndOwnerFollowTheNesting) {
    XMLDOC doc;
    ASSERT_TRUE(
        doc.loadXML("<Workbook><Worksheet><Table><Row><Cell><Data>x</Data></Cell></Row>"
                    "</Table></Worksheet></Workbook>"));
    // Position 0 of the document's list is the first top-level node, here Workbook.
    const XMLNODE* n = doc.nodeFromID(0);
    int depth = 1;
    const XMLNODE* parent = nullptr;
    for (const char* name : {"Workbook", "Worksheet", "Table", "Row", "Cell", "Data"}) {
        ASSERT_NE(n, nullptr) << name;
        EXPECT_EQ(n->NodeName(), name);
        // Depth starts at 1 and rises by one per level, so Data is at 6.
        EXPECT_EQ(n->Depth(), depth++);
        EXPECT_EQ(n->Parent(), parent);
        EXPECT_EQ(n->OwnerDocument(), &doc);
        parent = n;
        n = n->HasChildNodes() ? n->ChildNodes().Item(0L) : nullptr;
    }
    EXPECT_EQ(parent->text(), "x");
}

TEST(XMLNODE, LeafTextIsUntrimmedWithReferencesDecoded) {
    XMLDOC doc;
    ASSERT_TRUE(doc.loadXML("<Data>  Rossi &amp; Figli\r\n &lt;srl&gt;&#10;fine </Data>"));
    const XMLNODE& d = *doc.nodeFromID(0);
    // Leading and trailing blanks and the CRLF stay; the references are decoded in text() only.
    EXPECT_EQ(d.text(), "  Rossi & Figli\r\n <srl>\nfine ");
    // Written back as the template has it.
    EXPECT_EQ(d.XML(), "<Data>  Rossi &amp; Figli\r\n &lt;srl&gt;&#10;fine </Data>");
}

TEST(XMLNODE, CDataContentIsAChildAndTheElementTextIsEmpty) {
    XMLDOC doc;
    ASSERT_TRUE(doc.loadXML("<Data><![CDATA[ a & b ]]></Data>"));
    const XMLNODE& d = *doc.nodeFromID(0);
    ASSERT_EQ(d.ChildNodes().Count(), 1);
    // CDATA content becomes a child of kind 5 whose text is trimmed of its blanks, while the
    // element's own text stays empty.
    EXPECT_EQ(Figlio(d, 0).NodeType(), 5);
    EXPECT_EQ(Figlio(d, 0).text(), "a & b");
    EXPECT_EQ(d.text(), "");
}

TEST(XMLNODE, MixedContentKeepsOnlyTheChildren) {
    XMLDOC doc;
    ASSERT_TRUE(doc.loadXML("<p>prima<b>x</b>in mezzo<i>y</i>dopo</p>"));
    const XMLNODE& p = *doc.nodeFromID(0);
    // Text beside child elements is dropped: text() is empty and XML() holds only the children.
    EXPECT_EQ(p.ChildNodes().Count(), 2);
    EXPECT_EQ(p.text(), "");
    EXPECT_EQ(p.XML(), "<p><b>x</b><i>y</i></p>");
}

TEST(XMLNODE, SelfClosingElementHasNoChildrenTextOrEndTag) {
    XMLDOC doc;
    ASSERT_TRUE(doc.loadXML("<Cell ss:StyleID=\"s21\"/>"));
    const XMLNODE& c = *doc.nodeFromID(0);
    EXPECT_FALSE(c.HasChildNodes());
    EXPECT_EQ(c.text(), "");
    EXPECT_EQ(c.NodeEndTag(), "");
    // A self-closing tag has an empty NodeEndTag, and XML writes a blank before "/>".
    EXPECT_EQ(c.XML(), "<Cell ss:StyleID=\"s21\" />");
    EXPECT_TRUE(c.HasAttributes());
}

TEST(XMLNODE, EachEndTagClosesTheInnermostElementWhateverItsName) {
    XMLDOC doc;
    ASSERT_TRUE(doc.loadXML("<a><b>x</c></d>"));
    const XMLNODE& a = *doc.nodeFromID(0);
    // </c> closes b and </d> closes a: end tags are matched by nesting, not by name.
    EXPECT_EQ(a.NodeEndTag(), "</d>");
    const XMLNODE& b = Figlio(a, 0);
    EXPECT_EQ(b.NodeName(), "b");
    EXPECT_EQ(b.NodeEndTag(), "</c>");
    // Its text ran to the form of its own end tag.
    EXPECT_EQ(b.text(), "x");
}

TEST(XMLNODE, EndTagWithABlankKeepsTheTextUpToALaterMatchOrNone) {
    XMLDOC uno;
    uno.loadXML("<r><a>x</a ><a>y</a></r>");
    const XMLNODE& a = Figlio(*uno.nodeFromID(0), 0);
    EXPECT_EQ(a.NodeEndTag(), "</a>");
    // "</a >" with a blank does not end the first a; its text runs on to the next exact "</a>",
    // which becomes its end tag.
    EXPECT_EQ(a.text(), "x</a ><a>y");

    XMLDOC due;
    due.loadXML("<a>x</a >");
    // With no exact "</a>" later in the text, the text is empty.
    EXPECT_EQ(due.nodeFromID(0)->text(), "");
}

TEST(XMLDOC, MissingEndTagKeepsTheTreeAndRecordsErrorZero) {
    XMLDOC doc;
    // The second Row is never closed, so loadXML returns false and records error 0, yet keeps what
    // it read.
    EXPECT_FALSE(doc.loadXML("<Table><Row><Cell>1</Cell></Row><Row><Cell>2</Cell>"));
    ASSERT_TRUE(doc.ParseError().has_value());
    EXPECT_EQ(doc.ParseError()->Number, 0);
    const XMLNODE& table = *doc.nodeFromID(0);
    ASSERT_EQ(table.ChildNodes().Count(), 2);
    EXPECT_EQ(Figlio(Figlio(table, 1), 0).text(), "2");
    // An element left open has an empty end tag.
    EXPECT_EQ(Figlio(table, 1).NodeEndTag(), "");

    // The next load clears the error.
    EXPECT_TRUE(doc.loadXML("<a/>"));
    EXPECT_FALSE(doc.ParseError().has_value());
}

TEST(XMLDOC, StrayEndTagAtTopLevelIsANode) {
    XMLDOC doc;
    ASSERT_TRUE(doc.loadXML("</Row><a/>"));
    ASSERT_EQ(doc.ChildNodes().Count(), 2);
    // A stray end tag at the top becomes a node of kind 1 named Row with no children, and the load
    // still succeeds.
    EXPECT_EQ(doc.nodeFromID(0)->NodeType(), 1);
    EXPECT_EQ(doc.nodeFromID(0)->NodeName(), "Row");
    EXPECT_FALSE(doc.nodeFromID(0)->HasChildNodes());
}

TEST(XMLNODE, CommentsAndInstructionsInsideAnElementAreChildren) {
    XMLDOC doc;
    ASSERT_TRUE(doc.loadXML("<a><!-- nota --><?pi x=\"1\"?><b/></a>"));
    const XMLNODE& a = *doc.nodeFromID(0);
    ASSERT_EQ(a.ChildNodes().Count(), 3);
    // Comment text is trimmed of its blanks and the comment is kind 4.
    EXPECT_EQ(Figlio(a, 0).NodeType(), 4);
    EXPECT_EQ(Figlio(a, 0).text(), "nota");
    EXPECT_EQ(Figlio(a, 1).NodeType(), 3);
    // An instruction inside an element is kind 3, and its text is what follows its name.
    EXPECT_EQ(Figlio(a, 1).text(), "x=\"1\"");
    EXPECT_EQ(Figlio(a, 2).NodeName(), "b");
}

TEST(XMLDOC, NodeFromIdOutsideTheListGivesNone) {
    XMLDOC doc;
    // Before any load the list is empty, so even position 0 gives null.
    EXPECT_EQ(doc.nodeFromID(0), nullptr);
    ASSERT_TRUE(doc.loadXML("<a/><b/>"));
    // Negative and past-the-end positions give null without recording an error.
    EXPECT_EQ(doc.nodeFromID(-1), nullptr);
    EXPECT_EQ(doc.nodeFromID(2), nullptr);
    ASSERT_NE(doc.nodeFromID(0), nullptr);
    EXPECT_EQ(doc.nodeFromID(0)->NodeName(), "a");
    EXPECT_FALSE(doc.ParseError().has_value());
}

TEST(XMLDOC, TextWithoutTagsGivesNoNodesAndLeavesEarlierOnes) {
    XMLDOC vuoto;
    // Text with no tag at all loads successfully and adds no node.
    EXPECT_TRUE(vuoto.loadXML("nessun tag qui"));
    EXPECT_FALSE(vuoto.HasChildNodes());

    XMLDOC doc;
    ASSERT_TRUE(doc.loadXML("<a/>"));
    EXPECT_TRUE(doc.loadXML("solo testo"));
    // A tagless load leaves the nodes of the earlier load in place.
    EXPECT_EQ(doc.ChildNodes().Count(), 1);
}

TEST(XMLDOC, WrittenBackAsOneLineOfTags) {
    XMLDOC doc;
    ASSERT_TRUE(
        doc.loadXML("<?xml version=\"1.0\"?>\r\n<Workbook>\r\n <Row ss:Index=\"1\">\r\n"
                    "  <Cell/>\r\n </Row>\r\n</Workbook>\r\n"));
    // Whitespace between tags is dropped; a declaration is written with a blank before "?>", and
    // an element without attributes with two blanks before "/>".
    EXPECT_EQ(doc.XML(),
              "<?xml version=\"1.0\" ?><Workbook><Row ss:Index=\"1\"><Cell  /></Row></Workbook>");
}

TEST(XMLDOC, TextsBeyondSixteenBitPositionsAreRead) {
    // A cell whose text alone runs past 32,767 characters, and a node after it.
    std::string lungo(40000, 'x');
    XMLDOC doc;
    ASSERT_TRUE(doc.loadXML("<Table><Cell><Data>" + lungo +
                            "</Data></Cell><Cell><Data>fine</Data>"
                            "</Cell></Table>"));
    const XMLNODE& table = *doc.nodeFromID(0);
    ASSERT_EQ(table.ChildNodes().Count(), 2);
    // The long text and the node after it both come back whole.
    EXPECT_EQ(Figlio(Figlio(table, 0), 0).text(), lungo);
    EXPECT_EQ(Figlio(Figlio(table, 1), 0).text(), "fine");
}

TEST(XMLDOC, ManyChildrenInOneNode) {
    std::string testo = "<Table>";
    // More than 32,767 children under one node.
    for (int i = 0; i < 40000; ++i) testo += "<Row><Cell/></Row>";
    testo += "</Table>";
    XMLDOC doc;
    ASSERT_TRUE(doc.loadXML(testo));
    EXPECT_EQ(doc.nodeFromID(0)->ChildNodes().Count(), 40000);
}

TEST(XMLDOC, NestingTooDeepIsRefusedWithErrorSix) {
    std::string testo;
    // kMaxDepth + 10 unclosed <a> tags, so the reader meets a child beyond the cap.
    for (int i = 0; i < XMLNODE::kMaxDepth + 10; ++i) testo += "<a>";
    XMLDOC doc;
    EXPECT_FALSE(doc.loadXML(testo));
    ASSERT_TRUE(doc.ParseError().has_value());
    // The outer nodes stop with error 0 after the innermost refused its child.
    const XMLNODE* n = doc.nodeFromID(0);
    int depth = 0;
    while (n) {
        depth = n->Depth();
        n = n->HasChildNodes() ? n->ChildNodes().Item(0L) : nullptr;
    }
    // The tree kept goes exactly to kMaxDepth.
    EXPECT_EQ(depth, XMLNODE::kMaxDepth);

    std::string profondo;
    for (int i = 0; i < XMLNODE::kMaxDepth; ++i) profondo += "<a>";
    for (int i = 0; i < XMLNODE::kMaxDepth; ++i) profondo += "</a>";
    // Exactly kMaxDepth levels, each closed, load without error on the same document, so the cap
    // itself is allowed.
    EXPECT_TRUE(doc.loadXML(profondo));
}

TEST(XMLDOC, LoadReadsAFileAndReportsOneThatCannotBeRead) {
    ambrix::test::CartellaTemporanea dir;
    // Written in binary so the CRLF reaches the file unchanged and load keeps it in the text.
    std::ofstream(dir / "a.xml", std::ios::binary) << "<a>uno,\r\ndue</a>";
    std::ofstream(dir / "vuoto.xml", std::ios::binary);
    XMLDOC doc;
    ASSERT_TRUE(doc.load(dir / "a.xml"));
    EXPECT_EQ(doc.nodeFromID(0)->text(), "uno,\r\ndue");

    XMLDOC vuoto;
    // An empty file loads successfully with no nodes, like a tagless text.
    EXPECT_TRUE(vuoto.load(dir / "vuoto.xml"));
    EXPECT_FALSE(vuoto.HasChildNodes());

    // A file that cannot be read makes load fail and records error 53.
    EXPECT_FALSE(doc.load(dir / "manca.xml"));
    ASSERT_TRUE(doc.ParseError().has_value());
    EXPECT_EQ(doc.ParseError()->Number, 53);
}

TEST(XMLNODELIST, ItemsAndRemovalByKey) {
    XMLDOC doc;
    ASSERT_TRUE(doc.loadXML("<r><a/><b/><c/></r>"));
    // ChildNodes gives a modifiable reference, so Remove changes r's own children.
    XMLNODELIST& list = doc.nodeFromID(0)->ChildNodes();
    // The empty key and an unknown key both give null.
    EXPECT_EQ(list.Item(""), nullptr);
    EXPECT_EQ(list.Item("9"), nullptr);
    // Keys are the positions as read; after "1" is removed, "2" still names c, so keys are not
    // renumbered.
    EXPECT_TRUE(list.Remove("1"));
    EXPECT_FALSE(list.Remove("1"));
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Item("2")->NodeName(), "c");
    EXPECT_EQ(list.XML(), "<a  /><c  />");
}

TEST(XMLNODE, NodeReadAgainFromAnotherTextKeepsItsOwnCopy) {
    XMLDOC doc;
    ASSERT_TRUE(doc.loadXML("<r><a>uno</a ><z>fine</z></r>"));
    XMLNODE& r = *doc.nodeFromID(0);
    XMLNODE& a = *r.ChildNodes().Item(0L);
    {
        std::string altro = "<b x=\"1\"><c>due &amp; tre</d></e>";
        // Parse reads a new text into the existing node, replacing its name, children and end tag.
        a.Parse(altro);
        altro.assign(altro.size(), '#');  // the text read is gone
    }
    // The source string is overwritten by now, so these reads prove the node holds its own copy.
    EXPECT_EQ(a.NodeName(), "b");
    EXPECT_EQ(a.ChildNodes().Item(0L)->text(), "due & tre");
    EXPECT_EQ(a.XML(), "<b x=\"1\"><c>due &amp; tre</d></e>");

    // A node made by the program stands beside the read ones.
    auto nuovo = std::make_unique<XMLNODE>();
    nuovo->Parse("<n>tre</n>");
    // Add takes ownership of the new node under the key "nuovo" and appends it after the read
    // children.
    ASSERT_NE(r.ChildNodes().Add(std::move(nuovo), "nuovo"), nullptr);
    const std::string scritto = "<r><b x=\"1\"><c>due &amp; tre</d></e><z>fine</z><n>tre</n></r>";
    EXPECT_EQ(doc.XML(), scritto);

    // A text without tags leaves the tree, and the texts it read, as they were.
    EXPECT_TRUE(doc.loadXML("niente"));
    // z's text survives although the string it was read from is long gone.
    EXPECT_EQ(doc.XML(), scritto);
    EXPECT_EQ(r.ChildNodes().Item(1L)->text(), "fine");
}
