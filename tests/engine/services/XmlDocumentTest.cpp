#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/services/XmlDocument.h"

using engine::XmlDocument;

namespace {

// Expanded, lol3 would hold ten times ten copies of "lol", 300 characters, and each further level
// would multiply that by ten. The text is refused at its document type, which starts at byte 22,
// right after the 21 characters and the newline of the first line.
constexpr const char* kBillionLaughs = R"(<?xml version="1.0"?>
<!DOCTYPE lolz [
  <!ENTITY lol "lol">
  <!ENTITY lol2 "&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;">
  <!ENTITY lol3 "&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;">
]>
<config><IDs xmlURL="&lol3;"/></config>)";

TEST(XmlDocument, ParsesOrRefusesAsTheReadersNeed) {
    struct Case {
        const char* name;
        std::string text;
        const char* errorPart;  // nullptr: accepted
    };
    const Case cases[] = {
        {"good", "<?xml version=\"1.0\"?>\n<config><IDs a=\"1\"/></config>", nullptr},
        {"byte-order mark", "\xEF\xBB\xBF<config/>", nullptr},
        {"comments around the root", "<!-- a -->\n<config/>\n<!-- b -->", nullptr},
        {"billion laughs", kBillionLaughs, "line 2, column 1 (byte 22): a document type"},
        {"external entity", "<!DOCTYPE c [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><c>&x;</c>",
         "document type declaration"},
        {"plain doctype", "<!DOCTYPE config>\n<config/>", "document type declaration"},
        {"doctype inside the root", "<config><!DOCTYPE x></config>", "line 1, column 9 (byte 8)"},
        {"two roots", "<config/>\n<config/>", "line 2, column 1 (byte 10): a second root"},
        {"no root", "<!-- nothing -->", "no root element"},
        {"empty", "", "the text is empty"},
        {"blank", " \n\t", "the text is empty"},
        {"truncated", "<config>\n  <IDs a=\"1\"/>\n",
         "line 2, column 15 (byte 23): Start-end tags mismatch"},
        {"truncated in a value", "<config>\n  <IDs a=\"1", "line 2, column 11 (byte 19)"},
        {"mismatched end", "<a></b>", "Start-end tags mismatch"},
        {"error after a byte-order mark", "\xEF\xBB\xBF<a>\n<b></a>", "line 2, column 6"},
        {"duplicate attribute", "<config>\n <IDs a=\"1\" b=\"2\" a=\"3\"/></config>",
         "line 2, column 2 (byte 10): element <IDs> has the attribute \"a\" twice"},
        {"duplicate on the root", "<config x=\"\" x=\"\"/>", "<config> has the attribute \"x\""},
        {"attribute names are case-sensitive", "<config x=\"1\" X=\"2\"/>", nullptr},
        {"embedded NUL", std::string("<a>\0</a>", 8), "XML error at"},
        {"text after the root", "<config/>\n junk", "line 2, column 2 (byte 11): text after"},
        {"text before the root", "junk<config/>", "line 1, column 1 (byte 0): text before"},
        {"reference after the root", "<config/>&amp;", "text after the root element"},
        {"CDATA after the root", "<config/><![CDATA[x]]>", "text after the root element"},
        {"white space and comments after the root", "<config/>\n\t <!-- x -->\r\n", nullptr},
        {"'<' in an attribute value", "<config>\n <IDs a=\"1<2\"/></config>",
         "line 2, column 2 (byte 10): element <IDs>: attribute \"a\" holds a '<'"},
        {"'<' in a single-quoted value", "<c a='<'/>", "attribute \"a\" holds a '<'"},
        {"escaped '<' in a value", "<c a=\"1&lt;2\" b='&#60;'/>", nullptr},
        {"undeclared entity in a value", "<c>\n<IDs xmlURL=\"a&nbsp;b\"/></c>",
         "line 2, column 1 (byte 4): element <IDs>: attribute \"xmlURL\" holds \"&nbsp;\""},
        {"undeclared entity in text", "<c>\n  x&nbsp;</c>",
         "line 2, column 3 (byte 6): the text of element <c> holds \"&nbsp;\""},
        {"bare ampersand", "<c a=\"x & y\"/>", "holds \"& y\""},
        {"ampersand without its semicolon", "<c a=\"&amp\"/>", "holds \"&amp\""},
        {"reference to character 0", "<c a=\"&#0;\"/>", "holds \"&#0;\""},
        {"reference to a surrogate", "<c>&#xD800;</c>", "holds \"&#xD800;\""},
        {"reference beyond Unicode", "<c a=\"&#x110000;\"/>", "holds \"&#x110000;\""},
        {"reference without digits", "<c a=\"&#x;\"/>", "holds \"&#x;\""},
        {"every predefined and character reference",
         "<c a=\"&lt;&gt;&amp;&apos;&quot;&#9;&#x10FFFF;\">&#65;&#x42;</c>", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        const std::optional<XmlDocument> document = XmlDocument::Parse(c.text, &error);
        if (!c.errorPart) {
            EXPECT_TRUE(document.has_value()) << error;
            continue;
        }
        EXPECT_FALSE(document.has_value());
        EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
    }
    EXPECT_FALSE(XmlDocument::Parse("<a/><b/>").has_value());  // no error text wanted
}

TEST(XmlDocument, ReadsElementsAttributesAndText) {
    const std::string text =
        "<config version=\"2\">\n"
        "  <IDs b=\"2\" a=\"1\" empty=\"\" amp=\"x&amp;y&#x41;\"/>\n"
        "  <Other/>\n"
        "  <IDs a=\"last\">x &lt; y<![CDATA[ <raw> ]]></IDs>\n"
        "</config>";
    std::string error;
    std::optional<XmlDocument> parsed = XmlDocument::Parse(text, &error);
    ASSERT_TRUE(parsed.has_value()) << error;
    // Elements stay usable after the document is moved.
    const XmlDocument::Element root = parsed->Root();
    // root was taken before the move and ids come from the moved document, so the checks below
    // need both to see the same tree.
    const XmlDocument document = std::move(*parsed);

    EXPECT_EQ(root.Name(), "config");
    EXPECT_EQ(root.GetAttribute("version"), "2");
    EXPECT_EQ(root.Children().size(), 3u);
    const std::vector<XmlDocument::Element> ids = document.Root().Children("IDs");
    ASSERT_EQ(ids.size(), 2u);
    EXPECT_TRUE(root.Children("ids").empty());

    EXPECT_EQ(ids[0].GetAttribute("a"), "1");
    // An attribute that is present but empty gives "", and an absent one gives nullopt. Names
    // match by exact case, so "A" counts as absent.
    EXPECT_EQ(ids[0].GetAttribute("empty"), "");
    EXPECT_EQ(ids[0].GetAttribute("A"), std::nullopt);
    EXPECT_EQ(ids[0].GetAttribute("missing"), std::nullopt);
    // The entity &amp; becomes & and the character reference &#x41; becomes A.
    EXPECT_EQ(ids[0].GetAttribute("amp"), "x&yA");
    std::vector<std::string> names;
    for (const auto& attribute : ids[0].Attributes()) names.push_back(attribute.name);
    EXPECT_EQ(names, (std::vector<std::string>{"b", "a", "empty", "amp"}));

    EXPECT_EQ(ids[1].GetAttribute("a"), "last");
    // Text joins the plain part, with &lt; decoded, and the CDATA part, whose markup and spaces
    // are kept as they are.
    EXPECT_EQ(ids[1].Text(), "x < y <raw> ");
    EXPECT_EQ(ids[0].Text(), "");
    // An element's position is that of its opening bracket; two spaces of indentation put it in
    // column 3.
    EXPECT_EQ(std::make_pair(ids[0].Line(), ids[0].Column()), std::make_pair(2ul, 3ul));
    EXPECT_EQ(std::make_pair(ids[1].Line(), ids[1].Column()), std::make_pair(4ul, 3ul));
    EXPECT_EQ(std::make_pair(root.Line(), root.Column()), std::make_pair(1ul, 1ul));
}

// The duplicate check walks every element without recursion.
TEST(XmlDocument, ChecksDeeplyNestedDocuments) {
    // Deep enough that one call per level could exhaust the stack. The duplicate sits in the
    // innermost element, so the check has to get all the way down to find it.
    constexpr int kDepth = 200000;
    std::string text;
    for (int i = 0; i < kDepth; ++i) text += "<e>";
    text += "<leaf k=\"1\" k=\"2\"/>";
    for (int i = 0; i < kDepth; ++i) text += "</e>";
    std::string error;
    EXPECT_FALSE(XmlDocument::Parse(text, &error).has_value());
    EXPECT_NE(error.find("<leaf> has the attribute \"k\" twice"), std::string::npos) << error;

    // Renames the second k to j, which removes the only error and shows that the depth alone is
    // accepted.
    text.replace(text.find("k=\"2\""), 5, "j=\"2\"");
    EXPECT_TRUE(XmlDocument::Parse(text, &error).has_value()) << error;
}

}  // namespace
