#include "engine/services/XmlDocument.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <unordered_set>

#include <pugixml.hpp>

namespace engine {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

pugi::xml_node NodeOf(const void* node) {
    // The handle is the library's node pointer; xml_node is a thin wrapper around it.
    return pugi::xml_node(static_cast<pugi::xml_node_struct*>(const_cast<void*>(node)));
}

const void* HandleOf(pugi::xml_node node) {
    return node.internal_object();
}

// Both passes read the text as a fragment: text at the top level becomes a node that can be
// refused, where the library would otherwise drop it.
constexpr unsigned kDecoded = pugi::parse_default | pugi::parse_doctype | pugi::parse_fragment;
constexpr unsigned kAsWritten = kDecoded & ~pugi::parse_escapes;

constexpr std::array<std::string_view, 5> kPredefinedEntities = {"lt", "gt", "amp", "apos", "quot"};

// A character XML allows in a document (#x9 | #xA | #xD | [#x20-#xD7FF] | [#xE000-#xFFFD] |
// [#x10000-#x10FFFF]).
bool IsXmlCharacter(std::uint32_t code) {
    return code == 0x9 || code == 0xA || code == 0xD || (code >= 0x20 && code <= 0xD7FF) ||
           (code >= 0xE000 && code <= 0xFFFD) || (code >= 0x10000 && code <= 0x10FFFF);
}

// True for the body of a reference (between '&' and ';') that XML defines without a
// document type: a predefined entity or a character reference to an allowed character.
bool IsKnownReference(std::string_view body) {
    if (std::find(kPredefinedEntities.begin(), kPredefinedEntities.end(), body) !=
        kPredefinedEntities.end()) {
        return true;
    }
    if (!body.starts_with('#'))
        return false;
    body.remove_prefix(1);
    int base = 10;
    if (body.starts_with('x')) {
        body.remove_prefix(1);
        base = 16;
    }
    std::uint32_t code = 0;
    const char* end = body.data() + body.size();
    auto [last, failure] = std::from_chars(body.data(), end, code, base);
    return !body.empty() && failure == std::errc() && last == end && IsXmlCharacter(code);
}

// The first '&' of `raw` (a value as written) that does not start a known reference, shown
// as written; nothing when every one does.
std::optional<std::string> UnknownReference(std::string_view raw) {
    constexpr std::size_t kShown = 16;
    for (std::size_t at = raw.find('&'); at != std::string_view::npos; at = raw.find('&', at + 1)) {
        const std::size_t semicolon = raw.find(';', at + 1);
        if (semicolon == std::string_view::npos ||
            !IsKnownReference(raw.substr(at + 1, semicolon - at - 1))) {
            const std::size_t length =
                semicolon == std::string_view::npos ? kShown : std::min(kShown, semicolon - at + 1);
            return std::string(raw.substr(at, length));
        }
    }
    return std::nullopt;
}

// Why the value `raw` (as written) of attribute `name` is not well-formed, or nothing.
std::optional<std::string> BadAttributeValue(std::string_view name, std::string_view raw) {
    if (raw.find('<') != std::string_view::npos)
        return "attribute \"" + std::string(name) + "\" holds a '<' (written &lt; in XML)";
    if (std::optional<std::string> reference = UnknownReference(raw)) {
        return "attribute \"" + std::string(name) + "\" holds \"" + *reference +
               "\", which is no reference XML defines (&lt; &gt; &amp; &apos; &quot; or &#...;)";
    }
    return std::nullopt;
}

}  // namespace

struct XmlDocument::Impl {
    pugi::xml_document document;
    std::size_t bomLength = 0;
    std::vector<std::size_t> lineStarts;  // byte offset of each line's first byte

    void IndexLines(std::string_view text) {
        bomLength = text.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0;
        lineStarts.assign(1, bomLength);
        for (std::size_t i = bomLength; i < text.size(); ++i) {
            if (text[i] == '\n')
                lineStarts.push_back(i + 1);
        }
    }

    // 1-based line and column of a byte offset of the text.
    std::pair<std::size_t, std::size_t> Position(std::size_t offset) const {
        offset = std::max(offset, bomLength);
        auto next = std::upper_bound(lineStarts.begin(), lineStarts.end(), offset);
        std::size_t line = static_cast<std::size_t>(next - lineStarts.begin());
        return {line, offset - lineStarts[line - 1] + 1};
    }

    std::string Where(std::size_t offset) const {
        auto [line, column] = Position(offset);
        return "line " + std::to_string(line) + ", column " + std::to_string(column) + " (byte " +
               std::to_string(offset) + ")";
    }

    // Why a document read as written is not one the readers may take, or nothing: a document
    // type declaration, text outside the root element, no root or more than one, an
    // attribute given twice, a '<' in a value, an entity reference XML does not define.
    std::optional<std::string> Refusal(const pugi::xml_document& written,
                                       std::string_view text) const {
        pugi::xml_node root;
        for (pugi::xml_node node : written.children()) {
            const std::size_t start = StartOf(node, text);
            switch (node.type()) {
                case pugi::node_doctype:
                    return "XML refused at " + Where(start) +
                           ": a document type declaration (<!DOCTYPE ...>) is not allowed";
                case pugi::node_pcdata:
                case pugi::node_cdata:
                    return "XML error at " + Where(TextStart(node, text)) + ": text " +
                           (root ? "after" : "before") + " the root element";
                case pugi::node_element:
                    if (root) {
                        return "XML refused at " + Where(start) + ": a second root element <" +
                               node.name() + "> after <" + root.name() + ">";
                    }
                    root = node;
                    break;
                default:
                    break;
            }
        }
        if (!root) {
            if (text.find_first_not_of(" \t\r\n", bomLength) == std::string_view::npos)
                return "XML error: the text is empty, there is no root element";
            return "XML error: no root element";
        }
        return RefusalInside(root, text);
    }

    // The checks of every node under `root`, without recursion: a deeply nested document
    // must not exhaust the stack.
    std::optional<std::string> RefusalInside(pugi::xml_node root, std::string_view text) const {
        std::unordered_set<std::string_view> seen;
        for (pugi::xml_node node = root; node;) {
            if (node.type() == pugi::node_element) {
                seen.clear();
                for (pugi::xml_attribute attribute : node.attributes()) {
                    if (!seen.insert(attribute.name()).second) {
                        return "XML refused at " + Where(StartOf(node, text)) + ": element <" +
                               node.name() + "> has the attribute \"" + attribute.name() +
                               "\" twice";
                    }
                    if (auto why = BadAttributeValue(attribute.name(), attribute.value())) {
                        return "XML error at " + Where(StartOf(node, text)) + ": element <" +
                               node.name() + ">: " + *why;
                    }
                }
            } else if (node.type() == pugi::node_pcdata) {
                if (auto reference = UnknownReference(node.value())) {
                    return "XML error at " + Where(TextStart(node, text)) +
                           ": the text of element <" + node.parent().name() + "> holds \"" +
                           *reference + "\", which is no reference XML defines";
                }
            }
            if (node.first_child()) {
                node = node.first_child();
                continue;
            }
            while (node && node != root && !node.next_sibling()) node = node.parent();
            node = node == root ? pugi::xml_node() : node.next_sibling();
        }
        return std::nullopt;
    }

    // The offset of the first character of a text node that is not white space.
    static std::size_t TextStart(pugi::xml_node node, std::string_view text) {
        const std::ptrdiff_t at = node.offset_debug();
        if (at < 0)
            return 0;
        const std::size_t first = text.find_first_not_of(" \t\r\n", static_cast<std::size_t>(at));
        return first == std::string_view::npos ? static_cast<std::size_t>(at) : first;
    }

    // The offset of the '<' that opens `node`: the library gives the name's offset.
    static std::size_t StartOf(pugi::xml_node node, std::string_view text) {
        // Node kinds open with markup of different lengths, so the '<' is searched backwards from
        // the reported offset. With no usable offset the start of the text is taken.
        std::ptrdiff_t at = node.offset_debug();
        if (at <= 0)
            return 0;
        std::size_t open = text.rfind('<', static_cast<std::size_t>(at));
        return open == std::string_view::npos ? 0 : open;
    }
};

XmlDocument::XmlDocument(std::unique_ptr<Impl> impl) : impl(std::move(impl)) {}
// Defaulted here, where Impl is complete, because unique_ptr must be able to delete it. A
// moved-from document has no Impl, so Root must not be called on it.
XmlDocument::XmlDocument(XmlDocument&&) noexcept = default;
XmlDocument& XmlDocument::operator=(XmlDocument&&) noexcept = default;
XmlDocument::~XmlDocument() = default;

std::optional<XmlDocument> XmlDocument::Parse(std::string_view text, std::string* error) {
    auto impl = std::make_unique<Impl>();
    impl->IndexLines(text);
    auto refuse = [&](const std::string& why) -> std::optional<XmlDocument> {
        if (error)
            *error = why;
        return std::nullopt;
    };

    // First pass as written (references left as they stand) and as a fragment, so that what
    // the library would accept or drop unseen can be refused: text outside the root, a '<' in
    // a value, an entity XML does not define. parse_doctype keeps a declaration as a node,
    // so it is refused rather than silently dropped.
    pugi::xml_document written;
    const pugi::xml_parse_result result =
        written.load_buffer(text.data(), text.size(), kAsWritten, pugi::encoding_utf8);
    if (result.status != pugi::status_ok) {
        return refuse("XML error at " + impl->Where(static_cast<std::size_t>(result.offset)) +
                      ": " + result.description());
    }
    if (std::optional<std::string> why = impl->Refusal(written, text))
        return refuse(*why);

    // Well-formed: parse again with references replaced; the tree has the same shape.
    const pugi::xml_parse_result decoded =
        impl->document.load_buffer(text.data(), text.size(), kDecoded, pugi::encoding_utf8);
    if (decoded.status != pugi::status_ok)
        return refuse(std::string("XML error: ") + decoded.description());
    return XmlDocument(std::move(impl));
}

XmlDocument::Element XmlDocument::Root() const {
    // Parse let through just one top-level element, so the first one found is the root.
    return Element(impl.get(), HandleOf(impl->document.document_element()));
}

std::string XmlDocument::Element::Name() const {
    return NodeOf(node).name();
}

std::vector<XmlDocument::Element> XmlDocument::Element::Children() const {
    return ChildElements(std::nullopt);
}

std::vector<XmlDocument::Element> XmlDocument::Element::Children(std::string_view name) const {
    return ChildElements(name);
}

std::vector<XmlDocument::Element> XmlDocument::Element::ChildElements(
    std::optional<std::string_view> name) const {
    std::vector<Element> children;
    for (pugi::xml_node child : NodeOf(node).children()) {
        if (child.type() == pugi::node_element && (!name || *name == child.name())) {
            children.push_back(Element(document, HandleOf(child)));
        }
    }
    return children;
}

std::optional<std::string> XmlDocument::Element::GetAttribute(std::string_view name) const {
    // The first match is the only one, as Parse refuses repeated names. An attribute with an empty
    // value yields an empty string, not nothing.
    for (pugi::xml_attribute attribute : NodeOf(node).attributes()) {
        if (name == attribute.name())
            return std::string(attribute.value());
    }
    return std::nullopt;
}

std::vector<XmlDocument::Attribute> XmlDocument::Element::Attributes() const {
    std::vector<Attribute> attributes;
    for (pugi::xml_attribute attribute : NodeOf(node).attributes()) {
        attributes.push_back({attribute.name(), attribute.value()});
    }
    return attributes;
}

std::string XmlDocument::Element::Text() const {
    std::string text;
    // Direct children only: for an element holding x, a child element around y, then z, the result
    // is "xz". Text nodes of whitespace alone are missing, since pugixml's default flags do not
    // keep them.
    for (pugi::xml_node child : NodeOf(node).children()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
            text += child.value();
        }
    }
    return text;
}

std::size_t XmlDocument::Element::Line() const {
    return Start().first;
}

std::size_t XmlDocument::Element::Column() const {
    return Start().second;
}

std::pair<std::size_t, std::size_t> XmlDocument::Element::Start() const {
    // The library gives the offset of the name; the element starts at the '<' before it.
    std::ptrdiff_t at = NodeOf(node).offset_debug();
    // An element's name follows its '<' directly, so one step back is enough; the text that
    // StartOf searches is no longer at hand.
    return document->Position(at > 0 ? static_cast<std::size_t>(at - 1) : 0);
}

}  // namespace engine
