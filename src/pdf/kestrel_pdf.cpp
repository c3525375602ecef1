/*
 * Writes a PDF file straight to a file descriptor: text, vector graphics, fonts, images and
 * reusable form objects become PDF objects, and the byte offset of each numbered object is kept in
 * xref_ for the cross-reference table written at the end. Output gathers in out_ and goes to the
 * file through Flush, either when kFlushAt is reached at a line end or when a page or form stream
 * ends; written_ counts the bytes already on disk. InitPDFFile must come first. Fonts, images and
 * form objects are then loaded outside any stream, and drawing calls go between BeginPage or
 * StartObject and EndPage or EndObject. ClosePDFFile then writes the shared resources (object 4),
 * the page tree (object 3), the table and the trailer.
 */
#include "pdf/kestrel_pdf.h"
#include "pdf/text_lines.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <ctime>
#include <random>
#include <utility>

#include "core/servizi.h"
#include "pdf/bmp_reader.h"
#include "pdf/pdf_encoding.h"

namespace ambrix {

namespace fs = std::filesystem;
using pdf::EscapeText;
using pdf::FormatNum;

namespace {

// kCR separates the entries inside a dictionary, while kCRLF ends every line that EndLine
// finishes.
constexpr const char* kCR = "\r";
constexpr const char* kCRLF = "\r\n";
// Object numbers are 16-bit in the file's own bookkeeping.
constexpr int kHighestObjectNumber = 32767;

std::string Num(long long value) {
    return std::to_string(value);
}

// Pads a one-digit value with a leading zero, for example 7 gives "07", and leaves longer values
// as they are.
std::string TwoDigits(int value) {
    std::string s = std::to_string(value);
    return s.size() < 2 ? "0" + s : s;
}

// The "D:" date of the information dictionary, with the real offset of local time.
std::string PdfDate(const PdfDateTime& t) {
    // The year is padded to four digits, for example 987 gives "0987". Month through second use
    // two digits each.
    std::string out = std::to_string(t.Year);
    out.insert(0, std::string(out.size() < 4 ? 4 - out.size() : 0, '0'));
    out += TwoDigits(t.Month) + TwoDigits(t.Day) + TwoDigits(t.Hour) + TwoDigits(t.Minute) +
           TwoDigits(t.Second);
    // An offset of zero gets '+'. The sign is written first and the absolute value is then split
    // into hours and minutes, for example -90 gives "-01'30'".
    int offset = t.UtcOffsetMinutes;
    out += offset < 0 ? '-' : '+';
    offset = std::abs(offset);
    return out + TwoDigits(offset / 60) + "'" + TwoDigits(offset % 60) + "'";
}

// Only plain spaces are removed, so "Times New Roman" becomes "TimesNewRoman" for use as a base
// font name.
std::string WithoutBlanks(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c != ' ') out += c;
    }
    return out;
}

// ASCII case-insensitive equality through std::tolower. The cast to unsigned char keeps bytes
// above 0x7F from reaching tolower as negative values.
bool SameName(std::string_view a, std::string_view b) {
    if (a == b) return true;
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// The radian factor of the angles, in single precision.
const float kDegrees = static_cast<float>(3.141592 / 180.0);

}  // namespace

// localtime_r fills the broken-down local time. tm_year counts from 1900 and tm_mon from 0, hence
// the additions. tm_gmtoff is in seconds east of UTC, so 3600 becomes an offset of 60 minutes.
PdfDateTime PdfLocalNow() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    PdfDateTime t;
    t.Year = local.tm_year + 1900;
    t.Month = local.tm_mon + 1;
    t.Day = local.tm_mday;
    t.Hour = local.tm_hour;
    t.Minute = local.tm_min;
    t.Second = local.tm_sec;
    t.UtcOffsetMinutes = static_cast<int>(local.tm_gmtoff / 60);
    return t;
}

clsKestrelPDF::clsKestrelPDF() = default;

// Goes through CloseFile, which flushes what is gathered but swallows any write error, because a
// destructor must not throw.
clsKestrelPDF::~clsKestrelPDF() {
    CloseFile();
}

// ---- Properties and units -------------------------------------------------------------

void clsKestrelPDF::PaperSize(int value) {
    // Indexes 0 to 3 pick a width and height in points from the table. Any other value is still
    // stored in paperSize_ but leaves the current dimensions untouched.
    paperSize_ = value;
    static constexpr float kSizes[4][2] = {{595.2f, 842}, {842, 1190.5f}, {612, 792}, {612, 864}};
    if (value >= 0 && value <= 3) {
        paperWidth_ = kSizes[value][0];
        paperHeight_ = kSizes[value][1];
    }
}

void clsKestrelPDF::PaperWidth(float value) {
    // The first call moves to the custom size 255 and converts the value alone. Later calls made
    // while the size is already 255 add twice Border() to the value before converting it.
    if (paperSize_ == 255) {
        paperWidth_ = ToPoints(value + 2 * Border());
    } else {
        paperSize_ = 255;
        paperWidth_ = ToPoints(value);
    }
}

void clsKestrelPDF::PaperHeight(float value) {
    if (paperSize_ == 255) {
        paperHeight_ = ToPoints(value + 2 * Border());
    } else {
        paperSize_ = 255;
        paperHeight_ = ToPoints(value);
    }
}

// scaleMode_ 0 takes points as they are, 1 multiplies by 72, 2 uses 72/25.4 and 3 uses 72/2.54;
// any other mode yields 0. The arithmetic runs in double before narrowing, so 25.4 in mode 2 gives
// 72.
float clsKestrelPDF::ToPoints(float value) const {
    switch (scaleMode_) {
        case 0:
            return value;
        case 1:
            return value * 72;
        case 2:
            return static_cast<float>(static_cast<double>(value) * 72 / 25.4);
        case 3:
            return static_cast<float>(static_cast<double>(value) * 72 / 2.54);
        default:
            return 0;
    }
}

// The inverse of ToPoints, for example 72 points in mode 3 gives 2.54. An unknown scale mode again
// yields 0.
float clsKestrelPDF::FromPoints(float value) const {
    switch (scaleMode_) {
        case 0:
            return value;
        case 1:
            return value / 72;
        case 2:
            return static_cast<float>(static_cast<double>(value) / 72 * 25.4);
        case 3:
            return static_cast<float>(static_cast<double>(value) / 72 * 2.54);
        default:
            return 0;
    }
}

// Converts both coordinates and joins them with one space, as a pair of operands.
std::string clsKestrelPDF::Point(float X, float Y) const {
    return FormatNum(ToPoints(X)) + " " + FormatNum(ToPoints(Y));
}

// ---- Output ---------------------------------------------------------------------------

// Pieces are handed to the file once this much has gathered.
constexpr std::size_t kFlushAt = 256 * 1024;

// Formats straight into out_, with no temporary string, because content streams are made of very
// many numbers.
void clsKestrelPDF::PutNum(float value) {
    pdf::AppendNum(out_, value);
}

void clsKestrelPDF::PutPoint(float X, float Y) {
    pdf::AppendNum(out_, ToPoints(X));
    out_ += ' ';
    pdf::AppendNum(out_, ToPoints(Y));
}

// Every output line ends in CRLF, and this is the only place besides PaintPath where a large
// buffer is flushed, so flushes always fall on line boundaries.
void clsKestrelPDF::EndLine() {
    out_.append(kCRLF, 2);
    FlushIfLarge();
}

void clsKestrelPDF::FlushIfLarge() {
    if (out_.size() >= kFlushAt) Flush();
}

// Loops because write may take fewer bytes than offered. EINTR is retried, while an error or a
// zero-byte write clears the buffer and throws. written_ grows only by the bytes the file actually
// accepted.
void clsKestrelPDF::Flush() {
    const char* p = out_.data();
    std::size_t left = out_.size();
    while (left > 0) {
        const ssize_t n = ::write(fd_, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // What could not be written is dropped: the file is unusable all the same.
            out_.clear();
            throw PdfError("Errore di scrittura del file PDF " + path_.string());
        }
        p += n;
        left -= static_cast<std::size_t>(n);
        written_ += static_cast<std::uint64_t>(n);
    }
    out_.clear();
}

// Hands over what is gathered and closes the file, without a word when that fails: for a
// file that is abandoned.
void clsKestrelPDF::CloseFile() noexcept {
    // fd_ is set to -1 once closed, so a second call, for example from the destructor after
    // ClosePDFFile failed, does nothing.
    if (fd_ < 0) return;
    try {
        Flush();
    } catch (...) {
        out_.clear();
    }
    ::close(fd_);
    fd_ = -1;
}

// ---- Pieces of output -----------------------------------------------------------------

void clsKestrelPDF::RequireFile() const {
    // Every writing method checks this first, so calls made before InitPDFFile or after
    // ClosePDFFile throw instead of writing to a closed descriptor.
    if (fd_ < 0) throw PdfError("Il file PDF non è aperto");
}

// Drawing operators are valid only inside an open page or form content stream.
void clsKestrelPDF::RequireStream() const {
    RequireFile();
    if (!streamOpen_) throw PdfError("Nessuna pagina né oggetto del PDF è aperto");
}

// Objects cannot be written while a content stream is open, because they would land inside the
// stream's bytes.
void clsKestrelPDF::RequireNoStream() const {
    RequireFile();
    if (streamOpen_) throw PdfError("Una pagina o un oggetto del PDF è ancora aperto");
}

// Numbers for `count` new objects, checked before the first of them is written so that an
// object is never left half written.
void clsKestrelPDF::ReserveObjects(int count) const {
    // For example, with highestObject_ at 32766 a request for 3 throws before anything is
    // appended.
    if (highestObject_ + count > kHighestObjectNumber) {
        throw PdfError("Troppi oggetti nel file PDF");
    }
}

// Works in three modes. Number -1 without closing appends a raw stream line. Number 0 takes the
// next free object number, and a positive number uses that number. For numbered objects the file
// offset goes into xref_, and the number used is returned (-1 for unnumbered text).
int clsKestrelPDF::WriteObject(std::string_view text, int number, bool closing) {
    RequireFile();
    if (number == -1 && !closing) {
        // A line of a stream, the most frequent case: appended as it stands.
        if (text.find_first_not_of(' ') == std::string_view::npos) return number;
        out_.append(text);
        EndLine();
        return number;
    }
    // A numbered object with blank text writes only its "N 0 obj" header, so that BeginPage and
    // StartObject can append the body in later calls.
    const bool blankText = text.find_first_not_of(' ') == std::string_view::npos;
    const std::size_t start = out_.size();
    if (number != -1) {
        // highestObject_ is kept as the maximum of every number used, so the next 0 request never
        // reuses a number.
        if (number == 0) number = highestObject_ + 1;
        if (number < 0 || number > kHighestObjectNumber) {
            throw PdfError("Troppi oggetti nel file PDF");
        }
        highestObject_ = std::max(highestObject_, number);
        if (xref_.size() <= static_cast<std::size_t>(number)) xref_.resize(number + 1u);
        // The position is read before the header is appended, so the table entry points at the "N
        // 0 obj" line itself.
        std::string position = Num(static_cast<long long>(Offset()));
        // The entry is the offset padded to ten digits with generation 0, for example offset 1234
        // gives "0000001234 00000 n".
        xref_[static_cast<std::size_t>(number)] =
            std::string(10 - std::min<std::size_t>(position.size(), 10), '0') + position +
            " 00000 n";
        out_ += Num(number);
        out_ += " 0 obj";
        if (!blankText) {
            out_ += kCRLF;
            out_ += text;
        }
    } else {
        // An unnumbered closing call continues the object begun earlier, followed by endobj.
        out_ += text;
    }
    if (closing) {
        out_ += kCRLF;
        out_ += "endobj";
    }
    // If only spaces were added since start, they are cut off again, so no blank line reaches the
    // file.
    if (out_.find_first_not_of(' ', start) != std::string::npos) {
        EndLine();
    } else {
        out_.resize(start);
    }
    return number;
}

// ---- Document -------------------------------------------------------------------------

fs::path clsKestrelPDF::GeneratedFileName() const {
    // The day, the two-digit hour, minute and second, and one random digit are joined into a
    // decimal number and then written in uppercase hexadecimal. For example, day 5 at 09:07:03
    // with digit 4 gives 50907034, which is "308C79A", and the file becomes "~308C79A.pdf" in the
    // folder CartellaProgramma returns.
    PdfDateTime t = clock_();
    std::random_device random;
    int digit = static_cast<int>(random() % 10);
    std::string decimal = std::to_string(t.Day) + TwoDigits(t.Hour) + TwoDigits(t.Minute) +
                          TwoDigits(t.Second) + std::to_string(digit);
    unsigned long long value = std::stoull(decimal);
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string hex;
    do {
        hex.insert(hex.begin(), kHex[value % 16]);
        value /= 16;
    } while (value != 0);
    return CartellaProgramma() / ("~" + hex + ".pdf");
}

void clsKestrelPDF::InitPDFFile(fs::path& strFileName) {
    // An empty name is replaced by a generated one, and because the path is taken by reference the
    // caller sees the name chosen.
    if (strFileName.empty()) strFileName = GeneratedFileName();
    OpenFile(strFileName);
}

// Goes through a path so that a generated name is written back into the caller's string.
void clsKestrelPDF::InitPDFFile(std::string& strFileName) {
    fs::path path(strFileName);
    InitPDFFile(path);
    strFileName = path.string();
}

// Works on a copy, so with an empty name the caller does not learn the generated file name.
void clsKestrelPDF::InitPDFFile(const fs::path& strFileName) {
    fs::path path = strFileName;
    InitPDFFile(path);
}

void clsKestrelPDF::OpenFile(const fs::path& path) {
    // Any file still open is flushed and closed first.
    CloseFile();
    // A writer serves one document: whatever an earlier one registered is dropped, so that
    // nothing of it is referred to from the new file.
    out_.clear();
    written_ = 0;
    highestObject_ = 0;
    xref_.clear();
    streamOpen_ = false;
    pages_ = 0;
    pageList_.clear();
    fontList_.clear();
    imageList_.clear();
    formList_.clear();
    forms_.clear();
    fonts_.clear();
    wordSpacing_ = charSpacing_ = horizontalScaling_ = 0;

    // errno is cleared so that a failure leaving it unset still gets a readable reason.
    errno = 0;
    // A print carries personal data: readable by its owner only, also when it replaces an
    // older file of the same name.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        std::string reason = errno != 0 ? std::strerror(errno) : "errore sconosciuto";
        throw PdfError("Impossibile creare il file PDF " + path.string() + ": " + reason);
    }
    (void)::fchmod(fd, 0600);
    fd_ = fd;
    path_ = path;
    // Leaves room beyond the flush threshold, so the line that crosses kFlushAt rarely forces a
    // reallocation.
    out_.reserve(kFlushAt + kFlushAt / 4);

    // The version header goes out as a plain line ahead of the first object.
    WriteObject("%PDF-1.3", -1, false);
    // The information dictionary is object 1; the strings go through PdfTextString, and the
    // creation date comes from clock_.
    std::string info = std::string("<<") + kCR + "/Title " + pdf::PdfTextString(title_) + kCR +
                       "/Author " + pdf::PdfTextString(author_) + kCR + "/Creator " +
                       pdf::PdfTextString(application_) + kCR + "/Producer " +
                       pdf::PdfTextString(producer_) + kCR +
                       "/CreationDate (D:" + PdfDate(clock_()) + ")" + kCR + ">>";
    WriteObject(info, 1, true);
    // The catalog is object 2 and points at the page tree, object 3, which only ClosePDFFile
    // writes.
    std::string catalog = std::string("<<") + kCR + "/Type /Catalog" + kCR + "/Pages 3 0 R" + kCR +
                          "/PageLayout /OneColumn" + kCR + "/PageMode /UseNone" + kCR +
                          "/Lang (it) " + kCR + "/ViewerPreferences << /HideToolbar false " +
                          "/DisplayDocTitle true " + "/HideWindowUI false >>" + kCR + ">>";
    WriteObject(catalog, 2, true);
    // Numbers 3 and 4 are held back for the page tree and the shared resources written at close,
    // so the first object numbered automatically is 5.
    highestObject_ = 4;
}

void clsKestrelPDF::ClosePDFFile() {
    // Companion fonts must be written before the resource dictionary is built, because they add
    // their names to fontList_.
    RequireNoStream();
    WriteCompanionFonts();
    std::string resources = std::string("<<") + kCR;
    if (!fontList_.empty()) resources += std::string("/Font <<") + kCR + fontList_ + ">>" + kCR;
    resources += "/ProcSet [/PDF /Text";
    if (!imageList_.empty()) resources += " /ImageB /ImageC /ImageI";
    resources += std::string(" ]") + kCR;
    if (!imageList_.empty() || !formList_.empty()) {
        resources += std::string("/XObject <<") + kCR + imageList_ + kCR + formList_ + ">>" + kCR;
    }
    resources += ">>";
    // Object 4 is the single resource dictionary that the page tree names, so every page and form
    // object shares the same fonts, images and forms.
    WriteObject(resources, 4, true);

    // The crop box is inset by margin_ on each side, for example width 612 with margin 10 gives x
    // from 10 to 602.
    std::string box = FormatNum(margin_) + " " + FormatNum(margin_) + " " +
                      FormatNum(paperWidth_ - margin_) + " " + FormatNum(paperHeight_ - margin_);
    std::string tree = std::string("<<") + kCR + "/Type /Pages" + kCR + "/Count " + Num(pages_) +
                       kCR + "/MediaBox [0 0 " + FormatNum(paperWidth_) + " " +
                       FormatNum(paperHeight_) + "]" + kCR + "/CropBox [" + box + "]" + kCR +
                       (orientation_ == 1 ? "/Rotate 90" : "") + kCR + "/Kids [" + pageList_ +
                       " ]" + kCR + "/Resources 4 0 R" + kCR + ">>";
    WriteObject(tree, 3, true);

    // The offset is taken before "xref" is written, so startxref points exactly at that keyword.
    const std::uint64_t xrefOffset = Offset();
    WriteObject("xref", -1, false);
    // One subsection from object 0. Every line is 18 characters plus the CRLF that EndLine adds,
    // the 20 bytes per entry the table format requires.
    WriteObject("0 " + Num(highestObject_ + 1), -1, false);
    WriteObject("0000000000 65535 f", -1, false);
    for (int i = 1; i <= highestObject_; ++i) {
        const std::string& entry = static_cast<std::size_t>(i) < xref_.size()
                                       ? xref_[static_cast<std::size_t>(i)]
                                       : std::string();
        // Numbers that were reserved but never written, such as 4 when nothing loaded it, become
        // free entries so the table stays continuous.
        WriteObject(entry.empty() ? "0000000000 00000 f" : entry, -1, false);
    }
    WriteObject(std::string("trailer") + kCR + "<<" + kCR + "/Size " + Num(highestObject_ + 1) +
                    kCR + "/Info 1 0 R" + kCR + "/Root 2 0 R" + kCR + ">>",
                -1, false);
    WriteObject(std::string("startxref") + kCR + Num(static_cast<long long>(xrefOffset)), -1,
                false);
    WriteObject(std::string("%%EOF") + kCR, -1, false);
    // On a failed flush the descriptor is still released before the error is passed on.
    try {
        Flush();
    } catch (const PdfError&) {
        CloseFile();
        throw;
    }
    // fd_ is cleared before close so the destructor cannot close the descriptor again. A close
    // failure is reported because close can return delayed write errors.
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) throw PdfError("Errore di scrittura del file PDF " + path_.string());
}

// ---- Pages and form objects -----------------------------------------------------------

int clsKestrelPDF::BeginPage() {
    RequireNoStream();
    // Three numbers are used: the page dictionary, its content stream and the stream's length
    // object.
    ReserveObjects(3);
    ++pages_;
    // The page header is written first, and then its dictionary is appended and closed by the
    // unnumbered closing call.
    int page = WriteObject("", 0, false);
    // The contents are named as page+1, and the stream's length as page+2. This holds because
    // nothing can number an object while a stream is open, since every loader requires no open
    // stream.
    WriteObject(std::string("<<") + kCR + "/Type /Page" + kCR + "/Parent 3 0 R" + kCR +
                    "/Contents " + Num(page + 1) + " 0 R" + kCR + ">>",
                -1, true);
    pageList_ += Num(page) + " 0 R ";
    WriteObject("", 0, false);
    WriteObject("<< /Length " + Num(page + 2) + " 0 R >>" + kCR + "stream", -1, false);
    // streamStart_ marks the first byte of stream data, so EndStream can compute the /Length.
    streamStart_ = Offset();
    streamOpen_ = true;
    // Form objects selected for this page are painted first and so lie beneath whatever the caller
    // draws.
    DrawPageObjects();
    // The text state does not carry from one content stream to the next, so the trackers used by
    // Measure return to their starting values, with scaling at 100 percent.
    wordSpacing_ = 0;
    charSpacing_ = 0;
    horizontalScaling_ = 100;
    // Returns the page number counted from 1, not the object number.
    return pages_;
}

void clsKestrelPDF::EndStream() {
    RequireStream();
    // The length covers everything from streamStart_ to the last line end, before endstream is
    // written.
    const std::uint64_t length = Offset() - streamStart_;
    streamOpen_ = false;
    WriteObject("endstream", -1, true);
    // The length becomes the next object, the number that the stream dictionary already refers to.
    WriteObject(Num(static_cast<long long>(length)), 0, true);
    // The page (or form object) is complete: it goes to the file in one piece.
    Flush();
}

void clsKestrelPDF::EndPage() {
    EndStream();
}

void clsKestrelPDF::EndObject() {
    EndStream();
}

// Uses two numbers, the form XObject and its length object. The form's BBox is the same inset box
// as the pages' CropBox.
void clsKestrelPDF::StartObject(std::string_view name, int Options) {
    RequireNoStream();
    ReserveObjects(2);
    int object = WriteObject("", 0, false);
    std::string n(name);
    WriteObject(std::string("<<") + kCR + "/Type /XObject" + kCR + "/Subtype /Form" + kCR +
                    "/FormType 1" + kCR + "/Name " + pdf::PdfName(n) + kCR + "/BBox [" +
                    FormatNum(margin_) + " " + FormatNum(margin_) + " " +
                    FormatNum(paperWidth_ - margin_) + " " + FormatNum(paperHeight_ - margin_) +
                    "]" + kCR + "/Matrix [1 0 0 1 0 0]" + kCR + "/Length " + Num(object + 1) +
                    " 0 R >>" + kCR + "stream",
                -1, false);
    streamStart_ = Offset();
    streamOpen_ = true;
    // The name goes into the XObject resources written at close, and forms_ keeps the Options for
    // DrawPageObjects.
    formList_ += pdf::PdfName(n) + " " + Num(object) + " 0 R " + kCR;
    forms_.push_back({n, Options});
}

// Paints a registered form object by its resource name with the Do operator.
void clsKestrelPDF::DrawObject(std::string_view name) {
    RequireStream();
    pdf::AppendName(out_, name);
    Put(" Do");
    EndLine();
}

void clsKestrelPDF::DrawPageObjects() {
    const int page = pages_;
    for (const FormEntry& form : forms_) {
        const int o = form.Options;
        // All of bits 1, 2 and 4 set means every page. Bit 2 means even pages, and bit 4 odd pages
        // unless bit 8 excludes page 1. For example, Options 12 skips page 1 and draws on page 3,
        // while 15 still draws on page 1 because the first test wins.
        bool draw = (o & 7) == 7 || (page % 2 == 0 && (o & 2)) ||
                    (page % 2 == 1 && (o & 4) && !(page == 1 && (o & 8)));
        if (draw) DrawObject(form.Name);
    }
}

// ---- Fonts and text -------------------------------------------------------------------

void clsKestrelPDF::LoadFontStandard(std::string_view name, std::string_view BaseFont,
                                     int Options) {
    RequireNoStream();
    // A standard font is one object and goes only to fontList_, not to fonts_, so FindFont does
    // not see it and Measure gives 0 for it.
    ReserveObjects(1);
    static constexpr const char* kEnding[4] = {"", ",Bold", ",Italic", ",BoldItalic"};
    // Options 1 to 3 add a style suffix, for example "Times New Roman" with 1 becomes
    // /TimesNewRoman,Bold. Other values add nothing.
    const char* ending = Options >= 1 && Options <= 3 ? kEnding[Options] : "";
    std::string n(name);
    int object = WriteObject("<< /Type /Font /Subtype /Type1 /Name " + pdf::PdfName(n) +
                                 " /BaseFont " + pdf::PdfName(WithoutBlanks(BaseFont) + ending) +
                                 " /Encoding /WinAnsiEncoding >>",
                             0, true);
    fontList_ += pdf::PdfName(n) + " " + Num(object) + " 0 R " + kCR;
}

void clsKestrelPDF::LoadFont(std::string_view name, std::string_view BaseFont, int Options) {
    RequireNoStream();
    pdf::FontMetrics m;
    // The metrics are read before any number is reserved or any object is written.
    pdf::LoadMetricsFor(BaseFont, Options, m);
    ReserveObjects(2);

    std::string n(name);
    // The font gets this number, and its descriptor becomes object+1 because only unnumbered lines
    // follow until the descriptor is written.
    int object = WriteObject("", 0, false);
    WriteObject(std::string("<< /Type /Font ") + kCR + "/Subtype /TrueType" + kCR + "/Name " +
                    pdf::PdfName(n) + kCR + "/BaseFont /" + m.BaseFont + kCR + "/FirstChar " +
                    Num(m.FirstChar) + kCR + "/LastChar " + Num(m.LastChar) + kCR +
                    "/FontDescriptor " + Num(object + 1) + " 0 R" + kCR +
                    "/Encoding /WinAnsiEncoding" + kCR + "/Widths [",
                -1, false);
    std::string line;
    // Widths are written 16 per line, for example from FirstChar 32 the lines end at codes 47, 63
    // and so on, plus a last line at LastChar.
    for (int code = m.FirstChar; code <= m.LastChar; ++code) {
        line += Num(m.Widths[static_cast<std::size_t>(code)]) + " ";
        if ((code - m.FirstChar) % 16 == 15 || code == m.LastChar) {
            WriteObject(line, -1, false);
            line.clear();
        }
    }
    // Closes the Widths array and the font dictionary, and ends the object with endobj.
    WriteObject(std::string("] >>") + kCRLF, -1, true);
    fontList_ += pdf::PdfName(n) + " " + Num(object) + " 0 R " + kCR;
    WriteObject(std::string("<<") + kCR + "/Type /FontDescriptor" + kCR + "/FontName /" +
                    m.BaseFont + kCR + m.Descriptor + kCR + ">>",
                0, true);
    // The entry keeps the metrics for measuring and the descriptor number for a companion font,
    // which WriteCompanionFonts can write at close.
    fonts_.push_back({n, std::move(m), object + 1, {}, {}, {}});
}

void clsKestrelPDF::WriteCompanionFonts() {
    // Only fonts whose text drew letters through PutShownText get a companion. It shares the
    // font's descriptor and base font, and maps codes from 33 upward through a Differences array
    // to glyph names, in first-use order.
    for (FontEntry& font : fonts_) {
        if (font.Letters.empty()) continue;
        ReserveObjects(1);
        const pdf::FontMetrics& m = font.Metrics;
        const auto glyphs = pdf::LatinExtraGlyphs();
        std::string differences = "[33";
        std::string widths = "[";
        for (std::size_t i = 0; i < font.Letters.size(); ++i) {
            // A line break after every 16 entries keeps the dictionary lines short.
            differences += i % 16 == 15 ? kCR : " ";
            differences += "/";
            differences += glyphs[font.Letters[i]].Name;
            widths += Num(m.LatinWidths[font.Letters[i]]) + (i % 16 == 15 ? kCR : " ");
        }
        const int object = WriteObject(
            std::string("<< /Type /Font ") + kCR + "/Subtype /TrueType" + kCR + "/Name " +
                pdf::PdfName(font.Companion) + kCR + "/BaseFont /" + m.BaseFont + kCR +
                "/FirstChar 33" + kCR + "/LastChar " +
                Num(static_cast<long long>(32 + font.Letters.size())) + kCR + "/FontDescriptor " +
                Num(font.Descriptor) + " 0 R" + kCR + "/Encoding << /Type /Encoding /Differences " +
                differences + "] >>" + kCR + "/Widths " + widths + "] >>",
            0, true);
        fontList_ += pdf::PdfName(font.Companion) + " " + Num(object) + " 0 R " + kCR;
    }
}

// The first registered font whose name matches, ignoring ASCII case. Fonts from LoadFontStandard
// are never found.
const clsKestrelPDF::FontEntry* clsKestrelPDF::FindFont(std::string_view FontName) const {
    for (const FontEntry& font : fonts_) {
        if (SameName(font.Name, FontName)) return &font;
    }
    return nullptr;
}

clsKestrelPDF::FontEntry* clsKestrelPDF::FindFont(std::string_view FontName) {
    // The non-const lookup reuses the const one. The cast is sound because the entry found lives
    // in the non-const fonts_.
    return const_cast<FontEntry*>(std::as_const(*this).FindFont(FontName));
}

float clsKestrelPDF::MeasurePoints(std::string_view text, std::string_view FontName,
                                   float FontSize) const {
    const FontEntry* font = FindFont(FontName);
    if (font == nullptr) return 0;
    const pdf::TextSums sums = pdf::SumText(text, &font->Metrics);
    // A scaling of 0, which is its value before the first page sets 100, counts as 100 percent.
    float scaling = horizontalScaling_ == 0 ? 100 : horizontalScaling_;
    // Glyph widths are in thousandths of the font size, plus word spacing for each blank and
    // character spacing for each character. For example, widths summing to 2500 at size 10 with no
    // spacing give 25 points.
    float length = static_cast<float>(sums.widths) * FontSize / 1000 +
                   static_cast<float>(sums.blanks) * wordSpacing_ +
                   static_cast<float>(sums.size) * charSpacing_;
    return length * scaling / 100;
}

float clsKestrelPDF::Measure(std::string_view text, std::string_view FontName,
                             float FontSize) const {
    return FromPoints(MeasurePoints(text, FontName, FontSize));
}

// The UTF-8 phrase is first converted the way DrawText converts it, so the length matches the
// drawn text.
float clsKestrelPDF::Length(std::string_view Phrase, std::string_view FontName,
                            float FontSize) const {
    const FontEntry* font = FindFont(FontName);
    return Measure(pdf::Utf8ToPrintText(Phrase, font != nullptr && font->Metrics.LatinLetters),
                   FontName, FontSize);
}

// The text is ignored; the result is the measured width of one "M" in the given font and size.
float clsKestrelPDF::Height(std::string_view, std::string_view FontName, float FontSize) const {
    return Measure("M", FontName, FontSize);
}

// The trackers follow what is written to the stream, so later measurements match the text state
// the viewer applies.
void clsKestrelPDF::SetWordSpacing(float W) {
    RequireStream();
    WriteObject(FormatNum(W) + " Tw", -1, false);
    wordSpacing_ = W;
}

void clsKestrelPDF::SetCharSpacing(float W) {
    RequireStream();
    WriteObject(FormatNum(W) + " Tc", -1, false);
    charSpacing_ = W;
}

void clsKestrelPDF::SetTextHorizontalScaling(float W) {
    RequireStream();
    WriteObject(FormatNum(W) + " Tz", -1, false);
    horizontalScaling_ = W;
}

void clsKestrelPDF::SetTextRenderingMode(float W) {
    RequireStream();
    // The operator takes a whole number; anything but 0, 1 or 2 is ignored.
    if (W == 0 || W == 1 || W == 2) WriteObject(FormatNum(W) + " Tr", -1, false);
}

// Text made only of bytes below 0x80 other than the mark is returned as it stands. Anything else
// is converted into the member text_, so the view returned stays valid only until the next call.
std::string_view clsKestrelPDF::CodePageText(std::string_view utf8, const FontEntry* font) {
    // ASCII is the same in both: the usual text is taken as it stands.
    if (std::all_of(utf8.begin(), utf8.end(), [](char c) {
            return static_cast<unsigned char>(c) < 0x80 && c != static_cast<char>(pdf::kLatinMark);
        })) {
        return utf8;
    }
    text_ = pdf::Utf8ToPrintText(utf8, font != nullptr && font->Metrics.LatinLetters);
    return text_;
}

void clsKestrelPDF::PutShownText(std::string_view text, FontEntry* font, std::string_view FontName,
                                 float FontSize) {
    constexpr auto kMark = static_cast<char>(pdf::kLatinMark);
    // Without a registered font, or without any marked letter, the text is shown with a single Tj.
    if (font == nullptr || text.find(kMark) == std::string_view::npos) {
        Put("(");
        pdf::AppendEscapedText(out_, text);
        Put(") Tj");
        return;
    }
    if (font->Companion.empty()) {
        // A resource name of its own beside the fonts registered so far.
        font->Companion = font->Name + "+L";
        while (fontList_.find(pdf::PdfName(font->Companion) + " ") != std::string::npos)
            font->Companion += "L";
    }
    auto select = [&](std::string_view name) {
        pdf::AppendName(out_, name);
        Put(" ");
        PutNum(FontSize);
        Put(" Tf");
    };
    std::string codes;
    for (std::size_t i = 0; i < text.size();) {
        // Each piece after the first starts on a line of its own.
        if (i > 0) Put("\r\n");
        std::size_t end = i;
        // A mark that is the last byte has no letter after it and is shown as plain text.
        if (text[i] != kMark || i + 1 == text.size()) {
            end = std::min(text.find(kMark, i + 1), text.size());
            Put("(");
            pdf::AppendEscapedText(out_, text.substr(i, end - i));
            Put(") Tj");
        } else {
            // The letters in a row, each by its code in the companion, given in the order
            // the document first draws them.
            codes.clear();
            // Each marked letter is a pair, the mark followed by the letter byte. kLatinFirst is
            // subtracted to index Codes, and the min keeps the index inside the table.
            for (; end + 1 < text.size() && text[end] == kMark; end += 2) {
                const std::size_t letter =
                    static_cast<std::size_t>(static_cast<unsigned char>(text[end + 1])) -
                    pdf::kLatinFirst;
                std::uint8_t& code = font->Codes[std::min(letter, font->Codes.size() - 1)];
                // A code of 0 means the letter is not yet used. It gets the next code, starting at
                // 33, and keeps that code for the whole document because Codes lives in the font
                // entry.
                if (code == 0) {
                    font->Letters.push_back(static_cast<std::uint8_t>(letter));
                    code = static_cast<std::uint8_t>(32 + font->Letters.size());
                }
                codes += static_cast<char>(code);
            }
            // The run is shown in the companion font at the same size, and FontName is then
            // selected again so the following plain run uses the normal font.
            select(font->Companion);
            Put("\r\n(");
            pdf::AppendEscapedText(out_, codes);
            Put(") Tj\r\n");
            select(FontName);
        }
        i = end;
    }
}

void clsKestrelPDF::DrawText(float X, float Y, std::string_view strTemp, std::string_view FontName,
                             float FontSize, int Align, float Rotate) {
    RequireStream();
    FontEntry* font = FindFont(FontName);
    const std::string_view text = CodePageText(strTemp, font);
    float x = X;
    // Align 1 ends the text at X and 2 centres it on X; any other value starts the text at X. For
    // example, a width of 40 with X at 100 and Align 2 starts it at 80.
    if (Align == 1) {
        x = X - Measure(text, FontName, FontSize);
    } else if (Align == 2) {
        x = X - Measure(text, FontName, FontSize) / 2;
    }
    Put("BT");
    EndLine();
    pdf::AppendName(out_, FontName);
    Put(" ");
    PutNum(FontSize);
    Put(" Tf");
    EndLine();
    // A rotation is set as the text matrix cos, sin, -sin, cos, x, y. For example, 90 degrees
    // gives 0 1 -1 0, so the text runs upward. Without rotation, Td moves from the origin that BT
    // sets.
    if (Rotate != 0) {
        float a = Rotate * kDegrees;
        float c = std::cos(a);
        float s = std::sin(a);
        PutNum(c);
        Put(" ");
        PutNum(s);
        Put(" ");
        PutNum(-s);
        Put(" ");
        PutNum(c);
        Put(" ");
        PutPoint(x, Y);
        Put(" Tm");
    } else {
        PutPoint(x, Y);
        Put(" Td");
    }
    EndLine();
    PutShownText(text, font, FontName, FontSize);
    EndLine();
    Put("ET");
    EndLine();
}

void clsKestrelPDF::DrawTextBox(float X, float Y, double H, double W, int BUp, int BDw, int BSx,
                                int BDx, int BUpColor, int BDwColor, int BSxColor, int BDxColor,
                                int BackColor, std::string_view strTemp, std::string_view FontName,
                                float FontSize, int FontColor, int AlignO, int AlignV,
                                int /*Rotate*/) {
    RequireStream();
    FontEntry* font = FindFont(FontName);
    const std::string_view text = CodePageText(strTemp, font);
    const auto w = static_cast<float>(W);
    const auto h = static_cast<float>(H);
    const auto right = static_cast<float>(X + W);
    const auto top = static_cast<float>(Y + H);

    // q saves the graphics state, and the translation moves the origin to (border_, paperHeight_ -
    // border_) in points. The final Q undoes both.
    Put("q\r1 0 0 1 ");
    PutNum(border_);
    Put(" ");
    PutNum(paperHeight_ - border_);
    Put(" cm");
    EndLine();
    // A negative BackColor means no background. Rectangle with Options 4 fills without stroking.
    if (BackColor >= 0) {
        SetColorFill(BackColor);
        Rectangle(X, Y, w, h, 4, 0);
    }
    // Border widths are in fiftieths of a unit, so 50 gives a line of 1 unit. A width of 0 or less
    // leaves that side out.
    auto side = [&](int width, int colour, float x1, float y1, float x2, float y2) {
        if (width <= 0) return;
        SetColorStroke(colour);
        SetLineWidth(static_cast<float>(width) / 50);
        MoveTo(x1, y1);
        LineTo(x2, y2, 1);
    };
    // The sides are drawn top, right, bottom, left, each as its own stroked line.
    side(BUp, BUpColor, X, top, right, top);
    side(BDx, BDxColor, right, top, right, Y);
    side(BDw, BDwColor, right, Y, X, Y);
    side(BSx, BSxColor, X, Y, X, top);

    // Blank text, and a box with no width to wrap in, get no text at all.
    const bool blank = text.find_first_not_of(" \r\n") == std::string_view::npos;
    // !(W > 0) also turns away a NaN width.
    if (blank || !(W > 0)) {
        Put("Q");
        EndLine();
        return;
    }
    SetColorFill(FontColor);

    // A line's width is measured from the sums of its characters' widths, kept as the line
    // grows: the same figure Measure gives for the line's text, without building it.
    const pdf::FontMetrics* metrics = font == nullptr ? nullptr : &font->Metrics;
    auto sums = [&](std::string_view piece) { return pdf::SumText(piece, metrics); };
    auto width = [&](const pdf::TextSums& r) -> double {
        if (font == nullptr) return FromPoints(0);
        float scaling = horizontalScaling_ == 0 ? 100 : horizontalScaling_;
        float length = static_cast<float>(r.widths) * FontSize / 1000 +
                       static_cast<float>(r.blanks) * wordSpacing_ +
                       static_cast<float>(r.size) * charSpacing_;
        return FromPoints(length * scaling / 100);
    };
    const pdf::TextSums blankSums = sums(" ");
    // lines_ receives the text broken into lines that fit W, measured through the width lambda.
    pdf::BreakTextLines(text, metrics, width, W, lines_);

    const double n = static_cast<double>(lines_.size());
    // The width of "M" serves as the line height, and lines are hM plus a third of hM apart. For
    // example, hM 3 gives a step of 4 downward.
    const double hM = width(sums("M"));
    const double b = width(blankSums);
    // AlignO 0 is flush left inset by one blank's width, 1 is flush right with the same inset, and
    // 2 is centred. Any other value gives 0.
    auto start = [&](std::string_view line) -> double {
        const double L = width(sums(line));
        switch (AlignO) {
            case 0:
                return X + b;
            case 1:
                return X + W - L - b;
            case 2:
                return X + (W - L) / 2;
            default:
                return 0;
        }
    };
    double baseline = 0;
    // AlignV 3 puts the first baseline one line and a third below the top. 2 centres the block, 4
    // puts the last baseline a third of a line above Y, and any other value leaves it at 0. For
    // example, AlignV 4 with three lines and hM 3 puts the baselines at Y+9, Y+5 and Y+1.
    if (AlignV == 3) {
        baseline = Y + H - hM - hM / 3;
    } else if (AlignV == 2) {
        baseline = Y + H / 2 + hM * n / 2 + (hM / 3) * (n - 1) / 2 - hM;
    } else if (AlignV == 4) {
        baseline = Y + (hM + hM / 3) * (n - 1) + hM / 3;
    }
    const double step = -(hM + hM / 3);

    Put("BT\r\n");
    pdf::AppendName(out_, FontName);
    Put(" ");
    PutNum(FontSize);
    Put(" Tf");
    EndLine();
    double previous = 0;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        double x = start(lines_[i]);
        // Td moves relative to the previous line's start. The first line moves from the origin.
        // Later lines move by the difference in start for right or centred text, and by 0 for left
        // text, because every left line starts at the same x.
        double dx = i == 0 ? x : (AlignO == 1 || AlignO == 2 ? x - previous : 0);
        double dy = i == 0 ? baseline : step;
        previous = x;
        PutNum(ToPoints(static_cast<float>(dx)));
        Put(" ");
        PutNum(ToPoints(static_cast<float>(dy)));
        Put(" Td\r\n");
        PutShownText(lines_[i], font, FontName, FontSize);
        EndLine();
    }
    Put("ET\r\nQ");
    EndLine();
}

// ---- Graphics -------------------------------------------------------------------------

void clsKestrelPDF::ColorOperator(int rgb, const char* grey, const char* colour) {
    RequireStream();
    // Values from 0 to -255 are grey levels, for example -128 gives a grey of about 0.502.
    if (rgb <= 0 && rgb >= -255) {
        pdf::AppendNum(out_, -static_cast<double>(rgb) / 255);
        Put(grey);
        EndLine();
        return;
    }
    // Other values are packed with red in the low byte, so 255 is red and 65280 is green. A value
    // below -255 gives negative components and is refused.
    const int red = rgb % 256;
    const int green = rgb / 256 % 256;
    const int blue = rgb / 65536 % 256;
    if (red < 0 || green < 0 || blue < 0) {
        throw PdfError("Colore non valido: " + Num(rgb));
    }
    pdf::AppendNum(out_, red / 255.0);
    Put(" ");
    pdf::AppendNum(out_, green / 255.0);
    Put(" ");
    pdf::AppendNum(out_, blue / 255.0);
    Put(colour);
    EndLine();
}

void clsKestrelPDF::SetColorStroke(int rgb) {
    ColorOperator(rgb, " G", " RG");
}

void clsKestrelPDF::SetColorFill(int rgb) {
    ColorOperator(rgb, " g", " rg");
}

void clsKestrelPDF::SetDash(float dash_on, float dash_off) {
    RequireStream();
    if (dash_on != 0 || dash_off != 0) {
        // Both lengths are converted to points. Both at zero write an empty array, which gives
        // solid lines.
        WriteObject(
            "[" + FormatNum(ToPoints(dash_on)) + " " + FormatNum(ToPoints(dash_off)) + "] 0 d", -1,
            false);
    } else {
        WriteObject("[ ] 0 d", -1, false);
    }
}

void clsKestrelPDF::SetLineWidth(float W) {
    RequireStream();
    PutNum(ToPoints(W));
    Put(" w");
    EndLine();
}

void clsKestrelPDF::SetLineCap(int W) {
    RequireStream();
    // Only 0, 1 and 2 are written; any other value is ignored.
    if (W >= 0 && W <= 2) WriteObject(Num(W) + " J", -1, false);
}

void clsKestrelPDF::SetLineJoin(int W) {
    RequireStream();
    if (W >= 0 && W <= 2) WriteObject(Num(W) + " j", -1, false);
}

void clsKestrelPDF::SetMiterLimit(float W) {
    RequireStream();
    // A miter limit below 1 is ignored.
    if (W >= 1) WriteObject(FormatNum(W) + " M", -1, false);
}

void clsKestrelPDF::PaintPath(int Options) {
    // The operators that end the path, one line each.
    static constexpr std::string_view kPaint[8] = {"",      "S\r\n", "h\r\n", "h\r\nS\r\n",
                                                   "f\r\n", "B\r\n", "f\r\n", "b\r\n"};
    const std::string_view paint = kPaint[Options & 7];
    if (paint.empty()) return;
    Put(paint);
    FlushIfLarge();
}

void clsKestrelPDF::MoveTo(float X, float Y) {
    RequireStream();
    PutPoint(X, Y);
    Put(" m");
    EndLine();
}

void clsKestrelPDF::LineTo(float X, float Y, int Options) {
    RequireStream();
    PutPoint(X, Y);
    Put(" l");
    EndLine();
    PaintPath(Options);
}

void clsKestrelPDF::Curve(float X1, float Y1, float X2, float Y2, float X3, float Y3, int Options) {
    RequireStream();
    PutPoint(X1, Y1);
    Put(" ");
    PutPoint(X2, Y2);
    Put(" ");
    PutPoint(X3, Y3);
    Put(" c");
    EndLine();
    PaintPath(Options);
}

void clsKestrelPDF::Rectangle(float X, float Y, float xdim, float ydim, int Options, float Ray) {
    RequireStream();
    // n ends any path still pending without painting it, so the rectangle starts a fresh path.
    Put("n");
    EndLine();
    if (Ray <= 0) {
        PutPoint(X, Y);
        Put(" ");
        PutNum(ToPoints(xdim));
        Put(" ");
        PutNum(ToPoints(ydim));
        Put(" re");
        EndLine();
    } else {
        float r = Ray;
        // The radius is limited to half of each side, and k places the Bézier control points to
        // approximate a quarter circle. For example, 10 by 4 with Ray 3 gives r 2 and k 1.1.
        if (r > xdim / 2) r = xdim / 2;
        if (r > ydim / 2) r = ydim / 2;
        const float k = r * 0.55f;
        const float w = xdim, h = ydim;
        MoveTo(X + r, Y);
        LineTo(X + w - r, Y, 0);
        Curve(X + w - r + k, Y, X + w, Y + r - k, X + w, Y + r, 0);
        LineTo(X + w, Y + h - r, 0);
        Curve(X + w, Y + h - r + k, X + w - r + k, Y + h, X + w - r, Y + h, 0);
        LineTo(X + r, Y + h, 0);
        Curve(X + r - k, Y + h, X, Y + h - r + k, X, Y + h - r, 0);
        LineTo(X, Y + r, 0);
        Curve(X, Y + r - k, X + r - k, Y, X + r, Y, 0);
    }
    PaintPath(Options);
}

void clsKestrelPDF::DrawCircle(float X, float Y, float Ray, int Options) {
    RequireStream();
    const float r = Ray;
    const float k = Ray * 0.55f;
    // Four Bézier quarters, starting at the bottom point and going counterclockwise through the
    // right, top and left points.
    MoveTo(X, Y - r);
    Curve(X + k, Y - r, X + r, Y - k, X + r, Y, 0);
    Curve(X + r, Y + k, X + k, Y + r, X, Y + r, 0);
    Curve(X - k, Y + r, X - r, Y + k, X - r, Y, 0);
    Curve(X - r, Y - k, X - k, Y - r, X, Y - r, 0);
    PaintPath(Options);
}

void clsKestrelPDF::Arc(float X, float Y, float Ray, float StartAngle, float EndAngle, float Ratio,
                        bool Pie, float Rotate, int Quality, int Options) {
    RequireStream();
    WriteObject("n", -1, false);
    // The path starts at the centre. A pie keeps that start, while a plain arc moves to its first
    // point instead.
    MoveTo(X, Y);
    const bool pie = Pie || (Options & 4) != 0;
    const float r = Rotate * kDegrees;
    const float cosR = std::cos(r), sinR = std::sin(r);
    // A step of 0 would never reach the end angle: such an arc has no points.
    bool first = true;
    // Points are taken every Quality degrees, upward when Quality is positive and downward when
    // negative. For example, 0 to 90 with Quality 30 gives 0, 30, 60 and 90.
    for (float a = StartAngle; Quality != 0 && (Quality > 0 ? a <= EndAngle : a >= EndAngle);
         a += static_cast<float>(Quality)) {
        const float A = Ray * std::cos(a * kDegrees);
        // Ratio scales the vertical radius to make an ellipse, and the point is then rotated by
        // Rotate degrees about the centre.
        const float C = Ratio * Ray * std::sin(a * kDegrees);
        const float px = X + (A * cosR - C * sinR);
        const float py = Y + (A * sinR + C * cosR);
        if (first && !pie) MoveTo(px, py);
        first = false;
        LineTo(px, py, 0);
        if (a + static_cast<float>(Quality) == a) break;  // the step is lost in a huge angle
    }
    // A pie goes back to the centre, so its two radii bound the arc.
    if (pie) LineTo(X, Y, 0);
    PaintPath(Options);
}

// ---- Images ---------------------------------------------------------------------------

bool clsKestrelPDF::LoadImgFromBMPFile(std::string_view name, const fs::path& FileName,
                                       int ColorSpace) {
    RequireNoStream();
    std::vector<std::uint8_t> samples, palette;
    int width = 0, height = 0;
    std::uint8_t depth = 0;
    // A failure of the reader returns false with nothing written. A successful read then goes
    // through LoadImgFromArray, which throws on inconsistent data.
    if (!pdf::ReadBMPFile(FileName, samples, palette, width, height, depth, ColorSpace)) {
        return false;
    }
    LoadImgFromArray(name, samples, palette, width, height, depth, ColorSpace);
    return true;
}

void clsKestrelPDF::LoadImgFromArray(std::string_view name, const std::vector<std::uint8_t>& ImgBuf,
                                     const std::vector<std::uint8_t>& ImgColor, int ImgWidth,
                                     int ImgHeight, std::uint8_t ImgBPP, int ColorSpace) {
    RequireNoStream();
    const int depth = ImgBPP;
    if (depth != 1 && depth != 4 && depth != 8 && depth != 24) {
        throw PdfError("Profondità dell'immagine non prevista: " + Num(depth));
    }
    if (ImgWidth <= 0 || ImgHeight <= 0) throw PdfError("Dimensioni dell'immagine non valide");
    const bool grey = ColorSpace != 0;
    const auto w = static_cast<std::uint64_t>(ImgWidth);
    // 24-bit rows are 3 bytes per pixel, or 1 in grey. Lower depths are packed bits, for example
    // width 10 at depth 4 gives 5 bytes.
    const std::uint64_t rowBytes = depth == 24 ? (grey ? w : 3 * w) : (w * depth + 7) / 8;
    // The palette must hold 2^depth entries of 3 bytes, or 1 byte in grey, for example 768 bytes
    // for 8-bit colour.
    const std::uint64_t paletteBytes = depth == 24 ? 0 : (1u << depth) * (grey ? 1u : 3u);
    if (ImgBuf.size() != rowBytes * static_cast<std::uint64_t>(ImgHeight) ||
        (depth != 24 && ImgColor.size() != paletteBytes)) {
        throw PdfError("I dati dell'immagine non corrispondono alle sue dimensioni");
    }
    // Objects are numbered in this order: the image, its length, and for indexed images the
    // palette.
    ReserveObjects(depth == 24 ? 2 : 3);

    auto asText = [&](const std::vector<std::uint8_t>& bytes) {
        std::string raw(bytes.begin(), bytes.end());
        return encodeASCII85_ ? pdf::ASCII85Encode(raw) : raw;
    };
    const std::string data = asText(ImgBuf);
    const std::string cs = grey ? "DeviceGray" : "DeviceRGB";
    const std::string n(name);
    // The image's number is predicted so that its dictionary can name the length object+1 and the
    // palette object+2 before they are written.
    const int object = highestObject_ + 1;

    WriteObject(std::string("<<") + kCR + "/Type /XObject" + kCR + "/Subtype /Image" + kCR +
                    "/Name " + pdf::PdfName(n) + kCR + "/Width " + Num(ImgWidth) + kCR +
                    "/Height " + Num(ImgHeight) +
                    (encodeASCII85_ ? std::string(kCR) + "/Filter /ASCII85Decode" : ""),
                0, false);
    if (depth == 24) {
        WriteObject(std::string("/BitsPerComponent 8") + kCR + "/ColorSpace /" + cs + kCR +
                        "/Length " + Num(object + 1) + " 0 R",
                    -1, false);
    } else {
        WriteObject("/BitsPerComponent " + Num(depth) + kCR + "/ColorSpace [/Indexed /" + cs + " " +
                        Num((1 << depth) - 1) + " " + Num(object + 2) + " 0 R]" + kCR + "/Length " +
                        Num(object + 1) + " 0 R",
                    -1, false);
    }
    // The stream data follows its dictionary in the same object. The length object is written
    // right after, so it gets object+1.
    WriteObject(std::string(">>") + kCR + "stream" + kCRLF + data + kCR + "endstream", -1, true);
    imageList_ += pdf::PdfName(n) + " " + Num(object) + " 0 R " + kCR;
    WriteObject(Num(static_cast<long long>(data.size())), 0, true);
    if (depth != 24) {
        const std::string colours = asText(ImgColor);
        // The palette stream states its length directly, so it needs no extra object.
        WriteObject(std::string("<<") +
                        (encodeASCII85_ ? std::string("/Filter /ASCII85Decode") + kCR : "") +
                        "/Length " + Num(static_cast<long long>(colours.size())) + " >>" + kCR +
                        "stream" + kCRLF + colours + kCR + "endstream",
                    0, true);
    }
}

void clsKestrelPDF::DrawImg(std::string_view name, float DestX, float DestY, float ImgWidth,
                            float ImgHeight) {
    RequireStream();
    // The q and Q pair keeps the matrix local. The image spans ImgWidth from DestX and extends
    // ImgHeight below DestY, because the height is negated.
    WriteObject(std::string("q") + kCR + FormatNum(ToPoints(ImgWidth)) + "  0 0 " +
                    FormatNum(-ToPoints(ImgHeight)) + " " + Point(DestX, DestY) + " cm" + kCR +
                    pdf::PdfName(name) + " Do" + kCR + "Q",
                -1, false);
}

}  // namespace ambrix
