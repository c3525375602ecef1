#pragma once
// What the print module needs of a PDF writer: the members it calls on clsKestrelPDF, under
// the writer's own names and in the writer's argument order. A property of the writer is
// a pair of members here: Border(v) writes it, Border() reads it.
//
// The print module draws only through this interface, so that the drawing can be checked
// call by call with a recording writer, and the real writer is plugged in through
// KestrelAdapter below and the factory at the end.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace ambrix {

class RenderWriter {
public:
    virtual ~RenderWriter() = default;

    // Document information.
    virtual void Title(const std::string& value) = 0;
    virtual void Author(const std::string& value) = 0;
    virtual void Application(const std::string& value) = 0;

    // Page set-up. ScaleMode is the unit of every length (3 centimetres) and is set first:
    // Border is converted with the unit in force when written. With PaperSize 255 (custom)
    // set first, PaperWidth and PaperHeight add the border on both sides; PaperHeight()
    // reads the whole paper, borders included.
    virtual void ScaleMode(std::int32_t value) = 0;
    virtual void Border(float value) = 0;
    virtual float Border() = 0;
    virtual void PaperSize(std::int32_t value) = 0;
    virtual void PaperWidth(float value) = 0;
    virtual void PaperHeight(float value) = 0;
    virtual float PaperHeight() = 0;
    virtual void Margin(float value) = 0;
    virtual void Orientation(std::int32_t value) = 0;

    // The file: created (or emptied) by InitPDFFile, finished by ClosePDFFile.
    virtual void InitPDFFile(const std::filesystem::path& strFileName) = 0;
    virtual void ClosePDFFile() = 0;

    // Resources, registered after InitPDFFile while no page or object is open. Options of
    // LoadFont: 0 normal, 1 bold, 2 italic, 3 bold italic. LoadImgFromBMPFile: ColorSpace
    // 0 colour, else grey; false when the file holds no bitmap (nothing registered).
    virtual void LoadFont(const std::string& name, const std::string& BaseFont,
                          std::int32_t Options) = 0;
    virtual bool LoadImgFromBMPFile(const std::string& name, const std::filesystem::path& FileName,
                                    std::int32_t ColorSpace) = 0;

    // A reusable form object, drawn by the writer at the start of each later page that
    // Options selects (7 every page).
    virtual void StartObject(const std::string& name, std::int32_t Options) = 0;
    virtual void EndObject() = 0;

    // Pages: BeginPage gives the new page's number.
    virtual int BeginPage() = 0;
    virtual void EndPage() = 0;

    // A box from (X, Y) to (X + W, Y + H), the origin at the top-left corner inside the
    // border and y upward; border widths in fiftieths of the unit (top, bottom, left,
    // right) with their colours; BackColor -1 for no fill; the text wrapped at blanks,
    // AlignO 0 left, 1 right, 2 centre, AlignV 2 centre, 3 top, 4 bottom. Colours:
    // red + 256 x green + 65536 x blue.
    virtual void DrawTextBox(float X, float Y, double H, double W, std::int32_t BUp,
                             std::int32_t BDw, std::int32_t BSx, std::int32_t BDx,
                             std::int32_t BUpColor, std::int32_t BDwColor, std::int32_t BSxColor,
                             std::int32_t BDxColor, std::int32_t BackColor,
                             const std::string& strTemp, const std::string& FontName,
                             float FontSize, std::int32_t FontColor, std::int32_t AlignO,
                             std::int32_t AlignV, std::int32_t Rotate) = 0;
    // The image's top-left corner at (DestX, DestY), from the paper's lower-left corner.
    virtual void DrawImg(const std::string& name, float DestX, float DestY, float ImgWidth,
                         float ImgHeight) = 0;
    // The height of a line in a registered font (0 for a font not registered).
    virtual float Height(const std::string& Phrase, const std::string& FontName,
                         float FontSize) = 0;
};

// The writer class itself behind the interface: every call is forwarded under the same
// name with the same arguments, so a writer that has these members (properties written as
// Member(value) and read as Member()) needs nothing more than KestrelAdapter<Writer>.
template <class Writer>
class KestrelAdapter : public RenderWriter {
public:
    Writer& Inner() { return writer_; }

    void Title(const std::string& v) override { writer_.Title(v); }
    void Author(const std::string& v) override { writer_.Author(v); }
    void Application(const std::string& v) override { writer_.Application(v); }
    void ScaleMode(std::int32_t v) override { writer_.ScaleMode(v); }
    void Border(float v) override { writer_.Border(v); }
    float Border() override { return static_cast<float>(writer_.Border()); }
    void PaperSize(std::int32_t v) override { writer_.PaperSize(v); }
    void PaperWidth(float v) override { writer_.PaperWidth(v); }
    void PaperHeight(float v) override { writer_.PaperHeight(v); }
    float PaperHeight() override { return static_cast<float>(writer_.PaperHeight()); }
    void Margin(float v) override { writer_.Margin(v); }
    void Orientation(std::int32_t v) override { writer_.Orientation(v); }
    void InitPDFFile(const std::filesystem::path& p) override {
        std::string path = p.string();
        writer_.InitPDFFile(path);
    }
    void ClosePDFFile() override { writer_.ClosePDFFile(); }
    void LoadFont(const std::string& name, const std::string& BaseFont,
                  std::int32_t Options) override {
        writer_.LoadFont(name, BaseFont, Options);
    }
    bool LoadImgFromBMPFile(const std::string& name, const std::filesystem::path& FileName,
                            std::int32_t ColorSpace) override {
        return writer_.LoadImgFromBMPFile(name, FileName.string(), ColorSpace);
    }
    void StartObject(const std::string& name, std::int32_t Options) override {
        writer_.StartObject(name, Options);
    }
    void EndObject() override { writer_.EndObject(); }
    int BeginPage() override { return static_cast<int>(writer_.BeginPage()); }
    void EndPage() override { writer_.EndPage(); }
    void DrawTextBox(float X, float Y, double H, double W, std::int32_t BUp, std::int32_t BDw,
                     std::int32_t BSx, std::int32_t BDx, std::int32_t BUpColor,
                     std::int32_t BDwColor, std::int32_t BSxColor, std::int32_t BDxColor,
                     std::int32_t BackColor, const std::string& strTemp,
                     const std::string& FontName, float FontSize, std::int32_t FontColor,
                     std::int32_t AlignO, std::int32_t AlignV, std::int32_t Rotate) override {
        writer_.DrawTextBox(X, Y, H, W, BUp, BDw, BSx, BDx, BUpColor, BDwColor, BSxColor, BDxColor,
                            BackColor, strTemp, FontName, FontSize, FontColor, AlignO, AlignV,
                            Rotate);
    }
    void DrawImg(const std::string& name, float DestX, float DestY, float ImgWidth,
                 float ImgHeight) override {
        writer_.DrawImg(name, DestX, DestY, ImgWidth, ImgHeight);
    }
    float Height(const std::string& Phrase, const std::string& FontName, float FontSize) override {
        return static_cast<float>(writer_.Height(Phrase, FontName, FontSize));
    }

private:
    Writer writer_;
};

// Where each print gets its new writer. The application installs the factory of its PDF
// writer at start; tests install a recording writer.
using RenderWriterFactory = std::function<std::unique_ptr<RenderWriter>()>;
// Installs a factory; an empty one restores the program's own.
void SetRenderWriterFactory(RenderWriterFactory factory);
// A new writer for one print; null when no writer is available.
std::unique_ptr<RenderWriter> NewRenderWriter();

}  // namespace ambrix
