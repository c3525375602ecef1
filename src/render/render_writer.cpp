#include "render/render_writer.h"

#include "pdf/kestrel_pdf.h"

namespace ambrix {

namespace {

// The program's own PDF writer for every print.
std::unique_ptr<RenderWriter> ProgramWriter() {
    return std::make_unique<KestrelAdapter<clsKestrelPDF>>();
}

RenderWriterFactory& Factory() {
    static RenderWriterFactory factory;
    return factory;
}

}  // namespace

void SetRenderWriterFactory(RenderWriterFactory factory) {
    Factory() = std::move(factory);
}

std::unique_ptr<RenderWriter> NewRenderWriter() {
    return Factory() ? Factory()() : ProgramWriter();
}

}  // namespace ambrix
