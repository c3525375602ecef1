#include <gtest/gtest.h>

#include <functional>

#include "pdf/pdf_check.h"

using namespace ambrix;
using namespace ambrix::test;
using namespace ambrix::test::pdf;

namespace {

// Runs one drawing call on page 1 of a fresh document and returns what the page's content
// stream holds (object 6: nothing else is created before the page).
class GraphicsTest : public PdfTest {
protected:
    std::string Drawn(const std::function<void(clsKestrelPDF&)>& draw) {
        clsKestrelPDF writer;
        writer.ScaleMode(scaleMode);
        writer.InitPDFFile(file);
        writer.BeginPage();
        draw(writer);
        writer.EndPage();
        writer.ClosePDFFile();
        text = ExpectValidPdf(file);
        return StreamOf(ReadBytes(file), 6);
    }
    int scaleMode = 0;
};

}  // namespace

TEST_F(GraphicsTest, Colours) {
    struct Case {
        int value;
        const char* components;
        bool grey;
    };
    const Case cases[] = {
        {0, "0", true},
        {-255, "1", true},
        {-128, "0.502", true},
        {255, "1 0 0", false},
        {65280, "0 1 0", false},
        {16711680, "0 0 1", false},
        {8421504, "0.502 0.502 0.502", false},
        {0x7F0000FF, "1 0 0", false},  // the bits above blue are ignored
        {1, "0.004 0 0", false},
    };
    for (const Case& c : cases) {
        std::string fill = Drawn([&](clsKestrelPDF& p) { p.SetColorFill(c.value); });
        std::string stroke = Drawn([&](clsKestrelPDF& p) { p.SetColorStroke(c.value); });
        EXPECT_EQ(fill, std::string(c.components) + (c.grey ? " g" : " rg") + "\r\n") << c.value;
        EXPECT_EQ(stroke, std::string(c.components) + (c.grey ? " G" : " RG") + "\r\n") << c.value;
    }
}

TEST_F(GraphicsTest, ANegativeComponentIsAnErrorThatWritesNothing) {
    for (int value : {-256, -65536, -1000000}) {
        std::string content = Drawn([&](clsKestrelPDF& p) {
            EXPECT_THROW(p.SetColorFill(value), PdfError) << value;
            EXPECT_THROW(p.SetColorStroke(value), PdfError) << value;
        });
        EXPECT_EQ(content, "");
    }
}

TEST_F(GraphicsTest, PaintingOperators) {
    struct Case {
        int options;
        std::vector<std::string_view> painted;
    };
    const Case cases[] = {
        {0, {}},    {1, {"S"}}, {2, {"h"}}, {3, {"h", "S"}}, {4, {"f"}}, {5, {"B"}},
        {6, {"f"}}, {7, {"b"}}, {8, {}},    {15, {"b"}},     {9, {"S"}},
    };
    for (const Case& c : cases) {
        std::string content = Drawn([&](clsKestrelPDF& p) {
            p.MoveTo(10, 20);
            p.LineTo(30, 40, c.options);
        });
        std::string expected = Lines({"10 20 m", "30 40 l"});
        for (std::string_view op : c.painted) expected += std::string(op) + "\r\n";
        EXPECT_EQ(content, expected) << c.options;
    }
}

TEST_F(GraphicsTest, Rectangles) {
    EXPECT_EQ(Drawn([](clsKestrelPDF& p) { p.Rectangle(10, 20, 30, 40, 4, 0); }),
              Lines({"n", "10 20 30 40 re", "f"}));
    EXPECT_EQ(Drawn([](clsKestrelPDF& p) { p.Rectangle(10, 20, -30, -40, 1, -2); }),
              Lines({"n", "10 20 -30 -40 re", "S"}));
    // A path under construction is discarded by the rectangle's "n".
    EXPECT_EQ(Drawn([](clsKestrelPDF& p) {
                  p.MoveTo(0, 0);
                  p.LineTo(5, 5, 0);
                  p.Rectangle(1, 2, 3, 4, 5);
              }),
              Lines({"0 0 m", "5 5 l", "n", "1 2 3 4 re", "B"}));
    // 10 wide and 4 high with a radius of 3: the radius shrinks to half the height, 2, and
    // the control points lie 0.55 of it from the ends.
    EXPECT_EQ(Drawn([](clsKestrelPDF& p) { p.Rectangle(0, 0, 10, 4, 1, 3); }),
              Lines({"n", "2 0 m", "8 0 l", "9.1 0 10 0.9 10 2 c", "10 2 l", "10 3.1 9.1 4 8 4 c",
                     "2 4 l", "0.9 4 0 3.1 0 2 c", "0 2 l", "0 0.9 0.9 0 2 0 c", "S"}));
    // A box narrower than high: half the width.
    EXPECT_EQ(Drawn([](clsKestrelPDF& p) { p.Rectangle(0, 0, 2, 10, 7, 5); }).substr(0, 15),
              "n\r\n1 0 m\r\n1 0 l");
}

TEST_F(GraphicsTest, CirclesStartAtTheBottomAndRunCounterClockwise) {
    EXPECT_EQ(Drawn([](clsKestrelPDF& p) { p.DrawCircle(50, 50, 10, 1); }),
              Lines({"50 40 m", "55.5 40 60 44.5 60 50 c", "60 55.5 55.5 60 50 60 c",
                     "44.5 60 40 55.5 40 50 c", "40 44.5 44.5 40 50 40 c", "S"}));
    EXPECT_EQ(Drawn([](clsKestrelPDF& p) {
                  p.MoveTo(0, 0);
                  p.Curve(1, 2, 3, 4, 5, 6, 0);
                  p.DrawCircle(0, 0, 1, 4);
              }).substr(0, 28),
              "0 0 m\r\n1 2 3 4 5 6 c\r\n0 -1 m");
}

TEST_F(GraphicsTest, Arcs) {
    const std::vector<std::string_view> quarter = {"110 100 l", "108.66 105 l", "105 108.66 l",
                                                   "100 110 l"};
    auto arc = [&](std::vector<std::string_view> head, const std::vector<std::string_view>& points,
                   std::vector<std::string_view> tail) {
        head.insert(head.end(), points.begin(), points.end());
        head.insert(head.end(), tail.begin(), tail.end());
        std::string out;
        for (std::string_view l : head) out += std::string(l) + "\r\n";
        return out;
    };
    // From 0 to 90 degrees in steps of 30: four points; a non-pie arc moves to its first.
    EXPECT_EQ(Drawn([](clsKestrelPDF& p) { p.Arc(100, 100, 10, 0, 90, 1, false, 0, 30, 1); }),
              arc({"n", "100 100 m", "110 100 m"}, quarter, {"S"}));
    // To 100 it stops at 90, the last step that does not pass the end.
    EXPECT_EQ(Drawn([](clsKestrelPDF& p) { p.Arc(100, 100, 10, 0, 100, 1, false, 0, 30, 1); }),
              arc({"n", "100 100 m", "110 100 m"}, quarter, {"S"}));
    // Filled, it is a pie closed back to the centre, whatever Pie says.
    EXPECT_EQ(Drawn([](clsKestrelPDF& p) { p.Arc(100, 100, 10, 0, 90, 1, false, 0, 30, 7); }),
              arc({"n", "100 100 m"}, quarter, {"100 100 l", "b"}));
    // Backwards with a negative step.
    EXPECT_EQ(Drawn([](clsKestrelPDF& p) { p.Arc(100, 100, 10, 90, 0, 1, true, 0, -30, 1); }),
              arc({"n", "100 100 m"}, {"100 110 l", "105 108.66 l", "108.66 105 l", "110 100 l"},
                  {"100 100 l", "S"}));
    // An ellipse half as high, turned by 90 degrees.
    EXPECT_EQ(Drawn([](clsKestrelPDF& p) { p.Arc(100, 100, 10, 0, 90, 0.5f, false, 90, 90, 1); }),
              arc({"n", "100 100 m", "100 110 m"}, {"100 110 l", "95 100 l"}, {"S"}));
    // A step of 0 never gets anywhere: the arc has no points.
    EXPECT_EQ(Drawn([](clsKestrelPDF& p) { p.Arc(100, 100, 10, 0, 90, 1, false, 0, 0, 1); }),
              Lines({"n", "100 100 m", "S"}));
}

TEST_F(GraphicsTest, LineStyle) {
    EXPECT_EQ(Drawn([](clsKestrelPDF& p) {
                  p.SetDash(3, 1);
                  p.SetDash(0, 2);
                  p.SetDash(0, 0);
                  p.SetLineWidth(0.5f);
                  p.SetLineCap(1);
                  p.SetLineCap(3);
                  p.SetLineCap(-1);
                  p.SetLineJoin(2);
                  p.SetLineJoin(3);
                  p.SetMiterLimit(2);
                  p.SetMiterLimit(0.5f);
              }),
              Lines({"[3 1] 0 d", "[0 2] 0 d", "[ ] 0 d", "0.5 w", "1 J", "2 j", "2 M"}));
    // Lengths follow the unit; the miter limit is a ratio and does not.
    scaleMode = 3;
    EXPECT_EQ(Drawn([](clsKestrelPDF& p) {
                  p.SetLineWidth(1);
                  p.SetMiterLimit(2);
                  p.SetDash(1, 0.5f);
                  p.MoveTo(1, 2);
              }),
              Lines({"28.346 w", "2 M", "[28.346 14.173] 0 d", "28.346 56.693 m"}));
    scaleMode = 9;  // an unknown unit makes every length 0
    EXPECT_EQ(Drawn([](clsKestrelPDF& p) {
                  p.MoveTo(1, 1);
                  p.LineTo(5, 7, 1);
              }),
              Lines({"0 0 m", "0 0 l", "S"}));
}
