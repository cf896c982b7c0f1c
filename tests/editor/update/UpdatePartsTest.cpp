// The update check's rules one by one: the description's positions, the installer's file name,
// the digest, the addresses that may be fetched, the once-a-day date rule.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <filesystem>

#include "update/InstallerFile.h"
#include "update/UpdateDescription.h"
#include "update/UpdateSchedule.h"
#include "update/UpdateTransport.h"

namespace {

using Outcome = ParsedUpdateDescription::Outcome;

// The parser reads the root's children by position: version first, then link, then notes. Anything
// after notes, such as the extra element here, is ignored. The expectations also show the root's
// name turned into the product name by splitting it before each capital letter.
TEST(UpdateDescriptionTest, ChildrenCountOnlyInTheirPositions)
{
    // The spaces around 3.1 are trimmed. The sha256 attribute is kept exactly as written, even
    // though two characters are not a full digest.
    const auto full = parseUpdateDescription(
        "<OrvelBrevinor>\n <version> 3.1 </version>\n <link win_setup=\"https://h/s.sh\" sha256=\"ab\"/>\n"
        " <notes>New.</notes><extra/></OrvelBrevinor>");
    // This is an ASSERT so that the field checks below never read a parse that failed.
    ASSERT_EQ(full.outcome, Outcome::Valid);
    EXPECT_EQ(full.productName, "Orvel Brevinor");
    EXPECT_EQ(full.description.version, "3.1");
    EXPECT_EQ(full.description.installerUrl, "https://h/s.sh");
    EXPECT_EQ(full.description.sha256, QString("ab"));
    EXPECT_EQ(full.description.notes, "New.");

    // Notes in the link's place are no notes; a link without the attribute gives no address.
    const auto noLink = parseUpdateDescription("<OrvelBrevinor><version>4</version><notes>N</notes></OrvelBrevinor>");
    // A version alone is enough for a valid description; link and notes are optional.
    ASSERT_EQ(noLink.outcome, Outcome::Valid);
    EXPECT_TRUE(noLink.description.installerUrl.isEmpty());
    EXPECT_TRUE(noLink.description.notes.isEmpty());
    // A missing attribute gives an empty optional, which is not the same as an empty string.
    EXPECT_FALSE(noLink.description.sha256.has_value());
    // The link element is present but has no win_setup attribute, so no address comes from it.
    const auto bareLink = parseUpdateDescription("<OrvelBrevinor><version>4</version><link/></OrvelBrevinor>");
    EXPECT_TRUE(bareLink.description.installerUrl.isEmpty());

    // A root with no children has no version.
    EXPECT_EQ(parseUpdateDescription("<OrvelBrevinor/>").outcome, Outcome::NoVersion);
    // Version must be the first child. A link ahead of it makes the description versionless, even
    // though a version follows.
    EXPECT_EQ(parseUpdateDescription("<OrvelBrevinor><link/><version>4</version></OrvelBrevinor>").outcome,
              Outcome::NoVersion);
    // Empty input fails as XML before any root is looked for.
    EXPECT_EQ(parseUpdateDescription("").outcome, Outcome::NotXml);
    // A different root is refused, but its name is still split and kept so that it can be
    // reported.
    const auto other = parseUpdateDescription("<OrvelOrvelX/>");
    EXPECT_EQ(other.outcome, Outcome::WrongRoot);
    // The reported line must match exactly, including its trailing comma, space and newline.
    EXPECT_EQ(wrongProductLine(other.productName), "Orvel Orvel X is Not a OrvelBrevinorupdate file, \n");
}

// Versions are compared as text, character by character, not as numbers.
TEST(UpdateDescriptionTest, VersionsCompareAsText)
{
    // 3.1 against 3.0.2: the first difference is at the third character, where '1' is greater than
    // '0', so 3.1 is newer.
    EXPECT_TRUE(isNewerVersion("3.1", "3.0.2"));
    EXPECT_TRUE(isNewerVersion("3.0.3", "3.0.2"));
    EXPECT_FALSE(isNewerVersion("3.0.2", "3.0.2"));
    // 3.0.10 against 3.0.2: '1' is less than '2' at the fifth character, so 3.0.10 counts as
    // older.
    EXPECT_FALSE(isNewerVersion("3.0.10", "3.0.2"));
    // An empty version is never newer.
    EXPECT_FALSE(isNewerVersion("", "3.0.2"));
}

// The stored date is text in yyyyMMdd form. A check is due when the feature is on and that date is
// before today.
TEST(UpdateScheduleTest, DueOnceADayWhileEnabled)
{
    const QDate today(2026, 12, 13);
    // The first-run constant must count as a date before today.
    EXPECT_TRUE(automaticCheckDue(true, kFirstUpdateDate, today));
    EXPECT_TRUE(automaticCheckDue(true, "20261212", today));
    // A check already made today is not repeated.
    EXPECT_FALSE(automaticCheckDue(true, "20261213", today));
    // A stored date after today does not make a check due.
    EXPECT_FALSE(automaticCheckDue(true, "20270101", today));
    // A stored value that cannot be read as a date makes a check due.
    EXPECT_TRUE(automaticCheckDue(true, "garbage", today));
    // Month 13 is not a real date, so this value is treated like the unreadable one.
    EXPECT_TRUE(automaticCheckDue(true, "20261340", today));
    // When the feature is off, the check is not due, even with an unreadable date.
    EXPECT_FALSE(automaticCheckDue(false, "garbage", today));
}

// The file name is the last decoded path segment, with the query dropped. An empty segment, "." or
// ".." falls back to "download". An encoded %2F becomes a slash once decoded, so only "b" is left.
TEST(InstallerFileTest, FileNameIsTheLastPathPartOrDownload)
{
    const std::pair<const char*, const char*> rows[] = {
        {"https://h/dl/setup.sh", "setup.sh"}, {"https://h/dl/", "download"},   {"https://h", "download"},
        {"https://h/dl/.", "download"},        {"https://h/dl/..", "download"}, {"https://h/a%2Fb", "b"},
        {"https://h/x.sh?y=1", "x.sh"},
    };
    // Streaming the URL into the failure message names the row that failed.
    for (const auto& [url, name] : rows)
        EXPECT_EQ(installerFileName(QUrl(url)), name) << url;
}

// A digest must be exactly 64 hex digits. Matching ignores letter case.
TEST(InstallerFileTest, DigestIsSixtyFourHexDigitsAndMustMatch)
{
    const QString digest = "2cf24dba5fb0a30e26e83b2ac5b9e29e1b161e5c1fa7425e73043362938b9824";  // "hello"
    EXPECT_TRUE(isSha256Digest(digest));
    EXPECT_TRUE(sha256Matches("hello", digest));
    EXPECT_TRUE(sha256Matches("hello", digest.toUpper()));
    EXPECT_FALSE(sha256Matches("hellp", digest));
    // 63 digits are refused, even though they are a correct prefix.
    EXPECT_FALSE(isSha256Digest(digest.left(63)));
    // The right length with a non-hex 'g' is still refused.
    EXPECT_FALSE(isSha256Digest(digest.left(63) + "g"));
    // A short digest never matches, even when it is a prefix of the real one.
    EXPECT_FALSE(sha256Matches("hello", digest.left(63)));
}

// Each call makes a new folder open to its owner only. The installer written into it gets the same
// owner-only rights, including execute.
TEST(InstallerFileTest, PrivateFolderAndInstallerAreTheUsersAlone)
{
    QTemporaryDir root;
    const QString first = makePrivateFolder(root.path());
    const QString second = makePrivateFolder(root.path());
    ASSERT_FALSE(first.isEmpty());
    // Two calls on the same root must give two different folders.
    EXPECT_NE(first, second);
    const QString path = writePrivateInstaller(first, "setup.sh", "#!/bin/sh\n");
    ASSERT_EQ(path, QDir(first).filePath("setup.sh"));
    namespace fs = std::filesystem;
    // Masking with perms::mask compares only the permission bits. Anything other than rwx for the
    // owner fails the test.
    EXPECT_EQ(fs::status(first.toStdString()).permissions() & fs::perms::mask, fs::perms::owner_all);
    EXPECT_EQ(fs::status(path.toStdString()).permissions() & fs::perms::mask, fs::perms::owner_all);

    // Anything already at the path, a link above all, is left alone and nothing is written.
    const QString victim = root.filePath("victim");
    // This creates an empty file, so its size can show later whether anything was written through
    // the link.
    QFile(victim).open(QIODevice::WriteOnly);
    // A symbolic link is placed at the path where the installer would be written.
    ASSERT_TRUE(QFile::link(victim, QDir(second).filePath("setup.sh")));
    testing::internal::CaptureStderr();
    // The write fails and returns an empty path instead of following the link.
    EXPECT_TRUE(writePrivateInstaller(second, "setup.sh", "#!/bin/sh\n").isEmpty());
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Could not open"), std::string::npos);
    // The victim file is still zero bytes long.
    EXPECT_EQ(QFileInfo(victim).size(), 0);
}

// The message names the path and is followed by the system's reason, which the test does not
// check.
TEST(InstallerFileTest, UnwritableFileIsReportedOnStandardError)
{
    testing::internal::CaptureStderr();
    EXPECT_FALSE(writeWholeFile("/nonexistent-folder/setup.sh", "x"));
    const std::string errors = testing::internal::GetCapturedStderr();
    // Using rfind with position 0 makes this a prefix test: the error text must begin with the
    // message.
    EXPECT_EQ(errors.rfind("Could not open /nonexistent-folder/setup.sh for writing: ", 0), 0u) << errors;
}

TEST(UpdateTransportTest, OnlyHttpsOrTestLoopbackHttpMayBeFetched)
{
    const UpdateTransportPolicy editor;
    const UpdateTransportPolicy tests{true, {}};
    struct Row {
        const char* url;
        bool editorAllows;
        bool testsAllow;
    };
    const Row rows[] = {
        {"https://www.orvelworks.com/setup.sh", true, true},
        {"HTTPS://127.0.0.1:8443/setup.sh", true, true},
        {"http://127.0.0.1:8080/setup.sh", false, true},
        {"http://localhost:8080/setup.sh", false, false},
        {"http://www.orvelworks.com/setup.sh", false, false},
        {"http://127.0.0.2/setup.sh", false, false},
        {"file:///bin/sh", false, false},
        {"data:application/octet-stream;base64,AAAA", false, false},
        {"ftp://127.0.0.1/setup.sh", false, false},
        {"", false, false},
        {"setup.sh", false, false},
        {"https:///setup.sh", false, false},
    };
    for (const Row& row : rows) {
        // An empty reason means the URL is allowed. Streaming the URL names the row that failed.
        EXPECT_EQ(refusedUrlReason(QUrl(row.url), editor).isEmpty(), row.editorAllows) << row.url;
        EXPECT_EQ(refusedUrlReason(QUrl(row.url), tests).isEmpty(), row.testsAllow) << row.url;
    }
    // The description file's address is built on the default base URL.
    EXPECT_EQ(updateDescriptionUrl(defaultUpdateBaseUrl()).toString(),
              "https://www.orvelworks.com/updates/orvelbrevinor3_win.txt");
    // Manual redirect policy means the network layer does not follow redirects by itself.
    EXPECT_EQ(updateRequest(QUrl("https://h/x"), editor).attribute(QNetworkRequest::RedirectPolicyAttribute).toInt(),
              QNetworkRequest::ManualRedirectPolicy);
}

}  // namespace
