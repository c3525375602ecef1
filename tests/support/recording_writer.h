#pragma once
// A PDF writer that records what the print module asks of it, for checking the drawing
// call by call. It keeps the writer's rules that the drawing relies on: the border and the
// custom paper sizes, line heights only for registered fonts, images only from files that
// hold a bitmap. The file it "writes" holds a marker line per stage, so that a test can see
// whether a half-written file was left behind.

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "render/render_writer.h"

namespace ambrix::test {

struct RecordedBox {
    float X = 0, Y = 0;
    double H = 0, W = 0;
    int BUp = 0, BDw = 0, BSx = 0, BDx = 0;
    int BUpColor = 0, BDwColor = 0, BSxColor = 0, BDxColor = 0;
    int BackColor = 0;
    std::string strTemp, FontName;
    float FontSize = 0;
    int FontColor = 0, AlignO = 0, AlignV = 0, Rotate = 0;
    std::string where;  // "Header" inside the form object, else "page 1", "page 2", ...
};

struct RecordedImage {
    std::string name;
    float DestX = 0, DestY = 0, ImgWidth = 0, ImgHeight = 0;
};

struct WriterLog {
    std::vector<std::string> calls;  // every call by name, with its text arguments
    std::vector<RecordedBox> boxes;
    std::vector<RecordedImage> images;
    std::set<std::string> fonts;
    std::string title, author, application;
    float border = 0, paperWidth = 0, paperHeight = 0;
    int scaleMode = -1, paperSize = 0, orientation = -1;
    float margin = -1;
    std::filesystem::path file;
    int pages = 0;
    // A call by this name throws, as a writer fault would.
    std::string failAt;
};

class RecordingWriter : public RenderWriter {
public:
    explicit RecordingWriter(std::shared_ptr<WriterLog> log) : log_(std::move(log)) {}

    void Title(const std::string& v) override { Call("Title", v), log_->title = v; }
    void Author(const std::string& v) override { Call("Author", v), log_->author = v; }
    void Application(const std::string& v) override {
        Call("Application", v), log_->application = v;
    }
    void ScaleMode(std::int32_t v) override {
        Call("ScaleMode", std::to_string(v)), log_->scaleMode = v;
    }
    void Border(float v) override { Call("Border"), log_->border = v; }
    float Border() override { return log_->border; }
    void PaperSize(std::int32_t v) override {
        Call("PaperSize", std::to_string(v)), log_->paperSize = v;
    }
    void PaperWidth(float v) override { Call("PaperWidth"), log_->paperWidth = Paper(v); }
    void PaperHeight(float v) override { Call("PaperHeight"), log_->paperHeight = Paper(v); }
    float PaperHeight() override { return log_->paperHeight; }
    void Margin(float v) override { Call("Margin"), log_->margin = v; }
    void Orientation(std::int32_t v) override {
        Call("Orientation", std::to_string(v)), log_->orientation = v;
    }

    void InitPDFFile(const std::filesystem::path& p) override {
        Call("InitPDFFile");
        log_->file = p;
        std::ofstream(p, std::ios::binary) << "%PDF-1.3 begun\n";
    }
    void ClosePDFFile() override {
        Call("ClosePDFFile");
        std::ofstream(log_->file, std::ios::binary | std::ios::app) << "%%EOF\n";
    }
    void LoadFont(const std::string& name, const std::string& base, std::int32_t options) override {
        Call("LoadFont", name + " " + base + " " + std::to_string(options));
        log_->fonts.insert(name);
    }
    bool LoadImgFromBMPFile(const std::string& name, const std::filesystem::path& file,
                            std::int32_t colorSpace) override {
        Call("LoadImgFromBMPFile",
             name + " " + file.filename().string() + " " + std::to_string(colorSpace));
        std::ifstream in(file, std::ios::binary);
        char bm[2] = {};
        return in.read(bm, 2) && bm[0] == 'B' && bm[1] == 'M';
    }
    void StartObject(const std::string& name, std::int32_t options) override {
        Call("StartObject", name + " " + std::to_string(options));
        where_ = name;
    }
    void EndObject() override { Call("EndObject"), where_.clear(); }
    int BeginPage() override {
        Call("BeginPage");
        where_ = "page " + std::to_string(++log_->pages);
        return log_->pages;
    }
    void EndPage() override { Call("EndPage"), where_.clear(); }
    void DrawTextBox(float X, float Y, double H, double W, std::int32_t BUp, std::int32_t BDw,
                     std::int32_t BSx, std::int32_t BDx, std::int32_t BUpColor,
                     std::int32_t BDwColor, std::int32_t BSxColor, std::int32_t BDxColor,
                     std::int32_t BackColor, const std::string& strTemp,
                     const std::string& FontName, float FontSize, std::int32_t FontColor,
                     std::int32_t AlignO, std::int32_t AlignV, std::int32_t Rotate) override {
        Call("DrawTextBox", strTemp);
        log_->boxes.push_back({X,         Y,       H,        W,        BUp,       BDw,
                               BSx,       BDx,     BUpColor, BDwColor, BSxColor,  BDxColor,
                               BackColor, strTemp, FontName, FontSize, FontColor, AlignO,
                               AlignV,    Rotate,  where_});
    }
    void DrawImg(const std::string& name, float x, float y, float w, float h) override {
        Call("DrawImg", name);
        log_->images.push_back({name, x, y, w, h});
    }
    // Arial's "M" is 833 thousandths of the size wide; the unit is centimetres.
    float Height(const std::string&, const std::string& font, float size) override {
        return log_->fonts.count(font) ? static_cast<float>(0.833 * size / 72 * 2.54) : 0.0f;
    }

private:
    void Call(const std::string& name, const std::string& args = {}) {
        log_->calls.push_back(args.empty() ? name : name + " " + args);
        if (name == log_->failAt) throw std::runtime_error("errore del writer in " + name);
    }
    // A custom paper gets the border on both sides.
    float Paper(float v) {
        if (log_->paperSize == 255) return v + 2 * log_->border;
        log_->paperSize = 255;
        return v;
    }

    std::shared_ptr<WriterLog> log_;
    std::string where_;
};

// Installs the recording writer as the writer of every print for the life of the object.
class RecordingWriterFactory {
public:
    RecordingWriterFactory() {
        SetRenderWriterFactory([log = log]() { return std::make_unique<RecordingWriter>(log); });
    }
    ~RecordingWriterFactory() { SetRenderWriterFactory({}); }
    std::shared_ptr<WriterLog> log = std::make_shared<WriterLog>();
};

}  // namespace ambrix::test
