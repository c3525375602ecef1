#include "render/xml.h"

#include <charconv>
#include <fstream>
#include <iterator>

#include "core/utf8.h"

namespace ambrix {

namespace {

constexpr auto npos = std::string_view::npos;

XMLErrorHandler& Handler() {
    static XMLErrorHandler handler;
    return handler;
}

XMLError ErroreArgomento() {
    return {5, "Invalid procedure call or argument"};
}

// Blanks only: tabs and line breaks are part of the text.
std::string_view TrimView(std::string_view s) {
    std::size_t a = s.find_first_not_of(' ');
    if (a == npos) return {};
    std::size_t b = s.find_last_not_of(' ');
    return s.substr(a, b - a + 1);
}

std::string Trim(std::string_view s) {
    return std::string(TrimView(s));
}

bool Contains(std::string_view s, std::string_view sub) {
    return s.find(sub) != npos;
}

void RemoveAll(std::string& s, std::string_view sub) {
    if (s.find(sub) == std::string::npos) return;
    std::string out;
    out.reserve(s.size());
    std::size_t from = 0;
    for (std::size_t p = s.find(sub); p != std::string::npos; p = s.find(sub, from)) {
        out.append(s, from, p - from);
        from = p + sub.size();
    }
    out.append(s, from, std::string::npos);
    s = std::move(out);
}

// 1-based position of the first occurrence, 0 when absent.
long InStr(std::string_view s, std::string_view sub) {
    std::size_t p = s.find(sub);
    return p == npos ? 0 : static_cast<long>(p) + 1;
}

// The piece of a text from a 1-based start, of the given length (shorter at the end of the
// text); a start before the text or a negative length cannot be cut.
std::string Mid(std::string_view s, long start, long length) {
    if (start < 1 || length < 0) throw ErroreArgomento();
    if (static_cast<std::size_t>(start - 1) >= s.size()) return {};
    return std::string(
        s.substr(static_cast<std::size_t>(start - 1), static_cast<std::size_t>(length)));
}

// The character a reference (the text between "&" and ";") stands for; false for an
// unknown or malformed one.
bool DecodeReference(std::string_view ref, std::string& out) {
    if (ref == "lt") return out += '<', true;
    if (ref == "gt") return out += '>', true;
    if (ref == "amp") return out += '&', true;
    if (ref == "quot") return out += '"', true;
    if (ref == "apos") return out += '\'', true;
    if (ref.size() < 2 || ref[0] != '#') return false;
    int base = 10;
    std::string_view digits = ref.substr(1);
    if (digits[0] == 'x' || digits[0] == 'X') {
        base = 16;
        digits.remove_prefix(1);
    }
    if (digits.empty()) return false;
    unsigned long cp = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), cp, base);
    if (ec != std::errc() || end != digits.data() + digits.size()) return false;
    // Only characters that XML allows in a document.
    bool valid = cp == 0x9 || cp == 0xA || cp == 0xD || (cp >= 0x20 && cp <= 0xD7FF) ||
                 (cp >= 0xE000 && cp <= 0xFFFD) || (cp >= 0x10000 && cp <= 0x10FFFF);
    if (!valid) return false;
    AppendUtf8(out, static_cast<char32_t>(cp));
    return true;
}


// The next tag of a text: from its first "<" to the first ">" after it (without blanks at
// either end, as it starts and ends with those two); empty when the text holds none. *end
// is the position after it.
std::string_view NextTag(std::string_view text, std::size_t& end) {
    std::size_t a = text.find('<');
    if (a == npos) return {};
    std::size_t b = text.find('>', a + 1);
    if (b == npos) return {};
    end = b + 1;
    return text.substr(a, b - a + 1);
}

// The kind of a tag: the first row whose two pieces both occur anywhere in it decides.
int TagTypeOf(std::string_view tag) {
    if (tag.empty()) return kXMLTagNone;
    struct Row {
        std::string_view a, b;
        int kind;
    };
    static constexpr Row rows[] = {
        {"?>", "<?", kXMLTagProcessing},
        {"-->", "<!--", kXMLTagComment},
        {">", "<!ENTITY", kXMLTagEntity},
        {"<!ATTLIST", ">", kXMLTagAttList},
        {"<!ELEMENT", ">", kXMLTagElementDecl},
        {"<!DOCTYPE", ">", kXMLTagDocType},
        {"]]>", "<![CDATA[", kXMLTagCData},
        {"</", ">", kXMLTagEnd},
        {"<", ">", kXMLTagElement},
    };
    for (const Row& r : rows)
        if (Contains(tag, r.a) && Contains(tag, r.b)) return r.kind;
    return kXMLTagNone;
}

// The name of an end tag, as XMLTAG reads it; throws XMLError when it cannot be cut.
std::string EndTagName(std::string_view tag) {
    std::string name = Trim(Mid(tag, 3, InStr(tag, ">") - 3));
    RemoveAll(name, "\r");
    RemoveAll(name, "\n");
    return Trim(name);
}

}  // namespace

void HandleXMLError(const std::string& source, const XMLError& error, int line,
                    const std::string& text) {
    if (Handler()) Handler()(source, error, line, text);
}

void SetXMLErrorHandler(XMLErrorHandler handler) {
    Handler() = std::move(handler);
}

std::string XMLDecode(std::string_view text) {
    if (text.find('&') == npos) return std::string(text);
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t amp = text.find('&', i);
        if (amp == npos) {
            out.append(text.substr(i));
            break;
        }
        out.append(text.substr(i, amp - i));
        std::size_t semi = text.find(';', amp + 1);
        // A reference is short; a lone "&" further from a ";" is plain text.
        if (semi != npos && semi - amp <= 12 &&
            DecodeReference(text.substr(amp + 1, semi - amp - 1), out)) {
            i = semi + 1;
        } else {
            out += '&';
            i = amp + 1;
        }
    }
    return out;
}

std::string XMLEscape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// ---------------------------------------------------------------- XMLATTRIBUTE

std::string XMLATTRIBUTE::XML() const {
    return name_ + "=\"" + value_ + "\"";
}

std::string XMLATTRIBUTE::Value() const {
    return XMLDecode(value_);
}

std::string XMLATTRIBUTE::Parse(std::string_view text) {
    std::size_t q1 = text.find('"');
    std::size_t eq = text.find('=');
    if (q1 == npos || eq == npos) return {};
    name_ = Trim(text.substr(0, eq));
    std::string_view rest = text;
    if (std::size_t q2 = text.find('"', q1 + 1); q2 != npos) {
        value_ = Trim(text.substr(q1 + 1, q2 - q1 - 1));
        rest = text.substr(q2 + 1);
    }
    return Trim(rest);
}

// ---------------------------------------------------------------- XMLATTRIBUTES

XMLATTRIBUTE* XMLATTRIBUTES::Item(std::string_view key) const {
    if (key.empty()) return nullptr;
    XMLATTRIBUTE* a = list_.Find(std::string(key));
    if (!a) HandleXMLError("XMLATTRIBUTES.Item", ErroreArgomento(), __LINE__, "");
    return a;
}

std::string XMLATTRIBUTES::XML() const {
    std::string out;
    for (const XMLATTRIBUTE& a : list_) out += a.XML() + " ";
    return Trim(out);
}

XMLATTRIBUTE* XMLATTRIBUTES::getNamedItem(std::string_view name) const {
    for (XMLATTRIBUTE& a : list_)
        if (a.name() == name) return &a;
    return nullptr;
}

XMLATTRIBUTE* XMLATTRIBUTES::Add(std::unique_ptr<XMLATTRIBUTE> item, std::string_view key) {
    XMLATTRIBUTE* a = list_.Add(std::move(item), Trim(key));
    if (!a)
        HandleXMLError("XMLATTRIBUTES.Add", {457, "The key is already in the list"}, __LINE__, "");
    return a;
}

bool XMLATTRIBUTES::Remove(long position) {
    bool ok = position >= 1 && list_.RemoveAt(static_cast<std::size_t>(position - 1));
    if (!ok) HandleXMLError("XMLATTRIBUTES.Remove", ErroreArgomento(), __LINE__, "");
    return ok;
}

bool XMLATTRIBUTES::Remove(std::string_view key) {
    bool ok = list_.RemoveKey(std::string(key));
    if (!ok) HandleXMLError("XMLATTRIBUTES.Remove", ErroreArgomento(), __LINE__, "");
    return ok;
}

// ---------------------------------------------------------------- XMLTAG

void XMLTAG::Fail(const char* member, const XMLError& error, int line) {
    HandleXMLError(std::string("XMLTAG.") + member, error, line, "");
    if (owner_) owner_->ParseError(error);
}

std::string XMLTAG::XML() const {
    switch (tagType_) {
        case kXMLTagEnd:
            return "</" + name_ + ">";
        case kXMLTagElement: {
            std::string s = "<" + name_ + " " + attributes_.XML() + " ";
            return isTerminated_ ? s + "/>" : Trim(s) + ">";
        }
        case kXMLTagProcessing:
            return "<?" + name_ + " " + attributes_.XML() + " " + "?>";
        case kXMLTagComment:
            return "<!--" + value_ + "-->";
        case kXMLTagCData:
            return "<![CDATA[" + value_ + "]]>";
        case kXMLTagDocType:
            return "<!DOCTYPE " + value_ + ">";
        case kXMLTagEntity:
            return "<!ENTITY " + value_ + ">";
        case kXMLTagAttList:
            return "<!ATTLIST " + value_ + ">";
        case kXMLTagElementDecl:
            return "<!ELEMENT " + value_ + ">";
        default:
            return {};
    }
}

std::string_view XMLTAG::Parse(std::string_view xmlStr) {
    try {
        if (xmlStr.empty()) {
            Fail("Parse", {}, __LINE__);
            return {};
        }
        std::size_t end = 0;
        const std::string_view tag = NextTag(xmlStr, end);
        // Everything before the tag is skipped; without a tag the text stays as it is.
        std::string_view rest = tag.empty() ? xmlStr : xmlStr.substr(end);
        isTerminated_ = GetIsTerminated(tag);
        tagType_ = GetTagType(tag);
        switch (tagType_) {
            case kXMLTagComment:
                value_ = GetValue(tag, "<!--", "-->");
                break;
            case kXMLTagCData:
                value_ = GetValue(tag, "<![CDATA[", "]]>");
                break;
            case kXMLTagDocType:
                value_ = GetValue(tag, "<!DOCTYPE", ">");
                break;
            case kXMLTagEntity:
                value_ = GetValue(tag, "<!ENTITY", ">");
                break;
            case kXMLTagAttList:
                value_ = GetValue(tag, "<!ATTLIST", ">");
                break;
            case kXMLTagElementDecl:
                value_ = GetValue(tag, "<!ELEMENT", ">");
                break;
            default:
                name_ = GetTagName(tag);
                if (tagType_ == kXMLTagElement || tagType_ == kXMLTagProcessing)
                    LoadAttributes(tag);
        }
        return rest;
    } catch (const XMLError& e) {
        Fail("Parse", e, __LINE__);
        return {};
    }
}

bool XMLTAG::GetIsTerminated(std::string_view tag) {
    return Contains(tag, "/>");
}

int XMLTAG::GetTagType(std::string_view tag) {
    return TagTypeOf(tag);
}

std::string XMLTAG::GetTagName(std::string_view tag) {
    std::string name;
    try {
        switch (tagType_) {
            case kXMLTagEnd:
                name = Trim(Mid(tag, 3, InStr(tag, ">") - 3));
                break;
            case kXMLTagElement:
                // Only a blank ends an element's name.
                if (long blank = InStr(tag, " "); blank > 0)
                    name = Mid(tag, 2, blank - 2);
                else if (isTerminated_)
                    name = Mid(tag, 2, InStr(tag, "/") - 2);
                else
                    name = Mid(tag, 2, InStr(tag, ">") - 2);
                break;
            case kXMLTagProcessing: {
                std::string inner = Mid(tag, 3, InStr(tag, ">") - 4);
                std::size_t a = inner.find_first_not_of(' ');
                if (a != std::string::npos) name = inner.substr(a, inner.find(' ', a) - a);
                break;
            }
            default:
                break;
        }
        RemoveAll(name, "\r");
        RemoveAll(name, "\n");
        return Trim(name);
    } catch (const XMLError& e) {
        Fail("GetTagName", e, __LINE__);
        return name;
    }
}

std::string XMLTAG::GetValue(std::string_view tag, std::string_view open,
                             std::string_view close) {
    std::string v(tag);
    RemoveAll(v, open);
    RemoveAll(v, close);
    return Trim(v);
}

void XMLTAG::LoadAttributes(std::string_view tag) {
    try {
        std::string text(tag);
        if (tagType_ == kXMLTagElement) {
            RemoveAll(text, "<");
            RemoveAll(text, "/>");
            RemoveAll(text, ">");
        } else {
            RemoveAll(text, "<?");
            RemoveAll(text, "?>");
        }
        text = Trim(name_.size() < text.size() ? text.substr(name_.size()) : std::string());
        // A tag without attributes keeps the list it had.
        if (text.empty()) return;
        attributes_ = XMLATTRIBUTES();
        long counter = 0;
        while (!text.empty()) {
            // Values stand between double quotes and nothing else.
            std::size_t q1 = text.find('"');
            std::size_t q2 = q1 == std::string::npos ? q1 : text.find('"', q1 + 1);
            if (q2 == std::string::npos) throw ErroreArgomento();
            auto a = std::make_unique<XMLATTRIBUTE>();
            a->SetOwner(owner_);
            a->SetParentNode(parent_);
            a->Parse(Trim(std::string_view(text).substr(0, q2 + 1)));
            attributes_.Add(std::move(a), std::to_string(counter++));
            text = Trim(std::string_view(text).substr(q2 + 1));
        }
    } catch (const XMLError& e) {
        Fail("LoadAttributes", e, __LINE__);
    }
}

// ---------------------------------------------------------------- XMLNODELIST

XMLNODE* XMLNODELIST::Item(std::string_view key) const {
    if (key.empty()) return nullptr;
    XMLNODE* n = list_.Find(std::string(key));
    if (!n) HandleXMLError("XMLNODELIST.Item", ErroreArgomento(), __LINE__, "");
    return n;
}

std::string XMLNODELIST::XML() const {
    std::string out;
    for (const XMLNODE& n : list_) out += n.XML();
    return Trim(out);
}

XMLNODE* XMLNODELIST::Add(std::unique_ptr<XMLNODE> node, std::string_view key) {
    XMLNODE* n = list_.Add(std::move(node), Trim(key));
    if (!n)
        HandleXMLError("XMLNODELIST.Add", {457, "The key is already in the list"}, __LINE__, "");
    return n;
}

bool XMLNODELIST::Remove(std::string_view key) {
    bool ok = list_.RemoveKey(std::string(key));
    if (!ok) HandleXMLError("XMLNODELIST.Remove", ErroreArgomento(), __LINE__, "");
    return ok;
}

// ---------------------------------------------------------------- XMLNODE

void XMLNODE::Fail(const char* member, const XMLError& error, int line) {
    HandleXMLError(std::string("XMLNODE.") + member, error, line, "");
    if (owner_) owner_->ParseError(error);
}

XMLATTRIBUTES& XMLNODE::Attributes() {
    if (!startTag_) startTag_ = std::make_unique<XMLTAG>();
    return startTag_->Attributes();
}

const XMLATTRIBUTES& XMLNODE::Attributes() const {
    static const XMLATTRIBUTES none;
    return startTag_ ? startTag_->Attributes() : none;
}

bool XMLNODE::HasAttributes() const {
    return startTag_ && startTag_->Attributes().Count() > 0;
}

std::string XMLNODE::text() const {
    if (!startTag_) return {};
    switch (startTag_->TagType()) {
        case kXMLTagProcessing:
            return startTag_->Attributes().XML();
        case kXMLTagNone:
        case kXMLTagEnd:
        case kXMLTagElement:
            return HasChildNodes() ? std::string() : XMLDecode(text_);
        default:
            return startTag_->Value();
    }
}

std::string XMLNODE::XML() const {
    std::string out = startTag_ ? startTag_->XML() : std::string();
    out += HasChildNodes() ? children_.XML() : text_;
    if (endTag_) out += endTag_->XML();
    return out;
}

std::string XMLNODE::NodeName() const {
    return startTag_ ? startTag_->name() : std::string();
}

int XMLNODE::NodeType() const {
    return startTag_ ? startTag_->TagType() : kXMLTagNone;
}

std::string XMLNODE::NodeStartTag() const {
    return startTag_ ? startTag_->XML() : std::string();
}

std::string XMLNODE::NodeEndTag() const {
    return endTag_ ? endTag_->XML() : std::string();
}

std::string_view XMLNODE::Parse(std::string_view xmlStr) {
    try {
        startTag_ = std::make_unique<XMLTAG>();
        // An end tag only for an element that has one to read: an absent end tag and an
        // empty one read the same.
        endTag_.reset();
        children_ = XMLNODELIST();
        startTag_->SetOwner(owner_);
        startTag_->SetParentNode(this);
        std::string_view remaining = startTag_->Parse(xmlStr);
        if (startTag_->TagType() != kXMLTagElement || startTag_->IsTerminated()) return remaining;

        // The children follow until the first end tag that none of them consumed: that one
        // closes this element, whatever its name.
        // Only the kind of the next tag is looked at here; the child reads it whole.
        for (;;) {
            if (remaining.empty()) {
                Fail("Parse", {}, __LINE__);
                return remaining;
            }
            std::size_t end = 0;
            const std::string_view next = NextTag(remaining, end);
            const int kind = TagTypeOf(next);
            if (kind == kXMLTagNone) {
                Fail("Parse", {}, __LINE__);
                return remaining;
            }
            if (kind == kXMLTagEnd) {
                std::string name;
                try {
                    name = EndTagName(next);
                } catch (const XMLError&) {
                }
                // Only the text after the last child is kept.
                if (std::size_t p = remaining.find("</" + name + ">"); p != npos)
                    text_ = std::string(remaining.substr(0, p));
                break;
            }
            if (depth_ >= kMaxDepth) throw XMLError{6, "Overflow: elements nested too deep"};
            AddChildNode(std::make_unique<XMLNODE>(), remaining);
        }
        endTag_ = std::make_unique<XMLTAG>();
        endTag_->SetOwner(owner_);
        endTag_->SetParentNode(this);
        return endTag_->Parse(remaining);
    } catch (const XMLError& e) {
        Fail("Parse", e, __LINE__);
        return {};
    }
}

XMLNODE* XMLNODE::AddChildNode(std::unique_ptr<XMLNODE> child, std::string_view& remaining) {
    child->SetParentNode(this);
    child->SetOwner(owner_);
    child->SetDepth(depth_ + 1);
    remaining = child->Parse(remaining);
    // A child whose parse failed is kept with what it read.
    return children_.Add(std::move(child), std::to_string(children_.Count()));
}

// ---------------------------------------------------------------- XMLDOC

bool XMLDOC::IsTagInStr(std::string_view text) {
    std::size_t a = text.find('<');
    std::size_t b = text.find('>');
    return a != npos && b != npos && a < b;
}

bool XMLDOC::loadXML(std::string xmlStr) {
    parseError_.reset();
    text_ = std::move(xmlStr);
    LoadChildren();
    return !parseError_;
}

bool XMLDOC::load(const std::filesystem::path& FileName) {
    parseError_.reset();
    std::ifstream in(FileName, std::ios::binary);
    std::string content;
    if (in) content.assign(std::istreambuf_iterator<char>(in), {});
    if (!in.is_open() || in.bad()) {
        XMLError e{53, "The file cannot be read"};
        HandleXMLError("XMLDOC.load", e, __LINE__, "");
        parseError_ = e;
        return false;
    }
    return loadXML(std::move(content));
}

void XMLDOC::LoadChildren() {
    std::string_view remaining = text_;
    // A text without a tag leaves the document as it was.
    if (!IsTagInStr(remaining)) return;
    children_ = XMLNODELIST();
    while (IsTagInStr(remaining) && !TrimView(remaining).empty()) {
        auto node = std::make_unique<XMLNODE>();
        node->SetOwner(this);
        node->SetDepth(1);
        remaining = node->Parse(remaining);
        children_.Add(std::move(node), std::to_string(children_.Count()));
    }
}

XMLNODE* XMLDOC::nodeFromID(long index) const {
    if (index < 0 || index >= children_.Count()) return nullptr;
    return children_.Item(index);
}

}  // namespace ambrix
