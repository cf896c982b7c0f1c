// The update description parser on fuzzed documents. For every document:
//   - a valid description has its version and installer address trimmed, and only a valid one
//     carries any of its fields;
//   - a description of another product names that product in its diagnostic line;
//   - the version comparison is a strict order: never newer than itself, never both ways.
#include <QByteArray>
#include <QString>

#include <cstdint>

#include "FuzzCheck.h"
#include "update/UpdateDescription.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray document(reinterpret_cast<const char*>(data), qsizetype(size));
    const ParsedUpdateDescription parsed = parseUpdateDescription(document);
    const UpdateDescription& d = parsed.description;
    using Outcome = ParsedUpdateDescription::Outcome;

    if (parsed.outcome == Outcome::Valid) {
        OV_FUZZ_CHECK(d.version == d.version.trimmed());
        OV_FUZZ_CHECK(d.installerUrl == d.installerUrl.trimmed());
        if (d.sha256)
            OV_FUZZ_CHECK(*d.sha256 == d.sha256->trimmed());
    } else {
        OV_FUZZ_CHECK(d.version.isEmpty() && d.installerUrl.isEmpty() && !d.sha256 && d.notes.isEmpty());
    }
    if (parsed.outcome == Outcome::WrongRoot)
        OV_FUZZ_CHECK(wrongProductLine(parsed.productName).startsWith(parsed.productName));

    const QString current = QString::fromLatin1(kCurrentVersion);
    OV_FUZZ_CHECK(!isNewerVersion(d.version, d.version));
    OV_FUZZ_CHECK(!(isNewerVersion(d.version, current) && isNewerVersion(current, d.version)));
    return 0;
}
