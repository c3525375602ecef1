#include "render/xml.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
// unknown or malformed one. A character reference is "#" and decimal digits or "#x" and
// hexadecimal ones (a lower-case "x" only, as XML writes it), with any number of leading
// zeros, and names a character that XML allows in a document.
bool DecodeReference(std::string_view ref, std::string& out) {
    if (ref == "lt") return out += '<', true;
    if (ref == "gt") return out += '>', true;
    if (ref == "amp") return out += '&', true;
    if (ref == "quot") return out += '"', true;
    if (ref == "apos") return out += '\'', true;
    if (ref.size() < 2 || ref[0] != '#') return false;
    int base = 10;
    std::string_view digits = ref.substr(1);
    if (digits[0] == 'x') {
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

// Blanks only, without a call: the pieces trimmed while reading are a few characters long.
std::string_view TrimBlanks(const char* a, const char* b) {
    while (a < b && *a == ' ') ++a;
    while (b > a && b[-1] == ' ') --b;
    return {a, static_cast<std::size_t>(b - a)};
}

// The piece [from, from + length) of a text, both known to lie within it.
inline std::string_view Piece(std::string_view text, std::size_t from, std::size_t length) {
    return {text.data() + from, length};
}
inline std::string_view From(std::string_view text, std::size_t from) {
    return {text.data() + from, text.size() - from};
}

// A name as the reader keeps it: without line breaks and without blanks at either end. The
// piece of the text itself when nothing had to go from inside it, else built in *built.
std::string_view CleanName(std::string_view raw, std::string& built) {
    const char* a = raw.data();
    const char* b = a + raw.size();
    const char* c = a;
    while (c < b && *c != '\r' && *c != '\n') ++c;
    if (c == b) return TrimBlanks(a, b);
    built.clear();
    for (char ch : raw)
        if (ch != '\r' && ch != '\n') built += ch;
    return TrimView(built);
}

// The first c in [p, last), or last: sixteen characters at a time where the processor
// allows it.
inline const char* FindByte(const char* p, const char* last, char c) {
#if defined(__SSE2__)
    const __m128i needle = _mm_set1_epi8(c);
    while (last - p >= 16) {
        const auto block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        if (const unsigned m =
                static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, needle))))
            return p + __builtin_ctz(m);
        p += 16;
    }
#endif
    while (p < last && *p != c) ++p;
    return p;
}

// The first a or b in [p, last), or last.
inline const char* FindEither(const char* p, const char* last, char a, char b) {
#if defined(__SSE2__)
    const __m128i na = _mm_set1_epi8(a);
    const __m128i nb = _mm_set1_epi8(b);
    while (last - p >= 16) {
        const auto block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        if (const unsigned m = static_cast<unsigned>(_mm_movemask_epi8(
                _mm_or_si128(_mm_cmpeq_epi8(block, na), _mm_cmpeq_epi8(block, nb)))))
            return p + __builtin_ctz(m);
        p += 16;
    }
#endif
    while (p < last && *p != a && *p != b) ++p;
    return p;
}

// The first ">" or "<" in [p, last), or last; *breaks tells whether a line break comes
// before it.
inline const char* FindTagEnd(const char* p, const char* last, bool& breaks) {
    breaks = false;
#if defined(__SSE2__)
    const __m128i gt = _mm_set1_epi8('>');
    const __m128i lt = _mm_set1_epi8('<');
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    unsigned seen = 0;
    while (last - p >= 16) {
        const auto block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const unsigned stop = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(block, gt), _mm_cmpeq_epi8(block, lt))));
        const unsigned br = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(block, cr), _mm_cmpeq_epi8(block, lf))));
        if (stop) {
            const unsigned k = static_cast<unsigned>(__builtin_ctz(stop));
            breaks = (seen | (br & ((1u << k) - 1))) != 0;
            return p + k;
        }
        seen |= br;
        p += 16;
    }
    breaks = seen != 0;
#endif
    for (; p < last && *p != '>' && *p != '<'; ++p) breaks |= *p == '\r' || *p == '\n';
    return p;
}

// How a tag cut from the text can be read: the common forms, an element or an end tag with
// no "<" after its first character (so that nothing in it can make it a declaration, a
// comment or an instruction), in one pass, without line breaks even more simply.
constexpr int kFormOther = 0;
constexpr int kFormPlain = 1;
constexpr int kFormPlainOneLine = 2;

// The first tag of a text, from its first "<" to the first ">" after it: false when none.
bool FindTag(std::string_view text, std::size_t& start, std::size_t& end, int& form) {
    const char* const first = text.data();
    const char* const last = first + text.size();
    const char* lt = FindByte(first, last, '<');
    if (lt == last) return false;
    bool breaks = false;
    const char* gt = FindTagEnd(lt + 1, last, breaks);
    const bool plain = gt < last && *gt == '>' && lt[1] != '?' && lt[1] != '!';
    if (gt < last && *gt != '>') gt = FindByte(gt, last, '>');
    if (gt == last) return false;
    start = static_cast<std::size_t>(lt - first);
    end = static_cast<std::size_t>(gt - first);
    form = !plain ? kFormOther : breaks ? kFormPlain : kFormPlainOneLine;
    return true;
}

// The kind of a tag cut from the text, the plain ones without searching it again.
int KindOf(std::string_view tag, int form) {
    if (form != kFormOther) return tag[1] == '/' ? kXMLTagEnd : kXMLTagElement;
    return TagTypeOf(tag);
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
        std::size_t semi = npos;
        if (amp + 1 < text.size() && text[amp + 1] == '#') {
            // A character reference runs to the end of its digits, however many leading
            // zeros it has ("&#x00000000041;" is "A").
            std::size_t p = amp + 2;
            if (p < text.size() && text[p] == 'x') ++p;
            while (p < text.size() && std::isxdigit(static_cast<unsigned char>(text[p]))) ++p;
            if (p < text.size() && text[p] == ';') semi = p;
        } else {
            // A named reference is short; a lone "&" further from a ";" is plain text.
            semi = text.substr(0, amp + 13).find(';', amp + 1);
        }
        if (semi != npos && DecodeReference(text.substr(amp + 1, semi - amp - 1), out)) {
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

// ---------------------------------------------------------------- arena

namespace xmldetail {

namespace {

constexpr std::size_t kBlockBytes = 256 * 1024;
// Blocks kept for the next document (32 MiB at most): a certificate template takes one or
// two; only a document of several megabytes reaches the bound.
constexpr std::size_t kBlocksKept = 128;

struct KeptBlocks {
    std::mutex mutex;
    std::vector<void*> blocks;
};

KeptBlocks& Kept() {
    static KeptBlocks* kept = new KeptBlocks;  // never destroyed: documents may outlive it
    return *kept;
}

}  // namespace

void Arena::Grow(std::size_t size) {
    std::size_t bytes = size + sizeof(Block);
    void* memory = nullptr;
    if (bytes <= kBlockBytes) {
        bytes = kBlockBytes;
        KeptBlocks& kept = Kept();
        std::lock_guard<std::mutex> lock(kept.mutex);
        if (!kept.blocks.empty()) {
            memory = kept.blocks.back();
            kept.blocks.pop_back();
        }
    }
    if (!memory) memory = ::operator new(bytes);
    auto* block = static_cast<Block*>(memory);
    block->previous = last_;
    block->bytes = bytes;
    last_ = block;
    next_ = reinterpret_cast<char*>(block) + sizeof(Block);
    end_ = reinterpret_cast<char*>(block) + bytes;
}

void Arena::Release() {
    while (last_) {
        Block* previous = last_->previous;
        bool keep = false;
        if (last_->bytes == kBlockBytes) {
            KeptBlocks& kept = Kept();
            std::lock_guard<std::mutex> lock(kept.mutex);
            if (kept.blocks.size() < kBlocksKept) {
                kept.blocks.push_back(last_);
                keep = true;
            }
        }
        if (!keep) ::operator delete(last_);
        last_ = previous;
    }
    next_ = end_ = nullptr;
}

}  // namespace xmldetail

// ---------------------------------------------------------------- XMLATTRIBUTE

std::string XMLATTRIBUTE::XML() const {
    std::string out;
    out.reserve(name_.size() + value_.size() + 3);
    out += name_;
    out += "=\"";
    out += value_;
    out += '"';
    return out;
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
    XMLATTRIBUTE* a = list_.Find(key);
    if (!a) HandleXMLError("XMLATTRIBUTES.Item", ErroreArgomento(), __LINE__, "");
    return a;
}

std::string XMLATTRIBUTES::XML() const {
    std::string out;
    for (const XMLATTRIBUTE& a : list_) {
        if (!out.empty()) out += ' ';
        out += a.name();
        out += "=\"";
        out += a.RawValue();
        out += '"';
    }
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
    bool ok = list_.RemoveKey(key);
    if (!ok) HandleXMLError("XMLATTRIBUTES.Remove", ErroreArgomento(), __LINE__, "");
    return ok;
}

// ---------------------------------------------------------------- XMLTAG

void XMLTAG::Fail(const char* member, const XMLError& error, int line) {
    HandleXMLError(std::string("XMLTAG.") + member, error, line, "");
    if (owner_) owner_->ParseError(error);
}

void XMLTAG::Clear() {
    if (attributes_.Count() > 0) attributes_ = XMLATTRIBUTES();
    name_.clear();
    value_.reset();
    isTerminated_ = false;
    tagType_ = kXMLTagNone;
}

const std::string& XMLTAG::Value() const {
    static const std::string none;
    return value_ ? *value_ : none;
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
            return "<!--" + Value() + "-->";
        case kXMLTagCData:
            return "<![CDATA[" + Value() + "]]>";
        case kXMLTagDocType:
            return "<!DOCTYPE " + Value() + ">";
        case kXMLTagEntity:
            return "<!ENTITY " + Value() + ">";
        case kXMLTagAttList:
            return "<!ATTLIST " + Value() + ">";
        case kXMLTagElementDecl:
            return "<!ELEMENT " + Value() + ">";
        default:
            return {};
    }
}

std::string_view XMLTAG::Parse(std::string_view xmlStr) {
    if (xmlStr.empty()) {
        Fail("Parse", {}, __LINE__);
        return {};
    }
    std::size_t start = 0, end = 0;
    int form = kFormOther;
    if (!FindTag(xmlStr, start, end, form)) {
        // Without a tag the text stays as it is.
        ReadTag({}, kFormOther, nullptr);
        return xmlStr;
    }
    // Everything before the tag is skipped.
    ReadTag(xmlStr.substr(start, end - start + 1), form, nullptr);
    return xmlStr.substr(end + 1);
}

void XMLTAG::ReadTag(std::string_view tag, int form, xmldetail::Arena* arena) {
    if (form != kFormOther) {
        ReadPlainTag(tag, form == kFormPlain, arena);
        return;
    }
    isTerminated_ = Contains(tag, "/>");
    tagType_ = TagTypeOf(tag);
    // The markup whose inner text is kept, between its opening and closing markers.
    struct Marcatori {
        int type;
        std::string_view open, close;
    };
    static constexpr Marcatori kConValore[] = {
        {kXMLTagComment, "<!--", "-->"},       {kXMLTagCData, "<![CDATA[", "]]>"},
        {kXMLTagDocType, "<!DOCTYPE", ">"},    {kXMLTagEntity, "<!ENTITY", ">"},
        {kXMLTagAttList, "<!ATTLIST", ">"},    {kXMLTagElementDecl, "<!ELEMENT", ">"},
    };
    for (const Marcatori& m : kConValore) {
        if (m.type != tagType_) continue;
        value_ = std::make_unique<std::string>(GetValue(tag, m.open, m.close));
        return;
    }
    name_ = GetTagName(tag);
    if (tagType_ == kXMLTagElement || tagType_ == kXMLTagProcessing) LoadAttributes(tag, arena);
}

void XMLTAG::ReadPlainTag(std::string_view tag, bool breaks, xmldetail::Arena* arena) {
    const char* const s = tag.data();
    const std::size_t n = tag.size();
    // The first ">" ends the tag, so a "/>" can only be its end.
    isTerminated_ = n >= 3 && s[n - 2] == '/';
    std::string built;
    if (s[1] == '/') {
        tagType_ = kXMLTagEnd;
        if (breaks)
            name_ = CleanName(Piece(tag, 2, n - 3), built);
        else
            name_ = TrimBlanks(s + 2, s + n - 1);
        return;
    }
    tagType_ = kXMLTagElement;
    // Only a blank ends an element's name; without one anywhere in the tag, the first "/"
    // of a terminated tag or its ">".
    std::size_t cut = static_cast<std::size_t>(FindByte(s + 1, s + n - 1, ' ') - s);
    if (cut == n - 1 && isTerminated_)
        cut = static_cast<std::size_t>(FindByte(s + 1, s + n, '/') - s);
    bool lineBreak = false;
    if (breaks)
        for (std::size_t i = 1; i < cut; ++i) lineBreak |= s[i] == '\r' || s[i] == '\n';
    if (lineBreak)
        name_ = CleanName(Piece(tag, 1, cut - 1), built);
    else
        name_.assign(s + 1, cut - 1);
    // The attributes stand between the name (as kept) and the closing "/>" or ">".
    const std::size_t from = 1 + name_.size();
    const std::size_t to = n - (isTerminated_ ? 2 : 1);
    if (from >= to) return;
    const std::string_view text = TrimBlanks(s + from, s + to);
    // A tag without attributes keeps the list it had.
    if (!text.empty()) ReadAttributes(text, arena);
}

void XMLTAG::LoadAttributes(std::string_view tag, xmldetail::Arena* arena) {
    std::string text(tag);
    if (tagType_ == kXMLTagElement) {
        RemoveAll(text, "<");
        RemoveAll(text, "/>");
        RemoveAll(text, ">");
    } else {
        RemoveAll(text, "<?");
        RemoveAll(text, "?>");
    }
    const std::string_view rest =
        TrimView(name_.size() < text.size() ? std::string_view(text).substr(name_.size())
                                            : std::string_view());
    // A tag without attributes keeps the list it had.
    if (!rest.empty()) ReadAttributes(rest, arena);
}

void XMLTAG::ReadAttributes(std::string_view text, xmldetail::Arena* arena) {
    if (attributes_.Count() > 0) attributes_ = XMLATTRIBUTES();
    const char* p = text.data();
    const char* const last = p + text.size();
    while (p < last) {
        // name="value": values stand between double quotes and nothing else; the name runs
        // to the first "=", when there is one before the closing quote.
        const char* eq = FindEither(p, last, '=', '"');
        const char* q1 = eq < last && *eq == '"' ? eq : FindByte(eq, last, '"');
        const char* q2 = q1 < last ? FindByte(q1 + 1, last, '"') : last;
        if (q2 >= last) {
            Fail("LoadAttributes", ErroreArgomento(), __LINE__);
            return;
        }
        if (eq == q1) {
            eq = FindByte(q1 + 1, q2, '=');
            if (eq == q2) eq = nullptr;
        }
        const std::string_view name = eq ? TrimBlanks(p, eq) : std::string_view();
        const std::string_view value = eq ? TrimBlanks(q1 + 1, q2) : std::string_view();
        XMLATTRIBUTE* a = arena ? ::new (arena->Allocate(sizeof(XMLATTRIBUTE)))
                                      XMLATTRIBUTE(name, value, owner_, parent_)
                                : new XMLATTRIBUTE(name, value, owner_, parent_);
        attributes_.list_.AddNext(a, arena);
        p = q2 + 1;
        while (p < last && *p == ' ') ++p;
    }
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

std::string XMLTAG::GetValue(std::string_view tag, std::string_view open, std::string_view close) {
    std::string v(tag);
    RemoveAll(v, open);
    RemoveAll(v, close);
    return Trim(v);
}

// ---------------------------------------------------------------- XMLNODELIST

XMLNODE* XMLNODELIST::Item(std::string_view key) const {
    if (key.empty()) return nullptr;
    XMLNODE* n = list_.Find(key);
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
    bool ok = list_.RemoveKey(key);
    if (!ok) HandleXMLError("XMLNODELIST.Remove", ErroreArgomento(), __LINE__, "");
    return ok;
}

// ---------------------------------------------------------------- XMLNODE

void XMLNODE::Fail(const char* member, const XMLError& error, int line) {
    HandleXMLError(std::string("XMLNODE.") + member, error, line, "");
    if (owner_) owner_->ParseError(error);
}

XMLATTRIBUTES& XMLNODE::Attributes() {
    return startTag_.Attributes();
}

const XMLATTRIBUTES& XMLNODE::Attributes() const {
    return startTag_.Attributes();
}

bool XMLNODE::HasAttributes() const {
    return startTag_.Attributes().Count() > 0;
}

std::string XMLNODE::text() const {
    switch (startTag_.TagType()) {
        case kXMLTagProcessing:
            return startTag_.Attributes().XML();
        case kXMLTagNone:
        case kXMLTagEnd:
        case kXMLTagElement:
            return HasChildNodes() ? std::string() : XMLDecode(text_);
        default:
            return startTag_.Value();
    }
}

std::string XMLNODE::XML() const {
    std::string out = startTag_.XML();
    if (HasChildNodes())
        out += children_.XML();
    else
        out += text_;
    if (hasEndTag_) {
        out += "</";
        out += endTagOwnName_ ? owned_->endName : startTag_.name();
        out += '>';
    }
    return out;
}

std::string XMLNODE::NodeName() const {
    return startTag_.name();
}

int XMLNODE::NodeType() const {
    return startTag_.TagType();
}

std::string XMLNODE::NodeStartTag() const {
    return startTag_.XML();
}

std::string XMLNODE::NodeEndTag() const {
    if (!hasEndTag_) return {};
    return "</" + (endTagOwnName_ ? owned_->endName : startTag_.name()) + ">";
}

void XMLNODE::SetOwnedText(std::string_view text) {
    if (!owned_) owned_ = std::make_unique<Owned>();
    owned_->text.assign(text);
    text_ = owned_->text;
}

void XMLNODE::SetOwnEndName(std::string_view name) {
    endTagOwnName_ = true;
    if (!owned_) owned_ = std::make_unique<Owned>();
    owned_->endName.assign(name);
}

std::string_view XMLNODE::Parse(std::string_view xmlStr) {
    // The node reads afresh: nothing of an earlier read stays but the text.
    startTag_.Clear();
    // An end tag only for an element that has one to read: an absent end tag and an empty
    // one read the same.
    hasEndTag_ = false;
    endTagOwnName_ = false;
    if (children_.Count() > 0) children_ = XMLNODELIST();
    std::size_t start = npos, end = npos;
    int form = kFormOther;
    if (!xmlStr.empty() && !FindTag(xmlStr, start, end, form)) start = end = npos;
    // Read by the program itself: the children on the heap and the texts copied, as the
    // node may outlive the text and belong to a document other than its owner.
    return ParseFrom(xmlStr, start, end, form, nullptr, false);
}

std::string_view XMLNODE::ParseFrom(std::string_view xmlStr, std::size_t tagStart,
                                    std::size_t tagEnd, int form, xmldetail::Arena* arena,
                                    bool inDocument) {
    try {
        startTag_.SetOwner(owner_);
        startTag_.SetParentNode(this);
        std::string_view remaining;
        if (xmlStr.empty()) {
            startTag_.Fail("Parse", {}, __LINE__);
        } else if (tagStart == npos) {
            startTag_.ReadTag({}, kFormOther, arena);
            remaining = xmlStr;
        } else {
            startTag_.ReadTag(Piece(xmlStr, tagStart, tagEnd - tagStart + 1), form, arena);
            remaining = From(xmlStr, tagEnd + 1);
        }
        if (startTag_.TagType() != kXMLTagElement || startTag_.IsTerminated()) return remaining;

        // The children follow until the first end tag that none of them consumed: that one
        // closes this element, whatever its name.
        for (;;) {
            std::size_t start = 0, end = 0;
            int nextForm = kFormOther;
            if (remaining.empty() || !FindTag(remaining, start, end, nextForm)) {
                Fail("Parse", {}, __LINE__);
                return remaining;
            }
            const std::string_view next = Piece(remaining, start, end - start + 1);
            const int kind = KindOf(next, nextForm);
            if (kind == kXMLTagNone) {
                Fail("Parse", {}, __LINE__);
                return remaining;
            }
            if (kind == kXMLTagEnd) {
                std::string built;
                const std::string_view name =
                    nextForm == kFormPlainOneLine
                        ? TrimBlanks(next.data() + 2, next.data() + next.size() - 1)
                        : CleanName(Piece(next, 2, next.size() - 3), built);
                // Only the text after the last child is kept, up to the first end tag of
                // this form: usually the one just found.
                std::size_t p = npos;
                if (name.data() == next.data() + 2 && name.size() == next.size() - 3)
                    p = start;
                else
                    p = remaining.find("</" + std::string(name) + ">");
                if (p != npos) SetText(Piece(remaining, 0, p), inDocument);
                SetEndName(name);
                return From(remaining, end + 1);
            }
            if (depth_ >= kMaxDepth) throw XMLError{6, "Overflow: elements nested too deep"};
            XMLNODE* child = arena ? arena->New<XMLNODE>() : new XMLNODE;
            child->parent_ = this;
            child->owner_ = owner_;
            child->depth_ = depth_ + 1;
            remaining = child->ParseFrom(remaining, start, end, nextForm, arena, inDocument);
            // A child whose parse failed is kept with what it read.
            children_.list_.AddNext(child, arena);
        }
    } catch (const XMLError& e) {
        Fail("Parse", e, __LINE__);
        return {};
    }
}

// ---------------------------------------------------------------- XMLDOC

bool XMLDOC::IsTagInStr(std::string_view text) {
    std::size_t a = text.find('<');
    std::size_t b = text.find('>');
    return a != npos && b != npos && a < b;
}

bool XMLDOC::loadXML(std::string xmlStr) {
    parseError_.reset();
    // A text without a tag leaves the document as it was (and its nodes' texts with it).
    if (!IsTagInStr(xmlStr)) return true;
    children_ = XMLNODELIST();
    arena_.Release();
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
    while (IsTagInStr(remaining)) {
        XMLNODE* node = arena_.New<XMLNODE>();
        node->owner_ = this;
        node->depth_ = 1;
        std::size_t start = 0, end = 0;
        int form = kFormOther;
        FindTag(remaining, start, end, form);
        remaining = node->ParseFrom(remaining, start, end, form, &arena_, true);
        children_.list_.AddNext(node, &arena_);
    }
}

XMLNODE* XMLDOC::nodeFromID(long index) const {
    if (index < 0 || index >= children_.Count()) return nullptr;
    return children_.Item(index);
}

}  // namespace ambrix
