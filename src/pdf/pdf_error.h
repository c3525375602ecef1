#pragma once
// The error that the PDF writer raises: a file that cannot be created or written, a call
// out of order, an argument it cannot write. It is raised before the offending piece is
// written, so what stands in the file is always whole pieces.

#include <stdexcept>
#include <string>

namespace ambrix {

class PdfError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace ambrix
