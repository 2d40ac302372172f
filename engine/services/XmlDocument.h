#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

/// A read-only XML document (pugixml underneath). Parse takes only well-formed XML and refuses
/// what the configuration readers must not take: a document type declaration (its entities are
/// never expanded, but such a document is refused outright), no root element or more than one,
/// text before or after the root element, a '<' inside an attribute value, an entity reference
/// other than the five XML predefines and character references to allowed characters, an
/// attribute given twice on one element (which of the two a reader takes would be a guess),
/// and any parse error. The library itself lets the text, the '<' and unknown entities through
/// (dropping the text, keeping the rest literally), so they are checked here. A UTF-8
/// byte-order mark is accepted.
class XmlDocument {
  private:
    struct Impl;

  public:
    /// One attribute, as written.
    struct Attribute {
        std::string name;
        std::string value;
    };

    /// An element of a document. A view: valid only while its XmlDocument lives.
    class Element {
      public:
        /// The tag name.
        std::string Name() const;
        /// The child elements in document order; with a name, only those of that name
        /// (case-sensitive).
        std::vector<Element> Children() const;
        std::vector<Element> Children(std::string_view name) const;
        /// The value of the attribute `name` (case-sensitive), or nothing when absent.
        std::optional<std::string> GetAttribute(std::string_view name) const;
        /// Every attribute in document order.
        std::vector<Attribute> Attributes() const;
        /// The text directly inside the element (its text and CDATA children, joined);
        /// entity and character references already replaced.
        std::string Text() const;
        /// Where the element starts in the parsed text: 1-based line and column (in bytes).
        std::size_t Line() const;
        std::size_t Column() const;

      private:
        friend class XmlDocument;
        Element(const Impl* document, const void* node) : document(document), node(node) {}
        /// The child elements, only those called `name` when one is given.
        std::vector<Element> ChildElements(std::optional<std::string_view> name) const;
        /// Line and column of the element's '<'.
        std::pair<std::size_t, std::size_t> Start() const;

        const Impl* document;  // outlives moves of the XmlDocument
        const void* node;      // the library's node, kept opaque here
    };

    /// Parses `text` (UTF-8). On refusal returns nothing and, when `error` is given, fills it
    /// with what is wrong and where (line, column and byte offset).
    static std::optional<XmlDocument> Parse(std::string_view text, std::string* error = nullptr);

    XmlDocument(XmlDocument&&) noexcept;
    XmlDocument& operator=(XmlDocument&&) noexcept;
    ~XmlDocument();

    /// The one root element.
    Element Root() const;

  private:
    explicit XmlDocument(std::unique_ptr<Impl> impl);

    std::unique_ptr<Impl> impl;
};

}  // namespace engine
