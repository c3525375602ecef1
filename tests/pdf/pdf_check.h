#pragma once
// Shared by the PDF writer's tests: running the independent PDF tools (qpdf, pdftoppm,
// pdftotext, pdfinfo) on a written file, without a shell, and picking a file apart.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "pdf/kestrel_pdf.h"
#include "support/cartella.h"

extern char** environ;

namespace ambrix::test::pdf {

namespace fs = std::filesystem;

inline std::string ReadBytes(const fs::path& path) {
    return test::LeggiFile(path);
}

inline void WriteBytes(const fs::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

struct ToolRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs a program found on PATH with its arguments (no shell), capturing its output.
// Long reports are cut, so that a failing check stays readable.
inline std::string Cut(const std::string& text) {
    return text.size() > 2000 ? text.substr(0, 2000) + "..." : text;
}

inline ToolRun RunTool(const std::vector<std::string>& args) {
    CartellaTemporanea capture;
    const std::string outPath = (capture / "out").string();
    const std::string errPath = (capture / "err").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    ToolRun run;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    run.out = ReadBytes(outPath);
    run.err = ReadBytes(errPath);
    return run;
}

// Every cross-reference entry points at its object's opening line, startxref at "xref",
// and /Size and the subsection count agree with the number of entries.
inline void ExpectConsistentXref(const std::string& bytes) {
    std::size_t startxref = bytes.rfind("startxref\r");
    ASSERT_NE(startxref, std::string::npos);
    std::size_t xrefAt = std::stoull(bytes.substr(startxref + 10));
    ASSERT_EQ(bytes.compare(xrefAt, 6, "xref\r\n"), 0) << "startxref does not point at xref";
    std::size_t line = xrefAt + 6;
    std::size_t eol = bytes.find("\r\n", line);
    std::string head = bytes.substr(line, eol - line);
    ASSERT_EQ(head.substr(0, 2), "0 ");
    int size = std::stoi(head.substr(2));
    line = eol + 2;
    ASSERT_EQ(bytes.substr(line, 20), "0000000000 65535 f\r\n");
    for (int n = 1; n < size; ++n) {
        std::string entry = bytes.substr(line + 20u * static_cast<std::size_t>(n), 20);
        ASSERT_EQ(entry.substr(10), " 00000 n\r\n") << "entry " << n;
        std::size_t at = std::stoull(entry.substr(0, 10));
        std::string opening = std::to_string(n) + " 0 obj\r\n";
        EXPECT_EQ(bytes.compare(at, opening.size(), opening), 0) << "object " << n;
    }
    EXPECT_EQ(bytes.compare(line + 20u * static_cast<std::size_t>(size), 8, "trailer\r"), 0);
    EXPECT_NE(bytes.find("/Size " + std::to_string(size) + "\r"), std::string::npos);
    EXPECT_EQ(bytes.substr(bytes.size() - 8), "%%EOF\r\r\n");
}

// The file passes qpdf's check without a warning and its cross-reference table is exact.
inline void ExpectQpdfClean(const fs::path& file) {
    ExpectConsistentXref(ReadBytes(file));
    ToolRun check = RunTool({"qpdf", "--check", file.string()});
    EXPECT_EQ(check.exitCode, 0) << Cut(check.out + check.err);
    EXPECT_TRUE(check.err.empty()) << Cut(check.err);
}

// The file passes qpdf's check, renders without a word on stderr, and gives back its text,
// which is returned (UTF-8).
inline std::string ExpectValidPdf(const fs::path& file) {
    ExpectQpdfClean(file);
    CartellaTemporanea images;
    ToolRun render =
        RunTool({"pdftoppm", "-r", "20", "-png", file.string(), (images / "page").string()});
    EXPECT_EQ(render.exitCode, 0);
    EXPECT_TRUE(render.err.empty()) << Cut(render.err);
    ToolRun text = RunTool({"pdftotext", "-enc", "UTF-8", "-layout", file.string(), "-"});
    EXPECT_EQ(text.exitCode, 0);
    EXPECT_TRUE(text.err.empty()) << Cut(text.err);
    return text.out;
}

// The data of the stream of object `number`: the bytes between the line "stream" and
// "endstream" (for a page's content, its closing CR LF included).
inline std::string StreamOf(const std::string& bytes, int number) {
    std::string opening = "\r\n" + std::to_string(number) + " 0 obj\r\n";
    std::size_t at = bytes.find(opening);
    if (at == std::string::npos) return "<no object " + std::to_string(number) + ">";
    std::size_t start = bytes.find("stream\r\n", at) + 8;
    std::size_t end = bytes.find("endstream", start);
    return bytes.substr(start, end - start);
}

// The text of object `number`, from after its opening line to before "endobj".
inline std::string ObjectOf(const std::string& bytes, int number) {
    std::string opening = "\r\n" + std::to_string(number) + " 0 obj\r\n";
    std::size_t at = bytes.find(opening);
    if (at == std::string::npos) return "<no object " + std::to_string(number) + ">";
    at += opening.size();
    return bytes.substr(at, bytes.find("endobj\r\n", at) - at);
}

// Pieces as the writer frames them: each ends with CR LF.
inline std::string Lines(std::initializer_list<std::string_view> lines) {
    std::string out;
    for (std::string_view l : lines) {
        out += l;
        out += "\r\n";
    }
    return out;
}

// A fixed clock: 15 March 2024, 09:30:05, two hours east of UTC.
inline PdfDateTime FixedTime() {
    PdfDateTime t;
    t.Year = 2024, t.Month = 3, t.Day = 15, t.Hour = 9, t.Minute = 30, t.Second = 5;
    t.UtcOffsetMinutes = 120;
    return t;
}

// A writer on a file of a temporary folder with a fixed clock. Content() ends the document
// (page 1's content stream is object 6 when no other object was created before it) and
// checks it with the tools.
class PdfTest : public ::testing::Test {
protected:
    PdfTest() { pdf.SetClock(FixedTime); }

    void Open() { pdf.InitPDFFile(file); }
    // Opens the file and begins page 1.
    void OpenPage() {
        Open();
        pdf.BeginPage();
    }
    // Closes the document, checks it with the tools and returns its bytes.
    std::string Close() {
        pdf.ClosePDFFile();
        text = ExpectValidPdf(file);
        return ReadBytes(file);
    }
    // Ends the open page, closes and checks the document, and returns the content stream of
    // object `contents`.
    std::string PageContent(int contents = 6) {
        pdf.EndPage();
        return StreamOf(Close(), contents);
    }

    CartellaTemporanea dir;
    fs::path file = dir / "prova.pdf";
    clsKestrelPDF pdf;
    std::string text;  // what pdftotext read from the closed file
};

}  // namespace ambrix::test::pdf
