#pragma once
// A number format with a decimal comma, as on the offices' machines, for the life of the
// object: the C library's when the system has an Italian or German locale (Qt switches the C
// locale to the user's), and always the C++ global one. Both are put back at the end.

#include <clocale>
#include <locale>
#include <string>

namespace ambrix::test {

class LocaleVirgolaDecimale {
public:
    LocaleVirgolaDecimale() : c_(std::setlocale(LC_ALL, nullptr)) {
        for (const char* nome : {"it_IT.UTF-8", "it_IT.utf8", "it_IT", "de_DE.UTF-8", "de_DE.utf8"})
            if (std::setlocale(LC_ALL, nome)) break;
        cpp_ = std::locale::global(std::locale(std::locale::classic(), new Virgola));
    }
    ~LocaleVirgolaDecimale() {
        std::locale::global(cpp_);
        std::setlocale(LC_ALL, c_.c_str());
    }
    LocaleVirgolaDecimale(const LocaleVirgolaDecimale&) = delete;
    LocaleVirgolaDecimale& operator=(const LocaleVirgolaDecimale&) = delete;

private:
    struct Virgola : std::numpunct<char> {
        char do_decimal_point() const override { return ','; }
        char do_thousands_sep() const override { return '.'; }
        std::string do_grouping() const override { return "\3"; }
    };
    std::string c_;
    std::locale cpp_;
};

}  // namespace ambrix::test
