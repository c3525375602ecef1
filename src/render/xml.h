#pragma once
// The program's own XML reader, made for the SpreadsheetML print templates.
//
// It works on the text with plain substring searches: a tag runs from a "<" to the first
// ">" after it (quotes, comments and CDATA are not looked into), names are plain names
// ("ss:StyleID" is one name), attribute values stand between double quotes, and nothing is
// validated. Element text and attribute values are read with the five named entities and
// the numeric character references decoded; everything else (and the written-back XML)
// stays as the template has it.
//
// Every member traps its own failures: it reports them through HandleXMLError and returns
// what it had so far. The parsing members also record the failure as the owner document's
// ParseError, so that a damaged text still gives the tree read up to the fault.
//
// Tag kinds (TagType): 0 none, 1 end tag, 2 element, 3 processing instruction,
// 4 comment, 5 CDATA section, 6 document type, 7 entity, 8 attribute list, 9 element
// declaration.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace ambrix {

class XMLDOC;
class XMLNODE;

inline constexpr int kXMLTagNone = 0;
inline constexpr int kXMLTagEnd = 1;
inline constexpr int kXMLTagElement = 2;
inline constexpr int kXMLTagProcessing = 3;
inline constexpr int kXMLTagComment = 4;
inline constexpr int kXMLTagCData = 5;
inline constexpr int kXMLTagDocType = 6;
inline constexpr int kXMLTagEntity = 7;
inline constexpr int kXMLTagAttList = 8;
inline constexpr int kXMLTagElementDecl = 9;

// A failure of the reader: its number and description. Number 0 marks a text that ran out
// (no tag where one was needed); 5 a piece that cannot be cut (an attribute value without
// its double quotes); 6 nesting too deep; 53 a file that cannot be read.
struct XMLError {
    int Number = 0;
    std::string Description;
};

// The one place where the reader's failures go: the failing member ("XMLTAG.Parse"), the
// error, a line number and a text. Nothing is shown to the user; a handler may log.
using XMLErrorHandler = std::function<void(const std::string& source, const XMLError& error,
                                           int line, const std::string& text)>;
void HandleXMLError(const std::string& source, const XMLError& error, int line,
                    const std::string& text);
// Installs a handler (an empty one removes it).
void SetXMLErrorHandler(XMLErrorHandler handler);

// Element text and attribute values as read: &lt; &gt; &amp; &quot; &apos; and &#n; / &#xh;
// decoded; anything else (an unknown or malformed reference) stays as written.
std::string XMLDecode(std::string_view text);
// A value made safe to stand in element text or a quoted attribute value.
std::string XMLEscape(std::string_view text);

namespace xmldetail {

// An ordered list that owns its items, each under an optional unique text key; insertion
// order is the order of enumeration.
template <class T>
class KeyedList {
public:
    struct Entry {
        std::string key;
        std::unique_ptr<T> item;
    };

    class Iterator {
    public:
        using Base = typename std::vector<Entry>::const_iterator;
        explicit Iterator(Base it) : it_(it) {}
        T& operator*() const { return *it_->item; }
        T* operator->() const { return it_->item.get(); }
        Iterator& operator++() {
            ++it_;
            return *this;
        }
        bool operator==(const Iterator& o) const { return it_ == o.it_; }

    private:
        Base it_;
    };

    long Count() const { return static_cast<long>(entries_.size()); }
    Iterator begin() const { return Iterator(entries_.begin()); }
    Iterator end() const { return Iterator(entries_.end()); }

    T* Find(const std::string& key) const {
        if (positional_) {
            std::size_t i = 0;
            return Position(key, i) && i < entries_.size() ? entries_[i].item.get() : nullptr;
        }
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : entries_[it->second].item.get();
    }
    // Null when the key is already present (the item is then released).
    T* Add(std::unique_ptr<T> item, const std::string& key) {
        if (!key.empty() && Find(key)) return nullptr;
        std::size_t i = 0;
        if (positional_ && !(Position(key, i) && i == entries_.size())) {
            positional_ = false;
            Reindex();
        }
        if (!positional_ && !key.empty()) index_.emplace(key, entries_.size());
        entries_.push_back({key, std::move(item)});
        return entries_.back().item.get();
    }
    bool RemoveAt(std::size_t i) {
        if (i >= entries_.size()) return false;
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
        positional_ = false;
        Reindex();
        return true;
    }
    bool RemoveKey(const std::string& key) {
        if (positional_) {
            std::size_t i = 0;
            return Position(key, i) && RemoveAt(i);
        }
        auto it = index_.find(key);
        return it != index_.end() && RemoveAt(it->second);
    }

private:
    // The reader keys every item by its position written in decimal ("0", "1", ...): while
    // all keys are so, a key is resolved by its number and no index is kept.
    static bool Position(const std::string& key, std::size_t& i) {
        if (key.empty() || key.size() > 9 || (key[0] == '0' && key.size() > 1)) return false;
        i = 0;
        for (char c : key) {
            if (c < '0' || c > '9') return false;
            i = i * 10 + static_cast<std::size_t>(c - '0');
        }
        return true;
    }
    void Reindex() {
        index_.clear();
        for (std::size_t i = 0; i < entries_.size(); ++i)
            if (!entries_[i].key.empty()) index_.emplace(entries_[i].key, i);
    }
    std::vector<Entry> entries_;
    std::unordered_map<std::string, std::size_t> index_;
    bool positional_ = true;
};

}  // namespace xmldetail

// One name="value" pair of a tag.
class XMLATTRIBUTE {
public:
    XMLNODE* Parent() const { return parent_; }
    XMLDOC* OwnerDocument() const { return owner_; }
    // name="value", the value as written.
    std::string XML() const;
    const std::string& name() const { return name_; }
    // The value with its references decoded.
    std::string Value() const;
    // The value exactly as it stands between the quotes (trimmed of blanks).
    const std::string& RawValue() const { return value_; }

    // Used by the reader's own classes.
    void SetOwner(XMLDOC* document) { owner_ = document; }
    void SetParentNode(XMLNODE* node) { parent_ = node; }
    // Reads name="value" from the front of the text; gives what follows the closing quote.
    std::string Parse(std::string_view text);

private:
    std::string name_;
    std::string value_;
    XMLDOC* owner_ = nullptr;
    XMLNODE* parent_ = nullptr;
};

// The attributes of one tag, in the order read, keyed "0", "1", ...
class XMLATTRIBUTES {
public:
    // The attribute under the key (Item(0) is the first one a tag read); null for an empty
    // or unknown key (the latter is reported).
    XMLATTRIBUTE* Item(std::string_view key) const;
    XMLATTRIBUTE* Item(long index) const { return Item(std::to_string(index)); }
    long Count() const { return list_.Count(); }
    auto begin() const { return list_.begin(); }
    auto end() const { return list_.end(); }
    // The attributes' XML separated by single blanks.
    std::string XML() const;
    // The first attribute with exactly this name, or null.
    XMLATTRIBUTE* getNamedItem(std::string_view name) const;

    // Stores the attribute under the trimmed key (no key when empty); null, with nothing
    // stored, when the key is taken.
    XMLATTRIBUTE* Add(std::unique_ptr<XMLATTRIBUTE> item, std::string_view key);
    // By 1-based position, or by key; false (reported) when there is no such attribute.
    bool Remove(long position);
    bool Remove(std::string_view key);

private:
    xmldetail::KeyedList<XMLATTRIBUTE> list_;
};

// One markup tag cut from the front of a text.
class XMLTAG {
public:
    XMLNODE* Parent() const { return parent_; }
    XMLDOC* OwnerDocument() const { return owner_; }
    XMLATTRIBUTES& Attributes() { return attributes_; }
    const XMLATTRIBUTES& Attributes() const { return attributes_; }
    // The tag written back: one blank between the name and each attribute, nothing
    // escaped.
    std::string XML() const;
    // Reads the next tag of the text into this tag and gives the text after it (a view into
    // xmlStr); the whole text when it holds no tag.
    std::string_view Parse(std::string_view xmlStr);
    int TagType() const { return tagType_; }
    bool IsTerminated() const { return isTerminated_; }
    const std::string& name() const { return name_; }
    // The inner text of a comment, CDATA section or declaration.
    const std::string& Value() const { return value_; }

    // Used by the reader's own classes.
    void SetOwner(XMLDOC* document) { owner_ = document; }
    void SetParentNode(XMLNODE* node) { parent_ = node; }

private:
    void Fail(const char* member, const XMLError& error, int line);
    void LoadAttributes(std::string_view tag);
    // The inner text of a comment, CDATA section or declaration: the tag without its
    // markers.
    std::string GetValue(std::string_view tag, std::string_view open, std::string_view close);
    int GetTagType(std::string_view tag);
    bool GetIsTerminated(std::string_view tag);
    std::string GetTagName(std::string_view tag);

    XMLATTRIBUTES attributes_;
    std::string name_;
    bool isTerminated_ = false;
    int tagType_ = kXMLTagNone;
    std::string value_;
    XMLDOC* owner_ = nullptr;
    XMLNODE* parent_ = nullptr;
};

// The child nodes of a document or a node, keyed "0", "1", ... in document order.
class XMLNODELIST {
public:
    XMLNODE* Item(std::string_view key) const;
    XMLNODE* Item(long index) const { return Item(std::to_string(index)); }
    long Count() const { return list_.Count(); }
    auto begin() const { return list_.begin(); }
    auto end() const { return list_.end(); }
    // The nodes' XML one after the other.
    std::string XML() const;

    XMLNODE* Add(std::unique_ptr<XMLNODE> node, std::string_view key);
    bool Remove(std::string_view key);

private:
    xmldetail::KeyedList<XMLNODE> list_;
};

class XMLNODE {
public:
    // Nesting beyond this depth is refused (recorded as error 6): each level is a nested
    // call, and a template is never more than a few levels deep.
    static constexpr int kMaxDepth = 2000;

    int Depth() const { return depth_; }
    XMLATTRIBUTES& Attributes();
    const XMLATTRIBUTES& Attributes() const;
    bool HasAttributes() const;
    XMLNODELIST& ChildNodes() { return children_; }
    const XMLNODELIST& ChildNodes() const { return children_; }
    // A processing instruction: its attributes; comments, CDATA and declarations: their
    // value; an element: its character data (decoded) when it has no children, else empty.
    std::string text() const;
    std::string XML() const;
    std::string NodeName() const;
    bool HasChildNodes() const { return children_.Count() > 0; }
    XMLNODE* Parent() const { return parent_; }
    XMLDOC* OwnerDocument() const { return owner_; }
    int NodeType() const;
    std::string NodeStartTag() const;
    std::string NodeEndTag() const;

    // Used by the reader's own classes.
    void SetDepth(int depth) { depth_ = depth; }
    void SetParentNode(XMLNODE* node) { parent_ = node; }
    void SetOwner(XMLDOC* document) { owner_ = document; }
    // Reads this node (and its children) from the front of the text; gives the text after
    // it, a view into xmlStr.
    std::string_view Parse(std::string_view xmlStr);

private:
    void Fail(const char* member, const XMLError& error, int line);
    XMLNODE* AddChildNode(std::unique_ptr<XMLNODE> child, std::string_view& remaining);

    std::unique_ptr<XMLTAG> startTag_;
    std::unique_ptr<XMLTAG> endTag_;
    std::string text_;  // as written
    XMLNODE* parent_ = nullptr;
    XMLNODELIST children_;
    XMLDOC* owner_ = nullptr;
    int depth_ = 0;
};

class XMLDOC {
public:
    XMLDOC() = default;
    XMLDOC(const XMLDOC&) = delete;
    XMLDOC& operator=(const XMLDOC&) = delete;

    // The failure recorded during the last load, if any.
    const std::optional<XMLError>& ParseError() const { return parseError_; }
    std::string XML() const { return children_.XML(); }
    // Parses the text; true when nothing failed. The tree read up to a failure stays.
    bool loadXML(std::string xmlStr);
    // Reads the file whole and parses it as loadXML does.
    bool load(const std::filesystem::path& FileName);
    bool HasChildNodes() const { return children_.Count() > 0; }
    XMLNODELIST& ChildNodes() { return children_; }
    const XMLNODELIST& ChildNodes() const { return children_; }
    // The top-level node at a 0-based index; null outside 0 to Count - 1.
    XMLNODE* nodeFromID(long index) const;

    // Used by the reader's own classes to record a failure.
    void ParseError(XMLError error) { parseError_ = std::move(error); }

private:
    static bool IsTagInStr(std::string_view text);
    void LoadChildren();

    XMLNODELIST children_;
    std::string text_;
    std::optional<XMLError> parseError_;
};

}  // namespace ambrix
