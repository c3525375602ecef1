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
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <new>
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

// Memory for the nodes and attributes of one document: taken in large blocks and given
// back all at once when the document lets its tree go, so that reading a node costs no
// allocation of its own. Objects placed here are destroyed by their lists, not freed. The
// blocks given back are kept (up to a bound) for the next document, which then reads into
// memory already mapped instead of fresh pages.
class Arena {
public:
    Arena() = default;
    Arena(const Arena&) = delete;
    Arena& operator=(const Arena&) = delete;
    ~Arena() { Release(); }

    void* Allocate(std::size_t size) {
        size = (size + 7) & ~std::size_t{7};
        if (size > static_cast<std::size_t>(end_ - next_)) Grow(size);
        void* p = next_;
        next_ += size;
        return p;
    }
    template <class T>
    T* New() {
        static_assert(alignof(T) <= 8);
        return ::new (Allocate(sizeof(T))) T;
    }
    void Release();

private:
    void Grow(std::size_t size);

    struct Block {
        Block* previous;
        std::size_t bytes;
    };
    Block* last_ = nullptr;
    char* next_ = nullptr;
    char* end_ = nullptr;
};

// An ordered list that owns its items, each under an optional unique text key; insertion
// order is the order of enumeration. Items come from the heap or from a document's arena
// (marked in the low bit of their slot): the list destroys both kinds.
template <class T>
class KeyedList {
public:
    class Iterator {
    public:
        explicit Iterator(const std::uintptr_t* it) : it_(it) {}
        T& operator*() const { return *Item(*it_); }
        T* operator->() const { return Item(*it_); }
        Iterator& operator++() {
            ++it_;
            return *this;
        }
        bool operator==(const Iterator& o) const { return it_ == o.it_; }

    private:
        const std::uintptr_t* it_;
    };

    KeyedList() = default;
    KeyedList(const KeyedList&) = delete;
    KeyedList& operator=(const KeyedList&) = delete;
    KeyedList(KeyedList&& o) noexcept { Take(o); }
    KeyedList& operator=(KeyedList&& o) noexcept {
        if (this != &o) {
            Clear();
            Take(o);
        }
        return *this;
    }
    ~KeyedList() { Clear(); }

    long Count() const { return static_cast<long>(size_); }
    Iterator begin() const { return Iterator(slots_); }
    Iterator end() const { return Iterator(slots_ + size_); }

    T* Find(std::string_view key) const {
        if (!index_) {
            std::size_t i = 0;
            return Position(key, i) && i < size_ ? Item(slots_[i]) : nullptr;
        }
        auto it = index_->map.find(std::string(key));
        return it == index_->map.end() ? nullptr : Item(slots_[it->second]);
    }
    // Null when the key is already present (the item is then released).
    T* Add(std::unique_ptr<T> item, const std::string& key) {
        if (!key.empty() && Find(key)) return nullptr;
        std::size_t i = 0;
        if (!index_ && !(Position(key, i) && i == size_)) MakeIndex();
        if (index_) {
            if (!key.empty()) index_->map.emplace(key, size_);
            index_->keys.push_back(key);
        }
        Push(reinterpret_cast<std::uintptr_t>(item.release()), nullptr);
        return Item(slots_[size_ - 1]);
    }
    // Adds an item under the next position as its key, as the reader does; an item from the
    // arena when one is given (its slot then too). Null, with the item destroyed, when that
    // key is taken.
    T* AddNext(T* item, Arena* arena) {
        const std::uintptr_t slot = reinterpret_cast<std::uintptr_t>(item) | (arena ? 1u : 0u);
        if (index_) {
            std::string key = std::to_string(size_);
            if (Find(key)) {
                Destroy(slot);
                return nullptr;
            }
            index_->map.emplace(key, size_);
            index_->keys.push_back(std::move(key));
        }
        Push(slot, arena);
        return item;
    }
    bool RemoveAt(std::size_t i) {
        if (i >= size_) return false;
        if (!index_) MakeIndex();
        const std::uintptr_t slot = slots_[i];
        for (std::size_t j = i + 1; j < size_; ++j) slots_[j - 1] = slots_[j];
        --size_;
        index_->keys.erase(index_->keys.begin() + static_cast<std::ptrdiff_t>(i));
        index_->map.clear();
        for (std::size_t j = 0; j < size_; ++j)
            if (!index_->keys[j].empty()) index_->map.emplace(index_->keys[j], j);
        Destroy(slot);
        return true;
    }
    bool RemoveKey(std::string_view key) {
        if (!index_) {
            std::size_t i = 0;
            return Position(key, i) && RemoveAt(i);
        }
        auto it = index_->map.find(std::string(key));
        return it != index_->map.end() && RemoveAt(it->second);
    }

private:
    // Kept only once a key is not the item's position: the reader keys every item by its
    // position written in decimal ("0", "1", ...), and while all keys are so a key is
    // resolved by its number.
    struct Index {
        std::vector<std::string> keys;
        std::unordered_map<std::string, std::size_t> map;
    };

    static T* Item(std::uintptr_t slot) { return reinterpret_cast<T*>(slot & ~std::uintptr_t{1}); }
    static void Destroy(std::uintptr_t slot) {
        if (slot & 1)
            Item(slot)->~T();
        else
            delete Item(slot);
    }
    static bool Position(std::string_view key, std::size_t& i) {
        if (key.empty() || key.size() > 9 || (key[0] == '0' && key.size() > 1)) return false;
        i = 0;
        for (char c : key) {
            if (c < '0' || c > '9') return false;
            i = i * 10 + static_cast<std::size_t>(c - '0');
        }
        return true;
    }
    void MakeIndex() {
        index_ = std::make_unique<Index>();
        index_->keys.reserve(size_);
        for (std::size_t j = 0; j < size_; ++j) {
            index_->keys.push_back(std::to_string(j));
            index_->map.emplace(index_->keys.back(), j);
        }
    }
    void Push(std::uintptr_t slot, Arena* arena) {
        if (size_ == capacity_) Grow(arena);
        slots_[size_++] = slot;
    }
    void Grow(Arena* arena) {
        const std::uint32_t capacity = capacity_ ? capacity_ * 2 : 2;
        auto* slots =
            arena ? static_cast<std::uintptr_t*>(arena->Allocate(capacity * sizeof(std::uintptr_t)))
                  : new std::uintptr_t[capacity];
        for (std::size_t j = 0; j < size_; ++j) slots[j] = slots_[j];
        if (heapSlots_) delete[] slots_;
        slots_ = slots;
        capacity_ = capacity;
        heapSlots_ = !arena;
    }
    void Take(KeyedList& o) {
        slots_ = o.slots_;
        size_ = o.size_;
        capacity_ = o.capacity_;
        heapSlots_ = o.heapSlots_;
        index_ = std::move(o.index_);
        o.slots_ = nullptr;
        o.size_ = o.capacity_ = 0;
        o.heapSlots_ = false;
    }
    void Clear() {
        for (std::size_t j = 0; j < size_; ++j) Destroy(slots_[j]);
        if (heapSlots_) delete[] slots_;
        slots_ = nullptr;
        size_ = capacity_ = 0;
        heapSlots_ = false;
        index_.reset();
    }

    std::uintptr_t* slots_ = nullptr;
    std::uint32_t size_ = 0;
    std::uint32_t capacity_ : 31 = 0;
    std::uint32_t heapSlots_ : 1 = 0;
    std::unique_ptr<Index> index_;
};

}  // namespace xmldetail

// One name="value" pair of a tag.
class XMLATTRIBUTE {
public:
    XMLATTRIBUTE() = default;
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
    friend class XMLTAG;

    XMLATTRIBUTE(std::string_view name, std::string_view value, XMLDOC* owner, XMLNODE* parent)
        : name_(name), value_(value), owner_(owner), parent_(parent) {}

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
    friend class XMLTAG;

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
    const std::string& Value() const;

    // Used by the reader's own classes.
    void SetOwner(XMLDOC* document) { owner_ = document; }
    void SetParentNode(XMLNODE* node) { parent_ = node; }

private:
    friend class XMLNODE;

    void Fail(const char* member, const XMLError& error, int line);
    // Reads the tag already cut from the text (from its "<" to its ">"); attributes and
    // their list go into the arena when one is given.
    // form: how the tag can be read, as the reader's scan found it.
    void ReadTag(std::string_view tag, int form, xmldetail::Arena* arena);
    // The common element and end tag, read in one pass; breaks: the tag holds a line break.
    void ReadPlainTag(std::string_view tag, bool breaks, xmldetail::Arena* arena);
    void LoadAttributes(std::string_view tag, xmldetail::Arena* arena);
    // name="value" pairs from the text after the name, trimmed of blanks.
    void ReadAttributes(std::string_view text, xmldetail::Arena* arena);
    // The inner text of a comment, CDATA section or declaration: the tag without its
    // markers.
    std::string GetValue(std::string_view tag, std::string_view open, std::string_view close);
    std::string GetTagName(std::string_view tag);
    // Back to a tag that read nothing.
    void Clear();

    XMLATTRIBUTES attributes_;
    std::string name_;
    bool isTerminated_ = false;
    int tagType_ = kXMLTagNone;
    // Only comments, CDATA sections and declarations have one.
    std::unique_ptr<std::string> value_;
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
    friend class XMLNODE;
    friend class XMLDOC;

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
    friend class XMLDOC;

    // Texts that cannot be views into the document's own text, and an end tag's name
    // that is not the start tag's.
    struct Owned {
        std::string text;
        std::string endName;
    };

    void Fail(const char* member, const XMLError& error, int line);
    // Parse on a node that has read nothing yet, with its first tag already found at
    // [tagStart, tagEnd] of xmlStr (npos when none) and how it can be read. inDocument:
    // xmlStr lies in the owner's text, which outlives this node.
    std::string_view ParseFrom(std::string_view xmlStr, std::size_t tagStart, std::size_t tagEnd,
                               int form, xmldetail::Arena* arena, bool inDocument);
    void SetText(std::string_view text, bool inDocument) {
        if (inDocument)
            text_ = text;
        else
            SetOwnedText(text);
    }
    void SetOwnedText(std::string_view text);
    void SetEndName(std::string_view name) {
        hasEndTag_ = true;
        const std::string& start = startTag_.name();
        if (name.size() != start.size() ||
            std::char_traits<char>::compare(name.data(), start.data(), name.size()) != 0)
            SetOwnEndName(name);
    }
    void SetOwnEndName(std::string_view name);

    XMLTAG startTag_;
    XMLNODELIST children_;
    std::string_view text_;  // as written
    std::unique_ptr<Owned> owned_;
    XMLNODE* parent_ = nullptr;
    XMLDOC* owner_ = nullptr;
    int depth_ = 0;
    bool hasEndTag_ = false;
    bool endTagOwnName_ = false;  // else it is the start tag's name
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
    friend class XMLNODE;

    static bool IsTagInStr(std::string_view text);
    void LoadChildren();

    // Declared first, so that it outlives the nodes placed in it.
    xmldetail::Arena arena_;
    // The text read: the nodes' texts are views into it.
    std::string text_;
    XMLNODELIST children_;
    std::optional<XMLError> parseError_;
};

}  // namespace ambrix
