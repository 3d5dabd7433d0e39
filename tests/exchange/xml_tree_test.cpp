/*
 * Checks how XML text becomes a tree of tags and what is reported when it cannot be read. Each
 * test passes literal text through Parsed, then looks at the status, the tags below the root, and
 * the log or dump. The root is a holder at depth 0 that carries the attributes of the XML
 * declaration; the file's top element is its first child.
 */
#include <gtest/gtest.h>

#include "exchange/xml_tree.h"

namespace quarin::exchange {
namespace {

// Loading has to come before parsing. The document is returned even when parsing failed, so a test
// must check the status itself. Tags are reached by reference and pointer, so the test has to keep
// the returned document while it uses them.
XmlDocument Parsed(const char* text) {
    XmlDocument document;
    document.LoadBytes(QByteArray(text));
    document.Parse();
    return document;
}

TEST(XmlTreeTest, BuildsTheTreeWithUpperCaseNamesDepthsAndDeclarationAttributes) {
    // Names are given in mixed case and looked up in capitals below, since elements and attributes
    // are both stored in upper case.
    const XmlDocument document = Parsed(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
        "<InstrumentToPc>\r\n"
        "  <Version>1.0.0</Version>\r\n"
        "  <Customer customerId=\"4711\">\r\n"
        "    <Address><Name>Maier</Name></Address>\r\n"
        "    tail \r\n"
        "  </Customer>\r\n"
        "</InstrumentToPc>\r\n");
    ASSERT_EQ(document.Status(), XmlStatus::Read);
    EXPECT_EQ(document.StatusText(), "Succesful read");
    const XmlTag& root = document.Root();
    EXPECT_EQ(root.Depth, 0);
    EXPECT_EQ(root.AttributeValue(u"VERSION"), "1.0");
    EXPECT_EQ(root.AttributeValue(u"ENCODING"), "UTF-8");
    ASSERT_EQ(root.Children().size(), 1u);
    const XmlTag& top = *root.Children()[0];
    EXPECT_EQ(top.Name, "INSTRUMENTTOPC");
    EXPECT_EQ(top.Depth, 1);
    EXPECT_EQ(top.ChildText(u"VERSION"), "1.0.0");
    const XmlTag* customer = top.FirstChild(u"CUSTOMER");
    ASSERT_NE(customer, nullptr);
    EXPECT_EQ(customer->Depth, 2);
    EXPECT_EQ(customer->AttributeValue(u"CUSTOMERID"), "4711");
    EXPECT_EQ(customer->AttributeValue(u"customerId"), "");  // names compare exactly
    // The text after the last child, leading whitespace dropped, trailing kept
    // (line ends come normalised to LF, as XML has them).
    EXPECT_EQ(customer->Text, "tail \n  ");
    EXPECT_EQ(customer->FirstChild(u"ADDRESS")->ChildText(u"NAME"), "Maier");
    // Depth counts from the root: INSTRUMENTTOPC 1, CUSTOMER 2, ADDRESS 3, NAME 4.
    EXPECT_EQ(customer->FirstChild(u"ADDRESS")->FirstChild(u"NAME")->Depth, 4);
    EXPECT_FALSE(top.HasChild(u"FIREPLACE"));
    // An absent child gives the same empty text as an empty one; HasChild is what tells them
    // apart.
    EXPECT_EQ(top.ChildText(u"FIREPLACE"), "");
}

TEST(XmlTreeTest, FindChildWalksSiblingsOfOneNameInOrder) {
    const XmlDocument document = Parsed("<A><B>1</B><C>x</C><B>2</B><B>3</B></A>");
    const XmlTag& a = *document.Root().Children()[0];
    // A null iterator starts the search. Each call moves it to the next B, passing over C, and the
    // call after the third B sets it back to null, which ends the loop.
    const XmlTag* iterator = nullptr;
    QStringList seen;
    while (a.FindChild(u"B", &iterator))
        seen << iterator->Text;
    EXPECT_EQ(seen, QStringList({"1", "2", "3"}));
    EXPECT_EQ(iterator, nullptr);
    // An iterator of another parent starts from the first child.
    const XmlTag* foreign = &a;
    ASSERT_NE(a.FindChild(u"B", &foreign), nullptr);
    EXPECT_EQ(foreign->Text, "1");
}

TEST(XmlTreeTest, AcceptsWhatAStandardParserAccepts) {
    const XmlDocument document = Parsed(
        "<?xml version=\"1.0\"?>\n"
        "<!-- written by the analyser -->\n"
        "<A>\n"
        "  <EMPTY unit=\"UNIT_PPM\"/>\n"
        "  <T>M&amp;M &lt;1&gt;</T>\n"
        "  <D><![CDATA[a<b]]></D>\n"
        "  <!-- between -->\n"
        "</A>\n");
    ASSERT_EQ(document.Status(), XmlStatus::Read) << document.ErrorMessage().toStdString();
    const XmlTag& a = *document.Root().Children()[0];
    ASSERT_TRUE(a.HasChild(u"EMPTY"));
    // The element exists but has no text, unlike a missing one.
    EXPECT_EQ(a.FirstChild(u"EMPTY")->Text, "");
    EXPECT_EQ(a.FirstChild(u"EMPTY")->AttributeValue(u"UNIT"), "UNIT_PPM");
    EXPECT_EQ(a.ChildText(u"T"), "M&M <1>");
    EXPECT_EQ(a.ChildText(u"D"), "a<b");
}

TEST(XmlTreeTest, MalformedFileReportsMessageLineAndKeepsTheTreeReadSoFar) {
    struct Case {
        const char* name;
        const char* text;
        int line;
        const char* lineText;
    };
    const Case cases[] = {
        {"mismatched close", "<A>\r\n<B>1</B>\r\n<C>2</D>\r\n</A>\r\n", 3, "<C>2</D>"},
        {"unclosed file", "<A>\n<B>1</B>\n", 3, ""},
        {"bad attribute", "<A>\n<B x=1>1</B>\n</A>\n", 2, "<B x=1>1</B>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const XmlDocument document = Parsed(c.text);
        EXPECT_EQ(document.Status(), XmlStatus::ParseError);
        EXPECT_EQ(document.StatusText(), "Parse error");
        EXPECT_FALSE(document.ErrorMessage().isEmpty());
        EXPECT_EQ(document.ErrorLineNumber(), c.line);
        EXPECT_EQ(document.ErrorLine(), c.lineText);
        ASSERT_EQ(document.Root().Children().size(), 1u);
        EXPECT_EQ(document.Root().Children()[0]->Name, "A");
        // On failure the log closes with the status text followed by the parser's message.
        EXPECT_EQ(document.Log().back(), document.ErrorMessage());
        EXPECT_EQ(document.Log()[document.Log().size() - 2], "Parse error");
    }
    const XmlDocument mismatched = Parsed(cases[0].text);
    EXPECT_EQ(mismatched.Root().Children()[0]->ChildText(u"B"), "1");
}

TEST(XmlTreeTest, LogAndDumpShowEveryElementAndAttribute) {
    const XmlDocument document = Parsed("<?xml version=\"1.0\"?>\n<A>\n<B k=\"v\">t</B>\n</A>");
    // The log follows the order in which elements close, so B with depth 2 comes before A with
    // depth 1. The dashes before an attribute show its depth too: one for the root, two for B. The
    // last entry is the error message, empty after a successful read.
    EXPECT_EQ(document.Log(), QStringList({"4 Lines", " - Attr VERSION=1.0", "2 B=t",
                                           " -- Attr K=v", "1 A=", "Succesful read", ""}));
    // The dump starts from the top instead, with the parent before its child and indentation for
    // depth.
    EXPECT_EQ(document.DumpTree(),
              QStringList({"- VERSION = 1.0", "A = ", "  B = t", "  - K = v"}));
}

}  // namespace
}  // namespace quarin::exchange
