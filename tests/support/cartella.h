#pragma once
// Temporary program folders and the test database.

#include <filesystem>
#include <optional>
#include <set>
#include <string>

namespace ambrix::test {

// A fresh folder under the system's temporary folder, removed with everything in it.
class CartellaTemporanea {
public:
    CartellaTemporanea();
    ~CartellaTemporanea();
    CartellaTemporanea(const CartellaTemporanea&) = delete;
    CartellaTemporanea& operator=(const CartellaTemporanea&) = delete;
    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// The whole content of a file, as bytes; empty when there is none or it cannot be read.
std::string LeggiFile(const std::filesystem::path& file);

// Sets (or with nullopt unsets) an environment variable for the life of the object.
class VariabileAmbiente {
public:
    VariabileAmbiente(std::string nome, std::optional<std::string> valore);
    ~VariabileAmbiente();

private:
    std::string nome_;
    std::optional<std::string> vecchio_;
};

// Builds the database of a program folder from data/ without its reference tables and the
// test fixture under tests/data/fixture, with the key file the build creates. The stored
// documents (leaflets, guides) are drawn only when asked for: it takes a while.
void CostruisciDatabaseDiProva(const std::filesystem::path& cartella, bool documenti = false);

// A program folder with the test database, made the program folder and connected; the
// connection is closed and the folder removed at the end.
class ProgrammaDiProva {
public:
    explicit ProgrammaDiProva(bool documenti = false);
    ~ProgrammaDiProva();
    const std::filesystem::path& Path() const { return cartella_.Path(); }

private:
    VariabileAmbiente password_{"AMBRIX_DB_PASSWORD", std::nullopt};
    CartellaTemporanea cartella_;
};

// Adds to the connected test database (replacing one of the same code) a municipality of
// the given province whose every surtax column of 2006 to 2013 is known (a 0.5 rate, no
// exemption rate, a 10,000 exemption band) except the columns named as missing, which stay
// Null: "EsenzioneFascia2008", "Aliquota2012a".
void ComuneDiProva(const std::string& codice, const std::string& nome,
                   const std::string& provincia, const std::set<std::string>& mancanti = {});

// The database the program ships (data/ with every reference table), built into a program
// folder, made the program folder and connected; the connection is closed and the folder
// removed at the end. The stored documents are drawn only when asked for, as above.
class ProgrammaSpedito {
public:
    explicit ProgrammaSpedito(bool documenti = false);
    ~ProgrammaSpedito();
    bool Connesso() const { return connesso_; }

private:
    VariabileAmbiente password_{"AMBRIX_DB_PASSWORD", std::nullopt};
    CartellaTemporanea cartella_;
    bool connesso_ = false;
};

}  // namespace ambrix::test
