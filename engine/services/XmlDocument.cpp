/*
 * Turns UTF-8 text into a pugixml tree, refuses trees that break the rules, and serves elements as
 * light views on the rest. Parse indexes the lines first, so that a refusal can name its place,
 * then loads the text, checks the top level and walks the elements for repeated attributes. The
 * views hold raw pointers to the Impl and a node; lookups copy strings out and leave the tree as
 * it is.
 */
#include "engine/services/XmlDocument.h"

#include <algorithm>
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

}  // namespace

// pugixml parses its own copy of the text, so the caller's buffer need not outlive Parse.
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
    // The shared way out on refusal; on success `error` keeps whatever it held.
    auto refuse = [&](const std::string& why) -> std::optional<XmlDocument> {
        if (error)
            *error = why;
        return std::nullopt;
    };

    // parse_doctype keeps a declaration as a node, so it can be refused below rather than
    // silently dropped.
    const pugi::xml_parse_result result = impl->document.load_buffer(
        text.data(), text.size(), pugi::parse_default | pugi::parse_doctype, pugi::encoding_utf8);
    if (result.status == pugi::status_no_document_element) {
        if (text.find_first_not_of(" \t\r\n", impl->bomLength) == std::string_view::npos) {
            return refuse("XML error: the text is empty, there is no root element");
        }
        return refuse("XML error: no root element");
    }
    if (result.status != pugi::status_ok) {
        return refuse("XML error at " + impl->Where(static_cast<std::size_t>(result.offset)) +
                      ": " + result.description());
    }

    pugi::xml_node root;
    for (pugi::xml_node node : impl->document.children()) {
        const std::size_t start = Impl::StartOf(node, text);
        if (node.type() == pugi::node_doctype) {
            return refuse("XML refused at " + impl->Where(start) +
                          ": a document type declaration (<!DOCTYPE ...>) is not allowed");
        }
        if (node.type() != pugi::node_element)
            continue;
        if (root) {
            return refuse("XML refused at " + impl->Where(start) + ": a second root element <" +
                          node.name() + "> after <" + root.name() + ">");
        }
        root = node;
    }
    if (!root)
        return refuse("XML error: no root element");

    // Every element, without recursion: a deeply nested document must not exhaust the stack.
    std::unordered_set<std::string_view> seen;
    for (pugi::xml_node node = root; node;) {
        if (node.type() == pugi::node_element) {
            // Names must differ within one element only. The views in the set point into the
            // document's own strings, which stay in place during the walk.
            seen.clear();
            for (pugi::xml_attribute attribute : node.attributes()) {
                if (!seen.insert(attribute.name()).second) {
                    return refuse("XML refused at " + impl->Where(Impl::StartOf(node, text)) +
                                  ": element <" + node.name() + "> has the attribute \"" +
                                  attribute.name() + "\" twice");
                }
            }
        }
        // Depth first: down to the first child, else to the next sibling, else up until a parent
        // has one. If root a holds b and d, and b holds c, the order is a, b, c, d: from c it
        // climbs to b, whose sibling is d. Back at the root the walk ends.
        if (node.first_child()) {
            node = node.first_child();
            continue;
        }
        while (node && node != root && !node.next_sibling()) node = node.parent();
        node = node == root ? pugi::xml_node() : node.next_sibling();
    }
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
