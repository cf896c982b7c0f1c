// The reasons of the image-file library's failures as the user reads them: every result code's
// reason in Japanese in the ja_JP locale and as the library words it elsewhere, the system's
// reason from the C library in the locale's language.
#include <gtest/gtest.h>

#include <QRegularExpression>

#include <cerrno>

#include "app/ImageFileReason.h"
#include "ovImageIO.h"
#include "support/LocaleErrorText.h"
#include "support/QtPrinters.h"
#include "support/ScopedTranslation.h"
#include "support/TestLocale.h"

namespace {

bool hasJapanese(const QString& text)
{
    static const QRegularExpression kana(QStringLiteral("[\\x{3040}-\\x{30FF}\\x{4E00}-\\x{9FFF}]"));
    return text.contains(kana);
}

TEST(ImageFileReason, EveryResultCodeHasItsReasonInTheUsersLanguage)
{
    ScopedTranslation translation;
    const int codes[] = {OV_IMAGEIO_ERR_ARGUMENT,
                         OV_IMAGEIO_ERR_OPEN,
                         OV_IMAGEIO_ERR_FORMAT,
                         OV_IMAGEIO_ERR_UNSUPPORTED,
                         OV_IMAGEIO_ERR_CORRUPT,
                         OV_IMAGEIO_ERR_LIMIT,
                         OV_IMAGEIO_ERR_MEMORY,
                         OV_IMAGEIO_ERR_WRITE,
                         OV_IMAGEIO_ERR_INTERNAL,
                         OV_IMAGEIO_ERR_CHANGED,
                         OV_IMAGEIO_ERR_PROTECTED,
                         -1,
                         99};
    for (const int code : codes) {
        SCOPED_TRACE(code);
        const QString reason = ov::imageFileReason(code);
        if (isJapaneseLocale())
            EXPECT_TRUE(hasJapanese(reason)) << reason.toStdString();
        else
            EXPECT_EQ(reason, QString::fromUtf8(ovImageIOResultText(code)));
    }
    if (isJapaneseLocale()) {
        EXPECT_EQ(ov::imageFileReason(OV_IMAGEIO_ERR_FORMAT), QStringLiteral("ファイル形式が不明です"));
        EXPECT_EQ(ov::imageFileReason(OV_IMAGEIO_ERR_OPEN), QStringLiteral("ファイルを開けません"));
    }
}

// The system's reasons the library reports (opening, reading and writing the file) come in the
// locale's language, and a load failure carries one after its code's reason.
TEST(ImageFileReason, SystemReasonsFollowTheLocale)
{
    ScopedTranslation translation;
    const char* locale = isJapaneseLocale() ? "ja_JP.UTF-8" : "C.UTF-8";
    for (const int error : {ENOENT, EACCES, EROFS, ENOSPC, EFBIG, EIO, EISDIR}) {
        SCOPED_TRACE(error);
        const QString reason = ov::systemReason(error);
        EXPECT_EQ(reason, QString::fromStdString(strerrorIn(locale, error)));
        EXPECT_EQ(hasJapanese(reason), isJapaneseLocale()) << reason.toStdString();
    }
    EXPECT_EQ(ov::loadFailureReason(OV_IMAGEIO_ERR_OPEN, ENOENT),
              ov::imageFileReason(OV_IMAGEIO_ERR_OPEN) + ": " + ov::systemReason(ENOENT));
    EXPECT_EQ(ov::loadFailureReason(OV_IMAGEIO_ERR_FORMAT, 0), ov::imageFileReason(OV_IMAGEIO_ERR_FORMAT));
}

}  // namespace
