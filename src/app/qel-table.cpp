// qel-table: turns a configuration table written as CSV or JSON into the binary table file the
// player reads, and prints a binary table file back as JSON. Exit status 0 on success, 1 when a
// table does not build or read, 2 for a usage error.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include <CLI/CLI.hpp>

#include "config/LanguageTable.h"
#include "config/PreloadListTable.h"
#include "config/TableJson.h"
#include "config/TableSource.h"

namespace {

namespace fs = std::filesystem;

// WithTable and main both treat whatever is not Preload as Language, so a new value needs its own
// branch in each, and its word in AddTypeOption's list.
enum class TableType { Preload, Language };

// Calls run with the table class of the type as a std::type_identity tag.
template <class Run>
void WithTable(TableType type, Run run)
{
    // One branch runs, but a generic lambda is compiled for both table classes, so its body must
    // be valid for each. The tag goes by value, which makes decltype(table) in the lambda the
    // type_identity itself and not a reference.
    if (type == TableType::Preload)
        run(std::type_identity<qel::PreloadListTable>{});
    else
        run(std::type_identity<qel::LanguageTable>{});
}

std::string ReadText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot open " + path.string());
    std::ostringstream text;
    // An empty file sets the fail bit on text and not on in, so it comes back as an empty string,
    // not as an error.
    text << in.rdbuf();
    if (in.bad())
        throw std::runtime_error("cannot read " + path.string());
    return text.str();
}

// Written beside the target (its folder made when missing) and renamed over it, so that a failed
// write leaves no half file.
void WriteBytes(const fs::path& path, const std::vector<std::uint8_t>& bytes)
{
    // A bare name such as preloadlisttable has an empty parent path, so there is no folder to
    // make.
    if (const fs::path folder = path.parent_path(); !folder.empty()) {
        std::error_code error;
        fs::create_directories(folder, error);
        if (error)
            throw std::runtime_error("cannot create the folder " + folder.string() + ": " + error.message());
    }
    // The suffix follows the whole name: out/languagetable is first written as
    // out/languagetable.tmp. Staying in the same folder keeps the rename on one file system.
    fs::path temporary = path;
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // A failed open, a failed write and a failed flush on closing all leave the stream in a
        // failed state, so the single check below covers the three. Closing must also come before
        // the remove and the rename, which Windows can refuse for an open file.
        out.close();
        if (!out) {
            fs::remove(temporary);
            throw std::runtime_error("cannot write " + temporary.string());
        }
    }
    fs::rename(temporary, path);
}

std::vector<qel::SourceRow> ReadSource(const fs::path& input)
{
    // The name alone picks the parser, whatever its case: Texts.JSON gives .json. The lambda takes
    // unsigned char because tolower is undefined for negative char values.
    std::string extension = input.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (extension == ".csv")
        return qel::TableSource::FromCsv(ReadText(input));
    if (extension == ".json")
        return qel::TableSource::FromJson(ReadText(input));
    throw std::runtime_error("cannot tell the format of " + input.string() + ": name it .csv or .json");
}

// The rows are read and the whole table is built in memory before WriteBytes is entered, so a
// source that does not parse or build leaves an existing output file untouched.
void Build(TableType type, const fs::path& input, const fs::path& output)
{
    std::size_t count = 0;
    try {
        const auto rows = ReadSource(input);
        count = rows.size();
        WithTable(type, [&](auto table) {
            WriteBytes(output, qel::BuildTable<typename decltype(table)::type>(rows).Bytes());
        });
    } catch (const qel::TableSourceError& e) {
        // Source errors get the input path here; those thrown by ReadText and ReadSource already
        // carry it.
        throw std::runtime_error(input.string() + ": " + e.what());
    }
    std::cerr << "qel-table: wrote " << output.string() << " (" << count << (count == 1 ? " record)" : " records)")
              << '\n';
}

void Dump(TableType type, const fs::path& file)
{
    const std::string text = ReadText(file);
    qel::ByteBuffer buffer(std::vector<std::uint8_t>(text.begin(), text.end()));
    WithTable(type, [&](auto table) {
        try {
            // WithTable calls the lambda exactly once, so the captured buffer can be moved from.
            const typename decltype(table)::type read(std::move(buffer));
            std::cout << qel::DumpTable(read).dump(2) << '\n';
        } catch (const qel::TableReadError& e) {
            throw std::runtime_error(file.string() + ": " + e.what());
        }
    });
}

void AddTypeOption(CLI::App& command, std::string& type)
{
    // The option writes into the caller's string by reference, so that string must outlive the
    // parse.
    command.add_option("--type", type, "The record type: preload (the preload list) or language (a language table)")
        ->required()
        ->check(CLI::IsMember({"preload", "language"}));
}

} // namespace

int main(int argc, char** argv)
{
    CLI::App app{"Builds the player's binary configuration tables and prints them back as JSON."};
    app.footer("Examples:\n"
               "  qel-table build preloadlist.csv --type preload -o preloadlisttable\n"
               "  qel-table build texts.json --type language -o languagetable\n"
               "  qel-table dump preloadlisttable --type preload");
    // Exactly one subcommand runs, which is why both can share typeName and why a run that is not
    // build must be dump.
    app.require_subcommand(1);

    std::string typeName;
    fs::path input;
    fs::path output;
    fs::path file;

    // ExistingFile is checked during parsing, so a missing input ends with status 2, while one
    // that exists but cannot be opened ends with 1.
    auto* build = app.add_subcommand("build", "Build a binary table from a CSV (.csv) or JSON (.json) file");
    build->add_option("input", input, "The table as CSV (header row of field names) or JSON (array of objects)")
        ->required()
        ->check(CLI::ExistingFile);
    AddTypeOption(*build, typeName);
    build->add_option("-o,--output", output, "The binary table file to write")->required();

    auto* dump = app.add_subcommand("dump", "Print a binary table as a JSON array of records");
    dump->add_option("file", file, "The binary table file")->required()->check(CLI::ExistingFile);
    AddTypeOption(*dump, typeName);

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // A --help request also arrives as a ParseError, for which exit prints the text and
        // returns 0; the library's various error codes all become 2.
        return app.exit(e) == 0 ? 0 : 2;
    }
    const TableType type = typeName == "preload" ? TableType::Preload : TableType::Language;
    try {
        if (build->parsed())
            Build(type, input, output);
        else
            Dump(type, file);
    } catch (const std::exception& e) {
        std::cerr << "qel-table: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
