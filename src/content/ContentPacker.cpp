/*
 * Packs each requested package and reports how it differs from the build already in the output
 * folder. For each one, the earlier version record leads to the earlier manifest and, when
 * signing, to the next serial; then the package is written and the two manifests are compared. The
 * output folder is thus also the memory between runs: with no record there, every bundle counts as
 * added and serials start from zero.
 */
#include "content/ContentPacker.h"

#include <fstream>
#include <iterator>
#include <optional>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "assets/AssetError.h"
#include "assets/Manifest.h"
#include "assets/PackageWriter.h"
#include "assets/VersionFile.h"
#include "content/ContentScrambler.h"

namespace qel {

namespace fs = std::filesystem;

namespace {

// A file that can't be opened gives nothing, whereas an empty file gives an empty string, which
// the callers go on to parse.
std::optional<std::string> ReadFile(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> PackageNames(const fs::path& source)
{
    const fs::path file = source / "packages.json";
    const auto text = ReadFile(file);
    if (!text)
        throw assets::AssetError(file.string() + ": cannot be read");
    // Malformed text, a missing key and a wrong value type all throw from the same json base
    // class, so callers see one AssetError that names the file.
    try {
        const auto json = nlohmann::json::parse(*text);
        std::vector<std::string> names;
        for (const auto& item : json.at("packages"))
            names.push_back(item.at("name").get<std::string>());
        return names;
    } catch (const nlohmann::json::exception& e) {
        throw assets::AssetError(file.string() + ": " + e.what());
    }
}

// The version record the output folder holds for a package, if any.
std::optional<assets::VersionFile> PreviousRecord(const fs::path& folder, const std::string& package)
{
    const fs::path file = folder / assets::VersionFileName(package);
    const auto text = ReadFile(file);
    if (!text)
        return std::nullopt;
    return assets::VersionFile::Parse(*text, file.string());
}

// The build the output folder holds for a package, if any.
std::optional<assets::Manifest> PreviousBuild(const fs::path& folder, const std::string& package,
                                              const std::optional<assets::VersionFile>& record)
{
    // The manifest's file name contains the version, which only the record can tell.
    if (!record)
        return std::nullopt;
    const fs::path manifestFile = folder / assets::ManifestFileName(package, record->version);
    const auto text = ReadFile(manifestFile);
    if (!text)
        return std::nullopt;
    return assets::Manifest::Parse(*text, manifestFile.string());
}

// The next release's serial: the one asked for, which must grow, else one more than the last.
std::uint64_t NextSerial(const std::string& package, const std::optional<assets::VersionFile>& before,
                         std::optional<std::uint64_t> asked)
{
    // With a last serial of 7, no request gives 8, a request for 9 gives 9, and a request for 7
    // throws. Without a record the last serial counts as 0, so an explicit 0 is refused too.
    const std::uint64_t last = before ? before->serial : 0;
    if (!asked)
        return last + 1;
    if (*asked <= last)
        throw assets::AssetError(fmt::format("package {}: serial {} does not grow over the last release's {}", package,
                                             *asked, last));
    return *asked;
}

// Bundles are matched by name, and a different hash or size makes one changed. A renamed bundle
// therefore appears once as added and once as removed. The serial stays 0 here; Pack fills it in
// for signed builds.
PackReport Compare(const std::optional<assets::Manifest>& before, const assets::Manifest& after)
{
    PackReport report{after.Package(), after.Version(), before ? before->Version() : "", {}, {}, {}, {}};
    for (const auto& bundle : after.Bundles()) {
        const auto* old = before ? before->FindBundle(bundle.name) : nullptr;
        if (!old)
            report.added.push_back(bundle.name);
        else if (old->sha256 != bundle.sha256 || old->size != bundle.size)
            report.changed.push_back(bundle.name);
        else
            report.unchanged.push_back(bundle.name);
    }
    if (before)
        for (const auto& bundle : before->Bundles())
            if (!after.FindBundle(bundle.name))
                report.removed.push_back(bundle.name);
    return report;
}

} // namespace

std::vector<PackReport> ContentPacker::Pack(const fs::path& source, const fs::path& output, const std::string& version,
                                            const ScrambleSettings& scramble, std::vector<std::string> packages,
                                            const std::optional<PackSigning>& signing)
{
    if (packages.empty())
        packages = PackageNames(source);
    std::vector<PackReport> reports;
    // Packages are finished one at a time, so an exception in a later one discards the reports
    // although earlier packages have already been written.
    for (const auto& package : packages) {
        const auto plan = assets::ReadPackagePlan(source, package);
        // The record and the manifest are read before WritePackage works on the same output
        // folder; afterwards the comparison and the serial could no longer rely on the previous
        // release.
        const auto record = PreviousRecord(output / package, package);
        const auto before = PreviousBuild(output / package, package, record);
        std::optional<assets::ReleaseSigning> release;
        if (signing)
            release = assets::ReleaseSigning{signing->privateKeyPem, NextSerial(package, record, signing->serial)};
        // The release stays empty for an unsigned build.
        const auto after = assets::WritePackage(plan, version, output, ContentScrambler(scramble), release);
        reports.push_back(Compare(before, after));
        if (release)
            reports.back().serial = release->serial;
    }
    return reports;
}

std::string ContentPacker::FormatReport(const std::vector<PackReport>& reports)
{
    std::string text;
    for (const auto& report : reports) {
        // A signed first build with two bundles might read "Common 1.0 (before: none): 2 added, 0
        // changed, 0 removed, 0 unchanged, signed as release 1". A serial of 0 leaves out the last
        // part.
        text += fmt::format("{} {} (before: {}): {} added, {} changed, {} removed, {} unchanged{}\n", report.package,
                            report.version, report.previousVersion.empty() ? "none" : report.previousVersion,
                            report.added.size(), report.changed.size(), report.removed.size(), report.unchanged.size(),
                            report.serial ? fmt::format(", signed as release {}", report.serial) : "");
        // Unchanged bundles appear only in the count above; the others are listed by name, added
        // first, then changed, then removed.
        for (const auto& [mark, names] : {std::pair{"+", &report.added}, {"~", &report.changed}, {"-", &report.removed}})
            for (const auto& name : *names)
                text += fmt::format("  {} {}\n", mark, name);
    }
    return text;
}

} // namespace qel
